/*
 * Tests the calculator number dialog, inputNumber, and the name dialog, inputName, by queuing
 * clicks and key events with later before calling the modal function, which returns only once a
 * queued action ends the dialog. Each queued action receives the dialog window. The fixture makes
 * a scratch folder the working directory for the test and writes a CALCU.KTQ picture there, so the
 * dialog's data-file lookup finds it. The old directory is put back on teardown.
 */
#include "shell/input_dialogs.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "shell/bitmap_files.h"
#include "shell/popup_fixture.h"

namespace {

using qorv::test::PopupTest;

// A plain calculator picture in the current folder, where the data-file lookup finds it first.
class InputDialogTest : public PopupTest {
  protected:
    // The base fixture is set up first, and the working directory is saved before it is changed so
    // that TearDown can restore it.
    void SetUp() override {
        PopupTest::SetUp();
        previous_ = std::filesystem::current_path();
        const auto dir = qorv::test::makeScratchDir("input_dialogs");
        std::filesystem::current_path(dir);
        // The palette is all black except entry 1, which is white, and every pixel is 1, so the
        // picture is a plain white 88 × 152 8-bit image.
        std::vector<RGBQUAD> colours(256, RGBQUAD{0, 0, 0, 0});
        colours[1] = {255, 255, 255, 0};
        std::vector<std::uint8_t> bits(88 * 152, 1);
        const auto bytes = dibFileBytes(*makePackedDIB(88, 152, 8, colours, bits));
        qorv::test::writeFileBytes(dir / "CALCU.KTQ", std::string(bytes.begin(), bytes.end()));
    }
    // The working directory is restored before the base teardown, so later tests resolve relative
    // paths as they did before this one.
    void TearDown() override {
        std::filesystem::current_path(previous_);
        PopupTest::TearDown();
    }
    // Queues one click per key at the centre that calcKeyCentre gives, 10 apart: with start 10 and
    // three keys the clicks come at 10, 20 and 30.
    void pressKeys(std::uint64_t start, std::vector<int> keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int key = keys[i];
            later(start + 10 * i, [key](HWND d) {
                const POINT p = calcKeyCentre(key);
                clickClient(d, p.x, p.y);
            });
        }
    }

    std::filesystem::path previous_;
};

// With a maximum of 100, the keys 1, 2, 3 and enter give 123, which is cleared while the dialog
// stays open. The keys 5, 0 and enter then return 50. The caption is read at 5, before the first
// key at 10.
TEST_F(InputDialogTest, EnterOutOfRangeClearsAndStaysInRangeReturnsTheValue) {
    InputNumberDesc d{-1, -1, 0, 0, 100, 0, 1};
    std::string caption;
    later(5, [&](HWND dlg) {
        char text[32] = {};
        GetWindowTextA(dlg, text, sizeof text);
        caption = text;
    });
    pressKeys(10, {1, 2, 3, kCalcKeyEnter, 5, 0, kCalcKeyEnter});
    EXPECT_EQ(inputNumber(main_, &d, nullptr, 1), 50);
    EXPECT_EQ(caption, sj("電卓"));
    EXPECT_GE(d.x, 0); // resolved and written back
    EXPECT_NE(d.x, -1);

    // The click at (40, 60) with 1 as its last argument ends this second run with −1, and no pal
    // window is left behind.
    later(10, [](HWND dlg) { clickClient(dlg, 40, 60, 1); });
    EXPECT_EQ(inputNumber(main_, &d, nullptr, 0), -1);
    EXPECT_EQ(countPalWindows(), 0);
}

TEST_F(InputDialogTest, ClearDigitCapAndThePanelButtons) {
    InputNumberDesc d{10, 10, 0, 5, 900000, 42, 1};
    // Def is 42: 4, 2 appended gives 4242; clear then 7 gives 7; Max gives 900000.
    pressKeys(10, {4, 2, kCalcKeyClear, 7});
    // Max is clicked at 60, after the four keys queued at 10 to 40, and enter follows at 70.
    later(60, [](HWND dlg) { clickItem(dlg, kCalcMaxButton); });
    pressKeys(70, {kCalcKeyEnter});
    EXPECT_EQ(inputNumber(main_, &d, "?", 0), 900000);

    // Seven digits at most: appending stops once the value reaches a million.
    InputNumberDesc big{10, 10, 0, 0, 99999999, 0, 0};
    // Nine 9s are queued at 10 to 90 and enter at 100; the value stops growing at seven digits,
    // 9999999.
    pressKeys(10, {9, 9, 9, 9, 9, 9, 9, 9, 9, kCalcKeyEnter});
    EXPECT_EQ(inputNumber(main_, &big, nullptr, 0), 9999999);
}

