// One dialog holding one of every control, drawn and kept as a PNG for a person to look at.
#include <filesystem>
#include <string>

#include "platform/backend/script_runner.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/menus.h"
#include "platform/win/message_box.h"
#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;

// Used both to register the template and, through MAKEINTRESOURCEA, to create the dialog from it.
constexpr int kGallery = 9401;

// What the dialog held when OK ended it.
struct GalleryResult {
    // The text of edit 6, the choice of combo 8 (-1 until an OK has run), and the check states of
    // radio 5 and check box 3. gResult is shared by the tests, so each resets it before running
    // the dialog.
    std::string name;
    LRESULT fleet = -1;
    UINT slow = 0;
    UINT sound = 0;
} gResult;

// On OK it copies the controls into gResult and ends the dialog. On WM_INITDIALOG it fills and
// presets the controls. Every other message returns FALSE so the dialog's default handling runs.
INT_PTR galleryProc(HWND dlg, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && LOWORD(wp) == IDOK) {
        // GetDlgItemTextA truncates anything longer than 31 bytes to fit this buffer.
        char name[32];
        GetDlgItemTextA(dlg, 6, name, sizeof name);
        gResult = GalleryResult{name, SendDlgItemMessageA(dlg, 8, CB_GETCURSEL, 0, 0),
                                IsDlgButtonChecked(dlg, 5), IsDlgButtonChecked(dlg, 3)};
        EndDialog(dlg, IDOK);
        return TRUE;
    }
    if (m != WM_INITDIALOG) return FALSE;
    // The check box and the "fast" radio start checked. The scripted test relies on that: its
    // clicks must turn the sound off and move the choice to slow.
    SendDlgItemMessageA(dlg, 3, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageA(dlg, 4, BM_SETCHECK, BST_CHECKED, 0);
    for (const char* t : {"戦艦", "巡洋艦", "駆逐艦", "潜水艦", "空母", "輸送艦"})
        SendDlgItemMessageA(dlg, 7, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sj(t)));
    // Row 1 of the list is selected.
    SendDlgItemMessageA(dlg, 7, LB_SETCURSEL, 1, 0);
    for (const char* t : {"第一艦隊", "第二艦隊"})
        SendDlgItemMessageA(dlg, 8, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sj(t)));
    SendDlgItemMessageA(dlg, 8, CB_SETCURSEL, 0, 0);
    // Range 0 to 99, page 20, thumb at 30.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 20, 30, 0};
    SetScrollInfo(GetDlgItem(dlg, 9), SB_CTL, &info, TRUE);
    for (const char* t : {"艦隊", "戦隊"}) {
        TCITEMA item{TCIF_TEXT, 0, 0, const_cast<char*>(sj(t)), 0, -1, 0};
        // Index 9 lies past the end, so each tab is added after the ones already there.
        SendDlgItemMessageA(dlg, 10, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&item));
    }
    HWND spin = GetDlgItem(dlg, 12);
    // UDM_SETRANGE takes the upper limit in the low word and the lower in the high word, so this
    // is 0 to 99.
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(99, 0));
    // The buddy is set before the position so that, with UDS_SETBUDDYINT, the position 12 is
    // written into edit 11. The test reads that back as "12". UDS_ALIGNRIGHT moves the spin to the
    // buddy's edge, so its (0, 0) template placement does not matter.
    SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dlg, 11)), 0);
    SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(12, 0));
    HWND bar = GetDlgItem(dlg, 13);
    SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(24, 22));
    TBBUTTON buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        // -1 means the buttons have no image. Their ids are 200 to 202, and only the middle one
        // starts pressed.
        buttons[i].iBitmap = -1;
        buttons[i].idCommand = 200 + i;
        buttons[i].fsState = static_cast<BYTE>(TBSTATE_ENABLED | (i == 1 ? TBSTATE_CHECKED : 0));
    }
    SendMessageA(bar, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons));
    // The init handler returns FALSE after this, so the dialog manager keeps this focus instead of
    // choosing its own.
    SetFocus(GetDlgItem(dlg, 6));
    return FALSE;
}

