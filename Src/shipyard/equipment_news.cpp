#include "shipyard/equipment_news.h"

// The new-equipment news is not written yet: nothing is announced.
void announceNewEquipment(WORD, WORD) {}
