// The palette dialog base: the window is in the palette registry from before the dialog's own start
// to after its own last step, and its picture is drawn on the paint DC with the drawing DC put back.
#include "Class/palette_dialog.h"

#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/win/window.h"
#include "platform/win_fixture.h"
#include "shell/drawing.h"
#include "shell/window_registry.h"

namespace {

using qorv::test::WindowTest;

constexpr int kProbeDialog = 9601;

const DialogTemplateRegistration probeDialog{[] {
    DialogTemplate t;
    t.id = kProbeDialog;
    t.width = 120;
    t.height = 80;
    return t;
}()};

class ProbeDialog : public PaletteDialog {
  public:
    int registeredAtStart = -1;
    int registeredAtLastStep = -1;
    std::vector<HDC> paintedOn;

  protected:
    LONG initDialog(WindowMessage&) override {
        registeredAtStart = countPalWindows();
        return 1;
    }
    void destroyDialog() override { registeredAtLastStep = countPalWindows(); }
    void paint() override { paintedOn.push_back(getDrawDC()); }
};

class PaletteDialogTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(allocWindowRegistry(), 1);
    }
    void TearDown() override {
        setDrawDC(nullptr);
        freeWindowRegistry();
        WindowTest::TearDown();
    }
};

TEST_F(PaletteDialogTest, RegisteredFromBeforeItsStartToAfterItsLastStep) {
    ProbeDialog dialog;
    createDialog(dialog, nullptr, kProbeDialog);
    ASSERT_NE(dialog.own, nullptr);
    EXPECT_EQ(dialog.registeredAtStart, 1);
    EXPECT_EQ(countPalWindows(), 1);
    DestroyWindow(dialog.own);
    EXPECT_EQ(dialog.registeredAtLastStep, 1) << "the last step runs while the window is registered";
    EXPECT_EQ(countPalWindows(), 0);
}

TEST_F(PaletteDialogTest, PaintDrawsOnThePaintDCAndPutsTheDrawingDCBack) {
    HDC outer = CreateCompatibleDC(nullptr);
    setDrawDC(outer);
    ProbeDialog dialog;
    createDialog(dialog, nullptr, kProbeDialog);
    ASSERT_NE(dialog.own, nullptr);
    ShowWindow(dialog.own, SW_SHOW);
    InvalidateRect(dialog.own, nullptr, FALSE);
    UpdateWindow(dialog.own);
    ASSERT_FALSE(dialog.paintedOn.empty());
    EXPECT_NE(dialog.paintedOn.back(), nullptr);
    EXPECT_NE(dialog.paintedOn.back(), outer);
    EXPECT_EQ(getDrawDC(), outer);
    DestroyWindow(dialog.own);
    setDrawDC(nullptr);
    DeleteDC(outer);
}

} // namespace
