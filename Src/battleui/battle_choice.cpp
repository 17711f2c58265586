/*
 * Builds and runs the battle-occurred dialog. showBattleChoice stores its two arguments in
 * globals, which the dialog reads while it initialises and paints, then runs the modal dialog from
 * the registered template. Initialisation sizes the window to one row per country in the battle's
 * mask, centres it and places the buttons below the rows. It shows either 戦闘 and 委任, or 確認 alone.
 * Painting draws the place line, then each listed country's flag and forces line, from counters
 * that countBattleForces fills once at initialisation; on closing, the window's top-left corner is
 * written to the ini file.
 */
#include "battleui/battle_choice.h"

#include <cstdio>
#include <cstring>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/system_metrics.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/text_cutting.h"
#include "shell/window_placement.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"

// Read by initDialog and paint, so they must be set before the dialog runs; the Game reset returns
// both to 0.
DWORD gBattleChoiceCheckOnly = 0;
WORD gBattleChoiceLead = 0;
const StateReset kStateReset(ResetStage::Game, [] {
    gBattleChoiceCheckOnly = 0;
    gBattleChoiceLead = 0;
});

namespace {

// Indices into ForceCounters, in the order of kPieces; a surface ship takes its index from
// kTroopClassOfShip instead.
constexpr int kSubmarineCounter = 4;
constexpr int kAircraftCounter = 6;
constexpr int kMenCounter = 7;
// Byte limit of a forces line; the piece that would pass it is replaced by the ellipsis piece.
constexpr int kLineLimit = 40;
constexpr int kClientWidth = 384;
constexpr int kRowHeight = 18;
// Height beyond the country rows, for the place line and the button row: a dialog with n countries
// has a client height of 18n + 44.
constexpr int kFixedHeight = 44;
constexpr int kButtonWidth = 48;
constexpr int kButtonHeight = 18;
constexpr UINT kPosXKeyId = 1399;
constexpr UINT kPosYKeyId = 1400;

// Format of each counter's piece, indexed like ForceCounters; each starts with a space so that
// pieces join without a separator.
constexpr std::array<const char*, kForceCounters> kPieces = {
    " 空母%u", " 戦艦%u", " 巡洋艦%u", " 駆逐艦%u", " 潜水艦%u", " 輸送艦%u", " 航空機%u", " 兵員%u"};

// Counts the set bits among the low kMaxCountries bits; higher bits of the mask are ignored.
int countryCount(WORD mask) {
    int n = 0;
    for (WORD c = 0; c < kMaxCountries; ++c)
        n += (mask >> c) & 1;
    return n;
}

// Adds with 16-bit wraparound: for example, 65535 men plus 2 gives 1.
void add(WORD& counter, WORD value) {
    counter = static_cast<WORD>(counter + value);
}

class BattleChoiceDialog : public PaletteDialog {
  public:
    // 戦闘 closes with 1; 委任 and 確認 both close with 0, which showBattleChoice returns.
    LONG onCommand(WindowMessage& msg) override {
        switch (LOWORD(msg.wParam)) {
        case kBattleFightId:
            closeWindow(*this, 1);
            break;
        case kBattleDelegateId:
        case kBattleConfirmId:
            closeWindow(*this, 0);
            break;
        default:
            break;
        }
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        const WORD mask = getUDbattleCountries();
        const int n = countryCount(mask);
        countBattleForces(forces_);
        // Window size from the client size: with three countries the client is 384 wide and 18 × 3
        // + 44 = 98 high, plus the frames and the caption.
        const int width = 2 * GetSystemMetrics(SM_CXDLGFRAME) + kClientWidth;
        const int height = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME) +
                           kRowHeight * n + kFixedHeight;
        POINT at{};
        centerInMainWindow(&at, width, height);
        fitWindowToDesktop(own, at.x, at.y, width, height, FALSE, 1);
        // The button row sits below the country rows: with three countries it is at y 76, which
        // leaves 4 pixels under the 18-high buttons in a 98-high client.
        const int y = kRowHeight * n + 22;
        const DlgItemRow rows[] = {{kBattleFightId, 136, y, kButtonWidth, kButtonHeight},
                                   {kBattleDelegateId, 200, y, kButtonWidth, kButtonHeight},
                                   {kBattleConfirmId, 168, y, kButtonWidth, kButtonHeight}};
        layoutDlgItems(own, rows, 3);
        // Look-only mode hides the pair of choice buttons and shows the lone 確認 button, whose x of
        // 168 lies midway between theirs.
        const bool lookOnly = gBattleChoiceCheckOnly != 0;
        ShowWindow(GetDlgItem(own, kBattleFightId), lookOnly ? SW_HIDE : SW_SHOW);
        ShowWindow(GetDlgItem(own, kBattleDelegateId), lookOnly ? SW_HIDE : SW_SHOW);
        ShowWindow(GetDlgItem(own, kBattleConfirmId), lookOnly ? SW_SHOW : SW_HIDE);
        return 1;
    }

    // The place is kept for the ini file only: the dialog always opens centred.
    void destroyDialog() override {
        RECT r{};
        GetWindowRect(own, &r);
        const std::string section = loadResString(kWindowSectionId);
        const std::string keyX = loadResString(kPosXKeyId);
        const std::string keyY = loadResString(kPosYKeyId);
        rememberIniInt(section.c_str(), keyX.c_str(), r.left);
        rememberIniInt(section.c_str(), keyY.c_str(), r.top);
    }

