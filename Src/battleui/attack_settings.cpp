/*
 * Edits a troop's attack settings: a rank for each target kind and a preferred engagement
 * distance. showAttackSettings copies the troop's current values into gAttack.work, builds the
 * clickable hot spots, and runs AttackDialog modally. In the dialog, a click on a rank box chooses
 * the pen, a click on a kind gives it the pen's rank, and a click on a distance sets the distance;
 * all of it changes only the copy. Pressing 決定 closes with 1, which writes the copy back through
 * applyAttackSettings, possibly to a whole multi-selection or fleet; 取消 discards it.
 */
#include "battleui/attack_settings.h"

#include <algorithm>
#include <vector>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"

namespace {

constexpr int kSpotWidth = 80;
constexpr int kSpotHeight = 16;
constexpr int kMaxSpots = 24;
constexpr int kFirstDistanceId = 4;
constexpr int kFirstKindId = 7;
constexpr BYTE kFirstPen = 2;
// Indexed by rank, with any rank above 3 clamped to the last entry by rankColour.
constexpr COLORREF kRankColours[] = {0x020044AA, 0x0266DDFF, 0x0255AA77, 0x02DD9955};
constexpr COLORREF kDistanceChosen = 0x0266DDFF;
constexpr const char* kKindLabels[kAttackTargetKinds] = {
    "   空母",  "   戦艦", "  巡洋艦", "  駆逐艦", "  潜水艦", "  輸送船", "  航空機",   " 陸上部隊",
    "  司令部", "   首都", "   港湾",  "  飛行場", "   工場",  "   砲台",  "燃料タンク", " 電探施設"};
constexpr const char* kRankLabels[] = {" 重要目標", " 通常目標", "攻撃不許可"};
constexpr const char* kDistanceLabels[] = {"遠距離", "中距離", "短距離"};

// pen is the rank a kind click gives (1–3). hovered is the index into spots of the spot drawn as
// hovered, -1 for none. showDistance is false for aircraft, which get no distance boxes.
struct AttackState {
    HWND dialog = nullptr;
    int x = 0;
    int y = 0;
    int width = kAttackWidth;
    AttackSettings work;
    BYTE pen = kFirstPen;
    bool showDistance = true;
    std::vector<HotSpot> spots;
    int hovered = -1;
};
AttackState gAttack;
const StateReset kWindowReset(ResetStage::Windows, [] {
    if (gAttack.dialog != nullptr && IsWindow(gAttack.dialog)) DestroyWindow(gAttack.dialog);
});
const StateReset kStateReset(ResetStage::Values, [] { gAttack = AttackState{}; });

bool atBase() {
    return getUDselBase() != 0;
}

COLORREF rankColour(BYTE rank) {
    return kRankColours[std::min<std::size_t>(rank, std::size(kRankColours) - 1)];
}

void paintRanks() {
    for (int r = 1; r <= 3; ++r) {
        const POINT p = attackRankBox(r);
        fillBox(p.x, p.y, kSpotWidth, kSpotHeight,
                r == gAttack.pen ? rankColour(static_cast<BYTE>(r)) : kDialogPanel);
        drawText(p.x + 8, p.y, sj(kRankLabels[r - 1]), kPaletteWhite);
    }
}

// Each distance box is filled in the chosen colour only when its index equals work.longRange;
// labels are drawn at x 24, inside the boxes at x 8.
void paintDistances() {
    if (!gAttack.showDistance) return;
    for (int d = 0; d < 3; ++d) {
        const POINT p = attackDistanceBox(d);
        fillBox(p.x, p.y, kSpotWidth, kSpotHeight,
                d == gAttack.work.longRange ? kDistanceChosen : kDialogPanel);
        drawText(24, p.y, sj(kDistanceLabels[d]), kPaletteWhite);
    }
}

void paintKind(WORD k) {
    const POINT p = attackKindCell(k);
    fillBox(p.x, p.y, kSpotWidth, kSpotHeight, rankColour(gAttack.work.ranks[k]));
    drawText(p.x, p.y, sj(kKindLabels[k]), kPaletteWhite);
}

// The frame runs from (7, 7) to y 199, and the panel inside it is 184 high. The target heading
// moves from x 112 to 152 at a base, where the wider dialog holds more kind columns.
void paintAll() {
    const int w = gAttack.width;
    fillWinBack(0, 0, w, kAttackHeight);
    drawBevelFrame(7, 7, 7 + (w - 8), 7 + 192, kPanelDark, kPanelLight);
    fillBox(8, 8, w - 16, 184, kDialogPanel);
    drawShadowText(16, 12, sj("目標設定"));
    drawShadowText(atBase() ? 152 : 112, 12, sj("攻撃目標"));
    if (gAttack.showDistance) drawShadowText(16, 96, sj("戦闘距離"));
    paintRanks();
    paintDistances();
    for (WORD k = 0; k < gAttack.work.kinds; ++k)
        paintKind(k);
}

// A click on a spot: a rank becomes the pen, a distance the setting, a kind takes the pen.
void applyClick(int id) {
    if (id >= 1 && id <= 3) {
        if (gAttack.pen == id) return;
        gAttack.pen = static_cast<BYTE>(id);
        paintRanks();
    } else if (id >= kFirstDistanceId && id < kFirstKindId) {
        const BYTE d = static_cast<BYTE>(id - kFirstDistanceId);
        if (gAttack.work.longRange == d) return;
        gAttack.work.longRange = d;
        paintDistances();
    } else if (id >= kFirstKindId) {
        const WORD k = static_cast<WORD>(id - kFirstKindId);
        if (k >= gAttack.work.kinds || gAttack.work.ranks[k] == gAttack.pen) return;
        gAttack.work.ranks[k] = gAttack.pen;
        paintKind(k);
    }
}

class AttackDialog : public PaletteDialog {
  public:
    // Decide and cancel move right at a base (152 and 216 instead of 80 and 144), following the
    // wider layout.
    LONG initDialog(WindowMessage&) override {
        gAttack.dialog = own;
        POINT at{gAttack.x, gAttack.y};
        if (HWND main = mainWindow()) ClientToScreen(main, &at);
        // The client takes the size asked; the frame and caption are added to it.
        placeDialog(own, at.x, at.y, gAttack.width, kAttackHeight, kPlaceClientSize | 0x80);
        const bool base = atBase();
        const DlgItemRow rows[] = {{kAttackDecide, base ? 152 : 80, 168, 52, 18},
                                   {kAttackCancel, base ? 216 : 144, 168, 52, 18}};
        layoutDlgItems(own, rows, 2);
        return 1;
    }
    void destroyDialog() override { gAttack.dialog = nullptr; }
    // A full repaint wipes any hover highlight, so the tracked spot is forgotten.
    void paint() override {
        paintAll();
        gAttack.hovered = -1;
    }
    // Only mouse moves update the hover; trackHotSpot gets the previous spot and returns the new
    // one, or -1.
    LONG onMouse(WindowMessage& msg) override {
        if (msg.message != WM_MOUSEMOVE) return 0;
        PaletteDrawing drawing(own);
        gAttack.hovered = trackHotSpot(static_cast<int>(gAttack.spots.size()), gAttack.spots.data(),
                                       POINT{getMsgX(msg), getMsgY(msg)}, 0, 0, gAttack.hovered);
        return 0;
    }
    // The old hover is drawn off first. drawHotSpotState is then called on the hit spot before and
    // after applyClick, bracketing its repaint, and the clicked spot becomes the hovered one.
    LONG onLButtonDown(WindowMessage& msg) override {
        PaletteDrawing drawing(own);
        drawHotSpotState(gAttack.spots.data(), gAttack.hovered, 0, 0);
        gAttack.hovered = -1;
        const int hit = trackHotSpot(static_cast<int>(gAttack.spots.size()), gAttack.spots.data(),
                                     POINT{getMsgX(msg), getMsgY(msg)}, 0, 0, -1);
        if (hit < 0) return 1;
        drawHotSpotState(gAttack.spots.data(), hit, 0, 0);
        applyClick(gAttack.spots[static_cast<std::size_t>(hit)].id);
        drawHotSpotState(gAttack.spots.data(), hit, 0, 0);
        gAttack.hovered = hit;
        return 1;
    }
    LONG onCommand(WindowMessage& msg) override {
        if (getCmdNotify(msg) != BN_CLICKED) return 1;
        if (getCmdId(msg) == kAttackDecide) closeWindow(*this, 1);
        if (getCmdId(msg) == kAttackCancel) closeWindow(*this, 0);
        return 1;
    }
};

DialogTemplate attackTemplate() {
    DialogTemplate t;
    t.id = kAttackSettingsDialog;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("攻撃設定");
    t.width = kAttackWidth;
    t.height = kAttackHeight;
    t.items.push_back({"BUTTON", kAttackDecide, sj("決定"), WS_VISIBLE | BS_OWNERDRAW, 0, 80, 168, 52, 18});
    t.items.push_back({"BUTTON", kAttackCancel, sj("取消"), WS_VISIBLE | BS_OWNERDRAW, 0, 144, 168, 52, 18});
    return t;
}
const DialogTemplateRegistration gAttackTemplate{attackTemplate()};

// Ranks always get spots. Distances get spots only when shown, and kinds run to every target kind
// at a base, otherwise to kAttackUnitKinds.
void buildSpots(bool distances, bool base) {
    gAttack.spots.clear();
    gAttack.spots.reserve(kMaxSpots);
    const auto add = [](POINT p, int id) {
        HotSpot s{};
        setHotSpot(&s, p.x, p.y, kSpotWidth, kSpotHeight, 3, id, 0, 0, 0);
        gAttack.spots.push_back(s);
    };
    for (int r = 1; r <= 3; ++r)
        add(attackRankBox(r), r);
    if (distances)
        for (int d = 0; d < 3; ++d)
            add(attackDistanceBox(d), kFirstDistanceId + d);
    for (WORD k = 0; k < (base ? kAttackTargetKinds : kAttackUnitKinds); ++k)
        add(attackKindCell(k), kFirstKindId + k);
}

} // namespace

