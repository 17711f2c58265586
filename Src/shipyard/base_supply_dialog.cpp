#include "shipyard/base_supply_dialog.h"

#include "data/scenario_record.h"
#include "shell/state_resets.h"

namespace {

WORD gSupplyBase = kMaxBases;
const StateReset kStateReset(ResetStage::Values, [] { gSupplyBase = kMaxBases; });

} // namespace

// The base supply dialog is not written yet: nothing is shown.
int openSupplyDialogFromMap(HWND, WORD base, LPARAM) {
    gSupplyBase = base;
    return 0;
}

WORD getSupplyDialogBase() {
    return gSupplyBase;
}

void setSupplyDialogBase(WORD base) {
    gSupplyBase = base;
}

// The base supply dialog is not written yet: there is nothing to renew.
void refreshSupplyDialog(HWND, int) {}
