/*
 * Shows the notices raised by unit events, the production and power status lines, and the pickers
 * for unit and ship names. showUnitEventMessage and showSupplyMessage reset the shared gShown,
 * fill it from kEvents or a fixed text, and hand it to runEventDialog. runEventDialog sizes the
 * notice from kLayouts by its kind, places the 確認 hot spot and runs UnitEventDialog. Each paint of
 * that dialog draws the notice with paintEvent, stores the jump point from recordedPoint in
 * gShown.position, and republishes gShownView. After a close with result 1, the caller moves the
 * view to that stored point.
 */
#include "strategy/unit_notices.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Class/buttonless_notice.h"
#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/default_names.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/cd_music.h"
#include "shell/cursor_keyboard.h"
#include "shell/drawing.h"
#include "shell/error_report.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/settings.h"
#include "shell/sound_effects.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"
#include "shell/window_placement.h"
#include "strategy/event_messages.h"
#include "strategy/label_text.h"
#include "strategy/map_commands.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"

namespace {

// The event table: line 1 (own and enemy), line 2 and the layout kind. Rows without a text are the
// codes that have none.
struct EventRow {
    const char* own;
    const char* enemy; // null: the own text for every country
    const char* line2;
    // Indexes kLayouts and selects the branch in paintEvent and recordedPoint. kNoRow marks a code
    // that shows nothing.
    int kind;
};

// codeHasRow accepts only codes 0 to 38 whose row has a kind.
constexpr int kEventCodes = 39;
constexpr int kNoRow = -1;

// Codes 10 and 21 build their second line when they are shown.
constexpr std::array<EventRow, kEventCodes> kEvents = {{
    {"移動不可能な地形には", nullptr, "移動できません", 0},
    {"我、燃料欠乏ノ為、", nullptr, "墜落ス。後ヲ頼ム・・", 0},
    {"敵艦隊を発見！！", nullptr, nullptr, 2},
    {"搭載容量を越えるため", nullptr, "搭載できません", 0},
    {"士気が低下し戦意を", nullptr, "喪失しました", 0},
    {nullptr, nullptr, nullptr, kNoRow},
    {"帰還先がないので", nullptr, "回収できません", 0},
    {"搭載容量を越えるため", nullptr, "帰還できません", 0},
    {"目的地へ移動完了！！", nullptr, nullptr, 1},
    {"目的地へ移動完了！！", nullptr, nullptr, 2},
    {"任務完了！帰還します", nullptr, nullptr, 1},
    {"補給完了しました", nullptr, nullptr, 1},
    {"沈没！味方艦船", "敵艦船撃沈！！", nullptr, 1},
    {"味方航空部隊全滅！！", "敵航空部隊全機撃墜！", nullptr, 1},
    {"沈没！味方潜水艦", "敵潜水艦撃沈！！", nullptr, 1},
    {"全滅！味方部隊", "敵部隊全滅！！", nullptr, 1},
    {"建物壊滅！！", nullptr, nullptr, 3},
    {"兵装交換終了！！", nullptr, nullptr, 1},
    {"全機出撃完了！！", nullptr, nullptr, 1},
    {"弾薬庫被弾！撃沈！！", nullptr, nullptr, 1},
    {"帰還しました", nullptr, nullptr, 1},
    {"着陸失敗！！", nullptr, nullptr, 0},
    {"着陸失敗！！", nullptr, "全機損壊しました", 0},
    {"戦闘区域より離脱！！", nullptr, nullptr, 1},
    {"戦闘区域より離脱！！", nullptr, nullptr, 2},
    {"投網弾命中！！", nullptr, nullptr, 1},
    {"兵器の生産が", nullptr, "完了しました！！", 4},
    {"修理が完了しました！", nullptr, nullptr, 5},
    {"改装が完了しました！", nullptr, nullptr, 5},
    {"我、燃料物資欠乏ノ為", nullptr, "航行不能。救援ヲ請ウ", 0},
    {"が搭載容量を越える為", nullptr, "移動できませんでした", 6},
    {"電池切れの為", nullptr, "浮上します", 0},
    {"燃料切れの為", nullptr, "浮上します", 0},
    {"目的地へ移動完了！！", nullptr, nullptr, 7},
    {nullptr, nullptr, nullptr, kNoRow},
    {"航行不能！航行不能！", nullptr, nullptr, 1},
    {"上陸完了しました！", nullptr, nullptr, 8},
    {"射出機損傷の為", nullptr, "着艦できません", 0},
    {"甲板損傷の為", nullptr, "着艦できません", 0},
}};

// Code 10 with fuel at or below this value gets a low-fuel second line and layout 0.
constexpr int kFuelRunningLow = 199;
constexpr int kCodeMissionDone = 10;
constexpr int kCodeLandingLosses = 21;
// The supply notice's layout, which is the last entry of kLayouts. No row of kEvents uses it.
constexpr int kSupplyKind = 9;

// The codes the tactical mode still shows when the report setting is "少し".
constexpr std::array<int, 15> kFewReports = {1, 4, 6, 7, 12, 13, 14, 15, 16, 22, 25, 29, 31, 32, 35};
// The report setting values. Any value other than these two lets every code through.
constexpr int kReportSome = 1;
constexpr int kReportNone = 2;

// The notice's client size, and the height of the red title band that paintFrame draws at y 12.
struct Layout {
    int width;
    int height;
    int titleHeight;
};
// Indexed by kind, 0 to 9.
constexpr std::array<Layout, 10> kLayouts = {{
    {240, 108, 32},
    {240, 92, 16},
    {208, 76, 16},
    {208, 76, 16},
    {208, 72, 32},
    {208, 72, 16},
    {208, 128, 48},
    {208, 76, 16},
    {208, 76, 16},
    {240, 92, 16}, // the supply notice
}};

// Module state.
DWORD gEventsEnabled = 1;
// Set by setUnitEventValues before a show. [0] is the count in code 21's second line, and layout 6
// draws the troop named by country [0] and number [1].
WORD gEventValues[2] = {0, 0};

// The event being shown.
struct ShownEvent {
    std::string line1;
    std::string line2;
    // Only when set does gShownView expose line2.
    bool twoLines = false;
    int kind = 0;
    WORD country = 0;
    WORD troop = 0;
    int width = 0;
    int height = 0;
    // Recomputed on every paint and read by the show functions after the dialog closes.
    POINT position{0, 0};
    // The 32x16 confirm spot that runEventDialog places 56 px from the right edge and 28 px from
    // the bottom.
    HotSpot confirm{};
};
// One shared notice. Each show call resets it before filling it.
ShownEvent gShown;
// Holds c_str pointers into gShown. updateShownView follows every change to gShown's strings so
// the pointers track the current text.
UnitEventShown gShownView{"", nullptr, 0, 0, 0, {0, 0}};
// At the Values reset stage, clears the notice state through resetUnitNoticeState.
const StateReset kStateReset(ResetStage::Values, [] { resetUnitNoticeState(); });

void updateShownView() {
    gShownView = {gShown.line1.c_str(), gShown.twoLines ? gShown.line2.c_str() : nullptr,
                  gShown.kind,          gShown.width,
                  gShown.height,        gShown.position};
}

// UD mode 1 is the tactical mode.
bool isTactical() {
    return getUDmode() == 1;
}

bool codeHasRow(int code) {
    return code >= 0 && code < kEventCodes && kEvents[static_cast<std::size_t>(code)].kind != kNoRow;
}

// Filters only in tactical mode. The "none" setting drops every code, and "some" drops codes
// missing from kFewReports: code 10 is dropped, code 12 kept.
bool filteredInTactics(int code) {
    if (!isTactical()) return false;
    const int mode = getReportMode();
    if (mode == kReportNone) return true;
    if (mode == kReportSome)
        return std::find(kFewReports.begin(), kFewReports.end(), code) == kFewReports.end();
    return false;
}

// The strategic point of a fleet or squadron: in port the base's own point.
POINT moverPoint(DWORD packed, bool inPort) {
    const WORD x = LOWORD(packed);
    const WORD y = HIWORD(packed);
    if (inPort) {
        WORD at[2] = {0, 0};
        getBDposition(x, at);
        return {at[0], at[1]};
    }
    return {x, y};
}

// Where a troop is on the strategic map: its base, or the fleet or squadron that carries it (the
// carrier's for a troop aboard one); the map's corner without either.
POINT troopMapPoint(WORD country, WORD troop) {
    if (getTDtype(country, troop) == kAtBaseType) {
        WORD at[2] = {0, 0};
        getBDposition(getTDnoCorps(country, troop), at);
        return {at[0], at[1]};
    }
    WORD holder = troop;
    if (getTDnoCorps(country, troop) == kAboardCorps) {
        const WORD carrier = getTDnoCarrier(country, troop);
        if (carrier == 0) return {0, 0};
        holder = static_cast<WORD>(carrier - 1);
    }
    const WORD corps = getTDnoCorps(country, holder);
    // Keeps the fleet and corps tables in range. A troop outside any squadron lands at the corner.
    if (corps >= kSquadronsPerPower || country >= kMajorPowerCount) return {0, 0};
    // A fleet number below kFleetsPerCountry means the squadron moves with its fleet, so the
    // fleet's position is used.
    const BYTE fleet = getCpDnoFleet(country, corps);
    DWORD packed = 0;
    if (fleet < kFleetsPerCountry) {
        getFDposition(country, fleet, &packed);
        return moverPoint(packed, (getFDstatus(country, fleet) & kFleetInPort) != 0);
    }
    getCpDposition(country, corps, &packed);
    return moverPoint(packed, (getCpDstatus(country, corps) & kCorpsInPort) != 0);
}

POINT tacticalPoint(WORD country, WORD troop) {
    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);
    return {at[0], at[1]};
}