// Eight kinds per column, 80 apart: kind 10 is in column 1, row 2, at (184, 64).
POINT attackKindCell(WORD kind) {
    return POINT{104 + 80 * (kind / 8), 32 + 16 * (kind % 8)};
}

// Rank 1 is at (8, 32) and rank 3 at (8, 64); distance 0 is at (8, 120) and distance 2 at (8,
// 152).
POINT attackRankBox(int rank) {
    return POINT{8, 16 + 16 * rank};
}

POINT attackDistanceBox(int distance) {
    return POINT{8, 120 + 16 * distance};
}

// How many kinds are read depends on atBase at the time of the call, and that count travels with
// the settings to writeAttackSettings.
AttackSettings readAttackSettings(WORD country, WORD troop) {
    AttackSettings s;
    s.kinds = atBase() ? kAttackTargetKinds : kAttackUnitKinds;
    for (WORD k = 0; k < s.kinds; ++k)
        s.ranks[k] = getTDrankAttack(country, troop, k);
    s.longRange = getTDlongAttack(country, troop);
    return s;
}

// Returns 0 and touches nothing when every rank and the distance already match. Otherwise it
// writes them and also sets the troop's target country and troop to 0.
int writeAttackSettings(WORD country, WORD troop, const AttackSettings& settings) {
    bool same = getTDlongAttack(country, troop) == settings.longRange;
    for (WORD k = 0; same && k < settings.kinds; ++k)
        same = getTDrankAttack(country, troop, k) == settings.ranks[k];
    if (same) return 0;
    for (WORD k = 0; k < settings.kinds; ++k)
        setTDrankAttack(country, troop, k, settings.ranks[k]);
    setTDlongAttack(country, troop, settings.longRange);
    setTDtCountry(country, troop, 0);
    setTDtTroop(country, troop, 0);
    return 1;
}

