#include "flow/event_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "shell/data_files.h"
#include "shell/error_report.h"
#include "shell/state_resets.h"

namespace {

struct EventTable {
    std::array<BYTE, kEventTableSize> body{};
    WORD count = 0;
    WORD size = 0;
    bool inUse = false;
};

EventTable gEvents;

constexpr std::uint32_t kEntrySize = 3;

void emptyTable() {
    gEvents.body.fill(0);
    gEvents.count = 0;
    gEvents.size = 0;
}

int refuse(const char* name, const char* why) {
    emptyTable();
    std::string text = "EVENT FILE ";
    text += name ? name : "";
    text += ": ";
    text += why;
    showErrorMessage(text.c_str());
    return 0;
}

} // namespace

int allocEventTable() {
    emptyTable();
    gEvents.inUse = true;
    return 1;
}

int freeEventTable() {
    const bool was = gEvents.inUse;
    emptyTable();
    gEvents.inUse = false;
    return was ? 1 : 0;
}

int loadEventTable(const char* name) {
    HANDLE file = nullptr;
    if (name == nullptr || openDataFile(&file, name, 0) == 0) return refuse(name, "cannot be opened");
    std::array<BYTE, 4> head{};
    std::vector<BYTE> body;
    const bool headRead = readDataFile(file, head.data(), static_cast<DWORD>(head.size())) == head.size();
    const WORD count = loadLe16(head.data());
    const WORD size = loadLe16(head.data() + 2);
    // The counts address the fixed block and the entry table inside it: check both before
    // reading a byte of the body.
    const bool fits =
        headRead && size <= kEventTableSize && static_cast<std::uint32_t>(count) * kEntrySize <= size;
    bool bodyRead = false;
    if (fits) {
        body.resize(size);
        bodyRead = readDataFile(file, body.data(), size) == size;
    }
    closeDataFile(file);
    if (!headRead) return refuse(name, "too short");
    if (!fits) return refuse(name, "table larger than its block");
    if (!bodyRead) return refuse(name, "too short");

    const std::uint32_t scripts = size - static_cast<std::uint32_t>(count) * kEntrySize;
    for (WORD n = 0; n < count; ++n) {
        const BYTE* e = body.data() + n * kEntrySize;
        if (e[0] >= kEventTriggerTypes || loadLe16(e + 1) >= scripts) return refuse(name, "bad entry");
    }
    emptyTable();
    std::copy(body.begin(), body.end(), gEvents.body.begin());
    gEvents.count = count;
    gEvents.size = size;
    return 1;
}

WORD getEventCount() {
    return gEvents.count;
}

WORD getEventBodySize() {
    return gEvents.size;
}

BYTE getEventTrigger(WORD n) {
    return n < gEvents.count ? gEvents.body[n * kEntrySize] : 0;
}

WORD getEventScriptStart(WORD n) {
    return n < gEvents.count ? loadLe16(gEvents.body.data() + n * kEntrySize + 1) : 0;
}

std::span<const BYTE> viewEventScripts() {
    const std::size_t base = static_cast<std::size_t>(gEvents.count) * kEntrySize;
    return std::span<const BYTE>(gEvents.body.data() + base, gEvents.size - base);
}

void changeCDpresident(WORD country, WORD person) {
    if (!checkRange(person, kCommanderCount, "提督番号", "changeCDpresident")) return;
    setCDnoPresident(country, static_cast<BYTE>(person));
    if (country >= 1 && country <= 4) setIntelPowerPresident(country, static_cast<BYTE>(person));
}

void changeDiplomacy(WORD a, WORD b, BYTE relation) {
    setCDdiplo(a, b, relation);
    setCDdiplo(b, a, relation);
    if ((a == 0 && b == 1) || (a == 1 && b == 0)) setCDmPoint(1, std::max<WORD>(getCDmPoint(1), 50));
    if (a == 0 && b < 5) {
        // Country 1's new operation plan against the player comes with the computer powers'
        // planning, which is not written yet.
        setUDfGlobal(b == 4 ? 148 : static_cast<WORD>(133 + b));
    }
    // A peace or an alliance also cancels the plans against each other and withdraws the forces
    // staying at the bases of the new friend's enemies; both come with the nations' diplomacy,
    // which is not written yet.
}

// The event script interpreter is not written yet: no event runs.
void runEventsByTrigger(int) {}

BYTE checkGameDate(int op, BYTE year, BYTE month, BYTE day) {
    GameDate today{};
    getUDdate(&today);
    const int order = compareGameDates(today, GameDate{year, month, day, 0, 0, 0});
    switch (op) {
    case 0:
        return order == 0 ? 1 : 0;
    case 2:
        return order > 0 ? 1 : 0;
    case 3:
        return order < 0 ? 1 : 0;
    case 4:
        return order >= 0 ? 1 : 0;
    case 5:
        return order <= 0 ? 1 : 0;
    default:
        return 0;
    }
}

namespace {
WORD gCapturedBase = 0;
WORD gCapturedCountry = 0;
const StateReset kStateReset(ResetStage::Values, [] {
    freeEventTable();
    gCapturedBase = 0;
    gCapturedCountry = 0;
});
} // namespace

void setEventCapturedBase(WORD base, WORD country) {
    gCapturedBase = base;
    gCapturedCountry = country;
}

WORD getEventCapturedBase() {
    return gCapturedBase;
}

WORD getEventCapturedCountry() {
    return gCapturedCountry;
}