// Building cells are 8 px, so cell (5,3) gives the point (40,24).
POINT buildingPoint(WORD slot) {
    BYTE cell[2] = {0, 0};
    // A battle at sea has no buildings.
    if (!isBaseBattle()) return {0, 0};
    getBdDposition(getBattleBase(), slot, cell);
    return {cell[0] * 8, cell[1] * 8};
}

// The flagship of a corps on the tactical map; the map's corner without one.
POINT corpsFlagshipPoint(WORD country, WORD corps) {
    const WORD flagship = getCpDnoFlagship(country, corps);
    if (flagship == kNoTroopNumber) return {0, 0};
    return tacticalPoint(country, flagship);
}

// The point a click on the notice jumps to.
POINT recordedPoint(const ShownEvent& e) {
    switch (e.kind) {
    case 0:
        return isTactical() ? tacticalPoint(e.country, e.troop) : troopMapPoint(e.country, e.troop);
    case 1: {
        // A carried troop uses its carrier's place, and the corner when compTDcaPosition does not
        // return 1.
        if (checkTDfCarry(e.country, e.troop) == 1) {
            WORD at[2] = {0, 0};
            if (compTDcaPosition(e.country, e.troop, at) == 1) return {at[0], at[1]};
            return {0, 0};
        }
        return tacticalPoint(e.country, e.troop);
    }
    case 2:
        return corpsFlagshipPoint(e.country, e.troop);
    case 7: {
        const BYTE corps = getFDnoFlagship(e.country, e.troop);
        if (corps >= kSquadronsPerPower) return {0, 0};
        return corpsFlagshipPoint(e.country, corps);
    }
    case 8:
        return tacticalPoint(e.country, e.troop);
    case 3:
        return buildingPoint(e.troop);
    case 5:
    case 6:
    case kSupplyKind:
        return troopMapPoint(e.country, e.troop);
    default:
        return {0, 0};
    }
}

