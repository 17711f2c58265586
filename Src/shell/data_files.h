// The game's files: the install paths, the data-file lookup and the plain handle functions whose
// failures go to the disk error box (retry, or end the game).
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

class FwString;

// Reads "dstpath" and "srcpath" of the game's registry key; missing values leave a path empty.
// Always 1.
int readInstallPaths();
// The install paths read at start-up (cp932, normally ending in a slash); "" before.
const char* getSrcPath();
const char* getDstPath();
// Back to "" as before start-up read them (tests).
void forgetInstallPaths();
void makeDstPath(FwString& out);
void makeSrcPath(FwString& out);

// folder + name with exactly one separator between them; name alone when folder is empty.
std::string joinDataPath(std::string_view folder, std::string_view name);

// 1 when the name (wildcards allowed) names something on disk.
int existFile(const char* name);
// Where the file layer looks for a file it is asked to read: as named when that is on disk, else in
// the data folder's game/ (whether it is there or not).
std::string dataFilePath(const char* name);
// Where the file layer finds a game file: as named, else in the data folder (where the scenarios
// and their prepared games lie); empty when it is in neither. Looked for without the disk error
// box, whose other answers end the game.
std::string findGameFile(const char* fileName);

// While one lives, a failure of the handle functions below goes back to the caller instead of to
// the disk error box: open gives 0, read a count of 0 (and so does every later read of that file),
// write 0, seek INVALID_SET_FILE_POINTER, and close 0 (a file being written then never replaces
// its target: its temporary file is removed). The save and load passes refuse with a notice, and
// the game goes on.
class QuietDiskErrors {
  public:
    QuietDiskErrors();
    ~QuietDiskErrors();
    QuietDiskErrors(const QuietDiskErrors&) = delete;
    QuietDiskErrors& operator=(const QuietDiskErrors&) = delete;
};

// mode 1: write a new version of name. The data goes to a file beside it and replaces name only
// when closeDataFile completes, so the old file survives a failed or abandoned save; a missing
// file is created. Any other mode: read name, found as given or else under srcpath + "game/".
// A failure shows the box with the caller's name; retry tries again, the other answers end the game.
// Returns 1 with the handle in *out.
[[nodiscard]] int openDataFile(HANDLE* out, const char* name, int mode);
// The bytes read: count, or fewer at the end of the file. Callers that need the whole count must
// check it: a short count means the file is too short.
DWORD readDataFile(HANDLE file, void* buffer, DWORD count);
// Writes all count bytes; retry writes them again from the same place. Returns 1.
[[nodiscard]] int writeDataFile(HANDLE file, const void* buffer, DWORD count);
// origin 0 from the start, 1 from the current position, any other from the end; the new position.
DWORD seekDataFile(HANDLE file, LONG distance, int origin);
// Closes; a file opened with mode 1 then replaces its target. Returns 1 (0 only while quiet, when a
// file being written could not be finished and was dropped: GetLastError then says why).
[[nodiscard]] int closeDataFile(HANDLE file);
// Closes a file opened with mode 1 without replacing its target (a save given up; GetLastError why).
void discardDataFile(HANDLE file);
// Removes a scratch file of the game's own: an unfinished save's ".tmp", a copy kept aside as
// ".undo". One that cannot be removed stays behind unreported: nothing reads it, and the next use
// of its name writes it over, so nothing is lost.
void removeScratchFile(const char* name);

// Whether the data file, found as openDataFile finds it, differs from its manifest line: compared
// now when it was not compared yet or has changed since, and named in a box when found so. A reader
// that opened the file checks this before it reads, so that a damaged file is named once, by the
// manifest, not again by it.
[[nodiscard]] bool dataFileDamaged(const char* name);
// Names a data file that could not be opened (while quiet): missing, or something in its place
// that cannot be read (a folder, a named pipe, a file the player may not read).
void reportUnopenedDataFile(const char* name);
// 1 when the data file opens and matches its manifest line; else 0, with the file named in one box
// by the manifest. A file that cannot be opened goes to the disk error box (retry, or the game
// ends), or, while failures are quiet, is named as missing or unreadable.
[[nodiscard]] int holdDataFile(const char* name);

// Reads exactly count bytes from the start of the file into buffer: count, or 0 with the buffer
// untouched when the file is shorter or empty.
[[nodiscard]] DWORD loadWholeFile(const char* name, void* buffer, DWORD count);
// Reads at most count bytes; a shorter file fills only the front of the buffer. The bytes read.
[[nodiscard]] DWORD loadFileUpTo(const char* name, void* buffer, DWORD count);
// Replaces the file with count bytes (making it when missing). 1 on success.
[[nodiscard]] int saveWholeFile(const char* name, const void* buffer, DWORD count);

// The abort/retry/ignore box captioned "デイスクエラー" over the main window. Retry returns 4; abort
// and ignore drop every unfinished save and end the game.
int diskErrorBox(const char* text);
