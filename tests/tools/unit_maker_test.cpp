#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/commander_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/reder_archive.h"
#include "support/test_env.h"
#include "tool_runner.h"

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

TEST_F(UnitContentTest, EveryNameTheGameLooksUpExists) {
    const char* types[] = {
        "伊９００",   "伊６０１",     "伊５００",         "伊７０１",     "鹵獲戦艦",        "不明",
        "Ｚ44",       "ブレーメン",   "ホルス１６ｆ",     "ホルス１６ｃ", "Ｆｌ３０２",      "Ｆｌ３１２",
        "Ｆｗ１９０", "Ｍｅ２６２",   "Ｔａ１５２",       "特呂型",       "B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ", "Ｆｌ７２０",
        "伊５００型", "伊６０１型",   "伊７０１型",       "伊９００型",   "伊１０００型",    "鳴門型",
        "２式飛行艇", "１００式司偵", "９６式陸攻１１型", "紫電１１型",
    };
    for (const char* name : types)
        EXPECT_LT(searchUDname(sj(name)), kUnitTypeCount) << name;

    // Armaments are looked up by their first 6 bytes among 144-267.
    const char* armaments[] = {"対空噴進弾",   "怪力線",   "爆雷",           "45cm魚雷", "40mm機銃",
                               "対潜ロケット", "誘導魚雷", "30mm回転機関砲", "ン式弾"};
    for (const char* name : armaments) {
        const std::string wanted = utf8ToCp932(name);
        int found = 0;
        char text[kArmamentNameBufferSize];
        for (WORD a = kGunArmamentCount; a < kArmamentCount; ++a) {
            getWDsName(a, text);
            if (getWDtype(a) != 0 && std::strncmp(text, wanted.c_str(), 6) == 0) ++found;
        }
        EXPECT_GE(found, 1) << name;
    }
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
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

TEST_F(UnitContentTest, EveryMajorPowerHasShipsTransportsDivisionsAndAircraft) {
    for (WORD country = 0; country < 5; ++country) {
        EXPECT_LT(searchUDkind144(country), kScenarioUnitTypes) << country;
        EXPECT_LT(searchUDkind1(country), kScenarioUnitTypes) << country;
        int ships = 0, aircraft = 0;
        for (WORD t = 0; t < kScenarioUnitTypes; ++t) {
            if (getUDfCountry(t) != country) continue;
            ships += (getUDtype(t) & 0xA0) != 0 && getUDtype(t) != 144;
            aircraft += (getUDtype(t) & 0x40) != 0;
        }
        EXPECT_GE(ships, 3) << country;
        EXPECT_GE(aircraft, 2) << country;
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
    PackedDIBPtr dib;
    if (readDIB(entry, dib) != DIBError::None) return {};
    const auto& h = dib->header();
    if (h.biWidth != 240 || h.biHeight != 92 || h.biBitCount != 8) return {};
    std::vector<std::uint8_t> pixels(240 * 92);
    for (int y = 0; y < 92; ++y)
        std::memcpy(pixels.data() + y * 240, dib->bits() + (91 - y) * 240, 240);
    return pixels;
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
}

TEST_F(UnitContentTest, PortraitStripHoldsFortyOneDifferentFaces) {
    PackedDIBPtr dib;
    ASSERT_EQ(readDIB(bytesOf(game("MAN.KTQ")), dib), DIBError::None);
    ASSERT_EQ(dib->header().biWidth, kPortraitCount * kPortraitSize);
    ASSERT_EQ(dib->header().biHeight, kPortraitSize);
    std::set<std::vector<std::uint8_t>> faces;
    const int stride = kPortraitCount * kPortraitSize;
    for (int p = 0; p < kPortraitCount; ++p) {
        std::vector<std::uint8_t> cell;
        std::set<std::uint8_t> colours;
        for (int y = 0; y < kPortraitSize; ++y)
            for (int x = 0; x < kPortraitSize; ++x) {
                cell.push_back(dib->bits()[y * stride + p * kPortraitSize + x]);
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
    const struct {
        const char* what;
        std::string units;
        std::string guns;
    } cases[] = {
        {"good", header + "0\t0x87\t0\t駆逐艦\t127/50:2:2\n", guns},
        {"unknown armament", header + "0\t0x87\t0\t駆逐艦\t128/50:2:2\n", guns},
        {"name too long", header + "0\t0x87\t0\tあいうえおかきくけこさ\t\n", guns},
        {"kind 0", header + "0\t0\t0\t駆逐艦\t\n", guns},
        {"number twice", header + "0\t0x87\t0\t駆逐艦\t\n0\t0x86\t0\t軽巡\t\n", guns},
        {"number past the file", header + "525\t0x87\t0\t駆逐艦\t\n", guns},
        {"not a number", header + "0\t0x87\tx\t駆逐艦\t\n", guns},
        {"short warhead", header + "0\t0x87\t0\t駆逐艦\t\n", "no\ttype\twarhead0\n0\t1\t5/1\n"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto content = dir / ("content" + std::to_string(run));
        const auto out = dir / ("out" + std::to_string(run++));
        qorv::test::writeFileBytes(content / "units/unit_types.tsv", c.units);
        qorv::test::writeFileBytes(content / "units/guns.tsv", c.guns);
        qorv::test::writeFileBytes(content / "units/armaments.tsv", others);
        const bool good = std::string(c.what) == "good";
        EXPECT_EQ(runTool("mkdata", {"--only", "units", content, out}).exitCode, good ? 0 : 1);
        EXPECT_EQ(fs::exists(out / "game/UNITDATA.KTQ"), good);
    }
}

} // namespace
