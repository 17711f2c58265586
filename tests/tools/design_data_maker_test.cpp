// The ship-design data set as the content build makes it: every hull entry reads, every part row
// names a shape whose footprints lie inside its box and whose pictures are drawn from them, every
// part a hull lists can stand somewhere on its masks, every figure the part list reaches is in the
// parameter table, and two builds give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/troop_combat.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/reder_archive.h"
#include "shipyard/design_hull.h"
#include "shipyard/design_layout.h"
#include "shipyard/design_parameters.h"
#include "shipyard/tube_pictures.h"
#include "shipyard/working_design.h"
#include "support/design_samples.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

// Reads a whole archive file and decodes every entry it holds, in order. Failures are recorded as
// non-fatal expectations tagged with the file and entry number, so the caller still gets a vector
// to check. The count starts at zero, so if the header parse never sets it the loop runs no times
// and the result is empty.
std::vector<std::vector<std::uint8_t>> entriesOf(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = qorv::test::fileBytes(file);
    std::uint16_t count = 0;
    std::vector<std::vector<std::uint8_t>> entries;
    EXPECT_EQ(parseRederHeader(bytes, count), RederError::None) << file;
    for (int n = 0; n < count; ++n) {
        // The slot is added before decoding, so entry n always lands at index n even when its
        // decode fails.
        entries.emplace_back();
        EXPECT_EQ(decodeRederEntry(bytes, n, entries.back()), RederError::None) << file << " entry " << n;
    }
    return entries;
}

// A 1-bit mask sheet: its bits by pixel, 1 where the picture is.
struct Mask {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bits;
    // Bytes per stored row, which is the width rounded up to whole 32-bit words.
    int stride = 0;
    // True when the sheet stores its top row first; otherwise rows run bottom-up.
    bool topDown = false;
    bool at(int x, int y) const {
        // Probes off the sheet read as no picture, so a footprint drawn past the edge fails the
        // checks rather than reading stray memory.
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        // A bottom-up sheet is flipped: with height 400, y 0 reads stored row 399.
        const int row = topDown ? y : height - 1 - y;
        // The leftmost pixel is the high bit of its byte: x 10 reads byte 1, shifted right by 7 -
        // 2 = 5.
        return ((bits[static_cast<std::size_t>(row * stride + x / 8)] >> (7 - x % 8)) & 1) != 0;
    }
};

// If the picture does not read, the returned Mask keeps width 0. Every at() probe is then false,
// so the footprint checks fail instead of indexing an empty vector.
Mask maskOf(const std::vector<std::uint8_t>& bmp) {
    PackedDIBPtr dib;
    Mask m;
    EXPECT_EQ(readDIB(bmp, dib), DIBError::None);
    if (!dib) return m;
    EXPECT_EQ(dib->header().biBitCount, 1);
    m.width = dib->header().biWidth;
    // A negative height marks a top-down sheet; the height is kept positive and the order is
    // stored in topDown.
    m.topDown = dib->header().biHeight < 0;
    m.height = m.topDown ? -dib->header().biHeight : dib->header().biHeight;
    // Rounds up to 4-byte rows: width 640 gives (671 / 32) * 4 = 80 bytes.
    m.stride = (m.width + 31) / 32 * 4;
    m.bits.assign(dib->bits(), dib->bits() + m.stride * m.height);
    return m;
}

