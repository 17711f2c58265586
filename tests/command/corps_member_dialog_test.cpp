// The squadron member dialog on a squadron of three ships: its size, six ruled rows, the flagship
// cell on the first ship only, and one dot per air unit aboard the carrier.
#include "command/corps_member_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "strategy/map_marks.h"
#include "support/env_guard.h"
#include "support/mark_sheets.h"
#include "support/notice_fixture.h"
#include "support/window_pixels.h"

namespace {

namespace unit = qorv::test::campaign_unit;

// Fixture that starts with empty forces and loads STRMARK.KTQ from mark sheets written to the
// scratch directory, which is made the current directory so the loader finds the file there.
class CorpsMemberDialogTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        clearForces();
        qorv::test::writeMarkSheets(scratch(""));
        // The working-directory guard is held in a pointer so TearDown can release it at a chosen
        // point, after the mark bitmaps are freed and before NoticeTest's own teardown runs.
        cwd_ = std::make_unique<qorv::test::CwdGuard>(scratch("").string());
        ASSERT_EQ(loadStrMarkSheet("STRMARK.KTQ"), 1);
    }
    void TearDown() override {
        headless().clearScheduled();
        freeMarkBitmaps();
        cwd_.reset();
        NoticeTest::TearDown();
    }
    // Adds a ship to country 0's squadron; the ship with sequence 0 gets TD type 0 and every other
    // ship gets 1, and the sequence number controls its row.
    WORD ship(WORD squadron, WORD type, BYTE seq) {
        const WORD t = newTroopData(0, squadron, type);
        setTDnoCorps(0, t, squadron);
        setTDtype(0, t, seq == 0 ? 0 : 1);
        setTDseqNo(0, t, seq);
        return t;
    }
    std::unique_ptr<qorv::test::CwdGuard> cwd_;
};

TEST_F(CorpsMemberDialogTest, SixRowsTheFlagshipCellAndADotPerCarriedUnit) {
    const WORD squadron = newCorpsData(0, kCorpsOutsideFleet);
    // Listed out of sequence: the dialog shows them by sequence number.
    const WORD destroyer = ship(squadron, unit::kDestroyer, 2);
    const WORD carrier = ship(squadron, unit::kCarrier, 1);
    const WORD flagship = ship(squadron, unit::kBattleship, 0);
    constexpr int kAboard = 4;
    for (int i = 0; i < kAboard; ++i) {
        const WORD f = newTroopData(0, kCorpsOutsideFleet, unit::kFighter);
        setTDtype(0, f, 2);
        setTDnoCorps(0, f, 225);
        // The carrier is referred to by its troop number plus one.
        setTDnoCarrier(0, f, static_cast<WORD>(carrier + 1));
    }
    (void)destroyer;
    (void)flagship;
    SIZE size{};
    std::vector<COLORREF> rules, flagCells, dots, plain;
    // The callback runs while the modal dialog is open, takes its pixel samples, then posts
    // WM_CLOSE so showCorpsMemberDialog can return.
    later(20, [&](HWND d) {
        size = clientSize(d);
        for (int r = 0; r < kCorpsMemberRows; ++r) {
            // Row r begins at y 32 plus r row heights: the ruling is sampled 31 pixels down, a
            // plain spot at (60, y+28) and the flagship cell at (12, y+20).
            const int y = 32 + kCorpsMemberRowHeight * r;
            rules.push_back(qorv::test::windowPixels(d, 100, y + 31, 1, 1)[0]);
            plain.push_back(qorv::test::windowPixels(d, 60, y + 28, 1, 1)[0]);
            flagCells.push_back(qorv::test::windowPixels(d, 12, y + 20, 1, 1)[0]);
        }
        const int carrierRow = 32 + kCorpsMemberRowHeight;
        // Dots sit 8 pixels apart from x 64 on row 1, the carrier's row; one sample past the last
        // carried unit checks that no extra dot is drawn.
        for (int i = 0; i <= kAboard; ++i)
            dots.push_back(qorv::test::windowPixels(d, 64 + 8 * i + 3, carrierRow + 16 + 3, 1, 1)[0]);
        picture("corps_member_dialog");
        PostMessageA(d, WM_CLOSE, 0, 0);
    });
    // A return of 0 shows the dialog was closed by the posted WM_CLOSE.
    EXPECT_EQ(showCorpsMemberDialog(main_, 200, 100, 0, squadron), 0);
    EXPECT_EQ(size.cx, kCorpsMemberWidth);
    EXPECT_EQ(size.cy, kCorpsMemberHeight);
    ASSERT_EQ(rules.size(), 6u);
    for (int r = 0; r < kCorpsMemberRows; ++r) {
        SCOPED_TRACE(r);
        EXPECT_NE(rules[r], plain[r]) << "each row is ruled off";
        EXPECT_EQ(rules[r], rules[0]);
    }
    EXPECT_NE(flagCells[0], plain[0]) << "the flagship's cell";
    for (int r = 1; r < kCorpsMemberRows; ++r)
        EXPECT_EQ(flagCells[r], plain[r]) << "no flagship cell on row " << r;
    for (int i = 0; i < kAboard; ++i)
        EXPECT_NE(dots[i], plain[1]) << "dot " << i;
    EXPECT_EQ(dots[kAboard], plain[1]) << "no dot past the units aboard";
}

} // namespace
