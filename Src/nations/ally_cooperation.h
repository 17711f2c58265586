// Cooperation with allies, and what a broken promise brings.
#pragma once

#include "platform/win/types.h"

// The ally's declaration of total war for the broken promise (progress flag 201).
void declareWarOnBetrayal(HWND window);
