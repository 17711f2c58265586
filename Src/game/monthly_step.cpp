/*
 * The month's passes run in a fixed order: income, the copy of each major power's f-points into
 * its prof-points, reservists, technology, unit types, peacetime confidence and the base stock
 * refill. The technology pass compares each major power's clamped technology points with the
 * development thresholds and sets a status bit the first time one is reached. The player then gets
 * the news dialog and countries 1 to 3 a portrait announcement. Unit types are checked after
 * technology, so a type whose entry threshold was crossed this month becomes usable in the same
 * step.
 */
#include "game/monthly_step.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Class/bitmap_ok_dialog.h"
#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "game/day_step.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/cursor_keyboard.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/owner_draw_button.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/shared_bitmaps.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shipyard/equipment_news.h"
#include "strategy/event_messages.h"

namespace {

// The table is indexed [phase][alliance situation][country]. Every phase takes the usual rows
// except phase 3: for example, situation 2 for country 2 gains 13 in phase 3 and 10 in any other
// phase.
constexpr TechGainTable makeTechGainTable() {
    constexpr std::array<std::array<BYTE, 5>, 4> kUsual = {{
        {6, 10, 8, 12, 10},
        {7, 10, 9, 12, 10},
        {10, 12, 10, 15, 10},
        {8, 11, 11, 15, 10},
    }};
    // The campaign of phase 3 presses every power's research harder.
    constexpr std::array<std::array<BYTE, 5>, 4> kPhase3 = {{
        {6, 12, 10, 15, 10},
        {7, 12, 11, 15, 10},
        {10, 15, 13, 18, 10},
        {8, 14, 12, 18, 10},
    }};
    // Zero-initialised first, and then every one of the table's phases is overwritten by the loop.
    TechGainTable table{};
    for (std::size_t phase = 0; phase < table.size(); ++phase)
        table[phase] = phase == 3 ? kPhase3 : kUsual;
    return table;
}

// Reservists gained a month (× 100) and the peacetime fall of confidence, by country.
constexpr std::array<DWORD, kMaxCountries> kReservistGain = {20, 300, 100, 400, 250, 100, 90, 50, 80, 300};
// Each month of peace subtracts this from country c's confidence in country 0; entry 0 is never
// read because that pass starts at country 1.
constexpr std::array<int, kMaxCountries> kConfidenceDrop = {0, 10, 10, 0, 10, 5, 7, 0, 0, 5};
// Confidence is not lowered past this floor, which also keeps the value inside a signed char.
constexpr int kMinConfidence = -99;

// The developments: the second status bit (0 for the improved fuze, which keeps progress flags
// instead), the news code and each major power's threshold.
struct Development {
    // The bit set in status2 once the development is made, and tested against the month's starting
    // status.
    WORD bit;
    // The code handed to showTechNews, which picks the text and picture.
    int news;
    // Compared with the clamped technology points of the month; indexed by country.
    std::array<WORD, kMajorPowerCount> threshold;
};
constexpr WORD kNever = kNeverThreshold;
// Country 4's threshold is kNever in every development, so country 4 makes none of them.
constexpr Development kFuze{0x80, 0x80, {500, 450, 420, 480, kNever}};
constexpr Development kImprovedFuze{0, 0x81, {800, 900, 800, 800, kNever}};
constexpr Development kBaseRadar{0x40, 0x40, {360, 200, 160, 220, kNever}};
// Searched in this order, each on its own bit.
constexpr std::array<Development, 4> kEquipment = {{
    {0x20, 0x20, {400, 300, 260, 240, kNever}},
    {0x04, 0x04, {500, 340, 300, 260, kNever}},
    {0x02, 0x02, {900, 900, 800, 720, kNever}},
    // Only the player's scientists build the launcher; country 4 never does, as with every other
    // development of its own.
    {0x100, 0x100, {1000, kNever, kNever, kNever, kNever}},
}};
// The ray device is only for country 0: it also needs an alliance with Germany, Germany at 1500
// technology points or more and Germany's confidence in country 0 at 90 or more.
constexpr WORD kRayBit = 0x01;
constexpr WORD kRayThreshold = 2500;
constexpr WORD kRayPartnerPoints = 1500;
constexpr int kRayPartnerConfidence = 90;

// Notices count as on only when the switch holds exactly 1.
bool noticesOn() {
    return gNoticeSwitch == 1;
}

WORD countries() {
    return getSDnumCountry();
}

// A country takes part only if its index is below the scenario's country count and its entry flag
// is 1.
bool inPlay(WORD country) {
    return country < countries() && checkCDenter(country) == 1;
}

// Only countries 1 to 3 are announced, and only while notices are on; the player hears of its own
// developments through news() instead.
void announceForeign(WORD country, const char* tail) {
    if (!noticesOn() || country == 0 || country > 3) return;
    static constexpr const char* kNames[] = {"", "アメリカ", "イギリス", "ドイツ"};
    const std::string text = std::string(sj(kNames[country])) + sj(tail);
    showPortraitMessageWide(mainWindow(), 0, 0, 40, -1, 29, text.c_str());
}

// Only the player's developments open the news dialog.
void news(WORD country, int code) {
    if (country == 0) showTechNews(mainWindow(), code);
}

// A country's income is the value of listBDreachable, doubled for Germany, and for a major power
// scaled by its m-points as a percentage. For example, 40 with m-points 80 gives 32. The product
// is taken in 64 bits so that it cannot overflow before the division.
void runIncome() {
    for (WORD c = 0; c < countries(); ++c) {
        if (!inPlay(c)) continue;
        DWORD points = listBDreachable(c, 1);
        if (c == kGermany) points *= 2;
        if (c < kMajorPowerCount)
            points = static_cast<DWORD>(static_cast<std::uint64_t>(getCDmPoint(c)) * points / 100);
        // The message shows the amount before it is added to the country's c-points.
        if (c == 0 && noticesOn()) showMonthlyIncome(mainWindow(), points);
        setCDcPoint(c, getCDcPoint(c) + points);
    }
}

// The gain is the table entry × 100 × m-points / 99, capped at kMaxReservists. For example,
// country 1 with m-points 50 gains 300 × 100 × 50 / 99 = 15151.
void runReservists() {
    for (WORD c = 0; c < countries(); ++c) {
        if (!inPlay(c)) continue;
        const DWORD gain = kReservistGain[c] * 100 * getCDmPoint(c) / 99;
        setCDreservist(c, std::min<DWORD>(getCDreservist(c) + gain, kMaxReservists));
    }
}

// On every entered base the country owns, the first existing radar building gets status 2 and the
// search range is recomputed. The recomputation also runs on owned bases with no radar.
void installBaseRadars(WORD country) {
    const WORD bases = liveBases();
    for (WORD b = 0; b < bases; ++b) {
        if (checkBDenter(b) != 1 || getBDnoCountry(b) != country) continue;
        for (WORD slot = 0; slot < kBuildingsPerBase; ++slot) {
            if (checkBdDexisntece(b, slot) == 1 && getBdDkind(b, slot) == BuildingKind::Radar) {
                setBdDstatus(b, slot, 2);
                break;
            }
        }
        compBDstrScout(b);
    }
}

// The phase is clamped to the table's last index. The gain is doubled for country 1 or Germany
// after their losses, and country 1 gets flat bonuses of 16 and 2 on top. The total is capped at
// kMaxSPoints before it is stored and compared. For example, phase 0, situation 0, country 0 adds
// 6.
void runTechnology(int situation) {
    const BYTE phase = std::min<BYTE>(getUDphase(), static_cast<BYTE>(kTechGainTable.size() - 1));
    for (WORD c = 0; c < std::min<WORD>(kMajorPowerCount, countries()); ++c) {
        if (!inPlay(c)) continue;
        int gain = kTechGainTable[phase][static_cast<std::size_t>(situation)][c];
        if ((c == 1 && checkUDfGlobal(ProgressFlag::FleetLeadersLost) == 1) ||
            (c == kGermany && checkUDfGlobal(ProgressFlag::StaffOfficerLost) == 1))
            gain *= 2;
        int points = getCDsPoint(c) + gain;
        if (c == 1 && checkUDfGlobal(ProgressFlag::DiscSeenByEnemy) == 1) points += 16;
        if (c == 1 && checkUDfGlobal(ProgressFlag::AmericaRoused) == 1) points += 2;
        const auto s = static_cast<WORD>(std::min<int>(points, kMaxSPoints));
        setCDsPoint(c, s);
        // What the country had at the start of the month: a development of this month does not
        // count as had for the others.
        const WORD had = getCDstatus2(c);

        // The bit is tested against the starting status and then set, so each development's news
        // is given only once.
        if ((had & kFuze.bit) == 0 && s >= kFuze.threshold[c]) {
            news(c, kFuze.news);
            announceForeign(c, "が近接信管の開発に成功したようです。");
            bsetCDstatus2(c, kFuze.bit);
        }
        // The improvement may follow the first fuze in the same month.
        const ProgressFlag improvedFlag = improvedFuzeFlag(c);
        // The improvement keeps a progress flag rather than a status bit, so the flag both guards
        // against repeating and records it; the test also limits it to countries up to Germany.
        if (checkCDvt(c) == 1 && s >= kImprovedFuze.threshold[c] && c <= kGermany &&
            checkUDfGlobal(improvedFlag) == 0) {
            setUDfGlobal(improvedFlag);
            news(c, kImprovedFuze.news);
            announceForeign(c, "が新型の近接信管を開発しました！");
        }
        // Each equipment entry is independent: several can be made in one month, each with its own
        // news.
        for (const Development& d : kEquipment) {
            if ((had & d.bit) == 0 && s >= d.threshold[c]) {
                news(c, d.news);
                bsetCDstatus2(c, d.bit);
            }
        }
        // countries() > kGermany makes sure Germany is a real country before its points and
        // confidence are read.
        if (c == 0 && (had & kRayBit) == 0 && s >= kRayThreshold && countries() > kGermany &&
            getCDdiplo(0, kGermany) == kRelationAlliance && getCDsPoint(kGermany) >= kRayPartnerPoints &&
            getCDconf(kGermany, 0) >= kRayPartnerConfidence) {
            // The news code is 1, which falls to the default case of techNewsText and
            // techNewsPicture: the ray text and picture 3.
            news(c, kRayBit);
            bsetCDstatus2(c, kRayBit);
        }
        // The base radar is installed on the country's bases at once, in the same month it is
        // developed.
        if ((had & kBaseRadar.bit) == 0 && s >= kBaseRadar.threshold[c]) {
            news(c, kBaseRadar.news);
            bsetCDstatus2(c, kBaseRadar.bit);
            installBaseRadars(c);
        }
    }
}

// Only existing types that are not yet usable are checked. A type becomes usable when its maker is
// a valid country whose technology points have reached the type's entry value and its evolution
// flag is 1. The info flag follows for the player's own types and for those of the player's
// allies.
void runUnitTypes() {
    for (WORD type = 0; type < kUnitTypeCount; ++type) {
        if (checkUDexistence(type) != 1 || checkUDfUseableUnit(type) != 0) continue;
        const WORD maker = getUDfCountry(type);
        if (maker >= countries()) continue;
        if (getUDnEnter(type) > getCDsPoint(maker) || checkUDevolution(type) != 1) continue;
        if (maker == 0 && noticesOn()) showBuildableNotice(mainWindow(), type);
        setUDfUseableUnit(type);
        if (maker == 0 || getCDdiplo(0, maker) == kRelationAlliance) setUDfInfoUnit(type);
    }
}

// This pass runs only after its progress flag is set. Any country in play at war with the player
// cancels the whole month's drop.
void runPeacetimeConfidence() {
    if (checkUDfGlobal(ProgressFlag::PeaceWearsConfidence) == 0) return;
    for (WORD c = 1; c < countries(); ++c)
        if (inPlay(c) && getCDdiplo(0, c) == kRelationWar) return;
    for (WORD c = 1; c < countries(); ++c) {
        if (!inPlay(c)) continue;
        setCDconf(c, 0,
                  static_cast<signed char>(std::max(getCDconf(c, 0) - kConfidenceDrop[c], kMinConfidence)));
    }
}

// Only entered bases that have an owner other than 0 and no support wait are refilled. The amount
// comes from getRandomRange(500, 1000), is doubled for a dock base and is capped at kMaxBaseStock.
void runStockRefill() {
    const WORD bases = liveBases();
    for (WORD b = 0; b < bases; ++b) {
        if (checkBDenter(b) != 1 || getBDwaitSupport(b) != 0 || getBDnoCountry(b) == 0) continue;
        int amount = getRandomRange(500, 1000);
        if ((getBDstatus(b) & kBaseStatusDock) != 0) amount *= 2;
        setBDcts(b, static_cast<WORD>(std::min<int>(getBDcts(b) + amount, kMaxBaseStock)));
    }
}

// The technology news: a picture of the development and its line, closed by its button, a
// click, or by itself after the message wait.
class TechNewsDialog : public BitmapOkDialog {
  public:
    // The OK control id goes to the base dialog, which handles its button.
    explicit TechNewsDialog(int code) : BitmapOkDialog(kTechNewsOkId), code_(code) {}

