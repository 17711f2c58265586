// The button group: rows to owner-drawn buttons, their states, and the press logic of push,
// toggle, sticky and radio buttons, both from draw records and from real clicks.
#include <vector>

#include "Class/button_group.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;
using qorv::test::hostEvents;
using Kind = platform::InputEvent::Kind;

ButtonGroup* gGroup = nullptr;

// A parent that hands its draw records to the group and logs the commands it gets.
LRESULT groupHost(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DRAWITEM && gGroup != nullptr)
        return gGroup->drawButtonGroupItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    return qorv::test::hostProc(w, m, wp, lp);
}

const ButtonItem kRows[] = {
    {1, 0, 0, 40, 20, kGroupButtonPush, 0, "push"},      {2, 50, 0, 40, 20, 0, 0, "toggle"},
    {3, 100, 0, 40, 20, kGroupButtonSticky, 0, "stay"},  {4, 0, 30, 40, 20, kGroupButtonRadio, 1, "r1a"},
    {5, 50, 30, 40, 20, kGroupButtonRadio, 1, "r1b"},    {6, 100, 30, 40, 20, kGroupButtonRadio, 2, "r2"},
    {7, 0, 60, 40, 20, kGroupButtonHidden, 0, "hidden"}, {8, 50, 60, 40, 20, kGroupButtonDisabled, 0, "grey"},
    {9, 100, 60, 40, 20, kGroupButtonNoText, 0, "none"},
};

class ButtonGroupTest : public ControlTest {
  protected:
    ButtonGroup group;
    HWND parent = nullptr;
    void SetUp() override {
        ControlTest::SetUp();
        registerPlainClass("GroupHost", groupHost);
        parent = CreateWindowExA(0, "GroupHost", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
        gGroup = &group;
        ASSERT_EQ(group.createButtonGroup(parent, kRows, 9, 1), 1);
        platform::pumpReadyMessages();
        hostEvents().clear();
    }
    void TearDown() override {
        gGroup = nullptr;
        ControlTest::TearDown();
    }
    HWND window(int id) { return GetDlgItem(parent, id); }
    // The draw record of a press (selected) or a release of the button, or (action ODA_DRAWENTIRE)
    // of a repaint of it as it is.
    LONG draw(int id, bool selected, UINT action = ODA_SELECT) {
        HWND w = window(id);
        HDC dc = GetDC(w);
        DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(id), 0, action, selected ? ODS_SELECTED : 0u, w,
                            dc,         RECT{0, 0, 40, 20},    0};
        LONG r = group.drawButtonGroupItem(&item);
        ReleaseDC(w, dc);
        platform::pumpReadyMessages();
        return r;
    }
    int commandsFor(int id) {
        int n = 0;
        for (const auto& e : eventsOf(WM_COMMAND))
            if (e.id == id && e.code == 0 && e.from == window(id)) ++n;
        return n;
    }
    std::vector<int> states() {
        std::vector<int> out;
        for (int id = 1; id <= 9; ++id)
            out.push_back(group.getGroupButtonState(id));
        return out;
    }
};

TEST_F(ButtonGroupTest, RowsBecomeButtonsWithTheirFlags) {
    EXPECT_EQ(group.built, 1);
    EXPECT_EQ(group.buttons.getPtrArrayCount(), 9u);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 2, 0}));
    EXPECT_FALSE(IsWindowVisible(window(7)));
    EXPECT_FALSE(IsWindowEnabled(window(8)));
    EXPECT_EQ(GetWindowLongA(window(1), GWL_STYLE) & 0xF, 0xB); // owner-drawn
    char text[16];
    GetWindowTextA(window(2), text, sizeof text);
    EXPECT_STREQ(text, "toggle");
    EXPECT_EQ(GetWindowTextA(window(9), text, sizeof text), 0); // no text for 0x10
    // Each window knows its button object.
    auto* b = reinterpret_cast<GroupButton*>(GetWindowLongPtrA(window(5), GWL_USERDATA));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->group, 1);
}

