/*
 * Runs the events that other countries start toward the player, and shows their dialogs. Each
 * entry point checks the country table, the player's state and random draws, then calls a dialog
 * through gDialogs. gDialogs is a table of function pointers that holds the show functions below
 * unless a test has replaced it. The answer is written back into the tables as a surrender result,
 * a stored promise date, a confidence change or a new relation. requestAid and askPlayerForAid
 * share the aid promise date, whose minute field carries the asking country.
 */
#include "nations/diplomacy_events.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "Class/bitmap_ok_dialog.h"
#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "nations/computer_phases.h"
#include "nations/diplomacy_menu.h"
#include "nations/diplomatic_acts.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "strategy/map_marks.h"
#include "strategy/stay_troops.h"

namespace {

// These are the show functions the event code calls when no test has replaced them.
constexpr DiplomacyEventDialogs kRealDialogs = {
    .showSurrenderDemand = showSurrenderDemand,
    .showAircraftGift = showAircraftGift,
    .showAidRequest = showAidRequest,
    .showRelationNews = showRelationNews,
};
DiplomacyEventDialogs gDialogs = kRealDialogs;
// A reset of values puts the real dialogs back, so a replacement made by a test does not outlive
// that reset.
const StateReset kStateReset(ResetStage::Values, [] { gDialogs = kRealDialogs; });

constexpr int kConfidenceFloor = -99;
constexpr int kConfidenceCeiling = 99;

// A country counts only when its index is below the scenario's country count and its entered flag
// is 1; every event below checks this first.
bool inUse(WORD country) {
    return country < getSDnumCountry() && checkCDenter(country) == 1;
}

void addConfidence(WORD a, WORD b, int change) {
    // Confidence is kept within -99..99 so it fits the signed char store: 98 plus a gain of 2
    // stays at 99, and -97 minus 5 stays at -99.
    const int c = std::clamp(getCDconf(a, b) + change, kConfidenceFloor, kConfidenceCeiling);
    setCDconf(a, b, static_cast<signed char>(c));
}

// Relations are stored once for each direction, so both entries are written to keep the pair in
// step.
void setRelationBothWays(WORD a, WORD b, BYTE relation) {
    setCDdiplo(a, b, relation);
    setCDdiplo(b, a, relation);
}

// The first n bytes of the country's name (no trailing blanks).
std::string nameBytes(WORD country, std::size_t n) {
    const BYTE* name = pgetCDnameCountry(country);
    if (name == nullptr) return {};
    // Exactly n bytes are copied and then cut at the first zero byte, so a shorter name ends
    // early; trailing blanks are dropped after that.
    std::string text(reinterpret_cast<const char*>(name), n);
    text.resize(std::strlen(text.c_str()));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// ---- the player's weakness ----

constexpr WORD kWeakMorale = 10;
constexpr int kFewBases = 3;
constexpr int kFewTroops = 10;

// Counts the bases that are in use and owned by country 0.
int countPlayerBases() {
    int n = 0;
    for (WORD b = 0; b < getSDnumBase(); ++b)
        if (checkBDenter(b) == 1 && getBDnoCountry(b) == 0) ++n;
    return n;
}

// Existing troops of the player, counted up to one past the limit.
int countPlayerTroops() {
    int n = 0;
    // The loop stops once n passes kFewTroops, because only whether the count is at most 10
    // matters; a larger army therefore reports 11.
    for (WORD t = 0; t < getMaxTroop(0) && n <= kFewTroops; ++t)
        if (checkTDexistence(0, t) == 1) ++n;
    return n;
}

// Any one of the three tests is enough, and the later counts are skipped when morale or bases
// already decide.
bool playerIsWeak() {
    return getCDmPoint(0) <= kWeakMorale || countPlayerBases() <= kFewBases ||
           countPlayerTroops() <= kFewTroops;
}

// ---- the dialogs ----

constexpr int kWideWidth = 408;
constexpr int kNarrowWidth = 376;
constexpr int kHeight = 112;
constexpr WORD kAdvisor = 25;
constexpr WORD kEnvoy = 26;

void paintPanel(HWND own) {
    RECT r{};
    GetClientRect(own, &r);
    fillBox(0, 0, r.right - r.left, r.bottom - r.top, kDialogPanel);
}

// A -1 from runDialog ends the game through abortGameOnError; otherwise the dialog's end code goes
// to result when a pointer is given.
void runModal(WindowObject& dialog, HWND parent, int id, LONG* result = nullptr) {
    const LONG answer = runDialog(dialog, parent, id);
    if (answer == -1) abortGameOnError();
    if (result != nullptr) *result = answer;
}

class SurrenderDemandDialog : public PaletteDialog {
  public:
    explicit SurrenderDemandDialog(WORD country) : country_(country) {}

    // Accept ends the dialog with 1 and refuse with 0; every other command is swallowed.
    LONG onCommand(WindowMessage& msg) override {
        const int id = LOWORD(msg.wParam);
        if (id == kSurrenderAcceptButton || id == kSurrenderRefuseButton)
            closeWindow(*this, id == kSurrenderAcceptButton ? 1 : 0);
        return 1;
    }
    LONG onClose(WindowMessage&) override { return 1; } // only the buttons answer

  protected:
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, kWideWidth, kHeight, 0x8003003);
        return 1;
    }
    void paint() override {
        paintPanel(own);
        drowADgraph(16, 16, kAdvisor, 1);
        drowFlag(104, 18, country_);
        drawText(120, 16, nameBytes(country_, 2).c_str(), kHighlight);
        drawText(248, 16, sj("が"), kDialogText);
        drawText(104, 32, sj("我が国に降伏を勧告してきました。"), kDialogText);
        drawText(104, 48, sj("いかがなされますか？"), kDialogText);
    }

