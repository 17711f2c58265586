// The four status windows of each map mode: headquarters, information, results and lists.
#pragma once

#include "platform/win/messages.h"

// The notices the strategic information window (slot 3) takes: its panel renewed; the command
// bar's state changed (two notices, for the pick's text and for its distances).
inline constexpr UINT kMsgInfoPanelUpdate = WM_USER + 37;
inline constexpr UINT kMsgInfoBarState = WM_USER + 40;
inline constexpr UINT kMsgInfoPickState = WM_USER + 41;

void toggleStrHq();
void toggleStrInfo();
void toggleStrResult();
void toggleStrList();
void openStrHq();
void openStrInfo();
void openStrResult();
void openStrList();
void toggleTacHq();
void toggleTacInfo();
void toggleTacResult();
void toggleTacList();

// Tells the information window, when it is open, to renew its panel.
void updateInfoPanel();
