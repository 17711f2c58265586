// The fleet and squadron information window ("艦隊戦隊情報"): one fleet, squadron, or the air units or
// divisions of a base in the upper panel, with the force's strategic orders on the command row; in
// organisation mode a second force, picked in the selection window, in the lower panel. Each panel
// has a ship, an aircraft and a division page: a title line, a 128 × 128 picture (the formation, or
// a stack of group rows), a combo box of the groups and a list of the selected group's members.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Class/button_group.h"
#include "Class/control_wrappers.h"
#include "Class/window_object.h"
#include "platform/gdi/gdi_types.h"
#include "platform/win/owner_draw.h"
#include "platform/win/types.h"

// Page 3 asks for the page shown last.
inline constexpr BYTE kFleetInfoLastPage = 3;
inline constexpr BYTE kFleetInfoShipPage = 0;
inline constexpr BYTE kFleetInfoAirPage = 1;
inline constexpr BYTE kFleetInfoDivisionPage = 2;

// The window's controls.
inline constexpr int kFleetInfoMove = 505;       // "艦隊移動" / "攻撃行動"
inline constexpr int kFleetInfoSpeed = 506;      // speed type
inline constexpr int kFleetInfoMoveMode = 507;   // movement mode
inline constexpr int kFleetInfoFuel = 508;       // "燃料平均化"
inline constexpr int kFleetInfoOrganise = 509;   // "編成▼"
inline constexpr int kFleetInfoUnitMove = 520;   // "移動" / "出撃"
inline constexpr int kFleetInfoUnitPick = 521;   // "航空隊" / "師団"
inline constexpr int kFleetInfoCover = 522;      // "直援"
inline constexpr int kFleetInfoScout = 523;      // "索敵"
inline constexpr int kFleetInfoReplenish = 524;  // "補充"
inline constexpr int kFleetInfoScrollBar = 540;  // 541 for the lower panel
inline constexpr int kFleetInfoCombo = 542;      // 543
inline constexpr int kFleetInfoList = 544;       // 545
inline constexpr int kFleetInfoPageButton = 600; // 600-602; 700-702 for the lower panel
inline constexpr int kFleetInfoStatus = 603;     // "状況"; 703
inline constexpr int kFleetInfoDetail = 604;     // "性能"; 704
inline constexpr int kFleetInfoRowButton = 1000; // 1000-1007; 1010-1017 for the lower panel
inline constexpr int kFleetInfoPanelStep = 100;  // from an upper panel id to the lower one's
inline constexpr int kFleetInfoRowButtonStep = 10;

// The client sizes: the upper panel with the command row, and both panels.
inline constexpr int kFleetInfoWidth = 584;
inline constexpr int kFleetInfoHeight = 200;
inline constexpr int kFleetInfoOrganiseHeight = 384;

// A panel's country while it shows a base, and while it is empty.
inline constexpr WORD kFleetInfoBaseCountry = 10;
inline constexpr WORD kFleetInfoEmpty = 0xFFFF;
inline constexpr WORD kFleetInfoNoMember = 0xFFFF;
inline constexpr int kFleetInfoGroupSize = 8;
inline constexpr int kFleetInfoFormationSize = 36;

// Where a point of the window lies: panel (2 none), its page (3 none), the grid cell or member
// column and row, the unit there (-1 none) and whether it is inside a picture.
struct HitInfo {
    BYTE panel = 2;
    BYTE page = 3;
    BYTE column = 0;
    BYTE row = 0;
    SHORT key = -1;
    DWORD inside = 0;
};

// One member of a group row: the unit, the air units it carries, 8 when it carries divisions.
struct GroupMember {
    WORD key = kFleetInfoNoMember;
    BYTE carried = 0;
    BYTE transport = 0;
};

// One group of up to eight members: a squadron's ships, a carrier's air units, a transport
// squadron's divisions, or eight of a base's air units or divisions.
struct GroupRow {
    BYTE page = 0xFF;
    DWORD kind = 0xFFFFFFFF; // the panel's kind for a force; for a base 1 a seaplane group
    WORD country = 0xFFFF;   // 10 for a base
    WORD container = 0xFFFF; // squadron or carrier key; for a base 1 air kind 0, 2 air kind 1, 0 divisions
    WORD count = 0xFFFF;
    WORD row = 0xFFFF; // the row's number within its group (bases)
    std::array<GroupMember, kFleetInfoGroupSize> members{};
};

// The ships of a formation picture: twice each ship's formation place, and its key.
struct FormationEntry {
    DWORD x = 0;
    DWORD y = 0;
    WORD key = 0;
};
struct FormationView {
    DWORD count = 0;
    DWORD flagship = 0;
    std::array<FormationEntry, kFleetInfoFormationSize> entries{};
};

// What the panel functions read of one panel.
struct PanelView {
    ComboControl* combo = nullptr;
    ScrollBarControl* scroll = nullptr;
    ListBoxControl* list = nullptr;
    std::vector<GroupRow>* rows = nullptr;
    FormationView* formation = nullptr;
    BYTE page = 3;
    WORD country = kFleetInfoEmpty;
    WORD unit = kFleetInfoEmpty;
    DWORD kind = 0;
    int originX = 0;
    int originY = 48;
    int firstPageButton = kFleetInfoPageButton;
    int panel = 0;
};

// The window of one fleet, squadron or base's forces; the caller makes it, runs it and destroys it.
class FleetInfoWindow : public WindowObject {
  public:
    FleetInfoWindow();
    ~FleetInfoWindow() override;

