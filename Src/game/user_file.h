// Saved games: the ten slots, their picker, and the Save and Load commands.
#pragma once

#include <string>

#include "platform/win/types.h"

inline constexpr int kSaveSlotCount = 10;

// The slot's file in the game's save folder: USER01.KTQ to USER10.KTQ for slots 0 to 9.
std::string saveSlotFileName(int slot);
// Removes what a run ended while saving or loading left beside the slots: a slot's unfinished new
// version (".tmp"), and the running game a load of the slot kept aside (".undo", and its own
// ".tmp"). None of them is ever read as a save. Only the copy of the game that holds the save
// folder runs it (at start-up): another copy may be writing them.
void removeStaleSaveFiles();
// The slot's menu line: the header text from the era on, or 22 spaces and a long dash for a
// slot that is missing or an empty file. 1 when the slot holds a game; -1 when something in its
// place cannot be read, or is a file with no known header or with a header text the game never
// writes (damaged, or not a save of this game):
// listed so, so that the player knows a file is there before saving over it; a load of it is
// refused with its notice before anything of it is read.
int readSaveSlotLine(int slot, std::string& line);

// mode 0 save, 1 load: the slot 0-9, or negative when cancelled.
int pickSaveSlot(HWND window, int mode);
// 1 after a save (or load), 0 when the player cancels or it fails.
[[nodiscard]] int loadUserFile(HWND window);
[[nodiscard]] int saveUserFile(HWND window);