  private:
    WORD country_;
};

class AircraftGiftDialog : public BitmapOkDialog {
  public:
    AircraftGiftDialog(WORD country, WORD type, WORD count)
        : BitmapOkDialog(kAircraftGiftOkButton), country_(country), type_(type), count_(count) {}

  protected:
    // The OK button is moved to its place and given its bitmap before the dialog shows.
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, kWideWidth, kHeight, 0x8003003);
        const DlgItemRow ok{kAircraftGiftOkButton, 360, 82, 36, 18};
        layoutDlgItems(own, &ok, 1);
        takeButtonBitmap();
        return 1;
    }
    void paint() override {
        paintPanel(own);
        drowADgraph(16, 16, kEnvoy, 1);
        drowFlag(104, 18, country_);
        drawText(120, 16, nameBytes(country_, 4).c_str(), kHighlight);
        drawText(152, 16, sj("から"), kDialogText);
        // The first line shows the type's category name and the second the unit's own name, cut to
        // 20 bytes; when pgetUDsName gives null the second line is left out.
        drawText(104, 32, getUnitTypeName(getUDtype(type_)), kDialogText);
        if (const BYTE* name = pgetUDsName(type_))
            drawTextN(120, 48, reinterpret_cast<const char*>(name), kHighlight, 20);
        char count[16];
        // The count is printed two wide, so a gift of 7 shows a blank before the digit.
        std::snprintf(count, sizeof count, sj("を%2u機"), static_cast<unsigned>(count_));
        drawText(104, 64, count, kDialogText);
        drawText(152, 64, sj("頂きました。"), kDialogText);
    }

  private:
    WORD country_;
    WORD type_;
    WORD count_;
};

// Asked (mode 0): 約束する turns the text into the order given and leaves only the close button,
// which then closes with the promise; 断る closes with none. The reminder and the loss of trust
// show only the close button.
class AidRequestDialog : public BitmapOkDialog {
  public:
    AidRequestDialog(WORD country, int mode)
        : BitmapOkDialog(kAidCloseButton), country_(country), mode_(mode) {}

