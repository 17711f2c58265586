/*
 * Runs the modal dialog that moves a count between an upper and a lower holder. A holder may be a
 * troop, the reservist or unplaced-aircraft stock, a base's transports or stockpile, or the
 * country's pool, depending on the mode. All state lives in gState and gAt, which the entry points
 * fill before each run. initDialog makes the opening picks. Digit buttons choose a step, and the
 * arrow buttons call moveUp or moveDown, which write new values into game data at once. Most entry
 * points run the dialog inside a data backup that is kept only when the result is 1. After such a
 * result, listed troops left empty are destroyed.
 */
#include "command/merge_replenish_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/messages.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/owner_draw_button.h"
#include "shell/shared_bitmaps.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "strategy/label_text.h"

namespace {

// Background of the digit button chosen as the step.
constexpr COLORREF kStepLit = 0x0233CCFF;
constexpr int kRowHeight = 20;
constexpr int kUpperY = 16;
constexpr int kLowerY = 62;
constexpr int kDigitWidth = 8;
constexpr int kArrowSize = 18;
constexpr int kGradeWidth = 16;
constexpr int kDropHeight = 108;
constexpr int kBaseModeShift = 48; // digits sit this much further right in the base modes
// Action written on a unit whose amount changed. idleOrMerging accepts it alongside 0, so a unit
// already merging stays pickable.
constexpr BYTE kMergingAction = 12;
// Number of slots settleUnitMerge evens out between two merged units.
constexpr int kFuelAndAmmunitionSlots = 3;

// Most a holder may take, by mode.
constexpr DWORD kAircraftCap = 20;
// upperCap and lowerCap choose among these by mode and by whether the lower holder is the stock.
constexpr DWORD kAircraftStockCap = 65535;
constexpr DWORD kMenCap = 500;
constexpr DWORD kBaseTransportCap = 10;
constexpr DWORD kTransportStockCap = 65535;
constexpr DWORD kStockpileCap = 60000;
constexpr DWORD kPointsCap = 999999;

// Dialog state shared by every function here; gAt is where the dialog is placed. Both go back to
// defaults at ResetStage::Values.
MergeReplenishState gState;
POINT gAt{};
const StateReset kStateReset(ResetStage::Values, [] {
    gState = MergeReplenishState{};
    gAt = POINT{};
});

// In the two base modes the upper row is a base and the lower row is a pool of country 0.
// gState.count then holds the base number instead of a list length.
bool baseMode() {
    return gState.mode == kMergeBaseTransports || gState.mode == kMergeBaseStockpile;
}
bool menMode() {
    return gState.mode == kMergeGarrison;
}
// Every key other than the two sentinels names a troop. keyCountry and keyTroop split it.
bool isUnit(WORD key) {
    return key != kMergeNoHolder && key != kMergeStockKey;
}
WORD keyCountry(WORD key) {
    return unitKeyCountry(key);
}
WORD keyTroop(WORD key) {
    return unitKeyIndex(key);
}
// Meaningful only in the base modes, where openMergeReplenishDialog stores the base number in
// count.
WORD theBase() {
    return gState.count;
}
// The stock belongs to the upper unit's country.
WORD stockCountry() {
    return keyCountry(gState.upper);
}
// The type whose country-0 pool count serves as the transport stock in the base-transport mode.
WORD transportType() {
    return searchUDkind144(0);
}
bool idleOrMerging(WORD key) {
    const BYTE action = getTDstrAction(keyCountry(key), keyTroop(key));
    return action == 0 || action == kMergingAction;
}

// In the men mode a unit's amount is endurance slot 0; in every other mode it is getTDnum.
DWORD unitValue(WORD key) {
    if (menMode()) return getTDendurance(keyCountry(key), keyTroop(key), 0);
    return getTDnum(keyCountry(key), keyTroop(key));
}
DWORD upperValue() {
    if (gState.mode == kMergeBaseTransports) return getBDtrans(theBase());
    if (gState.mode == kMergeBaseStockpile) return getBDcts(theBase());
    return unitValue(gState.upper);
}
// For a stock key the amount is the upper unit's country's reservists in the men mode. Otherwise
// it is that country's pool of the upper unit's type.
DWORD lowerValue() {
    if (gState.mode == kMergeBaseTransports) return getPNnum(0, transportType());
    if (gState.mode == kMergeBaseStockpile) return getCDcPoint(0);
    if (gState.lower != kMergeStockKey) return unitValue(gState.lower);
    if (menMode()) return getCDreservist(stockCountry());
    return getPNnum(stockCountry(), getTDnoUnit(stockCountry(), keyTroop(gState.upper)));
}
// Whether a row has something to show: the base modes always, else a holder (the aircraft stock
// also needs the upper unit, whose type it counts).
bool rowShown(bool upper) {
    if (baseMode()) return true;
    const WORD key = upper ? gState.upper : gState.lower;
    if (key == kMergeNoHolder) return false;
    // The upper row shows whenever it has a holder. The lower row shows for a unit or the men
    // stock, and for the aircraft stock only once an upper unit is picked.
    return upper || isUnit(key) || menMode() || gState.upper != kMergeNoHolder;
}
// Moves need both holders picked, except in the base modes, where both rows are fixed.
bool holdersReady() {
    return baseMode() || (gState.upper != kMergeNoHolder && gState.lower != kMergeNoHolder);
}

// The cap of an aircraft unit in an aircraft merge: aboard a carrier that the partner is not on,
// what the carrier's room still takes.
DWORD carrierCap(WORD key, WORD partner) {
    const WORD country = keyCountry(key);
    const WORD troop = keyTroop(key);
    const WORD carrier = getTDnoCarrier(country, troop);
    // A unit not aboard, or aboard a carrier still being built, is held by the plain cap alone.
    if (carrier == 0 || (carrier & kCarrierIsBuilding) != 0) return kAircraftCap;
    // When both units are on the same carrier, moving aircraft between them leaves its load
    // unchanged, so the plain cap holds.
    if (isUnit(partner) && getTDnoCarrier(keyCountry(partner), keyTroop(partner)) == carrier)
        return kAircraftCap;
    const WORD size = getUDrCarrier(getTDnoUnit(country, troop));
    // A type that takes no room aboard is held by the plain cap alone.
    if (size == 0) return kAircraftCap;
    // The carrier is stored as index plus one. Room is the free capacity divided by the type's
    // size. For example, free 30 with size 3 gives 10 more; with 15 aircraft aboard, min(20, 25)
    // gives a cap of 20.
    const DWORD room = compTDrCarriernonTroop(country, static_cast<WORD>(carrier - 1)) / size;
    return std::min<DWORD>(kAircraftCap, getTDnum(country, troop) + room);
}

// Unit merges and air replenishment fall to the default, the plain aircraft cap.
DWORD upperCap() {
    switch (gState.mode) {
    case kMergeAircraft:
        return carrierCap(gState.upper, gState.lower);
    case kMergeGarrison:
        return kMenCap;
    case kMergeBaseTransports:
        return kBaseTransportCap;
    case kMergeBaseStockpile:
        return kStockpileCap;
    default:
        return kAircraftCap;
    }
}
// The lower cap depends on whether the lower holder is the stock, which takes far more than a
// unit.
DWORD lowerCap() {
    const bool stock = gState.lower == kMergeStockKey;
    switch (gState.mode) {
    case kMergeAircraft:
        return carrierCap(gState.lower, gState.upper);
    case kMergeGarrison:
        return stock ? kReservistCap : kMenCap;
    case kMergeBaseTransports:
        return kTransportStockCap;
    case kMergeBaseStockpile:
        return kPointsCap;
    default:
        return stock ? kAircraftStockCap : kAircraftCap;
    }
}

// The step of a digit button of either row.
DWORD stepOf(int button) {
    // The button's place, counted from the ones button of its row, picks a power of ten; for
    // example, place 2 gives a step of 100. The remainder gives the same place in both rows,
    // because the lower row's buttons follow the upper row's as one run.
    const int digit = (button - kMergeUpperOnes) % kMergeDigitButtons;
    DWORD step = 1;
    for (int i = 0; i < digit; ++i)
        step *= 10;
    return step;
}
bool stepInUpperRow() {
    return gState.stepButton < kMergeLowerOnes;
}

// Saturates at 0xFFFF instead of wrapping.
WORD clampWord(DWORD value) {
    return static_cast<WORD>(std::min<DWORD>(value, 0xFFFF));
}

// An aircraft unit's strength; its endurance follows the aircraft it lost or gained.
void writeAircraft(WORD key, DWORD value) {
    const WORD country = keyCountry(key);
    const WORD troop = keyTroop(key);
    const DWORD old = getTDnum(country, troop);
    const DWORD each = getUDendurance(getTDnoUnit(country, troop));
    // Losing aircraft resets endurance to the per-aircraft value times the new count. For example,
    // per-aircraft 5 and a count going from 6 to 2 gives 10. Gaining adds the per-aircraft value
    // for each new aircraft: endurance 18 going from 4 to 6 aircraft gives 28.
    if (value < old)
        setTDendurance(country, troop, 0, clampWord(each * value));
    else if (value > old)
        setTDendurance(country, troop, 0,
                       clampWord(getTDendurance(country, troop, 0) + each * (value - old)));
    setTDnum(country, troop, static_cast<BYTE>(value));
}

// A holder grown past its start takes the mean experience of what it had and what came in.
void writeExperience(WORD key, DWORD start, WORD ownExp, WORD partnerExp, DWORD now) {
    WORD exp = ownExp;
    // A count-weighted mean. For example, own 60 over a start of 10 and partner 30 over 5 more
    // gives (600 + 150) / 15 = 50. now > start means now is never zero here, and a shrunk or
    // unchanged holder keeps its own experience.
    if (now > start) exp = static_cast<WORD>((ownExp * start + partnerExp * (now - start)) / now);
    setTDexp(keyCountry(key), keyTroop(key), static_cast<BYTE>(exp));
}

// Invalidates every digit button of both rows and both grade buttons, so the owner-draw code
// repaints the values just written.
void redrawDigits(HWND dialog) {
    for (int i = 0; i < 2 * kMergeDigitButtons; ++i)
        InvalidateRect(GetDlgItem(dialog, kMergeUpperOnes + i), nullptr, FALSE);
    InvalidateRect(GetDlgItem(dialog, kMergeUpperGrade), nullptr, FALSE);
    InvalidateRect(GetDlgItem(dialog, kMergeLowerGrade), nullptr, FALSE);
}

// Writes both new totals straight into game data. Cancelling relies on the caller's backup or
// saved values to undo this.
void writeMove(HWND dialog, DWORD upper, DWORD lower) {
    switch (gState.mode) {
    case kMergeBaseTransports:
        setBDtrans(theBase(), static_cast<BYTE>(upper));
        setPNnum(0, transportType(), static_cast<WORD>(lower));
        break;
    case kMergeBaseStockpile:
        setBDcts(theBase(), static_cast<WORD>(upper));
        setCDcPoint(0, lower);
        break;
    default: {
        const bool lowerUnit = isUnit(gState.lower);
        if (menMode()) {
            setTDendurance(keyCountry(gState.upper), keyTroop(gState.upper), 0, static_cast<WORD>(upper));
            if (lowerUnit)
                setTDendurance(keyCountry(gState.lower), keyTroop(gState.lower), 0, static_cast<WORD>(lower));
            else
                setCDreservist(stockCountry(), lower);
        } else {
            writeAircraft(gState.upper, upper);
            if (lowerUnit)
                writeAircraft(gState.lower, lower);
            else
                setPNnum(stockCountry(), getTDnoUnit(stockCountry(), keyTroop(gState.upper)),
                         static_cast<WORD>(lower));
        }
        // Experience is recomputed from the start values and experiences recorded at pick time, so
        // repeated steps do not compound the mean.
        writeExperience(gState.upper, gState.upperStart, gState.upperExp, gState.lowerExp, upper);
        if (lowerUnit)
            writeExperience(gState.lower, gState.lowerStart, gState.lowerExp, gState.upperExp, lower);
        const bool marks = gState.mode == kMergeAirReplenish || gState.mode == kMergeGarrison ||
                           gState.mode == kMergeAircraft;
        // Only when getUDmode() is 0, and only in the three listed modes, a unit whose amount now
        // differs from its pick-time amount is marked kMergingAction.
        if (getUDmode() == 0 && marks) {
            if (upper != gState.upperStart)
                setTDstrAction(keyCountry(gState.upper), keyTroop(gState.upper), kMergingAction);
            if (lowerUnit && lower != gState.lowerStart)
                setTDstrAction(keyCountry(gState.lower), keyTroop(gState.lower), kMergingAction);
        }
        break;
    }
    }
    redrawDigits(dialog);
}

// A base of another country gives back no more than the player put in during this run.
DWORD givable(DWORD upper) {
    // Only a stockpile move from a base of another country is limited to the amount above the
    // stockpile at opening. For example, a start of 100 and a current 130 gives 30. Every other
    // case can give everything.
    if (gState.mode != kMergeBaseStockpile || getBDnoCountry(theBase()) == 0) return upper;
    return upper > gState.stockpileStart ? upper - gState.stockpileStart : 0;
}

void moveUp(HWND dialog, DWORD amount) {
    const DWORD upper = upperValue(), lower = lowerValue();
    // A move that does not fit is refused whole rather than shortened; a zero amount does nothing.
    if (amount == 0 || lower < amount || upper + amount > upperCap()) return;
    writeMove(dialog, upper + amount, lower - amount);
}
void moveDown(HWND dialog, DWORD amount) {
    const DWORD upper = upperValue(), lower = lowerValue();
    if (upper < amount) return;
    // Unlike moveUp, the amount is first shortened to what the base may give; only the lower cap
    // then refuses it whole.
    amount = std::min(amount, givable(upper));
    if (amount == 0 || lower + amount > lowerCap()) return;
    writeMove(dialog, upper - amount, lower + amount);
}

void stepMove(HWND dialog, int button) {
    if (!holdersReady()) return;
    // The left arrow adds the step to the row whose digit is chosen, and the right arrow takes it
    // from that row.
    const bool up = (button == kMergeStepLeft) == stepInUpperRow();
    if (up)
        moveUp(dialog, stepOf(gState.stepButton));
    else
        moveDown(dialog, stepOf(gState.stepButton));
}

void moveAll(HWND dialog, int button) {
    if (!holdersReady()) return;
    const DWORD upper = upperValue(), lower = lowerValue();
    if (button == kMergeAllUp) {
        const DWORD cap = upperCap();
        // Moves as much as fits. For example, upper 12 under a cap of 20 with lower 5 moves 5. No
        // room gives 0, which moveUp ignores.
        moveUp(dialog, std::min(lower, cap > upper ? cap - upper : 0));
    } else {
        const DWORD cap = lowerCap();
        // Bounded by what the base may give and by the room under the lower cap.
        moveDown(dialog, std::min(givable(upper), cap > lower ? cap - lower : 0));
    }
}

// Merging battle units: the receiving unit keeps no more fuel and rounds than the poorer of the two.
void settleUnitMerge() {
    // Only a unit merge of two real units is settled. An unchanged upper amount means nothing
    // moved.
    if (gState.mode != kMergeUnits || !isUnit(gState.upper) || !isUnit(gState.lower)) return;
    const DWORD now = upperValue();
    if (now == gState.upperStart) return;
    // Whichever unit grew is the receiver: if the upper shrank, the lower took its strength.
    const WORD gets = now < gState.upperStart ? gState.lower : gState.upper;
    const WORD gc = keyCountry(gets), gt = keyTroop(gets);
    const WORD uc = keyCountry(gState.upper), ut = keyTroop(gState.upper);
    const WORD lc = keyCountry(gState.lower), lt = keyTroop(gState.lower);
    // Fuel and all three rest slots become the smaller of the two units' current values.
    setTDfuel(gc, gt, std::min(getTDfuel(uc, ut), getTDfuel(lc, lt)));
    for (WORD slot = 0; slot < kFuelAndAmmunitionSlots; ++slot)
        compsetTDrestGun(gc, gt, slot,
                         std::min(compgetTDrestGun(uc, ut, slot), compgetTDrestGun(lc, lt, slot)));
}

std::string unitName(WORD key) {
    const char* name = reinterpret_cast<const char*>(pgetTDsName(keyCountry(key), keyTroop(key)));
    if (name == nullptr) return {};
    // The name field need not end in a NUL, so the copy stops at kTroopNameSize.
    return std::string(name, strnlen(name, kTroopNameSize));
}
std::string groupName(WORD key) {
    char group[kAirCorpsNameSize] = {};
    // The buffer starts zeroed, so the result ends at the first NUL makeTDairGroupName leaves.
    makeTDairGroupName(keyCountry(key), keyTroop(key), group);
    return group;
}
std::string typeName(WORD type) {
    const char* name = reinterpret_cast<const char*>(pgetUDsName(type));
    if (name == nullptr) return {};
    return std::string(name, strnlen(name, kTroopNameSize));
}
std::string stockAircraftLabel() {
    return sj("未配備航空機      ") + typeName(getTDnoUnit(stockCountry(), keyTroop(gState.upper)));
}

// A combo row: the unit with its count.
std::string choiceText(WORD key) {
    char count[16] = {};
    if (key == kMergeStockKey) return menMode() ? sj("予備兵員") : stockAircraftLabel();
    // The count is right-aligned in six columns, so the counts of every row line up.
    std::snprintf(count, sizeof count, "%6u", static_cast<unsigned>(unitValue(key)));
    if (menMode()) return unitName(key) + count + sj("人");
    return groupName(key) + unitName(key) + count + sj("機");
}

// Stops at the list's capacity: a longer candidate list would run past it.
void addChoice(std::vector<WORD>& choices, WORD key) {
    if (choices.size() < kMergeChoiceCapacity) choices.push_back(key);
}

void buildUpperChoices() {
    // Rebuilt each time the upper picker opens. Air replenishment drops the stock and busy units;
    // the men mode drops the stock; other modes take the whole list in order.
    gState.upperChoices.clear();
    for (WORD key : gState.list) {
        if (gState.mode == kMergeAirReplenish && (key == kMergeStockKey || !idleOrMerging(key))) continue;
        if (menMode() && key == kMergeStockKey) continue;
        addChoice(gState.upperChoices, key);
    }
}

bool sameUnitType(WORD a, WORD b) {
    return getTDnoUnit(keyCountry(a), keyTroop(a)) == getTDnoUnit(keyCountry(b), keyTroop(b));
}
bool fitsUnitMerge(WORD key) {
    const WORD u = gState.upper;
    // Units merge only when they are the same type, with the same first gun head and at the same
    // position.
    return sameUnitType(key, u) &&
           getTDkGunHead(keyCountry(key), keyTroop(key), 0) == getTDkGunHead(keyCountry(u), keyTroop(u), 0) &&
           getTDcPosition(keyCountry(key), keyTroop(key)) == getTDcPosition(keyCountry(u), keyTroop(u));
}

void buildLowerChoices() {
    gState.lowerChoices.clear();
    // With no upper pick the lower list stays empty, and the upper unit is never offered as its
    // own partner.
    if (gState.upper == kMergeNoHolder) return;
    for (WORD key : gState.list) {
        if (key == gState.upper) continue;
        bool fits = true;
        switch (gState.mode) {
        case kMergeAirReplenish:
            fits = key == kMergeStockKey || (sameUnitType(key, gState.upper) && idleOrMerging(key));
            break;
        case kMergeUnits:
            fits = key != kMergeStockKey && fitsUnitMerge(key);
            break;
        // The garrison and aircraft modes offer every other key in the list.
        default:
            break;
        }
        if (fits) addChoice(gState.lowerChoices, key);
    }
}

// Picking a holder records what it holds and its experience now.
void pickUpper(WORD key) {
    // A pending unit merge is settled against the old pair before the pick changes, so each
    // pairing's fuel rule is applied once.
    settleUnitMerge();
    gState.upper = key;
    // The start amount and experience recorded here feed writeExperience, givable and the merging
    // marks.
    gState.upperStart = key == kMergeNoHolder ? 0 : upperValue();
    gState.upperExp = isUnit(key) ? getTDexp(keyCountry(key), keyTroop(key)) : 0;
    // In the garrison and aircraft modes the lower pick survives a new upper; in the others it is
    // cleared and must be picked again.
    if (gState.mode != kMergeGarrison && gState.mode != kMergeAircraft) gState.lower = kMergeNoHolder;
    buildLowerChoices();
}
void pickLower(WORD key) {
    settleUnitMerge();
    gState.lower = key;
    // A hidden row records 0, so no amount is read for a holder that is not shown.
    gState.lowerStart = rowShown(false) ? lowerValue() : 0;
    gState.lowerExp = isUnit(key) ? getTDexp(keyCountry(key), keyTroop(key)) : 0;
}

void openingPicks() {
    const std::vector<WORD>& list = gState.list;
    if (baseMode()) {
        // Both keys are set to 0 and never change in these modes. The stockpile at opening is what
        // givable measures against.
        gState.upper = gState.lower = 0;
        gState.upperStart = upperValue();
        gState.lowerStart = lowerValue();
        gState.stockpileStart = getBDcts(theBase());
        return;
    }
    if (list.empty()) return;
    switch (gState.mode) {
    case kMergeAirReplenish: {
        // The first idle or merging unit becomes the upper; the lower is left for the player.
        const auto first = std::find_if(list.begin(), list.end(),
                                        [](WORD key) { return key != kMergeStockKey && idleOrMerging(key); });
        if (first != list.end()) pickUpper(*first);
        break;
    }
    case kMergeGarrison:
    case kMergeUnits:
        // A stock key at the head is skipped for the upper pick.
        if (list[0] != kMergeStockKey)
            pickUpper(list[0]);
        else if (list.size() > 1)
            pickUpper(list[1]);
        // A lower pick is made only when the list starts with a unit; a list headed by the stock
        // leaves the lower unpicked.
        if (gState.mode == kMergeGarrison && list[0] != kMergeStockKey && list.size() > 1) pickLower(list[1]);
        break;
    case kMergeAircraft:
        // The two given units are taken as they stand.
        pickUpper(list[0]);
        if (list.size() > 1) pickLower(list[1]);
        break;
    default:
        break;
    }
}

int digitX(int width, int button) {
    const int digit = (button - kMergeUpperOnes) % kMergeDigitButtons;
    const int shift = baseMode() ? kBaseModeShift : 0;
    // The ones digit sits at width − 88, and each higher place is 8 further left. For example,
    // width 368 at place 2 gives 264, and the base modes add 48.
    return width - 88 - kDigitWidth * digit + shift;
}

// The dialog window. It reads and writes only the shared gState, and holds the small-button bitmap
// between initDialog and destroyDialog.
class MergeReplenishDialog : public PaletteDialog {
  public:
    // Closing the window counts as cancel, with result 0.
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }
    LONG onCommand(WindowMessage& msg) override;
    LONG onDrawItem(WindowMessage& msg) override;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void destroyDialog() override;
    void paint() override;

