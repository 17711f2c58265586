/*
 * Runs the modal two-tab dialog that reorganises one country's fleets and squadrons lying in port
 * at one base. The fleet tab moves squadrons between those in no fleet and the fleet chosen in its
 * combo box, reorders a fleet's squadrons by drag, and can create and name a fleet. The squadron
 * tab moves ships between two squadrons, reorders them by drag, and scraps or releases a ship.
 * Both pages and the dialog share gState. runFleetOrganizeDialog clears gState before and after
 * the run. The dialog backs up the game data and the ships' formation places when it opens. On
 * closing it settles the chosen squadrons and fleet, then keeps or rolls back the changes
 * depending on whether the player decided or cancelled.
 */
#include "command/fleet_organize_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Class/control_wrappers.h"
#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "command/corps_member_dialog.h"
#include "command/damage_status_dialog.h"
#include "command/deployment_frame.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"
#include "shell/number_text.h"
#include "shell/state_resets.h"
#include "shell/weapon_sheets.h"
#include "shell/window_placement.h"
#include "strategy/fleet_organisation.h"
#include "strategy/label_text.h"
#include "strategy/main_mode.h"
#include "strategy/map_marks.h"
#include "strategy/unit_moves.h"

namespace {

constexpr int kDialogWidth = 504;
constexpr int kDialogHeight = 198;
constexpr int kPageWidth = 496;
constexpr int kPageHeight = 162;
constexpr int kFleetListWidth = 200;
constexpr int kShipListWidth = 216;
// The lists scroll five rows per step.
constexpr int kPageStep = 5;
constexpr WORD kNone = 0xFFFF;
// kFleetsPerCountry is one past every real fleet number, so it can mark the "新規艦隊" entry among the
// fleet numbers.
constexpr WORD kNewFleetEntry = kFleetsPerCountry; // the combo's "新規艦隊"
// Status bit that is set on a squadron and its fleet when an empty squadron receives a ship.
constexpr BYTE kExistsBit = 0x01;
constexpr int kNameLimit = 5; // full-width characters of a fleet name

// Which ship list a drag started in; the fleet page only drags from its right list.
enum class Drag : BYTE { None, Left, Right };

// leftRow and rightRow index left and right; leftShip and rightShip index the ship lists. -1 means
// no selection in each case. fleet and the two squadrons hold kNone while nothing is chosen.
struct OrganizeState {
    WORD country = 0;
    WORD base = 0;
    HWND dialog = nullptr;
    HWND pages[2] = {nullptr, nullptr};
    // The fleet page: squadron numbers, and the fleet numbers behind the combo's entries.
    std::vector<WORD> left, right, fleets;
    int leftRow = -1, rightRow = -1;
    WORD fleet = kNone;
    // The squadron page: its two squadrons, their ships in sequence order, the combos' squadrons.
    WORD leftCorps = kNone, rightCorps = kNone;
    std::vector<WORD> leftShips, rightShips, leftChoices, rightChoices;
    int leftShip = -1, rightShip = -1;
    Drag drag = Drag::None;
    // The ships' formation places as the dialog found them: the fleet moves rewrite them, and the
    // game data's backup does not hold them, so a cancel puts these back.
    std::vector<WORD> places;
};
OrganizeState gState;
const StateReset kStateReset(ResetStage::Windows, [] { gState = OrganizeState{}; });

// Formation places are kept for the major powers only.
void keepFormationPlaces() {
    gState.places.clear();
    if (gState.country >= kMajorPowerCount) return;
    const WORD troops = getMaxTroop(gState.country);
    gState.places.resize(troops);
    for (WORD t = 0; t < troops; ++t)
        getTDrelaFleet(gState.country, t, &gState.places[t]);
}

// The list is cleared after it is written back, so a second call writes nothing.
void restoreFormationPlaces() {
    for (std::size_t t = 0; t < gState.places.size(); ++t)
        setTDrelaFleet(gState.country, static_cast<WORD>(t), &gState.places[t]);
    gState.places.clear();
}

// The home base decides whether a new fleet may be made, whether fleets are returned to base, and
// whether a ship is released or scrapped.
bool atHome() {
    return gState.base == getCDnoBase(gState.country);
}

WORD lowHalf(DWORD position) {
    return static_cast<WORD>(position & 0xFFFF);
}

// Whether the squadron lies in port here and may be organised: a fleet member by its fleet's
// place and command, a squadron on its own by its own.
bool stayingHere(WORD corps) {
    // A fleet member's own squadron record is not consulted: a squadron in a fleet counts as in
    // port here only when its fleet stays at this base and has no order.
    const WORD c = gState.country;
    DWORD position = 0;
    const WORD fleet = getCpDnoFleet(c, corps);
    if (fleet < kFleetsPerCountry) {
        getFDposition(c, fleet, &position);
        return checkFDstay(c, fleet) == 1 && lowHalf(position) == gState.base &&
               checkFDcommand(c, fleet) == 0;
    }
    getCpDposition(c, corps, &position);
    return checkCpDstay(c, corps) == 1 && lowHalf(position) == gState.base && checkCpDcommand(c, corps) == 0;
}

std::string fleetName(WORD fleet) {
    // The name field need not end in a terminator, so at most kFleetNameBytes are read; a null
    // record gives an empty name.
    const char* name = reinterpret_cast<const char*>(pgetFDsName(gState.country, fleet));
    return name != nullptr ? std::string(name, strnlen(name, kFleetNameBytes)) : std::string{};
}

std::string squadronName(WORD corps) {
    char name[kCorpsNameSize + 1] = {};
    getCpDsName(gState.country, corps, name);
    return name;
}

// A message box of the page at its offset in the main window's client area.
POINT pageOffset(HWND page, int dx, int dy) {
    // Without a main window m stays zero, and the result is the page's screen position.
    RECT r{};
    GetWindowRect(page, &r);
    RECT m{};
    if (mainWindow() != nullptr) GetWindowRect(mainWindow(), &m);
    return {r.left - m.left + dx, r.top - m.top + dy};
}

POINT dialogCorner() {
    RECT r{};
    GetWindowRect(gState.dialog, &r);
    return {r.left, r.top};
}

// The two squadrons exchange their relation values, which is their order within the fleet.
void swapRelations(WORD a, WORD b) {
    const WORD c = gState.country;
    const WORD ra = getCpDrela(c, a);
    const WORD rb = getCpDrela(c, b);
    setCpDrela(c, a, &rb);
    setCpDrela(c, b, &ra);
}

// Only a squadron that is in a fleet has its fleet's relations reset.
void relayFleetOf(WORD corps) {
    const WORD fleet = getCpDnoFleet(gState.country, corps);
    if (fleet < kFleetsPerCountry) resetFleetRelation(gState.country, fleet);
}

std::vector<WORD> shipsOf(WORD corps) {
    return corps == kNone ? std::vector<WORD>{} : listTroopsOf(gState.country, corps, 1);
}

// ---- the fleet page's lists ----

void buildLeftList() {
    // The left list holds existing squadrons that are in no fleet and lie in port here. A
    // selection past the list's end is dropped. With leftRow at -1 the test reads 0 > size, which
    // is never true, so -1 stays.
    gState.left.clear();
    for (WORD s = 0; s < kSquadronsPerPower; ++s)
        if (checkCpDexistence(gState.country, s) == 1 &&
            getCpDnoFleet(gState.country, s) >= kFleetsPerCountry && stayingHere(s))
            gState.left.push_back(s);
    if (static_cast<std::size_t>(gState.leftRow + 1) > gState.left.size()) gState.leftRow = -1;
}

void buildRightList() {
    gState.right.clear();
    // Stays empty while no real fleet is chosen.
    if (gState.fleet < kFleetsPerCountry) gState.right = listSquadronsOf(gState.country, gState.fleet, 1);
    if (static_cast<std::size_t>(gState.rightRow + 1) > gState.right.size()) gState.rightRow = -1;
}

// The fleets the combo offers: "新規艦隊" first at the home base while a fleet record is free, then
// the deployed fleets in port here.
void buildFleetChoices() {
    const WORD c = gState.country;
    gState.fleets.clear();
    if (atHome()) {
        // A fleet record is made and freed at once only to learn that one is free, so "新規艦隊" is
        // offered only when a new fleet could really be made.
        const WORD probe = newFleetData(c);
        if (probe < kFleetsPerCountry) {
            killFleetData(c, probe);
            gState.fleets.push_back(kNewFleetEntry);
        }
    }
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (checkFDexistence(c, f) != 1 || checkFDnondeploy(c, f) != 0 || checkFDcommand(c, f) != 0 ||
            checkFDstay(c, f) != 1)
            continue;
        DWORD position = 0;
        getFDposition(c, f, &position);
        if (lowHalf(position) == gState.base) gState.fleets.push_back(f);
    }
}

