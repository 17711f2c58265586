// The daily detection of enemy fleets and squadrons and the interception of convoys.
#pragma once

void runDetectionPhase();
