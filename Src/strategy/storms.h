// Storms: at the start of each day the weather may strike the player's fleets and stand-alone
// squadrons at sea. A ship under a storm (weather 5) is hit with a 2 % chance; of the ships drawn,
// one to three are damaged by 81 % to 100 % of their hull, each reported in a small window of its
// own, and a ship left with nothing is lost after its report.
#pragma once

#include <string>

#include "Class/buttonless_notice.h"
#include "Class/control_wrappers.h"
#include "Class/palette_dialog.h"

inline constexpr int kStormReportTemplate = 240;
// The report's template, registered by this module, for the windows elsewhere that share it: a
// program that takes it through here is sure to have it registered.
int stormReportTemplate();
inline constexpr int kStormConfirmId = 400;
// A mover number with this bit is a squadron.
inline constexpr WORD kSquadronMover = 0x8000;

// The report of one ship hit: the mover's name above "「<class>・<ship>が嵐により大破」" (or
// "沈没」" when it sank); a click anywhere or a key closes it.
class StormReportWindow : public ButtonlessNotice<PaletteDialog> {
  public:
    LONG onLButtonDown(WindowMessage& msg) override;

    WORD country = 0;
    WORD mover = 0; // a fleet, or a squadron with kSquadronMover
    WORD troop = 0;

    // The report's text (cp932) for the current troop, as the window shows it.
    std::string reportText() const;
    // The mover's name line.
    std::string moverName() const;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void paint() override;
    void acknowledge() override;
    // Its hidden 確認.
    void onItemCommand(int id) override;

  private:
    std::string text_;
    ButtonControl confirm_;
};

// The storm step of the country over the parent window, reporting through the window object.
void runStormEvents(StormReportWindow* report, HWND parent, int country);
