// The tactical list window (slot 9, "リスト"): the battle's forces one country at a time (countries
// 4 to 9 together), on one of three pages picked in the selector strip across its top: the fleets
// page (fleets and squadrons outside a fleet with their ships by class), the air units page and the
// divisions page. Only the page shown exists; the window takes the page's width and its height plus
// the strip whenever the page or the country changes.
#pragma once

#include <optional>

#include "platform/win/messages.h"

// The pages, in the combo's order.
inline constexpr int kTacListFleets = 0;
inline constexpr int kTacListAir = 1;
inline constexpr int kTacListDivisions = 2;

// The country filter: 0-3 that country, kTacListOthers every country from 4 up.
inline constexpr WORD kTacListOthers = 4;

inline constexpr int kTacListStripHeight = 28;
inline constexpr int kTacListPageHeight = 216;

// Dialogs and the selector's controls: the page combo, the radio buttons of countries 0-3 and the
// one of the others.
inline constexpr int kTacListSelectorDialog = 208;
inline constexpr int kTacFleetPageDialog = 209;
inline constexpr int kTacDivisionPageDialog = 211;
inline constexpr int kTacAirPageDialog = 212;
inline constexpr int kTacListPageCombo = 1060;
inline constexpr int kTacListCountryButton = 1061;
inline constexpr int kTacListOthersButton = 1065;

// To the pages: refresh the fleets page (wParam squadron or 96 for all, lParam country or 10 |
// fleet or 16 << 16), the divisions page or the air units page (lParam country or 10).
inline constexpr UINT kMsgTacListFleets = WM_USER + 58;
inline constexpr UINT kMsgTacListDivisions = WM_USER + 59;
inline constexpr UINT kMsgTacListAir = WM_USER + 60;
// To the window and on to the page (wParam country, lParam troop): show the ship's squadron in the
// member list; show the first unit the ship carries.
inline constexpr UINT kMsgTacListShowSquadron = WM_USER + 61;
inline constexpr UINT kMsgTacListShowCarried = WM_USER + 62;

LRESULT tacListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The client size of a page below the strip.
SIZE tacListPageSize(int page);
// The pages the combo offers: the fleets page alone in the one-on-one ship test battle.
int tacListPagesOffered();

// The page shown and the country filter (as the window last had them).
int getTacListPage();
WORD getTacListFilter();
HWND getTacListSelector();
// The shown page's window; null while the window is closed.
HWND getTacListPageWindow();
// Whether a troop of the country is listed under the filter.
bool passesTacListFilter(WORD country, WORD filter);

// Scrolls the battle map to where the troop is seen: its own place, or, carried, its carrier's
// (or the base building's holding it); nothing for a troop out of the battle or a carrier off
// the map. The cursor marks the point while the battle waits for the player. True when it moved.
bool scrollTacMapToTroop(WORD country, WORD troop);
// The point (map units) scrollTacMapToTroop would go to.
std::optional<POINT> tacTroopViewPoint(WORD country, WORD troop);
// A troop of a country at war with the player that the player has not scouted.
bool isHiddenEnemy(WORD country, WORD troop);

// The scrolling rule of the pages: a line ±1, a page ±5, the thumb to its place, held to the bar's
// range; true when the position moved.
bool scrollTacListPage(HWND bar, WPARAM wParam);
// What the pages and the member list answer alike: no background erase, their owner-drawn buttons,
// WM_CLOSE destroying them and the palette messages; FALSE for the rest.
INT_PTR answerTacListDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The flag of a country in the lists: the small ship-test flag in the test battle.
void drawTacListFlag(int x, int y, WORD country);
// The per-country marks of the second mark sheet: the aircraft mark and the division mark.
int tacAircraftMark(WORD country);
int tacDivisionMark(WORD country);
