/*
 * Runs two menu windows over a base's buildings. The repair window marks buildings for repair. The
 * durability window plans changes to their maximum endurance through a small spin dialog. The file
 * also holds the estimates both windows show and the daily repair step. Each window writes to the
 * building records while it is open, and unless 決定 is chosen it writes the saved values back when
 * it ends. buildingWindowForm decides from the owner and the developer key how much each window
 * shows and whether it takes edits, and gRepairOpen and gDurabilityOpen, held through
 * OpenWindowClaim, keep one base from having two windows of one kind at once.
 */
#include "command/building_repair.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "command/list_page_drawing.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "data/unit_lists.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/input_dialogs.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/country_select.h"

namespace {

// Passed as the country argument to the troop lists when the strength at a base is counted.
constexpr WORD kAllFriendly = kOwnerAndAllies;
constexpr int kRowHeight = 16;
constexpr int kRowsTop = 32;
// Results of the extra hot spots, numbered from 256 so they stand apart from row choices, which
// are compared against the row count.
constexpr int kRepairAll = 256;
constexpr int kAccept = 257;
constexpr int kCancel = 258;
constexpr int kMaxRows = 8;
// Colours of the planned maximum in the durability rows, for a raised and a lowered value.
constexpr COLORREF kRaised = 0x02FFFF00;
constexpr COLORREF kLowered = 0x021414C8;
// The upper-limit window.
constexpr int kUpgradeWidth = 336;
constexpr int kUpgradeHeight = 96;
constexpr int kUpgradeAccept = 400;
constexpr int kUpgradeCancel = 401;
constexpr int kUpgradeSpin = 403;
// The spin control rests at 50 in a range of 0 to 100. Each move is read as its distance from 50,
// and the control is set back to 50.
constexpr int kSpinMiddle = 50;

// Set only through setBuildingMenuForTest; while null, runMenu uses selectLineMenu.
BuildingMenuRunner gMenuRunner = nullptr;
// The bases whose repair window and durability window are open now.
std::vector<WORD> gRepairOpen;
std::vector<WORD> gDurabilityOpen;
const StateReset kStateReset(ResetStage::Values, [] {
    gMenuRunner = nullptr;
    gRepairOpen.clear();
    gDurabilityOpen.clear();
});

int runMenu(HWND parent, LineMenuDesc* desc) {
    return gMenuRunner != nullptr ? gMenuRunner(parent, desc) : selectLineMenu(parent, desc, nullptr);
}

// Holds the base in the list of open windows for the scope; held() is false when it already was.
class OpenWindowClaim {
  public:
    // Held only when the base was not listed yet, so a second window of the same kind for that
    // base returns at once.
    OpenWindowClaim(std::vector<WORD>& list, WORD base) : list_(list), base_(base) {
        held_ = std::find(list.begin(), list.end(), base) == list.end();
        if (held_) list.push_back(base);
    }
    ~OpenWindowClaim() {
        // Only the claim that added the base removes it, so a refused second window leaves the
        // first window's entry in place.
        if (held_) list_.erase(std::find(list_.begin(), list_.end(), base_));
    }
    // Copying is deleted so that one entry cannot be erased twice.
    OpenWindowClaim(const OpenWindowClaim&) = delete;
    OpenWindowClaim& operator=(const OpenWindowClaim&) = delete;
    bool held() const { return held_; }

