#include "shipyard/design_readout.h"

#include "shell/state_resets.h"

namespace {

DWORD gWeight = 0;
DWORD gCost = 0;
const StateReset kStateReset(ResetStage::Values, [] { gWeight = gCost = 0; });

} // namespace

void drowDesignPerformance() {
    // No readout lines before the performance figures are computed.
}

DWORD getDesignWeight() {
    return gWeight;
}

DWORD getDesignCost() {
    return gCost;
}

void setDesignTotals(DWORD weight, DWORD cost) {
    gWeight = weight;
    gCost = cost;
}
