// The save file: the 66-byte header and every module's blocks in the fixed order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "platform/sys/system_info.h"
#include "platform/win/types.h"

inline constexpr DWORD kUserHeaderSize = 66;
// Where the header's last bytes hold the local time of the save ("YY/MM/DD HH:MM").
inline constexpr DWORD kUserHeaderStampOffset = 51;

// 1 when every block was written; a failed pass leaves the old file as it was.
[[nodiscard]] int saveAllData(const char* fileName);
// What a load came to. Whatever refused it, the running game is as it was, but after RestoreFailed.
enum class LoadResult : std::uint8_t {
    Loaded,
    // The file is damaged, unreadable or no save of the game, or a data file was reported.
    Refused,
    // The running game could not be kept aside first, so nothing was read: the save folder is full,
    // or cannot be written for another reason.
    FolderFull,
    FolderFailed,
    // The file was refused after it was read over the running game, and the running game kept aside
    // could not be read back (or the data files its scenario names could not be read again): the
    // tables may hold parts of both games.
    RestoreFailed,
};
// Where a file loaded comes from. A file of the data tree (a prepared game, an exercise) may start
// with its first block, and what it names is vouched for by the tree's manifest. A player's save
// always starts with its header, and its scenario record is held to data/scenario_files.h before
// anything of it is read: the files it names are opened only when they are files of the tree.
enum class SaveOrigin : std::uint8_t { DataTree, Player };

// Loaded when every block was read up to the end of the file, the tables read keep their rules
// (data/table_checks.h) and the data files the scenario record names were read. The file is read
// over a copy of the running game taken first; when anything fails the copy is put back, so a
// damaged file changes nothing and the log names the first broken field (but when the copy cannot
// be read back: RestoreFailed). A player's save whose record may not be taken is refused before the
// running game is touched: the files it names are never opened, nor reported. A load that succeeds runs the
// modules' Game resets (shell/state_resets.h): nothing of the game before goes on into the loaded one.
// The files the game plays without that the load's check of the tree found missing or damaged are
// named only when the load succeeds: in its own notice (showFilesPlayedWithout) as it ends, or, with
// playedWithout, added there for the caller to name once its own pass goes on. A refused load names
// none of them, and leaves them to the next pass.
[[nodiscard]] LoadResult loadGameFile(const char* fileName, SaveOrigin origin,
                                      std::vector<std::string>* playedWithout = nullptr);
// loadGameFile of a file of the data tree: 1 when Loaded.
[[nodiscard]] int loadAllData(const char* fileName);
// Holds the data tree against its manifest (checkWholeDataTree) before a load or a new game reads
// the game in gameFile, named as the pass names it (a save, a prepared game or a scenario, found
// by findGameFile): the pass reads that file and the data files its scenario record names, so one
// of those that cannot be opened goes to the disk error box (a game file the tree lists that is
// gone too); any other file of the tree that is missing or damaged is named, and refuses the pass but
// for one the game plays without. A record that fails its check (data/scenario_files.h) names no
// file: nothing it names is looked up. 1 when the tree serves the pass. The files the game plays
// without that the check finds missing or damaged and that no notice has named yet are added to
// playedWithout (as shown, each once): the pass names them together (showFilesPlayedWithout) only
// when it goes on, so that one refused, here or later, names none, and the next pass that goes on
// names those still missing or damaged (each once a run, unless it changes again).
[[nodiscard]] int checkDataTreeForGame(const char* gameFile, std::vector<std::string>& playedWithout);
// The save notice naming files the game plays without that were found missing or damaged (as
// shown, cp932): how many, and the first names that its line holds; nothing for none. The files are
// then named: no later check lists them again unless they change.
void showFilesPlayedWithout(std::span<const std::string> names);

// The room a save of the running game needs, as the modules count their blocks.
std::uint64_t sizeAllData();

[[nodiscard]] int writeUserHeader(HANDLE file);
// Sets gSaveVersion from the magic; with out, reads the 66 header bytes into it (a short file
// leaves the rest of out as it was), else moves past the header when there is one. Returns 1.
[[nodiscard]] int readUserHeader(HANDLE file, BYTE* out);
DWORD sizeUserHeader();
// The header for the running game, stamped with the given local time.
void makeUserHeader(const SYSTEMTIME& now, BYTE out[kUserHeaderSize]);
// The version a header's first 18 bytes name; 0 for anything else.
BYTE saveVersionOfMagic(const BYTE* magic, DWORD length);
// Where the header's text (era, date, mode, time of saving) starts; the slot lists show it from here.
inline constexpr DWORD kUserHeaderTextOffset = 18;
// Whether the header's text is one a list can show as one row: whole cp932 characters and no control
// byte (a NUL would end the row early). The game writes no other; a save that has one is damaged.
[[nodiscard]] bool userHeaderTextShowable(const BYTE header[kUserHeaderSize]);

// Seams for the tests: the clock that stamps headers and the free bytes of the save folder.
// Null restores the system's.
using SaveClock = void (*)(SYSTEMTIME*);
using SaveFreeBytes = std::uint64_t (*)(const char* fileName);
void setSaveClock(SaveClock clock);
void setSaveFreeBytes(SaveFreeBytes probe);
// What a good load reads again from the scenario's files (event table, unit types, armaments,
// movement map and lanes), giving 1 when the files a game needs were read; the fuzzer, whose
// scenario names lead nowhere, replaces it.
using SaveRebuild = int (*)();
void setSaveRebuild(SaveRebuild rebuild);
// 1 after a good load (which read the data files its scenario record names too); a new game is not
// started without them.
int loadedScenarioFilesComplete();

// The running game kept aside in the player's folder while a new game replaces its tables.
// keepRunningGame gives Kept when the new game may go on: the running game was kept, or there was
// none (the opening screen); otherwise a running game could not be written aside (the folder full,
// or not writable), and then nothing may replace it. restoreRunningGame puts a kept game back, with
// the data files its scenario names, and gives 1 when both were read (0 when the copy or one of
// those files could not be: the tables may then hold parts of both games); dropRunningGame forgets
// it. Either removes the copy.
enum class KeptGame : std::uint8_t { Kept, FolderFull, FolderFailed };
[[nodiscard]] KeptGame keepRunningGame();
[[nodiscard]] int restoreRunningGame();
void dropRunningGame();

// The day-start hook of the saved game; it has nothing to do.
void noOpUserHook();

// The save notices: one line (text2 null) or two, modal over the main window. Tests may take them
// instead; null restores the notices.
using SaveNoticeShow = void (*)(const char* text1, const char* text2);
void setSaveNoticeShow(SaveNoticeShow show);
void showSaveNotice(const char* text1, const char* text2);