  private:
    std::vector<WORD>& list_;
    WORD base_;
    bool held_ = false;
};

// Indices of the existing buildings in ascending order; row i of both windows shows element i.
std::vector<WORD> buildingsInUse(WORD base) {
    std::vector<WORD> used;
    for (WORD b = 0; b < kBuildingsPerBase; ++b)
        if (checkBdDenter(base, b) == 1) used.push_back(b);
    return used;
}

DWORD strengthAt(WORD base, int (*list)(WORD, WORD, std::span<WORD>)) {
    std::array<WORD, kTroopListCapacity> keys{};
    // The count is clamped to the key array, and a negative count adds nothing.
    const int n = std::min<int>(list(kAllFriendly, base, keys), static_cast<int>(keys.size()));
    DWORD total = 0;
    for (int i = 0; i < n; ++i) {
        const WORD key = keys[static_cast<std::size_t>(i)];
        // Each key packs the country in the bits above the low twelve and the troop below them:
        // key 0x2005 is troop 5 of country 2.
        total += getTDnum(static_cast<WORD>(key >> 12), static_cast<WORD>(key & 0xFFF));
    }
    return total;
}

// The developer may hand the base to another country before its window opens.
void offerOwnerChange(HWND parent, WORD base) {
    if (checkOverrideKey() == 0) return;
    int country = 0;
    // A country is taken only when the choice returns 1 and lies from 0 to kMaxCountries
    // inclusive.
    if (selectCountry(parent, 112, 48, &country) == 1 && country >= 0 && country <= kMaxCountries)
        setBDnoCountry(base, static_cast<BYTE>(country));
}

void drawButtonBox(int x, int y, const char* label) {
    // Same 64 by 16 size as the extra hot spots, so the drawn buttons and the clickable areas
    // coincide.
    drawCaptionBox(x, y, 64, 16, sj(label));
}

// ---- the repair window ----

struct RepairMenu : LineMenuDesc {
    // The paint and row callbacks cast the LineMenuDesc back to RepairMenu, which holds because
    // openBuildingRepairWindow passes this type to runMenu.
    WORD base = 0;
    BuildingWindowForm form;
    std::vector<WORD> buildings;
    // Troop strength at the base: air1 and air0 from the two aircraft-kind lists, divisions from
    // the ground list's count. All three are filled only for the full form.
    DWORD air1 = 0, air0 = 0, divisions = 0;
};

void paintRepairMenu(LineMenuDesc* desc) {
    auto* m = static_cast<RepairMenu*>(desc);
    fillWinBack(0, 0, desc->width, desc->height);
    drawBevelFrame(0, 0, desc->width - 1, desc->height - 1, kPanelLight, kPanelDark);
    drawText(8, 12, sj("施設名称    耐久力"), kPaletteWhite);
    // The troop column needs the full view; the days column, the points and the buttons below need
    // the full form.
    if (m->form.fullView) drawText(200, 12, sj("配備部隊"), kPaletteWhite);
    if (!m->form.fullForm) return;
    // The boxes sit where openBuildingRepairWindow puts the hot spots: 全修理 at (280, 16), and 決定
    // and 取消 28 pixels above the bottom.
    drawCaptionBox(280, 16, 64, 16, sj(" 全修理"));
    drawText(280, 36, sj("修理日数"), kPaletteWhite);
    drawText(192, desc->height - 54, sj("必要国力Ｐ"), kPaletteWhite);
    drawButtonBox(200, desc->height - 28, " 決定");
    drawButtonBox(280, desc->height - 28, " 取消");
}

void drawRepairRows(LineMenuDesc* desc, int current) {
    auto* m = static_cast<RepairMenu*>(desc);
    // Worked out again on every redraw, so toggling a row updates its days and the points at once.
    const BuildingRepairEstimate estimate = estimateBuildingRepairs(m->base);
    // In the full form the rows stop at 272, keeping the days column at 288 and the buttons at 280
    // clear.
    const int rowWidth = m->form.fullForm ? 272 : desc->width - 16;
    for (std::size_t i = 0; i < m->buildings.size(); ++i) {
        const WORD b = m->buildings[i];
        const int y = kRowsTop + 16 + kRowHeight * static_cast<int>(i);
        // A repair state of 0 marks the building for repair, the same test estimateBuildingRepairs
        // uses.
        const bool marked = checkBdDrepair(m->base, b) == 0;
        fillBox(8, y, rowWidth, kRowHeight,
                static_cast<int>(i) == current ? kPageHeaderText
                : marked                       ? kPageHeader
                                               : kPageRow);
        drawLine(8, y + kRowHeight - 1, 8 + rowWidth - 1, y + kRowHeight - 1, kPageRowRule);
        char name[24] = {};
        getBdDsName(m->base, b, name);
        drawText(8, y, name, kPaletteWhite);
        char text[32];
        std::snprintf(text, sizeof text, "%5u/%5u", static_cast<unsigned>(getBdDendurance(m->base, b)),
                      static_cast<unsigned>(getBdDmaxEndu(m->base, b)));
        drawText(88, y, text, kPaletteWhite);
        if (m->form.fullView) {
            // The count shown follows the building kind: divisions for the headquarters, air0 for
            // an airfield, air1 for a port.
            const BuildingKind kind = getBdDkind(m->base, b);
            if (kind == BuildingKind::Headquarters)
                std::snprintf(text, sizeof text, sj("師団 %3u個"), static_cast<unsigned>(m->divisions));
            else if (kind == BuildingKind::Airfield)
                std::snprintf(text, sizeof text, sj("航空 %3u機"), static_cast<unsigned>(m->air0));
            else if (kind == BuildingKind::Port)
                std::snprintf(text, sizeof text, sj("航空 %3u機"), static_cast<unsigned>(m->air1));
            else
                std::snprintf(text, sizeof text, "----------");
            drawText(200, y, text, kPaletteWhite);
        }
        if (!m->form.fullForm) continue;
        if (marked)
            std::snprintf(text, sizeof text, sj("%3d日"), estimate.days[b]);
        else
            std::snprintf(text, sizeof text, "-----");
        drawText(288, y, text, kPaletteWhite);
    }
    if (m->form.fullForm) {
        // The black box clears the old total before the new one is drawn.
        fillBox(280, desc->height - 54, 48, 16, kPanelBlack);
        drawNumber(280, desc->height - 54, estimate.points, kPaletteWhite, 5, 0);
    }
}

// ---- the durability window ----

struct DurabilityMenu : LineMenuDesc {
    WORD base = 0;
    BuildingWindowForm form;
    std::vector<WORD> buildings;
};

void paintDurabilityMenu(LineMenuDesc* desc) {
    auto* m = static_cast<DurabilityMenu*>(desc);
    fillWinBack(0, 0, desc->width, desc->height);
    drawBevelFrame(0, 0, desc->width - 1, desc->height - 1, kPanelLight, kPanelDark);
    drawText(8, 12, sj("施設名称"), kPaletteWhite);
    drawText(96, 12, sj("耐久力"), kPaletteWhite);
    if (!m->form.fullForm) return;
    drawText(200, 12, sj("必要日数"), kPaletteWhite);
    drawText(120, desc->height - 64, sj("必要国力Ｐ"), kPaletteWhite);
    drawText(120, desc->height - 48, sj("国力Ｐ還元"), kPaletteWhite);
    drawButtonBox(144, desc->height - 26, " 決定");
    drawButtonBox(216, desc->height - 26, " 取消");
}

void drawDurabilityRows(LineMenuDesc* desc, int current) {
    auto* m = static_cast<DurabilityMenu*>(desc);
    for (std::size_t i = 0; i < m->buildings.size(); ++i) {
        const WORD b = m->buildings[i];
        // The rows start at 32 here, without the extra header row of the repair window.
        const int y = kRowsTop + kRowHeight * static_cast<int>(i);
        fillBox(8, y, desc->width - 16, kRowHeight,
                static_cast<int>(i) == current ? kPageHeaderText : kPageRow);
        drawLine(8, y + kRowHeight - 1, desc->width - 9, y + kRowHeight - 1, kPageRowRule);
        char name[24] = {};
        getBdDsName(m->base, b, name);
        drawText(8, y, name, kPaletteWhite);
        const int maximum = getBdDmaxEndu(m->base, b);
        // The planned change is added to the maximum for display: a maximum of 1000 with a change
        // of -200 shows 800 in the lowered colour beside /1000.
        const int change = getBdDfortressValue(m->base, b);
        char text[32];
        std::snprintf(text, sizeof text, "%5d", maximum + change);
        drawText(96, y, text, change > 0 ? kRaised : change < 0 ? kLowered : kPaletteWhite);
        std::snprintf(text, sizeof text, "/%5d", maximum);
        drawText(136, y, text, kPaletteWhite);
        if (!m->form.fullForm) continue;
        // A row with a set fortress state and no positive change shows dashes. Any other row shows
        // durabilityDays, which gives 0 for no change.
        if (checkBdDfortress(m->base, b) != 0 && change <= 0)
            std::snprintf(text, sizeof text, "----");
        else
            std::snprintf(text, sizeof text, sj("%3d日"), durabilityDays(change));
        drawText(216, y, text, kPaletteWhite);
    }
    if (m->form.fullForm) {
        // Totals across every existing building, not only the visible rows.
        const DurabilityTotals t = durabilityTotals(m->base);
        fillBox(224, desc->height - 64, 56, 32, kPanelBlack);
        drawNumber(232, desc->height - 64, t.needed, kPaletteWhite, 6, 0);
        drawNumber(232, desc->height - 48, t.refunded, kPaletteWhite, 6, 0);
    }
}

// ---- the upper-limit window ----

struct UpgradeState {
    // Shared by reference between runDurabilityUpgrade and the window: the window moves limit, and
    // the caller reads it after the dialog ends.
    WORD base = 0;
    WORD building = 0;
    int maximum = 0;
    int limit = 0;
    // Screen position of the dialog, from the parent's window rectangle plus an offset.
    POINT at{0, 0};
};

class DurabilityUpgradeWindow : public WindowObject {
  public:
    explicit DurabilityUpgradeWindow(UpgradeState& state) : s_(state) {}
    LONG onInitDialog(WindowMessage&) override {
        // Paired with unregisterPalWindow in onDestroy.
        registerPalWindow(own);
        SetWindowTextA(own, sj("耐久力上限"));
        auto button = [&](int id, const char* label, int x) {
            CreateWindowExA(0, "BUTTON", sj(label), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, 72, 48, 18, own,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        };
        button(kUpgradeAccept, "決定", 224);
        button(kUpgradeCancel, "取消", 280);
        HWND spin =
            CreateWindowExA(0, "msctls_updown32", "", WS_CHILD | WS_VISIBLE, 184, 40, 16, 16, own,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kUpgradeSpin)), nullptr, nullptr);
        if (spin != nullptr) {
            // UDM_SETRANGE takes the upper bound in the low word and the lower in the high word,
            // so the range is 0 to 100 with the up arrow raising the position.
            SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(2 * kSpinMiddle, 0));
            SendMessageA(spin, UDM_SETPOS, 0, kSpinMiddle);
        }
        placeDialog(own, s_.at.x, s_.at.y, kUpgradeWidth, kUpgradeHeight, kPlaceClientSize);
        return 1;
    }
    LONG onDestroy(WindowMessage&) override {
        unregisterPalWindow(own);
        return 1;
    }
    LONG onPaint(WindowMessage&) override {
        PalettePaint scope(own);
        fillWinBack(0, 0, kUpgradeWidth, kUpgradeHeight);
        char name[24] = {};
        getBdDsName(s_.base, s_.building, name);
        drawText(8, 8, name, kPaletteWhite);
        drawText(104, 8, sj("現在値"), kPaletteWhite);
        char text[32];
        std::snprintf(text, sizeof text, "%6d", s_.maximum);
        drawText(160, 8, text, kPaletteWhite);
        drawText(24, 40, sj("耐久力上限値"), kPaletteWhite);
        fillBox(128, 40, 56, 18, kPanelBlack);
        std::snprintf(text, sizeof text, "%5d", s_.limit);
        drawText(140, 41, text, kPaletteWhite);
        drawText(200, 40, sj("必要日数"), kPaletteWhite);
        if (s_.limit > s_.maximum)
            std::snprintf(text, sizeof text, sj("%3d日"), durabilityDays(s_.limit - s_.maximum));
        else
            std::snprintf(text, sizeof text, "----");
        drawText(272, 40, text, kPaletteWhite);
        return 1;
    }
    LONG onDrawItem(WindowMessage& msg) override {
        drawOwnerButton(reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam));
        return 1;
    }
    LONG onScroll(WindowMessage& msg) override {
        // Only the final thumb position changes the limit; other scroll codes are ignored.
        if (LOWORD(msg.wParam) != SB_THUMBPOSITION) return 1;
        const int pos = static_cast<short>(HIWORD(msg.wParam));
        // One press up gives position 51, one step, so the limit moves by one kDurabilityStep,
        // clamped to its bounds. Resetting to 50 makes the next press count as one step again.
        s_.limit = stepDurabilityLimit(s_.limit, pos - kSpinMiddle);
        SendDlgItemMessageA(own, kUpgradeSpin, UDM_SETPOS, 0, kSpinMiddle);
        InvalidateRect(own, nullptr, FALSE);
        return 1;
    }
    LONG onCommand(WindowMessage& msg) override {
        const int id = getCmdId(msg);
        // 決定 ends with 1 and 取消 or IDCANCEL with 0; runDurabilityUpgrade treats only 1 as
        // accepted.
        if (id == kUpgradeAccept) closeWindow(*this, 1);
        if (id == kUpgradeCancel || id == IDCANCEL) closeWindow(*this, 0);
        return 1;
    }
    // Closing from the title bar counts as a cancel.
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }

  private:
    // The state and the window are both locals of runDurabilityUpgrade, with the state declared
    // first, so the reference outlives the window.
    UpgradeState& s_;
};

} // namespace

