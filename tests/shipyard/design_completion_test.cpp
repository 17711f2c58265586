// Completion of a design into a unit type, read on the raw 130-byte record: the weapon slots of a
// battleship's two gun groups, a destroyer's torpedoes and machine guns and a submarine's bow and
// stern tubes; the guns named by calibre; the design record kept; and the developer key, which
// makes a type usable at once only for a developer.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/ship_designs.h"
#include "data/unit_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "shipyard/design_completion.h"
#include "shipyard/design_layout.h"
#include "shipyard/design_parameters.h"
#include "support/data_fixture.h"
#include "support/design_fixture.h"
#include "support/env_guard.h"

namespace {

using namespace qorv::test;

constexpr std::uint32_t kSlots = unit_field::kWeapons;

struct Slot {
    WORD armament;
    BYTE b76, b77, b78, b79, b80;
    bool operator==(const Slot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Slot& s) {
    return out << "{" << s.armament << ", " << int{s.b76} << ", " << int{s.b77} << ", " << int{s.b78} << ", "
               << int{s.b79} << ", " << int{s.b80} << "}";
}

std::vector<Slot> slotsOf(const std::array<BYTE, kUnitRecordSize>& record) {
    std::vector<Slot> slots;
    for (std::uint32_t j = 0; j < kWeaponSlotCount; ++j) {
        const BYTE* s = record.data() + kSlots + kWeaponSlotSize * j;
        if (s[0] == 0 && s[1] == 0) break;
        slots.push_back({static_cast<WORD>(s[0] | s[1] << 8), s[2], s[3], s[4], s[5], s[6]});
    }
    return slots;
}

// Two guns of the armament table: a 46 cm of 45 calibres (armament 0) and a 10 cm high-angle gun
// of 50 calibres (armament 1); the rest of the table empty.
std::vector<std::uint8_t> gunTable() {
    std::vector<std::uint8_t> bytes(kGunTableSize, 0);
    const auto gun = [&](std::size_t row, BYTE type, BYTE length, WORD calibre) {
        std::uint8_t* g = bytes.data() + row * kGunRecordSize;
        g[armament_field::kGunType] = type;
        g[armament_field::kGunLength] = length;
        g[armament_field::kGunCalibre] = static_cast<BYTE>(calibre);
        g[armament_field::kGunCalibre + 1] = static_cast<BYTE>(calibre >> 8);
    };
    gun(0, 1, 45, 460);
    gun(1, 2, 50, 100);
    return bytes;
}

class DesignCompletionTest : public TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        ASSERT_EQ(allocUnitTables(), 1);
        ASSERT_EQ(allocShipDesigns(), 1);
        writeBytes(scratch("guns.dat"), gunTable());
        ASSERT_EQ(loadArmamentFile(scratch("guns.dat").string().c_str()), kGunTableSize);
    }
    void TearDown() override {
        freeWorkingDesign();
        freeShipDesigns();
        freeUnitTables();
        TinyScenarioTest::TearDown();
    }

    // Entry n of fixture row `row` with its code changed, its box starting at x.
    static void place(WorkingDesign& d, WORD n, WORD row, BYTE x, BYTE kind, BYTE grade, BYTE size,
                      BYTE extra, BYTE slot) {
        PlacedPart p = emptyPlacedPart();
        p.row = row;
        p.code = d.hull.partList[row].code;
        p.code[1] = kind;
        p.code[2] = grade;
        p.code[3] = size;
        p.code[4] = extra;
        p.code[9] = slot;
        p.x = p.boxX = x;
        p.y = p.boxY = 10;
        p.z = p.boxZ = 10;
        p.length = p.lx = 4;
        p.upperHeight = p.ly = 2;
        p.lowerHeight = p.lz = 2;
        d.parts()[n] = p;
    }

    static std::array<BYTE, kUnitRecordSize> complete(WorkingDesign& d) {
        layOutDesign(d, nullptr);
        std::array<BYTE, kUnitRecordSize> record{};
        record.fill(0xEE);
        writeDesignUnitRecord(d, computeDesignFigures(d, 0), 0, false, record);
        return record;
    }
};

