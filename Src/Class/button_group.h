// A set of owner-drawn buttons built from a table of rows and found by control id: push buttons,
// toggles, buttons that stay down once pressed and radio groups, drawn in a plain look unless the
// group has a draw function of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Class/control_wrappers.h"
#include "Class/ptr_array.h"

// Flags of a row and of a group button.
inline constexpr std::uint8_t kGroupButtonPush = 0x01;
inline constexpr std::uint8_t kGroupButtonSticky = 0x04;
inline constexpr std::uint8_t kGroupButtonNoText = 0x10;
inline constexpr std::uint8_t kGroupButtonHidden = 0x20;
inline constexpr std::uint8_t kGroupButtonDisabled = 0x40;
inline constexpr std::uint8_t kGroupButtonRadio = 0x80;

// States of a group button; 4 answers for an id no button has.
inline constexpr int kGroupButtonUp = 0;
inline constexpr int kGroupButtonDown = 1;
inline constexpr int kGroupButtonGreyed = 2;
inline constexpr int kGroupButtonGone = 3;
inline constexpr int kGroupButtonUnknown = 4;

// One row of a button table.
struct ButtonItem {
    std::uint32_t id;
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    std::int16_t height;
    std::uint8_t flags;
    std::uint8_t group;
    const char* text; // null for none
};

class GroupButton : public ButtonControl {
  public:
    std::uint8_t flags = 0;
    std::uint8_t group = 0;
    std::uint8_t state = 0;
    std::uint8_t spare = 0;
    const char* text = nullptr;
};

class ButtonGroup {
  public:
    ButtonGroup() = default;
    ~ButtonGroup();
    ButtonGroup(const ButtonGroup&) = delete;
    ButtonGroup& operator=(const ButtonGroup&) = delete;

    // Makes a button for each of the n rows (emptying the group first with clear = 1); 0 when a
    // button could not be made.
    int createButtonGroup(HWND parent, const ButtonItem* rows, int n, int clear);
    // Forgets every button object; the windows stay with their parent.
    void clearButtonGroup();
    int findGroupButton(int id);
    int selectGroupButton(int id);
    int getGroupButtonState(int id);
    // The previous state, or 4 when no button has the id; a state above 3 changes nothing.
    int setGroupButtonState(int id, int state);
    void showGroupButton(int id, BOOL show);
    void enableGroupButton(int id, BOOL enable);
    // The id of the first radio button (0x80) in that state, or -1.
    int findGroupButtonByState(int state);
    int setGroupButtonText(int id, const char* text);
    int setGroupButtonFont(int id, HGDIOBJ font);
    int moveGroupButton(int id, int x, int y, int width, int height, BOOL repaint);
    int redrawGroupButton(int id);
    // The group's WM_DRAWITEM handler: 1 when the record was one of its buttons.
    LONG drawButtonGroupItem(DRAWITEMSTRUCT* item);

    std::uint8_t built = 0;
    PtrArray buttons;
    GroupButton* current = nullptr;
    DrawItemFunction customDraw = nullptr;

  private:
    GroupButton* buttonOf(int id);
    void drawInState(GroupButton& button, DRAWITEMSTRUCT& item, int state);
    std::vector<std::unique_ptr<GroupButton>> owned_;
};

// The plain look of a group button, used when the group has no draw function of its own.
void drawGroupButtonDefault(const DRAWITEMSTRUCT* item);