// Builds the content tree once for the whole suite and decodes four files from it: the hull
// entries, the footprint pattern groups, the mask sheets and the parameter table. Every test reads
// these shared statics and none of them changes them.
class DesignDataTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Hulls are appended below, so this guard keeps a second setup call from rebuilding the
        // tree or doubling the lists.
        if (!hulls_.empty()) return;
        // If the build fails, setup stops here and every list stays empty.
        ASSERT_NO_FATAL_FAILURE(qorv::test::makeContent("design_data", "palette,designdata", tree_));
        const fs::path game = tree_ / "game";
        for (const auto& entry : entriesOf(game / "hlg55.ktq")) {
            DesignHull hull;
            // A hull's kind is its entry index in the file, starting at 0.
            const BYTE kind = static_cast<BYTE>(hulls_.size());
            ASSERT_EQ(readDesignHull(entry, kind, hull), HullEntryError::None) << "hull " << int(kind);
            hulls_.push_back(hull);
        }
        for (const auto& entry : entriesOf(game / "bit_pat.ktq")) {
            // Each entry is a group of fixed-size pattern records. Bytes left over would mean a
            // truncated record, and the fixed-extent span below would then run past the end.
            ASSERT_EQ(entry.size() % kShapePatternSize, 0u);
            std::vector<ShapePattern> group;
            for (std::size_t at = 0; at < entry.size(); at += kShapePatternSize)
                group.push_back(
                    readShapePattern(std::span<const BYTE>(entry).subspan(at).first<kShapePatternSize>()));
            patterns_.push_back(group);
        }
        // The sheets are indexed by picture group for the part masks, and at the group plus
        // kOutlineMaskEntryStep for the outline masks.
        for (const auto& entry : entriesOf(game / "h_parts.ktq"))
            masks_.push_back(maskOf(entry));
        parameters_ = entriesOf(game / "hlg_para.ktq");
    }

    // The root of the built tree; the game files lie under its game folder.
    static inline fs::path tree_;
    static inline std::vector<DesignHull> hulls_;
    static inline std::vector<std::vector<ShapePattern>> patterns_;
    static inline std::vector<Mask> masks_;
    static inline std::vector<std::vector<std::uint8_t>> parameters_;
};

TEST_F(DesignDataTest, EveryHullEntryReadsUnderItsMenuName) {
    const char* names[] = {"空母A",     "空母B",     "空母C",     "空母D",     "軽空母A",   "軽空母B",
                           "戦艦A",     "戦艦B",     "戦艦C",     "戦艦D",     "戦艦E",     "戦艦F",
                           "航空戦艦A", "航空戦艦B", "重巡洋艦A", "重巡洋艦B", "重巡洋艦C", "重巡洋艦D",
                           "重巡洋艦E", "軽巡洋艦A", "軽巡洋艦B", "軽巡洋艦C", "軽巡洋艦D", "駆逐艦A",
                           "駆逐艦B",   "駆逐艦C",   "駆逐艦D",   "潜水艦A",   "潜水艦B",   "潜水艦C",
                           "潜水艦D",   "潜水艦E"};
    // The count is checked first because the names array is indexed by kind.
    ASSERT_EQ(hulls_.size(), kHullKindCount);
    for (BYTE kind = 0; kind < kHullKindCount; ++kind) {
        const DesignHull& hull = hulls_[kind];
        EXPECT_STREQ(reinterpret_cast<const char*>(hull.name.data()), sj(names[kind])) << int(kind);
        // Each hull must list more than 40 part rows.
        EXPECT_GT(hull.listRows, 40) << int(kind);
        // A new design starts with no part in any slot.
        for (const PlacedPart& part : hull.parts)
            EXPECT_TRUE(part.empty()) << "hull " << int(kind) << " starts with a preset part";
    }
}

TEST_F(DesignDataTest, EveryRowNamesAShapeOfItsGroupsFootprints) {
    ASSERT_EQ(patterns_.size(), kPictureGroups);
    for (const DesignHull& hull : hulls_) {
        const BYTE group = hullPictureGroup(static_cast<BYTE>(hull.hullKind));
        // A hull cannot use more shapes than its group's pattern file supplies.
        EXPECT_GE(patterns_[group].size(), hull.shapesUsed()) << "hull " << hull.hullKind;
        for (WORD r = 0; r < hull.listRows; ++r)
            EXPECT_LT(hull.partList[r].shape, patterns_[group].size())
                << "hull " << hull.hullKind << " row " << r;
        // The hulls of a group share their shapes, as they share their footprints and pictures.
        for (const DesignHull& other : hulls_) {
            if (hullPictureGroup(static_cast<BYTE>(other.hullKind)) != group) continue;
            // Only the shapes both hulls use are compared. The loop also meets the hull itself,
            // which passes trivially.
            for (WORD s = 0; s < std::min(hull.shapesUsed(), other.shapesUsed()); ++s) {
                const PartShapeRow &a = hull.shapes[s], &b = other.shapes[s];
                EXPECT_TRUE(a.upperPicture == b.upperPicture && a.lowerPicture == b.lowerPicture &&
                            a.farPicture == b.farPicture && a.length == b.length && a.lx == b.lx &&
                            a.ly == b.ly && a.lz == b.lz)
                    << "hulls " << hull.hullKind << " and " << other.hullKind << " shape " << s;
            }
        }
    }
}

