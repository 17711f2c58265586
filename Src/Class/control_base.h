// The common base of the control wrappers: the window it holds, its id, styles and rectangle.
// The wrappers for each window class build on it.
#pragma once

#include <cstdint>

#include "Class/window_object.h"

class ControlBase : public WindowHandlePair {
  public:
    ControlBase() = default;
    virtual ~ControlBase() = default;
    ControlBase(const ControlBase&) = delete;
    ControlBase& operator=(const ControlBase&) = delete;

    DWORD id = 0;
    DWORD exStyle = 0;
    DWORD style = 0x40000000; // WS_CHILD
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
};

// Attaches the control to the parent's dialog item of that id (reading its styles back, and
// moving it to the control's rectangle unless that is 0 × 0), or else creates a child window of
// the class. 1 when the control holds a window afterwards. The flag is not used.
int createControl(ControlBase& control, const char* className, HWND parent, int id, int flag);
