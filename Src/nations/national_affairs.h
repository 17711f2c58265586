// The national-affairs commands of the strategic map: national policy, intelligence and the
// appointment of commanders.
#pragma once

#include "platform/win/types.h"

// The national policy menu for the country; 1 when one of its dialogs ran.
int showNationalPolicyMenu(HWND parent, int country);
// The intelligence command; 1 when a use was made.
int doIntelligence(HWND parent);
// The commander appointment list of the country.
void showCommanderAppointment(HWND parent, int country);
