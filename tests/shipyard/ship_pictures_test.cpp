// The pictures of unit types that become buildable: the record a user design keeps of its parts,
// the hull-and-parts picture made from it, and the notice window that shows a type's picture with
// the speaker, his portrait and the type's class and name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/unit_types.h"
#include "game/day_step.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/reder_archive.h"
#include "shell/string_table.h"
#include "shell/work_buffers.h"
#include "shipyard/design_layout.h"
#include "shipyard/equipment_news.h"
#include "shipyard/ship_pictures.h"
#include "shipyard/tube_pictures.h"
#include "support/design_fixture.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

using namespace qorv::test;

TEST(ShipPictureRecordTest, ThePreviewedPartsAreListedFarSideFirst) {
    WorkingDesign& d = beginFixtureDesign(6);
    // The name is zeroed before the copy so the bytes after 大和型 are zero, and the record's name
    // reads back as a string that ends exactly there.
    d.hull.name.fill(0);
    std::memcpy(d.hull.name.data(), sj("大和型"), std::strlen(sj("大和型")));
    // Near side (z 23), centre line (z 12), the machinery left out of previews, and z 19.
    d.parts()[0] = fixtureCandidate(kSideMountRow, 100, 60);           // anchor 22, 11, 23
    d.parts()[1] = fixtureCandidate(kTurretRow, 200, 60);              // anchor 44, 9, 12
    d.parts()[2] = fixtureCandidate(kBoilerRow, 300, 60);              // not in previews
    d.parts()[3] = fixtureCandidate(kSideMountRow, 400, 152 + 4 * 20); // anchor 97, 11, 19
    // The layout is run with no painter so only the parts' anchors are settled.
    // buildShipPictureRecord is given no design, so it reads the working design begun above.
    // Passing nullptr gives it no tube table.
    layOutDesign(d, nullptr);
    std::array<BYTE, kShipPictureSize> record{};
    buildShipPictureRecord(record, nullptr);
    // Byte 0 of the record holds the hull kind, here 6 as passed to beginFixtureDesign.
    EXPECT_EQ(record[0], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + kShipPictureNameAt)), sj("大和型"));
    // Triplet i is the three bytes shape, x, y that start 3 * i past kShipPictureTripletsAt. For
    // example, i = 2 reads offsets +6, +7 and +8.
    const auto triplet = [&](int i) {
        const std::size_t at = kShipPictureTripletsAt + 3 * static_cast<std::size_t>(i);
        return std::vector<int>{record[at], record[at + 1], record[at + 2]};
    };
    const PartListRow& mount = d.hull.partList[kSideMountRow];
    const PartListRow& turret = d.hull.partList[kTurretRow];
    // The turret at z 12 comes first, then part 3 at z 19, then part 0 at z 23: the order runs by
    // rising z, and the boiler row gives no triplet. The expected x and y are the anchors that
    // layOutDesign settled.
    EXPECT_EQ(triplet(0), (std::vector<int>{turret.shape, 44, 9}));
    // Part 3's place is read back from the laid-out part rather than written as numbers, because
    // its x comes from 400 after layout.
    EXPECT_EQ(triplet(1), (std::vector<int>{mount.shape, d.parts()[3].x, d.parts()[3].y}));
    EXPECT_EQ(triplet(2), (std::vector<int>{mount.shape, 22, 11}));
    // With three triplets written, every byte from the tenth triplet byte to the end of the record
    // must be the end mark. The tail is filled, not just ended by one mark.
    for (std::size_t at = kShipPictureTripletsAt + 9; at < kShipPictureSize; ++at)
        EXPECT_EQ(record[at], kShipPictureEnd) << at;
    freeWorkingDesign();
}

// The triplets of a record up to its end mark.
std::vector<std::vector<int>> tripletsOf(const std::array<BYTE, kShipPictureSize>& record) {
    std::vector<std::vector<int>> out;
    for (std::size_t at = kShipPictureTripletsAt; at + 2 < kShipPictureSize && record[at] != kShipPictureEnd;
         at += 3)
        out.push_back({record[at], record[at + 1], record[at + 2]});
    return out;
}

