// The base of every notice without buttons that waits for the player (a storm's report, a unit's
// event, the battle's notices …). With no button to press, the dialog's keys reach such a window as
// commands (platform/win/dialog.h): Return and Space as IDOK, Escape as IDCANCEL. This base answers
// them, so that no notice can leave its keys unanswered: Return and Space acknowledge the notice as
// a click on it does, Escape lets it go (the same, unless the notice says otherwise). A notice gives
// its window class (PaletteDialog, or WindowObject for one that paints its own way) as Window:
//
//     class StormReportWindow : public ButtonlessNotice<PaletteDialog> {
//       protected:
//         void acknowledge() override { closeWindow(*this, 1); }
//     };
#pragma once

#include "Class/window_object.h"
#include "platform/win/message_box.h"

template <typename Window> class ButtonlessNotice : public Window {
  public:
    LONG onCommand(WindowMessage& msg) final {
        const int id = getCmdId(msg);
        if (id == IDOK)
            acknowledge();
        else if (id == IDCANCEL)
            letGo();
        else
            onItemCommand(id);
        return 1;
    }

  protected:
    // Return and Space: what a click on the notice does.
    virtual void acknowledge() = 0;
    // Escape.
    virtual void letGo() { acknowledge(); }
    // The command of an item of its own (a hidden button's, say).
    virtual void onItemCommand(int) {}
};
