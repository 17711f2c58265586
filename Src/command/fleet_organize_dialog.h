// The fleet and squadron organisation dialog (template 221, "艦隊/戦隊編成") at a base: a tab
// dialog whose "艦隊" page (222) puts the squadrons in port into the fleets there, takes them out,
// orders them and founds a new fleet at the home base, and whose "戦隊" page (223) moves ships
// between squadrons of one kind, orders them, and scraps or releases them. Every change goes into
// the tables at once; the country's data is backed up when the dialog opens and put back when it is
// cancelled.
#pragma once

#include "platform/win/types.h"

inline constexpr int kOrganizeTemplate = 221;
inline constexpr int kOrganizeFleetPage = 222;
inline constexpr int kOrganizeSquadronPage = 223;
inline constexpr int kOrganizeTabControl = 1087;

// The fleet page's controls.
inline constexpr int kOrganizeFleetBox = 1089;
inline constexpr int kOrganizeJoin = 1090;  // "→": the left squadron into the fleet
inline constexpr int kOrganizeLeave = 1091; // "←": the right squadron out of it
inline constexpr int kOrganizeInfo = 1092;  // "情報"
inline constexpr int kOrganizeFleetDecide = 1093;
inline constexpr int kOrganizeFleetCancel = 1094;
inline constexpr int kOrganizeLeftScroll = 1104;
inline constexpr int kOrganizeRightScroll = 1105;

// The squadron page's controls.
inline constexpr int kOrganizeLeftSquadronBox = 1094;
inline constexpr int kOrganizeRightSquadronBox = 1095;
inline constexpr int kOrganizeShipRight = 1096; // "→"
inline constexpr int kOrganizeShipLeft = 1097;  // "←"
inline constexpr int kOrganizeShipDetail = 1098;
inline constexpr int kOrganizeShipStatus = 1099;
inline constexpr int kOrganizeShipDispose = 1100; // "処分", "解除" at the home base
inline constexpr int kOrganizeSquadronDecide = 1101;
inline constexpr int kOrganizeSquadronCancel = 1102;

// Where the lists of a page lie: rows of kDeployRowHeight from kDeployListTop (shipyard/
// deployment_frame.h), the left at x 8 and the right at x 272.
inline constexpr int kOrganizeLeftX = 8;
inline constexpr int kOrganizeRightX = 272;

// Runs the dialog for the country's units in port at the base over the owner (fleets: how many
// fleet numbers the dialog covers, which it does not read in port). 1 when it ended with 決定:
// then every squadron left without ships and every fleet left without squadrons is deleted. 0 when
// cancelled, with the country's data as it was. A dialog that cannot be made ends the game.
int runFleetOrganizeDialog(HWND window, WORD country, WORD fleets, WORD base);

// The open dialog and its pages (tab 0 the fleet page, 1 the squadron page), for the tests and the
// players of scripts; null when none.
HWND fleetOrganizeWindow();
HWND fleetOrganizePage(int tab);