    LONG onInitDialog(WindowMessage& msg) override;
    LONG onPaint(WindowMessage& msg) override;
    LONG onDrawItem(WindowMessage& msg) override;
    LONG onCommand(WindowMessage& msg) override;
    LONG onMouse(WindowMessage& msg) override;
    LONG onScroll(WindowMessage& msg) override;
    LONG onMessage(WindowMessage& msg) override;

    // The panel's view; false for panel 1 while organisation mode is off.
    bool panelView(int panel, PanelView& view);
    // The panel's pages and buttons, group rows, picture and lists made anew; the lower panel
    // takes the upper one's page.
    void rebuildPanel(int panel);
    // The same but for the page buttons: the panel keeps its page.
    void rebuildPanelContents(int panel);
    void enableCommandButtons();
    // The panel's page buttons enabled by what it shows, and the wanted page pressed, or the first
    // enabled one when the wanted one is not.
    void enablePageButtons(int panel, BYTE wanted);
    void layoutPanelControls(int panel);
    void buildGroupRows(int panel);
    void fillCombo(int panel);
    void fillMemberList(int panel);
    void buildFormationView(int panel);
    void drawPanelPicture(int panel, const HitInfo* selection);
    void drawTitleLine(int panel);
    void drawListHeader(int panel);
    // Opens the lower panel on the force picked in the selection window; 0 when none was picked.
    int openSecondPanel();
    // The selected member of the panel's list, or kFleetInfoNoMember.
    WORD selectedMember(int panel);
    // Organisation by drag and drop. Where the client point (x, y) lies; 1 when a unit there may
    // be taken (none, the player's own, or any in developer mode).
    int hitTestPanel(int x, int y, HitInfo& out);
    // The hit's group and member selected in its panel's combo box and list.
    void selectFromHit(const HitInfo& hit);
    // The dragged unit's icon drawn at the pointer (on a ship page snapped to its grid).
    void dragUnitMark(int x, int y);
    // The drop of the unit of dragSource at dropTarget: 1 when the forces changed.
    int dropUnit();
    // Ends the window with 1 when a selection handler has started the map pick of the view mode.
    void closeOnPick(BYTE viewMode);

    ButtonGroup buttons;
    std::array<std::unique_ptr<ComboControl>, 2> combos;
    std::array<std::unique_ptr<ScrollBarControl>, 2> scrolls;
    std::array<std::unique_ptr<ListBoxControl>, 2> lists;
    std::array<std::vector<GroupRow>, 2> rows;
    std::array<BYTE, 2> page{3, 3};
    HBITMAP bitmap = nullptr;
    std::array<WORD, 2> country{kFleetInfoEmpty, kFleetInfoEmpty};
    std::array<WORD, 2> unit{kFleetInfoEmpty, kFleetInfoEmpty};
    std::array<DWORD, 2> kind{0, 0};
    HitInfo dragSource;
    HitInfo dropTarget;
    std::array<FormationView, 2> formation{};
    DWORD organising = 0;
    DWORD dragging = 0;

  private:
    void startFleetMove();
    void setSpeedOrMoveMode(int id);
    void toggleOrganisation();
    void startUnitMove(int pick);
    void toggleDirectCover();
    void startAirScout();
    void replenishSelected();
    void makeSelectedFlagship(int panel);
    void chooseRowEquipment(int id);
    void setPage(int panel, BYTE newPage);
    void setCommandTexts();
    void repaintPanel(int panel);
    // The action of the troop is shown before a new order: true when it was given up (or there was
    // none), so the order goes on.
    bool actionGivenUp(WORD country, WORD troop);
    bool dropPanel(PanelView& view);
    int dropShip(PanelView& source, PanelView& target, WORD country, WORD troop);
    int dropCarried(PanelView& source, PanelView& target, WORD country, WORD troop);
    void eraseDragIcon();
    void endDrag();
};

// Runs the window modally for the country's fleet (kind 0) or squadron (kind 1), or for a base
// (country 10, unit the base), at the page; its result, 1 when a map pick was started.
LONG runFleetInfoWindow(FleetInfoWindow& window, HWND owner, WORD country, WORD unit, DWORD kind, BYTE page);
// The opener the map's unit settings below (strategy/unit_settings.h) are handed as the program
// starts: the unit selected in the list window, the window run at its last page for a fleet
// (fleetFlag 1) or a squadron.
void openFleetInfoFromMap(HWND window, WORD country, WORD number, int fleetFlag);
// The developer's shortcut from the strategic map: the window for the player's fleet 0; 1.
int showFleetInfoWindow(HWND owner);
// Ends a window object made on the heap; bit 0 of the flags frees it.
void deleteFleetInfoWindow(FleetInfoWindow* window, DWORD flags);

// One 16-pixel member row of the page the list shows: navy with white text, yellow with black
// text when selected, blue text for a unit with a strategic action. The figures are in the small
// font of the list's header, whose columns they fill.
LONG drawFleetInfoRow(const DRAWITEMSTRUCT* item, BYTE page);
// The title line of a panel (cp932): a base's name; a squadron's name; a fleet's name and its
// commander's; then the top speed, the distance a day and the range.
std::string fleetInfoTitle(WORD country, WORD unit, DWORD kind);
// The short label of a strategic action code ("移動", "合流", "編成", "索敵", "直援"), else "".
const char* getStrActionLabel(BYTE action);
// How many information windows are open (the users of the shared pictures), and the page the
// upper panel showed last.
int fleetInfoWindowUsers();
BYTE fleetInfoRememberedPage();
