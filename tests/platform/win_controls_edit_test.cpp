// Single-line edits: typed text (Japanese arriving as cp932 bytes), the byte limit, the caret and
// the notifications.
#include "platform/sys/cp932.h"
#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;
using qorv::test::hostEvents;

class EditTest : public ControlTest {
  protected:
    std::string textOf(HWND w) {
        char buffer[128];
        GetWindowTextA(w, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(EditTest, ByteLimitTakesFiveKanjiAndRefusesTheSixth) {
    HWND edit = make("EDIT", "", WS_BORDER, 70, 10, 10, 200, 22);
    SendMessageA(edit, EM_LIMITTEXT, 10, 0);
    SetFocus(edit);
    hostEvents().clear();
    type("日本海軍艦隊");
    EXPECT_EQ(textOf(edit), sj("日本海軍艦"));
    auto codes = codesOf(WM_COMMAND, 70);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 5);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 1);
    // A single byte still fits after one kanji goes; half a kanji never does.
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(textOf(edit), sj("日本海軍"));
    type("A艦");
    EXPECT_EQ(textOf(edit), std::string(sj("日本海軍")) + "A");
}

TEST_F(EditTest, CaretMovesByWholeCharacters) {
    HWND edit = make("EDIT", "", WS_BORDER, 71, 10, 10, 200, 22);
    SetFocus(edit);
    type("a漢b");
    DWORD from = 0, to = 0;
    const struct {
        int vk;
        DWORD caret;
    } moves[] = {{VK_LEFT, 3},  {VK_LEFT, 1}, {VK_LEFT, 0}, {VK_RIGHT, 1},
                 {VK_RIGHT, 3}, {VK_END, 4},  {VK_HOME, 0}};
    for (const auto& m : moves) {
        key(m.vk);
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, m.caret) << m.vk;
        EXPECT_EQ(to, m.caret) << m.vk;
    }
    key(VK_RIGHT);
    key(VK_DELETE); // the whole double-byte character goes
    EXPECT_EQ(textOf(edit), "ab");
    // A selection cut inside a character is pulled back to its start.
    SetWindowTextA(edit, sj("漢字"));
    SendMessageA(edit, EM_SETSEL, 1, 3);
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 2u);
}

TEST_F(EditTest, StylesThatRefuseInput) {
    HWND number = make("EDIT", "", ES_NUMBER, 72, 10, 10, 100, 22);
    HWND readOnly = make("EDIT", "fixed", ES_READONLY, 73, 10, 40, 100, 22);
    SetFocus(number);
    type("1a2漢3");
    EXPECT_EQ(textOf(number), "123");
    SetFocus(readOnly);
    type("x");
    key(VK_DELETE);
    EXPECT_EQ(textOf(readOnly), "fixed");
    // Setting the text tells the parent too, and the edit is unmodified afterwards.
    hostEvents().clear();
    SetWindowTextA(number, "42");
    EXPECT_EQ(codesOf(WM_COMMAND, 72), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(SendMessageA(number, EM_GETMODIFY, 0, 0), FALSE);
}

} // namespace
