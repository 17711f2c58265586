/*
 * Carries out one country's diplomatic act toward another (war, peace, alliance, ending an
 * alliance, aid, or a call to surrender) and applies the results to relations, confidence, plans,
 * third countries and forces. Country 0 is the player; only its acts bring the spoken replies, and
 * most of those replies also set progress flags that change later acts. Peace and alliance pass
 * through actSucceeds, which uses up the country-6 pending flag set by setCountry6ActPending.
 * Every portrait, message, notice and computer-offensive call goes through gCalls, so a test can
 * replace them, and the state reset puts them back.
 */
#include "nations/diplomatic_acts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "Class/bitmap_ok_dialog.h"
#include "Class/window_object.h"
#include "command/status_notices.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "nations/offensives.h"
#include "nations/plan_selection.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/event_messages.h"
#include "strategy/map_marks.h"
#include "strategy/stay_troops.h"

namespace {

// Plan entry kinds that settlePlansAgainst treats as aimed at a base; entries of any other kind
// are skipped.
constexpr BYTE kOccupation = 1;
constexpr BYTE kDestruction = 2;

// Confidence is held as a signed char within -99..99, and aid saturates a country's points at
// kPointsLimit.
constexpr int kConfidenceLimit = 99;
constexpr DWORD kPointsLimit = 999999;

constexpr WORD kBritain = 2;
constexpr WORD kAmerica = 1;
// Status written by setCDstatus when a country accepts surrender.
constexpr BYTE kSurrendered = 2;

// Indexes into actLabel's labels, passed to notice as the kind, so surrender is 5, the sixth
// label.
constexpr int kActWar = 0;
constexpr int kActPeace = 1;
constexpr int kActAlliance = 2;
constexpr int kActCancel = 3;
constexpr int kActSurrender = 5;

constexpr DiplomaticActCalls kRealCalls = {
    .showPortraitMessage = showPortraitMessage,
    .showMessageDialog = showMessageDialog,
    .showDeclareWarDialog = showDeclareWarDialog,
    .makeCompOperationPlan = makeCompOperationPlan,
    .launchCompOffensive = launchCompOffensive,
};
// The live table of UI and computer-plan calls; a test swaps it with setDiplomaticActCallsForTest.
DiplomaticActCalls gCalls = kRealCalls;
// Set from outside and cleared by actSucceeds the next time a peace or alliance is tried, whatever
// the pair.
bool gCountry6Pending = false;
// At the Values reset stage, the real calls come back and any pending country-6 act is dropped.
const StateReset kStateReset(ResetStage::Values, [] {
    gCalls = kRealCalls;
    gCountry6Pending = false;
});

// Reads the plan as (kind, base) byte pairs and calls setCDproponent on each occupation or
// destruction entry whose base belongs to other; only major powers have plans.
void settlePlansAgainst(WORD country, WORD other) {
    if (country >= kMajorPowerCount) return;
    std::array<BYTE, 2 * kPlanEntries> plan{};
    getCDplan(country, plan.data());
    for (WORD e = 0; e < kPlanEntries; ++e) {
        const BYTE kind = plan[2 * e];
        const BYTE target = plan[2 * e + 1];
        // An empty entry's base byte means nothing and is not looked up.
        if (kind != kOccupation && kind != kDestruction) continue;
        // The bound check keeps a bad base byte from reaching the base table.
        if (target < kMaxBases && getBDnoCountry(target) == other) setCDproponent(country, e);
    }
}

// Caps the scenario's count at kMaxCountries so that loops over countries stay inside the tables.
WORD countries() {
    return std::min<WORD>(getSDnumCountry(), kMaxCountries);
}

// A flag counts as set only when it reads exactly 1.
bool flag(ProgressFlag f) {
    return checkUDfGlobal(f) == 1;
}

bool allied(WORD a, WORD b) {
    return getCDdiplo(a, b) == kRelationAlliance;
}
bool atWar(WORD a, WORD b) {
    return getCDdiplo(a, b) == kRelationWar;
}

// Relations are kept symmetric by always writing both directions.
void setRelation(WORD a, WORD b, BYTE relation) {
    setCDdiplo(a, b, relation);
    setCDdiplo(b, a, relation);
}

// The confidence steps keep within -99..99: a rise past 99 stops there, a fall past -99 too.
void changeConfidence(WORD of, WORD toward, int step) {
    const int value = std::clamp(getCDconf(of, toward) + step, -kConfidenceLimit, kConfidenceLimit);
    setCDconf(of, toward, static_cast<signed char>(value));
}

// Used before an alliance ends, so that each side's stationed troops leave the other's ground.
void withdrawBoth(WORD a, WORD b) {
    withdrawStayTroops(a, b, 1);
    withdrawStayTroops(b, a, 1);
}

// The portrait is the country's president, and the text goes through sj before display.
void speak(HWND window, WORD country, const char* utf8) {
    gCalls.showPortraitMessage(window, getCDnoPresident(country), sj(utf8));
}

// The replies given here in words only.
constexpr const char* kGermanOutburst =
    "一度ならず二度までも我が帝国を裏切るとは！@0もはや日本には一片の情けもかけぬ！！";
constexpr const char* kWarmThanks =
    "貴国の多大なる資金援助に心より感謝します。世界の制覇を企む第三帝国の野望を"
    "阻むため、共に力を合わせて戦おうではありませんか。";

// The chance in 100 of peace or alliance by the other country's confidence.
struct OddsRow {
    int from;
    int peace;
    int alliance;
};
// Rows run from high confidence to low, and the first row whose from is at or below the confidence
// wins. For example, confidence 75 stops at the 70 row, which gives peace 50 and alliance 30;
// anything under 40 gives 0.
constexpr OddsRow kOdds[] = {{90, 99, 99}, {80, 75, 60}, {70, 50, 30}, {60, 25, 10}, {50, 10, 0}, {40, 5, 0}};
constexpr int kDeveloperOdds = 99;

// Uses b's confidence in a, which is the receiving country's view of the asker.
int tableChance(WORD a, WORD b, bool alliance) {
    const int conf = getCDconf(b, a);
    for (const OddsRow& row : kOdds)
        if (conf >= row.from) return alliance ? row.alliance : row.peace;
    return 0;
}

// America makes no peace nor alliance with the player before it is friendly, nor country 6 while
// its commander leads a fleet.
bool barredForPlayer(WORD a, WORD b) {
    if (a != 0) return false;
    if (b == kAmerica) return !flag(ProgressFlag::AmericaNewLeader);
    if (b == kCountry6) {
        // With no commander reference there is no bar; otherwise the player is barred while
        // searchADnoFleet finds a fleet that commander leads.
        const BYTE commander = getCommanderRef(kCountry6Commander);
        return commander != kNoCommanderRef && searchADnoFleet(commander) != kNoFleetLed;
    }
    return false;
}

// Whether peace or alliance comes about: the developer key forces the odds to 99 and skips every
// condition; a fixed refusal and country 6's pending act decide without a roll.
bool actSucceeds(WORD a, WORD b, bool alliance) {
    // Country 6's pending act is spent by the act that reads it, whatever decides it.
    const bool country6Pending = std::exchange(gCountry6Pending, false);
    // The 99 stays only when the override key is pressed; otherwise the checks below replace it.
    int chance = kDeveloperOdds;
    if (checkOverrideKey() == 0) {
        // Britain refuses the player an alliance until BritainAllianceRestored is set. For peace,
        // either BritainPeaceAllowed or BritainAllianceRestored is enough.
        const bool britainRefuses = alliance ? !flag(ProgressFlag::BritainAllianceRestored)
                                             : !flag(ProgressFlag::BritainPeaceAllowed) &&
                                                   !flag(ProgressFlag::BritainAllianceRestored);
        if (britainRefuses && a == 0 && b == kBritain) return false;
        // A pending country-6 act ignores the odds: it succeeds only if Country6Peace is set, and
        // it clears that flag when it does.
        if (country6Pending) {
            if (!flag(ProgressFlag::Country6Peace)) return false;
            resetUDfGlobal(ProgressFlag::Country6Peace);
            return true;
        }
        // For example, peace with confidence 65 gives 25, so rolls of 1 to 25 succeed.
        chance = barredForPlayer(a, b) ? 0 : tableChance(a, b, alliance);
    }
    // Since the roll is at least 1, a chance of 0 never succeeds, and 99 fails only on a roll of
    // 100.
    return getRandomRange(1, 100) <= chance;
}

// A third country's confidence in a after an act toward b: one step for b's allies, another for
// those at war with b.
void stepThirdCountry(WORD c, WORD a, WORD b, int alliedStep, int warStep) {
    // Alliance with b is checked before war with b, and a country with neither relation is left
    // unchanged.
    if (allied(c, b))
        changeConfidence(c, a, alliedStep);
    else if (atWar(c, b))
        changeConfidence(c, a, warStep);
}

// Every other country of the scenario, in number order.
template <typename Act> void forThirdCountries(WORD a, WORD b, Act act) {
    for (WORD c = 0; c < countries(); ++c)
        if (c != a && c != b) act(c);
}

// Kinds outside the six labels get an empty label, with no table lookup.
const char* actLabel(int kind) {
    static constexpr const char* kLabels[] = {"宣戦布告", "  講和  ", "  同盟  ",
                                              "同盟破棄", "  援助  ", "降伏勧告"};
    return kind >= 0 && kind < static_cast<int>(std::size(kLabels)) ? sj(kLabels[kind]) : "";
}

void notice(HWND window, WORD country, int kind, const char* particle, const char* outcome) {
    gCalls.showDeclareWarDialog(window, country, kind, sj(particle), sj(outcome));
}

} // namespace

