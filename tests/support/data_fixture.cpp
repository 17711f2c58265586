/*
 * Builds the tiny scenario's data files byte by byte and loads them through the game's own
 * loaders. The make functions lay out scenario, commander, base and country records at fixed
 * offsets. Text is written as CP932, cut to each field's width, and numbers wider than a byte are
 * written low byte first. TinyScenarioTest::SetUp allocates the modules, writes each file into a
 * scratch directory of its own, reads it back with loadWith and asserts each loader's result;
 * TearDown frees the modules in the reverse of that order. saveWith and loadWith wrap a saver or
 * loader between openDataFile and closeDataFile.
 */
#include "support/data_fixture.h"

#include <algorithm>
#include <cstring>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/weather_grid.h"
#include "game/save_file.h"
#include "platform/backend/headless/error_boxes.h"
#include "platform/gdi_fixtures.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/reder_archive.h"
#include "shell/settings.h"
#include "support/test_env.h"

namespace qorv::test {

namespace {

// Copies at most `width` bytes of the CP932 text. Shorter text leaves the rest of the field
// untouched, which is zero in the freshly built vectors. Longer text is cut at `width` with no
// terminator.
void putText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t width, const char* utf8) {
    const std::string text = utf8ToCp932(utf8);
    std::copy_n(text.begin(), std::min(width, text.size()),
                bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Six single bytes, in the order year, month, day, hour, minute, extra.
void putDate(std::vector<std::uint8_t>& bytes, std::size_t offset, const GameDate& d) {
    const std::uint8_t raw[6] = {d.year, d.month, d.day, d.hour, d.minute, d.extra};
    std::copy_n(raw, 6, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace

// Every field not set here stays zero. The base count is a 16-bit value stored low byte first: 6
// bases give the bytes 06 00.
std::vector<std::uint8_t> makeScenarioRecord(const TinyScenario& spec) {
    using namespace scenario_field;
    std::vector<std::uint8_t> bytes(kScenarioRecordSize, 0);
    putText(bytes, 0, 32, "小演習シナリオ");
    putDate(bytes, kStartDate, spec.start);
    putDate(bytes, kSecondDate, spec.second);
    putText(bytes, kMapGraphFile, 8, "TMAP");
    bytes[kNumCountry] = spec.countries;
    bytes[kNumBase] = static_cast<std::uint8_t>(spec.bases);
    bytes[kNumBase + 1] = static_cast<std::uint8_t>(spec.bases >> 8);
    putText(bytes, kUnitFile, 14, "TINYUNIT.KTQ");
    putText(bytes, kArmFile, 14, "TINYARM1.KTQ");
    putText(bytes, kArmFile2, 14, "TINYARM2.KTQ");
    putText(bytes, kMoveMapFile, 14, "TINY.MAP");
    putText(bytes, kEventFile, 18, "tiny.evt");
    putText(bytes, kTextFile, 18, "tiny.msg");
    return bytes;
}

// Makes 80 DIBs of 1×1 pixel at 8 bits, each holding palette index 0 over rampTable, and packs
// them into one Reder archive.
std::vector<std::uint8_t> makeTinyMapPicture() {
    const std::vector<std::uint8_t> pixel(1, 0);
    std::vector<std::vector<std::uint8_t>> pieces;
    for (int e = 0; e < 80; ++e)
        pieces.push_back(dibFileBytes(*makePackedDIB(1, 1, 8, rampTable(), pixel)));
    std::vector<std::uint8_t> container;
    // On an encoding error the result is an empty vector rather than a partly written archive.
    if (encodeRederArchive(pieces, container) != RederError::None) container.clear();
    return container;
}

const std::vector<CommanderSpec> kTinyCommanders = {
    {0, 0, "鷹野宗一郎", 1, {3, 1, 2, 0, 1}, 0},   {0x80 | 1, 0, "篠原周平", 2, {1, 4, 0, 2, 0}, 7},
    {2, 1, "ウィンスレイ", 1, {2, 2, 2, 2, 2}, 0}, {0, 3, "ヴァイスバッハ", 3, {0, 5, 1, 0, 3}, 2},
    {4, 6, "キルモア", 2, {1, 1, 1, 1, 1}, 0},
};

// The table always has its full size. At most kCommanderCount entries are written; further entries
// are ignored and unused slots stay zero. Each record holds status at 0, country at 1, a 16-byte
// name at 2, type at 18, the five bonuses at 19 to 23 and special at 24.
std::vector<std::uint8_t> makeCommanderTable(const std::vector<CommanderSpec>& commanders) {
    std::vector<std::uint8_t> bytes(kCommanderTableSize, 0);
    for (std::size_t i = 0; i < commanders.size() && i < kCommanderCount; ++i) {
        const CommanderSpec& c = commanders[i];
        const std::size_t at = i * kCommanderRecordSize;
        bytes[at] = c.status;
        bytes[at + 1] = c.country;
        putText(bytes, at + 2, 16, c.name);
        bytes[at + 18] = c.type;
        std::copy_n(c.bonus, 5, bytes.begin() + static_cast<std::ptrdiff_t>(at + 19));
        bytes[at + 24] = c.special;
    }
    return bytes;
}

// Base 0 is the player's home port with one building of each common kind; base 1 a foreign port
// whose port is battered and radar destroyed; base 2 is out of play on the cell where base 3
// stands; base 4 has no owner; base 5 is no base.
const std::vector<BaseSpec> kTinyBases = {
    {0x01,
     0,
     "鷹ノ浦",
     "TKN",
     1,
     612,
     150,
     800,
     3000,
     {11, 12, 0, 0, 0, 0},
     0x01,
     {{2, BuildingKind::Headquarters, 8, 400, 10, 10},
      {2, BuildingKind::Airfield, 12, 600, 20, 12},
      {2, BuildingKind::Port, 10, 500, 30, 14},
      {2, BuildingKind::Factory, 20, 250, 40, 16},
      {2, BuildingKind::Radar, 4, 200, 50, 18}}},
    {0x01,
     1,
     "グレイヘイヴン",
     "GRH",
     2,
     700,
     200,
     600,
     100,
     {13, 0, 0, 0, 0, 0},
     0x00,
     {{2, BuildingKind::Port, 10, 125, 5, 5},
      {2, BuildingKind::Radar, 4, 0, 6, 6},
      {2, BuildingKind::Factory, 0, 80, 7, 7}}},
    {0x03, 2, "ミルフォード", "MLF", 3, 119, 39, 300, 0, {}, 0, {}},
    {0x09, 3, "カーズ岬", "KZM", 4, 119, 39, 200, 0, {}, 0, {{1, BuildingKind::Port, 6, 300, 1, 1}}},
    {0x01, 10, "無人環礁", "RCF", 0, 300, 300, 0, 0, {}, 0, {}},
    {0x00, 0, "", "", 0, 0, 0, 0, 0, {}, 0, {}},
};

// Each base record puts the x, y, points and cts words at bytes 22 to 29, low byte first. For base
// 0, x 612 (0x0264) becomes 64 02. Buildings follow kBaseHeadSize, one record each, and any past
// kBuildingsPerBase are dropped.
std::vector<std::uint8_t> makeBaseTable(const std::vector<BaseSpec>& bases) {
    std::vector<std::uint8_t> bytes(bases.size() * kBaseRecordSize, 0);
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const BaseSpec& b = bases[i];
        const std::size_t at = i * kBaseRecordSize;
        bytes[at] = b.status;
        bytes[at + 1] = b.owner;
        putText(bytes, at + 2, 16, b.name);
        putText(bytes, at + 18, 3, b.code);
        bytes[at + 21] = b.map;
        const std::uint16_t words[] = {b.x, b.y, b.points, b.cts};
        for (std::size_t w = 0; w < 4; ++w) {
            bytes[at + 22 + 2 * w] = static_cast<std::uint8_t>(words[w]);
            bytes[at + 23 + 2 * w] = static_cast<std::uint8_t>(words[w] >> 8);
        }
        std::copy_n(b.nodes, 6, bytes.begin() + static_cast<std::ptrdiff_t>(at + 34));
        bytes[at + 40] = b.roads;
        for (std::size_t k = 0; k < b.buildings.size() && k < kBuildingsPerBase; ++k) {
            const BuildingSpec& d = b.buildings[k];
            const std::size_t bd = at + kBaseHeadSize + k * kBuildingRecordSize;
            bytes[bd] = d.status;
            bytes[bd + 1] = kindByte(d.kind);
            // The building number does not come from the spec: it is the position in the list plus
            // one, so a base's buildings are numbered 1, 2, 3 and so on.
            bytes[bd + 2] = static_cast<std::uint8_t>(k + 1);
            bytes[bd + 3] = d.maxSteps;
            bytes[bd + 4] = static_cast<std::uint8_t>(d.endurance);
            bytes[bd + 5] = static_cast<std::uint8_t>(d.endurance >> 8);
            bytes[bd + 6] = d.x;
            bytes[bd + 7] = d.y;
        }
    }
    return bytes;
}

// The scenario record must already be loaded, because the list's size is checked against its base
// count. A failed ASSERT returns from this function at once and skips the rest.
void setUpTinyBases(const std::filesystem::path& dir) {
    ASSERT_EQ(allocBaseData(), 1);
    ASSERT_EQ(kTinyBases.size(), getSDnumBase());
    writeBytes(dir / "tiny.bdt", makeBaseTable(kTinyBases));
    ASSERT_EQ(loadWith(dir / "tiny.bdt", loadBaseData), 1);
}

void tearDownTinyBases() {
    freeBaseData();
}

// Countries 0-2 are in play and at peace with each other; country 3 is not in play.
// Without factories of kind 8 among the tiny bases every major power makes 12000 f-points: the
// maxima of 0-2 match that, country 3's stands higher.
const std::vector<CountrySpec> kTinyCountries = {
    {1, "日本", 0, 0, 0, 50000, 600, 70, 300, 12000, 1200000, {0, 1, 1, 1}, {0, 10, -20, 5}, 0x80},
    {1, "アメリカ", 1, 1, 2, 200000, 900, 50, 500, 12000, 5000000, {1, 0, 0, 1}, {-30, 0, 40, -10}, 0x40},
    {1, "イギリス", 1, 4, 1, 120000, 700, 60, 400, 12000, 2000000, {0, 0, 0, 1}, {25, 40, 0, 0}, 0x00},
    {0, "ドイツ", 3, 3, 3, 90000, 800, 80, 450, 15000, 3000000, {1, 3, 3, 0}, {0, 0, 0, 0}, 0x00},
};

// After the records comes zeroed room for the side tables, the production table and the stock
// table.
std::vector<std::uint8_t> makeCountryGroup(const std::vector<CountrySpec>& countries) {
    std::vector<std::uint8_t> bytes(countries.size() * kCountryRecordSize + kCountrySideTablesSize +
                                        kProductionTableSize + kStockTableSize,
                                    0);
    // Writes `width` bytes of value, low byte first. A cPoint of 50000 (0xC350) becomes 50 C3 00
    // 00.
    auto put = [&bytes](std::size_t at, std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    for (std::size_t i = 0; i < countries.size(); ++i) {
        const CountrySpec& c = countries[i];
        const std::size_t at = i * kCountryRecordSize;
        bytes[at] = c.status;
        putText(bytes, at + 1, 16, c.name);
        bytes[at + 17] = c.capital;
        bytes[at + 18] = c.keyBase;
        bytes[at + 19] = c.president;
        put(at + 20, c.cPoint, 4);
        put(at + 24, c.sPoint, 2);
        put(at + 26, c.mPoint, 2);
        put(at + 28, c.profPoint, 2);
        put(at + 30, c.maxFPoint, 2);
        put(at + 32, c.reservist, 4);
        // Ten relation bytes are copied; a spec that lists only four leaves the other six at zero.
        std::copy_n(c.relations, 10, bytes.begin() + static_cast<std::ptrdiff_t>(at + 36));
        for (std::size_t k = 0; k < 10; ++k)
            bytes[at + 46 + k] = static_cast<std::uint8_t>(c.conf[k]);
        bytes[at + 56] = c.status2;
    }
    return bytes;
}

// Like setUpTinyBases, this needs the scenario record loaded first, because the list's size is
// checked against its country count.
void setUpTinyCountries(const std::filesystem::path& dir) {
    ASSERT_EQ(allocCountryData(), 1);
    ASSERT_EQ(kTinyCountries.size(), getSDnumCountry());
    // gSaveVersion is set to 5 before the country file is loaded.
    gSaveVersion = 5;
    writeBytes(dir / "tiny.cdt", makeCountryGroup(kTinyCountries));
    ASSERT_EQ(loadWith(dir / "tiny.cdt", loadCountryData), 1);
}

void tearDownTinyCountries() {
    freeCountryData();
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    writeFileBytes(file, std::string(bytes.begin(), bytes.end()));
}

// The file is opened with flag 1 here and with 0 in loadWith. The checks use EXPECT, so a failed
// open or close still lets the saver and the read-back run. A saver result of 0 counts as failure.
// The bytes are read only after closing, so they include everything the saver wrote.
std::vector<std::uint8_t> saveWith(const std::filesystem::path& file,
                                   const std::function<int(HANDLE)>& saver) {
    HANDLE h = nullptr;
    EXPECT_EQ(openDataFile(&h, file.c_str(), 1), 1);
    const int result = saver(h);
    EXPECT_EQ(closeDataFile(h), 1);
    EXPECT_NE(result, 0) << "saver failed for " << file;
    const std::string bytes = readFileBytes(file);
    return {bytes.begin(), bytes.end()};
}

// Returns the loader's result unchanged for the caller to check. SetUp compares loadSDrecord's
// result with kScenarioRecordSize and every other loader's result with 1.
int loadWith(const std::filesystem::path& file, const std::function<int(HANDLE)>& loader) {
    HANDLE h = nullptr;
    EXPECT_EQ(openDataFile(&h, file.c_str(), 0), 1);
    const int result = loader(h);
    EXPECT_EQ(closeDataFile(h), 1);
    return result;
}

std::vector<std::string> reportedErrors() {
    // The test compares the reports with those it expects: the boxes so far are not unnoticed.
    platform::headless::forgetErrorBoxes();
    std::vector<std::string> out;
    for (std::string text : shownBoxTexts()) {
        // The prefix is stripped only when the text starts with it, and at most one trailing line
        // feed is removed.
        if (text.rfind("ERROR:", 0) == 0) text.erase(0, 6);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        out.push_back(text);
    }
    return out;
}

// The scratch directory is named after the suite and the test, so every test writes its files to a
// directory of its own. The ini path points into that directory.
void TinyScenarioTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = makeScratchDir(std::string(info->test_suite_name()) + "." + info->name());
    gIniPath = (dir_ / "qorv.ini").string();
    ASSERT_EQ(allocScenarioData(), 1);
    ASSERT_EQ(allocCommanderData(), 1);
    ASSERT_EQ(allocUserData(), 1);
    ASSERT_EQ(allocWeatherGrid(), 1);
    resetRuntimeState();
    freshHeadless();

    // This record supplies the base and country counts that setUpTinyBases and setUpTinyCountries
    // check, so it has to be loaded before they run.
    writeBytes(scratch("tiny.scn"), makeScenarioRecord(spec_));
    ASSERT_EQ(loadWith(scratch("tiny.scn"), [](HANDLE h) { return static_cast<int>(loadSDrecord(h)); }),
              static_cast<int>(kScenarioRecordSize));
    writeBytes(scratch("tiny.adt"), makeCommanderTable(kTinyCommanders));
    ASSERT_EQ(loadWith(scratch("tiny.adt"), loadCommanderData), 1);
    setUpTinyBases(dir_);
    setUpTinyCountries(dir_);

    // The user data is cleared and dated only after all loads have finished.
    clearUserData();
    setUDdate(&spec_.start);
    clearWeatherGrid();
    // A second reset, so that reportedErrors in the test sees no error box raised by the loads
    // above.
    freshHeadless();
}

// Frees the modules in the reverse of the order SetUp allocated them.
void TinyScenarioTest::TearDown() {
    tearDownTinyCountries();
    tearDownTinyBases();
    freeWeatherGrid();
    freeUserData();
    freeCommanderData();
    freeScenarioData();
}

} // namespace qorv::test