// Each case sets fore rooms and aft rooms on a hull, then compares the record's triplets with the
// table's shapes, indexed by the room's step, and the table's bow or stern places, indexed by the
// hull. The cases show that hull 27 reads entry 0 and hull 28 entry 1.
TEST(ShipPictureRecordTest, ASubmarineShowsTheTubesOfItsFirstRoomAtEachEnd) {
    // Shapes and places no two alike, so that a shape of the wrong step or end, or the place of
    // another hull, shows.
    TubePictures table;
    // The shapes are indexed by step 0 to 2. Bow places are (120 + h, 10 + h) and stern places are
    // (20 + h, 15 + h). So hull 31's aft room at step 2 must give shape 22 at (24, 19), the fifth
    // stern entry.
    table.bowShape = {10, 11, 12};
    table.sternShape = {20, 21, 22};
    for (std::size_t h = 0; h < kSubmarineHulls; ++h) {
        table.bow[h] = {static_cast<BYTE>(120 + h), static_cast<BYTE>(10 + h)};
        table.stern[h] = {static_cast<BYTE>(20 + h), static_cast<BYTE>(15 + h)};
    }
    // kind goes to code[1] and step to code[4]; x and z become the placed part's anchor.
    struct Room {
        BYTE kind, step, x, z;
    };
    struct Case {
        const char* what;
        BYTE hull;
        std::vector<Room> rooms;
        std::vector<std::vector<int>> triplets;
        bool withTable = true;
    };
    // The cases cover the following. Rooms of kind 4 and kind 24 both count. x 78 or more is the
    // bow end and 77 or less the stern end. Only the first room at each end is used. Triplets
    // follow the rooms' z: at z 11 the bow step-2 room gives {12, 120, 10}, before the stern
    // step-1 room at z 14. Step 3 lies past the three-entry shape tables. A missing table and
    // surface hull 14 both give nothing.
    const Case cases[] = {
        {"a fore room", 28, {{4, 1, 100, 12}}, {{11, 121, 11}}},
        {"an aft room", 31, {{4, 2, 30, 12}}, {{22, 24, 19}}},
        {"guided torpedoes alike", 27, {{24, 0, 90, 12}}, {{10, 120, 10}}},
        {"x 78 is fore, 77 aft", 29, {{4, 0, 78, 12}, {4, 0, 77, 12}}, {{10, 122, 12}, {20, 22, 17}}},
        {"only the first room at an end", 30, {{4, 0, 100, 12}, {4, 2, 110, 12}}, {{10, 123, 13}}},
        {"in order of the rooms' z", 27, {{4, 1, 30, 14}, {4, 2, 100, 11}}, {{12, 120, 10}, {21, 20, 15}}},
        {"a step past the table", 27, {{4, 3, 100, 12}}, {}},
        {"no table", 27, {{4, 1, 100, 12}}, {}, false},
        {"not on a surface ship", 14, {{4, 1, 100, 12}}, {}},
    };
    for (const Case& c : cases) {
        WorkingDesign& d = beginFixtureDesign(c.hull);
        // A room row, left out of previews as the hull files list them.
        const WORD roomRow = d.hull.listRows++;
        d.hull.partList[roomRow] = d.hull.partList[kBoilerRow];
        WORD n = 0;
        for (const Room& r : c.rooms) {
            PlacedPart& p = d.parts()[n++];
            p.row = roomRow;
            p.code = blankPartCode();
            p.code[0] = 0;
            p.code[1] = r.kind;
            p.code[2] = 3;
            p.code[3] = 0;
            p.code[4] = r.step;
            p.x = r.x;
            // y is the same for every room and never shows in the expected triplets, because the
            // tubes' place comes from the table, not from the room.
            p.y = 22;
            p.z = r.z;
        }
        std::array<BYTE, kShipPictureSize> record{};
        buildShipPictureRecord(record, c.withTable ? &table : nullptr);
        EXPECT_EQ(tripletsOf(record), c.triplets) << c.what;
        freeWorkingDesign();
    }
}