// Runs both ways, so each side drops the plan entries aimed at the other's bases.
void cancelCDplanAgainst(WORD a, WORD b) {
    settlePlansAgainst(a, b);
    settlePlansAgainst(b, a);
}

void setCountry6ActPending(bool pending) {
    gCountry6Pending = pending;
}

bool country6ActPending() {
    return gCountry6Pending;
}

// A null pointer restores the real calls; otherwise the caller's table is copied into gCalls.
void setDiplomaticActCallsForTest(const DiplomaticActCalls* calls) {
    gCalls = calls != nullptr ? *calls : kRealCalls;
}

// Always returns 1. The player alone gets a reply and a notice. Its replies come from the first
// matching branch, and each of those branches sets a flag so that its speech is given only once.
int declareWar(HWND window, WORD a, WORD b) {
    if (allied(a, b)) withdrawBoth(a, b);
    if (a == 0) {
        // The first betrayal of Germany sets both Warned and Betrayed. After that, only a war
        // declared after reconciliation brings the outburst and drops Germany's confidence in the
        // player to -99.
        if (b == kGermany && !flag(ProgressFlag::GermanyBetrayed)) {
            speak(window, b, "愚かなことをしおって・・・");
            setUDfGlobal(ProgressFlag::GermanyWarned);
            setUDfGlobal(ProgressFlag::GermanyBetrayed);
        } else if (b == kGermany && flag(ProgressFlag::GermanyReconciled)) {
            speak(window, b, kGermanOutburst);
            setUDfGlobal(ProgressFlag::GermanyCold);
            setCDconf(b, 0, -kConfidenceLimit);
        } else if (b == kBritain && flag(ProgressFlag::BritainAllianceRestored) &&
                   !flag(ProgressFlag::BritainWarCold)) {
            speak(window, b,
                  "せっかく復活した同盟をこうも簡単に破棄し、あまつさえ宣戦布告してくるとは！@0もはや日本は"
                  "信用できん！！");
            setUDfGlobal(ProgressFlag::BritainWarCold);
            setCDconf(b, 0, -kConfidenceLimit);
        } else if (b == kAmerica && flag(ProgressFlag::AmericaTrusting) && !flag(ProgressFlag::AmericaCold)) {
            speak(window, b, "なんという愚かな国だ！今まで築きあげた信頼を無にするとは！");
            setUDfGlobal(ProgressFlag::AmericaCold);
            setCDconf(b, 0, -kConfidenceLimit);
        }
        notice(window, b, kActWar, "を", "通達しました。");
    }
    forThirdCountries(a, b, [a, b](WORD c) {
        if (allied(c, b) && allied(c, a)) {
            // The third country leaves the side it trusts less; on a tie the declaring one.
            if (getCDconf(c, a) > getCDconf(c, b))
                setRelation(c, b, kRelationNeutral);
            else
                setRelation(c, a, kRelationNeutral);
        } else {
            // b's allies lose 30 confidence in the declarer, and b's enemies gain 10.
            stepThirdCountry(c, a, b, -30, 10);
        }
    });
    setRelation(a, b, kRelationWar);
    // For example, a confidence of 40 becomes -10, and -70 stops at -99.
    changeConfidence(b, a, -50);
    if (a == 0) {
        // A major power that the player attacks makes an operation plan at once and launches an
        // offensive from it.
        if (b < kMajorPowerCount) {
            gCalls.makeCompOperationPlan(b);
            gCalls.launchCompOffensive(b);
        }
        // America's mPoint is raised to at least 50 when the player attacks it, and left alone if
        // it is already higher.
        if (b == kAmerica && getCDmPoint(b) < 50) setCDmPoint(b, 50);
    }
    return 1;
}