// Empty for a troop outside any squadron (aboard, at a base) or of a country without squadrons,
// which the corps table would report as out of range.
std::string corpsName(WORD country, WORD corps) {
    if (country >= kMajorPowerCount || corps >= kSquadronsPerPower) return {};
    char name[kCorpsNameSize + 1] = {};
    getCpDsName(country, corps, name);
    return name;
}

bool isShipOrSubmarine(WORD country, WORD troop) {
    return isShipKind(getUDtype(getTDnoUnit(country, troop)));
}

// The name of the group a troop flies or sails with, for layouts 0 and 1.
std::string groupName(WORD country, WORD troop) {
    if (isShipOrSubmarine(country, troop)) return corpsName(country, getTDnoCorps(country, troop));
    if (isAircraftKind(getUDtype(getTDnoUnit(country, troop)))) {
        char name[kAirCorpsNameSize] = {};
        if (getTDtype(country, troop) == kAtBaseType) {
            makeAirCorpsName(kMaxCountries, getTDnoCorps(country, troop), name);
        } else {
            const WORD carrier = getTDnoCarrier(country, troop);
            if (carrier == 0) return {};
            makeAirCorpsName(country, static_cast<WORD>(carrier - 1), name);
        }
        return name;
    }
    return {};
}

// Cuts the name field to the given byte count; the layouts use 12, 16 or 20.
std::string troopName(WORD country, WORD troop, int bytes) {
    return nameFieldText(pgetTDsName(country, troop), bytes);
}