// The picture's pixels, row by row.
std::vector<COLORREF> pixelsOf(HBITMAP bitmap, int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixels;
}

// Adds the work buffers, which hold the pictures' records, to the notice fixture. TearDown
// releases the design, then the buffers, then the base, in the reverse of set-up.
class ShipPictureTest : public NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        ASSERT_EQ(allocWorkBuffers(), 1);
    }
    void TearDown() override {
        freeWorkingDesign();
        freeWorkBuffers();
        NoticeTest::TearDown();
    }
    // User type 525 of the hull, its record empty of parts.
    static BYTE* emptyRecord(BYTE hullKind) {
        // The pointer is into the shared work buffers, so the tests' later writes through it
        // change what makeShipPicture and the notice read for kFirstUserType.
        BYTE* record = shipPictureRecord(kFirstUserType);
        std::memset(record, kShipPictureEnd, kShipPictureSize);
        record[0] = hullKind;
        return record;
    }
};

// The bare hull is loaded straight from the picture archive as the reference. An empty record must
// draw exactly that. One part at (40, 5) must change pixels only inside its box.
TEST_F(ShipPictureTest, AUserTypeWithNoPartsShowsOnlyItsHullAndItsPartsOverIt) {
    if (!pictures() || findGameFile("hlg_ship.ktq").empty())
        QORV_MISSING("the design pictures in the build's data tree");
    RederEntry entry;
    // Entry kNoticePictureEntry + 6 is the hull picture for hull kind 6, the kind emptyRecord
    // writes below.
    HBITMAP hull = loadRederBitmap(&entry, loadResString(1355), kNoticePictureEntry + 6, 0);
    ASSERT_NE(hull, nullptr);
    const std::vector<COLORREF> bare = pixelsOf(hull, kNoticePictureWidth, kNoticePictureHeight);

    BYTE* record = emptyRecord(6);
    HBITMAP empty = makeShipPicture(kFirstUserType);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(pixelsOf(empty, kNoticePictureWidth, kNoticePictureHeight), bare);
    DeleteObject(empty);

    // One turret of the hull's list at (40, 5): drawn there and nowhere else.
    loadDesignHull(6);
    const DesignHull& h = getWorkingDesign()->hull;
    WORD row = 0;
    while (row < h.listRows && h.partList[row].code[1] != 0)
        ++row;
    ASSERT_LT(row, h.listRows);
    const PartShapeRow& shape = h.shapes[h.partList[row].shape];
    // A triplet at grid (40, 5) is drawn at 4 pixels per cell. Its box is x 160 to 160 + 4 *
    // length and y 20 to 20 + 4 * upperHeight, as checked below.
    record[kShipPictureTripletsAt] = h.partList[row].shape;
    record[kShipPictureTripletsAt + 1] = 40;
    record[kShipPictureTripletsAt + 2] = 5;
    HBITMAP armed = makeShipPicture(kFirstUserType);
    ASSERT_NE(armed, nullptr);
    const std::vector<COLORREF> drawn = pixelsOf(armed, kNoticePictureWidth, kNoticePictureHeight);
    DeleteObject(armed);
    int inside = 0;
    for (int y = 0; y < kNoticePictureHeight; ++y)
        for (int x = 0; x < kNoticePictureWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * kNoticePictureWidth + x);
            const bool inPart =
                x >= 160 && x < 160 + 4 * shape.length && y >= 20 && y < 20 + 4 * shape.upperHeight;
            // Every pixel outside the box must match the bare hull. Inside it, changed pixels are
            // counted and must exceed one row's width, 4 * length.
            if (!inPart) {
                ASSERT_EQ(drawn[i], bare[i]) << x << "," << y;
            } else if (drawn[i] != bare[i]) {
                ++inside;
            }
        }
    EXPECT_GT(inside, 4 * shape.length) << "the turret shows over the hull";
}

