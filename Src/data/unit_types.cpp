#include "data/unit_types.h"

// The unit-type and armament tables are not loaded yet: until they are built every type reads
// as no type (kind 0) and every armament as type 0, which the callers treat as "none".
BYTE getUDtype(WORD) { return 0; }
BYTE checkUDexistence(WORD) { return 0; }
BYTE getUDfCountry(WORD) { return 0; }
WORD getUDnEnter(WORD) { return 0; }
WORD getUDendurance(WORD) { return 0; }
WORD getUDgunEndurance(WORD, WORD) { return 0; }
BYTE getUDwpGun(WORD, WORD) { return 0; }
WORD getUDwpNo(WORD, WORD) { return 0; }
BYTE getWDtype(WORD) { return 0; }
void getWDsName(WORD, char* out)
{
    if (out != nullptr)
        out[0] = '\0';
}
BYTE compWDgunHead(WORD) { return 0; }