    // Only the news timer is handled. It is killed so that it fires once, and then the OK command
    // is sent, so the dialog closes as it would on the button.
    LONG onTimer(WindowMessage& msg) override {
        if (msg.wParam != kTechNewsTimerId) return 0;
        KillTimer(own, kTechNewsTimerId);
        SendMessageA(own, WM_COMMAND, kTechNewsOkId, 0);
        return 1;
    }

  protected:
    // The client is sized to 256 × 234 to match the template. The self-closing timer starts only
    // when the message pause is off, and its wait comes from the strategic message speed.
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, 256, 234, 0x8003003);
        const DlgItemRow ok{kTechNewsOkId, 208, 204, 36, 18};
        layoutDlgItems(own, &ok, 1);
        takeButtonBitmap();
        pictures_ = loadBitmapFile(loadResString(1320));
        if (getStrMessPause() == 0)
            SetTimer(own, kTechNewsTimerId, static_cast<UINT>(getMessageWait(getStrMessSpeed())), nullptr);
        return 1;
    }
    // The timer is killed before the window goes, and the picture strip is deleted and cleared so
    // that a second call does nothing.
    void destroyDialog() override {
        KillTimer(own, kTechNewsTimerId);
        BitmapOkDialog::destroyDialog();
        if (pictures_ != nullptr) DeleteObject(pictures_);
        pictures_ = nullptr;
    }
    // The pictures sit side by side, 160 pixels wide each, in one bitmap. For example, code 0x80
    // gives picture 1, read from x = 160.
    void paint() override {
        RECT r{};
        GetClientRect(own, &r);
        fillBox(0, 0, r.right - r.left, r.bottom - r.top, kPanelBlack);
        drawBevelFrame(7, 7, 248, 226, kPanelDark, kPanelLight);
        fillBox(8, 8, 240, 218, kDialogPanel);
        if (pictures_ != nullptr) blitBitmap(48, 16, pictures_, 160 * techNewsPicture(code_), 0, 160, 160);
        drawText(8, 180, techNewsText(code_), kDialogText);
    }

  private:
    int code_;
    HBITMAP pictures_ = nullptr;
};