// A failed roll only shows the notice and returns 0. On success, the pair becomes neutral, plans
// against each other are dropped, b's allies gain 10 confidence in a, and b's enemies lose 20.
int makePeace(HWND window, WORD a, WORD b) {
    if (!actSucceeds(a, b, false)) {
        notice(window, b, kActPeace, "は", "失敗しました。");
        return 0;
    }
    notice(window, b, kActPeace, "は", "成功しました。");
    setRelation(a, b, kRelationNeutral);
    cancelCDplanAgainst(a, b);
    forThirdCountries(a, b, [a, b](WORD c) { stepThirdCountry(c, a, b, 10, -20); });
    return 1;
}

int makeAlliance(HWND window, WORD a, WORD b) {
    if (!actSucceeds(a, b, true)) {
        notice(window, b, kActAlliance, "を", "締結できませんでした。");
        return 0;
    }
    // The reconciliation speech with Germany takes the place of the notice and sets all three
    // Germany flags, so the cold branches of declareWar and cancelAlliance apply from then on.
    if (a == 0 && b == kGermany &&
        (flag(ProgressFlag::GermanyWarned) || flag(ProgressFlag::GermanyBetrayed)) &&
        !flag(ProgressFlag::GermanyReconciled)) {
        speak(window, b, "それでよいのだ！我々と共に戦おうではないか！");
        setUDfGlobal(ProgressFlag::GermanyWarned);
        setUDfGlobal(ProgressFlag::GermanyBetrayed);
        setUDfGlobal(ProgressFlag::GermanyReconciled);
    } else {
        notice(window, b, kActAlliance, "を", "締結しました。");
    }
    setRelation(a, b, kRelationAlliance);
    cancelCDplanAgainst(a, b);
    // This pass runs after the new alliance is set. A third country allied to one partner while at
    // war with the other loses that alliance, and its stationed troops are withdrawn first.
    forThirdCountries(a, b, [a, b](WORD c) {
        stepThirdCountry(c, a, b, 15, -25);
        // A country allied to one of the two and at war with the other leaves that alliance.
        if (allied(c, a) && atWar(c, b)) {
            withdrawBoth(a, c);
            setRelation(a, c, kRelationNeutral);
        } else if (allied(c, b) && atWar(c, a)) {
            withdrawBoth(b, c);
            setRelation(b, c, kRelationNeutral);
        }
    });
    // The new ally's usable unit types that are not yet marked get their info flag set.
    for (WORD type = 0; type < kUnitTypeCount; ++type)
        if (checkUDfUseableUnit(type) == 1 && checkUDfInfoUnit(type) == 0 && getUDfCountry(type) == b)
            setUDfInfoUnit(type);
    return 1;
}

