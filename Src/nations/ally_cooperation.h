// Cooperation with allies: the player's request to an ally and its answer, an ally's own request,
// abandoning the operation, and what a broken promise brings.
#pragma once

#include "platform/win/types.h"

// The dialogs and their buttons.
inline constexpr int kCoopCancelTemplate = 121;  // abandoning the operation
inline constexpr int kCoopStateTemplate = 122;   // a request under way, or too few points
inline constexpr int kCoopConfirmTemplate = 123; // the request itself
inline constexpr int kCoopAnswerTemplate = 124;  // the ally's answer
inline constexpr int kCoopArrivalTemplate = 125; // the dispatched fleet's arrival
inline constexpr int kBetrayalTemplate = 126;    // total war for a broken promise
inline constexpr int kCoopAskTemplate = 127;     // an ally asks the player
inline constexpr int kCoopRequestButton = 1230;
inline constexpr int kCoopWithdrawButton = 1231;
inline constexpr int kCoopConfirmButton = 1232;
inline constexpr int kCoopAnswerButton = 1233;
inline constexpr int kCoopArrivalButton = 1234;
inline constexpr int kCoopAcceptButton = 1235;
inline constexpr int kCoopRefuseButton = 1236; // also 作戦中止 of the abandoning dialog
inline constexpr int kCoopContinueButton = 1237;
inline constexpr int kCoopStateButton = 1238;

// What a request costs.
inline constexpr unsigned kCoopRequestCost = 1000;

// The ally's answer modes.
enum CoopAnswer : int { kCoopAccepted = 0, kCoopUnable = 1, kCoopNoCapacity = 2, kCoopNoTrust = 3 };

// The cooperation request from the operation objective dialog (the country is the player's): the
// state of a request under way, else the ally and objective menus over the plan room and the
// confirmation; 1 when the plan room took the map's place (the map must be rebuilt).
int openCoopRequest(HWND parent, WORD country);
// The ally decides on the request for the requester's plan entry: the answer mode, with a fleet
// sent on its way toward an occupation target (arrivalDays then holds the days until it arrives,
// 0 for a destruction).
int decideCoopAnswer(WORD ally, WORD requester, WORD entry, WORD* arrivalDays);
// The ally's answer to the player's request, given by the diplomacy phase: dialogs 124 and 125;
// the request stays open (a joint operation) only when accepted.
void answerCoopRequest(HWND window, WORD ally, WORD requester, WORD entry);
// The plan entry of the ally's operation for which it asks the player (an occupation or
// destruction target next to a base of the player's), or -1.
int pickCoopEntryFor(WORD ally);
// The ally asks the player to join one of its operations (dialog 127); 1 when it asked.
int askPlayerToCooperate(HWND window, WORD ally);
// Whether to abandon the operation (dialog 121); 1 when abandoned. A cooperation under way cannot
// be abandoned.
int cancelCoopOperation(HWND parent, WORD country);

// The ally's declaration of total war for the broken promise (ProgressFlag::BrokenPromise), which closes on
// a click: its head of state says so, its confidence in the player falls to -99, the two are at
// war both ways, its morale rises to 99, and the flag and the request are cleared.
void declareWarOnBetrayal(HWND window);