void applyAttackSettings(HWND parent, WORD country, WORD troop, const AttackSettings& settings) {
    const BYTE kind = getUDtype(getTDnoUnit(country, troop));
    // For anything but a ship, the troop is written, and under a multi-selection so is every
    // listed unit, taking each entry's low 12 bits as the troop number and stopping at the end
    // marker.
    if (!isShipKind(kind)) {
        writeAttackSettings(country, troop, settings);
        if (checkMultiSelect() != 1) return;
        const WORD n = getUnitRefCount();
        for (WORD i = 0; i < n; ++i) {
            const WORD entry = getUnitRef(i);
            if ((entry & 0xFFF) == kUnitRefEnd) break;
            writeAttackSettings(country, static_cast<WORD>(entry & 0xFFF), settings);
        }
        return;
    }
    const WORD squadron = getTDnoCorps(country, troop);
    if (squadron >= kSquadronsPerPower) {
        writeAttackSettings(country, troop, settings);
        return;
    }
    const WORD fleet = getCpDnoFleet(country, squadron);
    std::array<bool, kSquadronsPerPower> marked{};
    marked[squadron] = true;
    // Only the flagship squadron of a fleet, and only if it is not independent, gets the question;
    // a yes marks every non-independent squadron of the fleet.
    if (fleet < kNoFleet && checkCpDindepend(country, squadron) == 0 &&
        getFDnoFlagship(country, fleet) == squadron) {
        YesNoDesc ask{-1, -1, 0, sj("全従属艦船に通達しますか？"), kDialogText, kDialogPanel};
        if (confirmYesNo(parent, &ask) == 1)
            for (WORD s : listSquadronsOf(country, fleet, 0))
                if (s < kSquadronsPerPower && checkCpDindepend(country, s) == 0) marked[s] = true;
    }
    // Marked squadrons are then written ship by ship, but only for entered ships of the same
    // country found in the tactical troop table.
    const WORD n = getTTTtroopCount();
    for (WORD i = 0; i < n; ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        if (c != country || checkTDenter(c, t) != 1) continue;
        if (!isShipKind(getUDtype(getTDnoUnit(c, t)))) continue;
        const WORD s = getTDnoCorps(c, t);
        if (s < kSquadronsPerPower && marked[s]) writeAttackSettings(c, t, settings);
    }
}

// Always returns 1. A result of -1 aborts the game, only 1 applies the edited copy, and the spot
// list is emptied afterwards; the pen starts at rank 2 on each opening.
int showAttackSettings(HWND parent, int x, int y, WORD country, WORD troop) {
    const bool base = atBase();
    gAttack.width = base ? kAttackBaseWidth : kAttackWidth;
    WORD client[2] = {0, 0};
    getMainClientSize(client);
    gAttack.x = std::clamp(x, 0, std::max(0, client[0] - gAttack.width));
    gAttack.y = std::clamp(y, 0, std::max(0, client[1] - kAttackHeight));
    gAttack.showDistance = !isAircraftKind(getUDtype(getTDnoUnit(country, troop)));
    buildSpots(gAttack.showDistance, base);
    gAttack.work = readAttackSettings(country, troop);
    gAttack.pen = kFirstPen;
    gAttack.hovered = -1;
    AttackDialog dialog;
    const LONG result = runDialog(dialog, parent, kAttackSettingsDialog);
    if (result == -1) abortGameOnError();
    if (result == 1) applyAttackSettings(parent, country, troop, gAttack.work);
    gAttack.spots.clear();
    return 1;
}

HWND getAttackSettingsDialog() {
    return gAttack.dialog;
}