TEST_F(DesignCompletionTest, WeaponSlotsFollowTheArmamentGroupsByKind) {
    {
        SCOPED_TRACE("a battleship with two gun groups");
        WorkingDesign& d = beginFixtureDesign(6);
        // Group 0: two triple 46 cm turrets on the centre line; group 1: a twin 10 cm pair on the
        // sides (one part, two mounts).
        place(d, 0, kTurretRow, 40, 0, 4, 2, 0, 0);
        place(d, 1, kTurretRow, 100, 0, 4, 2, 0, 0);
        place(d, 2, kSideMountRow, 70, 0, 16, 1, 1, 1);
        const auto record = complete(d);
        EXPECT_EQ(record[unit_field::kKind], 128);
        EXPECT_EQ(slotsOf(record), (std::vector<Slot>{{1, 2, 6, 100, 0, 100}, {2, 2, 4, 100, 0, 50}}));
    }
    {
        SCOPED_TRACE("a destroyer with torpedoes and machine guns");
        WorkingDesign& d = beginFixtureDesign(23);
        place(d, 0, kSideMountRow, 60, 4, 4, 2, 255, 0); // triple 53.3 cm tubes, a pair
        place(d, 1, kSideMountRow, 90, 3, 3, 1, 255, 1); // twin 25 mm machine guns, a pair
        d.torpedoLoad[0] = 12;
        const auto record = complete(d);
        EXPECT_EQ(record[unit_field::kKind], 135);
        // The 53 cm torpedo and the 25 mm machine gun of the armament table, each + 1.
        EXPECT_EQ(slotsOf(record), (std::vector<Slot>{{171, 12, 3, 0, 0, 100}, {179, 255, 4, 25, 25, 25}}));
    }
    {
        SCOPED_TRACE("a submarine with bow and stern tubes and machine guns in its group entry");
        WorkingDesign& d = beginFixtureDesign(27);
        d.parameters[submarineStorageParameterAt(1) + 4] = 16;
        place(d, 0, kTurretRow, 100, 4, 4, 1, 1, 0); // four tubes at the bow
        place(d, 1, kTurretRow, 20, 4, 4, 1, 2, 0);  // six at the stern
        PlacedPart& guns = d.parts()[kFirstGroupPart + 1];
        guns.code = blankPartCode();
        guns.code[0] = 0;
        guns.code[1] = 3;
        guns.code[2] = 3;
        guns.code[4] = 2;
        guns.code[9] = 1;
        const auto record = complete(d);
        EXPECT_EQ(record[unit_field::kKind], 32);
        EXPECT_EQ(slotsOf(record), (std::vector<Slot>{{171, 32, 10, 1, 1, 0}, {179, 255, 2, 25, 25, 25}}));
        EXPECT_EQ(record[unit_field::kMark], 4) << "the submarine's own map mark";
    }
}

TEST_F(DesignCompletionTest, GunsAreNamedByCalibreAndBarrelUpToTheTenCentimetreGrade) {
    EXPECT_EQ(designGunArmament(4, 0), 1);
    EXPECT_EQ(designGunArmament(16, 1), 2) << "grade 16 is the menus' 10 cm gun";
    EXPECT_EQ(designGunArmament(16, 0), 0) << "no 10 cm gun of 45 calibres in this table";
    EXPECT_EQ(designGunArmament(17, 1), 0);
    EXPECT_EQ(designGunArmament(4, 5), 0);
    EXPECT_EQ(designGunArmament(255, 255), 0);
}

// Holds Shift down (or lets it go) as the player would.
void holdShift(bool down) {
    using Kind = platform::InputEvent::Kind;
    auto& headless = platform::headless::backend();
    headless.injectAt(headless.now(), {down ? Kind::KeyDown : Kind::KeyUp, 0, 0, 0, VK_SHIFT, {}});
    platform::pumpReadyMessages();
}

TEST_F(DesignCompletionTest, TheTypeAndItsRecordAreWrittenAndOnlyADeveloperSkipsTheWait) {
    struct Case {
        const char* what;
        const char* developer;
        bool shift;
        bool usable;
        WORD enter;
    };
    const Case cases[] = {
        {"shift without developer mode", "0", true, false, 7},
        {"developer mode without shift", "1", false, false, 7},
        {"shift in developer mode", "1", true, true, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EnvGuard developer("QORV_DEVELOPER", c.developer);
        WorkingDesign& d = beginFixtureDesign(6);
        place(d, 0, kTurretRow, 40, 0, 4, 2, 0, 0);
        d.protection = 3;
        d.electronics = 0x30;
        d.torpedoLoad[2] = 9;
        std::memcpy(d.hull.name.data(), sj("大和型"), std::strlen(sj("大和型")));
        layOutDesign(d, nullptr);
        holdShift(c.shift);
        completeDesign(526);
        holdShift(false);
        EXPECT_EQ(checkUDexistence(526), 1);
        EXPECT_EQ(getUDfCountry(526), 0);
        EXPECT_NE(checkUDfInfoUnit(526), 0);
        EXPECT_EQ(checkUDfUseableUnit(526) != 0, c.usable);
        EXPECT_EQ(getUDnEnter(526), c.enter);
        EXPECT_EQ(getUDelect(526), 0x30);
        EXPECT_EQ(getShipDesignHull(1), 6);
        EXPECT_EQ(getShipDesignArmour(1), 3);
        EXPECT_EQ(getShipDesignElectronics(1), 0x30);
        EXPECT_EQ(getShipDesignTorpedoLoad(1, 2), 9);
        std::array<BYTE, kShipDesignNameSize> name{};
        copyShipDesignName(1, name.data());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.data())), sj("大和型"));
        std::array<BYTE, kShipDesignPartsSize> parts{};
        copyShipDesignParts(1, parts.data());
        EXPECT_EQ(readPlacedParts(parts)[0].x, 40);
        EXPECT_EQ(getShipDesignHull(0), kFreeHull) << "only the type's own record";
        killUnitUser(526);
    }
}

} // namespace
