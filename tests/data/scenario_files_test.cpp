// The check a player's save's scenario record passes before the load installs it: what each name
// field may name, over a small data folder of the test's own with its manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/movement_map.h"
#include "data/scenario_files.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// A record of the data folder below: every name one of its files.
std::vector<std::uint8_t> soundRecord() {
    std::vector<std::uint8_t> record = qorv::test::makeScenarioRecord({});
    const std::pair<ScenarioFile, const char*> names[] = {
        {ScenarioFile::MapPicture, "STRMAP"},      {ScenarioFile::UnitTypes, "UNITDATA.KTQ"},
        {ScenarioFile::Armaments, "ARMDATA1.KTQ"}, {ScenarioFile::Armaments2, "ARMDATA2.KTQ"},
        {ScenarioFile::MoveMap, "WORLD.MAP"},      {ScenarioFile::Events, "scen001.evt"},
        {ScenarioFile::Texts, "scen001.msg"},
    };
    for (const auto& [file, name] : names) {
        const ScenarioFileSlot& slot = scenarioFileSlot(file);
        std::fill_n(record.begin() + slot.offset, slot.width, 0);
        std::copy_n(name, std::strlen(name), record.begin() + slot.offset);
    }
    return record;
}

// The record with one field's bytes replaced (cp932), the rest of the field cleared.
std::vector<std::uint8_t> withName(ScenarioFile file, const std::string& name) {
    std::vector<std::uint8_t> record = soundRecord();
    const ScenarioFileSlot& slot = scenarioFileSlot(file);
    std::fill_n(record.begin() + slot.offset, slot.width, 0);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), slot.width), record.begin() + slot.offset);
    return record;
}

class ScenarioFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = qorv::test::makeScratchDir("scenario_files");
        const auto write = [&](const char* name, std::size_t size) {
            qorv::test::writeFileBytes(dir_ / "src/game" / name, std::string(size, 'x'));
        };
        write("STRMAP.KTQ", 100);
        write("UNITDATA.KTQ", 3 * kUnitRecordSize);
        write("ARMDATA1.KTQ", kGunTableSize);
        write("ARMDATA2.KTQ", kOtherArmamentTableSize);
        write("WORLD.MAP", kMoveMapSize);
        write("SMALL.MAP", kMoveMapSize - 1);
        write("scen001.evt", 8);
        write("scen001.msg", 8);
        write("EMPTY.evt", 0);
        write("FULLWIDTH1.KTQ", kUnitRecordSize);
        write("LONGER.KTQ", kGunTableSize + kGunRecordSize);
        write("ソ.KTQ", kUnitRecordSize);
        fs::create_directories(dir_ / "src/game/FOLDER.MAP");
        fs::create_directories(dir_ / "src/game/FOLDER.KTQ");
        write("../OUTSIDE.KTQ", kUnitRecordSize);
        // A table of another kind whose size a unit-type table can have: no scenario names it so.
        write("AIRDIR.KTQ", 3 * kUnitRecordSize);
        // The tree's scenarios, which tell the files of each kind: the sound record's, and two
        // that name other unit-type tables.
        const auto scenario = [&](const char* name, const std::vector<std::uint8_t>& record) {
            qorv::test::writeFileBytes(dir_ / "src/game" / name, std::string(record.begin(), record.end()));
        };
        scenario("scen001.scn", soundRecord());
        scenario("scen002.scn", withName(ScenarioFile::UnitTypes, "FULLWIDTH1.KTQ"));
        scenario("SCEN003.SCN", withName(ScenarioFile::UnitTypes, utf8ToCp932("ソ.KTQ")));
        ASSERT_EQ(qorv::test::writeDataManifest(dir_ / "src"), "");
        srcPath_.emplace("QORV_SRCPATH", (dir_ / "src/").c_str());
        readInstallPaths();
    }
    void TearDown() override {
        srcPath_.reset();
        readInstallPaths();
    }
    fs::path dir_;
    std::optional<qorv::test::EnvGuard> srcPath_;
};