    LONG onCommand(WindowMessage& msg) override {
        const int id = LOWORD(msg.wParam);
        // Commands from a hidden button are ignored, so the close button cannot end the asked
        // dialog before a choice, and the promise buttons do nothing in the other modes.
        if (!IsWindowVisible(GetDlgItem(own, id))) return 1;
        // Promising does not close the dialog: the buttons swap, and the repaint shows the order
        // text; the close button then ends with 1 because promised_ is set.
        if (id == kAidPromiseButton) {
            promised_ = true;
            show(kAidPromiseButton, false);
            show(kAidRefuseButton, false);
            show(kAidCloseButton, true);
            InvalidateRect(own, nullptr, FALSE);
        } else if (id == kAidRefuseButton) {
            closeWindow(*this, 0);
        } else if (id == kAidCloseButton) {
            closeWindow(*this, promised_ ? 1 : 0);
        }
        return 1;
    }
    // Clicks on the panel and the close request are both swallowed, so only the buttons end this
    // dialog.
    LONG onLButtonDown(WindowMessage&) override { return 1; }
    LONG onClose(WindowMessage&) override { return 1; }

  protected:
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, kWideWidth, kHeight, 0x8003003);
        const DlgItemRow close{kAidCloseButton, 360, 82, 36, 18};
        layoutDlgItems(own, &close, 1);
        takeButtonBitmap();
        // In the reminder and trust-lost modes only close shows, and it ends with 0 there because
        // promised_ stays false.
        const bool asked = mode_ == kAidAsked;
        show(kAidPromiseButton, asked);
        show(kAidRefuseButton, asked);
        show(kAidCloseButton, !asked);
        return 1;
    }
    void paint() override {
        paintPanel(own);
        drowADgraph(16, 16, kAdvisor, 1);
        if (promised_) {
            drawText(104, 16, sj("では、その様に通達いたします。"), kDialogText);
            return;
        }
        // In asked mode the flag sits further right, after the words that open the first line.
        drowFlag(mode_ == kAidAsked ? 168 : 104, 18, country_);
        static const char* const kLines[3][2] = {
            {"同盟国の  %sが援助を要請して", "おりますがどういたしますか？"},
            {"  %sから援助の催促がきていますが。", ""},
            {"  %sの我が国に対する信頼が", "低下した模様です。"},
        };
        // A mode outside 0..2 uses the nearest line pair instead of indexing past the table.
        const int m = std::clamp(mode_, 0, 2);
        char first[96];
        // The %s of the first line takes the first four bytes of the country's name.
        std::snprintf(first, sizeof first, sj(kLines[m][0]), nameBytes(country_, 4).c_str());
        drawText(104, 16, first, kDialogText);
        drawText(104, 32, sj(kLines[m][1]), kDialogText);
    }

  private:
    void show(int id, bool shown) { ShowWindow(GetDlgItem(own, id), shown ? SW_SHOW : SW_HIDE); }

    WORD country_;
    int mode_;
    bool promised_ = false;
};

class RelationNewsDialog : public BitmapOkDialog {
  public:
    RelationNewsDialog(WORD country, int mode)
        : BitmapOkDialog(kRelationNewsOkButton), country_(country), mode_(mode) {}

    LONG onLButtonDown(WindowMessage&) override { return 1; }
    // A left click anywhere on the panel closes the dialog with 1 on release; the press itself is
    // swallowed.
    LONG onLButtonUp(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, kNarrowWidth, kHeight, 0x8003003);
        const DlgItemRow ok{kRelationNewsOkButton, 328, 82, 36, 18};
        layoutDlgItems(own, &ok, 1);
        takeButtonBitmap();
        return 1;
    }
    void paint() override {
        paintPanel(own);
        drowADgraph(16, 16, kAdvisor, 1);
        drowFlag(104, 18, country_);
        drawText(120, 16, nameBytes(country_, 2).c_str(), kHighlight);
        const bool war = mode_ == kWarDeclared;
        drawText(144, 16, war ? sj("が我が国に対して") : sj("が我が国との同盟の"), kDialogText);
        drawText(104, 32, war ? sj("宣戦を布告してきました。") : sj("破棄を通達してきました。"), kDialogText);
    }

  private:
    WORD country_;
    int mode_;
};

// All four event dialogs share this frame and height; only the width and the buttons differ.
DialogTemplate eventTemplate(int id, int width, std::vector<DialogItemTemplate> items) {
    DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = width;
    t.height = kHeight;
    t.items = std::move(items);
    return t;
}