// Always returns 1, and works even when the pair was not allied; troops are withdrawn only if they
// were. replied records whether a spoken reply took the place of the notice.
int cancelAlliance(HWND window, WORD a, WORD b) {
    if (allied(a, b)) withdrawBoth(a, b);
    bool replied = false;
    if (a == 0) {
        replied = true;
        // The first cancellation warns Germany. Once Germany is warned but not reconciled, the
        // code falls through to the plain notice.
        if (b == kGermany && !flag(ProgressFlag::GermanyWarned)) {
            speak(window, b, "日本軍は一体なにを考えているのだ！");
            setUDfGlobal(ProgressFlag::GermanyWarned);
        } else if (b == kGermany && flag(ProgressFlag::GermanyReconciled)) {
            speak(window, b, kGermanOutburst);
            setUDfGlobal(ProgressFlag::GermanyCold);
            setCDconf(b, 0, -kConfidenceLimit);
        } else if (b == kBritain && flag(ProgressFlag::BritainAllianceRestored) &&
                   !flag(ProgressFlag::BritainCancelledCold)) {
            speak(window, b, "せっかく復活した同盟をこうも簡単に破棄するとは！@0もはや日本は信用できん！！");
            setUDfGlobal(ProgressFlag::BritainCancelledCold);
            setCDconf(b, 0, -kConfidenceLimit);
        } else {
            replied = false;
        }
    }
    if (!replied) notice(window, b, kActCancel, "を", "通達しました。");
    setRelation(a, b, kRelationNeutral);
    // b loses 30 confidence in a; b's allies lose 10 and b's enemies gain 10.
    changeConfidence(b, a, -30);
    forThirdCountries(a, b, [a, b](WORD c) { stepThirdCountry(c, a, b, -10, 10); });
    return 1;
}

