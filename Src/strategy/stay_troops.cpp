/*
 * Finds and resolves the forces country a keeps at country b's bases. withdrawStayTroops records
 * a's fleet admirals, b's bases in play and a's squadrons staying at them, then walks a's troops.
 * With resolve 0 it stops at the first match; with resolve 1 it kills or moves each match and
 * marks as lost the admirals whose fleets vanished. The confirm functions probe with resolve 0 and
 * only then run the modal StayRiskDialog, whose result 1 means go on. leaveAllyAtWarWithPartner
 * resolves in both directions before making the pair neutral.
 */
#include "strategy/stay_troops.h"

#include <array>
#include <string>
#include <vector>

#include "Class/palette_dialog.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "strategy/unit_moves.h"

namespace {

// One past the last base index, so no real base is ever equal to it.
constexpr WORD kNoRefuge = kMaxBases;
// Values of getTDtype as compared in withdrawStayTroops.
constexpr BYTE kStationed = 4;
constexpr BYTE kNotDeployed = 3;

WORD countries() {
    return getSDnumCountry();
}

bool ownsInPlay(WORD country, WORD base) {
    // The base must be in range, answer 1 to checkBDenter and belong to the country.
    return base < getSDnumBase() && checkBDenter(base) == 1 && getBDnoCountry(base) == country;
}

// Ships and aircraft of a country at war with the player withdraw to a port: its key base, else its
// first base with a port facility.
WORD portRefuge(WORD a) {
    const WORD key = getCDnoBase(a);
    // Only countries numbered below 4 try the key base first; the rest go straight to the scan.
    if (a < 4 && ownsInPlay(a, key)) return key;
    for (WORD b = 0; b < getSDnumBase(); ++b)
        if (ownsInPlay(a, b) && searchBdDkind(b, BuildingKind::Port) != kNoBuilding) return b;
    // With no refuge, the caller kills the unit instead of moving it.
    return kNoRefuge;
}

// Other base units withdraw to the capital, else to the first base the country owns.
WORD capitalRefuge(WORD a) {
    const WORD capital = getCDnoCapital(a);
    if (ownsInPlay(a, capital)) return capital;
    for (WORD b = 0; b < getSDnumBase(); ++b)
        if (ownsInPlay(a, b)) return b;
    return kNoRefuge;
}

// The squadron's flagship fleet goes into port with it when the squadron leads the fleet.
void shelterSquadron(WORD a, WORD s, WORD port) {
    // The fleet is read before the squadron moves. An index of kFleetsPerCountry or more means
    // there is no fleet, and the fleet follows only when this squadron is its flagship.
    const WORD f = getCpDnoFleet(a, s);
    putCpDinPort(a, s, port);
    if (f < kFleetsPerCountry && getFDnoFlagship(a, f) == s) putFDinPort(a, f, port);
}

// Dialog 166: the commander's warning with 実行 and 取消 drawn as hot spots.
constexpr int kRiskWidth = 376;
constexpr int kRiskHeight = 128;
// The naval staff officer who gives the warning.
constexpr WORD kRiskPortrait = 26;
// The rectangles lie over the buttons drawn at x 248 and 312. The id a clicked spot carries
// becomes the dialog result, and only 1 counts as going on.
constexpr std::array<HotSpot, 2> kRiskButtons{{
    {248, 100, 295, 115, 3, 1, 0, 0, 0},
    {312, 100, 359, 115, 3, 0, 0, 0, 0},
}};

// Variant 2 replaces the text with the alliance warning, variant 1 adds two lines, and any other
// variant gives the plain two lines. Lines sit 17 px apart from y 32, so four lines start at 32,
// 49, 66 and 83, all above the buttons at y 100.
std::vector<const char*> riskLines(int variant) {
    if (variant == 2)
        return {"この国と同盟を締結しますと", "現在の同盟国との関係が悪化します",
                "同盟国に滞在中の我が国部隊が", "どのようになってもよいのですか？"};
    std::vector<const char*> lines{"相手国基地に滞在中の我が国部隊が", "どのようになってもよいのですか？"};
    if (variant == 1) {
        lines.push_back("ましてや、命令を与える部隊自身、");
        lines.push_back("危険を承知しなければなりません！");
    }
    return lines;
}

class StayRiskDialog : public PaletteDialog {
  public:
    explicit StayRiskDialog(int variant) : variant_(variant) {}