void registerGallery() {
    DialogTemplate t;
    t.id = kGallery;
    t.caption = sj("コントロール一覧");
    t.fontFace = sj("ＭＳ Ｐゴシック");
    t.fontHeight = 12;
    t.style |= WS_VISIBLE;
    t.width = 420;
    t.height = 300;
    // The scripted tests click at these rectangles as client pixels. For example, the name edit
    // spans x 16 to 136 and y 172 to 194, which contains the script's (130, 183).
    t.items = {
        {"ToolbarWindow32", 13, "", WS_VISIBLE | CCS_NORESIZE, 0, 0, 0, 420, 28},
        {"BUTTON", 1, "OK", WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 330, 260, 80, 26},
        {"BUTTON", 2, sj("キャンセル"), WS_VISIBLE | BS_PUSHBUTTON, 0, 240, 260, 80, 26},
        {"BUTTON", 3, sj("効果音"), WS_VISIBLE | BS_AUTOCHECKBOX, 0, 16, 60, 100, 18},
        {"BUTTON", 0, sj("速度"), WS_VISIBLE | BS_GROUPBOX, 0, 8, 84, 130, 76},
        {"BUTTON", 4, sj("速い"), WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, 0, 16, 104, 100, 18},
        {"BUTTON", 5, sj("遅い"), WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 16, 130, 100, 18},
        {"EDIT", 6, sj("大和"), WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 16, 172, 120, 22},
        {"LISTBOX", 7, "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 150, 40, 120, 84},
        {"COMBOBOX", 8, "", WS_VISIBLE | CBS_DROPDOWNLIST, 0, 150, 136, 120, 100},
        {"SCROLLBAR", 9, "", WS_VISIBLE | SBS_VERT, 0, 396, 40, 16, 120},
        {"SysTabControl32", 10, "", WS_VISIBLE, 0, 284, 40, 104, 90},
        {"EDIT", 11, "", WS_VISIBLE | WS_BORDER, 0, 150, 176, 80, 22},
        {"msctls_updown32", 12, "", WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 0, 0, 16, 22},
        {"STATIC", 14, sj("提督の名前を入力してください"), WS_VISIBLE | SS_LEFT, 0, 16, 210, 220, 36},
    };
    registerDialogTemplate(t);
}

// Drawn for a person to look at (ctest label gallery).
using ControlGallery = ControlTest;

TEST_F(ControlGallery, GalleryDialogIsDrawnAndKept) {
    registerGallery();
    // A modeless dialog, so the test can capture and probe it while it stays open. The pump runs
    // WM_INITDIALOG and the first paint.
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kGallery), nullptr, galleryProc, 0);
    ASSERT_NE(dlg, nullptr);
    platform::pumpReadyMessages();
    char buddy[8];
    GetDlgItemTextA(dlg, 11, buddy, sizeof buddy);
    EXPECT_STREQ(buddy, "12");

    auto path = qorv::test::testOutputDir() / "controls_gallery.png";
    ASSERT_TRUE(platform::captureWindowPng(dlg, path));
    // The 1000-byte floor only tells a drawn picture from an empty or failed one.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // The checked box's tick is black on the white mark.
    HDC dc = GetDC(GetDlgItem(dlg, 3));
    int dark = 0;
    // Scans the check box's left 13 by 18 pixels, where its mark sits, and counts pure black
    // pixels. The mask ignores the top byte of the COLORREF.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 13; ++x)
            if ((GetPixel(dc, x, y) & 0x00FFFFFF) == 0) ++dark;
    ReleaseDC(GetDlgItem(dlg, 3), dc);
    EXPECT_GT(dark, 5);
    DestroyWindow(dlg);
}

TEST_F(ControlTest, ScriptedPlayerFillsTheGalleryDialog) {
    registerGallery();
    // Where the dialog's client area lands on the desktop.
    HWND probe = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kGallery), nullptr, galleryProc, 0);
    ASSERT_NE(probe, nullptr);
    POINT o{0, 0};
    ClientToScreen(probe, &o);
    DestroyWindow(probe);
    // Turns a client point into the script's "x y" line in desktop coordinates.
    auto at = [&](int x, int y) { return std::to_string(o.x + x) + " " + std::to_string(o.y + y) + "\n"; };
    // The first click puts the caret after 大和, so typed 艦隊 makes 大和艦隊. The drop-down row is
    // computed as the combo top 136, plus the field's 22, plus a 1-pixel border, plus one 16-pixel
    // row, plus 8 to reach the middle. That gives y 183 for 第二艦隊. The final Return presses the
    // default OK button.
    std::string script = "wait 20\nclick " + at(130, 183) + // the end of the name
                         "text 艦隊\n"
                         "click " +
                         at(30, 140) +             // 遅い
                         "click " + at(30, 69) +   // 効果音 off
                         "click " + at(200, 147) + // drop the fleets down
                         "wait 20\nshot controls_gallery_dropped.png\n"
                         "click " +
                         at(200, 136 + 22 + 1 + 16 + 8) + // 第二艦隊
                         "key Return\n";
    std::vector<platform::ScriptStep> steps;
    platform::ScriptError error;
    ASSERT_TRUE(platform::parseScript(script, steps, error)) << error.line << ": " << error.message;
    platform::ScriptRunner runner;
    // The steps run on the headless clock while DialogBoxParamA's modal loop is pumping. That is
    // why they are scheduled before the call, not after it.
    runner.schedule(steps, headless(), qorv::test::testOutputDir());
    gResult = GalleryResult{};
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kGallery), nullptr, galleryProc, 0), IDOK);
    EXPECT_EQ(gResult.name, sj("大和艦隊"));
    EXPECT_EQ(gResult.fleet, 1);
    EXPECT_EQ(gResult.slow, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(gResult.sound, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_TRUE(std::filesystem::exists(qorv::test::testOutputDir() / "controls_gallery_dropped.png"));
}

} // namespace

namespace {

// The click opens the combo's list and Down highlights 第二艦隊. The first Return must pick that row
// and close the list, not reach the OK button. After the wait, the second Return ends the dialog.
TEST_F(ControlTest, ReturnPicksFromAnOpenListBeforeItEndsTheDialog) {
    registerGallery();
    HWND probe = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kGallery), nullptr, galleryProc, 0);
    ASSERT_NE(probe, nullptr);
    RECT combo;
    // GetWindowRect already gives desktop coordinates, so no client offset is needed here.
    GetWindowRect(GetDlgItem(probe, 8), &combo);
    DestroyWindow(probe);
    std::string script = "wait 20\nclick " + std::to_string(combo.left + 20) + " " +
                         std::to_string(combo.top + 8) + "\nkey Down\nkey Return\nwait 20\nkey Return\n";
    std::vector<platform::ScriptStep> steps;
    platform::ScriptError error;
    ASSERT_TRUE(platform::parseScript(script, steps, error)) << error.line << ": " << error.message;
    platform::ScriptRunner runner;
    runner.schedule(steps, headless(), qorv::test::testOutputDir());
    gResult = GalleryResult{};
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kGallery), nullptr, galleryProc, 0), IDOK);
    EXPECT_EQ(gResult.fleet, 1); // the first Return picked, the second ended the dialog
}

} // namespace