namespace {

// The reply to aid by the relation, the receiver and its confidence before the gain.
const char* aidReply(WORD a, WORD b, DWORD amount, int conf) {
    // Britain always counts as a friendly power, and America does once it has a new leader; until
    // then America is the cold case.
    const bool friendlyPower = b == kBritain || (b == kAmerica && flag(ProgressFlag::AmericaNewLeader));
    const bool coldAmerica = b == kAmerica && !flag(ProgressFlag::AmericaNewLeader);
    // Between allies the reply depends only on the amount: 8000 and 4000 are the steps for Germany
    // and friendly powers, 6000 and 3000 for the rest. For example, 5000 to another ally gets the
    // 3000 reply.
    if (allied(a, b)) {
        if (b == kGermany) {
            if (amount >= 8000)
                return "貴国の多大なる資金援助は我が第三帝国の発展に多いに寄与するものである。今後とも、我が"
                       "帝国との関係を"
                       "より一層確実なものとし、全世界を我々のものにしようではないか。";
            if (amount >= 4000)
                return "日本の惜しみない援助に感謝する。この世界を我々のものとする為、互いに協力し合おう！！";
            return "日本の援助に感謝する。この友好的なる行為は、我が帝国との関係をより確実なものとするであろ"
                   "う。";
        }
        if (friendlyPower) {
            if (amount >= 8000) return kWarmThanks;
            if (amount >= 4000) return "貴国の資金援助はなにものにも変え難い。感謝致します。";
            return "貴国の援助に感謝します。";
        }
        if (amount >= 6000)
            return "貴国の多大なる援助に感謝する。今後もより一層、友好関係を深めようではないか。";
        if (amount >= 3000) return "貴国の援助に感謝する。お互い協力し合おうではないか。";
        return "貴国の友好的な行為に感謝する。";
    }
    // At war, a confidence from -30 to 19 gets the last reply, and a cold America refuses whatever
    // the confidence.
    if (atWar(a, b)) {
        if (coldAmerica) return "たとえどのような手段を用いられても、日本との講和はせぬ！";
        if (conf >= 60)
            return "貴国の外交努力は評価に値する。場合によっては一切の戦闘を停止する用意があるかもしれぬ。";
        if (conf >= 20) return "貴国の外交努力は評価に値する。";
        if (conf < -30) return "日本は一体、何を考えているのだ？";
        return "なんのつもりでこのような事を・・分からん・・・";
    }
    if (b == kGermany) {
        if (conf >= 90) return "もう一度、予と手を組もうではないか。今度の外交政策を楽しみにしておるぞ。";
        if (conf >= 40) return "再び我が第三帝国と共に行動したいのであれば、さらなる誠意を見せてもらおう。";
        if (conf < -30)
            return "我が国との同盟を破棄しておきながらこの様な事をするとは・・日本は何を考えておるのだ？";
        return "どの様な魂胆があるかは知らぬが、とりあえず感謝しなくてはならんな。";
    }
    if (friendlyPower) {
        if (conf >= 90) return "貴国の素晴らしい政策に感謝します。今後も友好的に国交を保ちましょう。";
        if (conf >= 40) return "貴国の援助政策に感謝します。";
        if (conf < -30) return "一体なんのつもりなのだ？";
        return "貴国の友好的な行為に感謝する。";
    }
    if (coldAmerica) return "一体なんのつもりなのだ？";
    if (conf >= 50) return "貴国のすばらしい政策に感謝する。今後も友好関係を保とうではないか。";
    if (conf >= 20) return "貴国の友好的なる政策に我が国は感謝する。";
    if (conf < -30) return "一体なんのつもりなのだ？";
    return "貴国の友好的な行為に感謝する。";
}

} // namespace

