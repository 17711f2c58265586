// The ship-design mode (game mode 3): its 640 × 400 screen with the background "HLG55.KTW", the
// fifteen hot regions the mouse works through, the design commands 1125-1146, the design menu
// that starts a design (new, from a reference design, or deleting one), naming, and the end of
// the design that makes the unit type and posts the mode's exit message.
#pragma once

#include "platform/win/types.h"
#include "shipyard/design_parts.h"

// Commands of the design screen (message 1124 carries one in wParam).
inline constexpr UINT kMsgDesignCommand = 1124;
inline constexpr WORD kCmdErase = 1125;
inline constexpr WORD kCmdArmament = 1126;
inline constexpr WORD kCmdMachinery = 1127;
inline constexpr WORD kCmdSuperstructure = 1128;
inline constexpr WORD kCmdProtection = 1129;
inline constexpr WORD kCmdName = 1130;
inline constexpr WORD kCmdEnd = 1133;
inline constexpr WORD kCmdPreviousPart = 1135;
inline constexpr WORD kCmdNextPart = 1136;
inline constexpr WORD kCmdReadoutUp = 1137;
inline constexpr WORD kCmdReadoutTrack = 1138;
inline constexpr WORD kCmdReadoutDown = 1139;
inline constexpr WORD kCmdPreview = 1140;
inline constexpr WORD kCmdUpperGrid = 1141;
inline constexpr WORD kCmdLowerGrid = 1142;
inline constexpr WORD kCmdCancelMove = 1143;
inline constexpr WORD kCmdDropMove = 1144;
inline constexpr WORD kCmdPut = 1145;
inline constexpr WORD kCmdNone = 1146;

// designState values.
inline constexpr BYTE kDesignIdle = 0;
inline constexpr BYTE kDesignPlacing = 1;
inline constexpr BYTE kDesignMoving = 2;
inline constexpr BYTE kDesignMovingWhilePlacing = 3;
inline constexpr BYTE kDesignStarting = 4;

// The design menu's items and enable masks (bit 31 - i enables item i).
inline constexpr DWORD kDesignMenuNewOnly = 3;
inline constexpr DWORD kDesignMenuAll = 7;
inline constexpr DWORD kDesignMenuDeleteOnly = 4;

// The mode handler; handled is 1 when it took the message.
LRESULT designModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled);
// The commands 1125-1146 (others, and 1131, 1132, 1134, 1146, only set handled).
void runDesignModeCommand(HWND window, WORD command, LPARAM lParam, int* handled);

// Sets the design screen up and opens the design menu: 1 with a design under way, 0 when none was
// chosen.
int startDesignMode();
// Ends the design: the completion check, then the unit type made or the design given up. The
// type, -1 with none, or 0 when the design goes on.
int finishDesign();
// The design menu (mask 0: by what designs exist): the hull kind chosen, or -1; isNew 0 when a
// reference design was loaded.
int openDesignMenu(DWORD mask, int* isNew);
// The type name from the candidates or typed, "型" appended.
void nameDesign();
// The user ship types not yet made, and the notice of how many remain: the first free type, or
// -1 when none is ("これ以上艦船は作れません").
int countFreeUserTypes();
int announceRemainingDesigns();
// A design record as the working design.
void loadReferenceDesign(WORD record);
// With the developer key: the technology points of country 0 typed in.
void developerTechInput();

// Shows the two grid views of the working design on the design screen.
void repaintDesignGrids();

// The mode's state, for tests and scripts.
BYTE getDesignState();
WORD getDesignType();
WORD getDesignHotCommand();
BYTE getDesignDragArmed();
WORD getDesignHandRow();

// The dialogs the mode opens besides the design prompts: the name typed or chosen from the
// candidates (1 with a name in the buffer of 22 bytes), and the reference and delete lists (the
// record or 65535). Tests put their own in; null restores the real ones.
struct DesignModeDialogs {
    int (*name)(HWND window, int candidates, BYTE unitKind, char* buffer);
    WORD (*list)(HWND window, BYTE listAll);
};
void setDesignModeDialogs(const DesignModeDialogs* dialogs);
