#include "flow/game_end.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "Class/window_handles.h"
#include "command/status_notices.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_table.h"
#include "flow/ending_player.h"
#include "platform/sys/cp932.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/cd_music.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/wait_ticks.h"
#include "strategy/event_messages.h"
#include "tactics/battle_aftermath.h"
#include "tactics/battle_scenes.h"

namespace {

constexpr WORD kLastMajorPower = kMajorPowerCount - 1;

// The war cannot be won by arms before this date unless an event has opened the way.
constexpr GameDate kEarliestVictory{19, 6, 5, 0, 0, 0};
// A defeat on or before this date ends the game for good: there is no earlier era to go back to.
constexpr GameDate kLastDateWithoutRestart{16, 11, 30, 0, 0, 0};

constexpr int kCardTicks = 180;
constexpr COLORREF kCardColour = kPaletteWhite;

// Set by the start-up with the window classes.
int (*gRestartScenario)() = nullptr;
const StateReset kStateReset(ResetStage::Values, [] { gRestartScenario = nullptr; });

bool takesPart(WORD country) {
    return country < getSDnumCountry() && checkCDenter(country) != 0;
}

bool atWarWithPlayer(WORD country) {
    return country < getSDnumCountry() && getCDdiplo(0, country) == kRelationWar;
}

bool before(const GameDate& a, const GameDate& b) {
    return compareGameDates(a, b) < 0;
}

GameDate today() {
    GameDate date{};
    getUDdate(&date);
    return date;
}

// The result the war stands at with country 3 out of it; 0 while it goes on.
WORD resultWithoutGermany() {
    const bool finale = checkUDfGlobal(ProgressFlag::Finale) != 0;
    const bool early = checkUDfGlobal(ProgressFlag::EarlyEnd) != 0;
    if (!finale && !early && before(today(), kEarliestVictory)) return 0;
    if (finale && checkUDfGlobal(ProgressFlag::FinaleDecided) == 0 && !early) return 0;
    const bool warWith1 = atWarWithPlayer(1);
    const bool warWith2 = atWarWithPlayer(2);
    if (!warWith1 && !warWith2) return 1;
    if (!takesPart(1)) {
        if (!warWith2) return 2;
        return takesPart(2) ? 0 : 6;
    }
    return !takesPart(2) && !warWith1 ? 2 : 0;
}

WORD judgedResult() {
    // A capital number outside the bases names no base to lose: the war is judged on.
    const BYTE capital = getCDnoCapital(0);
    if (capital < liveBases() && getBDnoCountry(capital) != 0) return 12;
    if (takesPart(kGermany)) {
        if (!takesPart(1) && !takesPart(2) && !atWarWithPlayer(kGermany)) return 5;
        return 0;
    }
    const WORD result = resultWithoutGermany();
    // A full victory needs the minor powers still standing; without them it is the lesser ending.
    if (result == 1 && !(takesPart(7) && takesPart(9) && takesPart(8) && takesPart(6))) return 2;
    return result;
}

bool hasFallen(BYTE a) {
    const WORD bases = liveBases();
    if (a > kLastMajorPower) {
        for (WORD base = 0; base < bases; ++base)
            if (checkBDenter(base) == 1 && getBDnoCountry(base) == a) return false;
        return true;
    }
    const BYTE capital = getCDnoCapital(a);
    return capital >= bases || getBDnoCountry(capital) != a;
}

void giveUpBases(BYTE a, BYTE b) {
    const WORD bases = liveBases();
    for (WORD base = 0; base < bases; ++base) {
        if (checkBDexistence(base) == 0 || getBDnoCountry(base) != a) continue;
        killLostTroops(a, b, base);
        // A secret base stays the fallen country's, out of play, so that no one inherits it.
        if (checkBDscecret(base) != 0)
            setBDstatus(base, 0);
        else
            setBDnoCountry(base, kNoOwner);
    }
}

void settleWinnersPlans(BYTE b) {
    if (b > kLastMajorPower) return;
    BYTE plan[6] = {};
    getCDplan(b, plan);
    for (WORD entry = 0; entry < 3; ++entry) {
        const BYTE kind = plan[entry * 2];
        const BYTE target = plan[entry * 2 + 1];
        if ((kind == 1 || kind == 2) && target < liveBases() && getBDnoCountry(target) == b)
            setCDproponent(b, entry);
    }
}

void lowerConfidenceInPlayer() {
    const WORD countries = getSDnumCountry();
    for (WORD c = 1; c < countries; ++c) {
        if (!takesPart(c) || getCDdiplo(c, 0) == kRelationAlliance) continue;
        const int lowered = std::max(-99, getCDconf(c, 0) - 30);
        setCDconf(c, 0, static_cast<signed char>(lowered));
    }
}

// The restart step: the scenario of the phase loads again in the next era. 1 when it did.
int restartInNextEra() {
    if (!before(kLastDateWithoutRestart, today()) || checkUDfGlobal(ProgressFlag::ThirdRestart) != 0)
        return 0;
    const bool first = checkUDfGlobal(ProgressFlag::FirstRestart) != 0;
    const bool second = checkUDfGlobal(ProgressFlag::SecondRestart) != 0;
    if (gRestartScenario == nullptr || gRestartScenario() != 1) return 0;
    // The reload gives the scenario's own flags: the eras gone by are put back on top.
    setUDfGlobal(ProgressFlag::FirstRestart);
    if (first) setUDfGlobal(ProgressFlag::SecondRestart);
    if (second) setUDfGlobal(ProgressFlag::ThirdRestart);
    return 1;
}

void showCard(const std::string& text) {
    HWND window = mainWindow();
    RECT client{};
    GetClientRect(window, &client);
    const int length = static_cast<int>(text.size());
    const int x = std::max(0, (static_cast<int>(client.right) - 8 * length) / 2);
    const int y = std::max(0, (static_cast<int>(client.bottom) - 16) / 2);
    getMemDC(0);
    clearClientArea(window);
    drawText(x, y, text.c_str(), kCardColour);
    releaseMemDC(0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    waitTicks(kCardTicks);
}

} // namespace

void setScenarioRestart(int (*restart)()) {
    gRestartScenario = restart;
}

std::string restartCardText(int restarted) {
    if (restarted == 0) return sj("歴史は二度と繰り返さず");
    const char* format = nullptr;
    switch (getUDphase()) {
    case 7:
        format = sj("%s１７年１月１日");
        break;
    case 6:
        format = sj("%s１９年３月１日");
        break;
    case 8:
        format = sj("%s１６年１１月１日");
        break;
    case 0:
    case 3:
        format = sj("%s１５年１０月１日");
        break;
    default:
        format = sj("%s１６年１２月１日");
        break;
    }
    char text[64] = {};
    std::snprintf(text, sizeof text, format, getEraName());
    return text;
}

int showGameEnd() {
    const WORD result = getGameResult();
    if (result >= 1 && result <= 8) {
        playEnding(result - 1);
        return 0;
    }
    if (result < 9 || result > 12) return 0;
    if (result == 9) playEnding(8);
    if (result == 10) {
        getMemDC(0);
        clearClientArea(mainWindow());
        releaseMemDC(0);
        InvalidateRect(mainWindow(), nullptr, FALSE);
        showPortraitMessage(mainWindow(), 1, sj("閣下・・・。我々の理想はもはや・・・。@2うぅっ！"));
    }
    const int restarted = restartInNextEra();
    showCard(restartCardText(restarted));
    if (result == 12) stopBGM();
    return restarted;
}

void judgeByTheWar() {
    const WORD result = judgedResult();
    if (result != 0) setGameResult(result);
}

void chooseEndingType() {
    if (takesPart(kGermany))
        setGameResult(getCDdiplo(0, kGermany) != kRelationAlliance ? 3 : 5);
    else
        setGameResult(4);
}

int judgeCountryFall(BYTE a, BYTE b) {
    if (a >= getSDnumCountry() || a >= kNoOwner || !hasFallen(a)) return 0;
    setCDstatus(a, 2);
    giveUpBases(a, b);
    if (a <= kLastMajorPower) {
        allclrFleetData(a);
        allclrCorpsData(a);
    }
    allclrTroopData(a);
    if (b != 0 && b < getSDnumCountry()) setCDcPoint(b, getCDcPoint(b) + getCDcPoint(a));
    settleWinnersPlans(b);
    settleOverrunningDivisions(kEveryBase);
    if (b == 0 && a != 3 && a != 4 && a != 5) lowerConfidenceInPlayer();
    resetStrListCountry(a);
    return 1;
}

namespace {

// The leaders' scenes after a battle, each once in the campaign: the weapon scene's flag, the flag
// that marks the leaders' scene done, the scene memory's country and the technology points it gains.
struct LeaderScene {
    ProgressFlag sceneFlag;
    ProgressFlag doneFlag;
    SceneSlot slot;
    WORD points;
};
constexpr LeaderScene kWeaponScenes[] = {
    {ProgressFlag::FirstGunScene, ProgressFlag::FirstGunLeaderScene, SceneSlot::FirstGun, 50},
    {ProgressFlag::SecondGunScene, ProgressFlag::SecondGunLeaderScene, SceneSlot::SecondGun, 50},
    {ProgressFlag::RocketScene, ProgressFlag::RocketLeaderScene, SceneSlot::Rocket, 100},
    {ProgressFlag::RayScene, ProgressFlag::RayLeaderScene, SceneSlot::Ray, 100},
};
constexpr int kLeaderPicture = 11;
constexpr int kPlayerLeaderPicture = 12;
// The lines stand below the picture's middle.
constexpr int kLeaderLineY = 192;
// The intelligence chief and the ministers who answer the leaders.
constexpr int kIntelligenceChief = 37;
constexpr int kMinister = 40;

struct LeaderLine {
    int speaker; // -1: country 1's head of state
    const char* text;
};

void speakLeaderLines(int picture, std::initializer_list<LeaderLine> lines) {
    openEventPicture(picture);
    for (const LeaderLine& line : lines) {
        const int speaker = line.speaker >= 0 ? line.speaker : getCDnoPresident(1);
        showPortraitMessageAt(mainWindow(), -1, kLeaderLineY, speaker, sj(line.text), 1);
    }
    closeEventPicture();
}

bool startScene(ProgressFlag sceneFlag, ProgressFlag doneFlag) {
    if (checkUDfGlobal(sceneFlag) == 0 || checkUDfGlobal(doneFlag) != 0) return false;
    setUDfGlobal(doneFlag);
    return true;
}

} // namespace

void showEnemyLeaderReaction() {
    for (const LeaderScene& scene : kWeaponScenes) {
        if (!startScene(scene.sceneFlag, scene.doneFlag)) continue;
        // A weapon that never struck home left no country: nobody learns from it.
        const WORD country = getSceneCountry(scene.slot);
        if (country < kMajorPowerCount)
            setCDsPoint(country, static_cast<WORD>(getCDsPoint(country) + scene.points));
        if (scene.slot != SceneSlot::Ray) continue;
        speakLeaderLines(
            kLeaderPicture,
            {{-1,
              "「なにっ！？　日本軍が光線兵器を開発していただとっ！！　わたしを愚弄する気かっ！　長官！！」"},
             {kIntelligenceChief, "「いっ、いえっ！　とんでもございません！　しかしっ、多くの兵士達が目撃して"
                                  "いたのですから間違いあるはずは・・・。通信も傍受していたのですから。」"},
             {-1, "「そんな馬鹿な・・・」"}});
    }
    if (startScene(ProgressFlag::DiscSeenByEnemy, ProgressFlag::DiscLeaderScene))
        speakLeaderLines(kLeaderPicture,
                         {{-1, "「何だとっ！　あの飛行物体はドイツが開発した円盤機だと言うのか！？　ではなぜ"
                               "、日本軍がそれを使用しているのだ。」"},
                          {kIntelligenceChief, "「はっ。ベルリンの総統府から東京の首相へ、同盟の証として贈ら"
                                               "れた試作機であるとの情報を得ております。」"},
                          {kMinister, "「日本とドイツとの間で行われている技術交換がここの所活発になっているよ"
                                      "うです。かなりドイツの兵器が日本に流出しているものと思われますが。」"},
                          {-1, "「ただちに技術開発の予算を倍にするよう議会に伝えたまえ。我が国が遅れをとるわ"
                               "けにはいかん。」"}});
    if (startScene(ProgressFlag::DiscSeenByPlayer, ProgressFlag::DiscPlayerScene))
        speakLeaderLines(
            kPlayerLeaderPicture,
            {{0, "「何ですとっ！　あの皿のような飛行物体はドイツの円盤機だというのですか！？」"},
             {1, "「はい。どのような理論で飛行しているのかは全く解りません。ナチスのオカルト科学は我々の想像"
                 "を遥かに超えています。」"},
             {0,
              "「ならば、ドイツの技術団に円盤機の技術を譲ってもらえるよう、すぐに交渉を始めてくれたまえ。」"},
             {1, "「解りました。」"}});
}
