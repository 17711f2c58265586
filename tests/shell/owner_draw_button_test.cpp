/*
 * Checks the owner-drawn button routines by drawing into a 200 by 60 memory bitmap and reading its
 * pixels back. Each test gets a DRAWITEMSTRUCT from item(), whose rectangle puts the button at
 * (10, 6) with a size of 100 by 24 in that DC. It hands the struct to a drawing routine and checks
 * the result with at, firstInk and hasColour. SetUp creates the two global fonts only when they
 * are null, and TearDown selects the old object back before it deletes the bitmap.
 */
#include "shell/owner_draw_button.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win_fixture.h"
#include "shell/drawing.h"

namespace {

using qorv::test::WindowTest;

// The button covers x 10 to 109 and y 6 to 29 in the bitmap, which leaves room around it. The
// scans below look only inside a one-pixel border.
constexpr int kW = 100, kH = 24, kX = 10, kY = 6;

class OwnerButtonTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The fonts are globals, made only when missing, so they are kept from one test to the
        // next. Charset 128 is SHIFTJIS_CHARSET.
        if (gFont16 == nullptr)
            gFont16 = CreateFontA(-16, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 1, sj("ＭＳ ゴシック"));
        if (gFont12 == nullptr)
            gFont12 = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 1, sj("ＭＳ ゴシック"));
        registerPlainClass("Btn");
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, 200, 60);
        ReleaseDC(nullptr, screen);
        // The previous object is kept so that TearDown can select it back. GDI expects a bitmap to
        // be out of its DC before DeleteObject.
        old = SelectObject(dc, bitmap);
    }
    void TearDown() override {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        WindowTest::TearDown();
    }
    // The fields in order are CtlType, CtlID, itemID, itemAction, itemState, hwndItem, hDC, rcItem
    // and itemData. The new popup window serves only as hwndItem; drawing lands in the memory DC
    // at rcItem.
    DRAWITEMSTRUCT item(const char* label, UINT state) {
        HWND button =
            CreateWindowExA(0, "Btn", label, WS_POPUP, 0, 0, kW, kH, nullptr, nullptr, nullptr, nullptr);
        return DRAWITEMSTRUCT{
            ODT_BUTTON, 1, 0, ODA_DRAWENTIRE, state, button, dc, RECT{kX, kY, kX + kW, kY + kH}, 0};
    }
    // The top byte is masked off so that values compare as plain 0xBBGGRR.
    COLORREF at(int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; }
    // The first column and row inside the face that is not the face's grey, or -1.
    POINT firstInk() {
        POINT p{-1, -1};
        for (int y = kY + 1; y < kY + kH - 1; ++y)
            for (int x = kX + 1; x < kX + kW - 1; ++x)
                if (at(x, y) != 0x808080) {
                    if (p.x < 0 || x < p.x) p.x = x;
                    if (p.y < 0 || y < p.y) p.y = y;
                }
        return p;
    }
    bool hasColour(COLORREF c) {
        for (int y = kY + 1; y < kY + kH - 1; ++y)
            for (int x = kX + 1; x < kX + kW - 1; ++x)
                if (at(x, y) == c) return true;
        return false;
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(OwnerButtonTest, FaceAndBevelFollowTheState) {
    struct Case {
        UINT state;
        COLORREF topLeft, bottomRight, ink, shadow;
    };
    // The top-left and bottom-right bevel colours swap when the button is pressed. A disabled
    // label is 0x404040 with a 0xA0A0A0 shadow. With both flags set, the button is drawn as
    // pressed.
    const Case cases[] = {
        {0, 0xFFFFFF, 0x404040, 0x000000, 0x555555},
        {ODS_SELECTED, 0x404040, 0xFFFFFF, 0x000000, 0x555555},
        {ODS_DISABLED, 0xFFFFFF, 0x404040, 0x404040, 0xA0A0A0},
        {ODS_SELECTED | ODS_DISABLED, 0x404040, 0xFFFFFF, 0x000000, 0x555555}, // pressed wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        DRAWITEMSTRUCT d = item("OK", c.state);
        EXPECT_EQ(ownerDrawButtonProc(&d), 1);
        EXPECT_EQ(at(kX, kY), c.topLeft);
        EXPECT_EQ(at(kX + kW - 1, kY + kH - 1), c.bottomRight);
        // The point (13, 8) lies past the bevel, so it must show the face's grey whatever the
        // state.
        EXPECT_EQ(at(kX + 3, kY + 2), 0x808080u);
        EXPECT_TRUE(hasColour(c.ink));
        EXPECT_TRUE(hasColour(c.shadow));
        // Only the disabled case alone must have no pure black anywhere inside the face.
        if (c.state == ODS_DISABLED) {
            EXPECT_FALSE(hasColour(0x000000));
        }
    }
}

TEST_F(OwnerButtonTest, PressedLabelSitsOnePixelLower) {
    DRAWITEMSTRUCT up = item("OK", 0);
    drawOwnerButton(&up);
    POINT a = firstInk();
    DRAWITEMSTRUCT down = item("OK", ODS_SELECTED);
    drawOwnerButton(&down);
    POINT b = firstInk();
    // The same label drawn pressed starts in the same column and exactly one row lower.
    EXPECT_EQ(b.y, a.y + 1);
    EXPECT_EQ(b.x, a.x);
}

TEST_F(OwnerButtonTest, ALabelWiderThanTheButtonStartsTwoPixelsIn) {
    DRAWITEMSTRUCT d = item("ABCDEFGHIJKLMNOPQRST", 0);
    drawOwnerButton(&d);
    POINT p = firstInk();
    // Twenty bytes at 8 pixels each make 160 pixels, more than the 100-pixel button, so the label
    // starts near the left edge. The range of 2 to 4 pixels allows for the glyph's side bearing.
    EXPECT_GE(p.x, kX + 2);
    EXPECT_LE(p.x, kX + 4);
    // A short label is centred by its byte count: (100 - 2 × 8) / 2 = 42 pixels in.
    DRAWITEMSTRUCT centred = item("OK", 0);
    drawOwnerButton(&centred);
    EXPECT_GE(firstInk().x, kX + 42);
    EXPECT_LE(firstInk().x, kX + 45);
}

TEST_F(OwnerButtonTest, NoLabelGivesOnlyFrameAndFieldAndTheDrawingDCComesBack) {
    // The drawing DC is saved first so that the test can check the routine puts it back.
    HDC before = getDrawDC();
    DRAWITEMSTRUCT d = item("", 0);
    EXPECT_EQ(drawOwnerDrawButton(&d), 1);
    // A value of -1 means that nothing inside the border differs from the face grey, so no label
    // was drawn.
    EXPECT_EQ(firstInk().x, -1);
    EXPECT_EQ(getDrawDC(), before);
}

TEST_F(OwnerButtonTest, BitmapButtonCopiesTheUpOrDownPicture) {
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HBITMAP sheet = CreateCompatibleBitmap(screen, 40, 10);
    ReleaseDC(nullptr, screen);
    HGDIOBJ was = SelectObject(source, sheet);
    // The left half (red) is the up picture and the right half (blue) is the down picture. The
    // source DC is gone before drawing, and only the bitmap is passed.
    RECT upHalf{0, 0, 20, 10}, downHalf{20, 0, 40, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(source, &upHalf, red);
    FillRect(source, &downHalf, blue);
    SelectObject(source, was);
    DeleteDC(source);
    DeleteObject(red);
    DeleteObject(blue);

    DRAWITEMSTRUCT d = item("", 0);
    drawBitmapButton(&d, sheet, 0, 0, 20, 0, 20, 10);
    // The point (5, 5) is read in the DC's own coordinates. A COLORREF keeps red in its low byte,
    // so RGB(255, 0, 0) reads as 0x0000FF and blue reads as 0xFF0000.
    EXPECT_EQ(at(5, 5), 0x0000FFu); // red as a COLORREF
    d.itemState = ODS_SELECTED;
    drawBitmapButton(&d, sheet, 0, 0, 20, 0, 20, 10);
    EXPECT_EQ(at(5, 5), 0xFF0000u);
    DeleteObject(sheet);
}

} // namespace
