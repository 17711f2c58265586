// The player's operation: its objective dialog, the staffs' proposals and their adoption, the end
// of an operation with its effects, and the plan room picture of the national screens.
#pragma once

#include <array>
#include <string>

#include "platform/win/types.h"

// The operation objective dialog and its buttons.
inline constexpr int kOperationTargetTemplate = 226;
inline constexpr int kPlanCoopButton = 1133;
inline constexpr int kPlanContinueButton = 1134;
inline constexpr int kPlanAbandonButton = 1135;

// Plan entry kinds besides occupation and destruction (nations/daily_planning.h): a base to hold.
inline constexpr BYTE kPlanDefence = 3;
inline constexpr WORD kPlanEntryCount = 3;
// Three entries {kind, base}, as the plan table stores them.
using PlanEntries = std::array<BYTE, 2 * kPlanEntryCount>;

// The staffs, as the plan's proponent byte names them.
enum PlanStaff : BYTE { kStaffVertra = 0, kStaffArmy = 1, kStaffNavy = 2, kStaffCount = 3 };

// The operation objective dialog of the strategic map; 1 when the map must be rebuilt (another
// screen took its place).
int showOperationTarget(HWND parent);
// Each staff's proposal for the country, indexed by PlanStaff.
std::array<PlanEntries, kStaffCount> makeStaffProposals(WORD country);
// The proposal screen: the staffs' panels over the plan room, and the choice menu, which cannot be
// cancelled; the chosen proposal becomes the country's plan. The map view is left closed.
void makeOperationProposals(HWND parent, WORD country, int mode);
// Stores the staff's proposal as the country's plan: the adoption's flag and the plan slots'
// support (planSupportFlag), the cooperation request.
void adoptOperationProposal(WORD country, BYTE staff, const PlanEntries& entries);
// The event scripts' look at the player's operation: settles what the day settles and answers 1
// when every entry left is settled, when no operation runs, or on the day the war opens.
int updateOperationPlan();
// Settles the country's plan as the day does (its own bases defended once the operation is over,
// targets now held by an ally made void); true when every entry left is settled.
bool settleOperationPlan(WORD country);
// The player's half of the day start's operation check: success or failure with their effects on
// morale and the event level, the staffs' words, and new proposals.
void finishPlayerOperation();
// The base's name as the plan's lines show it: its 16 bytes without their padding.
std::string planBaseName(WORD base);
// The three objective lines at (x, y), 16 pixels apart, on the drawing DC.
void makeOperationText(int x, int y, const BYTE* entries);
// 1 while the country's operation has days left.
int isOperationRunning(WORD country);
// 1 while the proposal screen or another national screen is up.
int isOperationBusy();
void setOperationBusy(bool busy);
// Paints the plan room picture over the whole 640 × 400 screen of the drawing DC: the background of
// the national screens. A missing or damaged picture has been reported and leaves the DC as it was.
void loadPlanPicture();
// The screen of the national dialogs: a 640 × 400 client area with the map view taken down, the
// national power line, the plan room and the caption (none when null) with a shadow at (2, 8).
void openPlanScreen(HWND parent, const char* caption);

// What the operation's end shows, replaceable so that a test sees it without the screens. Null
// puts the real ones back.
struct OperationPlanCalls {
    void (*makeOperationProposals)(HWND parent, WORD country, int mode);
    void (*showPortraitMessage)(HWND parent, int speaker, const char* text);
    // Brings the strategic map view back after the proposals.
    void (*restoreMapView)();
};
void setOperationPlanCallsForTest(const OperationPlanCalls* calls);
