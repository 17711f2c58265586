// Germany's requests for a ship design: the event command that makes one, the message and the
// requirement windows in which the player takes it up or turns it down, the design mode bound to
// the requested class while it is due, and the scoring and reward once the design is finished.
// One request at a time lives in the module.
#pragma once

#include <string>
#include <string_view>

#include "Class/control_wrappers.h"
#include "Class/palette_dialog.h"
#include "data/design_requirements.h"
#include "platform/win/types.h"

// The requirement window's two buttons: 承諾 / 船体選択 (result 1) and 拒否 / 確認 (result 0).
inline constexpr int kRequestFirstButtonId = 400;
inline constexpr int kRequestSecondButtonId = 401;

// The requirement window: modeless beside the request's message (承諾 / 拒否), modal from the
// design mode (船体選択 / 確認). Its result is 1 for the first button, 0 for the second.
class DesignRequestWindow : public PaletteDialog, public DesignRequirement {
  public:
    LONG onCommand(WindowMessage& msg) override;

    // 1 while shown from the design mode.
    int modalFlag = 0;
    // 1 while shown beside the request's message, which it closes when it closes.
    int eventFlag = 0;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void paint() override;

  private:
    ButtonControl first_;
    ButtonControl second_;
};

// The request's message: who asks for what, with the requirement window opened beside it.
class DesignRequestMessageWindow : public PaletteDialog {
  public:
    LONG onUserMessage(WindowMessage& msg) override;

    // The requester's name line (cp932), set before the window opens.
    std::string requester;
    DesignRequestWindow* request = nullptr;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void paint() override;
};

// The request being made or answered.
DesignRequestWindow& designRequest();

// The event command: 0 when the player took a request up (the game then goes into the ship design
// mode), 1 when the player turned it down, 2 when the series has ended and 3 when the operation
// plan was renewed instead (nothing is asked then).
int startDesignRequestEvent(HWND window);
// Asks the player with the message and the requirement windows; 1 accepted, else refused. The
// requester's trust in the player moves either way.
int runDesignRequest(DesignRequestMessageWindow& message, HWND parent, DesignRequestWindow& request);
// The requirement window on its own, modal (from the design mode) or modeless (beside the
// message); for the modal one its result.
int showDesignRequest(HWND parent, int modal);
// Ends a request once the design mode is over: scored, rewarded, and the strategic list told
// that the player's country changed; 1.
int completeDesignRequest();
// The reward of a scored request, or the end of the series.
void rewardDesignRequest(DesignRequirement& request);

// What the design mode asks of a request being answered. While one is active the design's class
// is fixed, its name cannot be changed, the completion check does not offer to give it up, and a
// right click shows the requirements.
bool designRequestActive();
// The unit kind of the requested class: 128 a battleship, 130 a carrier.
BYTE designRequestClassKind();
// The requested class's name (cp932), which a requested design carries as its type name.
std::string_view designRequestTypeName();
// The requirements shown from the design mode: 1 when the player asks for the hull menu, else 0.
int showDesignRequestFromMode(HWND parent);
// The finished design's summary into the request (the new type, or -1 for none), from the working
// design and its figures.
void storeDesignRequestResult(int type);

// The windows the request shows, replaceable so that a test can give the player's answers and see
// the messages. Null (or a null member) puts the real ones back.
struct DesignRequestDialogs {
    // The request shown; 1 accepted, else refused.
    int (*ask)(HWND parent, DesignRequestWindow& request);
    // A spoken message (cp932).
    void (*say)(HWND parent, int speaker, const char* text);
};
void setDesignRequestDialogsForTest(const DesignRequestDialogs* dialogs);
// Takes a request up as if the player had accepted it (the tests of the design mode's bindings).
void setDesignRequestActiveForTest(bool active);