TEST_F(ButtonGroupTest, UnknownIdsAndStatesOutOfRange) {
    EXPECT_EQ(group.getGroupButtonState(99), kGroupButtonUnknown);
    EXPECT_EQ(group.setGroupButtonState(99, 1), kGroupButtonUnknown);
    EXPECT_EQ(group.findGroupButton(99), -1);
    EXPECT_EQ(group.selectGroupButton(99), 0);
    EXPECT_EQ(group.current, nullptr);
    EXPECT_EQ(group.setGroupButtonText(99, "x"), -1);
    EXPECT_EQ(group.moveGroupButton(99, 0, 0, 1, 1, TRUE), 4);
    EXPECT_EQ(group.redrawGroupButton(99), -1);
    group.setGroupButtonState(2, 1);
    EXPECT_EQ(group.setGroupButtonState(2, 5), 1); // the old state, nothing changed
    EXPECT_EQ(group.getGroupButtonState(2), 1);
    EXPECT_EQ(group.setGroupButtonState(2, 3), 1);
    EXPECT_FALSE(IsWindowVisible(window(2)));
    EXPECT_EQ(group.setGroupButtonState(1, 2), 0);
    EXPECT_FALSE(IsWindowEnabled(window(1)));
    group.showGroupButton(7, TRUE);
    EXPECT_TRUE(IsWindowVisible(window(7)));
    EXPECT_EQ(group.getGroupButtonState(7), 0); // showing does not change the state back
    group.enableGroupButton(6, FALSE);
    EXPECT_EQ(group.getGroupButtonState(6), kGroupButtonGreyed);
    EXPECT_EQ(draw(1, true), 1);
    EXPECT_EQ(draw(99, true), 0);
}

TEST_F(ButtonGroupTest, PressLogicOfEachKindOfButton) {
    // Push: down only while pressed, no command of its own.
    draw(1, true);
    EXPECT_EQ(group.getGroupButtonState(1), 1);
    draw(1, false);
    EXPECT_EQ(group.getGroupButtonState(1), 0);
    EXPECT_EQ(commandsFor(1), 0);
    // Toggle: each press flips it and commands.
    draw(2, true);
    draw(2, false);
    EXPECT_EQ(group.getGroupButtonState(2), 1);
    draw(2, true);
    EXPECT_EQ(group.getGroupButtonState(2), 0);
    EXPECT_EQ(commandsFor(2), 2);
    // Sticky: pressed twice it stays down, commanding both times.
    draw(3, true);
    draw(3, true);
    EXPECT_EQ(group.getGroupButtonState(3), 1);
    EXPECT_EQ(commandsFor(3), 2);
    // Radio: the other down button of the same number comes up; the other number stays.
    draw(6, true);
    draw(4, true);
    draw(5, true);
    EXPECT_EQ(group.getGroupButtonState(4), 0);
    EXPECT_EQ(group.getGroupButtonState(5), 1);
    EXPECT_EQ(group.getGroupButtonState(6), 1);
    EXPECT_EQ(group.getGroupButtonState(3), 1); // not a radio button
    EXPECT_EQ(group.findGroupButtonByState(1), 5);
    EXPECT_EQ(group.findGroupButtonByState(2), -1);
    EXPECT_EQ(group.current, reinterpret_cast<GroupButton*>(GetWindowLongPtrA(window(5), GWL_USERDATA)));
    // A disabled record draws the button greyed.
    HWND w = window(2);
    HDC dc = GetDC(w);
    DRAWITEMSTRUCT item{ODT_BUTTON,         2, 0, ODA_DRAWENTIRE, ODS_DISABLED | ODS_SELECTED, w, dc,
                        RECT{0, 0, 40, 20}, 0};
    group.drawButtonGroupItem(&item);
    ReleaseDC(w, dc);
    EXPECT_EQ(group.getGroupButtonState(2), kGroupButtonGreyed);
    EXPECT_EQ(item.itemState & (ODS_DISABLED | ODS_SELECTED), ODS_DISABLED);
}