    LONG onMouse(WindowMessage& msg) override {
        if (msg.message != WM_MOUSEMOVE) return 0;
        auto spots = kRiskButtons;
        // The previous hot index goes in and the new one is kept for the next move.
        hot_ = trackHotSpot(static_cast<int>(spots.size()), spots.data(), pointAt(msg.lParam), 0, 0, hot_);
        return 0;
    }
    LONG onLButtonUp(WindowMessage& msg) override {
        auto spots = kRiskButtons;
        const int hit =
            trackHotSpot(static_cast<int>(spots.size()), spots.data(), pointAt(msg.lParam), 0, 0, -1);
        if (hit >= 0) closeWindow(*this, spots[static_cast<std::size_t>(hit)].id);
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        // A right click or the close box cancels with 0.
        closeWindow(*this, 0);
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, kRiskWidth, kRiskHeight, 0x8003003);
        return 1;
    }
    void paint() override {
        // Drawn back to front: black ground, bevel frame, panel, title, portrait, the text lines,
        // then the two buttons.
        fillBox(0, 0, kRiskWidth, kRiskHeight, kPanelBlack);
        drawBevelFrame(7, 7, kRiskWidth - 8, kRiskHeight - 8, kPanelDark, kPanelLight);
        fillBox(8, 8, kRiskWidth - 16, kRiskHeight - 16, kDialogPanel);
        drawText(8, 8, sj("長官"), kDialogTitle);
        drowADgraph(16, 32, kRiskPortrait, 1);
        int y = 32;
        for (const char* line : riskLines(variant_)) {
            drawText(104, y, sj(line), kDialogText);
            y += 17;
        }
        drawButton(248, sj(" 実行"));
        drawButton(312, sj(" 取消"));
    }

  private:
    static POINT pointAt(LPARAM lParam) {
        // The casts through short sign-extend, so points left of or above the client come out
        // negative.
        return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    }
    static void drawButton(int x, const char* label) {
        fillBox(x, 100, 48, 16, kPanelFill);
        drawBevelFrame(x, 100, x + 47, 115, kPanelLight, kPanelDark);
        // The grey copy one pixel right and down, under the text-coloured copy, gives the label a
        // shadow.
        drawText(x + 1, 101, label, kShadowGrey);
        drawText(x, 100, label, kDialogText);
    }

    int variant_;
    int hot_ = -1;
};

DialogTemplate stayRiskTemplate() {
    DialogTemplate t;
    t.id = kStayRiskTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = kRiskWidth;
    t.height = kRiskHeight;
    return t;
}

// Registered at static initialisation, so runDialog finds template 166 without any setup call.
const DialogTemplateRegistration gStayRiskTemplate{stayRiskTemplate()};

int runStayRiskDialog(HWND window, int variant) {
    StayRiskDialog dialog(variant);
    const LONG result = runDialog(dialog, window, kStayRiskTemplate);
    // A failed dialog (-1) ends the game; any other result except 1 becomes 0.
    if (result == -1) abortGameOnError();
    return result == 1 ? 1 : 0;
}

} // namespace

