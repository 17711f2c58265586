// The plan room picture as the national screens paint it: the whole 640 × 400 background of the
// back buffer, pixel for pixel the picture file the content build made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "nations/operation_plans.h"
#include "platform/gdi/gdi_types.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/window_placement.h"
#include "support/back_buffer_probe.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Paints the plan room picture into a 640 × 400 back buffer and checks it against the same picture
// file decoded separately. The teardown closes the main window before the base fixture's own
// teardown runs. The comparison samples a grid of pixels and counts every one that differs.
class PlanPictureTest : public qorv::test::MainWindowFixture {
  protected:
    void TearDown() override {
        if (main_ != nullptr) closeMainWindow();
        MainWindowFixture::TearDown();
    }
};

TEST_F(PlanPictureTest, ThePlanRoomCoversTheWholeScreen) {
    const fs::path file = fs::path(QORV_DATA_DIR) / "game" / "PLAN.KTQ";
    if (!fs::exists(file)) QORV_MISSING("the build's data tree has no plan room picture");
    openMainWindow("plan_picture");
    ASSERT_EQ(resizeClientArea(main_, 640, 400), 1);
    getMemDC(0);
    // Filling with panel black first means any pixel the picture loader leaves unpainted shows as
    // black, not as leftover content.
    fillBox(0, 0, 640, 400, kPanelBlack);
    loadPlanPicture();
    releaseMemDC(0);

    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    PackedDIBPtr dib;
    ASSERT_EQ(readDIB(bytes, dib), DIBError::None);
    ASSERT_EQ(dib->header().biWidth, 640);
    ASSERT_EQ(dib->header().biHeight, 400); // bottom-up
    ASSERT_EQ(dib->header().biBitCount, 8);
    int differing = 0;
    // Sampling every 7th row and every 5th column checks 58 × 128 = 7424 pixels.
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 640; x += 5) {
            // Screen row y is stored row 399 - y. For example, y = 0 reads offset 399 × 640 + x.
            // The 640-byte rows need no padding.
            const RGBQUAD want = dib->colours()[dib->bits()[(399 - y) * 640 + x]];
            const COLORREF got = qorv::test::backBufferPixel(x, y);
            if (GetRValue(got) != want.rgbRed || GetGValue(got) != want.rgbGreen ||
                GetBValue(got) != want.rgbBlue)
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

} // namespace