// The keyboard types as the keypad: digits of either row, Backspace, Delete, Return as enter and
// Escape as the cancel; after a panel button the keys still reach the value.
TEST_F(InputDialogTest, TheKeyboardTypesAsTheKeypadDoes) {
    // Each case is a sequence of virtual-key codes sent as key presses, or −1 for a click on Max,
    // and the value inputNumber should return.
    struct Case {
        const char* what;
        std::vector<int> keys; // key codes, or -1 for a click on Max
        long result;
    };
    const Case cases[] = {
        {"digits then Return", {'4', '2', VK_RETURN}, 42},
        {"the number pad", {VK_NUMPAD0 + 7, VK_NUMPAD0 + 5, VK_RETURN}, 75},
        {"Backspace takes the last digit back", {'1', '2', '3', VK_BACK, VK_RETURN}, 12},
        {"Delete clears", {'9', '9', VK_DELETE, '8', VK_RETURN}, 8},
        {"out of range clears and stays", {'7', '0', '0', VK_RETURN, '3', VK_RETURN}, 3},
        {"Escape cancels", {'5', VK_ESCAPE}, -1},
        {"after Max the keys still type", {-1, VK_BACK, VK_RETURN}, 50},
    };
    // Each case opens a fresh dialog with a maximum of 500. Its keys are queued 10 apart from 10,
    // and each key is sent as a key-down followed one tick later by a key-up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputNumberDesc d{10, 10, 0, 0, 500, 0, 1};
        std::uint64_t at = 10;
        for (const int key : c.keys) {
            later(at, [key](HWND dlg) {
                // With a maximum of 500, Max followed by Backspace leaves 50, which shows that the
                // keys still reach the value after a panel button.
                if (key == -1) return clickItem(dlg, kCalcMaxButton);
                using K = platform::InputEvent::Kind;
                headless().injectAt(headless().now(), {K::KeyDown, 0, 0, 0, key, {}});
                headless().injectAt(headless().now() + 1, {K::KeyUp, 0, 0, 0, key, {}});
            });
            at += 10;
        }
        // Should a key go astray, Min and the enter key end the dialog with 0, which no case expects.
        later(at + 50, [](HWND dlg) { clickItem(dlg, kCalcMinButton); });
        pressKeys(at + 60, {kCalcKeyEnter});
        EXPECT_EQ(inputNumber(main_, &d, nullptr, 0), c.result);
        // Drops any fallback action still queued, such as the Min click and enter when a case
        // ended earlier, so none of them fires in the next case's dialog.
        headless().clearScheduled();
    }
}

// A limit of 5 characters allows 10 bytes: of the 12 letters typed, only "ABCDEFGHIJ" is kept. The
// 12-byte buffer leaves room for the terminator.
TEST_F(InputDialogTest, TheNameTakesTwoBytesPerCharacterOfItsLimit) {
    std::vector<char> buffer(12, 0);
    InputNameDesc d{0, 0, 0, buffer.data(), 5, sj("艦名")};
    later(10, [](HWND dlg) {
        // The edit control is focused so that the injected text goes into it.
        SetFocus(GetDlgItem(dlg, kNameEdit));
        using K = platform::InputEvent::Kind;
        headless().injectAt(headless().now(), {K::Text, 0, 0, 0, 0, "ABCDEFGHIJKL"});
    });
    later(20, [](HWND dlg) { clickItem(dlg, kNameAccept); });
    EXPECT_EQ(inputName(main_, &d), 1);
    EXPECT_STREQ(buffer.data(), "ABCDEFGHIJ");
}

// The buffer starts as "大和" followed by two full-width spaces. The edit shows the name without
// that padding. An accept on an emptied field keeps the dialog open, and Cancel then returns 0
// with the buffer unchanged.
TEST_F(InputDialogTest, AnEmptyNameIsNotTakenAndCancelKeepsTheBuffer) {
    std::string start = utf8ToCp932("大和　　");
    std::vector<char> buffer(12, 0);
    std::copy(start.begin(), start.end(), buffer.begin());
    InputNameDesc d{0, 0, 0, buffer.data(), 5, sj("艦名")};
    std::string shown;
    later(10, [&](HWND dlg) {
        char text[16] = {};
        GetDlgItemTextA(dlg, kNameEdit, text, sizeof text);
        shown = text;
        SetDlgItemTextA(dlg, kNameEdit, "");
        clickItem(dlg, kNameAccept); // empty: stays
    });
    later(20, [](HWND dlg) { clickItem(dlg, kNameCancel); });
    EXPECT_EQ(inputName(main_, &d), 0);
    EXPECT_EQ(shown, utf8ToCp932("大和")); // the padding is left out
    EXPECT_EQ(std::string(buffer.data()), start);
}

} // namespace
