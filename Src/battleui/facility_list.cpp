#include "battleui/facility_list.h"

// The facility list dialog is not written yet: nothing opens.
void showFacilityList(HWND, WORD) {}