// Text buttons sit at y 80 and are 68 wide; bitmap buttons sit at y 82 and are 36 wide, matching
// the rows that the dialogs lay out in initDialog.
DialogItemTemplate textButton(int id, const char* label, int x) {
    return {"BUTTON", id, sj(label), BS_OWNERDRAW | WS_VISIBLE | WS_CHILD, 0, x, 80, 68, 18};
}
DialogItemTemplate bitmapButton(int id, int x) {
    return {"BUTTON", id, "OK", BS_OWNERDRAW | WS_VISIBLE | WS_CHILD, 0, x, 82, 36, 18};
}

// These templates are registered as static objects so that runDialog can build each dialog from
// its id; button ids repeat across templates because each id is looked up within its own dialog.
const DialogTemplateRegistration kEventTemplates[] = {
    DialogTemplateRegistration{eventTemplate(kSurrenderDemandTemplate, kWideWidth,
                                             {textButton(kSurrenderAcceptButton, "降伏する", 216),
                                              textButton(kSurrenderRefuseButton, "拒否する", 296)})},
    DialogTemplateRegistration{
        eventTemplate(kAircraftGiftTemplate, kWideWidth, {bitmapButton(kAircraftGiftOkButton, 360)})},
    DialogTemplateRegistration{
        eventTemplate(kAidRequestTemplate, kWideWidth,
                      {textButton(kAidPromiseButton, "約束する", 216),
                       textButton(kAidRefuseButton, "断る", 296), bitmapButton(kAidCloseButton, 360)})},
    DialogTemplateRegistration{
        eventTemplate(kRelationNewsTemplate, kNarrowWidth, {bitmapButton(kRelationNewsOkButton, 328)})},
};

// Writes the event's label and up to 16 bytes of the country's name to the debugger output.
void logShown(const char* what, WORD country) {
    OutputDebugStringA((std::string(what) + nameBytes(country, 16)).c_str());
}

} // namespace

void setDiplomacyEventDialogsForTest(const DiplomacyEventDialogs* dialogs) {
    // The struct is copied, so the caller's table need not outlive the call; null restores the
    // real show functions.
    gDialogs = dialogs != nullptr ? *dialogs : kRealDialogs;
}

int showSurrenderDemand(HWND parent, WORD country) {
    logShown(sj("surrender demand: "), country);
    SurrenderDemandDialog dialog(country);
    LONG answer = 0;
    runModal(dialog, parent, kSurrenderDemandTemplate, &answer);
    // Any answer but 1 counts as a refusal.
    return answer == 1 ? 1 : 0;
}

void showAircraftGift(HWND parent, WORD country, WORD type, WORD count) {
    logShown(sj("aircraft gift: "), country);
    AircraftGiftDialog dialog(country, type, count);
    runModal(dialog, parent, kAircraftGiftTemplate);
}

int showAidRequest(HWND parent, WORD country, int mode) {
    logShown(mode == kAidAsked ? sj("aid request: ") : sj("aid reminder: "), country);
    AidRequestDialog dialog(country, mode);
    LONG answer = 0;
    runModal(dialog, parent, kAidRequestTemplate, &answer);
    return answer == 1 ? 1 : 0;
}

void showRelationNews(HWND parent, WORD country, int mode) {
    logShown(mode == kWarDeclared ? sj("war declared: ") : sj("alliance cancelled: "), country);
    RelationNewsDialog dialog(country, mode);
    runModal(dialog, parent, kRelationNewsTemplate);
}

void runSurrenderDemand(WORD country) {
    // The demand comes only from a country in use that is at war with the player, and only while
    // playerIsWeak holds.
    if (!inUse(country) || getCDdiplo(country, 0) != kRelationWar || !playerIsWeak()) return;
    if (gDialogs.showSurrenderDemand(mainWindow(), country) == 1) setGameResult(kSurrenderResult);
}