// Calls stepBDrepair once for each base below liveBases() that exists and has an owner, and
// ignores its result.
void progressBaseRepairs() {
    const WORD bases = liveBases();
    for (WORD base = 0; base < bases; ++base) {
        // Nobody pays for the work on an unowned base.
        // Work its owner cannot pay for today stops the base's work until tomorrow.
        if (checkBDenter(base) == 1 && getBDnoCountry(base) != kNoOwner) (void)stepBDrepair(base);
    }
}

BuildingWindowForm buildingWindowForm(WORD base) {
    const BYTE owner = getBDnoCountry(base);
    const bool developer = checkOverrideKey() != 0;
    BuildingWindowForm form;
    // Full view for country 0's bases, for an owner below kMaxCountries whose getCDdiplo value
    // toward country 0 is 0, or with the developer key. Owners from kMaxCountries up get no full
    // view from the diplomacy test.
    form.fullView = owner == 0 || (owner < kMaxCountries && getCDdiplo(owner, 0) == 0) || developer;
    // The full form needs the player's own base or the developer key, so it implies the full view.
    form.fullForm = owner == 0 || developer;
    return form;
}

// Each day the capacity is split evenly, by integer division, among the buildings still damaged,
// and each of them gets a day. For damages {10, 30} and capacity 20, day 1 gives 10 each and
// leaves {0, 20}; day 2 gives the whole 20 to the second, so the days are {1, 2}.
std::vector<int> simulateRepairDays(const std::vector<int>& damages, int capacity) {
    std::vector<int> days(damages.size(), 0);
    std::vector<int> left = damages;
    // A capacity of 0 or less leaves every building at 0 days.
    if (capacity <= 0) return days;
    for (;;) {
        int open = 0;
        for (int d : left)
            if (d > 0) ++open;
        if (open == 0) return days;
        const int share = capacity / open;
        if (share == 0) return days; // more buildings than points a day: no end to count
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (left[i] <= 0) continue;
            ++days[i];
            // A remainder no larger than the share finishes that building that day; from the next
            // day its share goes to the others.
            left[i] = left[i] <= share ? 0 : left[i] - share;
        }
    }
}