// A button repainted while it is held down keeps its state and sends nothing: a parent that
// repaints it while acting on its command would otherwise be sent the command again for ever.
TEST_F(ButtonGroupTest, ARepaintOfAHeldButtonNeitherFlipsItNorCommands) {
    struct Case {
        const char* what;
        int id;
        int state; // after the press and two repaints
    };
    const Case cases[] = {{"toggle", 2, 1}, {"sticky", 3, 1}, {"radio", 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw(c.id, true);
        draw(c.id, true, ODA_DRAWENTIRE);
        draw(c.id, true, ODA_DRAWENTIRE);
        EXPECT_EQ(group.getGroupButtonState(c.id), c.state);
        EXPECT_EQ(commandsFor(c.id), 1);
    }
    // Set up by its parent while held, the radio button is drawn as set.
    group.setGroupButtonState(5, kGroupButtonUp);
    draw(5, true, ODA_DRAWENTIRE);
    EXPECT_EQ(group.getGroupButtonState(5), kGroupButtonUp);
    EXPECT_EQ(commandsFor(5), 0);
}

TEST_F(ButtonGroupTest, RealClicksGoThroughTheDrawRecords) {
    click(100 + 10, 100 + 40); // r1a
    click(100 + 60, 100 + 40); // r1b
    EXPECT_EQ(group.getGroupButtonState(4), 0);
    EXPECT_EQ(group.getGroupButtonState(5), 1);
    // The group's command and the button's own click both reach the parent.
    EXPECT_EQ(commandsFor(5), 2);
    // The radio button that came up was drawn up again at once: its top-left pixel is light.
    HDC dc = GetDC(window(4));
    EXPECT_EQ(GetPixel(dc, 0, 0) & 0x00FFFFFF, 0x00FFFFFFu);
    ReleaseDC(window(4), dc);
    dc = GetDC(window(5));
    EXPECT_EQ(GetPixel(dc, 0, 0) & 0x00FFFFFF, 0u);
    ReleaseDC(window(5), dc);
}

LONG gCustomState = 0;
HGDIOBJ gCustomFont = nullptr;
LONG customDraw(const DRAWITEMSTRUCT* item) {
    gCustomState = static_cast<LONG>(item->itemState);
    gCustomFont = GetCurrentObject(item->hDC, OBJ_FONT);
    return 1;
}

TEST_F(ButtonGroupTest, CustomDrawingAndClearing) {
    group.customDraw = customDraw;
    draw(3, true);
    EXPECT_EQ(gCustomState & ODS_SELECTED, static_cast<LONG>(ODS_SELECTED));
    // A real repaint hands over the DC with the button's font chosen.
    HFONT font = CreateFontA(-16, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 1, "IPAGothic");
    EXPECT_EQ(group.setGroupButtonFont(3, font), 1);
    platform::pumpReadyMessages();
    EXPECT_EQ(gCustomFont, font);
    HWND kept = window(3);
    group.clearButtonGroup();
    EXPECT_EQ(group.built, 0);
    EXPECT_EQ(group.buttons.getPtrArrayCount(), 0u);
    EXPECT_EQ(group.current, nullptr);
    EXPECT_TRUE(IsWindow(kept)); // the window stays with its parent
    EXPECT_EQ(GetWindowLongPtrA(kept, GWL_USERDATA), 0);
    EXPECT_EQ(draw(3, true), 0);
    // Building again with the clear flag replaces the buttons.
    ASSERT_EQ(group.createButtonGroup(parent, kRows + 1, 1, 1), 1);
    EXPECT_EQ(group.buttons.getPtrArrayCount(), 1u);
    DestroyWindow(parent);
    DeleteObject(font);
}

} // namespace
