// The performance readout of the working design: its weight, cost, speed, range and protection.
#pragma once

// Recomputes and redraws the readout's lines. The figures come with the readout itself; until then
// a rebuilt layout has no readout to update.
void drowDesignPerformance();
