// The computer countries' choice of operation plans.
#pragma once

#include "platform/win/types.h"

// The country (a major power 1 to 4) picks a new operation plan.
void makeCompOperationPlan(WORD country);