TEST_F(DesignDataTest, EveryFootprintLiesInsideItsBoxAndItsPicturesAreDrawnFromIt) {
    for (const DesignHull& hull : hulls_) {
        const BYTE group = hullPictureGroup(static_cast<BYTE>(hull.hullKind));
        const Mask& parts = masks_[group];
        const Mask& outlines = masks_[group + kOutlineMaskEntryStep];
        for (WORD s = 0; s < hull.shapesUsed(); ++s) {
            const PartShapeRow& shape = hull.shapes[s];
            const ShapePattern& p = patterns_[group][s];
            const std::string where = "group " + std::to_string(group) + " shape " + std::to_string(s);
            // The top lx bits mark the columns inside the box: lx 5 gives ~(~0u >> 5) =
            // 0xF8000000. lx of 32 or more takes every bit, since a 32-bit value cannot be shifted
            // by 32.
            const std::uint32_t inside = shape.lx >= 32 ? ~0u : ~(~0u >> shape.lx);
            bool any = false;
            for (int r = 0; r < kPatternRows; ++r) {
                const auto i = static_cast<std::size_t>(r);
                EXPECT_EQ(p.upper[i] & ~inside, 0u) << where;
                EXPECT_EQ(p.lower[i] & ~inside, 0u) << where;
                // Rows of the upper view at or past ly lie outside the box and must be empty.
                if (r >= shape.ly) {
                    EXPECT_EQ(p.upper[i], 0u) << where << " row " << r;
                }
                if (r >= shape.lz) {
                    EXPECT_EQ(p.lower[i] | p.far[i], 0u) << where << " layer " << r;
                } else {
                    // The far view is the lower view with its rows reversed: with lz 3, far[0]
                    // equals lower[2] and far[2] equals lower[0].
                    EXPECT_EQ(p.far[i], p.lower[static_cast<std::size_t>(shape.lz - 1 - r)]) << where;
                }
                any = any || p.upper[i] != 0;
            }
            // A shape with no upper cell fails here.
            EXPECT_TRUE(any) << where << " has no cells";
            // Each cell of a footprint shows in its picture, inside its outline.
            const auto check = [&](WORD picture, const std::array<std::uint32_t, kPatternRows>& rows,
                                   int count, int top, const char* view) {
                // A picture number is placed on the sheet as in this worked case: picture 165
                // gives px = 5 * 8 = 40 and py = 165 / 80 = 2.
                const int px = picture % 80 * 8, py = picture / 80;
                for (int r = 0; r < count; ++r)
                    for (int c = 0; c < shape.lx; ++c) {
                        if (!ShapePattern::cell(rows[static_cast<std::size_t>(r)], c)) continue;
                        // Each cell is 4 pixels square, and the +2 probes its centre: column 0
                        // with dx 3 tests x = px + 14.
                        const int x = px + (shape.dx + c) * 4 + 2, y = py + (top + r) * 4 + 2;
                        // The cell's centre must be set on both the part mask and the outline mask
                        // of the group.
                        EXPECT_TRUE(parts.at(x, y)) << where << " " << view << " cell " << c << "," << r;
                        EXPECT_TRUE(outlines.at(x, y)) << where << " " << view;
                    }
            };
            check(shape.upperPicture, p.upper, shape.ly, shape.dy, "upper");
            check(shape.lowerPicture, p.lower, shape.lz, shape.dz, "lower");
            // A farPicture of 65535 skips the far-view check.
            if (shape.farPicture != 65535) check(shape.farPicture, p.far, shape.lz, shape.dz, "far");
        }
    }
}

TEST_F(DesignDataTest, EveryRowCanStandOnItsHullsMasks) {
    for (const DesignHull& hull : hulls_) {
        const BYTE group = hullPictureGroup(static_cast<BYTE>(hull.hullKind));
        // The working design is set up from each hull and its group's patterns in turn.
        // freeWorkingDesign runs once, after the last hull.
        beginWorkingDesign(hull, patterns_[group]);
        // Pointed at in every row of both views, from midships outward.
        for (WORD r = 0; r < hull.listRows; ++r)
            EXPECT_FALSE(qorv::test::standingCandidate(r, qorv::test::midshipsOutward()).empty())
                << "hull " << hull.hullKind << " row " << r << " kind " << int(hull.partList[r].code[1]);
    }
    freeWorkingDesign();
}

