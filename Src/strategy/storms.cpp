/*
 * Runs the storm step for one major power and reports each hit ship. runStormEvents lists the
 * country's fleets and stand-alone squadrons at sea. For each one, strikeMover gathers its troops,
 * checks the weather at its position and draws the ships to hit, and strikeTroop cuts the hull and
 * runs the report. One StormReportWindow is reused: country is set once, mover and troop just
 * before each modal run, and initDialog reads them to build the text.
 */
#include "strategy/storms.h"

#include <algorithm>
#include <array>
#include <span>

#include "data/battle_movies.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/owner_draw_button.h"
#include "shell/random.h"
#include "shell/text_cutting.h"

namespace {

// Hull section of a ship that storms damage.
constexpr WORD kHullSection = 2;
// Sturdier types than this ride out any storm.
constexpr WORD kStormProofEndurance = 100;
// Compared with a roll of 0 to 99, so rolls 0 and 1 hit: 2 in 100.
constexpr int kHitChance = 2;
constexpr int kMaxVictims = 3;
// The client height is fixed; the width follows the text length in initDialog.
constexpr int kClientHeight = 76;
constexpr COLORREF kStormPanel = RGB(0, 0, 128);

struct Mover {
    WORD number; // a fleet, or a squadron with kSquadronMover
    DWORD position;
};

// The country's fleets at sea, then its stand-alone squadrons at sea.
int listMoversAtSea(WORD country, std::span<Mover> out) {
    int n = 0;
    for (WORD fleet = 0; fleet < kFleetsPerCountry; ++fleet) {
        if (checkFDexistence(country, fleet) == 0 || (getFDstatus(country, fleet) & kFleetInPort) != 0)
            continue;
        DWORD position = 0;
        getFDposition(country, fleet, &position);
        out[static_cast<std::size_t>(n++)] = {fleet, position};
    }
    for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
        if (checkCpDexistence(country, corps) == 0 || getCpDnoFleet(country, corps) != kCorpsOutsideFleet ||
            (getCpDstatus(country, corps) & kCorpsInPort) != 0)
            continue;
        DWORD position = 0;
        getCpDposition(country, corps, &position);
        out[static_cast<std::size_t>(n++)] = {static_cast<WORD>(corps | kSquadronMover), position};
    }
    return n;
}

void strikeTroop(StormReportWindow& report, HWND parent, WORD country, WORD troop) {
    const WORD hull = getTDendurance(country, troop, kHullSection);
    // A roll r of 0 to 19 leaves damage at 81 % to 100 % of the hull, rounded down. Hull 50 with r
    // 19 takes 40, leaving 10. Hull 1 with r 19 takes 0, so nothing happens and no report is
    // shown.
    const int damage = hull * (100 - getRandomRange(0, 19)) / 100;
    if (damage == 0) return;
    setTDendurance(country, troop, kHullSection, static_cast<WORD>(hull - damage));
    // troop must be set before runDialog, since initDialog builds the text from it. The kill comes
    // after the report, so the report still reads the name and the zero hull that selects the
    // sinking text.
    report.troop = troop;
    if (runDialog(report, parent, kStormReportTemplate) == -1) abortGameOnError();
    if (getTDendurance(country, troop, kHullSection) == 0) killTroopData(country, troop, 1);
}

void strikeMover(StormReportWindow& report, HWND parent, WORD country, const Mover& mover) {
    report.mover = mover.number;
    std::array<WORD, kTroopListCapacity> keys{};
    int count = 0;
    if ((mover.number & kSquadronMover) != 0)
        count = getTDlistSubordFor(country, mover.number & 0x0FFF, keys, 0);
    else
        count = getTDlistOfFleet(country, mover.number, keys, 0);
    WORD at[2] = {LOWORD(mover.position), HIWORD(mover.position)};
    // One weather test covers the whole mover, at its position.
    if (getWeatherAt(at) != kStormWeather) return;
    std::array<WORD, kTroopListCapacity> candidates{};
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const WORD troop = keys[static_cast<std::size_t>(i)] & 0x0FFF;
        const WORD type = getTDnoUnit(country, troop);
        // Only surface kinds with endurance up to kStormProofEndurance are rolled for.
        if ((getUDtype(type) & kSurfaceKindBit) == 0 || getUDendurance(type) > kStormProofEndurance) continue;
        if (getRandomRange(0, 99) < kHitChance) candidates[static_cast<std::size_t>(n++)] = troop;
    }
    if (n == 0) return;
    // For example, with 2 candidates and a roll of 3, two ships are hit.
    const int victims = std::min(getRandomRange(1, kMaxVictims), n);
    std::array<int, kMaxVictims> drawn{};
    for (int v = 0; v < victims; ++v) {
        int pick = 0;
        bool repeated = true;
        // Draws again until the pick differs from earlier ones; this ends because victims never
        // exceeds n.
        while (repeated) {
            pick = getRandomRange(0, n - 1);
            repeated = false;
            for (int u = 0; u < v; ++u)
                repeated = repeated || drawn[static_cast<std::size_t>(u)] == pick;
        }
        drawn[static_cast<std::size_t>(v)] = pick;
    }
    for (int v = 0; v < victims; ++v)
        strikeTroop(report, parent, country,
                    candidates[static_cast<std::size_t>(drawn[static_cast<std::size_t>(v)])]);
}