BuildingRepairEstimate estimateBuildingRepairs(WORD base) {
    BuildingRepairEstimate e;
    std::vector<int> damages;
    std::vector<WORD> marked;
    for (WORD b : buildingsInUse(base)) {
        // Only buildings in repair state 0 that are below their maximum count toward the estimate.
        if (checkBdDrepair(base, b) != 0) continue;
        const int damage = std::max(0, getBdDmaxEndu(base, b) - getBdDendurance(base, b));
        if (damage == 0) continue;
        // Points are rounded up per building: 25 damage costs 3, 30 costs 3, 31 costs 4.
        e.points += static_cast<DWORD>((damage + 9) / 10);
        damages.push_back(damage);
        marked.push_back(b);
    }
    // Owner numbers past kNoOwner are read as kNoOwner when kBuildingRepairTable is indexed,
    // giving the repair capacity per day.
    const BYTE owner = std::min<BYTE>(getBDnoCountry(base), kNoOwner);
    const std::vector<int> days = simulateRepairDays(damages, kBuildingRepairTable[owner]);
    for (std::size_t i = 0; i < marked.size(); ++i)
        e.days[marked[i]] = days[i];
    return e;
}

DurabilityTotals durabilityTotals(WORD base) {
    DurabilityTotals t;
    for (WORD b : buildingsInUse(base)) {
        const int change = getBdDfortressValue(base, b);
        const BYTE state = checkBdDfortress(base, b);
        // A raise counts toward the needed points only while the fortress state is 0; state 2
        // counts toward the refund instead.
        if (state == 0 && change > 0) t.needed += static_cast<DWORD>(change);
        // The refund is 100 for each whole step of the change, with any remainder dropped: a
        // change of two and a half steps refunds 200.
        if (state == 2) t.refunded += static_cast<DWORD>(std::abs(change) / kDurabilityStep * 100);
    }
    return t;
}