TEST_F(DesignDataTest, EveryHullAndProtectionFigureIsInTheTable) {
    ASSERT_EQ(parameters_.size(), 1u);
    const std::vector<std::uint8_t>& table = parameters_[0];
    ASSERT_EQ(table.size(), kDesignParameterSize);
    // Reads a little-endian 16-bit word: bytes 0x34 and 0x12 give 0x1234.
    const auto figure = [&](std::uint32_t at) { return table[at] | (table[at + 1] << 8); };
    for (const DesignHull& hull : hulls_) {
        const BYTE kind = static_cast<BYTE>(hull.hullKind);
        const std::uint32_t row = hullParameterAt(kind);
        // Each hull's row must hold non-zero values at six offsets, one of them six bytes past the
        // durability figure.
        for (std::uint32_t at : {kHullDurabilityAt, kHullDurabilityAt + 6, kHullFuelAt, kHullWeightAt,
                                 kHullLimitAt, kHullCostAt})
            EXPECT_NE(figure(row + at), 0) << "hull " << int(kind) << " +" << at;
    }
    // Setting 0 is left out of this check. From setting 1 up, the four words at offsets 0, 2, 4
    // and 6 must each be non-zero.
    for (BYTE setting = 1; setting < kProtectionSettings; ++setting) {
        const std::uint32_t at = protectionParameterAt(setting);
        for (std::uint32_t k = 0; k < 8; k += 2)
            EXPECT_NE(figure(at + k), 0) << "protection " << int(setting);
    }
}

// The design's readout shows a protection setting's armour and underwater figures from the table;
// the completed type keeps the setting as its gun-endurance class, by which battle and the weapon
// sheets take theirs. One design must show one figure in both places.
TEST_F(DesignDataTest, TheProtectionFiguresAreThoseBattleTakesForTheSetting) {
    ASSERT_EQ(parameters_.size(), 1u);
    const std::vector<std::uint8_t>& table = parameters_[0];
    for (BYTE setting = 0; setting < kProtectionSettings; ++setting) {
        SCOPED_TRACE(testing::Message() << "setting " << int(setting));
        const std::uint32_t at = protectionParameterAt(setting);
        // Unlike the previous test, this includes setting 0. The first word must match
        // protectionPercent with index 0, and the second word must match it with index 1.
        EXPECT_EQ(table[at] | table[at + 1] << 8, protectionPercent(setting, 0)) << "armour";
        EXPECT_EQ(table[at + 2] | table[at + 3] << 8, protectionPercent(setting, 1)) << "underwater";
    }
}

TEST_F(DesignDataTest, ThePicturesHaveTheSizesTheShipyardDrawsThemAt) {
    const fs::path game = tree_ / "game";
    const auto pictures = entriesOf(game / "hlg_ship.ktq");
    // The archive holds 66 entries, and the tube table is read from index kTubePicturesEntry.
    ASSERT_EQ(pictures.size(), 66u);
    for (std::size_t n = 0; n < static_cast<std::size_t>(kTubePicturesEntry); ++n) {
        const qorv::test::Picture p = qorv::test::pictureOf(pictures[n]);
        // Entries 0 to 31 are hull pictures. Entries 32 to 63 are 640 × 256, and those from 64 up
        // to the tube table are 640 × 32.
        const int width = n < 32 ? kHullPictureWidth : 640;
        const int height = n < 32 ? kHullPictureHeight : (n < 64 ? 256 : 32);
        EXPECT_EQ(p.width, width) << n;
        EXPECT_EQ(p.height, height) << n;
    }
    // After the pictures, the table of a submarine picture's tubes: for each tube step a bow and a
    // stern picture of their own among the submarines' shapes.
    TubePictures tubes;
    ASSERT_TRUE(readTubePictures(pictures[static_cast<std::size_t>(kTubePicturesEntry)], tubes));
    const DesignHull& submarine = hulls_[kFirstSubmarineHull];
    std::set<BYTE> shapes;
    for (std::size_t step = 0; step < kTubeSteps; ++step) {
        shapes.insert(tubes.bowShape[step]);
        shapes.insert(tubes.sternShape[step]);
        // Every shape named by the table must have a non-zero length on the first submarine hull.
        EXPECT_GT(submarine.shapes[tubes.bowShape[step]].length, 0) << step;
        EXPECT_GT(submarine.shapes[tubes.sternShape[step]].length, 0) << step;
    }
    // With 2 × kTubeSteps distinct values, no shape is shared between steps or between the bow and
    // stern.
    EXPECT_EQ(shapes.size(), 2 * kTubeSteps);
    // masks_ holds the part masks first, then the outline masks, one of each per group.
    ASSERT_EQ(masks_.size(), 2u * kPictureGroups);
    const auto sheets = entriesOf(game / "s_pts.ktq");
    ASSERT_EQ(sheets.size(), kPictureGroups);
    for (BYTE g = 0; g < kPictureGroups; ++g) {
        // Group 0's sheets are 800 rows high; all the others are 400.
        const int height = g == 0 ? 800 : 400;
        EXPECT_EQ(masks_[g].width, 640);
        EXPECT_EQ(masks_[g].height, height);
        EXPECT_EQ(masks_[g + kOutlineMaskEntryStep].height, height);
        const qorv::test::Picture sheet = qorv::test::pictureOf(sheets[g]);
        EXPECT_EQ(sheet.height, height);
        // The coloured pictures stand where the masks are, black elsewhere.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(sheet.at(x, y) != 0, masks_[g + kOutlineMaskEntryStep].at(x, y))
                    << int(g) << " " << x << "," << y;
    }
    qorv::test::Picture screen;
    // The shared helper reads HLG55.KTW at 640 × 400 and does the checking.
    ASSERT_NO_FATAL_FAILURE(qorv::test::readGamePicture(tree_, "HLG55.KTW", 640, 400, screen));
}

