// The bases' battle maps in the data tree, read by the game's own loaders for every base of every
// scenario: each loads whole, places every building of the base, keeps to the coastline of the
// strategic map, lets ships in on one sea and gives a landing party a beach.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/mkdata/land_mask.h"
#include "data/base_table.h"
#include "data/game_state.h"
#include "data/scenario_loading.h"
#include "data/scenario_record.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/surface.h"
#include "shell/data_files.h"
#include "shell/reder_archive.h"
#include "shell/startup.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "tables/terrain_tables.h"
#include "tables/world_tables.h"
#include "tactics/tactical_map.h"
#include "tactics/terrain_attributes.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(QORV_SOURCE_DIR) / "content";
const fs::path kData = fs::path(QORV_DATA_DIR);
constexpr int kSide = 64;

struct Cell {
    int x, y;
};

Cell cellOf(WORD packed) {
    return {packed & 0xFF, packed >> 8};
}

bool admits(int x, int y, BYTE kind) {
    return checkMGmove(getMCcode(static_cast<WORD>(x), static_cast<WORD>(y)), kind) != 0;
}

// The computer's landing search: sea from the first ship entry cell off row and column 0 over
// cells that take ships and submarines, then land from the headquarters over cells that take
// divisions; a candidate is a landing cell with sea beside it. The number of candidates.
int landingCandidates(Cell headquarters) {
    Cell start{-1, -1};
    for (WORD d = 0; d < 8 && start.x < 0; ++d) {
        WORD p = 0;
        getMCpos(0, d, &p);
        if ((p & 0xFF) != 0 && (p >> 8) != 0) start = cellOf(p);
    }
    if (start.x < 0) return 0;
    auto fill = [](Cell from, auto passes, auto visit) {
        std::vector<bool> seen(kSide * kSide);
        std::vector<Cell> stack{from};
        seen[static_cast<std::size_t>(from.y * kSide + from.x)] = true;
        while (!stack.empty()) {
            const Cell c = stack.back();
            stack.pop_back();
            visit(c);
            const Cell next[4] = {{c.x, c.y - 1}, {c.x + 1, c.y}, {c.x, c.y + 1}, {c.x - 1, c.y}};
            for (const Cell& n : next) {
                if (n.x < 0 || n.y < 0 || n.x >= kSide || n.y >= kSide) continue;
                const std::size_t i = static_cast<std::size_t>(n.y * kSide + n.x);
                if (seen[i] || !passes(n)) continue;
                seen[i] = true;
                stack.push_back(n);
            }
        }
    };
    std::vector<bool> sea(kSide * kSide);
    fill(
        start, [](Cell n) { return admits(n.x, n.y, 0x80) && admits(n.x, n.y, 0x20); },
        [&](Cell c) { sea[static_cast<std::size_t>(c.y * kSide + c.x)] = true; });
    int candidates = 0;
    fill(
        headquarters, [](Cell n) { return admits(n.x, n.y, 0x01); },
        [&](Cell c) {
            if (checkMGlanding(getMCcode(static_cast<WORD>(c.x), static_cast<WORD>(c.y))) == 0) return;
            const Cell next[4] = {{c.x, c.y - 1}, {c.x + 1, c.y}, {c.x, c.y + 1}, {c.x - 1, c.y}};
            for (const Cell& n : next)
                if (n.x >= 0 && n.y >= 0 && n.x < kSide && n.y < kSide &&
                    sea[static_cast<std::size_t>(n.y * kSide + n.x)]) {
                    ++candidates;
                    return;
                }
        });
    return candidates;
}

// Which cells are reached by sea from a cell, over cells that take ships.
std::vector<bool> bySea(Cell from) {
    std::vector<bool> seen(kSide * kSide);
    std::vector<Cell> stack{from};
    seen[static_cast<std::size_t>(from.y * kSide + from.x)] = true;
    while (!stack.empty()) {
        const Cell c = stack.back();
        stack.pop_back();
        const Cell next[4] = {{c.x, c.y - 1}, {c.x + 1, c.y}, {c.x, c.y + 1}, {c.x - 1, c.y}};
        for (const Cell& n : next) {
            if (n.x < 0 || n.y < 0 || n.x >= kSide || n.y >= kSide) continue;
            const std::size_t i = static_cast<std::size_t>(n.y * kSide + n.x);
            if (seen[i] || !admits(n.x, n.y, 0x80)) continue;
            seen[i] = true;
            stack.push_back(n);
        }
    }
    return seen;
}

class BaseMapsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        readOk_ = world::readWorld(kContent, world_, error);
        const std::string text = qorv::test::readFileBytes(kContent / geography::kLandMaskSource);
        maskOk_ = geography::parseLandMask(text, mask_, error);
        for (int s = 0; s < 4; ++s) {
            std::vector<std::string> errors;
            const std::string file = tables::terrainSource(s);
            tables::readTerrainSet(qorv::test::readFileBytes(kContent / file), file,
                                   designs_[static_cast<std::size_t>(s)], errors);
        }
    }
    void SetUp() override {
        ASSERT_TRUE(readOk_);
        ASSERT_TRUE(maskOk_);
        qorv::test::freshHeadless();
        src_ = std::make_unique<qorv::test::EnvGuard>("QORV_SRCPATH", (kData.string() + "/").c_str());
        readInstallPaths();
        ASSERT_EQ(initModules(), 1);
        ASSERT_EQ(initTacMap(), 1);
        inGame_ = std::make_unique<qorv::test::CwdGuard>((kData / "game").string());
    }
    void TearDown() override {
        inGame_.reset();
        exitTacMap();
        exitModules();
        src_.reset();
        readInstallPaths();
    }
    bool isDeepSea(int x, int y) const {
        const auto& code = designs_[getMCterrainSet()][getMCcode(static_cast<WORD>(x), static_cast<WORD>(y))];
        return code.look == tables::TerrainLook::DeepSea;
    }

    static inline world::World world_;
    static inline geography::LandMask mask_;
    static inline std::array<tables::TerrainSetDesign, 4> designs_;
    static inline bool readOk_ = false, maskOk_ = false;
    std::unique_ptr<qorv::test::EnvGuard> src_;
    std::unique_ptr<qorv::test::CwdGuard> inGame_;
};

TEST_F(BaseMapsTest, EveryBaseOfEveryScenarioPlacesAllItsBuildingsOnAMapThatFitsItsCoast) {
    for (const auto& s : world_.scenarios) {
        SCOPED_TRACE(s.file);
        qorv::test::freshHeadless();
        ASSERT_EQ(loadScenarioTables(s.file.c_str()), 1);
        ASSERT_EQ(getSDnumBase(), world_.bases.size());
        for (WORD b = 0; b < getSDnumBase(); ++b) {
            const world::Base& base = world_.bases[b];
            SCOPED_TRACE(base.code);
            EXPECT_EQ(getBdDkind(b, 0), 0);
            EXPECT_EQ(getBdDkind(b, 1), 1);
            EXPECT_TRUE(checkBdDenter(b, 2) == 0 || getBdDkind(b, 2) == 2);
            loadTacMap(getBDnoMap(b));
            ASSERT_EQ(checkMCmapLoaded(), 1);
            ASSERT_TRUE(qorv::test::reportedErrors().empty()) << qorv::test::reportedErrors()[0];
            EXPECT_EQ(getMCterrainSet(), world::terrainSetOf(base));
            std::array<BYTE, kSide * kSide> before{};
            for (int c = 0; c < kSide * kSide; ++c)
                before[static_cast<std::size_t>(c)] =
                    getMCcode(static_cast<WORD>(c % kSide), static_cast<WORD>(c / kSide));
            std::array<bool, 8> entered{};
            for (WORD k = 0; k < 8; ++k) {
                entered[k] = checkBdDenter(b, k) != 0;
                EXPECT_NE(getBdDkind(b, k) == 5 && entered[k], true) << "a city building";
            }
            placeBdD(b);
            for (int c = 0; c < kSide * kSide; ++c)
                ASSERT_EQ(getMCcode(static_cast<WORD>(c % kSide), static_cast<WORD>(c / kSide)),
                          before[static_cast<std::size_t>(c)])
                    << "cell " << c % kSide << ", " << c / kSide << " cleared";
            for (WORD k = 0; k < 8; ++k) {
                if (!entered[k]) continue;
                EXPECT_EQ(checkBdDenter(b, k), 1) << "building " << k << " lost";
                BYTE at[2] = {};
                getBdDposition(b, k, at);
                EXPECT_EQ(getBuildingKindOfCode(getMCterrainSet(), getMCcode(at[0], at[1])),
                          getBdDkind(b, k));
            }
            if (&s != &world_.scenarios.front()) continue; // the maps are the same in every scenario

            // Land share of each quarter against its strategic cell.
            for (int q = 0; q < 4; ++q) {
                int land = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        land += admits(x + (q & 1) * 32, y + (q >> 1) * 32, 0x01) ? 1 : 0;
                const double share = land / 1024.0;
                const double level = mask_.level(base.x + (q & 1), base.y + (q >> 1)) / 15.0;
                EXPECT_LE(std::abs(share - level), 4.0 / 15.0) << "quarter " << q;
            }
            // Ships come in on deep sea, all eight on one sea.
            bool deep = false;
            for (int c = 0; c < kSide * kSide && !deep; ++c)
                deep = isDeepSea(c % kSide, c / kSide);
            if (deep) {
                WORD first = 0;
                getMCpos(0, 0, &first);
                const auto reach = bySea(cellOf(first));
                for (WORD d = 0; d < 8; ++d) {
                    WORD p = 0;
                    getMCpos(0, d, &p);
                    const Cell c = cellOf(p);
                    EXPECT_TRUE(isDeepSea(c.x, c.y)) << "heading " << d;
                    EXPECT_NE(c.x, 0);
                    EXPECT_NE(c.y, 0);
                    EXPECT_TRUE(reach[static_cast<std::size_t>(c.y * kSide + c.x)]) << "heading " << d;
                }
            }
            for (WORD d = 0; d < 8; ++d) {
                WORD p = 0;
                getMCpos(1, d, &p);
                EXPECT_TRUE(admits(p & 0xFF, p >> 8, 0x01)) << "division entry " << d;
            }
            if (base.port) {
                BYTE hq[2] = {};
                getBdDposition(b, 0, hq);
                EXPECT_GT(landingCandidates({hq[0], hq[1]}), 0) << "no beach to land on";
            }
        }
    }
}

} // namespace
