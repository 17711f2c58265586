// The national-affairs commands of the strategic map: national policy (public investment,
// technology development, conscription), intelligence and the appointment of commanders.
#pragma once

#include <vector>

#include "platform/win/types.h"

// The policy dialog and its buttons.
inline constexpr int kPolicyTemplate = 128;
inline constexpr int kPolicyDecideButton = 1212;
inline constexpr int kPolicyCancelButton = 1213;
// The conscription dialog and its buttons.
inline constexpr int kDraftTemplate = 131;
inline constexpr int kDraftRunButton = 1237;
inline constexpr int kDraftCancelButton = 1238;
inline constexpr int kDraftConfirmButton = 1239;
// The points one use of intelligence costs.
inline constexpr DWORD kIntelligenceCost = 20;

// The policy dialog's modes.
enum PolicyMode : int { kPolicyInvestment = 0, kPolicyTechnology = 1, kPolicyAid = 2 };

// The national policy menu for the country; 1 when one of its dialogs ran (the map view must be
// put back).
int showNationalPolicyMenu(HWND parent, int country);
// The budget dialog: the steps bought (public investment, technology) or the points of aid (aid,
// which the caller reserves itself); 0 when cancelled. Investment and technology take the country's
// points and raise its morale or s-points on 決定.
int openPolicyDialog(HWND parent, WORD country, int mode);
// Conscription after the question: 1 when men were called up.
int doConscription(HWND parent, WORD country);
// A line menu of the major powers in use that are not the player's allies: the one picked, or -1
// (a notice says so when there is none).
int selectCountryAtWarOrNeutral(HWND parent);
// A line menu of the countries, each row the flag and the name's first character: the one picked,
// or -1 (also for an empty list).
int selectCountryByFlag(HWND parent, const std::vector<WORD>& countries);
// The intelligence command; 1 when a use was made.
int doIntelligence(HWND parent);
// The commander appointment list of the country.
void showCommanderAppointment(HWND parent, int country);
