#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battleui/map_point_units.h"
#include "data/commander_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/reder_archive.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::runTool;

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    const std::string s = qorv::test::readFileBytes(file);
    return {s.begin(), s.end()};
}

// The unit files and pictures made once from the repo's content, for every test here.
class UnitContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = qorv::test::makeScratchDir("unit_content") / "data";
        exitCode_ = runTool("mkdata", {"--only", "palette,units,unitpictures,portraits",
                                       fs::path(QORV_SOURCE_DIR) / "content", dir_})
                        .exitCode;
    }
    void SetUp() override {
        ASSERT_EQ(exitCode_, 0);
        qorv::test::freshHeadless();
        ASSERT_EQ(allocUnitTables(), 1);
        ASSERT_EQ(loadUnitTypeFile(game("UNITDATA.KTQ").c_str()), kUnitFileMaxSize);
        ASSERT_EQ(loadArmamentFile(game("ARMDATA1.KTQ").c_str()), kGunTableSize);
        ASSERT_EQ(loadArmamentFile2(game("ARMDATA2.KTQ").c_str()), kOtherArmamentTableSize);
    }
    void TearDown() override { freeUnitTables(); }
    static fs::path game(const char* name) { return dir_ / "game" / name; }

    static inline fs::path dir_;
    static inline int exitCode_ = -1;
};

// The unit type's name as stored, without the padding.
std::string typeName(WORD type) {
    const BYTE* name = pgetUDsName(type);
    return std::string(reinterpret_cast<const char*>(name),
                       strnlen(reinterpret_cast<const char*>(name), kUnitNameSize));
}

// Types whose name begins with the cp932 text.
int typesBeginningWith(const std::string& text) {
    int found = 0;
    for (WORD t = 0; t < kScenarioUnitTypes; ++t)
        found += checkUDexistence(t) != 0 && typeName(t).starts_with(text);
    return found;
}