int stepDurabilityLimit(int limit, int steps) {
    // Steps may be negative. The result never leaves kDurabilityMin to kDurabilityMax whatever the
    // count.
    return std::clamp(limit + steps * kDurabilityStep, kDurabilityMin, kDurabilityMax);
}

int durabilityDays(int change) {
    // Integer division rounds down, and a zero or negative change takes 0 days.
    return change > 0 ? change / kEnduranceStep : 0;
}

void openBuildingRepairWindow(WindowObject&, HWND parent, WORD base) {
    const OpenWindowClaim claim(gRepairOpen, base);
    if (!claim.held()) return;
    // Offered before the form is worked out, so a new owner already decides what the window shows.
    offerOwnerChange(parent, base);
    RepairMenu menu{};
    menu.base = base;
    menu.form = buildingWindowForm(base);
    menu.buildings = buildingsInUse(base);
    // Every building's repair state is saved so a cancel can write it back.
    std::array<BYTE, kBuildingsPerBase> saved{};
    for (WORD b : menu.buildings)
        saved[b] = checkBdDrepair(base, b);
    if (menu.form.fullForm) {
        menu.air1 = strengthAt(base, getTDlistAirKind1AtBase);
        menu.air0 = strengthAt(base, getTDlistAirKind0AtBase);
        std::array<WORD, kTroopListCapacity> keys{};
        // Divisions are the ground list's count, with a negative count read as 0; the keys
        // themselves are not used.
        menu.divisions = static_cast<DWORD>(std::max(getTDlistGroundAtBase(kAllFriendly, base, keys), 0));
    }
    const int rows = static_cast<int>(menu.buildings.size());
    const POINT at = quarterInside(parent, {-1, -1});
    menu.x = static_cast<std::int16_t>(at.x);
    menu.y = static_cast<std::int16_t>(at.y);
    // 360 wide for the full form, 288 for the full view, 200 otherwise.
    menu.width = static_cast<std::int16_t>(menu.form.fullForm ? 360 : menu.form.fullView ? 288 : 200);
    // With five buildings the full form is 80 + 112 + 16 = 208 high.
    menu.height = static_cast<std::int16_t>(kRowHeight * rows + (menu.form.fullForm ? 112 : 48) + 16);
    menu.rowHeight = kRowHeight;
    // At most eight rows are shown at a time; longer lists scroll.
    menu.visibleRows = static_cast<std::uint16_t>(std::min(rows, kMaxRows));
    menu.totalRows = static_cast<std::uint16_t>(rows);
    menu.paint = paintRepairMenu;
    menu.drawItems = drawRepairRows;
    menu.rowX = 8;
    menu.firstRowY = kRowsTop + 16;
    menu.spotsPerRow = 1;
    const HotSpot row{
        0, 0, static_cast<std::uint16_t>(menu.form.fullForm ? 271 : menu.width - 17), 15, 1, 0, 0, 0, 0};
    menu.rowTemplate = &row;
    menu.scrollX = -1;
    std::array<HotSpot, 3> extras{};
    if (menu.form.fullForm) {
        setHotSpot(&extras[0], 280, 16, 64, 16, 3, kRepairAll, 0, 0, 0);
        setHotSpot(&extras[1], 200, menu.height - 28, 64, 16, 3, kAccept, 0, 0, 0);
        setHotSpot(&extras[2], 280, menu.height - 28, 64, 16, 3, kCancel, 0, 0, 0);
        menu.extraCount = 3;
        menu.extraSpots = extras.data();
        menu.acceptSpot = kAccept;
    }
    for (;;) {
        const int choice = runMenu(parent, &menu);
        // 決定 returns with every mark kept; the claim's destructor then releases the base.
        if (choice == kAccept) return;
        // A cancel, a negative result, or any choice in a form without edits ends the loop and
        // restores the saved states.
        if (choice < 0 || choice == kCancel || !menu.form.fullForm) break;
        if (choice == kRepairAll) {
            // 全修理 marks only buildings below their maximum endurance.
            for (WORD b : menu.buildings)
                if (getBdDendurance(base, b) < getBdDmaxEndu(base, b)) setBdDrepair(base, b, 1);
            continue;
        }
        // Choices at or past the row count are not building rows and are ignored.
        if (choice >= rows) continue;
        const WORD b = menu.buildings[static_cast<std::size_t>(choice)];
        // A building at full endurance cannot be toggled.
        if (getBdDendurance(base, b) >= getBdDmaxEndu(base, b)) continue;
        // A marked row is unmarked by resetBdDrepair, and any other is marked by setBdDrepair(…,
        // 1), the call 全修理 also uses.
        if (checkBdDrepair(base, b) == 0)
            resetBdDrepair(base, b);
        else
            setBdDrepair(base, b, 1);
    }
    // Left or cancelled: every building's repair state as it was.
    for (WORD b : menu.buildings) {
        // Each saved state is written back through its own call: 0 by setBdDrepair(…, 1), 2 by
        // setBdDrepair(…, 0), any other by resetBdDrepair.
        if (saved[b] == 0)
            setBdDrepair(base, b, 1);
        else if (saved[b] == 2)
            setBdDrepair(base, b, 0);
        else
            resetBdDrepair(base, b);
    }
}