// Each case replaces one line of the tube source and rebuilds. The tool must exit with 1 and leave
// no hlg_ship.ktq behind.
TEST(DesignDataSources, TubesOffTheirHullOrEndFailTheRun) {
    const fs::path dir = qorv::test::makeScratchDir("design_data_tubes");
    const fs::path source = fs::path(QORV_SOURCE_DIR) / "content";
    const std::string sound = qorv::test::readFileBytes(source / "design/tubes.tsv");
    const std::string line = "27\t133\t19\t19\t19\n";
    // The untouched line must be present, because the replace below takes its position from find;
    // an npos position would make replace throw.
    ASSERT_NE(sound.find(line), std::string::npos);
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"the bow's past the hull's end", "27\t136\t19\t19\t19\n"},
        {"the bow's on the aft half", "27\t60\t19\t19\t19\n"},
        {"the stern's on the fore half", "27\t133\t19\t100\t19\n"},
        {"the stern's above the deck", "27\t133\t19\t19\t10\n"},
        {"a hull left out", ""},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds in its own numbered folders, so one case's output cannot satisfy the
        // check of the next.
        const fs::path content = dir / ("content" + std::to_string(run));
        const fs::path out = dir / ("out" + std::to_string(run++));
        fs::create_directories(content);
        // Only palette and design are copied, since the tool is run with --only
        // palette,designdata.
        fs::copy(source / "palette", content / "palette", fs::copy_options::recursive);
        fs::copy(source / "design", content / "design", fs::copy_options::recursive);
        std::string text = sound;
        // The empty replacement deletes the line, leaving one hull out of the table.
        text.replace(text.find(line), line.size(), c.line);
        qorv::test::writeFileBytes(content / "design/tubes.tsv", text);
        EXPECT_EQ(
            qorv::test::runTool("mkdata", {"--only", "palette,designdata", content.string(), out.string()})
                .exitCode,
            1);
        EXPECT_FALSE(fs::exists(out / "game/hlg_ship.ktq"));
    }
}

// A second build, of designdata alone and in its own tree, must match the suite's tree byte for
// byte in each listed file.
TEST_F(DesignDataTest, TwoBuildsGiveTheSameBytes) {
    fs::path again;
    ASSERT_NO_FATAL_FAILURE(qorv::test::makeContent("design_data_again", "designdata", again));
    for (const char* name : {"hlg55.ktq", "bit_pat.ktq", "h_parts.ktq", "s_pts.ktq", "hlg_ship.ktq",
                             "hlg_para.ktq", "HLG55.KTW"})
        EXPECT_EQ(qorv::test::readFileBytes(tree_ / "game" / name),
                  qorv::test::readFileBytes(again / "game" / name))
            << name;
}

} // namespace