TEST_F(UnitContentTest, EveryNameTheGameLooksUpExists) {
    // The submarine references keep the first match (the refit follows it); every other reference
    // keeps the last one, so a second type of the same start would take its place.
    for (const char* name : {"伊９００", "伊６０１", "伊５００", "伊７０１"})
        EXPECT_LT(searchUDname(sj(name)), kUnitTypeCount) << name;
    const char* types[] = {
        "鹵獲戦艦",   "不明",         "Ｚ44",           "ブレーメン",     "ホルス１６ｆ",     "ホルス１６ｃ",
        "Ｆｌ３０２", "Ｆｌ３１２",   "Ｆｗ１９０",     "Ｍｅ２６２",     "Ｔａ１５２",       "特呂型",
        "Ｆｌ７２０", "伊９００型",   "鳴門型",         "２式飛行艇",     "B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ",  "１００式司偵",
        "紫電１１型", "伊１０００型", "ジークフリート", "ブリュンヒルデ", "９６式陸攻１１型",
    };
    for (const char* name : types)
        EXPECT_EQ(typesBeginningWith(utf8ToCp932(name)), 1) << name;
    for (const char* name : {"伊５００型", "伊６０１型", "伊７０１型"})
        EXPECT_EQ(typesBeginningWith(utf8ToCp932(name)), 2) << name; // the type and its refit

    // Armaments are looked up by their first 6 bytes among 144-267; the last match stands.
    const char* armaments[] = {"対空噴進弾",   "怪力線",   "爆雷",           "45cm魚雷", "40mm機銃",
                               "対潜ロケット", "誘導魚雷", "30mm回転機関砲", "ン式弾"};
    for (const char* name : armaments) {
        const std::string wanted = utf8ToCp932(name);
        std::string last;
        char text[kArmamentNameBufferSize];
        for (WORD a = kGunArmamentCount; a < kArmamentCount; ++a) {
            getWDsName(a, text);
            if (getWDtype(a) != 0 && std::strncmp(text, wanted.c_str(), 6) == 0) last = text;
        }
        EXPECT_EQ(last, wanted) << name;
    }
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

// The armament number of the named table-2 row, kArmamentCount when there is none.
WORD armamentNamed(const char* utf8) {
    const std::string wanted = utf8ToCp932(utf8);
    char text[kArmamentNameBufferSize];
    for (WORD a = kGunArmamentCount; a < kArmamentCount; ++a) {
        getWDsName(a, text);
        if (getWDtype(a) != 0 && wanted == text) return a;
    }
    return kArmamentCount;
}

// The shipyard and the aircraft improvement reach armaments by their place in a family: a gun of
// every calibre grade and barrel length, the machine guns and torpedoes by grade after the first of
// their family, and the aircraft guns by rank after the 75mm tank gun.
TEST_F(UnitContentTest, ArmamentFamiliesStandInTheirPlaces) {
    for (WORD calibre : {800, 610, 560, 508, 460, 432, 410, 381, 356, 305, 254, 203, 155, 152, 140, 127})
        for (WORD length : {45, 50, 55, 60, 65})
            EXPECT_NE(searchWDgun(length, calibre), 0) << calibre << "/" << length;

    const struct {
        const char* first;
        std::vector<const char*> members;
    } families[] = {
        {"40mm機銃", {"40mm機銃", "37mm機銃", "28mm機銃", "25mm機銃", "13mm機銃", "12.7mm機銃"}},
        {"45cm魚雷", {"45cm魚雷", "53cm魚雷", "61cm魚雷", "62cm魚雷", "68cm魚雷", "80cm魚雷"}},
        {"75mm戦車砲",
         {"75mm戦車砲", "57mm機関砲", "40mm機関砲", "30mm機関砲", "25mm機関砲", "20mm機関砲", "13mm固定機銃",
          "12.7mm固定機銃", "7.7mm機銃"}},
    };
    for (const auto& family : families) {
        const WORD first = armamentNamed(family.first);
        ASSERT_LT(first, kArmamentCount) << family.first;
        for (std::size_t k = 0; k < family.members.size(); ++k)
            EXPECT_EQ(armamentNamed(family.members[k]), first + k) << family.members[k];
    }
    // The gun base is the first 75mm row of tank guns; the improvement writes only the low byte of
    // a slot's number, so the whole family stays below 256.
    char text[kArmamentNameBufferSize];
    WORD base = kArmamentCount;
    for (WORD a = kGunArmamentCount; a < kArmamentCount && base == kArmamentCount; ++a) {
        getWDsName(a, text);
        if (getWDtype(a) == 26 && std::strncmp(text, "75", 2) == 0) base = a;
    }
    ASSERT_EQ(base, armamentNamed("75mm戦車砲"));
    EXPECT_LT(base + 9, 256);
    // Every aircraft's fixed guns are of that family, ranked 1 to 8 (slot value base + 2 to base + 9).
    for (WORD t = 0; t < kScenarioUnitTypes; ++t) {
        if ((getUDtype(t) & 0x40) == 0) continue;
        for (WORD slot = 0; slot < 2; ++slot) {
            const WORD stored = getUDwpNo(t, slot);
            if (stored == 0) continue;
            const int rank = base - stored + 10;
            EXPECT_TRUE(rank >= 1 && rank <= 8) << cp932ToUtf8(typeName(t)) << " slot " << slot;
        }
    }
}

// A deployment script names a type by the start of its name: the first type of the current country
// whose name begins with it, or, for a carried unit, the first that is an aircraft or of the current
// country. Every type must be the one its own full name finds.
TEST_F(UnitContentTest, EveryTypeIsFoundByItsOwnName) {
    auto first = [](const std::string& text, WORD country, bool carried) {
        for (WORD t = 0; t < kScenarioUnitTypes; ++t)
            if (checkUDexistence(t) != 0 && typeName(t).starts_with(text) &&
                (getUDfCountry(t) == country || (carried && (getUDtype(t) & 0x40) != 0)))
                return t;
        return kScenarioUnitTypes;
    };
    for (WORD t = 0; t < kScenarioUnitTypes; ++t) {
        if (checkUDexistence(t) == 0) continue;
        const std::string name = typeName(t);
        EXPECT_EQ(first(name, getUDfCountry(t), false), t) << cp932ToUtf8(name);
        if ((getUDtype(t) & 0x40) == 0) continue;
        for (WORD country = 0; country < 10; ++country)
            EXPECT_EQ(first(name, country, true), t)
                << cp932ToUtf8(name) << " carried by country " << country;
    }
}

TEST_F(UnitContentTest, SpecialSubmarinesAreFollowedByTheirRefits) {
    for (const char* name : {"伊６０１", "伊５００", "伊７０１"}) {
        const WORD type = searchUDname(sj(name));
        ASSERT_LT(type + 1, kScenarioUnitTypes) << name;
        EXPECT_EQ(getUDtype(type + 1), getUDtype(type)) << name;
        const std::string refit(reinterpret_cast<const char*>(pgetUDsName(type + 1)), kUnitNameSize);
        EXPECT_NE(cp932ToUtf8(refit.c_str()).find("改"), std::string::npos) << name;
    }
}

TEST_F(UnitContentTest, EveryCountryHasShipsATransportADivisionAndAircraft) {
    for (WORD country = 0; country < 10; ++country) {
        int ships = 0, aircraft = 0, transports = 0;
        std::vector<WORD> divisionEntries;
        for (WORD t = 0; t < kScenarioUnitTypes; ++t) {
            if (checkUDexistence(t) == 0 || getUDfCountry(t) != country) continue;
            const BYTE kind = getUDtype(t);
            ships += (kind & 0xA0) != 0 && kind != 144;
            aircraft += (kind & 0x40) != 0;
            transports += kind == 144 && getUDnEnter(t) == 0;
            if (kind == 1) divisionEntries.push_back(getUDnEnter(t));
        }
        EXPECT_GE(ships, country < 5 ? 10 : 3) << country;
        EXPECT_GE(aircraft, country < 5 ? 5 : 2) << country;
        EXPECT_GE(transports, 1) << country;
        // Divisions are brought up to the last of their country's later types that its technology
        // allows, so the first one serves from the start and each later one enters later.
        ASSERT_FALSE(divisionEntries.empty()) << country;
        EXPECT_EQ(divisionEntries.front(), 0) << country;
        for (std::size_t k = 1; k < divisionEntries.size(); ++k)
            EXPECT_GT(divisionEntries[k], divisionEntries[k - 1]) << country;
    }
    for (WORD country = 0; country < 5; ++country) {
        EXPECT_EQ(getUDnEnter(searchUDkind144(country)), 0) << country;
        EXPECT_EQ(getUDtype(searchUDkind1(country)), 1) << country;
    }
}

// The figures the combat, movement and supply rules read stay inside what those rules can use.
TEST_F(UnitContentTest, EveryTypesFiguresFitTheRules) {
    for (WORD t = 0; t < kScenarioUnitTypes; ++t) {
        if (checkUDexistence(t) == 0) continue;
        SCOPED_TRACE(cp932ToUtf8(typeName(t)));
        const BYTE kind = getUDtype(t);
        const bool ship = (kind & 0xA0) != 0, aircraft = (kind & 0x40) != 0;
        EXPECT_GT(getUDendurance(t), 0);
        EXPECT_GT(getUDspMax(t, 4), 0);
        EXPECT_LE(getUDavoid(t), 98);
        EXPECT_LE(getUDrateMag(t), 100);
        EXPECT_LE(getUDrelishStart(t), getUDrelishEnd(t));
        EXPECT_TRUE(getUDnEnter(t) <= 3000 || getUDnEnter(t) == 60000) << getUDnEnter(t);
        if (ship) {
            // The protection grade picks a row of the 16-row defence table.
            EXPECT_LT(getUDgunEnd(t), 16);
            EXPECT_LE(getUDdefType(t), 2);
            EXPECT_TRUE(getUDnFPoint(t) == 65535 || getUDfconv(t, 0x4000) != 0);
            if ((kind & 0x80) == 0) {
                EXPECT_GT(getUDspMax(t, 3), 0);  // submerged speed
                EXPECT_GT(getUDmaxClass(t), 10); // depth
                EXPECT_LT(getUDforTube(t), 4);   // the depth it fires torpedoes from
            }
        } else if (aircraft) {
            EXPECT_GT(getUDnFPoint(t), 0);
            EXPECT_GT(getUDmaxClass(t), 50);
            // Carried aircraft take room on their carrier.
            EXPECT_EQ(getUDfhCarrier(t) != 0, getUDrCarrier(t) != 0);
        } else {
            EXPECT_EQ(kind, 1);
            EXPECT_EQ(getUDendurance(t), 500); // the men of a full division
            EXPECT_LT(getUDgunEnd(t), 100);
            EXPECT_NE(getUDfhCarrier(t) & getUDfCarrier(searchUDkind144(0)), 0);
        }
        if ((getUDfCarrier(t) & 8) != 0) {
            EXPECT_GT(getUDrCarrier(t), 0);
        }
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            const WORD stored = getUDwpNo(t, slot);
            if (stored == 0) continue;
            const WORD armament = stored - 1;
            const BYTE type = getWDtype(armament);
            EXPECT_GT(getUDwpNum(t, slot), 0) << slot;
            for (WORD direction : {0, 4, 2})
                EXPECT_LE(getUDwpRelaNum(t, slot, direction), 100) << slot;
            if (ship && armament < kGunArmamentCount) {
                // Guns per mount, and all the slot's guns in whole mounts.
                ASSERT_GT(getUDwpGun(t, slot), 0) << slot;
                EXPECT_EQ(getUDwpNum(t, slot) % getUDwpGun(t, slot), 0) << slot;
            }
            if (ship && getUDwpNum(t, slot) != 0) {
                const int bearing =
                    getUDwpRelaNum(t, slot, 0) + getUDwpRelaNum(t, slot, 4) + getUDwpRelaNum(t, slot, 2);
                EXPECT_GT(bearing, 0) << slot;
            }
            // An aircraft fires slots 0 and 1 as fixed guns and chooses its load from the others.
            if (aircraft && slot < 2) {
                EXPECT_TRUE(type == 4 || type == 10) << slot << " holds armament type " << int(type);
            }
        }
    }
}

