#include "shipyard/equipment_news.h"

// The new-equipment news is not written yet: nothing is announced.
void announceNewEquipment(WORD, WORD) {}

// The type's picture (the hull and parts of a designed ship, or the unit picture sheet) is not
// drawn yet, so the notice is not shown.
void showNewShipTypeNotice(BuildableNoticeWindow&, HWND, WORD) {}
