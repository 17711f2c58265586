/*
 * Builds the country page of the strategic list as a PageDrawing and paints it.
 * describeCountryPage draws the flag and name, then sends countries below kMajorPowerCount to
 * majorPower and the rest to minorCountry. For country 0 the figures are read directly. For
 * another major power they come from intelligence, which is refreshed and re-dated first whenever
 * gathersIntelligence holds, so describing the page can change that state. openInfoCountry paints
 * on WM_PAINT, repaints on kMsgListCountry and passes every other message to the shared list page
 * handler.
 */
#include "command/country_info_page.h"

#include <algorithm>
#include <array>

#include "command/strategic_list_window.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/force_counts.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/window_registry.h"

namespace {

constexpr int kMaxAttitudeIcons = 10;
// One icon per 20 points: 95 gives 4 icons, and 250 is capped at kMaxAttitudeIcons.
constexpr int kAttitudeStep = 20;
constexpr int kHeadNameBytes = 14;
constexpr int kObjectiveCount = 3;

const DialogTemplateRegistration gPageTemplate{strListPageTemplate(kCountryPageDialog)};

GameDate today() {
    GameDate date{};
    getUDdate(&date);
    return date;
}

// The era name goes first, then year, month and day, so the format needs four fields in that
// order.
std::string dateText(const GameDate& date, const char* format) {
    return formatPageText(format, getEraName(), static_cast<unsigned>(date.year),
                          static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
}

// One flag of the player's country for every 20 the value holds, at most ten, five to a row.
void attitudeIcons(PageDrawing& out, int value, int top) {
    // Negative values give no icons; seven icons fill the first row of five and put two more 12
    // pixels lower.
    const int icons = std::min(kMaxAttitudeIcons, std::max(0, value) / kAttitudeStep);
    for (int n = 0; n < icons; ++n)
        out.flag(64 + 16 * (n % 5), top + 12 * (n / 5), 0);
}

// Intelligence is gathered while the countries are allied; the developer key gathers it anyway.
bool gathersIntelligence(WORD country) {
    return getCDdiplo(0, country) == kRelationAlliance || checkOverrideKey() != 0;
}

CountrySummary summaryOf(WORD country) {
    CountrySummary s{};
    if (country == 0) {
        s.country = 0;
        s.president = getCDnoPresident(0);
        s.cPoint = getCDcPoint(0);
        s.sPoint = getCDsPoint(0);
        // Packs confidence toward country 0, raised by 100, into the high byte and the low byte of
        // morale into the low byte; majorPower unpacks them. Confidence -40 is stored as 60 and
        // read back as 61, which gives 3 flags.
        s.confAndMPoint = static_cast<WORD>((getCDconf(0, 0) + 100) << 8 | (getCDmPoint(0) & 0xFF));
        s.fPoint = getCDfPoint(0);
        s.reservist = getCDreservist(0);
        s.transports = countCDtransports(0);
        // Narrowed to WORD here; majorPower re-counts country 0's aircraft so the full DWORD is
        // shown.
        s.aircraft = static_cast<WORD>(countCDaircraft(0));
        s.warships = countCDwarships(0);
        return s;
    }
    // When gathering, the power figures and their date are refreshed to today; otherwise the last
    // gathered figures are read as they stand.
    if (gathersIntelligence(country)) {
        setIntelPower(country);
        const GameDate date = today();
        setAddIntelDate(country, &date);
    }
    getIntelPower(country, &s);
    return s;
}

const char* objectiveWord(BYTE kind) {
    // The top bit is masked off; kinds 1 to 3 are occupy, destroy and defend, and any other kind
    // is no objective.
    switch (kind & 0x7F) {
    case 1:
        return "占領";
    case 2:
        return "破壊";
    case 3:
        return "防衛";
    default:
        return nullptr;
    }
}

// The plan holds three (kind, base) byte pairs; only the kinds are checked here, so a kind with an
// unknown base still counts.
bool hasObjective(const std::array<BYTE, 6>& plan) {
    for (int i = 0; i < kObjectiveCount; ++i)
        if (objectiveWord(plan[static_cast<std::size_t>(2 * i)]) != nullptr) return true;
    return false;
}

// The objectives with a kind fill the rows from the first, in slot order.
void objectiveRows(PageDrawing& out, const std::array<BYTE, 6>& plan) {
    out.text(0, 163, sj("第１作戦目標"), kPageText);
    out.text(0, 181, sj("第２作戦目標"), kPageText);
    out.text(0, 199, sj("第３作戦目標"), kPageText);
    // n counts only the rows shown, so valid objectives pack upward: with slot 1 empty and slots 2
    // and 3 valid, they land at y = 163 and 181.
    int n = 0;
    for (int i = 0; i < kObjectiveCount; ++i) {
        const char* word = objectiveWord(plan[static_cast<std::size_t>(2 * i)]);
        const BYTE base = plan[static_cast<std::size_t>(2 * i + 1)];
        // A plan naming no base of the scenario has nothing to show.
        if (word == nullptr || base >= getSDnumBase()) continue;
        const std::string name = pageName(pgetBDnameBase(base), kBaseNameBytes);
        out.text(112, 163 + 18 * n++, formatPageText(sj("%sの%s"), name.c_str(), sj(word)), kPageText);
    }
}

void ownOperations(PageDrawing& out) {
    std::array<BYTE, 6> plan{};
    getCDplan(0, plan.data());
    out.box(0, 126, 112, 18, kPageHeader);
    out.text(0, 127, sj("現在の作戦目標"), kPageText);
    const BYTE proponent = getCDproponent(0);
    // Proponent 0 and 1 have their own labels; any other value reads as the navy.
    out.text(0, 145,
             sj(proponent == 0   ? "ヴェルトラ会提案"
                : proponent == 1 ? "陸軍提案"
                                 : "海軍提案"),
             kPageText);
    // Until the war starts the first plan runs to the fixed deadline.
    if (checkGameDate(3, 16, 12, 1) == 1) {
        out.text(144, 127, formatPageText(sj("期限  %s16年11月30日"), getEraName()), kPageText);
    } else {
        // The deadline is today plus remaining - 1 days: 10 remaining gives today + 9, and 0 gives
        // today.
        const BYTE remaining = getCDelapsedDate(0);
        GameDate deadline = today();
        addDate(&deadline, DateSpan{0, 0, remaining == 0 ? 0 : remaining - 1});
        out.text(144, 127, dateText(deadline, sj("期限  %s%2u年%2u月%2u日")), kPageText);
        out.text(144, 145, formatPageText(sj("作戦残日数%u日"), static_cast<unsigned>(remaining)), kPageText);
    }
    objectiveRows(out, plan);
}

void foreignOperations(PageDrawing& out, WORD country) {
    // The same gathering rule as summaryOf, applied to the plan and its own date.
    if (gathersIntelligence(country)) {
        setIntelPlan(country);
        const GameDate date = today();
        setAddIntelPlanDate(country, &date);
    }
    std::array<BYTE, 6> plan{};
    getIntelPlan(country, plan.data());
    GameDate date{};
    getAddIntelPlanDate(country, &date);
    // With no known objective kind, a single no-information line replaces the header and the rows.
    if (!hasObjective(plan)) {
        out.text(0, 145, sj("作戦に関する情報は掴んでいません"), kPageText);
        return;
    }
    out.box(0, 126, 64, 18, kPageHeader);
    out.text(0, 127, sj("作戦目標"), kPageText);
    out.text(144, 127, dateText(date, sj("%s%2u年%2u月%2u日現在")), kPageText);
    objectiveRows(out, plan);
}

void majorPower(PageDrawing& out, WORD country) {
    const CountrySummary s = summaryOf(country);
    GameDate date = today();
    // The intelligence date is read after summaryOf, so a refresh made just now shows today's
    // date.
    if (country != 0) getAddIntelDate(country, &date);
    out.text(96, 1, dateText(date, sj("%s%2u年%2u月%2u日現在")), kPageText);
    out.text(0, 19, sj("国家指導者"), kPageText);
    // The head of state is known once the war has begun.
    if (checkGameDate(2, 16, 11, 30) == 1 && s.president < kCommanderCount)
        out.text(88, 19, pageName(pgetADname(s.president), kHeadNameBytes), kPageText);
    out.text(0, 37, formatPageText(sj("国力Ｐ%8u"), static_cast<unsigned>(s.cPoint)), kPageText);
    out.text(0, 55, formatPageText(sj("技術力Ｐ%6u"), static_cast<unsigned>(s.sPoint)), kPageText);
    out.text(0, 73, formatPageText(sj("国民意識%6u"), static_cast<unsigned>(s.confAndMPoint & 0xFF)),
             kPageText);
    if (country != 0) {
        out.text(0, 91, sj("対日感情"), kPageText);
        // The high byte plus 1 equals confidence + 101, the same scale minorCountry uses.
        attitudeIcons(out, (s.confAndMPoint >> 8) + 1, 92);
    }
    out.text(152, 37, formatPageText(sj("戦闘艦艇%6u"), static_cast<unsigned>(s.warships)), kPageText);
    const DWORD aircraft = country == 0 ? countCDaircraft(0) : s.aircraft;
    out.text(152, 55, formatPageText(sj("航空機%8u"), static_cast<unsigned>(aircraft)), kPageText);
    out.text(152, 73, formatPageText(sj("輸送船%8u"), static_cast<unsigned>(s.transports)), kPageText);
    // The player's own country shows reservists over reservists plus total ground strength; others
    // show reservists only.
    if (country == 0)
        out.text(152, 91,
                 formatPageText(sj("兵員%7u/%7u"), static_cast<unsigned>(s.reservist),
                                static_cast<unsigned>(s.reservist + sumCDgroundStrength(0))),
                 kPageText);
    else
        out.text(152, 91, formatPageText(sj("予備兵員%6u"), static_cast<unsigned>(s.reservist)), kPageText);
    if (country == 0)
        ownOperations(out);
    else
        foreignOperations(out, country);
}

void minorCountry(PageDrawing& out, WORD country) {
    out.text(0, 19, formatPageText(sj("国力Ｐ %8u"), static_cast<unsigned>(getCDcPoint(country))), kPageText);
    out.text(0, 37, formatPageText(sj("国民意識 %6u"), static_cast<unsigned>(getCDmPoint(country))),
             kPageText);
    out.text(0, 55, formatPageText(sj("予備兵員 %6u"), static_cast<unsigned>(getCDreservist(country))),
             kPageText);
    out.text(0, 73, sj("対日感情"), kPageText);
    // Confidence 19 gives 120, which gives 6 flags.
    attitudeIcons(out, getCDconf(country, 0) + 101, 74);
}

void paintPage(HWND page) {
    const PalettePaint scope(page);
    RECT r{};
    GetClientRect(page, &r);
    fillWinBack(0, 0, r.right, r.bottom);
    // The country is taken from the list's current choice on every paint.
    drawPageDrawing(describeCountryPage(getStrListCountry()));
}

} // namespace

PageDrawing describeCountryPage(WORD country) {
    PageDrawing out;
    out.flag(0, 1, country);
    const char* name = getCountryName(country);
    // A country with no name gets empty text.
    out.text(16, 1, name != nullptr ? name : "", kPageText);
    if (country < kMajorPowerCount)
        majorPower(out, country);
    else
        minorCountry(out, country);
    return out;
}

INT_PTR openInfoCountry(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        placeStrListPage(page);
        return TRUE;
    case WM_PAINT:
        paintPage(page);
        return TRUE;
    case kMsgListCountry:
        // Invalidated without erasing and updated at once, so the new country shows straight away.
        InvalidateRect(page, nullptr, FALSE);
        UpdateWindow(page);
        return TRUE;
    default:
        return answerStrListPage(page, message, wParam, lParam);
    }
}
