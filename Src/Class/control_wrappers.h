// The game's control wrappers: one small object per control that creates it (or takes over the
// dialog item of its id), remembers a few values and turns the control's messages into calls.
#pragma once

#include <cstdint>

#include "Class/control_base.h"
#include "Class/ptr_array.h"
#include "platform/win/owner_draw.h"

// An owner-draw function: the record of WM_DRAWITEM in, a result out.
using DrawItemFunction = LONG (*)(const DRAWITEMSTRUCT* item);

// What a wrapper can be built from: extended style, style, x and y (low and high halves) and
// width and height (low and high halves). WS_CHILD is added to the style.
struct ControlCreateBlock {
    DWORD exStyle;
    DWORD style;
    DWORD position;
    DWORD size;
};

// Owner-draw dispatch shared by the button and the list-like wrappers: -1 when the record is not
// this control's (or there is nothing to draw), else the draw function's result. A list-like
// wrapper passes its remembered selection, which a selected row updates.
LONG dispatchControlDrawItem(ControlBase& control, UINT controlType, DrawItemFunction draw,
                             DRAWITEMSTRUCT* item, int* rememberedSelection);

class ButtonControl : public ControlBase {
  public:
    ButtonControl();
    explicit ButtonControl(const ControlCreateBlock& block);
    // Owner-drawn (BS_OWNERDRAW added) when it has a draw function.
    int create(HWND parentWindow, int controlId, int flag);
    virtual LONG drawItem(DRAWITEMSTRUCT* item);

    DrawItemFunction drawFunction = nullptr;
};

class ComboControl : public ControlBase {
  public:
    ComboControl();
    explicit ComboControl(const ControlCreateBlock& block);
    int create(HWND parentWindow, int controlId, int flag);
    virtual LONG drawItem(DRAWITEMSTRUCT* item);

    // Index -1 stands for the remembered selection wherever an index is taken.
    int addComboString(const char* text);
    void resetCombo();
    void setComboSelection(int index);
    int getComboSelection();
    void deleteComboItem(int index);
    LRESULT getComboItemData(int index);
    void setComboItemData(int index, LPARAM data);
    int getComboCount();
    void setComboItemHeight(int index, int height);
    // Reorders the item data (texts stay) with compare, as PtrArray's sort does.
    void sortComboItems(PtrArrayCompare compare, void* context);

    int selection = -1;
    DrawItemFunction drawFunction = nullptr;
};

class ListBoxControl : public ControlBase {
  public:
    ListBoxControl();
    explicit ListBoxControl(const ControlCreateBlock& block);
    int create(HWND parentWindow, int controlId, int flag);
    virtual LONG drawItem(DRAWITEMSTRUCT* item);

    int addListString(const char* text);
    // n items without text whose data is empty (all ones), for owner-drawn lists.
    void addListEmptyItems(int n);
    void setListSelection(int index);
    // Selects or deselects the n items of the array, or every item when there is no array.
    void selectListItems(const int* indices, int n, BOOL select);
    // With reselect, a deleted selection moves to the item now at its place (or the last one).
    void deleteListItem(int index, BOOL reselect);
    LRESULT getListItemData(int index);
    void setListItemData(int index, LPARAM data);
    int getListCount();
    void setListItemHeight(int index, int height);
    void sortListItems(PtrArrayCompare compare, void* context);
    // Removes every item and forgets the remembered selection.
    void resetListBox();

    int selection = -1;
    DrawItemFunction drawFunction = nullptr;
};

class ScrollBarControl : public ControlBase {
  public:
    ScrollBarControl();
    explicit ScrollBarControl(const ControlCreateBlock& block);
    int create(HWND parentWindow, int controlId, int flag);

    // 1 when the position differs from the last one set.
    int setScrollPosition(int p);
    int setScrollMax(int total);
    int setScrollPage(int page, int stepFlag);
    int setScrollPosInRange(int p);
    void setScrollStep(int n);
    int getScrollPos() const { return static_cast<int>(position); }
    // Move the position by d (or back by n), held to 0 .. total - page; 1 when it moved.
    int addScrollPos(int d);
    int subScrollPos(int n);
    // A WM_HSCROLL or WM_VSCROLL of this bar: 1 when the position changed.
    int handleScrollBar(WPARAM wParam, LPARAM lParam);

    DWORD position = 0;
    DWORD total = 0;
    DWORD page = 0;
    DWORD pageStep = 0;
    int lastPosition = -1;
    DWORD thumbMode = 0; // 1: the thumb's place is read back from the bar on release

  private:
    int rangeEnd() const;
    int applyRange();
};

class UpDownControl : public ControlBase {
  public:
    UpDownControl();
    explicit UpDownControl(const ControlCreateBlock& block);
    int create(HWND parentWindow, int controlId, int flag);

    void setUpDownValue(int value);
    int getUpDownValue();
    void setUpDownStep(int n);
    void setUpDownRange(int lower, int upper);
    void getUpDownRange(int* lower, int* upper);
    void setUpDownBuddy(HWND buddy);
    // The buddy shows the current value.
    void refreshUpDownBuddy();
    // A WM_VSCROLL from this control: the value follows it, held to the range; 1 when handled.
    int handleUpDownScroll(WPARAM wParam, LPARAM lParam);

    DWORD step = 1;
    HWND previousBuddy = nullptr;
};

class StaticControl : public ControlBase {
  public:
    StaticControl();
    explicit StaticControl(const ControlCreateBlock& block);
    int create(HWND parentWindow, int controlId, int flag, const char* text);
};