void openDurabilityWindow(WindowObject&, HWND parent, int dx, int dy, WORD base) {
    const OpenWindowClaim claim(gDurabilityOpen, base);
    if (!claim.held()) return;
    offerOwnerChange(parent, base);
    DurabilityMenu menu{};
    menu.base = base;
    menu.form = buildingWindowForm(base);
    menu.buildings = buildingsInUse(base);
    std::array<int, kBuildingsPerBase> saved{};
    std::array<bool, kBuildingsPerBase> changed{};
    for (WORD b : menu.buildings)
        saved[b] = getBdDfortressValue(base, b);
    const int rows = static_cast<int>(menu.buildings.size());
    RECT r{};
    POINT at{dx, dy};
    if (parent != nullptr && GetWindowRect(parent, &r) != FALSE) {
        // The parent's window rectangle plus the offset, turned into the main window's client
        // coordinates. Without a parent or its rectangle, the offset itself is the place.
        at = {r.left + dx, r.top + dy};
        if (HWND main = mainWindow()) ScreenToClient(main, &at);
    }
    // Negative coordinates are clamped to 0.
    menu.x = static_cast<std::int16_t>(std::max<LONG>(at.x, 0));
    menu.y = static_cast<std::int16_t>(std::max<LONG>(at.y, 0));
    menu.width = 296;
    // With five buildings the window is 80 + 96 = 176 high.
    menu.height = static_cast<std::int16_t>(kRowHeight * rows + 96);
    menu.rowHeight = kRowHeight;
    menu.visibleRows = static_cast<std::uint16_t>(std::min(rows, kMaxRows));
    menu.totalRows = static_cast<std::uint16_t>(rows);
    menu.paint = paintDurabilityMenu;
    menu.drawItems = drawDurabilityRows;
    menu.rowX = 8;
    menu.firstRowY = kRowsTop;
    menu.spotsPerRow = 1;
    // The row hot spot is 279 wide, within the 280-pixel rows drawn by drawDurabilityRows.
    constexpr HotSpot kRow{0, 0, 279, 15, 1, 0, 0, 0, 0};
    menu.rowTemplate = &kRow;
    menu.scrollX = -1;
    std::array<HotSpot, 2> extras{};
    if (menu.form.fullForm) {
        setHotSpot(&extras[0], 144, menu.height - 26, 64, 16, 3, kAccept, 0, 0, 0);
        setHotSpot(&extras[1], 216, menu.height - 26, 64, 16, 3, kCancel, 0, 0, 0);
        menu.extraCount = 2;
        menu.extraSpots = extras.data();
        menu.acceptSpot = kAccept;
    }
    for (;;) {
        const int choice = runMenu(parent, &menu);
        if (choice == kAccept) return;
        if (choice < 0 || choice == kCancel || !menu.form.fullForm) break;
        if (choice >= rows) continue;
        const WORD b = menu.buildings[static_cast<std::size_t>(choice)];
        bool accepted = false;
        // The limit dialog opens 96 by 64 pixels from the parent's window corner.
        const int change = runDurabilityUpgrade(parent, base, b, 96, 64, &accepted);
        if (!accepted) continue;
        // The accepted change is written to the building at once, so the rows and totals show it.
        // changed remembers the building for a cancel.
        setBdDfortressValue(base, b, change);
        changed[b] = true;
    }
    for (WORD b : menu.buildings)
        if (changed[b]) setBdDfortressValue(base, b, saved[b]);
}

