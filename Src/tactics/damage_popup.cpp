/*
 * Builds and shows the short damage report for a troop or base building hit in battle.
 * showDamagePopup fills the shared gDamageReport, traces it, then runs a modal dialog whose paint
 * calls drawDamagePopup. Both the trace and the drawing get their lines from damagePopupTexts, so
 * the log and the screen always agree. The dialog closes on its own timer, on a click of either
 * mouse button, or on acknowledgement.
 */
#include "tactics/damage_popup.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "Class/buttonless_notice.h"
#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"
#include "shell/window_registry.h"
#include "strategy/label_text.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "tactics/attack_resolution.h"

// The report on show. The dialog reads only this, in initDialog for its width and in paint for its
// texts, so it must be filled before runDialog.
DamageReport gDamageReport;
// Emptied at the values stage of a state reset, so a fresh process shows no stale report.
const StateReset kStateReset(ResetStage::Values, [] { gDamageReport = {}; });

namespace {

// Weapon slots holding armament number + 1 from 1 to 124 hold a gun, which the line names.
constexpr WORD kLastNamedGun = 124;

// Rows of the popup, top to bottom: the squadron title, the red name band, the damage line and the
// ship status line.
constexpr int kTitleY = 12;
constexpr int kBandY = 28;
constexpr int kLineY = 44;
constexpr int kStatusY = 60;
constexpr int kPartX = 8;
constexpr int kWideStateX = 184;
// A hull part's damage state in the narrow report: at the wide report's x it would fall outside
// the 176 pixels of the client area.
constexpr int kNarrowStateX = 104;
constexpr int kEnduranceX = 64;
constexpr int kLossX = 80;

constexpr COLORREF kBandRed = kDialogTitle; // 200, 20, 20

// Indexed by the hit part. Entries from kPartFirstSlot on are the weapon slots, which partLabel
// names by their gun when it can.
constexpr std::array<std::string_view, kPartFirstSlot + 7> kHitPartNames = {
    "右舷被弾",   "左舷被弾",   "艦首被弾",   "艦尾被弾",   "甲板被弾",   "兵装１被弾",
    "兵装２被弾", "兵装３被弾", "兵装４被弾", "兵装５被弾", "兵装６被弾", "兵装７被弾",
};

// For such a report, troop holds a building number of the battle base rather than a troop.
bool isBuilding(const DamageReport& r) {
    return r.country == kBaseParticipant;
}

BYTE kindOf(const DamageReport& r) {
    return getUDtype(getTDnoUnit(r.country, r.troop));
}

std::string fixedName(const BYTE* name) {
    return nameFieldText(name, static_cast<int>(kTroopNameSize));
}

std::string buildingName(WORD b) {
    char name[32] = {};
    getBdDsName(getBattleBase(), b, name);
    return name;
}

std::string squadronName(WORD country, WORD troop) {
    const BYTE type = getTDtype(country, troop);
    const WORD corps = getTDnoCorps(country, troop);
    // Only flagship or member ships with a squadron number below kNoSquadron get a title. Other
    // ships get an empty string, so no title line is drawn.
    if ((type != kFlagshipType && type != kMemberType) || corps >= kNoSquadron) return {};
    char name[kCorpsNameSize] = {};
    getCpDsName(country, corps, name);
    return name;
}

// The status is compared whole against each value. Any value not listed gives an empty string, and
// then no status line is drawn.
std::string statusText(WORD status, BYTE kind) {
    switch (status) {
    case 0x80:
        return sj("火災発生");
    case 0x40:
        return sj("浸水発生");
    case 0x20:
        return sj("機関損傷");
    case 0x10:
        return isFlightDeckKind(kind) ? sj("飛行甲板損傷") : sj("射出機損傷");
    case kMagazineStarboard:
        return sj("弾薬庫被弾右舷大破");
    case kMagazinePort:
        return sj("弾薬庫被弾左舷大破");
    default:
        return {};
    }
}

// The label of a surface ship's part: a gun's own name, else the part's.
std::string partLabel(const DamageReport& r) {
    // A slot keeps armament number + 1, with 0 for empty. For example, a slot value of 5 names
    // armament 4. Values past 124 fall back to the slot's plain part name.
    if (r.part >= kPartFirstSlot && r.part < kHitPartNames.size()) {
        const WORD armament = getUDwpNo(getTDnoUnit(r.country, r.troop), r.part - kPartFirstSlot);
        if (armament >= 1 && armament <= kLastNamedGun) {
            char name[kArmamentNameBufferSize] = {};
            getWDsName(static_cast<WORD>(armament - 1), name);
            return std::string(name) + sj("被弾");
        }
    }
    // A part index beyond the table gives an empty label.
    return r.part < kHitPartNames.size() ? std::string(sj(kHitPartNames[r.part])) : std::string();
}

DamagePopupText stateText(const DamageReport& r, int x) {
    COLORREF colour = kDialogText;
    // The lookup may replace the default colour. A null name becomes an empty text in that colour.
    const char* state = getDamageStateName(r.country, r.troop, r.part, &colour, 0);
    return {x, kLineY, state != nullptr ? state : "", colour};
}

// "被害数" with the loss and the counter word, or the no-loss text.
std::string lossText(unsigned before, unsigned now, BYTE kind, const char* none) {
    // Both a count that stayed the same and one that grew count as no loss. For example, before 12
    // and now 9 gives 被害数 with "  3" (width 3) and the counter word.
    if (now >= before) return sj(none);
    char text[48];
    std::snprintf(text, sizeof text, "%s%3u%s", sj("被害数"), before - now, getCounterWord(kind));
    return text;
}

void addLine(std::vector<DamagePopupText>& out, const DamageReport& r, BYTE kind) {
    // A building shows endurance over its maximum, each padded to four places, for example " 350/
    // 800".
    if (isBuilding(r)) {
        char text[16];
        std::snprintf(text, sizeof text, "%4u/%4u", getBdDendurance(getBattleBase(), r.troop),
                      getBdDmaxEndu(getBattleBase(), r.troop));
        out.push_back({kEnduranceX, kLineY, text, kDialogText});
    } else if (isSurfaceKind(kind)) {
        out.push_back({kPartX, kLineY, partLabel(r), kDialogText});
        // The wide popup is used only for weapon-slot parts, whose gun names are longer, so the
        // state moves right to follow them.
        out.push_back(stateText(r, r.width == kDamagePopupWide ? kWideStateX : kNarrowStateX));
    } else if (isSubmarineKind(kind)) {
        out.push_back({kPartX, kLineY, sj("被弾"), kDialogText});
        out.push_back(stateText(r, kNarrowStateX));
    } else if (isAircraftKind(kind)) {
        out.push_back({kPartX, kLineY, sj("被弾"), kDialogText});
        // For aircraft, loss is the drop in the troop's number since before. For a division, it is
        // the drop in its endurance at index 0.
        out.push_back({kLossX, kLineY, lossText(r.before, getTDnum(r.country, r.troop), kind, "損害微小"),
                       kDialogText});
    } else if (kind == kDivisionKind) {
        out.push_back({kPartX, kLineY, sj("被弾"), kDialogText});
        out.push_back({kLossX, kLineY,
                       lossText(r.before, getTDendurance(r.country, r.troop, 0), kind, "損害なし"),
                       kDialogText});
    }
}

// The report is traced as one line, its texts joined by " / ", so that a scripted run's log shows
// what the player was told.
void traceReport(const DamageReport& r) {
    std::string line = "damage report";
    const char* joint = ": ";
    for (const DamagePopupText& t : damagePopupTexts(r)) {
        if (t.text.empty()) continue;
        line += joint + t.text;
        joint = " / ";
    }
    OutputDebugStringA(line.c_str());
}

// Registered once at static start-up with the narrow width. initDialog then sizes the client area
// to the report's own width.
const DialogTemplateRegistration gDamagePopupTemplate{[] {
    DialogTemplate t;
    t.id = kDamagePopupTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = kDamagePopupNarrow;
    t.height = kDamagePopupHeight;
    return t;
}()};

} // namespace