  private:
    void showRow(bool upper, bool show);
    void openPicker(bool upper);
    void drawDigit(const DRAWITEMSTRUCT* item);
    void drawGrade(const DRAWITEMSTRUCT* item);
    void paintLabels();
    // Acquired in initDialog, released in destroyDialog, and drawn from in onDrawItem.
    HBITMAP faces_ = nullptr;
};

// A row shows either its digits and grade or its combo box, never both. The combo is shown only
// while picking.
void MergeReplenishDialog::showRow(bool upper, bool show) {
    const int first = upper ? kMergeUpperOnes : kMergeLowerOnes;
    for (int i = 0; i < kMergeDigitButtons; ++i)
        ShowWindow(GetDlgItem(own, first + i), show ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(own, upper ? kMergeUpperGrade : kMergeLowerGrade), show ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(own, upper ? kMergeUpperCombo : kMergeLowerCombo), show ? SW_HIDE : SW_SHOW);
}

LONG MergeReplenishDialog::initDialog(WindowMessage&) {
    HWND d = own;
    faces_ = acquireSharedBitmap(kSmallButtonsBitmap);
    SetWindowTextA(d, gState.title.c_str());
    // The step always starts on the upper row's ones button.
    gState.stepButton = kMergeUpperOnes;
    for (int id : {kMergeUpperCombo, kMergeLowerCombo}) {
        SendDlgItemMessageA(d, id, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
        ShowWindow(GetDlgItem(d, id), SW_HIDE);
    }
    // Picks are made before layout so that the first paint already has holders to show.
    openingPicks();

    const int w = mergeDialogWidth(gState.mode);
    placeDialog(d, gAt.x, gAt.y, w, kMergeDialogHeight, 0x01 | 0x02 | 0x10);
    const int gradeShift = baseMode() ? kBaseModeShift : 0;
    std::vector<DlgItemRow> rows = {
        {kMergeUpperCombo, 16, kUpperY, w - 32, kDropHeight},
        {kMergeLowerCombo, 16, kLowerY, w - 32, kDropHeight},
        {kMergeUpperPick, w - 32, kUpperY + 1, kArrowSize, kArrowSize},
        {kMergeLowerPick, w - 32, kLowerY + 1, kArrowSize, kArrowSize},
        {kMergeUpperGrade, w - 48 + gradeShift, kUpperY, kGradeWidth, kRowHeight},
        {kMergeLowerGrade, w - 48 + gradeShift, kLowerY, kGradeWidth, kRowHeight},
        {kMergeAllUp, w - 144, 40, kArrowSize, kArrowSize},
        {kMergeStepLeft, w - 118, 40, kArrowSize, kArrowSize},
        {kMergeStepRight, w - 92, 40, kArrowSize, kArrowSize},
        {kMergeAllDown, w - 66, 40, kArrowSize, kArrowSize},
        {kMergeDecide, w - 120, 94, 52, 18},
        {kMergeCancel, w - 64, 94, 52, 18},
    };
    for (int i = 0; i < kMergeDigitButtons; ++i) {
        rows.push_back(
            {kMergeUpperOnes + i, digitX(w, kMergeUpperOnes + i), kUpperY, kDigitWidth, kRowHeight});
        rows.push_back(
            {kMergeLowerOnes + i, digitX(w, kMergeLowerOnes + i), kLowerY, kDigitWidth, kRowHeight});
    }
    layoutDlgItems(d, rows.data(), static_cast<int>(rows.size()));
    // Base rows have no grade and no picker, because both holders are fixed.
    if (baseMode())
        for (int id : {kMergeUpperGrade, kMergeLowerGrade, kMergeUpperPick, kMergeLowerPick})
            ShowWindow(GetDlgItem(d, id), SW_HIDE);
    // An aircraft merge keeps its given pair, so the pickers are hidden.
    if (gState.mode == kMergeAircraft)
        for (int id : {kMergeUpperPick, kMergeLowerPick})
            ShowWindow(GetDlgItem(d, id), SW_HIDE);
    return 1;
}

void MergeReplenishDialog::destroyDialog() {
    // Settles the last pairing on every close. After a cancel the caller's backup puts the data
    // back.
    settleUnitMerge();
    if (faces_ != nullptr) releaseSharedBitmap(kSmallButtonsBitmap);
    faces_ = nullptr;
    gState.upperChoices.clear();
    gState.lowerChoices.clear();
}

void MergeReplenishDialog::openPicker(bool upper) {
    // Only the upper list is rebuilt here; the lower list is the one built at the last upper pick.
    if (upper) buildUpperChoices();
    const std::vector<WORD>& choices = upper ? gState.upperChoices : gState.lowerChoices;
    const WORD current = upper ? gState.upper : gState.lower;
    const int combo = upper ? kMergeUpperCombo : kMergeLowerCombo;
    SendDlgItemMessageA(own, combo, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const std::string text = choiceText(choices[i]);
        SendDlgItemMessageA(own, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (choices[i] == current) selected = static_cast<int>(i);
    }
    // When the current holder is not in the list, the index stays −1 and the combo shows no
    // selection.
    SendDlgItemMessageA(own, combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    showRow(upper, false);
    SendDlgItemMessageA(own, combo, CB_SHOWDROPDOWN, TRUE, 0);
}

LONG MergeReplenishDialog::onCommand(WindowMessage& msg) {
    const int id = LOWORD(msg.wParam);
    const WORD code = HIWORD(msg.wParam);
    if (id == kMergeUpperCombo || id == kMergeLowerCombo) {
        const bool upper = id == kMergeUpperCombo;
        if (code == CBN_SELCHANGE) {
            const auto index = static_cast<int>(SendDlgItemMessageA(own, id, CB_GETCURSEL, 0, 0));
            const std::vector<WORD>& choices = upper ? gState.upperChoices : gState.lowerChoices;
            // Selections outside the stored choices are ignored.
            if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return 1;
            if (upper)
                pickUpper(choices[static_cast<std::size_t>(index)]);
            else
                pickLower(choices[static_cast<std::size_t>(index)]);
            // A new pick moves the step back to the upper ones digit.
            gState.stepButton = kMergeUpperOnes;
            InvalidateRect(own, nullptr, FALSE);
            redrawDigits(own);
        } else if (code == CBN_CLOSEUP) {
            showRow(upper, true);
            InvalidateRect(own, nullptr, FALSE);
        }
        return 1;
    }
    // A digit button only chooses the step; both the old and the new step buttons are repainted to
    // move the highlight.
    if (id >= kMergeUpperOnes && id < kMergeLowerOnes + kMergeDigitButtons) {
        InvalidateRect(GetDlgItem(own, gState.stepButton), nullptr, FALSE);
        gState.stepButton = id;
        InvalidateRect(GetDlgItem(own, id), nullptr, FALSE);
        return 1;
    }
    switch (id) {
    case kMergeUpperPick:
        openPicker(true);
        break;
    case kMergeLowerPick:
        openPicker(false);
        break;
    case kMergeStepLeft:
    case kMergeStepRight:
        stepMove(own, id);
        break;
    case kMergeAllUp:
    case kMergeAllDown:
        moveAll(own, id);
        break;
    // Only result 1 keeps the changes and lets emptied troops be destroyed.
    case kMergeDecide:
        closeWindow(*this, 1);
        break;
    case kMergeCancel:
        closeWindow(*this, 0);
        break;
    default:
        break;
    }
    return 1;
}

void MergeReplenishDialog::drawDigit(const DRAWITEMSTRUCT* item) {
    const int id = static_cast<int>(item->CtlID);
    const bool upper = id < kMergeLowerOnes;
    char text[16] = {' ', ' ', ' ', ' ', ' ', ' ', '\0'};
    if (rowShown(upper))
        std::snprintf(text, sizeof text, "%6u", static_cast<unsigned>(upper ? upperValue() : lowerValue()));
    const int digit = (id - kMergeUpperOnes) % kMergeDigitButtons;
    const std::size_t length = std::strlen(text);
    // The ones digit is the last character; a value wider than six shows its last six.
    const char c =
        static_cast<std::size_t>(digit) < length ? text[length - 1 - static_cast<std::size_t>(digit)] : ' ';
    const char one[2] = {c, '\0'};
    // The step digit reads dark on its highlight.
    const bool step = id == gState.stepButton;
    ButtonDC scope(item->hDC);
    fillBox(0, 0, kDigitWidth, kRowHeight, step ? kStepLit : kDialogPanel);
    drawText(0, 2, one, step ? kPanelBlack : kPaletteWhite);
}

void MergeReplenishDialog::drawGrade(const DRAWITEMSTRUCT* item) {
    const WORD key = item->CtlID == kMergeUpperGrade ? gState.upper : gState.lower;
    ButtonDC scope(item->hDC);
    fillBox(0, 0, kGradeWidth, kRowHeight, kDialogPanel);
    // A stock or empty row gets only the blank panel.
    if (isUnit(key)) drawText(4, 2, getTDexpGrade(keyCountry(key), keyTroop(key)), kPaletteWhite);
}

LONG MergeReplenishDialog::onDrawItem(WindowMessage& msg) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam);
    if (item == nullptr) return 1;
    const int id = static_cast<int>(item->CtlID);
    // Each face is an 18-pixel cell of the shared bitmap, chosen by its x offset.
    auto face = [&](int x) { drawBitmapButton(item, faces_, x, 0, x, kArrowSize, kArrowSize, kArrowSize); };
    switch (id) {
    case kMergeAllUp:
        face(0);
        break;
    case kMergeStepLeft:
        face(18);
        break;
    case kMergeStepRight:
    // Both pickers reuse the face of the right step arrow.
    case kMergeUpperPick:
    case kMergeLowerPick:
        face(36);
        break;
    case kMergeAllDown:
        face(54);
        break;
    case kMergeUpperGrade:
    case kMergeLowerGrade:
        drawGrade(item);
        break;
    default:
        if (id >= kMergeUpperOnes && id < kMergeLowerOnes + kMergeDigitButtons)
            drawDigit(item);
        else
            drawOwnerButton(item);
        break;
    }
    return 1;
}

void MergeReplenishDialog::paintLabels() {
    const WORD base = theBase();
    switch (gState.mode) {
    case kMergeGarrison:
        for (bool upper : {true, false}) {
            const int y = upper ? 18 : 64;
            const WORD key = upper ? gState.upper : gState.lower;
            if (key == kMergeStockKey) {
                drawText(16, y, sj("予備兵員"), kPaletteWhite);
                drawText(160, y, sj("人"), kPaletteWhite);
            } else if (key != kMergeNoHolder) {
                // Unit names are cut at the field width, because the stored name need not be
                // NUL-terminated.
                drawTextN(16, y, unitName(key).c_str(), kPaletteWhite, static_cast<int>(kTroopNameSize));
                drawText(160, y, sj("人練"), kPaletteWhite);
            }
        }
        break;
    case kMergeBaseTransports:
    case kMergeBaseStockpile: {
        const char* code = reinterpret_cast<const char*>(pgetBDnamebase(base));
        // Only the first three bytes of the base name are drawn.
        if (code != nullptr) drawTextN(16, 16, code, kPaletteWhite, 3);
        const bool transports = gState.mode == kMergeBaseTransports;
        drawText(40, 16, sj(transports ? "基地輸送船      隻" : "基地備蓄Ｐ      Ｐ"), kPaletteWhite);
        drawText(16, 64, sj(transports ? "未配備輸送船       隻" : "国力Ｐ             Ｐ"), kPaletteWhite);
        break;
    }
    default:
        if (gState.upper != kMergeNoHolder) {
            drawText(16, 18, groupName(gState.upper).c_str(), kPaletteWhite);
            drawTextN(32, 41, unitName(gState.upper).c_str(), kPaletteWhite,
                      static_cast<int>(kTroopNameSize));
            drawText(288, 18, sj("機"), kPaletteWhite);
            drawText(304, 18, sj("練"), kPaletteWhite);
        }
        if (gState.lower == kMergeStockKey && gState.upper != kMergeNoHolder) {
            drawText(16, 64, stockAircraftLabel().c_str(), kPaletteWhite);
            drawText(288, 64, sj("機"), kPaletteWhite);
        } else if (isUnit(gState.lower)) {
            drawText(16, 64, groupName(gState.lower).c_str(), kPaletteWhite);
            drawText(288, 64, sj("機"), kPaletteWhite);
            drawText(304, 64, sj("練"), kPaletteWhite);
        }
        break;
    }
}

// Width of the panel behind each row's label, by mode.
int labelBoxWidth() {
    if (baseMode()) return 168;
    return menMode() ? 192 : 320;
}

// Repaints the background and both label panels before the labels, because the labels are drawn
// without their own backgrounds.
void MergeReplenishDialog::paint() {
    const int w = mergeDialogWidth(gState.mode);
    fillWinBack(0, 0, w, kMergeDialogHeight);
    fillBox(16, kUpperY, labelBoxWidth(), kRowHeight, kDialogPanel);
    fillBox(16, kLowerY, labelBoxWidth(), kRowHeight, kDialogPanel);
    paintLabels();
}

DialogTemplate mergeReplenishTemplate() {
    DialogTemplate t;
    t.id = kMergeReplenishTemplate;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("合流/補充");
    // The template is sized for the air-replenish mode; initDialog resizes and lays out every
    // control per mode.
    t.width = mergeDialogWidth(kMergeAirReplenish);
    t.height = kMergeDialogHeight;
    const DWORD button = BS_OWNERDRAW | WS_VISIBLE;
    const DWORD combo = WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    t.items.push_back({"COMBOBOX", kMergeUpperCombo, "", combo, 0, 0, 0, 336, kDropHeight});
    t.items.push_back({"COMBOBOX", kMergeLowerCombo, "", combo, 0, 0, 0, 336, kDropHeight});
    // Every button id from the upper picker to the lower grade is created here except the two
    // captioned ones, which follow with their texts.
    for (int id = kMergeUpperPick; id <= kMergeLowerGrade; ++id)
        if (id != kMergeDecide && id != kMergeCancel)
            t.items.push_back({"BUTTON", id, "", button, 0, 0, 0, 8, 8});
    t.items.push_back({"BUTTON", kMergeDecide, sj("決定"), button, 0, 0, 0, 52, 18});
    t.items.push_back({"BUTTON", kMergeCancel, sj("取消"), button, 0, 0, 0, 52, 18});
    return t;
}

// Registered during static initialization, so runDialog can find the template by
// kMergeReplenishTemplate.
const DialogTemplateRegistration gMergeReplenishTemplate{mergeReplenishTemplate()};

// Destroys a troop left with nothing; in a battle its cells are drawn again first.
void destroyEmptied(WORD country, WORD troop) {
    if (getUDmode() == 1) {
        WORD at[2] = {};
        getTDposition(country, troop, at);
        setMCredrowAround(at[0], at[1]);
    }
    killTroopData(country, troop, 1);
}

// A run of the dialog between a backup of the country's data and its end: kept on 決定, else put
// back.
template <typename Run> int withBackup(WORD country, Run run) {
    backupGameData(country);
    const int result = run();
    // The backup is ended with 0 only for result 1.
    endBackupGameData(country, result == 1 ? 0 : 1);
    return result;
}

void setMode(BYTE mode, const std::string& title) {
    gState.mode = mode;
    gState.title = title;
}

// Adds the first n found keys, leaving out skip. The unit itself is already in the list, and
// kMergeNoHolder is passed when nothing needs skipping.
void appendKeys(std::vector<WORD>& list, const std::vector<WORD>& found, int n, WORD skip) {
    for (int i = 0; i < n; ++i)
        if (found[static_cast<std::size_t>(i)] != skip) list.push_back(found[static_cast<std::size_t>(i)]);
}

} // namespace

