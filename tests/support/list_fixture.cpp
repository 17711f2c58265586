/*
 * Sets up the force tables and a fixed list of unit types over the tiny scenario for the unit list
 * tests, and works the strategic list window for its own tests. UnitListTest's helpers write
 * troops, squadrons and fleets straight into the tables through their setters, at a base or at
 * sea. StrListWindowTest registers the list window's class over the notice fixture, can rewrite
 * the scenario and country data to ten countries, and works the window by sending it the
 * WM_COMMAND notices its selector's controls send; posted messages arrive only when pump or
 * holdShift runs the message loop.
 */
#include "support/list_fixture.h"

#include "command/strategic_list_window.h"
#include "command/strategic_side_windows.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

#include <gtest/gtest.h>

#include "Class/window_handles.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/startup.h"
#include "strategy/status_windows.h"

namespace qorv::test {

namespace {

// Packs a position into one DWORD, x in the low 16 bits and y in the high: point(5, 3) is
// 0x00030005.
DWORD point(WORD x, WORD y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}

} // namespace

void UnitListTest::SetUp() {
    TinyScenarioTest::SetUp();
    setUpForceTables();
    using namespace unit_field;
    // The order of these records gives the unit indices that list_unit names, kDestroyer 0 through
    // kForeignFighter 10, so a record inserted here shifts every later constant.
    setUpUnitTypes(scratch(""), {
                                    UnitRecord(0x87, 0, "漣型駆逐艦"),
                                    UnitRecord(0x82, 0, "大鵬型空母").u8(kCarrier, 0x18).u16(kCapacity, 60),
                                    UnitRecord(0x83, 0, "小鵬型空母").u8(kCarrier, 0x18).u16(kCapacity, 40),
                                    UnitRecord(0x40, 0, "疾風艦戦").u8(kBoarding, 0x08).u16(kCapacity, 1),
                                    UnitRecord(144, 0, "第一輸送艦").u8(kCarrier, 0x01).u16(kCapacity, 100),
                                    UnitRecord(0x21, 0, "潮騒型特潜"),
                                    UnitRecord(1, 0, "第一師団").u8(kBoarding, 0x01).u16(kCapacity, 1),
                                    UnitRecord(0x4B, 0, "海燕飛行艇"),
                                    UnitRecord(0x80, 0, "岩戸型戦艦"),
                                    UnitRecord(0x84, 0, "千波型母艦").u8(kCarrier, 0x08).u16(kCapacity, 20),
                                    UnitRecord(0x40, 2, "グレイ艦戦"),
                                });
    freshHeadless();
}

void UnitListTest::TearDown() {
    // Torn down in the reverse order of SetUp.
    tearDownTinyUnits();
    tearDownForceTables();
    TinyScenarioTest::TearDown();
}

void UnitListTest::putStationed(WORD country, WORD troop, WORD unit, WORD base) {
    // Stationed troops get strength 20 and type 4.
    putTroop(country, troop, unit, base, 20);
    setTDtype(country, troop, 4);
}

void UnitListTest::putAboard(WORD country, WORD troop, WORD carrier) {
    // Corps 225 stands for none, and the carrier is stored one above its index, so carrier 0 is
    // written as 1.
    setTDnoCorps(country, troop, 225);
    setTDtype(country, troop, 2);
    setTDnoCarrier(country, troop, static_cast<WORD>(carrier + 1));
}

WORD UnitListTest::putSquadron(WORD country, WORD kind, WORD fleet, WORD base, WORD x, WORD y) {
    const WORD corps = newCorpsData(country, fleet);
    setCpDkind(country, corps, kind);
    bresetCpDstatus(country, corps, 0x02);
    // At sea (base 225) the position holds x and y; at a base it holds the base in the low half
    // and 0 above, and only then is status bit 0x10 set.
    const DWORD at = base == 225 ? point(x, y) : point(base, 0);
    setCpDposition(country, corps, &at);
    if (base != 225) bsetCpDstatus(country, corps, 0x10);
    return corps;
}

WORD UnitListTest::putFleet(WORD country, WORD base, WORD x, WORD y) {
    const WORD fleet = newFleetData(country);
    bresetFDstatus(country, fleet, 0x08);
    // Same layout as for squadrons; a fleet at a base also gets status bit 0x80.
    const DWORD at = base == 225 ? point(x, y) : point(base, 0);
    setFDposition(country, fleet, &at);
    if (base != 225) bsetFDstatus(country, fleet, 0x80);
    return fleet;
}

void StrListWindowTest::SetUp() {
    NoticeTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = strListWindowProc;
    wc.lpszClassName = getWindowClassName(kStrListSlot);
    // Only the class is registered here; open makes the window itself.
    RegisterClassA(&wc);
}

void StrListWindowTest::TearDown() {
    // Shift is let go first, so a test that held it leaves no key down, and the list window is
    // destroyed before NoticeTest::TearDown runs.
    holdShift(false);
    if (HWND window = getWindowHandle(kStrListSlot)) DestroyWindow(window);
    NoticeTest::TearDown();
}

void StrListWindowTest::useTenCountries(int inPlay) {
    static const char* const kMinorNames[] = {"東国", "西国", "南国", "北国", "中国", "海国"};
    std::vector<CountrySpec> countries = kTinyCountries;
    // Starting from the tiny scenario's four countries, each added one copies country 2 and takes
    // the next minor name, so country 4 is 東国 and country 9 is 海国.
    while (countries.size() < 10) {
        CountrySpec minor = kTinyCountries[2];
        minor.name = kMinorNames[countries.size() - 4];
        countries.push_back(minor);
    }
    for (std::size_t c = 0; c < countries.size(); ++c) {
        // With inPlay 6, countries 0 to 5 get status 1 and 6 to 9 get 0; each country gets
        // relation 1 toward every other one, 0 toward itself, and no conf.
        countries[c].status = static_cast<std::uint8_t>(static_cast<int>(c) < inPlay ? 1 : 0);
        for (std::size_t k = 0; k < 10; ++k) {
            countries[c].relations[k] = k == c ? 0 : 1;
            countries[c].conf[k] = 0;
        }
    }
    TinyScenario ten = spec_;
    ten.countries = 10;
    // The ten-country scenario record is loaded first and must read exactly kScenarioRecordSize
    // bytes; the country tables are then freed, allocated afresh and loaded from the ten-country
    // group.
    writeBytes(scratch("ten.scn"), makeScenarioRecord(ten));
    ASSERT_EQ(loadWith(scratch("ten.scn"), [](HANDLE h) { return static_cast<int>(loadSDrecord(h)); }),
              static_cast<int>(kScenarioRecordSize));
    freeCountryData();
    ASSERT_EQ(allocCountryData(), 1);
    writeBytes(scratch("ten.cdt"), makeCountryGroup(countries));
    ASSERT_EQ(loadWith(scratch("ten.cdt"), loadCountryData), 1);
}

void StrListWindowTest::open() {
    window_ = openStrList();
    ASSERT_NE(window_, nullptr);
}

void StrListWindowTest::chooseCountry(WORD country) {
    // The click reaches the list window as the button's BN_CLICKED notice, sent directly with the
    // button's handle, under the id kListCountryButton plus the country.
    HWND button = GetDlgItem(getStrListSelector(), kListCountryButton + country);
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(kListCountryButton + country, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void StrListWindowTest::chooseEntry(int entry) {
    HWND combo = GetDlgItem(getStrListSelector(), kListPageCombo);
    // CB_SETCURSEL sends no notice of its own, so the CBN_SELCHANGE is sent by hand after the
    // selection is set, as a choice by the player would send it.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(kListPageCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

std::vector<POINT> StrListWindowTest::shownButtons() const {
    std::vector<POINT> out;
    HWND selector = getStrListSelector();
    for (int c = 0; c < 10; ++c) {
        HWND button = GetDlgItem(selector, kListCountryButton + c);
        // Absent and hidden buttons are skipped, so the result has one point per shown button, in
        // country order, in the selector's client coordinates.
        if (button == nullptr || !IsWindowVisible(button)) continue;
        RECT r{};
        GetWindowRect(button, &r);
        POINT at{r.left, r.top};
        ScreenToClient(selector, &at);
        out.push_back(at);
    }
    return out;
}

void StrListWindowTest::holdShift(bool down) {
    using Kind = platform::InputEvent::Kind;
    // The key event is injected at the backend's present time and delivered at once, so the Shift
    // state is in place before the test's next step.
    headless().injectAt(headless().now(), {down ? Kind::KeyDown : Kind::KeyUp, 0, 0, 0, VK_SHIFT, {}});
    platform::pumpReadyMessages();
}

void StrListWindowTest::pump() {
    platform::pumpReadyMessages();
}

} // namespace qorv::test