std::vector<DamagePopupText> damagePopupTexts(const DamageReport& r) {
    std::vector<DamagePopupText> out;
    // A building takes kind 0, but addLine tests isBuilding before looking at the kind.
    const BYTE kind = isBuilding(r) ? 0 : kindOf(r);
    if (isShipKind(kind)) {
        const std::string squadron = squadronName(r.country, r.troop);
        if (!squadron.empty()) out.push_back({40, kTitleY, squadron, kDialogText});
    }
    const std::string name =
        isBuilding(r) ? buildingName(r.troop) : fixedName(pgetTDsName(r.country, r.troop));
    out.push_back({8, kBandY, name, kDialogText});
    addLine(out, r, kind);
    if (isShipKind(kind)) {
        const std::string status = statusText(r.status, kind);
        if (!status.empty()) out.push_back({8, kStatusY, status, kDialogText});
    }
    return out;
}

void drawDamagePopup() {
    const DamageReport& r = gDamageReport;
    const int w = r.width;
    // The tiled fill covers the whole popup, and the bevel and navy box sit 7 to 8 pixels inside
    // it. The band is drawn before the texts so the name lies on top of it.
    fillRectTiled(0, 0, w, kDamagePopupHeight, 0);
    drawBevelFrame(7, 7, w - 8, kDamagePopupHeight - 8, kPanelDark, kPanelLight);
    fillBox(8, 8, w - 16, kDamagePopupHeight - 16, kNavy);
    // An unowned base has no flag to show.
    const WORD flag = isBuilding(r) ? getBDnoCountry(getBattleBase()) : r.country;
    if (flag != kNoOwner) drowFlag(8, 14, flag);
    fillBox(8, kBandY, w - 16, 16, kBandRed);
    for (const DamagePopupText& t : damagePopupTexts(r))
        drawText(t.x, t.y, t.text.c_str(), t.colour);
}