MergeReplenishState& mergeReplenishState() {
    return gState;
}

// Per-mode client width, shared by the template, initDialog and paint.
int mergeDialogWidth(BYTE mode) {
    if (mode == kMergeGarrison) return 240;
    if (mode == kMergeBaseTransports || mode == kMergeBaseStockpile) return 200;
    return 368;
}

int openMergeReplenishDialog(HWND owner, int x, int y, const WORD* list, int count) {
    // The mode and title set by setMode survive the reset; everything else starts fresh for each
    // run.
    const BYTE mode = gState.mode;
    std::string title = gState.title;
    gState = MergeReplenishState{};
    setMode(mode, title);
    if (baseMode()) {
        // In the base modes count carries the base number and list is unused.
        gState.count = static_cast<WORD>(count);
    } else if (list != nullptr && count > 0) {
        gState.list.assign(list, list + count);
        gState.count = static_cast<WORD>(count);
    }
    gState.upperChoices.reserve(kMergeChoiceCapacity);
    gState.lowerChoices.reserve(kMergeChoiceCapacity);
    gAt = POINT{x, y};
    MergeReplenishDialog dialog;
    const LONG result = runDialog(dialog, owner, kMergeReplenishTemplate);
    // runDialog returning −1 ends the game.
    if (result == -1) abortGameOnError();
    if (result == 1 && !baseMode()) {
        for (WORD key : gState.list) {
            if (!isUnit(key)) continue;
            const WORD c = keyCountry(key), t = keyTroop(key);
            if (checkTDexistence(c, t) == 0) continue;
            // After a decide, every listed troop that still exists but holds nothing is destroyed.
            const DWORD left = menMode() ? getTDendurance(c, t, 0) : getTDnum(c, t);
            if (left == 0) destroyEmptied(c, t);
        }
    }
    return static_cast<int>(result);
}