// The template's size and OK button match what initDialog lays out.
DialogTemplate techNewsTemplate() {
    DialogTemplate t;
    t.id = kTechNewsTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.caption = sj("新兵器開発");
    t.width = 256;
    t.height = 234;
    t.items.push_back({"BUTTON", kTechNewsOkId, "OK", BS_OWNERDRAW | WS_VISIBLE, 0, 208, 204, 36, 18});
    return t;
}

// Registered during static initialisation, so runDialog can find kTechNewsTemplate by id.
const DialogTemplateRegistration gTechNewsTemplate{techNewsTemplate()};

} // namespace

const TechGainTable kTechGainTable = makeTechGainTable();

// An alliance with country 2 outranks one with 3: allied with 2 and 3 gives 1, while allied with 1
// and 3 gives 2. The index test keeps getCDdiplo from being asked about countries the scenario
// lacks.
int getAllianceSituation() {
    auto allied = [](WORD c) { return c < countries() && getCDdiplo(0, c) == kRelationAlliance; };
    if (allied(2)) return allied(1) ? 3 : 1;
    if (allied(3)) return 2;
    return allied(1) ? 1 : 0;
}

// The alliance situation is read once, after income and reservists and before the technology pass.
void runMonthlyStep() {
    runIncome();
    for (WORD c = 0; c < std::min<WORD>(kMajorPowerCount, countries()); ++c)
        setCDprofPoint(c, getCDfPoint(c));
    runReservists();
    runTechnology(getAllianceSituation());
    runUnitTypes();
    runPeacetimeConfidence();
    runStockRefill();
}