    void paint() override {
        RECT client{};
        GetClientRect(own, &client);
        fillBox(0, 0, client.right, client.bottom, kDialogPanel);
        // The selected base is 1-based. At 0 the battle is at a map point, so the place line
        // starts at x 0 with no flag; otherwise the base owner's flag takes the first 16 pixels.
        const BYTE selected = getUDselBase();
        const std::string place = battleChoicePlaceLine();
        if (selected != 0) {
            drowFlag(0, 3, getBDnoCountry(static_cast<WORD>(selected - 1)));
            drawText(16, 1, place.c_str(), kDialogText);
        } else {
            drawText(0, 1, place.c_str(), kDialogText);
        }
        // Country rows start one row down, under the place line, in the order
        // battleChoiceCountries gives.
        int y = kRowHeight;
        for (WORD country : battleChoiceCountries(getUDbattleCountries(), gBattleChoiceLead)) {
            drowFlag(16, y + 3, country);
            drawText(32, y + 1, battleForcesLine(forces_[country]).c_str(), kDialogText);
            y += kRowHeight;
        }
    }

  private:
    // Filled by initDialog before any paint.
    BattleForces forces_{};
};

// Registered with room for one country row; initDialog resizes the window and lays the buttons out
// again for the actual count. The 確認 button is created hidden.
DialogTemplate choiceTemplate() {
    DialogTemplate t;
    t.id = kBattleChoiceTemplate;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.caption = sj("戦闘発生");
    t.width = kClientWidth;
    t.height = kRowHeight + kFixedHeight;
    t.items.push_back({"BUTTON", kBattleFightId, sj("戦闘"), BS_OWNERDRAW | WS_VISIBLE, 0, 136, 40, 48, 18});
    t.items.push_back(
        {"BUTTON", kBattleDelegateId, sj("委任"), BS_OWNERDRAW | WS_VISIBLE, 0, 200, 40, 48, 18});
    t.items.push_back({"BUTTON", kBattleConfirmId, sj("確認"), BS_OWNERDRAW, 0, 168, 40, 48, 18});
    return t;
}

const DialogTemplateRegistration gChoiceTemplate{choiceTemplate()};

} // namespace

// Restarts every counter at zero, then adds each tactical troop under its country; an entry whose
// country is out of range is skipped.
void countBattleForces(BattleForces& forces) {
    forces = {};
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        if (c >= kMaxCountries) continue;
        ForceCounters& counters = forces[c];
        // The unit type of the troop decides the counter and the amount. Ships and submarines add
        // one each, aircraft add their number, and anything else adds section 0's endurance.
        const BYTE kind = getUDtype(getTDnoUnit(c, t));
        if (isSurfaceKind(kind)) {
            // A ship kind the class table does not cover has no column to count in.
            if (inShipTable(kind)) add(counters[kTroopClassOfShip[kind - kFirstTableShipKind]], 1);
        } else if (isSubmarineKind(kind)) {
            add(counters[kSubmarineCounter], 1);
        } else if (isAircraftKind(kind)) {
            add(counters[kAircraftCounter], getTDnum(c, t));
        } else {
            add(counters[kMenCounter], getTDendurance(c, t, 0));
        }
    }
}

// Lead goes first only when its bit is set, and the loop skips it so that it never appears twice:
// mask 0b0101 with lead 2 gives {2, 0}.
std::vector<WORD> battleChoiceCountries(WORD mask, WORD lead) {
    std::vector<WORD> out;
    if (lead < kMaxCountries && ((mask >> lead) & 1) != 0) out.push_back(lead);
    for (WORD c = 0; c < kMaxCountries; ++c)
        if (c != lead && ((mask >> c) & 1) != 0) out.push_back(c);
    return out;
}

// Pieces are appended in counter order. The first piece that would pass the limit is replaced by
// the ellipsis, and later pieces are dropped even when shorter.
std::string battleForcesLine(const ForceCounters& counters) {
    std::string line;
    for (int i = 0; i < kForceCounters; ++i) {
        const WORD value = counters[static_cast<std::size_t>(i)];
        if (value == 0) continue;
        char piece[32];
        std::snprintf(piece, sizeof piece, sj(kPieces[static_cast<std::size_t>(i)]),
                      static_cast<unsigned>(value));
        // A line of 36 bytes plus a 7-byte piece makes 43, which is more than 40, so the ellipsis
        // is appended instead of the piece.
        if (line.size() + std::strlen(piece) > kLineLimit) {
            line += sj(" ・・");
            break;
        }
        line += piece;
    }
    return line;
}

// The base number is 1-based, so selected - 1 indexes the base table; the name is cut to its field
// width, and snprintf truncates the text at 63 bytes.
std::string battleChoicePlaceLine() {
    char text[64];
    const BYTE selected = getUDselBase();
    if (selected != 0) {
        const std::string name =
            nameFieldText(pgetBDnameBase(static_cast<WORD>(selected - 1)), kBaseNameBytes);
        std::snprintf(text, sizeof text, sj("%sで戦闘発生"), name.c_str());
    } else {
        // The battle position packs x in the low word and y in the high word.
        const DWORD at = getUDbattlePos();
        std::snprintf(text, sizeof text, sj("[%d,%d]地点にて戦闘発生"), static_cast<int>(LOWORD(at)),
                      static_cast<int>(HIWORD(at)));
    }
    return text;
}

// The globals are set before the dialog runs because initDialog and paint read them; a result of
// -1 means the dialog could not be made.
int showBattleChoice(DWORD checkOnly, WORD leadCountry) {
    gBattleChoiceCheckOnly = checkOnly;
    gBattleChoiceLead = leadCountry;
    BattleChoiceDialog dialog;
    const LONG result = runDialog(dialog, mainWindow(), kBattleChoiceTemplate);
    if (result == -1) abortGameOnError();
    return result;
}