// For each submarine hull and each end, the first list row of kind 4 at step 2 is placed fore (x
// 100) or aft (x 30). buildShipPicture must then yield exactly one triplet on the hull at that
// end, drawn only within its own 4× box.
TEST_F(ShipPictureTest, EverySubmarineShowsItsTubesOnItsHullAtBowAndStern) {
    if (!pictures() || findGameFile("hlg_ship.ktq").empty())
        QORV_MISSING("the design pictures in the build's data tree");
    for (BYTE hull = kFirstSubmarineHull; hull < kFirstSubmarineHull + kSubmarineHulls; ++hull) {
        RederEntry entry;
        // The bare picture is read once per hull and compared against both ends' pictures.
        HBITMAP bare = loadRederBitmap(&entry, loadResString(1355), kNoticePictureEntry + hull, 0);
        ASSERT_NE(bare, nullptr);
        const std::vector<COLORREF> before = pixelsOf(bare, kNoticePictureWidth, kNoticePictureHeight);
        for (const bool fore : {true, false}) {
            const std::string what = std::to_string(hull) + (fore ? " bow" : " stern");
            loadDesignHull(hull);
            WorkingDesign& d = *getWorkingDesign();
            WORD room = 0;
            while (room < d.hull.listRows &&
                   !(d.hull.partList[room].code[1] == 4 && d.hull.partList[room].code[4] == 2))
                ++room;
            ASSERT_LT(room, d.hull.listRows) << what;
            PlacedPart& p = d.parts()[0];
            p.row = room;
            p.code = d.hull.partList[room].code;
            p.x = fore ? 100 : 30;
            p.y = 22;
            p.z = 12;
            // buildShipPicture writes into the record kept for kFirstUserType. The record is
            // copied out so tripletsOf can read it as an array.
            buildShipPicture(kFirstUserType);
            std::array<BYTE, kShipPictureSize> record{};
            std::memcpy(record.data(), shipPictureRecord(kFirstUserType), kShipPictureSize);
            const auto triplets = tripletsOf(record);
            ASSERT_EQ(triplets.size(), 1u) << what;
            const PartShapeRow& shape = d.hull.shapes[static_cast<std::size_t>(triplets[0][0])];
            const int x = triplets[0][1], y = triplets[0][2];
            // On the hull, at its own end.
            if (fore)
                EXPECT_GE(x, kForeRoomX) << what;
            else
                EXPECT_LE(x + shape.length, kForeRoomX) << what;
            // Every cell under the shape's upper rectangle must be hull, with plan indexed row
            // then column, so the tubes never hang off the hull outline.
            for (int j = y; j < y + shape.upperHeight; ++j)
                for (int i = x; i < x + shape.length; ++i)
                    ASSERT_NE(d.hull.plan(j, i), 0) << what << ": cell " << i << "," << j << " off the hull";
            // Drawn there and nowhere else.
            HBITMAP picture = makeShipPicture(kFirstUserType);
            ASSERT_NE(picture, nullptr);
            const std::vector<COLORREF> after = pixelsOf(picture, kNoticePictureWidth, kNoticePictureHeight);
            DeleteObject(picture);
            int drawn = 0;
            for (int py = 0; py < kNoticePictureHeight; ++py)
                for (int px = 0; px < kNoticePictureWidth; ++px) {
                    const std::size_t i = static_cast<std::size_t>(py * kNoticePictureWidth + px);
                    if (after[i] == before[i]) continue;
                    ASSERT_TRUE(px >= 4 * x && px < 4 * (x + shape.length) && py >= 4 * y &&
                                py < 4 * (y + shape.upperHeight))
                        << what << ": " << px << "," << py;
                    ++drawn;
                }
            EXPECT_GT(drawn, 4 * shape.length) << what << ": the tubes show";
        }
    }
}

