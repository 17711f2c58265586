#include "shipyard/design_readout.h"

void drowDesignPerformance() {
    // No readout lines before the performance figures are computed.
}