void giveAircraftGift(WORD country) {
    std::array<WORD, kUnitTypeCount> usable{};
    // n is how many entries getUDlistUsable filled; with none, there is no gift and no dialog.
    const int n = getUDlistUsable(country, 1, usable);
    if (n <= 0) return;
    // An entry is drawn from the first n (index 0..n-1) and turned into the unit index that the
    // production tables use.
    const WORD type = unitKeyIndex(usable[static_cast<std::size_t>(getRandomRange(0, n - 1))]);
    int count = getRandomRange(1, 7);
    const WORD stock = getPNnum(0, type);
    if (stock >= kUnlimitedStock) return;
    // The draw of 1..7 is cut so the stock never goes past kUnlimitedStock. For example, a stock 3
    // short of the limit turns a draw of 6 into 3, and a stock already at the limit gets nothing
    // and no dialog.
    count = std::min(count, kUnlimitedStock - stock);
    setPNnum(0, type, static_cast<WORD>(stock + count));
    gDialogs.showAircraftGift(mainWindow(), country, type, static_cast<WORD>(count));
    setUDfInfoUnit(type);
}

namespace {

constexpr DWORD kPoorAlly = 10000;
constexpr int kAidRequestOdds = 20;
constexpr int kRefusalCost = 1;
constexpr int kBrokenPromiseCost = 5;

// The promise date is read into the caller's date; a year of 0 means no promise is open.
bool promisePending(GameDate* promise) {
    getUDspecialDate(kAidPromiseDate, promise);
    return promise->year != 0;
}

} // namespace

void requestAid(WORD country) {
    GameDate promise{};
    // Only an ally of the player with fewer than 10000 points asks, only when no promise is open,
    // and then only on a draw of 0..99 under 20, about one call in five.
    if (!inUse(country) || promisePending(&promise) || getCDdiplo(country, 0) != kRelationAlliance ||
        getCDcPoint(country) >= kPoorAlly || getRandomRange(0, 99) >= kAidRequestOdds)
        return;
    if (gDialogs.showAidRequest(mainWindow(), country, kAidAsked) == 1) {
        GameDate today{};
        getUDdate(&today);
        // The date's minute field carries the asking country, which askPlayerForAid reads back;
        // the rest of the date records the day of the promise.
        today.minute = static_cast<BYTE>(country);
        setUDspecialDate(kAidPromiseDate, &today);
    } else {
        // A refusal costs one point of the ally's confidence in the player; a promise costs
        // nothing now.
        addConfidence(country, 0, -kRefusalCost);
    }
}

void askPlayerForAid() {
    GameDate promise{};
    if (!promisePending(&promise)) return;
    const WORD country = promise.minute;
    // The promise date is tested against two spans from it. The reminder leaves the promise open.
    // The trust-lost dialog costs five points of confidence and clears the date, so no further
    // reminders follow.
    if (checkUDspecialDateAfter(kAidPromiseDate, 0, 0, 0, 10) == 1) {
        gDialogs.showAidRequest(mainWindow(), country, kAidReminded);
    } else if (checkUDspecialDateAfter(kAidPromiseDate, 0, 0, 0, 20) == 1) {
        gDialogs.showAidRequest(mainWindow(), country, kAidTrustLost);
        // The confidence change is guarded by the country count, because the country comes from a
        // stored date field.
        if (country < getSDnumCountry()) addConfidence(country, 0, -kBrokenPromiseCost);
        const GameDate none{};
        setUDspecialDate(kAidPromiseDate, &none);
    }
}

namespace {

// One row of an odds table: its odds apply when confidence is under below.
struct Chance {
    int below; // confidence under this
    int odds;
};
// The bounds ascend, so the first row that matches is always the lowest band that holds the
// confidence.
constexpr Chance kBreakChances[] = {{-50, 99}, {-40, 75}, {-30, 50}, {-20, 30}, {-10, 10}};
constexpr int kBreakOtherwise = 5;
constexpr Chance kWarChances[] = {{-90, 99}, {-80, 70}, {-70, 50}, {-60, 20}};
constexpr int kWarOtherwise = 10;
constexpr int kWarFrom = -52;
constexpr WORD kCountry1WarMorale = 50;

// Returns the odds of the first row whose bound the confidence is under, or otherwise. With
// kBreakChances, -45 is not under -50 but is under -40, giving 75; -5 matches no row and gives 5.
int oddsOf(const Chance* begin, const Chance* end, int confidence, int otherwise) {
    for (const Chance* c = begin; c != end; ++c)
        if (confidence < c->below) return c->odds;
    return otherwise;
}

void declareWarOnPlayer(WORD country) {
    setRelationBothWays(country, 0, kRelationWar);
    gDialogs.showRelationNews(mainWindow(), country, kWarDeclared);
    // Declaring war raises country 1's morale to at least 50; a higher morale is kept.
    if (country == 1) setCDmPoint(1, std::max(getCDmPoint(1), kCountry1WarMorale));
}

} // namespace

