// Ship designs asked for by the strategic mode and answered from the ship design mode.
#pragma once

#include "platform/win/types.h"

void completeDesignRequest();