int replenishAirOrGarrison(HWND owner, int x, int y, WORD base, WORD country, WORD troop) {
    return withBackup(country, [&] {
        const WORD self = makeUnitKey(country, troop);
        // The list starts with the stock and the unit itself, then the other units at the base,
        // with the unit itself left out of those.
        std::vector<WORD> list{kMergeStockKey, self};
        // One buffer serves every lookup; each call's count says how much of it is valid.
        std::vector<WORD> found(kTroopListCapacity);
        // A division gets the garrison mode with the ground units at the base; any other unit gets
        // air replenishment with both air lists.
        if (getUDtype(getTDnoUnit(country, troop)) == kDivisionKind) {
            appendKeys(list, found, getTDlistGroundAtBase(country, base, found), self);
            setMode(kMergeGarrison, sj("守備隊補充"));
        } else {
            appendKeys(list, found, getTDlistAirKind0AtBase(country, base, found), self);
            appendKeys(list, found, getTDlistAirKind1AtBase(country, base, found), self);
            setMode(kMergeAirReplenish, sj("航空機補充"));
        }
        return openMergeReplenishDialog(owner, x, y, list.data(), static_cast<int>(list.size()));
    });
}

int replenishAirUnitsAtBase(HWND owner, const char* title, int x, int y, WORD base) {
    // Lists only country 0's first air list at the base, after the aircraft stock.
    return withBackup(0, [&] {
        std::vector<WORD> list{kMergeStockKey};
        std::vector<WORD> found(kTroopListCapacity);
        appendKeys(list, found, getTDlistAirKind0AtBase(0, base, found), kMergeNoHolder);
        setMode(kMergeAirReplenish, title != nullptr ? title : "");
        return openMergeReplenishDialog(owner, x, y, list.data(), static_cast<int>(list.size()));
    });
}