TEST_F(UnitContentTest, ArmamentFiguresFitTheRules) {
    for (WORD a = 0; a < kArmamentCount; ++a) {
        if (getWDtype(a) == 0) continue;
        SCOPED_TRACE(a);
        int attacks = 0;
        for (WORD warhead = 0; warhead < 3; ++warhead) {
            attacks += getWDgunAttPower(a, warhead) != 0;
            // 99 would make every shot a sure hit.
            for (WORD target = 0; target < 6; ++target)
                EXPECT_LT(getWDgunHitPower(a, target, warhead), 99);
        }
        const BYTE type = getWDtype(a);
        // The decoy and seabed torpedoes carry no warhead and hit nothing, so that the fire choice
        // of a battle never takes them: only the player's launch fires them, at a point.
        const bool pointWeapon = type == kArmamentDecoyTorpedo || type == kArmamentSeabedTorpedo;
        if (pointWeapon) {
            for (WORD target = 0; target < 6; ++target)
                EXPECT_EQ(getWDgunHitPower(a, target, 0), 0);
        }
        if (type != 24) {
            EXPECT_EQ(attacks > 0, !pointWeapon);
            EXPECT_GT(getWDrange(a), 0);
            EXPECT_GT(getWDcharge(a), 0);
        }
        if (a < kGunArmamentCount) {
            // A gun that has a shell kind hits something with it: armour piercing and high explosive
            // strike surface targets, never a submerged boat.
            EXPECT_GT(getWDgunHitPower(a, 0, 0), 0);
            EXPECT_EQ(getWDgunHitPower(a, 2, 0), 0);
            EXPECT_EQ(getWDgunHitPower(a, 2, 1), 0);
        }
    }
    // Depth charges and anti-submarine rockets are for submerged boats.
    char name[kArmamentNameBufferSize];
    for (WORD a = kGunArmamentCount; a < kArmamentCount; ++a) {
        getWDsName(a, name);
        if (getWDtype(a) == 9 || getWDtype(a) == 13) {
            EXPECT_GT(getWDgunHitPower(a, 2, 0), 0) << cp932ToUtf8(name);
        }
    }
}