// The name of the place a troop lies: its base, else the base its fleet or squadron is in.
std::string placeName(WORD country, WORD troop) {
    if (getTDtype(country, troop) == kAtBaseType)
        return nameFieldText(pgetBDnameBase(getTDnoCorps(country, troop)), kBaseNameBytes);
    const WORD corps = getTDnoCorps(country, troop);
    if (corps >= kSquadronsPerPower || country >= kMajorPowerCount) return {};
    const BYTE fleet = getCpDnoFleet(country, corps);
    DWORD packed = 0;
    bool inPort = false;
    if (fleet < kFleetsPerCountry) {
        getFDposition(country, fleet, &packed);
        inPort = (getFDstatus(country, fleet) & kFleetInPort) != 0;
    } else {
        getCpDposition(country, corps, &packed);
        inPort = (getCpDstatus(country, corps) & kCorpsInPort) != 0;
    }
    // A unit at sea has no place name. In port, the low word of the position is the base.
    if (!inPort) return {};
    return nameFieldText(pgetBDnameBase(LOWORD(packed)), kBaseNameBytes);
}

// The base of a troop at a base, else the name of its carrier.
std::string homeName(WORD country, WORD troop) {
    if (getTDtype(country, troop) == kAtBaseType)
        return nameFieldText(pgetBDnameBase(getTDnoCorps(country, troop)), kBaseNameBytes);
    const WORD carrier = getTDnoCarrier(country, troop);
    if (carrier == 0) return {};
    return troopName(country, static_cast<WORD>(carrier - 1), 20);
}

// An empty text draws nothing, so a missing name leaves its row blank.
void drawWhite(int x, int y, const std::string& text) {
    if (!text.empty()) drawText(x, y, text.c_str(), kPaletteWhite);
}

// Background, sunken frame, navy panel and the red title field of every layout.
void paintFrame(const ShownEvent& e) {
    const Layout& layout = kLayouts[static_cast<std::size_t>(e.kind)];
    fillRectTiled(0, 0, e.width, e.height, 0);
    drawBevelFrame(7, 7, e.width - 8, e.height - 8, kPanelDark, kPanelLight);
    fillBox(8, 8, e.width - 16, e.height - 16, kDialogPanel);
    fillBox(8, 12, e.width - 16, layout.titleHeight, kDialogTitle);
}

// Rows sit 16 px apart from y 12, with a flag at x 8 and the name beside it at x 24 or 40,
// depending on the layout.
void paintEvent(const ShownEvent& e) {
    paintFrame(e);
    const WORD c = e.country;
    const WORD t = e.troop;
    switch (e.kind) {
    case 0:
        drawWhite(8, 12, e.line1);
        drawWhite(8, 28, e.line2);
        drowFlag(8, 46, c);
        drawWhite(24, 44, groupName(c, t));
        drawWhite(8, 60, troopName(c, t, 16));
        break;
    case 1:
        drawWhite(8, 12, e.line1);
        drowFlag(8, 30, c);
        drawWhite(24, 28, groupName(c, t));
        drawWhite(8, 44, troopName(c, t, 20));
        break;
    case 2:
        drawWhite(8, 12, e.line1);
        drowFlag(8, 30, c);
        drawWhite(40, 28, corpsName(c, t));
        break;
    case 7:
        drawWhite(8, 12, e.line1);
        drowFlag(8, 30, c);
        drawWhite(40, 28, nameFieldText(pgetFDsName(c, t), kFleetNameBytes));
        break;
    case 3: {
        drawWhite(8, 12, e.line1);
        if (!isBaseBattle()) break;
        const WORD base = getBattleBase();
        drowFlag(8, 30, getBDnoCountry(base));
        char name[32] = {};
        getBdDsName(base, t, name);
        drawWhite(40, 28, name);
        break;
    }
    case 4:
        drawWhite(8, 12, e.line1);
        drawWhite(8, 28, e.line2);
        drawWhite(8, 44, nameFieldText(pgetUDsName(t), 20));
        break;
    case 5:
        drawWhite(8, 12, e.line1);
        drawWhite(8, 28, placeName(c, t));
        drawWhite(8, 44, troopName(c, t, 20));
        break;
    case 6:
        // Layout 6 (code 30) first names the troop set through setUnitEventValues; the table lines
        // follow it.
        drawWhite(8, 12, troopName(gEventValues[0], gEventValues[1], 20));
        drawWhite(8, 28, e.line1);
        drawWhite(8, 44, e.line2);
        drawWhite(8, 60, homeName(c, t));
        drawWhite(8, 76, troopName(c, t, 20));
        break;
    case 8:
        drawWhite(8, 12, e.line1);
        drowFlag(8, 30, c);
        drawWhite(40, 28, troopName(c, t, 12));
        break;
    case kSupplyKind:
        drawWhite(8, 12, e.line1);
        drowFlag(8, 30, c);
        if (isShipOrSubmarine(c, t)) drawWhite(40, 28, corpsName(c, getTDnoCorps(c, t)));
        drawWhite(8, 44, troopName(c, t, 20));
        // The caption box is drawn where runEventDialog placed the confirm hot spot.
        drawCaptionBox(e.confirm.left, e.confirm.top, 32, 16, sj("確認"));
        break;
    default:
        break;
    }
}