int replenishBaseTransports(HWND owner, int x, int y, WORD base) {
    // No backup is taken here; the base's transports and country 0's pool are saved and written
    // back unless the result is 1.
    const BYTE transports = getBDtrans(base);
    const WORD type = transportType();
    const WORD stock = getPNnum(0, type);
    setMode(kMergeBaseTransports, sj("輸送船補充"));
    const int result = openMergeReplenishDialog(owner, x, y, nullptr, base);
    if (result != 1) {
        setBDtrans(base, transports);
        setPNnum(0, type, stock);
    }
    return result;
}

int replenishBaseStockpile(HWND owner, int x, int y, WORD base) {
    const WORD stockpile = getBDcts(base);
    const DWORD points = getCDcPoint(0);
    setMode(kMergeBaseStockpile, sj("備蓄Ｐ補充"));
    int result = openMergeReplenishDialog(owner, x, y, nullptr, base);
    // A decide that leaves the base stockpile unchanged counts as a cancel, and the saved values
    // are written back.
    if (result == 1 && getBDcts(base) == stockpile) result = 0;
    if (result != 1) {
        setBDcts(base, stockpile);
        setCDcPoint(0, points);
    }
    return result;
}

int openTroopMergeDialog(HWND owner, const char* title, int x, int y, const WORD* list, int count) {
    // The backup covers the first key's country, or country 0 for an empty list.
    const WORD country = list != nullptr && count > 0 ? keyCountry(list[0]) : 0;
    return withBackup(country, [&] {
        setMode(kMergeUnits, title != nullptr ? title : "");
        return openMergeReplenishDialog(owner, x, y, list, count);
    });
}