TEST_F(UnitContentTest, WeaponSlotsHoldArmamentsThatExist) {
    for (WORD t = 0; t < kScenarioUnitTypes; ++t) {
        if (checkUDexistence(t) == 0) continue;
        for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
            const WORD stored = getUDwpNo(t, slot);
            if (stored == 0) continue;
            ASSERT_LE(stored, kArmamentCount) << t;
            EXPECT_NE(getWDtype(stored - 1), 0) << "type " << t << " slot " << slot;
        }
    }
    // The guns the examples name are there with their classes and names.
    const WORD hi = searchWDgun(40, 127);
    ASSERT_NE(hi, 0);
    EXPECT_EQ(compWDgunHead(hi - 1), 2);
    const WORD small = searchWDgun(60, 76);
    ASSERT_NE(small, 0);
    char name[kArmamentNameBufferSize];
    getWDsName(small - 1, name);
    EXPECT_EQ(cp932ToUtf8(name), " 7.6cm60口径砲");
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

// The pixels of picture n, top row first; empty when the entry is empty.
std::vector<std::uint8_t> picture(const std::vector<std::uint8_t>& container, int n) {
    std::vector<std::uint8_t> entry;
    if (decodeRederEntry(container, n, entry) != RederError::None || entry.empty()) return {};
    const qorv::test::Picture p = qorv::test::pictureOf(entry);
    if (p.width != 240 || p.height != 92 || p.topDown || p.bitCount != 8) return {};
    return p.pixels;
}