// Dialogs 162 and 163: the shown event, painted; a timer closes it unless the message pause is
// on.
class UnitEventDialog : public ButtonlessNotice<PaletteDialog> {
  public:
    // For a supply notice, a left click closes it only on 確認, a right click dismisses it, and
    // hovering tracks the 確認 highlight.
    explicit UnitEventDialog(bool supply) : supply_(supply) {}

    // Only the notice timer closes the dialog here. Its result 0 leaves the view where it is.
    LONG onTimer(WindowMessage& msg) override {
        if (msg.wParam == kNoticeTimerId) closeWindow(*this, 0);
        return 1;
    }
    // An ordinary notice closes with 1 on any left click. A supply notice stays open unless the
    // click hits 確認.
    LONG onLButtonDown(WindowMessage& msg) override {
        if (!supply_ || onConfirm(msg.lParam)) closeWindow(*this, 1);
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        if (supply_) closeWindow(*this, 0);
        return 1;
    }
    LONG onMouse(WindowMessage& msg) override {
        if (!supply_ || msg.message != WM_MOUSEMOVE) return 0;
        PaletteDrawing drawing(own);
        HotSpot spot = gShown.confirm;
        spot.state = 3;
        // hover_ carries the previous highlight state from one mouse move to the next.
        hover_ = trackHotSpot(1, &spot, pointOf(msg.lParam), 0, 0, hover_);
        return 0;
    }

  protected:
    // Return and Space answer as a click on the notice (or its 確認) does; Escape lets the notice
    // go as its timer would, without moving the view.
    void acknowledge() override { closeWindow(*this, 1); }
    void letGo() override { closeWindow(*this, 0); }
    // The supply notice always uses the strategic pause and speed settings. A pause setting other
    // than 0 starts no timer, so the notice waits for the player.
    LONG initDialog(WindowMessage&) override {
        centerClientInMainWindow(own, gShown.width, gShown.height);
        const bool tactical = !supply_ && isTactical();
        const int pause = tactical ? getTacMessPause() : getStrMessPause();
        const int speed = tactical ? getTacMessSpeed() : getStrMessSpeed();
        if (pause == 0) SetTimer(own, kNoticeTimerId, static_cast<UINT>(getMessageWait(speed)), nullptr);
        return 1;
    }
    // Kills the timer in case the notice closed by click.
    void destroyDialog() override { KillTimer(own, kNoticeTimerId); }
    // The point is taken at paint time, so it follows where the unit stands while the notice is
    // shown.
    void paint() override {
        paintEvent(gShown);
        gShown.position = recordedPoint(gShown);
        updateShownView();
    }

  private:
    // The short casts keep coordinates left of or above the client area negative.
    static POINT pointOf(LPARAM lParam) {
        return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    }
    // The bounds are inclusive on every side.
    static bool onConfirm(LPARAM lParam) {
        const POINT p = pointOf(lParam);
        const HotSpot& s = gShown.confirm;
        return p.x >= s.left && p.x <= s.right && p.y >= s.top && p.y <= s.bottom;
    }