TEST_F(ScenarioFilesTest, ARecordIsTakenOnlyWithPlainNamesOfTreeFilesOfTheirKind) {
    EXPECT_EQ(firstUnsafeScenarioField(soundRecord()), "");
    struct Case {
        ScenarioFile file;
        std::string name; // cp932
        const char* why;  // the start of what the check says; null: taken
    };
    const Case cases[] = {
        // What the tree holds, in another letter case, and a name that fills its field.
        {ScenarioFile::UnitTypes, "unitdata.ktq", nullptr},
        {ScenarioFile::MapPicture, "strmap", nullptr},
        {ScenarioFile::UnitTypes, "FULLWIDTH1.KTQ", nullptr},
        // A double-byte character whose second byte is a backslash is no separator.
        {ScenarioFile::UnitTypes, utf8ToCp932("ソ.KTQ"), nullptr},
        // No plain name: empty, climbing out, a path, a folder of its own, a control character.
        {ScenarioFile::UnitTypes, "", "the unit types: \"\" is no plain file name"},
        {ScenarioFile::UnitTypes, "../../bin/qorv", "the unit types: \"../../bin/qorv\" is no plain"},
        {ScenarioFile::Texts, "../MANIFEST.txt", "the text table: \"../MANIFEST.txt\" is no plain"},
        {ScenarioFile::UnitTypes, "../OUTSIDE.KTQ", "the unit types: \"../OUTSIDE.KTQ\" is no plain"},
        {ScenarioFile::Events, "/etc/passwd.evt", "the event table: \"/etc/passwd.evt\" is no plain"},
        {ScenarioFile::Armaments, "..\\x.KTQ", "the armaments: \"..\\x.KTQ\" is no plain"},
        {ScenarioFile::Armaments2, "a\\b.KTQ", "the second armaments: \"a\\b.KTQ\" is no plain"},
        {ScenarioFile::MoveMap, ".", "the movement map: \".\" is no plain"},
        {ScenarioFile::MoveMap, "..", "the movement map: \"..\" is no plain"},
        {ScenarioFile::MapPicture, "..", "the map picture: \"..\" is no plain"},
        {ScenarioFile::MapPicture, "ST\tRMAP", "the map picture: \"ST\\x09RMAP\" is no plain"},
        {ScenarioFile::Events, std::string("\x83", 1), "the event table: "},
        // Not of its slot's kind.
        {ScenarioFile::MoveMap, "UNITDATA.KTQ", "the movement map: \"UNITDATA.KTQ\" is no .MAP file"},
        {ScenarioFile::Events, "scen001.msg", "the event table: \"scen001.msg\" is no .evt file"},
        {ScenarioFile::Texts, "scen001.evt", "the text table: \"scen001.evt\" is no .msg file"},
        {ScenarioFile::MoveMap, ".MAP", "the movement map: \".MAP\" is no .MAP file"},
        // Not in the tree: missing, a folder, the flipped byte of a name.
        {ScenarioFile::UnitTypes, "MISSING.KTQ",
         "the unit types: \"MISSING.KTQ\" is no file of the data tree"},
        {ScenarioFile::MoveMap, "FOLDER.MAP", "the movement map: \"FOLDER.MAP\" is no file of the data tree"},
        {ScenarioFile::MapPicture, "FOLDER", "the map picture: \"FOLDER.KTQ\" is no file of the data tree"},
        {ScenarioFile::MapPicture, "\xACTRMAP",
         "the map picture: \"ｬTRMAP.KTQ\" is no file of the data tree"},
        // In the tree, but of a size no file of the slot's kind has (a longer one the reader would cut).
        {ScenarioFile::Armaments, "UNITDATA.KTQ", "the armaments: \"UNITDATA.KTQ\" is not of a size"},
        {ScenarioFile::UnitTypes, "ARMDATA1.KTQ", "the unit types: \"ARMDATA1.KTQ\" is not of a size"},
        {ScenarioFile::MoveMap, "SMALL.MAP", "the movement map: \"SMALL.MAP\" is not of a size"},
        {ScenarioFile::Armaments, "LONGER.KTQ", "the armaments: \"LONGER.KTQ\" is not of a size"},
        {ScenarioFile::Events, "EMPTY.evt", "the event table: \"EMPTY.evt\" is not of a size"},
        // Of the slot's extension and a size its kind can have, but named so by no scenario of the tree.
        {ScenarioFile::UnitTypes, "AIRDIR.KTQ", "the unit types: \"AIRDIR.KTQ\" is no file of its kind"},
        // A file the tree's scenarios name, but in another slot: the unit types as the map picture.
        {ScenarioFile::MapPicture, "UNITDATA", "the map picture: \"UNITDATA.KTQ\" is no file of its kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cp932ToUtf8(c.name));
        const std::string why = cp932ToUtf8(firstUnsafeScenarioField(withName(c.file, c.name)));
        if (c.why == nullptr)
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
    }
    // The counts that bound every country and base number, and a record cut short.
    std::vector<std::uint8_t> record = soundRecord();
    record[scenario_field::kNumCountry] = 11;
    EXPECT_EQ(firstUnsafeScenarioField(record), "the scenario record's counts are out of bounds");
    record = soundRecord();
    record[scenario_field::kNumBase + 1] = 1;
    EXPECT_EQ(firstUnsafeScenarioField(record), "the scenario record's counts are out of bounds");
    record = soundRecord();
    record.pop_back();
    EXPECT_EQ(firstUnsafeScenarioField(record), "the scenario record is cut short");
    // The check reports nothing: a refused name is no damage of the tree.
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

// A run without a data folder has no tree to hold a name against: a plain name of its kind is taken.
TEST_F(ScenarioFilesTest, WithoutADataFolderAPlainNameOfItsKindIsTaken) {
    forgetInstallPaths();
    EXPECT_EQ(firstUnsafeScenarioField(withName(ScenarioFile::UnitTypes, "NOWHERE.KTQ")), "");
    EXPECT_EQ(firstUnsafeScenarioField(withName(ScenarioFile::UnitTypes, "../NOWHERE.KTQ"))
                  .rfind("the unit types: \"../NOWHERE.KTQ\" is no plain", 0),
              0u);
    EXPECT_EQ(firstUnsafeScenarioField(withName(ScenarioFile::MoveMap, "NOWHERE.KTQ"))
                  .rfind("the movement map: \"NOWHERE.KTQ\" is no .MAP file", 0),
              0u);
}

// The name a slot of a record gives: the field to its terminator, a stem with its extension.
TEST(ScenarioFileNames, AFieldGivesItsFileName) {
    const std::vector<std::uint8_t> record = qorv::test::makeScenarioRecord({});
    EXPECT_EQ(scenarioFileName(record, ScenarioFile::MapPicture), "TMAP.KTQ");
    EXPECT_EQ(scenarioFileName(record, ScenarioFile::MoveMap), "TINY.MAP");
    EXPECT_EQ(scenarioFileName(record, ScenarioFile::Texts), "tiny.msg");
    EXPECT_EQ(scenarioFileName(std::vector<std::uint8_t>(10), ScenarioFile::Texts), "");
}

} // namespace
