#include "shipyard/building_repair.h"

#include "data/base_table.h"

void progressBaseRepairs() {
    const WORD bases = liveBases();
    for (WORD base = 0; base < bases; ++base) {
        // Nobody pays for the work on an unowned base.
        if (checkBDenter(base) == 1 && getBDnoCountry(base) != kNoOwner) stepBDrepair(base);
    }
}

void openBuildingRepairWindow(WindowObject& /*object*/, HWND /*parent*/, WORD /*base*/) {
    // The repair window is not written yet.
}

void openDurabilityWindow(WindowObject& /*object*/, HWND /*parent*/, int /*dx*/, int /*dy*/, WORD /*base*/) {
    // The durability window is not written yet.
}