std::string fleetEntryText(WORD entry) {
    return entry == kNewFleetEntry ? sj("新規艦隊") : fleetName(entry);
}

// Fills the combo and chooses the entry whose text is `name` (none when none matches); without a
// name, the first real fleet.
void fillFleetBox(HWND page, const std::string* name) {
    // The new-fleet entry is never selected. CB_SETCURSEL with -1 clears the selection, and
    // gState.fleet then becomes kNone.
    buildFleetChoices();
    SendDlgItemMessageA(page, kOrganizeFleetBox, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (std::size_t i = 0; i < gState.fleets.size(); ++i) {
        const std::string text = fleetEntryText(gState.fleets[i]);
        SendDlgItemMessageA(page, kOrganizeFleetBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        const bool real = gState.fleets[i] != kNewFleetEntry;
        if (selected < 0 && real && (name == nullptr || text == *name)) selected = static_cast<int>(i);
    }
    SendDlgItemMessageA(page, kOrganizeFleetBox, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    gState.fleet = selected < 0 ? kNone : gState.fleets[static_cast<std::size_t>(selected)];
}

// ---- the squadron page's lists ----

void buildLeftChoices() {
    gState.leftChoices.clear();
    for (WORD s = 0; s < kSquadronsPerPower; ++s)
        if (checkCpDexistence(gState.country, s) == 1 && stayingHere(s)) gState.leftChoices.push_back(s);
}

void buildRightChoices() {
    gState.rightChoices.clear();
    if (gState.leftCorps == kNone) return;
    // The squadrons that the left squadron may exchange ships with at this base come back as unit
    // keys; only their index part is kept.
    std::vector<WORD> keys(kSquadronListCapacity);
    const int n = getCpDlistInRange(gState.country, gState.leftCorps, gState.base, keys);
    for (int i = 0; i < n; ++i)
        gState.rightChoices.push_back(unitKeyIndex(keys[static_cast<std::size_t>(i)]));
}

void fillSquadronBox(HWND page, int id, const std::vector<WORD>& choices, WORD current) {
    SendDlgItemMessageA(page, id, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        char name[kCpDfullNameSize + 1] = {};
        // A choice equal to the current squadron is selected; otherwise the combo shows nothing
        // selected.
        makeCpDfullName(gState.country, choices[i], name);
        SendDlgItemMessageA(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        if (choices[i] == current) selected = static_cast<int>(i);
    }
    SendDlgItemMessageA(page, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void listShips() {
    gState.leftShips = shipsOf(gState.leftCorps);
    gState.rightShips = shipsOf(gState.rightCorps);
    // A selection past the rebuilt list's end is dropped, as in the fleet lists.
    if (static_cast<std::size_t>(gState.leftShip + 1) > gState.leftShips.size()) gState.leftShip = -1;
    if (static_cast<std::size_t>(gState.rightShip + 1) > gState.rightShips.size()) gState.rightShip = -1;
}

void settleSquadrons() {
    for (WORD corps : {gState.leftCorps, gState.rightCorps})
        if (corps != kNone) recalcCorpsData(gState.country, corps);
}

void settleFleet() {
    if (gState.fleet < kFleetsPerCountry) recalcFleetData(gState.country, gState.fleet);
}

// Capturing the mouse lets the button-up reach the page even when it is released outside.
void startDrag(HWND page, Drag drag) {
    gState.drag = drag;
    SetCapture(page);
    if (HCURSOR cursor = getMainCursor(kMainCursorDrag)) SetCursor(cursor);
}

// Reports whether a drag was under way; callers clear gState.drag themselves.
bool endDrag() {
    if (gState.drag == Drag::None) return false;
    ReleaseCapture();
    if (HCURSOR cursor = getMainCursor(kMainCursorArrow)) SetCursor(cursor);
    return true;
}

// ---- the fleet page ----

class FleetPage : public DeployPage {
  public:
    LONG onCommand(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;
    LONG onLButtonUp(WindowMessage& msg) override;
    LONG onScroll(WindowMessage& msg) override;
    // The lists and the combo built anew, the combo's fleet kept when it is still offered.
    void rebuild();

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void paint() override;

  private:
    void refreshBars();
    void chooseFleet(int index);
    bool nameNewFleet(WORD fleet);
    void join();
    void leave();
    void info();

    ScrollBarControl leftBar_;
    ScrollBarControl rightBar_;
};

// fillFleetBox must run before buildRightList, because it sets the gState.fleet that the right
// list is read from.
LONG FleetPage::initDialog(WindowMessage&) {
    static constexpr DlgItemRow kRows[] = {
        {kOrganizeFleetBox, 272, 4, 216, 132},    {kOrganizeLeftScroll, 208, 28, 16, 108},
        {kOrganizeRightScroll, 472, 28, 16, 108}, {kOrganizeJoin, 230, 28, 36, 18},
        {kOrganizeLeave, 230, 46, 36, 18},        {kOrganizeInfo, 230, 118, 36, 18},
        {kOrganizeFleetDecide, 368, 140, 52, 18}, {kOrganizeFleetCancel, 424, 140, 52, 18},
    };
    layoutDlgItems(own, kRows, static_cast<int>(std::size(kRows)));
    SendDlgItemMessageA(own, kOrganizeFleetBox, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    for (ScrollBarControl* bar : {&leftBar_, &rightBar_}) {
        bar->create(own, bar == &leftBar_ ? kOrganizeLeftScroll : kOrganizeRightScroll, 0);
        bar->setScrollPage(kDeployListRows, 0);
        bar->setScrollStep(kPageStep);
    }
    gState.drag = Drag::None;
    buildLeftList();
    fillFleetBox(own, nullptr);
    buildRightList();
    refreshBars();
    return 1;
}

void FleetPage::rebuild() {
    // Fleet numbers behind the combo entries are rebuilt, so the chosen fleet is found again by
    // its name.
    const std::string kept = gState.fleet < kFleetsPerCountry ? fleetName(gState.fleet) : std::string{};
    buildLeftList();
    fillFleetBox(own, gState.fleet < kFleetsPerCountry ? &kept : nullptr);
    buildRightList();
    refreshBars();
}

void FleetPage::refreshBars() {
    // The ranges follow the list sizes, and each position is pulled back inside its new range.
    leftBar_.setScrollMax(static_cast<int>(gState.left.size()));
    leftBar_.setScrollPosInRange(leftBar_.getScrollPos());
    rightBar_.setScrollMax(static_cast<int>(gState.right.size()));
    rightBar_.setScrollPosInRange(rightBar_.getScrollPos());
    InvalidateRect(own, nullptr, FALSE);
}

void FleetPage::paint() {
    fillWinBack(0, 0, kPageWidth, kPageHeight);
    fillBox(8, 4, 215, 24, kDialogTitle);
    drawText(8, 9, sj("港湾内停泊戦隊"), kPaletteWhite);
    struct List {
        int x;
        const std::vector<WORD>& rows;
        int selected;
        int first;
    };
    // Each list draws kDeployListRows rows from its bar's position; rows past the end are drawn
    // empty.
    for (const List& list :
         {List{kOrganizeLeftX, gState.left, gState.leftRow, leftBar_.getScrollPos()},
          List{kOrganizeRightX, gState.right, gState.rightRow, rightBar_.getScrollPos()}}) {
        for (int r = 0; r < kDeployListRows; ++r) {
            const int y = kDeployListTop + kDeployRowHeight * r;
            const int index = list.first + r;
            drawDeployRow(list.x, y, kFleetListWidth, index == list.selected);
            if (static_cast<std::size_t>(index) < list.rows.size())
                drawText(list.x, y + 1, squadronName(list.rows[static_cast<std::size_t>(index)]).c_str(),
                         kPaletteWhite);
        }
    }
}

// The name of a new fleet, asked until it is free; false when the player gave up.
bool FleetPage::nameNewFleet(WORD fleet) {
    char proposal[32] = {};
    // Proposes "第N艦隊" with N = fleet + 1 (fleet 2 gives 第3艦隊), converted to full width within the
    // 2 × 5 + 1 bytes of a five-character name. The dialog repeats until the name is free or the
    // player cancels.
    std::snprintf(proposal, sizeof proposal, sj("第%d艦隊"), fleet + 1);
    char name[kFleetNameBytes + 2] = {};
    convertStrFullWidth(std::span<char>(name, 2 * kNameLimit + 1), proposal);
    const POINT at = pageOffset(own, 80, 32);
    InputNameDesc desc{};
    desc.x = static_cast<std::int16_t>(at.x);
    desc.y = static_cast<std::int16_t>(at.y);
    desc.buffer = name;
    desc.limit = kNameLimit;
    desc.caption = sj("艦隊名称入力(全角５文字まで)");
    for (;;) {
        if (inputName(own, &desc) != 1) return false;
        // Nothing of a longer name tried before may stay behind the terminator.
        const std::size_t length = strnlen(name, kFleetNameBytes);
        std::memset(name + length, 0, sizeof name - length);
        if (checkFleetNameFree(gState.country, fleet, name) == 1) break;
        NoticeDesc notice{static_cast<std::int16_t>(at.x),
                          static_cast<std::int16_t>(at.y),
                          0,
                          sj("すでに艦隊名が使用されています"),
                          kPaletteWhite,
                          kDialogPanel,
                          1};
        showNotice(own, &notice);
    }
    setFDsName(gState.country, fleet, name);
    return true;
}

void FleetPage::chooseFleet(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= gState.fleets.size()) return;
    const WORD c = gState.country;
    const WORD previous = gState.fleet;
    // The fleet being left is recalculated; when that gives 1 at the home base, it is returned to
    // the base.
    if (previous < kFleetsPerCountry && recalcFleetData(c, previous) == 1 && atHome())
        returnFDtoBase(c, previous);
    const WORD entry = gState.fleets[static_cast<std::size_t>(index)];
    std::string chosen = previous < kFleetsPerCountry ? fleetName(previous) : std::string{};
    bool none = previous >= kFleetsPerCountry;
    if (entry != kNewFleetEntry) {
        chosen = fleetName(entry);
        none = false;
    } else if (const WORD fleet = newFleetData(c); fleet < kFleetsPerCountry) {
        if (nameNewFleet(fleet)) {
            if (atHome()) returnFDtoBase(c, fleet);
            chosen = fleetName(fleet);
            none = false;
        } else {
            killFleetData(c, fleet);
        }
    }
    gState.rightRow = -1;
    fillFleetBox(own, &chosen);
    // none holds only when no fleet was chosen before and none was chosen now. For example, with
    // no previous fleet, cancelling the new fleet's name leaves the combo with no selection.
    if (none) {
        SendDlgItemMessageA(own, kOrganizeFleetBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        gState.fleet = kNone;
    }
    buildRightList();
    refreshBars();
}

void FleetPage::join() {
    // Needs a selected free squadron and a chosen fleet that has fewer than kFleetSlots squadrons.
    if (gState.leftRow < 0 || gState.fleet >= kFleetsPerCountry ||
        gState.right.size() >= static_cast<std::size_t>(kFleetSlots))
        return;
    appendCpDtoFleet(gState.country, gState.left[static_cast<std::size_t>(gState.leftRow)], gState.fleet);
    gState.leftRow = -1;
    buildLeftList();
    buildRightList();
    refreshBars();
}

void FleetPage::leave() {
    if (gState.rightRow < 0) return;
    // The squadron leaves the fleet through inheritFleetOrders. The lists are rebuilt afterwards,
    // so it shows on the left only if it then meets that list's rules.
    inheritFleetOrders(gState.country, gState.right[static_cast<std::size_t>(gState.rightRow)], 1);
    gState.rightRow = -1;
    buildLeftList();
    buildRightList();
    refreshBars();
}

void FleetPage::info() {
    WORD corps = kNone;
    // The left list's selection wins; the two selections never coexist, because clicks clear the
    // other one.
    if (gState.leftRow >= 0)
        corps = gState.left[static_cast<std::size_t>(gState.leftRow)];
    else if (gState.rightRow >= 0)
        corps = gState.right[static_cast<std::size_t>(gState.rightRow)];
    if (corps == kNone) return;
    const POINT at = dialogCorner();
    showCorpsMemberDialog(own, at.x, at.y, gState.country, corps);
}

LONG FleetPage::onCommand(WindowMessage& msg) {
    const int id = getCmdId(msg);
    if (id == kOrganizeFleetBox) {
        if (getCmdNotify(msg) == CBN_SELCHANGE)
            chooseFleet(static_cast<int>(SendDlgItemMessageA(own, id, CB_GETCURSEL, 0, 0)));
        return 1;
    }
    switch (id) {
    case kOrganizeJoin:
        join();
        break;
    case kOrganizeLeave:
        leave();
        break;
    case kOrganizeInfo:
        info();
        break;
    case kOrganizeFleetDecide:
        // "決定" closes with 0 and "取消" with 1; the dialog treats nonzero as a cancel.
        postClose(0);
        break;
    case kOrganizeFleetCancel:
        postClose(1);
        break;
    default:
        break;
    }
    return 1;
}

LONG FleetPage::onLButtonDown(WindowMessage& msg) {
    const int x = getMsgX(msg), y = getMsgY(msg);
    // A left row is only selected; a right row is also dragged, because only the fleet's own order
    // can change.
    if (const int i = deployPickedRow(x, y, kOrganizeLeftX, kFleetListWidth, leftBar_.getScrollPos(),
                                      gState.left.size());
        i >= 0) {
        gState.leftRow = i;
        gState.rightRow = -1;
    } else if (const int r = deployPickedRow(x, y, kOrganizeRightX, kFleetListWidth, rightBar_.getScrollPos(),
                                             gState.right.size());
               r >= 0) {
        gState.rightRow = r;
        gState.leftRow = -1;
        startDrag(own, Drag::Right);
    } else {
        return 1;
    }
    InvalidateRect(own, nullptr, FALSE);
    return 1;
}

// A squadron dropped on another row of the fleet changes places with it, and hands the flagship
// role over when it held it.
LONG FleetPage::onLButtonUp(WindowMessage& msg) {
    if (!endDrag()) return 1;
    gState.drag = Drag::None;
    const int to = deployPickedRow(getMsgX(msg), getMsgY(msg), kOrganizeRightX, kFleetListWidth,
                                   rightBar_.getScrollPos(), gState.right.size());
    // The fleet's flagship number is compared with squadron numbers. For example, if the flagship
    // is squadron 4 and 4 is dropped on 7's row, 7 becomes the flagship. The selection follows the
    // squadron to its new row.
    if (to < 0 || gState.rightRow < 0 || to == gState.rightRow || gState.fleet >= kFleetsPerCountry) return 1;
    const WORD c = gState.country;
    const WORD moved = gState.right[static_cast<std::size_t>(gState.rightRow)];
    const WORD other = gState.right[static_cast<std::size_t>(to)];
    swapRelations(moved, other);
    const BYTE flagship = getFDnoFlagship(c, gState.fleet);
    if (flagship == moved)
        setFDnoFlagship(c, gState.fleet, static_cast<BYTE>(other));
    else if (flagship == other)
        setFDnoFlagship(c, gState.fleet, static_cast<BYTE>(moved));
    resetFleetRelation(c, gState.fleet);
    gState.rightRow = to;
    buildRightList();
    refreshBars();
    return 1;
}

LONG FleetPage::onScroll(WindowMessage& msg) {
    const auto bar = reinterpret_cast<HWND>(msg.lParam);
    // A scroll message from the right bar's handle goes to rightBar_; anything else goes to
    // leftBar_.
    ScrollBarControl& control = bar == GetDlgItem(own, kOrganizeRightScroll) ? rightBar_ : leftBar_;
    if (control.handleScrollBar(msg.wParam, msg.lParam) == 1) InvalidateRect(own, nullptr, FALSE);
    return 1;
}

// ---- the squadron page ----

class SquadronPage : public DeployPage {
  public:
    LONG onCommand(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;
    LONG onLButtonUp(WindowMessage& msg) override;
    // Both combos filled for the left squadron, no right squadron, both ship lists built.
    void open();

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void paint() override;

  private:
    void chooseLeft(int index);
    void chooseRight(int index);
    void refill();
    void move(bool toRight);
    void dispose();
    WORD selectedShip() const;
};

LONG SquadronPage::initDialog(WindowMessage&) {
    static constexpr DlgItemRow kRows[] = {
        {kOrganizeLeftSquadronBox, 8, 4, 216, 132},  {kOrganizeRightSquadronBox, 272, 4, 216, 132},
        {kOrganizeShipRight, 230, 28, 36, 18},       {kOrganizeShipLeft, 230, 46, 36, 18},
        {kOrganizeShipDetail, 230, 82, 36, 18},      {kOrganizeShipStatus, 230, 100, 36, 18},
        {kOrganizeShipDispose, 230, 118, 36, 18},    {kOrganizeSquadronDecide, 368, 140, 52, 18},
        {kOrganizeSquadronCancel, 424, 140, 52, 18},
    };
    layoutDlgItems(own, kRows, static_cast<int>(std::size(kRows)));
    for (int id : {kOrganizeLeftSquadronBox, kOrganizeRightSquadronBox})
        SendDlgItemMessageA(own, id, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    // At home, dispose releases a ship instead of scrapping it, so the button reads "解除".
    if (atHome()) SetDlgItemTextA(own, kOrganizeShipDispose, sj("解除"));
    return 1;
}

void SquadronPage::refill() {
    // Right choices depend on the left squadron, so the left side is built first.
    buildLeftChoices();
    fillSquadronBox(own, kOrganizeLeftSquadronBox, gState.leftChoices, gState.leftCorps);
    buildRightChoices();
    fillSquadronBox(own, kOrganizeRightSquadronBox, gState.rightChoices, gState.rightCorps);
    listShips();
    InvalidateRect(own, nullptr, FALSE);
}

void SquadronPage::open() {
    gState.rightCorps = kNone;
    gState.leftShip = gState.rightShip = -1;
    gState.drag = Drag::None;
    refill();
}

void SquadronPage::paint() {
    fillWinBack(0, 0, kPageWidth, kPageHeight);
    struct List {
        int x;
        const std::vector<WORD>& ships;
        int selected;
    };
    // These lists have no scroll bar: rows are drawn from the first ship, and only kDeployListRows
    // of them fit.
    for (const List& list : {List{kOrganizeLeftX, gState.leftShips, gState.leftShip},
                             List{kOrganizeRightX, gState.rightShips, gState.rightShip}}) {
        for (int r = 0; r < kDeployListRows; ++r) {
            const int y = kDeployListTop + kDeployRowHeight * r;
            drawDeployRow(list.x, y, kShipListWidth, r == list.selected);
            if (static_cast<std::size_t>(r) >= list.ships.size()) continue;
            const WORD troop = list.ships[static_cast<std::size_t>(r)];
            drowUnitMark(list.x, y + 1, getUDtype(getTDnoUnit(gState.country, troop)));
            if (const BYTE* name = pgetTDsName(gState.country, troop))
                drawTextN(list.x + 32, y + 1, reinterpret_cast<const char*>(name), kPaletteWhite,
                          static_cast<int>(kUnitNameSize));
        }
    }
}

void SquadronPage::chooseLeft(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= gState.leftChoices.size()) return;
    // The squadron being left is recalculated first. The right squadron is kept only if the new
    // left squadron still offers it.
    if (gState.leftCorps != kNone) recalcCorpsData(gState.country, gState.leftCorps);
    gState.leftCorps = gState.leftChoices[static_cast<std::size_t>(index)];
    gState.leftShip = -1;
    buildRightChoices();
    if (gState.rightCorps != kNone && std::find(gState.rightChoices.begin(), gState.rightChoices.end(),
                                                gState.rightCorps) == gState.rightChoices.end()) {
        recalcCorpsData(gState.country, gState.rightCorps);
        gState.rightCorps = kNone;
        gState.rightShip = -1;
    }
    fillSquadronBox(own, kOrganizeRightSquadronBox, gState.rightChoices, gState.rightCorps);
    listShips();
    InvalidateRect(own, nullptr, FALSE);
}

void SquadronPage::chooseRight(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= gState.rightChoices.size()) return;
    // The squadron being left is recalculated before the new one is taken.
    if (gState.rightCorps != kNone) recalcCorpsData(gState.country, gState.rightCorps);
    gState.rightCorps = gState.rightChoices[static_cast<std::size_t>(index)];
    gState.rightShip = -1;
    listShips();
    InvalidateRect(own, nullptr, FALSE);
}

// The selected ship of one squadron goes to the other's end; an emptied squadron stays until the
// dialog ends, and one that had no ship comes back to life with this one as its flagship.
void SquadronPage::move(bool toRight) {
    const WORD from = toRight ? gState.leftCorps : gState.rightCorps;
    const WORD to = toRight ? gState.rightCorps : gState.leftCorps;
    const int row = toRight ? gState.leftShip : gState.rightShip;
    const std::vector<WORD> source = toRight ? gState.leftShips : gState.rightShips;
    const std::size_t targetCount = (toRight ? gState.rightShips : gState.leftShips).size();
    // Both squadrons must be chosen and different, a ship must be selected in the source, and the
    // target must have fewer than kFleetSlots ships.
    if (row < 0 || from == kNone || to == kNone || from == to ||
        targetCount >= static_cast<std::size_t>(kFleetSlots))
        return;
    const WORD c = gState.country;
    const WORD ship = source[static_cast<std::size_t>(row)];
    // Example: ships [a, b, c] with a moved to a squadron of two. b becomes the flagship, b and c
    // are renumbered 0 and 1, and a gets sequence 2 at the target's end. A ship entering an empty
    // squadron becomes its flagship and also sets the exists bit of that squadron and of its
    // fleet.
    if (row == 0 && source.size() > 1) setCorpsFlagship(c, source[1]);
    BYTE sequence = 0;
    for (WORD t : source)
        if (t != ship) setTDseqNo(c, t, sequence++);
    setTDseqNo(c, ship, static_cast<BYTE>(targetCount));
    setTDnoCorps(c, ship, to);
    if (targetCount == 0) {
        bsetCpDstatus(c, to, kExistsBit);
        const WORD fleet = getCpDnoFleet(c, to);
        if (fleet < kFleetsPerCountry) bsetFDstatus(c, fleet, kExistsBit);
        setTDtype(c, ship, kFlagshipType);
        setCpDnoFlagship(c, to, ship);
    } else {
        setTDtype(c, ship, kMemberType);
    }
    for (WORD corps : {from, to}) {
        renumberCorpsMembers(c, corps);
        relayFleetOf(corps);
    }
    gState.leftShip = gState.rightShip = -1;
    listShips();
    InvalidateRect(own, nullptr, FALSE);
}

WORD SquadronPage::selectedShip() const {
    // The left selection is checked first; at most one side is selected at a time.
    if (gState.leftShip >= 0) return gState.leftShips[static_cast<std::size_t>(gState.leftShip)];
    if (gState.rightShip >= 0) return gState.rightShips[static_cast<std::size_t>(gState.rightShip)];
    return kNone;
}

// Away from home a ship is scrapped; at home it is released from its squadron (a transport back
// into the stock, another ship with whatever it carries put ashore).
void SquadronPage::dispose() {
    const WORD ship = selectedShip();
    if (ship == kNone) return;
    const bool home = atHome();
    const POINT at = pageOffset(own, 8, 66);
    YesNoDesc ask{static_cast<std::int16_t>(at.x),
                  static_cast<std::int16_t>(at.y),
                  0,
                  sj(home ? "戦隊から解除してもいいですか" : "艦船を処分してもいいですか"),
                  kPaletteWhite,
                  kDialogPanel};
    if (confirmYesNo(own, &ask) != 1) return;
    const WORD c = gState.country;
    const WORD corps = getTDnoCorps(c, ship);
    // Away from home: the flagship role first passes to the second ship, then the ship is killed
    // and the rest renumbered from 0.
    if (!home) {
        const std::vector<WORD> ships = shipsOf(corps);
        if (!ships.empty() && ships.front() == ship && ships.size() > 1) setCorpsFlagship(c, ships[1]);
        // The squadron is brought up to date here and when the dialog ends: deleting an emptied one
        // now would leave the lists naming a squadron that is gone.
        killTroopData(c, ship, 0);
        BYTE sequence = 0;
        for (WORD t : ships)
            if (t != ship) setTDseqNo(c, t, sequence++);
        renumberCorpsMembers(c, corps);
        relayFleetOf(corps);
    } else if (getUDtype(getTDnoUnit(c, ship)) == kTransportKind) {
        disposeTDship(c, ship);
    } else {
        // At home, a ship that is not a transport puts at most kTroopListCapacity carried units
        // ashore at this base with no carrier, then leaves its squadron.
        std::vector<WORD> carried(kTroopListCapacity);
        const WORD n = std::min<WORD>(listTDcarried(c, ship, carried.data(), 0), kTroopListCapacity);
        for (WORD i = 0; i < n; ++i) {
            const WORD kc = unitKeyCountry(carried[i]);
            const WORD kt = unitKeyIndex(carried[i]);
            setTDtype(kc, kt, kAtBaseType);
            setTDnoCorps(kc, kt, gState.base);
            setTDnoCarrier(kc, kt, 0);
        }
        leaveTDfromCorps(c, ship);
    }
    gState.leftShip = gState.rightShip = -1;
    listShips();
    InvalidateRect(own, nullptr, FALSE);
}

LONG SquadronPage::onCommand(WindowMessage& msg) {
    const int id = getCmdId(msg);
    if (id == kOrganizeLeftSquadronBox || id == kOrganizeRightSquadronBox) {
        if (getCmdNotify(msg) == CBN_SELCHANGE) {
            const auto index = static_cast<int>(SendDlgItemMessageA(own, id, CB_GETCURSEL, 0, 0));
            if (id == kOrganizeLeftSquadronBox)
                chooseLeft(index);
            else
                chooseRight(index);
        }
        return 1;
    }
    switch (id) {
    case kOrganizeShipRight:
        move(true);
        break;
    case kOrganizeShipLeft:
        move(false);
        break;
    case kOrganizeShipDetail:
        if (const WORD ship = selectedShip(); ship != kNone)
            openWeaponDetailOfUnit(own, gState.country, ship);
        break;
    case kOrganizeShipStatus:
        // The damage dialog opens at the organisation dialog's corner.
        if (const WORD ship = selectedShip(); ship != kNone) {
            const POINT at = dialogCorner();
            showDamageStatusDialog(own, at.x, at.y, gState.country, ship, 0);
        }
        break;
    case kOrganizeShipDispose:
        dispose();
        break;
    case kOrganizeSquadronDecide:
        postClose(0);
        break;
    case kOrganizeSquadronCancel:
        postClose(1);
        break;
    default:
        break;
    }
    return 1;
}

LONG SquadronPage::onLButtonDown(WindowMessage& msg) {
    const int x = getMsgX(msg), y = getMsgY(msg);
    // Both ship lists start a drag, since each squadron's order can change.
    if (const int i = deployPickedRow(x, y, kOrganizeLeftX, kShipListWidth, 0, gState.leftShips.size());
        i >= 0) {
        gState.leftShip = i;
        gState.rightShip = -1;
        startDrag(own, Drag::Left);
    } else if (const int r =
                   deployPickedRow(x, y, kOrganizeRightX, kShipListWidth, 0, gState.rightShips.size());
               r >= 0) {
        gState.rightShip = r;
        gState.leftShip = -1;
        startDrag(own, Drag::Right);
    } else {
        return 1;
    }
    InvalidateRect(own, nullptr, FALSE);
    return 1;
}

// A ship dropped on another row of its squadron changes places with it, and the flagship role goes
// with the first place.
LONG SquadronPage::onLButtonUp(WindowMessage& msg) {
    if (!endDrag()) return 1;
    const bool left = gState.drag == Drag::Left;
    gState.drag = Drag::None;
    const std::vector<WORD>& ships = left ? gState.leftShips : gState.rightShips;
    const int from = left ? gState.leftShip : gState.rightShip;
    const int to = deployPickedRow(getMsgX(msg), getMsgY(msg), left ? kOrganizeLeftX : kOrganizeRightX,
                                   kShipListWidth, 0, ships.size());
    // Example: dropping row 0 (the flagship, sequence 0) on row 2 swaps the two sequence numbers
    // and makes row 2's ship the flagship. The selection follows the dragged ship.
    if (to < 0 || from < 0 || to == from) return 1;
    const WORD c = gState.country;
    const WORD a = ships[static_cast<std::size_t>(from)];
    const WORD b = ships[static_cast<std::size_t>(to)];
    const BYTE seqA = getTDseqNo(c, a);
    setTDseqNo(c, a, getTDseqNo(c, b));
    setTDseqNo(c, b, seqA);
    if (getTDtype(c, a) == kFlagshipType)
        setCorpsFlagship(c, b);
    else if (getTDtype(c, b) == kFlagshipType)
        setCorpsFlagship(c, a);
    const WORD corps = left ? gState.leftCorps : gState.rightCorps;
    renumberCorpsMembers(c, corps);
    relayFleetOf(corps);
    (left ? gState.leftShip : gState.rightShip) = to;
    listShips();
    InvalidateRect(own, nullptr, FALSE);
    return 1;
}

// ---- the tab dialog ----

class OrganizeDialog : public PaletteDialog {
  public:
    LONG onClose(WindowMessage&) override {
        // Closing the window posts lParam 1, which finish treats as a cancel.
        PostMessageA(own, kMsgDeployClose, 0, 1);
        return 1;
    }
    LONG onNotify(WindowMessage& msg) override;
    LONG onUserMessage(WindowMessage& msg) override;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void destroyDialog() override;
    void paint() override { fillWinBack(0, 0, kDialogWidth, kDialogHeight); }

  private:
    void toFleets();
    bool toSquadrons();
    void show(int tab);
    void finish(LPARAM cancel);

    FleetPage fleetPage_;
    SquadronPage squadronPage_;
    bool finished_ = false;
};

LONG OrganizeDialog::initDialog(WindowMessage&) {
    gState.dialog = own;
    // The backup and the formation places are taken before either page exists, so nothing changes
    // before them. If a page cannot be created, the game ends.
    backupGameData(gState.country);
    keepFormationPlaces();
    SendDlgItemMessageA(own, kOrganizeTabControl, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    placeTabDialog(own, kOrganizeTabControl, kDialogWidth, kDialogHeight, {sj("艦隊"), sj("戦隊")});
    gState.leftCorps = gState.rightCorps = kNone;
    if (createDialog(squadronPage_, own, kOrganizeSquadronPage) == -1 || squadronPage_.own == nullptr ||
        createDialog(fleetPage_, own, kOrganizeFleetPage) == -1 || fleetPage_.own == nullptr)
        abortGameOnError();
    gState.pages[0] = fleetPage_.own;
    gState.pages[1] = squadronPage_.own;
    // The fleet tab is shown first.
    show(0);
    return 1;
}

void OrganizeDialog::show(int tab) {
    ShowWindow(fleetPage_.own, tab == 0 ? SW_SHOW : SW_HIDE);
    ShowWindow(squadronPage_.own, tab == 1 ? SW_SHOW : SW_HIDE);
}

void OrganizeDialog::toFleets() {
    // Squadron changes are settled before the fleet lists are rebuilt from them.
    settleSquadrons();
    fleetPage_.rebuild();
    show(0);
}

// The squadron page opens on the fleet page's chosen squadron, else the first listed; with none
// there, it does not open.
bool OrganizeDialog::toSquadrons() {
    // When this returns false, onNotify puts the tab control back on the fleet tab.
    settleFleet();
    WORD corps = kNone;
    if (gState.leftRow >= 0)
        corps = gState.left[static_cast<std::size_t>(gState.leftRow)];
    else if (gState.rightRow >= 0)
        corps = gState.right[static_cast<std::size_t>(gState.rightRow)];
    else if (!gState.left.empty())
        corps = gState.left.front();
    else if (!gState.right.empty())
        corps = gState.right.front();
    if (corps == kNone) return false;
    gState.leftCorps = corps;
    squadronPage_.open();
    show(1);
    return true;
}

LONG OrganizeDialog::onNotify(WindowMessage& msg) {
    const auto* header = reinterpret_cast<const NMHDR*>(msg.lParam);
    // Notifications from other controls answer 0; tab notifications other than a change answer 1
    // with nothing done.
    if (header == nullptr || static_cast<int>(header->idFrom) != kOrganizeTabControl) return 0;
    if (header->code != TCN_SELCHANGE) return 1;
    HWND tab = GetDlgItem(own, kOrganizeTabControl);
    if (SendMessageA(tab, TCM_GETCURSEL, 0, 0) == 0)
        toFleets();
    else if (!toSquadrons())
        SendMessageA(tab, TCM_SETCURSEL, 0, 0);
    return 1;
}

LONG OrganizeDialog::onUserMessage(WindowMessage& msg) {
    if (msg.message != kMsgDeployClose) return 0;
    finish(msg.lParam == 0 ? 0 : 1);
    return 1;
}

void OrganizeDialog::finish(LPARAM cancel) {
    // finished_ makes a second close message do nothing. The squadrons and fleet are settled
    // before endBackupGameData keeps or discards the changes, and the formation places are
    // restored only on a cancel.
    if (finished_) return;
    finished_ = true;
    settleSquadrons();
    settleFleet();
    endBackupGameData(gState.country, static_cast<int>(cancel));
    if (cancel != 0)
        restoreFormationPlaces();
    else
        gState.places.clear();
    tellStrategicWindows(gState.country, true);
    closeWindow(*this, static_cast<LONG>(cancel));
}

void OrganizeDialog::destroyDialog() {
    // A drag still under way releases its mouse capture.
    endDrag();
    for (WindowObject* page :
         {static_cast<WindowObject*>(&fleetPage_), static_cast<WindowObject*>(&squadronPage_)})
        if (page->own != nullptr) DestroyWindow(page->own);
    gState.dialog = nullptr;
    gState.pages[0] = gState.pages[1] = nullptr;
}

const DialogTemplateRegistration gOrganizeTemplate{
    deployTabTemplate(kOrganizeTemplate, "艦隊/戦隊編成", kOrganizeTabControl, kDialogWidth, kDialogHeight)};
// The fleet page's buttons: "→" joins a squadron to the fleet, "←" takes it out.
const DialogTemplateRegistration gFleetPageTemplate{deployPageTemplate(
    kOrganizeFleetPage, kPageWidth, kPageHeight,
    {deployComboItem(kOrganizeFleetBox, 216), deployScrollBar(kOrganizeLeftScroll),
     deployScrollBar(kOrganizeRightScroll), deployButton(kOrganizeJoin, "→"),
     deployButton(kOrganizeLeave, "←"), deployButton(kOrganizeInfo, "情報"),
     deployButton(kOrganizeFleetDecide, "決定"), deployButton(kOrganizeFleetCancel, "取消")})};
const DialogTemplateRegistration gSquadronPageTemplate{deployPageTemplate(
    kOrganizeSquadronPage, kPageWidth, kPageHeight,
    {deployComboItem(kOrganizeLeftSquadronBox, 216), deployComboItem(kOrganizeRightSquadronBox, 216),
     deployButton(kOrganizeShipRight, "→"), deployButton(kOrganizeShipLeft, "←"),
     deployButton(kOrganizeShipDetail, "性能"), deployButton(kOrganizeShipStatus, "状況"),
     deployButton(kOrganizeShipDispose, "処分"), deployButton(kOrganizeSquadronDecide, "決定"),
     deployButton(kOrganizeSquadronCancel, "取消")})};

} // namespace

// The third argument is not read. A -1 result ends the game. A cancelled run returns 0 without
// touching the squadrons or fleets; a decided one returns 1.
int runFleetOrganizeDialog(HWND window, WORD country, WORD, WORD base) {
    gState = OrganizeState{};
    gState.country = country;
    gState.base = base;
    OrganizeDialog dialog;
    const LONG result = runDialog(dialog, window != nullptr ? window : mainWindow(), kOrganizeTemplate);
    if (result == -1) abortGameOnError();
    gState = OrganizeState{};
    if (result != 0) return 0;
    // The squadrons the moves emptied are dropped. A squadron whose members are no ships (an air
    // group's aircraft) is no concern of the dialog: dropped, it would leave them naming none.
    for (WORD s = 0; s < kSquadronsPerPower; ++s)
        if (checkCpDexistence(country, s) == 1 && !heldByOtherTroops(country, s))
            refreshCorpsData(country, s);
    for (WORD f = 0; f < kFleetsPerCountry; ++f)
        if (checkFDexistence(country, f) == 1) refreshFleetData(country, f);
    return 1;
}

// Null while the dialog is not open.
HWND fleetOrganizeWindow() {
    return gState.dialog;
}

// Any tab other than 0 or 1 gives null.
HWND fleetOrganizePage(int tab) {
    return tab == 0 || tab == 1 ? gState.pages[tab] : nullptr;
}
