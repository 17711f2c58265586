/*
 * Builds and runs the popup that shows a troop's pending strategic action. describeTroopAction
 * looks the action byte up in kActions by day step and turns the row into label text, target text,
 * cancellability and a height. showTroopActionPopup hands that view to TroopActionDialog, which
 * lays out and paints from it alone. Separately, addIdleAirUnitRefs scans a list of unit keys and
 * registers the idle ones. It also records in gAirKindFlag whether any unit in the list had air
 * kind 1; getListedAirKindFlag reads that flag and the values reset clears it.
 */
#include "strategy/troop_action_popup.h"

#include <algorithm>
#include <array>

#include "Class/palette_dialog.h"
#include "Class/window_object.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"
#include "shell/window_placement.h"

namespace {

// Which text targetText makes from the troop's strategic action target; Direction reads the target
// as a kCompass index.
enum class Target : BYTE { None, Base, Fleet, Squadron, Troop, Direction };

// A label of null shows nothing; kMoveLabel is the move label, which depends on the troop.
struct Shown {
    const char* label;
    Target target;
    bool cancellable;
};
// The move label is recognised by pointer identity with kMoveLabel, not by its contents, so only
// rows using this constant get the retreat-or-move label.
constexpr char kMoveLabelMark[] = "\x01";
constexpr const char* kMoveLabel = kMoveLabelMark;

struct ActionRow {
    Shown firstStep; // day step 0
    Shown otherSteps;
};

constexpr Shown kNothing{nullptr, Target::None, false};
constexpr Shown kActed{"行動済み", Target::None, false};

// Indexed by the troop's strategic action byte, and any action of 17 or more shows nothing. A row
// with a null label and target None gives empty texts and no 取消.
constexpr std::array<ActionRow, 17> kActions = {{
    {kNothing, kNothing},
    {{kMoveLabel, Target::Base, true}, kActed},
    {{kMoveLabel, Target::Fleet, true}, kActed},
    {{kMoveLabel, Target::Squadron, true}, kActed},
    {kNothing, {"攻撃目標  [昼戦]", Target::Base, true}},
    {kNothing, {"攻撃目標  [昼戦]", Target::Fleet, true}},
    {kNothing, {"攻撃目標  [昼戦]", Target::Squadron, true}},
    {kNothing, {"攻撃目標  [夜戦]", Target::Base, true}},
    {kNothing, {"攻撃目標  [夜戦]", Target::Fleet, true}},
    {kNothing, {"攻撃目標  [夜戦]", Target::Squadron, true}},
    {kNothing, kNothing},
    {kNothing, kNothing},
    {{"補充・合流中", Target::None, false}, kActed},
    {{"補充・合流中", Target::None, false}, kNothing},
    {{kMoveLabel, Target::Troop, true}, kActed},
    {{"索敵行動", Target::Direction, true}, kActed},
    {{"直接援護", Target::None, true}, {"直接援護", Target::None, false}},
}};

// Direction targets 0 to 7, running clockwise from north.
constexpr std::array<const char*, 8> kCompass = {" 北", "北東", " 東", "南東", " 南", "南西", " 西", "北西"};

constexpr int kWidth = 176;
// The 16 pixels between the two heights are the target bar that paint draws from y 28 to 44.
constexpr int kHeightWithTarget = 78;
constexpr int kHeightPlain = 62;
constexpr COLORREF kTargetBar = 0x021414C8;
constexpr WORD kNoIdleTroop = 2040;

DWORD gAirKindFlag = 0;
const StateReset kStateReset(ResetStage::Values, [] { gAirKindFlag = 0; });

std::string targetText(Target kind, WORD country, WORD troop) {
    // For Fleet, Squadron and Troop the target is a unit key split into country and index; for
    // Base it is the base number itself.
    const WORD target = getTDstrActionTarget(country, troop);
    switch (kind) {
    case Target::Base:
        return nameFieldText(pgetBDnameBase(target), kBaseNameBytes);
    case Target::Fleet:
        return nameFieldText(pgetFDsName(unitKeyCountry(target), unitKeyIndex(target)), kFleetNameBytes);
    case Target::Squadron: {
        char name[kCorpsNameSize + 1] = {};
        getCpDsName(unitKeyCountry(target), unitKeyIndex(target), name);
        return name;
    }
    case Target::Troop:
        return nameFieldText(pgetTDsName(unitKeyCountry(target), unitKeyIndex(target)),
                             static_cast<int>(kTroopNameSize));
    case Target::Direction:
        // An index past north-west gives empty text instead of reading past the table.
        return target < kCompass.size() ? sj(kCompass[target]) : "";
    case Target::None:
        break;
    }
    return {};
}

class TroopActionDialog : public PaletteDialog {
  public:
    explicit TroopActionDialog(TroopActionView view) : view_(std::move(view)) {}

    LONG onCommand(WindowMessage& msg) override {
        const WORD id = LOWORD(msg.wParam);
        if (id == kTroopActionOkId) closeWindow(*this, kTroopActionOk);
        // Cancel closes only when cancellable, matching the button that initDialog disables.
        if (id == kTroopActionCancelId && view_.cancellable) closeWindow(*this, kTroopActionCancel);
        return 1;
    }
    // Only the two buttons answer.
    LONG onClose(WindowMessage&) override { return 1; }

