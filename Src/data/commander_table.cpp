/*
 * Keeps the commander table in one module-owned buffer that the values reset stage frees, so
 * allocCommanderData must run before any load or access. Every accessor finds its record through
 * commanderAt, which reports a bad number under the accessor's name and hands back null. Each
 * getter then answers 0 and each setter does nothing. The status and admiral flag share byte 0,
 * and the name starts at offset 2. Fleet lookup goes through the fleet table, and portraits are
 * cut from one bitmap strip.
 */
#include "data/commander_table.h"

#include "data/data_module.h"
#include "data/fleet_table.h"
#include "platform/gdi/gdi.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"

namespace {

ModuleTable gCommanders;
// Registered for the values reset stage, so each such reset releases the table.
const StateReset kStateReset(ResetStage::Values, [] { freeCommanderData(); });

constexpr std::string_view kNoKind = "司令官番号";

// Null either for a number at or past kCommanderCount (reported) or before allocation (not
// reported). Otherwise the record begins at no times the record size.
BYTE* commanderAt(WORD no, std::string_view accessor) {
    if (!checkRange(no, kCommanderCount, kNoKind, accessor) || !gCommanders.allocated()) return nullptr;
    return gCommanders.data() + no * kCommanderRecordSize;
}

// The name lies between the owner byte at 1 and the type byte at 18, so it spans at most 16 bytes.
constexpr std::uint32_t kName = 2;

} // namespace

int allocCommanderData() {
    return gCommanders.allocate(kCommanderTableSize) ? 1 : 0;
}
int freeCommanderData() {
    return gCommanders.release() ? 1 : 0;
}
std::uint32_t sizeCommanderData() {
    return kCommanderTableSize;
}
void snapCommanderData(int mode, int restore) {
    gCommanders.snap(mode, restore);
}

// The whole table is read or written as one raw block.
int loadCommanderData(HANDLE file) {
    return loadRawBlock(file, gCommanders.bytes());
}
int saveCommanderData(HANDLE file) {
    return saveRawBlock(file, gCommanders.bytes());
}

// The byte fields, one line each: accessor and offset.
#define QORV_COMMANDER_BYTE_FIELDS(X)                                                                        \
    X(getADnoCountry, 1)                                                                                     \
    X(getADtype, 18)                                                                                         \
    X(getADadjShip, 19)                                                                                      \
    X(getADadjLand, 20)                                                                                      \
    X(getADadjAir, 21)                                                                                       \
    X(getADadjSab, 22)                                                                                       \
    X(getADadjAvoid, 23)                                                                                     \
    X(getADspecial, 24)

// Each field line expands into a getter that answers 0 for a bad number. The accessor's own name
// is passed for the range report.
#define QORV_BYTE_GETTER(name, offset)                                                                       \
    BYTE name(WORD no) {                                                                                     \
        const BYTE* record = commanderAt(no, #name);                                                         \
        return record != nullptr ? record[offset] : 0;                                                       \
    }
QORV_COMMANDER_BYTE_FIELDS(QORV_BYTE_GETTER)
#undef QORV_BYTE_GETTER

BYTE getADstatus(WORD no) {
    const BYTE* record = commanderAt(no, "getADstatus");
    // Only bits 0-2 hold the status. Bit 7 is the admiral flag.
    return record != nullptr ? record[0] & 0x07 : 0;
}

void setADstatus(WORD no, BYTE status) {
    BYTE* record = commanderAt(no, "setADstatus");
    // Statuses 0-4 are accepted.
    if (record == nullptr || !checkRange(status, 5, "司令官状態", "setADstatus")) return;
    // Bits 3-7, the admiral flag among them, are kept.
    record[0] = static_cast<BYTE>((record[0] & 0xF8) | status);
}

BYTE checkADadmiral(WORD no) {
    const BYTE* record = commanderAt(no, "checkADadmiral");
    return record != nullptr && (record[0] & 0x80) != 0 ? 1 : 0;
}

void setADadmiral(WORD no) {
    // The flag is only ever set here, never cleared.
    if (BYTE* record = commanderAt(no, "setADadmiral")) record[0] |= 0x80;
}

BYTE* pgetADname(WORD no) {
    BYTE* record = commanderAt(no, "pgetADname");
    return record != nullptr ? record + kName : nullptr;
}

WORD searchADnoFleet(WORD no) {
    const BYTE* record = commanderAt(no, "searchADnoFleet");
    // A bad number, like an owner without fleets, gets kNoFleetLed.
    if (record == nullptr) return kNoFleetLed;
    const WORD country = record[1];
    // Only the five major powers have fleets.
    if (country >= 5) return kNoFleetLed;
    for (WORD fleet = 0; fleet < 16; ++fleet) {
        // Fleets store their admiral as commander number + 1, so commander 4 leads the first
        // existing fleet whose admiral reads 5.
        if (checkFDexistence(country, fleet) == 1 && getFDnoAdmiral(country, fleet) == no + 1) return fleet;
    }
    return kNoFleetLed;
}

void drowADgraph(int x, int y, WORD person, int framed) {
    if (!checkRange(person, kPortraitCount, "人物番号", "drowADgraph")) return;
    // The strip is read for every portrait: the dialogs that show one are few and short-lived.
    constexpr UINT kPortraitFile = 1313;
    HBITMAP strip = loadBitmapFile(loadResString(kPortraitFile));
    if (strip == nullptr) return; // a damaged file has been reported by the loader
    // Portraits sit side by side in the strip, so person 3 is cut from x = 3 × kPortraitSize.
    blitBitmap(x, y, strip, person * kPortraitSize, 0, kPortraitSize, kPortraitSize);
    if (framed == 1) {
        // Three one-pixel rectangles, each one pixel further out than the last, surround the
        // portrait.
        drawFrame(x - 1, y - 1, x + kPortraitSize, y + kPortraitSize, 0x02808080);
        drawFrame(x - 2, y - 2, x + kPortraitSize + 1, y + kPortraitSize + 1, 0x02FFFFFF);
        drawFrame(x - 3, y - 3, x + kPortraitSize + 2, y + kPortraitSize + 2, 0x02808080);
    }
    // The strip is loaded afresh on each call, so it is deleted each time to keep from leaking the
    // GDI bitmap.
    DeleteObject(strip);
}