    bool supply_;
    // -1 means no highlight has been tracked yet.
    int hover_ = -1;
};

void traceEvent(const ShownEvent& e) {
    std::string line = "unit event: " + e.line1;
    if (e.twoLines) line += " / " + e.line2;
    OutputDebugStringA(line.c_str());
}

// Sets up the shown event for the kind and runs its dialog; the dialog's result.
LONG runEventDialog(HWND window, bool supply) {
    const Layout& layout = kLayouts[static_cast<std::size_t>(gShown.kind)];
    gShown.width = layout.width;
    gShown.height = layout.height;
    // For the supply layout of 240x92, the spot lies at (184,64).
    setHotSpot(&gShown.confirm, gShown.width - 56, gShown.height - 28, 32, 16, 2, 0, 0, 0, 0);
    // Cleared so that, before the first paint, the view does not show the previous notice's point.
    gShown.position = {0, 0};
    updateShownView();
    traceEvent(gShown);
    playWaveSound(kUnitEventSound);
    const int cursor = getMouseCursor();
    // A supply notice uses cursor 0, and layouts 4 and 5 use cursor 5. The caller's cursor is
    // restored afterwards.
    setMouseCursor(supply ? 0 : (gShown.kind == 4 || gShown.kind == 5 ? 5 : cursor));
    UnitEventDialog dialog(supply);
    const LONG result = runDialog(dialog, window, supply ? kSupplyEventTemplate : kUnitEventTemplate);
    setMouseCursor(cursor);
    // A dialog that fails to run (-1) ends the game through abortGameOnError.
    if (result == -1) abortGameOnError();
    return result;
}

// Both templates share one fixed size. initDialog resizes the client to the layout through
// centerClientInMainWindow.
DialogTemplate eventTemplate(int id) {
    DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_BORDER | DS_MODALFRAME;
    t.width = 160;
    t.height = 72;
    return t;
}

const DialogTemplateRegistration gUnitEventTemplate{eventTemplate(kUnitEventTemplate)};
const DialogTemplateRegistration gSupplyEventTemplate{eventTemplate(kSupplyEventTemplate)};

// Industry capacity of the major powers, for the power line.
constexpr std::array<DWORD, kMajorPowerCount> kIndustryCapacity = {6000, 40000, 12000, 15000, 12000};
// Once the UD phase is not 0, country 0 is measured against this value instead of its table entry.
constexpr DWORD kPlayerWartimeCapacity = 4000;

// The default-name menu: the line menu and the numbers it offers.
struct DefaultNameMenu : LineMenuDesc {
    // Default-name numbers in row order. They point into the caller's vector, which must outlive
    // the menu.
    const WORD* numbers;
};

// The size of the buffer the name lists fill. Counts come back from the list calls.
constexpr int kMaxOfferedNames = 1000;
// The template for one 80x16 row.
constexpr HotSpot kNameRow = {0, 0, 79, 15, 1, 0, 0, 0, 0};

// The 128x144 size matches the width and height that inputUnitName gives the menu.
void paintNameMenu(LineMenuDesc*) {
    fillRectTiled(0, 0, 128, 144, 0);
    drawBevelFrame(7, 7, 88, 136, kPanelDark, kPanelLight);
    fillBox(8, 8, 80, 128, kDialogPanel);
}

// Draws visibleRows rows starting at firstRow and highlights the current one. With firstRow 8, r 2
// draws row 10 at y 40. Rows past totalRows stay blank.
void drawNameRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<DefaultNameMenu*>(desc);
    for (int r = 0; r < menu->visibleRows; ++r) {
        const int y = 8 + 16 * r;
        fillBox(8, y, 80, 16, r == current ? 0x0233CCFF : kDialogPanel);
        drawLine(8, y + 15, 87, y + 15, 0x02FF0000);
        const int row = menu->firstRow + r;
        if (row >= menu->totalRows) continue;
        const BYTE* name = getDefaultName(menu->numbers[row]);
        if (name != nullptr)
            drawTextN(8, y, reinterpret_cast<const char*>(name), kPaletteWhite,
                      static_cast<int>(kDefaultNameSize));
    }
}

void showModalNotice(HWND window, const char* text) {
    NoticeDesc notice{-1, -1, 0, text, kPaletteWhite, kDialogPanel, 1};
    showNotice(window, &notice);
}

} // namespace

