// The news of new equipment that the player's s-points have made available.
#pragma once

#include "platform/win/types.h"

class BuildableNoticeWindow;

// Tells the player what the rise from before to now in s-points brought into service.
void announceNewEquipment(WORD now, WORD before);
// Runs the notice window for a unit type that has become buildable: the type's picture, its name
// and "が建造可能になりました。"; returns when the player has closed it.
void showNewShipTypeNotice(BuildableNoticeWindow& window, HWND parent, WORD type);