void runAllianceBreakOrWar(WORD country, int mode) {
    if (country == 0 || !inUse(country)) return;
    const int c = getCDconf(country, 0);
    const BYTE r = getCDdiplo(country, 0);
    // Mode 1 declares war at once on any relation but war; a country already at war does nothing
    // more, since the branches below need alliance or neutrality.
    if (mode == 1 && r != kRelationWar) {
        declareWarOnPlayer(country);
        return;
    }
    // An ally with negative confidence may cancel; stay troops are withdrawn both ways before the
    // relation turns neutral.
    if (r == kRelationAlliance && c < 0) {
        const int odds = oddsOf(std::begin(kBreakChances), std::end(kBreakChances), c, kBreakOtherwise);
        if (getRandomRange(0, 99) >= odds) return;
        withdrawStayTroops(country, 0, 1);
        withdrawStayTroops(0, country, 1);
        setRelationBothWays(country, 0, kRelationNeutral);
        gDialogs.showRelationNews(mainWindow(), country, kAllianceCancelled);
        return;
    }
    // A neutral country with confidence of -52 or less may declare war: -52 draws against 10, -65
    // against 20 and -95 against 99.
    if (r == kRelationNeutral && c <= kWarFrom) {
        const int odds = oddsOf(std::begin(kWarChances), std::end(kWarChances), c, kWarOtherwise);
        if (getRandomRange(0, 99) < odds) declareWarOnPlayer(country);
    }
}

namespace {

constexpr DWORD kLeastAid = 1000;
constexpr int kRecipientDraws = 99;
constexpr int kAmountDraws = 100;
constexpr int kAidConfidenceGain = 2;
constexpr int kAllianceFrom = 80;

} // namespace

void runCompAid(WORD giver) {
    // Only a country in use with at least 1000 points gives aid.
    if (!inUse(giver) || getCDcPoint(giver) < kLeastAid) return;
    // Up to 99 random picks from countries 1..kMaxCountries-1 look for a recipient; the first
    // acceptable one ends the search whether or not an alliance follows.
    for (int draw = 0; draw < kRecipientDraws; ++draw) {
        const WORD t = static_cast<WORD>(getRandomRange(1, kMaxCountries - 1));
        // Skipped picks are countries not in use, the giver itself, its existing allies, and
        // country 3 when the giver is 2.
        if (!inUse(t) || t == giver || getCDdiplo(giver, t) == kRelationAlliance || (giver == 2 && t == 3))
            continue;
        DWORD amount = 0;
        // Amounts of 1000, 2000 or 3000 are drawn until one fits the giver's points; with 2500
        // points, a draw of 3000 is drawn again. Since the giver holds at least 1000, the amount
        // stays zero only when all 100 draws were too large.
        for (int a = 0; a < kAmountDraws && amount == 0; ++a) {
            const DWORD offer = kLeastAid * static_cast<DWORD>(getRandomRange(1, 3));
            if (offer <= getCDcPoint(giver)) amount = offer;
        }
        if (amount == 0) return;
        // The recipient's confidence in the giver rises by 2, and the points are paid before the
        // alliance test.
        addConfidence(t, giver, kAidConfidenceGain);
        setCDcPoint(giver, getCDcPoint(giver) - amount);
        // An alliance follows only at confidence of 80 or more, and only when the two are not at
        // war.
        if (getCDconf(t, giver) < kAllianceFrom || getCDdiplo(giver, t) == kRelationWar) return;
        setRelationBothWays(giver, t, kRelationAlliance);
        // Each new ally then goes through every other country with leaveAllyAtWarWithPartner, both
        // ways round.
        for (WORD x = 0; x < getSDnumCountry(); ++x) {
            if (x == t || x == giver) continue;
            leaveAllyAtWarWithPartner(t, giver, x);
            leaveAllyAtWarWithPartner(giver, t, x);
        }
        return;
    }
}