// Must come before a show of code 21 or of code 30's layout 6.
void setUnitEventValues(WORD first, WORD second) {
    gEventValues[0] = first;
    gEventValues[1] = second;
}

// 0 makes both show functions return 0 without showing anything.
void setUnitEventEnabled(DWORD flag) {
    gEventsEnabled = flag;
}

const UnitEventShown& getUnitEventShown() {
    return gShownView;
}

// Restores the defaults and republishes the view, so it points at the now empty strings.
void resetUnitNoticeState() {
    gEventsEnabled = 1;
    gEventValues[0] = gEventValues[1] = 0;
    gShown = ShownEvent{};
    updateShownView();
}

// Checks run in order: events enabled, the tactical report filter, then the table row. Returns 1
// only when the player acknowledged the notice.
int showUnitEventMessage(HWND window, int, int, WORD country, WORD troop, int code) {
    if (gEventsEnabled == 0) return 0;
    if (filteredInTactics(code)) return 0;
    // A code without a text shows nothing rather than whatever lies past the table.
    if (!codeHasRow(code)) return 0;
    const EventRow& row = kEvents[static_cast<std::size_t>(code)];
    gShown = ShownEvent{};
    gShown.country = country;
    gShown.troop = troop;
    gShown.kind = row.kind;
    // Countries other than 0 get the enemy text where the row has one.
    gShown.line1 = sj(country != 0 && row.enemy != nullptr ? row.enemy : row.own);
    if (row.line2 != nullptr) {
        gShown.line2 = sj(row.line2);
        gShown.twoLines = true;
    }
    if (code == kCodeMissionDone && getTDfuel(country, troop) <= kFuelRunningLow) {
        gShown.line2 = sj("燃料残りわずか");
        gShown.twoLines = true;
        gShown.kind = 0;
    }
    if (code == kCodeLandingLosses) {
        char text[64];
        std::snprintf(text, sizeof text, sj("%d機損壊しました"), gEventValues[0]);
        gShown.line2 = text;
        gShown.twoLines = true;
    }
    const LONG result = runEventDialog(window, false);
    if (result == 1 && isTactical()) {
        const POINT p = gShown.position;
        // The pixel point is divided by 8 to give a cell: (160,88) scrolls to (20,11).
        scrollViewToPoint({p.x / 8, p.y / 8}, 1);
    }
    return result == 1 ? 1 : 0;
}

// Accepts only kSupplyEventCode. An acknowledged notice centres the strategic view on the supply
// point.
int showSupplyMessage(HWND window, int, int, WORD country, WORD troop, int code) {
    if (gEventsEnabled == 0 || code != kSupplyEventCode) return 0;
    gShown = ShownEvent{};
    gShown.country = country;
    gShown.troop = troop;
    gShown.kind = kSupplyKind;
    gShown.line1 = sj("海中要塞より補給完了");
    const LONG result = runEventDialog(window, true);
    if (result == 1) centerStrategicView(gShown.position, 1);
    return result == 1 ? 1 : 0;
}

void showProductionDone(HWND window, WORD country, WORD unit, int count) {
    // Country kMaxCountries means unit is already a unit type, not a troop.
    const bool byType = country == kMaxCountries;
    const WORD type = byType ? unit : getTDnoUnit(country, unit);
    const BYTE kind = getUDtype(type);
    std::string text;
    char line[128];
    if (isAircraftKind(kind)) {
        const std::string name = nameFieldText(pgetUDsName(type), 20);
        std::snprintf(line, sizeof line, sj("%sが%u機完成しました。"), name.c_str(),
                      static_cast<unsigned>(count));
        text = line;
    } else if (kind == kTransportKind) {
        text = sj("輸送船の生産を完了しました。");
    } else {
        const char* kindName = getUnitTypeName(kind);
        const std::string name = byType ? nameFieldText(pgetUDsName(type), 20) : troopName(country, unit, 20);
        std::snprintf(line, sizeof line, sj("%sが完成しました。"), name.c_str());
        // Ships and other units show the kind name, then "@0", then the completion line.
        text = std::string(kindName != nullptr ? kindName : "") + "@0" + line;
    }
    showPortraitMessageWide(window, 96, 96, 40, -1, 33, text.c_str());
}

