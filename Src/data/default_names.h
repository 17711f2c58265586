// Default ship names from "defname.ktq"; progress flag 500 + n marks name n as used.
#pragma once

#include "platform/win/types.h"

// Fill the caller's array with the numbers of the free names of a unit kind; the count.
int listDefaultNames(BYTE kind, WORD* out);
int listDefaultClassNames(BYTE kind, WORD* out);
void markUsedDefaultNames();
