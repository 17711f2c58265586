/*
 * Runs event scripts against the regular scenario, with the dialogs replaced by logging callbacks.
 * SetUp loads the scenario and the modules, sets the date, makes a scratch folder named after the
 * test and installs the watch table, with gCurrent pointing at the test so that the static
 * callbacks reach its log and its scripted answers. load assembles a source into test.evt and
 * test.msg in that folder and loads them as the event and text tables; run then executes entry 0's
 * script. TearDown unhooks the callbacks before it frees the tables and the modules.
 */
#include "support/event_script_fixture.h"

#include <cstdlib>

#include "data/game_state.h"
#include "data/text_table.h"
#include "flow/event_table.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shipyard/design_requests.h"
#include "support/test_env.h"

namespace qorv::test {

namespace {

namespace fs = std::filesystem;

// Set in SetUp and cleared in TearDown; while it is null the callbacks log nothing and answer with
// defaults.
EventScriptTest* gCurrent = nullptr;

// Text entries are stored in CP932; the log holds UTF-8.
std::string text(int msg) {
    return cp932ToUtf8(getTextEntry(msg));
}

void log(const std::string& line) {
    if (gCurrent != nullptr) gCurrent->shown.push_back(line);
}

// The calls through which the fixture watches the scripts (members are out of reach of plain
// function pointers, so the test under way is found through gCurrent).
struct Watch {
    static void message(int msg) { log("message " + text(msg)); }
    static void portrait(int speaker, int msg) {
        log("portrait " + std::to_string(speaker) + " " + text(msg));
    }
    static void titled(int heading, int msg) { log("titled " + text(heading) + " / " + text(msg)); }
    static int ask(int msg) {
        log("ask " + text(msg));
        // With no answers left, or no test under way, the question is answered 0.
        if (gCurrent == nullptr || gCurrent->answers.empty()) return 0;
        const int answer = gCurrent->answers.front();
        gCurrent->answers.pop_front();
        return answer;
    }
    static void picture(int n) { log("picture " + std::to_string(n)); }
    static void closePicture() { log("close picture"); }
    static int plan() {
        log("plan");
        return gCurrent != nullptr ? gCurrent->planRenewed : 0;
    }
    // With realDesignRequest the game's own request runs on the window; otherwise designTaken, or
    // 1 with no test under way.
    static int design(HWND window) {
        log("design");
        if (gCurrent != nullptr && gCurrent->realDesignRequest) return startDesignRequestEvent(window);
        return gCurrent != nullptr ? gCurrent->designTaken : 1;
    }
    static void designMode() { log("design mode"); }
};

constexpr EventScriptCalls kWatch = {
    .showEventMessage = Watch::message,
    .showEventPortrait = Watch::portrait,
    .showEventTitled = Watch::titled,
    .askQuestion = Watch::ask,
    .openEventPicture = Watch::picture,
    .closeEventPicture = Watch::closePicture,
    .updateOperationPlan = Watch::plan,
    .startDesignRequestEvent = Watch::design,
    .enterDesignMode = Watch::designMode,
};

} // namespace

const evasm::Names& EventScriptTest::names() {
    // Built once per program: a load failure is reported to the test that first asks, and later
    // calls return the same names without retrying.
    static const evasm::Names loaded = [] {
        evasm::Names n;
        std::string error;
        if (!evasm::loadNames(fs::path(QORV_SOURCE_DIR) / "content", n, error)) ADD_FAILURE() << error;
        return n;
    }();
    return loaded;
}

void EventScriptTest::SetUp() {
    const char* data = std::getenv("QORV_SRCPATH");
    // TearDown runs exitModules only when the data was there.
    haveData = data != nullptr && fs::exists(fs::path(data) / "game/scen002.scn");
    if (!haveData) QORV_MISSING("the build's data tree is not made");
    freshHeadless();
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadScenarioTables("scen002.scn"), 1);
    setToday(1941, 12, 1);
    dir = makeScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // gCurrent is set before the calls are installed, so no callback runs without a test to log
    // to.
    gCurrent = this;
    setEventScriptCallsForTest(&kWatch);
}

void EventScriptTest::TearDown() {
    gCurrent = nullptr;
    setEventScriptCallsForTest(nullptr);
    freeTextTable();
    if (haveData) exitModules();
}

void EventScriptTest::setToday(int year, int month, int day) {
    // The year is stored as a BYTE offset from kGameYearBase, so a year must lie within 255 of it.
    const GameDate today{
        static_cast<BYTE>(year - kGameYearBase), static_cast<BYTE>(month), static_cast<BYTE>(day), 6, 0, 0};
    setUDdate(&today);
}

bool EventScriptTest::load(const std::string& source) {
    evasm::Output out;
    std::vector<std::string> errors;
    // Two empty strings, the title and the introduction.
    const std::vector<std::string> first(2);
    if (!evasm::assembleText(source, dir / "test.evs", evasm::diskReader(), names(), first, out, errors)) {
        for (const auto& e : errors)
            ADD_FAILURE() << e;
        return false;
    }
    writeFileBytes(dir / "test.evt", std::string(out.events.begin(), out.events.end()));
    writeFileBytes(dir / "test.msg", std::string(out.texts.begin(), out.texts.end()));
    // The loaders take char paths in the game's code page.
    const std::string events = utf8ToCp932((dir / "test.evt").string());
    const std::string texts = utf8ToCp932((dir / "test.msg").string());
    return loadEventTable(events.c_str()) == 1 && loadTextTable(texts.c_str()) == 1;
}

int EventScriptTest::run(const std::string& source) {
    if (!load(source)) return -1;
    // -1 tells a source that did not assemble or load apart from the script's own 1 and 0.
    return runEventScript(getEventScriptStart(0));
}

} // namespace qorv::test
