#include "flow/national_power_setup.h"

// The dialog is not written yet: the scenario's own shares stay.
void showNationalPowerSetup(HWND) {}