int mergeTDunits(HWND owner, WORD first, WORD second) {
    // A stock key cannot lead a merge, and 0 is returned at once.
    if (first == kMergeStockKey) return 0;
    const WORD country = keyCountry(first);
    // With this bit set, the first key names a carrier in its low bits, and a new empty unit of
    // the second unit's type is made aboard it.
    const bool newUnit = (first & kNewCarriedUnitBit) != 0;
    const WORD type = getTDnoUnit(keyCountry(second), keyTroop(second));
    // Without a free troop number nothing opens and 0 is returned.
    if (newUnit && getTDnullNo(country, getUDtype(type)) == kNoTroopNumber) return 0;
    return withBackup(country, [&] {
        WORD upper = first;
        if (newUnit) {
            const WORD troop = newTroopData(country, kAboardCorps, type);
            if (troop == kNoTroopNumber) return 0;
            setTDnum(country, troop, 0);
            setTDendurance(country, troop, 0, 0);
            setTDnoCorps(country, troop, kAboardCorps);
            setTDtype(country, troop, kAboardType);
            // The carrier is stored as index plus one, matching the carrier − 1 in carrierCap.
            setTDnoCarrier(country, troop, static_cast<WORD>((first & (kNewCarriedUnitBit - 1)) + 1));
            upper = makeUnitKey(country, troop);
        }
        if (getUDtype(getTDnoUnit(country, keyTroop(upper))) == kDivisionKind)
            setMode(kMergeGarrison, sj("師団合流"));
        else
            setMode(kMergeAircraft, sj("航空機合流"));
        RECT r{};
        // Places the dialog a quarter of the way in from the owner's top-left, falling back to the
        // main window.
        GetWindowRect(owner != nullptr ? owner : mainWindow(), &r);
        const WORD list[2] = {upper, second};
        const int result = openMergeReplenishDialog(owner, r.left + (r.right - r.left) / 4,
                                                    r.top + (r.bottom - r.top) / 4, list, 2);
        // Either unit left with a count of zero is destroyed, whatever the result. A cancelled run
        // is undone afterwards by the backup.
        for (WORD key : list)
            if (checkTDexistence(keyCountry(key), keyTroop(key)) == 1 &&
                getTDnum(keyCountry(key), keyTroop(key)) == 0)
                destroyEmptied(keyCountry(key), keyTroop(key));
        return result;
    });
}
