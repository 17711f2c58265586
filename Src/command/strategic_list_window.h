// The strategic list window (window slot 5, "リスト"): a selector bar across the top, with a page
// combo and a flagged radio button for each country in play, over one page of information about
// the chosen country. The pages are child dialogs made anew whenever the page or the country
// changes; the rest of the game keeps the shown page current through the notices of
// command/status_notices.h, which reach it with the messages below.
#pragma once

#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/messages.h"

// The pages, in the combo's order.
inline constexpr int kListPageCountry = 0;
inline constexpr int kListPageBase = 1;
inline constexpr int kListPageFleet = 2;
inline constexpr int kListPageSighting = 3;
inline constexpr int kListPageShips = 4;
inline constexpr int kListPageCount = 5;

// The selector bar's dialog, its page combo and its first country button (one per country 0-9).
inline constexpr int kListSelectorDialog = 199;
inline constexpr int kListPageCombo = 1031;
inline constexpr int kListCountryButton = 1034;

// What the pages are told: a base changed (lParam country | base << 16); the country's figures
// changed; fleets or squadrons changed (wParam squadron, lParam country | fleet << 16); the
// sightings changed; a fleet or squadron to select (wParam kind, lParam country | index << 16);
// a base to select (lParam base); the owned ships changed (lParam country | base << 16).
inline constexpr UINT kMsgListBase = WM_USER + 50;
inline constexpr UINT kMsgListCountry = WM_USER + 51;
inline constexpr UINT kMsgListFleet = WM_USER + 52;
inline constexpr UINT kMsgListSighting = WM_USER + 53;
inline constexpr UINT kMsgListSelectFleet = WM_USER + 69;
inline constexpr UINT kMsgListSelectBase = WM_USER + 70;
inline constexpr UINT kMsgListShips = WM_USER + 77;
// To the list window: the country of wParam has fallen.
inline constexpr UINT kMsgListCountryFell = WM_USER + 73;

LRESULT strListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The client size of a page (without the bar) for the shown country: the country page is smaller
// for the minor countries 5-9.
SIZE strListPageSize(int page, WORD country);

// The pages offered for a country, in combo order: the country and base pages always, the fleet
// page for the major powers 0-3, the sightings and owned ships for country 0 alone, or for any
// country while the developer key is held.
std::vector<int> offerStrListPages(WORD country, bool developerKey);

// The shown country and page; the bar's height (28, or 36 with more than five countries in play).
WORD getStrListCountry();
int getStrListPage();
int getStrListBarHeight();
HWND getStrListSelector();
// The window of the page, when it is the page shown (else null).
HWND getStrListPageWindow(int page);
// The page each combo entry opens, in entry order.
std::vector<int> getStrListComboPages();

// Sends the message to the page when it is the one shown in the open window; 0 otherwise.
LRESULT sendStrListPage(int page, UINT message, WPARAM wParam, LPARAM lParam);
// Posts to the list window, when open.
void postStrListWindow(UINT message, WPARAM wParam, LPARAM lParam);

// What every page does on WM_INITDIALOG: enters the palette registry and stands under the bar with
// the list window's client width and its height less the bar.
void placeStrListPage(HWND page);
// The scrolling rule of the pages: a line ±1, a page ±5, the thumb to its place, held to the bar's
// range; true when the position moved.
bool scrollStrListPage(HWND bar, WPARAM wParam);
// A page's dialog template: a visible child without items, placed and sized by the page itself.
DialogTemplate strListPageTemplate(int id);
// What every page answers alike: no background erase, the palette messages, leaving the palette
// registry on WM_DESTROY; FALSE for the rest.
INT_PTR answerStrListPage(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