  protected:
    LONG initDialog(WindowMessage&) override {
        const int h = view_.height;
        placeDialog(own, 0, 0, kWidth, h, 0x8000 | 0x0100 | 0x0200 | 0x03);
        // Both buttons sit 30 pixels above the bottom, so they follow the height
        // describeTroopAction chose; for example, 78 puts them at y 48.
        const DlgItemRow rows[] = {{kTroopActionOkId, 64, h - 30, 36, 18},
                                   {kTroopActionCancelId, 112, h - 30, 36, 18}};
        layoutDlgItems(own, rows, 2);
        EnableWindow(GetDlgItem(own, kTroopActionCancelId), view_.cancellable ? TRUE : FALSE);
        return 1;
    }
    void paint() override {
        const int h = view_.height;
        fillRectTiled(0, 0, kWidth, h, 0);
        drawBevelFrame(7, 7, 168, h - 8, kPanelDark, kPanelLight);
        fillBox(8, 8, 160, h - 16, kDialogPanel);
        if (!view_.label.empty()) drawText(8, 12, view_.label.c_str(), kDialogText);
        if (!view_.target.empty()) {
            // The bar colour has the same value as kCursorRed.
            fillBox(8, 28, 160, 16, kTargetBar);
            drawText(8, 28, view_.target.c_str(), kDialogText);
        }
    }

  private:
    TroopActionView view_;
};

DialogTemplate troopActionTemplate() {
    DialogTemplate t;
    t.id = kTroopActionTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = kWidth;
    // The template's height and button row (y 32, which is 62 − 30) match the plain layout;
    // initDialog moves the buttons for the real height.
    t.height = kHeightPlain;
    t.items.push_back({"BUTTON", kTroopActionOkId, sj("了解"), BS_OWNERDRAW | WS_VISIBLE, 0, 64, 32, 36, 18});
    t.items.push_back(
        {"BUTTON", kTroopActionCancelId, sj("取消"), BS_OWNERDRAW | WS_VISIBLE, 0, 112, 32, 36, 18});
    return t;
}

// Registers the template during static initialisation, under kTroopActionTemplate.
const DialogTemplateRegistration gTroopActionTemplate{troopActionTemplate()};

} // namespace

TroopActionView describeTroopAction(WORD country, WORD troop) {
    const BYTE action = getTDstrAction(country, troop);
    // Day step 0 takes the row's firstStep. For example, action 4 in step 0 is kNothing, giving
    // empty texts, no 取消 and height 62; in a later step it shows a day attack on a base at height
    // 78.
    const Shown shown = action < kActions.size()
                            ? (getUDdayStep() == 0 ? kActions[action].firstStep : kActions[action].otherSteps)
                            : kNothing;
    TroopActionView view;
    // A move row reads 撤退目標 when checkTDarmyOverrun answers nonzero, else 移動目標.
    if (shown.label == kMoveLabel)
        view.label = sj(checkTDarmyOverrun(country, troop) != 0 ? "撤退目標" : "移動目標");
    else if (shown.label != nullptr)
        view.label = sj(shown.label);
    view.target = targetText(shown.target, country, troop);
    view.cancellable = shown.cancellable;
    view.height = shown.target == Target::None ? kHeightPlain : kHeightWithTarget;
    return view;
}

int showTroopActionPopup(HWND owner, int, int, WORD country, WORD troop) {
    TroopActionDialog dialog(describeTroopAction(country, troop));
    const LONG result = runDialog(dialog, owner, kTroopActionTemplate);
    if (result == -1) abortGameOnError();
    // Any result other than kTroopActionCancel counts as kTroopActionOk.
    return result == kTroopActionCancel ? kTroopActionCancel : kTroopActionOk;
}

WORD addIdleAirUnitRefs(WORD country, int count, std::span<const WORD> keys) {
    WORD least = kNoIdleTroop;
    WORD leastFuel = 0;
    // Cleared first, so the flag describes only this list.
    gAirKindFlag = 0;
    // A negative count scans nothing, and a count beyond the span is cut to the span's size.
    const std::size_t n = count < 0 ? 0 : std::min(keys.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i) {
        const WORD c = unitKeyCountry(keys[i]);
        const WORD troop = unitKeyIndex(keys[i]);
        // Tested before the country and idle filter, so busy units and units of other countries
        // can set the flag.
        if (getUDairKind(getTDnoUnit(c, troop)) == 1) gAirKindFlag = 1;
        if (c != country || getTDstrAction(c, troop) != 0) continue;
        addUnitRef(c, troop);
        const WORD fuel = getTDfuel(c, troop);
        // The sentinel makes the first idle troop the pick; later ones replace it at equal or
        // lower fuel, so fuels 30, 10, 10 end on the third.
        if (least == kNoIdleTroop || fuel <= leastFuel) {
            least = troop;
            leastFuel = fuel;
        }
    }
    return least;
}

DWORD getListedAirKindFlag() {
    return gAirKindFlag;
}
