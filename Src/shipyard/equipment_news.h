// The news of new equipment that the player's s-points have made available.
#pragma once

#include <functional>

#include "Class/buttonless_notice.h"
#include "Class/window_object.h"
#include "platform/win/types.h"

// The notice that the unit type can now be built.
void showBuildableNotice(HWND window, WORD type);

// The notice window of a unit type that has become buildable, run with the type's picture.
class BuildableNoticeWindow : public ButtonlessNotice<WindowObject> {
  public:
    explicit BuildableNoticeWindow(WORD type) : type_(type) {}

    WORD type() const { return type_; }
    // The picture the shipyard made for the type, its size deciding the window's.
    void setPicture(HBITMAP picture, int width, int height);

    LONG onInitDialog(WindowMessage& msg) override;
    LONG onPaint(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;

  protected:
    void acknowledge() override;

  private:
    WORD type_;
    HBITMAP picture_ = nullptr;
    int pictureWidth_ = 376;
    int pictureHeight_ = 232;
};

// Tells the player what the rise from before to now in s-points brought into service: the guns,
// machine guns, torpedoes and single weapons, then the engines. An item is new when
// before < its threshold <= now, so what every country has from the start is never announced.
void announceNewEquipment(WORD now, WORD before);
// The engine grades the rise brought, boilers to turbines.
void announceEquipmentByTech(WORD now, WORD before);
// The development notice of one item (cp932): the technical officer's message, closing by itself.
void showDevelopNotice(const char* text);
// Where the notices go: the game shows them; tests read them (null puts the game's back).
void setDevelopNoticeSink(std::function<void(const char*)> sink);

// Runs the notice window for a unit type that has become buildable: the type's picture, its name
// and "が建造可能になりました。"; returns when the player has closed it.
void showNewShipTypeNotice(BuildableNoticeWindow& window, HWND parent, WORD type);