int runDurabilityUpgrade(HWND parent, WORD base, WORD building, int dx, int dy, bool* accepted) {
    UpgradeState s;
    s.base = base;
    s.building = building;
    s.maximum = getBdDmaxEndu(base, building);
    const int planned = getBdDfortressValue(base, building);
    // The limit starts at the maximum plus any change already planned, clamped: maximum 1000 with
    // a planned 200 starts at 1200.
    s.limit = std::clamp(s.maximum + planned, kDurabilityMin, kDurabilityMax);
    RECT r{};
    HWND from = parent != nullptr ? parent : mainWindow();
    // Screen coordinates from the parent, else the main window, plus the offset; the place stays
    // (0, 0) when neither rectangle is available.
    if (from != nullptr && GetWindowRect(from, &r) != FALSE) s.at = {r.left + dx, r.top + dy};
    DurabilityUpgradeWindow window(s);
    const LONG result = runDialog(window, parent, kInputNumberTemplate);
    // A result of -1 means the dialog could not be run, which ends the game.
    if (result == -1) abortGameOnError();
    // accepted may be null. On acceptance the result is the change against the maximum: a limit of
    // 1300 with maximum 1000 returns 300, which openDurabilityWindow stores with
    // setBdDfortressValue.
    if (accepted != nullptr) *accepted = result == 1;
    // Cancelled: the planned change stays as it was.
    return result == 1 ? s.limit - s.maximum : planned;
}

void setBuildingMenuForTest(BuildingMenuRunner runner) {
    // The Values reset stage sets the runner back to null.
    gMenuRunner = runner;
}
