// The strategic information window (window slot 3): what the other modules tell it. The window
// itself is not written yet; while it is missing, the notices reach nobody.
#pragma once

#include "platform/win/messages.h"

// Its text lines changed (the cursor lines, the national power line): it reads them again.
inline constexpr UINT kMsgStrInfoLines = WM_USER + 39;

// Sends kMsgStrInfoLines to the window when it is open.
void notifyStrInfoLines();