// Percent is prof points × 100 / capacity: country 2 with 3000 points over 12000 shows 25.
void showCDpowerLine(WORD country) {
    if (country >= kMajorPowerCount) {
        showErrorMessage(sj("国番号(showCDpowerLine)\n"));
        return;
    }
    DWORD capacity = kIndustryCapacity[country];
    if (country == 0 && getUDphase() != 0) capacity = kPlayerWartimeCapacity;
    // Multiplied in DWORD, before the division, so small point values still give a percent.
    const DWORD percent = static_cast<DWORD>(getCDprofPoint(country)) * 100u / capacity;
    char line[64];
    std::snprintf(line, sizeof line, sj("国力Ｐ%8d  工業力%3d％"), static_cast<int>(getCDcPoint(country)),
                  static_cast<int>(percent));
    setCursorLine(kCursorStatusLine, line);
    setCursorLineColor(kPaletteWhite);
    notifyCursorLines();
}

// A non-empty name on entry asks for class names instead of unit names. Returns 1 only when a
// default name was copied into the buffer.
int inputUnitName(HWND window, BYTE kind, char* name) {
    // Read before the buffer is cleared just below.
    const bool className = name[0] != '\0';
    std::memset(name, 0, kUnitNameBufferSize);
    markUsedDefaultNames();
    // A damaged file is reported by its reader and offers no names: the player types one.
    (void)loadDefaultNames();
    std::vector<WORD> numbers(kMaxOfferedNames);
    const int count = className ? listDefaultClassNames(kind, numbers) : listDefaultNames(kind, numbers);
    int result = 0;
    // With no names offered, the buffer stays empty and 0 is returned.
    if (count <= 0) {
        showModalNotice(window, sj("使用できるデファルト名称がありません"));
    } else {
        DefaultNameMenu menu{};
        menu.x = menu.y = -1;
        menu.width = 128;
        menu.height = 144;
        menu.rowHeight = 16;
        menu.visibleRows = 8;
        menu.totalRows = static_cast<std::uint16_t>(count);
        menu.paint = paintNameMenu;
        menu.drawItems = drawNameRows;
        menu.rowX = 8;
        menu.firstRowY = 8;
        menu.spotsPerRow = 1;
        menu.rowTemplate = &kNameRow;
        menu.scrollX = 96;
        menu.scrollY = 8;
        menu.numbers = numbers.data();
        const int chosen = selectLineMenu(window, &menu, nullptr);
        // Any other menu result leaves the name empty and the result 0.
        if (chosen >= 0 && chosen < count) {
            const WORD number = numbers[static_cast<std::size_t>(chosen)];
            if (const BYTE* chosenName = getDefaultName(number)) {
                std::memcpy(name, chosenName, kDefaultNameSize);
                // Records the chosen number's flag through setUDfGlobal.
                setUDfGlobal(defaultNameFlag(number));
                result = 1;
            }
        }
    }
    // Runs on both paths, after the name has been copied out.
    freeDefaultNames();
    return result;
}

// Loops until a name passes checkNameUnique or the input returns 0. The dialog is placed 80 px
// right of and 32 px below the caller's window, measured in main-window coordinates.
int inputShipName(HWND window, char* name) {
    std::memset(name, 0, kUnitNameBufferSize);
    RECT own{};
    RECT main{};
    GetWindowRect(window, &own);
    // Without a main window, main stays zeroed and the offsets are screen coordinates.
    if (HWND mainWindow = ::mainWindow()) GetWindowRect(mainWindow, &main);
    InputNameDesc desc{};
    desc.x = static_cast<std::int16_t>(own.left - main.left + 80);
    desc.y = static_cast<std::int16_t>(own.top - main.top + 32);
    desc.buffer = name;
    // The caption's five full-width characters.
    desc.limit = 5;
    desc.caption = sj("艦船名称入力(全角５文字まで)");
    for (;;) {
        const int result = inputName(window, &desc);
        if (result == 0) return 0;
        // The whole 20 bytes are compared: nothing of a longer name tried before may stay behind
        // the terminator.
        const std::size_t length = strnlen(name, kUnitNameBufferSize);
        std::memset(name + length, 0, kUnitNameBufferSize - length);
        if (checkNameUnique(name, 1) != 0) return result;
        showModalNotice(window, sj("同一名称の部隊が存在します"));
    }
}
