#include "data/unit_types.h"

// The unit-type and armament tables are not built yet: they hold nothing and read no file, so
// every type reads as no type (kind 0) and every armament as type 0, which callers treat as none.
int allocUnitTables() {
    return 1;
}
int freeUnitTables() {
    return 1;
}
void loadUnitTypeFile(const char*) {}
void loadArmamentFile(const char*) {}
void loadArmamentFile2(const char*) {}
void clearUserUnitTypes() {}
BYTE getUDtype(WORD) {
    return 0;
}
BYTE checkUDexistence(WORD) {
    return 0;
}
BYTE getUDfCountry(WORD) {
    return 0;
}
WORD getUDnEnter(WORD) {
    return 0;
}
WORD getUDendurance(WORD) {
    return 0;
}
WORD getUDgunEndurance(WORD, WORD) {
    return 0;
}
BYTE getUDwpGun(WORD, WORD) {
    return 0;
}
WORD getUDwpNo(WORD, WORD) {
    return 0;
}
BYTE getWDtype(WORD) {
    return 0;
}
void getWDsName(WORD, char* out) {
    if (out != nullptr) out[0] = '\0';
}
BYTE compWDgunHead(WORD) {
    return 0;
}