// The player's aid to a country with a cold flag gets silence and returns 0. After BritainWarCold,
// aid to Britain returns 0 with no reply at all. In both cases no confidence or points change.
int giveAid(HWND window, WORD a, WORD b, DWORD amount) {
    if (a == 0) {
        const bool cold = (b == kGermany && flag(ProgressFlag::GermanyCold)) ||
                          (b == kBritain && flag(ProgressFlag::BritainCancelledCold)) ||
                          (b == kAmerica && flag(ProgressFlag::AmericaCold));
        if (cold) {
            speak(window, b, "・・・・・");
            return 0;
        }
        if (b == kBritain && flag(ProgressFlag::BritainWarCold)) return 0;
    }
    const int conf = getCDconf(b, a);
    // Confidence rises by one for each full 1000 given. For example, 4500 gives 4, or 7 with a
    // matching promise; from 95 that reaches 99 and stops there.
    DWORD gain = amount / 1000;
    GameDate promise{};
    getUDspecialDate(kAidPromiseDate, &promise);
    // A promise counts when its year is set and its minute field equals the receiver. It is then
    // cleared, so it adds its 3 only once.
    if (promise.year != 0 && promise.minute == b) {
        gain += 3;
        const GameDate none{};
        setUDspecialDate(kAidPromiseDate, &none);
    }
    // The reply is chosen from the confidence read before this gain.
    setCDconf(
        b, a,
        static_cast<signed char>(std::min<long long>(kConfidenceLimit, conf + static_cast<long long>(gain))));
    const DWORD before = getCDcPoint(b);
    // Points saturate rather than wrap. For example, 999000 plus 5000 gives 999999, and a value
    // already at or above the cap is set to the cap.
    setCDcPoint(b,
                before >= kPointsLimit || amount >= kPointsLimit - before ? kPointsLimit : before + amount);
    const char* reply = sj(aidReply(a, b, amount, conf));
    // Major powers answer with a portrait. Other countries answer in a message box whose heading
    // is the first four bytes of their name with the government suffix; name[4] stays zero as the
    // terminator.
    if (b < kMajorPowerCount) {
        gCalls.showPortraitMessage(window, getCDnoPresident(b), reply);
    } else {
        char name[5] = {};
        if (const BYTE* full = pgetCDnameCountry(b)) std::memcpy(name, full, 4);
        char heading[32];
        std::snprintf(heading, sizeof heading, sj("%s政府"), name);
        gCalls.showMessageDialog(window, heading, reply);
    }
    return 1;
}