int withdrawStayTroops(WORD a, WORD b, int resolve) {
    if (a >= countries() || b >= countries()) return 0;
    // Stored admiral numbers count from 1 (0 means none); the snapshot comes before any troop
    // dies, so the end of the function can tell which fleets vanished. Only major powers get
    // admirals and staying squadrons.
    std::array<BYTE, kFleetsPerCountry> admirals{};
    const bool major = a < kMajorPowerCount;
    if (major)
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            admirals[f] = checkFDexistence(a, f) == 1 ? getFDnoAdmiral(a, f) : 0;
    std::array<bool, kMaxBases> ofB{};
    for (WORD base = 0; base < getSDnumBase(); ++base)
        ofB[base] = ownsInPlay(b, base);
    std::array<bool, kSquadronsPerPower> staying{};
    if (major)
        for (WORD s = 0; s < kSquadronsPerPower; ++s) {
            if (checkCpDexistence(a, s) != 1 || checkCpDstay(a, s) != 1) continue;
            DWORD at = 0;
            getCpDposition(a, s, &at);
            // The low word of the squadron position holds its base index.
            const WORD base = at & 0xFFFF;
            staying[s] = base < kMaxBases && ofB[base];
        }
    // Refuges exist only when b is the player and the call resolves; everywhere else matching
    // units are killed.
    const WORD port = b == 0 && resolve ? portRefuge(a) : kNoRefuge;
    const WORD capital = b == 0 && resolve ? capitalRefuge(a) : kNoRefuge;
    bool found = false;
    const WORD max = getMaxTroop(a);
    for (WORD t = 0; t < max; ++t) {
        if (checkTDexistence(a, t) != 1) continue;
        const BYTE place = getTDtype(a, t);
        if (place == kNotDeployed) continue;
        const BYTE kind = getUDtype(getTDnoUnit(a, t));
        const WORD corps = getTDnoCorps(a, t);
        // The corps field is read as a base index for stationed units and as a squadron index for
        // ships.
        const bool based = place == kStationed && corps < kMaxBases && ofB[corps];
        const bool ship = (kind & kShipKindBits) != 0 && corps < kSquadronsPerPower && staying[corps];
        if (!based && !ship) continue;
        found = true;
        // A probe answers on the first match without changing anything.
        if (!resolve) return 1;
        if (b != 0) {
            killTroopData(a, t, 1);
        } else if (based) {
            // Aircraft go to the port refuge and other stationed units to the capital; a missing
            // refuge kills the unit.
            const WORD refuge = (kind & kAircraftKindBit) != 0 ? port : capital;
            if (refuge == kNoRefuge)
                killTroopData(a, t, 1);
            else
                stationTDatBase(a, t, refuge);
        } else if (port == kNoRefuge) {
            killTroopData(a, t, 1);
        } else {
            // The first ship of a staying squadron moves the whole squadron; clearing its flag
            // makes its other ships skip the loop, so a three-ship squadron is sheltered once.
            shelterSquadron(a, corps, port);
            staying[corps] = false;
        }
    }
    if (major && resolve)
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (admirals[f] != 0 && checkFDexistence(a, f) != 1) setADstatus(admirals[f] - 1, kCommanderLost);
    return found ? 1 : 0;
}

int confirmStayTroopRisk(HWND window, WORD a, WORD b, int variant) {
    // When a has nothing at b's bases, the answer is 1 and no dialog is shown.
    if (withdrawStayTroops(a, b, 0) != 1) return 1;
    return runStayRiskDialog(window, variant);
}

int confirmAllianceChange(HWND window, WORD a, WORD b) {
    // The first third country c that a is allied with, b is at war with, and where a keeps forces,
    // decides through the variant-2 warning.
    for (WORD c = 0; c < countries(); ++c) {
        if (c == a || c == b) continue;
        if (getCDdiplo(a, c) == kRelationAlliance && getCDdiplo(b, c) == kRelationWar &&
            withdrawStayTroops(a, c, 0) == 1)
            return runStayRiskDialog(window, 2);
    }
    return 1;
}

void leaveAllyAtWarWithPartner(WORD side, WORD partner, WORD third) {
    if (getCDdiplo(side, third) != kRelationAlliance || getCDdiplo(partner, third) != kRelationWar) return;
    // Both sides resolve, so the player-refuge branch applies when either side or third is country
    // 0.
    withdrawStayTroops(side, third, 1);
    withdrawStayTroops(third, side, 1);
    setCDdiplo(side, third, kRelationNeutral);
    setCDdiplo(third, side, kRelationNeutral);
}