namespace {

// Dialog 172: the report on show, closing by itself after the tactical message wait.
class DamagePopupDialog : public ButtonlessNotice<PaletteDialog> {
  public:
    LONG onTimer(WindowMessage& msg) override {
        // Timers other than the popup's are not handled here.
        if (msg.wParam != kDamagePopupTimer) return 0;
        closeWindow(*this, 1);
        return 1;
    }
    LONG onLButtonDown(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }

  protected:
    void acknowledge() override { closeWindow(*this, 1); }
    LONG initDialog(WindowMessage&) override {
        centerClientInMainWindow(own, gDamageReport.width, kDamagePopupHeight);
        // The close delay follows the player's tactical message speed setting.
        SetTimer(own, kDamagePopupTimer, static_cast<UINT>(getMessageWait(getTacMessSpeed())), nullptr);
        return 1;
    }
    // Stops the timer so it cannot fire after the window is gone.
    void destroyDialog() override { KillTimer(own, kDamagePopupTimer); }
    void paint() override { drawDamagePopup(); }
};

} // namespace

void showDamagePopup(WORD country, WORD troop, WORD part, WORD status, WORD before) {
    // With any other report mode, nothing is shown or traced, and gDamageReport keeps its earlier
    // value.
    if (getReportMode() != 0) return;
    // Parts past the deck are weapon slots and get the wide popup. Hull parts get the narrow one.
    gDamageReport = {country, troop,  part,
                     status,  before, part > kPartDeck ? kDamagePopupWide : kDamagePopupNarrow};
    traceReport(gDamageReport);
    DamagePopupDialog dialog;
    // A failed dialog run (-1) ends the game through the fatal error path.
    if (runDialog(dialog, mainWindow(), kDamagePopupTemplate) == -1) abortGameOnError();
}