// The text is formatted in two steps. The first joins the two texts with "@0@0@0"; the result is
// then used as the format for the points, which %6ld pads to six places.
void showMonthlyIncome(HWND window, DWORD points) {
    char text[160];
    std::snprintf(text, sizeof text, "%s@0@0@0%s", sj("今月の我が国の収入です。"), sj("国力Ｐ %6ld"));
    char message[160];
    std::snprintf(message, sizeof message, text, static_cast<long>(points));
    showPortraitMessageEx(window, 0, 0, 26, message, 1);
}

// Any code not listed, such as the ray's 1, gives the ray text.
const char* techNewsText(int code) {
    switch (code) {
    case 0x100:
        return sj("噴進弾発射装置が開発されました");
    case 0x80:
        return sj("近接信管が開発されました");
    case 0x81:
        return sj("近接信管の性能が向上しました");
    case 0x40:
        return sj("基地用電探が開発されました");
    case 0x20:
        return sj("電波探信儀が開発されました");
    case 4:
        return sj("電波照準儀が開発されました");
    case 2:
        return sj("電波妨害装置が開発されました");
    default:
        return sj("怪力線照射装置が開発されました");
    }
}

// The index of the 160-pixel picture in the strip drawn by the news dialog.
int techNewsPicture(int code) {
    switch (code) {
    case 0x100:
        return 2;
    case 0x80:
    case 0x81:
        return 1;
    case 0x40:
    case 0x20:
    case 4:
    case 2:
        return 0;
    default:
        return 3;
    }
}

// The cursor is switched to 5 while the modal dialog runs and then restored; if the dialog cannot
// be run, the game ends.
void showTechNews(HWND window, int code) {
    if (!noticesOn()) return;
    // Traced as the notices are, so that a scripted run's log shows the news.
    OutputDebugStringA((std::string("technology news: ") + techNewsText(code)).c_str());
    const int before = getMouseCursor();
    setMouseCursor(5);
    TechNewsDialog dialog(code);
    if (runDialog(dialog, window, kTechNewsTemplate) == -1) abortGameOnError();
    setMouseCursor(before);
}