// Columns where row y differs from the picture's own left edge, the background there.
int silhouetteWidth(const std::vector<std::uint8_t>& pixels, int y) {
    int left = 240, right = -1;
    for (int x = 0; x < 240; ++x)
        if (pixels[y * 240 + x] != pixels[y * 240]) {
            left = std::min(left, x);
            right = x;
        }
    return right < left ? 0 : right - left + 1;
}

TEST_F(UnitContentTest, PicturesAreDrawnFromEachTypesFigures) {
    const auto container = bytesOf(game("unitgrap.ktq"));
    std::uint16_t count = 0;
    ASSERT_EQ(parseRederHeader(container, count), RederError::None);
    ASSERT_EQ(count, 589);
    for (WORD t = 0; t < kScenarioUnitTypes; ++t)
        EXPECT_EQ(picture(container, t).empty(), checkUDexistence(t) == 0) << t;
    for (int n = 525; n < 589; ++n)
        EXPECT_FALSE(picture(container, n).empty()) << n;

    // A costlier ship is longer at the deck line; a ship and a division do not look alike.
    const auto big = picture(container, searchUDname(sj("大和")));
    const auto small = picture(container, searchUDname(sj("吹雪")));
    EXPECT_GT(silhouetteWidth(big, 60), silhouetteWidth(small, 60) + 40);
    EXPECT_NE(picture(container, searchUDkind1(0)), small);
    // The improved form of an aircraft is its own picture, not a copy of the original's.
    EXPECT_NE(picture(container, 525), picture(container, searchUDname(sj("２式飛行艇"))));
    // A refitted special submarine shows its refit.
    for (const char* name : {"伊６０１", "伊５００", "伊７０１"}) {
        const WORD type = searchUDname(sj(name));
        EXPECT_NE(picture(container, type), picture(container, type + 1)) << name;
    }
}

TEST_F(UnitContentTest, PortraitStripHoldsFortyOneDifferentFaces) {
    const qorv::test::Picture strip = qorv::test::pictureFile(game("MAN.KTQ"));
    ASSERT_EQ(strip.width, kPortraitCount * kPortraitSize);
    ASSERT_EQ(strip.height, kPortraitSize);
    ASSERT_FALSE(strip.topDown);
    ASSERT_EQ(strip.bitCount, 8);
    std::set<std::vector<std::uint8_t>> faces;
    for (int p = 0; p < kPortraitCount; ++p) {
        std::vector<std::uint8_t> cell;
        std::set<std::uint8_t> colours;
        for (int y = 0; y < kPortraitSize; ++y)
            for (int x = 0; x < kPortraitSize; ++x) {
                cell.push_back(static_cast<std::uint8_t>(strip.at(p * kPortraitSize + x, y)));
                colours.insert(cell.back());
            }
        EXPECT_GE(colours.size(), 8u) << p;
        faces.insert(cell);
    }
    EXPECT_EQ(faces.size(), static_cast<std::size_t>(kPortraitCount));
}

