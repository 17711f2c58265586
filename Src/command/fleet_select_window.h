// The fleet/squadron selection window ("艦隊戦隊選択"): the modal pick list the fleet information
// window opens when organisation mode is turned on. It offers the other forces that can exchange
// units with the shown one; the one picked becomes the second panel.
#pragma once

#include <memory>
#include <span>

#include "Class/control_wrappers.h"
#include "Class/window_object.h"
#include "platform/win/owner_draw.h"

inline constexpr int kFleetSelectList = 400;
inline constexpr WORD kNoFleetPicked = 0xFFFF;
// The keys of a base's air units and of its garrison (with the base number in the low byte).
inline constexpr WORD kBaseAirKey = 0xA000;
inline constexpr WORD kBaseGarrisonKey = 0xA100;
// Room for every candidate a place can hold.
inline constexpr std::size_t kFleetSelectCapacity = 114;

class FleetSelectWindow : public WindowObject {
  public:
    FleetSelectWindow() = default;
    LONG onInitDialog(WindowMessage& msg) override;
    LONG onPaint(WindowMessage& msg) override;
    LONG onClose(WindowMessage& msg) override;
    LONG onDrawItem(WindowMessage& msg) override;
    LONG onCommand(WindowMessage& msg) override;

    std::unique_ptr<ListBoxControl> list;
    const WORD* keys = nullptr;
    DWORD count = 0;
};

// The forces that can exchange units with the country's fleet (kind 0) or squadron (kind 1), or
// with the base (country 10): at sea those in range of it; at a base the base's air units and
// garrison (for a fleet or squadron) and then every force there of countries not hostile to the
// base's owner; never the unit itself. Returns the count written.
int listFleetSelectKeys(WORD country, WORD unit, WORD kind, std::span<WORD, kFleetSelectCapacity> out);
// Runs the window over the candidates: the key picked, or kNoFleetPicked when the window was
// closed or there was nothing to offer (then nothing is shown).
WORD runFleetSelectWindow(FleetSelectWindow& window, HWND owner, WORD country, WORD unit, WORD kind);
// One 18-pixel row of the list: yellow with black text when selected, else navy with white text.
LONG drawFleetSelectRow(const DRAWITEMSTRUCT* item);
