// The player's aircraft improvement: an own aircraft type turned into an improved type with better
// guns, engine, protection or electronics, for national power points.
#pragma once

#include <array>
#include <vector>

#include "platform/win/types.h"

inline constexpr int kImproveDialog = 134;
inline constexpr int kImproveItemCount = 6;
// Item bits: the two fixed guns, engine, bullet-proofing, airborne radar, jammer.
inline constexpr BYTE kImproveGun1 = 0x01;
inline constexpr BYTE kImproveGun2 = 0x02;
inline constexpr BYTE kImproveEngine = 0x04;
inline constexpr BYTE kImproveBullet = 0x08;
inline constexpr BYTE kImproveRadar = 0x10;
inline constexpr BYTE kImproveJammer = 0x20;
// The gun menu's last line, "   なし": no gun in the slot.
inline constexpr int kImproveNoGun = 8;
// Hot-spot ids of the dialog's two buttons (the items are 0-5).
inline constexpr int kImproveCarryOut = 6;
inline constexpr int kImproveCancel = 7;

// One improvement in progress: the candidate is built in `slot` from `source`.
struct AircraftImprovement {
    WORD source = 0;
    WORD slot = 0;
    std::array<WORD, 2> sourceGuns{}; // stored armament numbers (number + 1, 0 none)
    std::array<WORD, 2> guns{};
    BYTE offer = 0;
    BYTE chosen = 0;
};

// The base aircraft types country 0 can improve now (at most 101).
std::vector<WORD> listImprovableAircraft();
// The items the type is offered: the guns and bullet-proofing always, the others by their rules.
BYTE improvementOfferMask(WORD type);
// Points the chosen items cost.
DWORD improvementCost(BYTE chosen);

// Takes a free improved-type slot and copies the source into it; false when none is free.
bool beginAircraftImprovement(AircraftImprovement& work, WORD source);
// The gun menu's line for a slot (0 or 1); -1 (the menu left) changes nothing.
void chooseImprovementGun(AircraftImprovement& work, int slot, int menuLine);
// Toggles an offered item 2-5.
void toggleImprovementItem(AircraftImprovement& work, int item);
// Rebuilds the candidate from its source with the chosen items.
void rebuildImprovedType(const AircraftImprovement& work);
// Deletes the candidate: its slot is free and its source improvable again.
void dropAircraftImprovement(AircraftImprovement& work);
// Names the candidate, pays its cost and makes it usable in 3 days: 1, or 0 (nothing changed) when
// nothing is chosen or country 0 cannot pay.
[[nodiscard]] int completeAircraftImprovement(AircraftImprovement& work, const char* name);

// The player's answers "実行" asks for: the name (cp932 into a buffer of 22 bytes, starting as the
// source's name; 1 when accepted), a notice, a yes-or-no question (1 yes). Null: the game's own.
struct ImprovePrompts {
    int (*name)(HWND parent, char* buffer);
    void (*notice)(HWND parent, const char* cp932);
    int (*yesNo)(HWND parent, const char* cp932);
};
void setImprovePrompts(const ImprovePrompts* prompts);
// "実行": with nothing chosen the candidate is deleted and 0 comes back; else the name, the cost
// check and the confirmation: 1 when the improved type was made, -1 when the player stays in the
// dialog (no name, too few points, or "いいえ").
int carryOutAircraftImprovement(HWND parent, AircraftImprovement& work);

// The list of improvable types and the improvement dialog over the parent; 1 when an improved type
// was made, else 0.
int openImproveAircraft(HWND parent);
// The improvement dialog for one type: 1 when the improved type was made.
int openImproveWeapon(HWND parent, WORD type);