TEST(UnitMakerTest, BadTablesFailWithoutWritingFiles) {
    const auto dir = qorv::test::makeScratchDir("unit_maker_bad");
    const std::string header = "no\tkind\tcountry\tname\tw0\n";
    const std::string guns = "no\ttype\tcalibre\tlength\trange\tcharge\twarhead0\twarhead1\twarhead2\n"
                             "0\t1\t127\t50\t10\t5\t1/1/1/1/1/1/1\t1/1/1/1/1/1/1\t1/1/1/1/1/1/1\n";
    const std::string others = "no\ttype\tcharge\tname\trange\tattack\thits\n"
                               "144\t3\t1\t魚雷\t10\t100\t1/1/1/1/1/1\n";
    const std::string windowed = "no\tkind\tcountry\tname\tend\n";
    const struct {
        const char* what;
        std::string units;
        std::string guns;
    } cases[] = {
        {"good", header + "0\t0x87\t0\t駆逐艦\t127/50:2:2:100/0/100\n", guns},
        {"unknown armament", header + "0\t0x87\t0\t駆逐艦\t128/50:2:2\n", guns},
        {"bearing over 100 percent", header + "0\t0x87\t0\t駆逐艦\t127/50:2:2:50/50/101\n", guns},
        {"two bearings", header + "0\t0x87\t0\t駆逐艦\t127/50:2:2:50/50\n", guns},
        {"name too long", header + "0\t0x87\t0\tあいうえおかきくけこさ\t\n", guns},
        {"kind 0", header + "0\t0\t0\t駆逐艦\t\n", guns},
        {"number twice", header + "0\t0x87\t0\t駆逐艦\t\n0\t0x86\t0\t軽巡\t\n", guns},
        {"number past the file", header + "525\t0x87\t0\t駆逐艦\t\n", guns},
        {"not a number", header + "0\t0x87\tx\t駆逐艦\t\n", guns},
        {"short warhead", header + "0\t0x87\t0\t駆逐艦\t\n", "no\ttype\twarhead0\n0\t1\t5/1\n"},
        {"gun of type 0", header + "0\t0x87\t0\t駆逐艦\t\n",
         "no\ttype\tcalibre\tlength\twarhead0\twarhead1\twarhead2\n"
         "0\t0\t127\t50\t1/1/1/1/1/1/1\t1/1/1/1/1/1/1\t1/1/1/1/1/1/1\n"},
        // Country 4 has troop numbers for aircraft and the rest, none for ships: a ship of it in a
        // service window would be ordered and never finished.
        {"good: a power without ship numbers builds transports and aircraft, its ships are built by none",
         windowed + "0\t0x90\t4\t輸送船\t3000\n1\t0x45\t4\t戦闘機\t3000\n2\t0x87\t4\t駆逐艦\t\n"
                    "3\t0x20\t4\t潜水艦\t\n4\t0x87\t3\t駆逐艦\t3000\n",
         guns},
        {"destroyer of a power without ship numbers in service", windowed + "0\t0x87\t4\t駆逐艦\t1200\n",
         guns},
        {"submarine of a power without ship numbers in service", windowed + "0\t0x20\t4\t潜水艦\t3000\n",
         guns},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto content = dir / ("content" + std::to_string(run));
        const auto out = dir / ("out" + std::to_string(run++));
        qorv::test::writeFileBytes(content / "units/unit_types.tsv", c.units);
        qorv::test::writeFileBytes(content / "units/guns.tsv", c.guns);
        qorv::test::writeFileBytes(content / "units/armaments.tsv", others);
        const bool good = std::string_view(c.what).starts_with("good");
        EXPECT_EQ(runTool("mkdata", {"--only", "units", content, out}).exitCode, good ? 0 : 1);
        EXPECT_EQ(fs::exists(out / "game/UNITDATA.KTQ"), good);
    }
}

} // namespace
