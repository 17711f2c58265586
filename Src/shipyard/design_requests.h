// Ship designs asked for by the strategic mode and answered from the ship design mode.
#pragma once

#include "platform/win/types.h"

void completeDesignRequest();
// An ally's request for a ship design, offered by an event script: 0 when the player took one up
// (the game then goes into the ship design mode), else 1.
int startDesignRequestEvent(HWND window);

// What the design mode asks of a request being answered. While one is active the design's class
// is fixed, its name cannot be changed, the completion check does not offer to give it up, and a
// right click shows the requirements. The requests are not written yet: none is ever active.
bool designRequestActive();
// The unit kind of the requested class: 128 a battleship, 130 a carrier.
BYTE designRequestClassKind();
// The requirements shown from the design mode: 1 when the player asks for the hull menu, else 0.
int showDesignRequestFromMode(HWND parent);
// The finished design's summary into the request (the new type, or -1 for none).
void storeDesignRequestResult(int type);
