// The deployment dialogs of the shipyard: ships (dialog 215), air units (218) and divisions (213),
// each run for one country from the production menu. Each is a tab dialog whose changes apply at
// once and are undone by 取消 or by closing it.
#pragma once

#include "platform/win/types.h"

// Division deployment: the tab dialog and its page with their controls.
inline constexpr int kDivisionDeployDialog = 213;
inline constexpr int kDivisionDeployPage = 214;
inline constexpr int kDivisionTabControl = 1079;
inline constexpr int kDivisionLeftScroll = 1080;
inline constexpr int kDivisionListScroll = 1081;
inline constexpr int kDivisionDeploy = 1082;
inline constexpr int kDivisionAbility = 1083;
inline constexpr int kDivisionReturn = 1084;
inline constexpr int kDivisionAccept = 1085;
inline constexpr int kDivisionCancel = 1086;

// Ships: the tab dialog, its deployment page and its construction page (the pages' ids overlap).
inline constexpr int kShipDeployDialog = 215;
inline constexpr int kShipConstructionPage = 216;
inline constexpr int kShipDeployPage = 217;
inline constexpr int kShipTabControl = 1085;
inline constexpr int kBuildKindBox = 1127;
inline constexpr int kBuildTypeScroll = 1128;
inline constexpr int kBuildLineScroll = 1129;
inline constexpr int kBuildOrder = 1130;
inline constexpr int kBuildDetail = 1132;
inline constexpr int kBuildCancel = 1133;
inline constexpr int kBuildAccept = 1134;
inline constexpr int kBuildClose = 1135;
inline constexpr int kShipKindBox = 1122;
inline constexpr int kIdleScroll = 1123;
inline constexpr int kShipAssign = 1125;
inline constexpr int kSquadronBox = 1126;
inline constexpr int kShipDetail = 1127;
inline constexpr int kShipScrap = 1128;
inline constexpr int kShipAccept = 1129;
inline constexpr int kShipClose = 1130;
inline constexpr int kShipWithdraw = 1131;

// Air units: the tab dialog, its deployment page and its production page.
inline constexpr int kAirDeployDialog = 218;
inline constexpr int kAirDeployPage = 219;
inline constexpr int kAirProductionPage = 220;
inline constexpr int kAirTabControl = 1086;
inline constexpr int kAirOrder = 1105;
inline constexpr int kAirOrderDetail = 1106;
inline constexpr int kAirOrderCancel = 1107;
inline constexpr int kAirOrderAccept = 1108;
inline constexpr int kAirOrderClose = 1109;
inline constexpr int kAirOrderKindBox = 1110;
inline constexpr int kAirStockKindBox = 1111;
inline constexpr int kAirDeploy = 1112;
inline constexpr int kAirReturn = 1113;
inline constexpr int kAirDeployDetail = 1114;
inline constexpr int kAirScrap = 1115;
inline constexpr int kAirDeployAccept = 1116;
inline constexpr int kAirDeployClose = 1117;
inline constexpr int kAirOrderScroll = 1118;
inline constexpr int kAirLineScroll = 1119;
inline constexpr int kAirStockScroll = 1120;
inline constexpr int kAirUnitScroll = 1121;
inline constexpr int kAirDestinationBox = 1256;

void openShipDeployDialog(HWND window, int country);
void openAirDeployDialog(HWND window, int country);
void openDivisionDeployDialog(HWND window, int country);