int recommendSurrender(HWND window, WORD a, WORD b) {
    const WORD morale = getCDmPoint(b);
    // b's morale sets the chance: under 3 gives 90, 3 to 5 gives 60, 6 to 9 gives 30, and 10 or
    // more gives 0, which always fails.
    const int chance = morale < 3 ? 90 : morale <= 5 ? 60 : morale <= 9 ? 30 : 0;
    if (getRandomRange(1, 100) > chance) {
        notice(window, b, kActSurrender, "は", "失敗しました。");
        // A refusal raises b's morale by 10, up to kMaxMorale, which makes the next call less
        // likely to succeed.
        setCDmPoint(b, std::min<WORD>(kMaxMorale, static_cast<WORD>(morale + 10)));
        return 0;
    }
    notice(window, b, kActSurrender, "は", "成功しました。");
    // On surrender, b's bases pass to a. Fleets and corps exist only for major powers, so only
    // theirs are removed, while troops are removed for every country. A computer asker also takes
    // b's points.
    setCDstatus(b, kSurrendered);
    for (WORD base = 0; base < std::min<WORD>(getSDnumBase(), kMaxBases); ++base)
        if (getBDnoCountry(base) == b) setBDnoCountry(base, static_cast<BYTE>(a));
    if (b < kMajorPowerCount) {
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (checkFDexistence(b, f) == 1) killFleetData(b, f);
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            if (checkCpDexistence(b, s) == 1) killCorpsData(b, s);
    }
    for (WORD t = 0; t < getMaxTroop(b); ++t)
        if (checkTDexistence(b, t) == 1) killTroopData(b, t, 0);
    if (a != 0) setCDcPoint(a, getCDcPoint(a) + getCDcPoint(b));
    resetStrListCountry(b);
    return 1;
}

// The notice of an act: portrait, the country's flag and first character, the act in its colour,
// and the outcome; it closes on its button or a click anywhere.
namespace {

constexpr COLORREF kActLabelColour = 0x0233CCFF;
constexpr int kNoticePortrait = 25;

// Stores the particle and outcome pointers rather than copies, so they must outlive the modal run
// in showDeclareWarDialog.
class ActNoticeDialog : public BitmapOkDialog {
  public:
    ActNoticeDialog(WORD country, int kind, const char* particle, const char* outcome)
        : BitmapOkDialog(kActNoticeOkId), country_(country), kind_(kind), particle_(particle),
          outcome_(outcome) {}

    // A click anywhere in the client area closes the dialog with 1, the same as the button.
    LONG onLButtonUp(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }

  protected:
    // Sizes the client area to 376 by 112 and places the OK button where the template puts it.
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, 376, 112, 0x8003003);
        const DlgItemRow ok{kActNoticeOkId, 328, 82, 36, 18};
        layoutDlgItems(own, &ok, 1);
        takeButtonBitmap();
        return 1;
    }
    // Draws the portrait, the flag, the name's start, the act label in its own colour, and then
    // the particle and outcome lines; a null name or a null text line is skipped.
    void paint() override {
        RECT r{};
        GetClientRect(own, &r);
        fillBox(0, 0, r.right - r.left, r.bottom - r.top, kDialogPanel);
        drowADgraph(16, 16, kNoticePortrait, 1);
        drowFlag(104, 18, country_);
        if (const BYTE* name = pgetCDnameCountry(country_))
            drawTextN(120, 16, reinterpret_cast<const char*>(name), kDialogText, 2);
        drawText(144, 16, sj("に対して"), kDialogText);
        drawText(208, 16, actLabel(kind_), kActLabelColour);
        if (particle_ != nullptr) drawText(272, 16, particle_, kDialogText);
        if (outcome_ != nullptr) drawText(104, 32, outcome_, kDialogText);
    }

  private:
    WORD country_;
    int kind_;
    const char* particle_;
    const char* outcome_;
};

// Matches the size and button layout that initDialog sets, and is registered once at static
// initialisation through gActNoticeTemplate.
DialogTemplate actNoticeTemplate() {
    DialogTemplate t;
    t.id = kActNoticeTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = 376;
    t.height = 112;
    t.items.push_back({"BUTTON", kActNoticeOkId, "OK", BS_OWNERDRAW | WS_VISIBLE, 0, 328, 82, 36, 18});
    return t;
}

const DialogTemplateRegistration gActNoticeTemplate{actNoticeTemplate()};

} // namespace

// Writes the notice to the debugger output, then runs the dialog modally; a -1 from runDialog
// aborts the game.
void showDeclareWarDialog(HWND parent, WORD country, int kind, const char* particle, const char* outcome) {
    std::string line = std::string(sj("act notice: ")) + actLabel(kind) +
                       (particle != nullptr ? particle : "") + (outcome != nullptr ? outcome : "");
    OutputDebugStringA(line.c_str());
    ActNoticeDialog dialog(country, kind, particle, outcome);
    if (runDialog(dialog, parent, kActNoticeTemplate) == -1) abortGameOnError();
}