DialogTemplate reportTemplate() {
    DialogTemplate t;
    t.id = kStormReportTemplate;
    t.style = WS_POPUP | DS_MODALFRAME;
    t.width = 187;
    t.height = 93;
    return t;
}

const DialogTemplateRegistration gStormReportTemplate{reportTemplate()};

} // namespace

int stormReportTemplate() {
    // Calling this links in this file, and with it the static registration of the template.
    return kStormReportTemplate;
}

std::string StormReportWindow::reportText() const {
    const WORD type = getTDnoUnit(country, troop);
    std::string text = sj("「");
    if (const char* label = pgetUDkindLabel(getUDmovieClass(type))) text += label;
    // Transport kinds show no ship name. The sank or damaged wording follows the hull as it stands
    // after the cut.
    if (getUDtype(type) != kTransportKind) {
        text += sj("・");
        text += nameFieldText(pgetTDsName(country, troop), static_cast<int>(kTroopNameSize));
    }
    text += sj("が嵐により");
    text += sj(getTDendurance(country, troop, kHullSection) > 0 ? "大破」" : "沈没」");
    return text;
}

std::string StormReportWindow::moverName() const {
    if ((mover & kSquadronMover) != 0) {
        // One byte more than the name size leaves room for the terminator.
        char name[kCorpsNameSize + 1] = {};
        getCpDsName(country, mover & 0x0FFF, name);
        return name;
    }
    return nameFieldText(pgetFDsName(country, mover), 14);
}

LONG StormReportWindow::initDialog(WindowMessage&) {
    text_ = reportText();
    // 8 px for each cp932 byte plus 16 px of margin; 30 bytes give 256. The hidden 確認 button sits
    // at width - 54 and is 48 wide, ending 6 px from the right edge.
    const int width = 8 * static_cast<int>(text_.size()) + 16;
    fitWindowToClient(*this, 0, 0, width, kClientHeight, 0x1000 | 0x2000 | 0x8000000 | 0x3);
    confirm_.x = static_cast<std::int16_t>(width - 54);
    confirm_.y = 48;
    confirm_.width = 48;
    confirm_.height = 20;
    confirm_.drawFunction = ownerDrawButtonProc;
    confirm_.create(own, kStormConfirmId, 0);
    confirm_.setWindowText(sj("確認"));
    // The report closes on a click anywhere or on a key.
    confirm_.setWindowVisible(FALSE);
    return 1;
}

void StormReportWindow::paint() {
    RECT client{};
    GetClientRect(own, &client);
    fillBox(0, 0, client.right, client.bottom, kStormPanel);
    drawText(8, 8, moverName().c_str(), kDialogText);
    drawText(8, 28, text_.c_str(), kDialogText);
}

LONG StormReportWindow::onLButtonDown(WindowMessage&) {
    closeWindow(*this, 1);
    return 1;
}

void StormReportWindow::acknowledge() {
    closeWindow(*this, 1);
}

void StormReportWindow::onItemCommand(int id) {
    if (id == kStormConfirmId) closeWindow(*this, 1);
}

void runStormEvents(StormReportWindow* report, HWND parent, int country) {
    // Null reports and countries outside the major powers are ignored.
    if (report == nullptr || country < 0 || country >= kMajorPowerCount) return;
    const auto c = static_cast<WORD>(country);
    report->country = c;
    std::array<Mover, kFleetsPerCountry + kSquadronsPerPower> movers{};
    const int count = listMoversAtSea(c, movers);
    for (int i = 0; i < count; ++i)
        strikeMover(*report, parent, c, movers[static_cast<std::size_t>(i)]);
}