// Two scenario types and the user type are shown. For each one the test checks the window's width
// and height, that the picture and portrait are real pictures, and that the portrait depends on
// the type's class.
TEST_F(ShipPictureTest, TheNoticeShowsThePictureTheSpeakerAndTheTypesClass) {
    if (!pictures() || findGameFile("unitgrap.ktq").empty() || findGameFile("hlg_ship.ktq").empty())
        QORV_MISSING("the unit and design pictures in the build's data tree");
    struct Case {
        const char* name;
        WORD type;
        int width, height;
    };
    BYTE* record = emptyRecord(6);
    (void)record;
    BYTE* user = pgetUDrecord(kFirstUserType);
    ASSERT_NE(user, nullptr);
    user[0] = 0x80;
    // The user type's name is written at offset 2 of its unit record, beside the first byte set
    // above.
    std::memcpy(user + 2, sj("試製型"), std::strlen(sj("試製型")));
    const Case cases[] = {
        {"buildable_ship", campaign_unit::kBattleship, 0, 0},
        {"buildable_aircraft", campaign_unit::kFighter, 0, 0},
        {"buildable_user_ship", kFirstUserType, kNoticePictureWidth, kNoticePictureHeight},
    };
    std::vector<std::vector<COLORREF>> speakers;
    for (Case c : cases) {
        // A width of 0 marks scenario types, whose picture size is read from the unit picture
        // sheet's bitmap.
        if (c.width == 0) {
            // A scenario type's picture from the unit picture sheet, at its own size.
            RederEntry entry;
            HBITMAP sheet = loadRederBitmap(&entry, loadResString(1360), getUDsNameUser(c.type), 0);
            ASSERT_NE(sheet, nullptr) << c.name;
            BITMAP size{};
            ASSERT_NE(GetObjectA(sheet, sizeof size, &size), 0);
            c.width = size.bmWidth;
            c.height = size.bmHeight;
        }
        std::vector<COLORREF> picture, portrait;
        SIZE size{};
        // showBuildableNotice does not return until the notice is clicked. So the reading and the
        // closing click are scheduled 50 ms ahead, inside the running notice.
        later(50, [&](HWND notice) {
            size = clientSize(notice);
            // The picture is centred across the client at y 16. The 80×80 portrait sits at x 16,
            // 32 pixels below the picture.
            const int x = (size.cx - c.width) / 2;
            picture = windowPixels(notice, x, 16, c.width, c.height);
            portrait = windowPixels(notice, 16, 16 + c.height + 32, 80, 80);
            NoticeTest::picture(c.name);
            clickClient(notice, 20, 20);
        });
        showBuildableNotice(main_, c.type);
        // The width is the wider of picture and kUnitPictureWidth plus 34. The height must hold
        // the picture, both gaps and the 80-pixel portrait.
        EXPECT_EQ(size.cx, std::max(c.width, kUnitPictureWidth) + 34) << c.name;
        EXPECT_GE(size.cy, c.height + 16 + 32 + 80) << c.name << ": the portrait fits";
        // The type's picture and the portrait are pictures, not the window's plain background.
        EXPECT_GT(std::set<COLORREF>(picture.begin(), picture.end()).size(), 4u) << c.name;
        EXPECT_GT(std::set<COLORREF>(portrait.begin(), portrait.end()).size(), 4u) << c.name;
        speakers.push_back(portrait);
    }
    // The battleship and the fighter get different speakers. The battleship and the user ship
    // share one.
    EXPECT_NE(speakers[0], speakers[1]) << "the air staff speaks of aircraft";
    EXPECT_EQ(speakers[0], speakers[2]);
}

TEST_F(ShipPictureTest, ADivisionHasNoNotice) {
    // Nothing modal comes up: a notice would wait for a click nobody gives.
    showBuildableNotice(main_, campaign_unit::kInfantry);
    // If a notice had opened, it would be active and the call would not have returned.
    EXPECT_EQ(GetActiveWindow(), main_);
}

} // namespace
