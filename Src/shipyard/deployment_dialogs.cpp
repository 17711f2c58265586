#include "shipyard/deployment_dialogs.h"

// The deployment and construction dialogs are not written yet: choosing an item of the production
// menu leads nowhere and nothing is built or deployed.
void openShipDeployDialog(HWND, int) {}
void openAirDeployDialog(HWND, int) {}
void openDivisionDeployDialog(HWND, int) {}
