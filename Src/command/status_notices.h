// The notices that tell the strategic list and headquarters windows their data changed.
#pragma once

#include "platform/win/types.h"

void notifyStrListAll();
void notifyStrListCountry(WORD country);
void notifyStrHq();
