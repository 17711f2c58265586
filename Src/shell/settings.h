// The game's settings in its private ini file: the path, thin wrappers on the profile calls and one
// getter and setter for each setting of section "Enviroment". Settings are stored as option words
// and read from the file each time, so a change takes effect at the next read.
#pragma once

#include <string>

#include "platform/win/types.h"

// The ini file's path (cp932). Tests may point it elsewhere after makeIniPath.
extern std::string gIniPath;
// The ini file a run names for itself (cp932, absolute; --ini FILE or QORV_INI), which makeIniPath
// takes in place of the default; empty for the default.
extern std::string gChosenIniPath;

// The chosen ini file, else the program's name with the extension "ini", in the program's folder
// when it runs from the build tree, or in the player's configuration folder ($XDG_CONFIG_HOME/qorv/)
// when it is installed (PREFIX/bin beside PREFIX/share/qorv) or its folder cannot be written; also
// sets the help file names. An installed game never writes beside its program: when the
// configuration folder cannot be made or written either, the settings are held in memory for the
// run under the name kUnkeptSettingsName, and the run says so once on standard error and as a debug
// string (a headless run's log).
void makeIniPath(HINSTANCE instance);
// gIniPath when no folder keeps the settings.
inline constexpr const char* kUnkeptSettingsName = "(settings not kept)";
// Makes the file (a UTF-8 path, relative to the current folder or absolute) the run's ini file when
// the game can write it and answers empty; else keeps the choice as it was and answers why not. A
// missing file is made by the first setting written, as the default one is; its folder never is: a
// mistyped path is an error, not a new folder.
std::string chooseIniPath(const std::string& path);
// The ini path makeIniPath picks for a program path (cp932); empty when no folder keeps it.
std::string iniPathForProgram(const std::string& program);
// The ini file makeIniPath would pick for this program, named without making its folder.
std::string iniPathToShow();
const char* getHelpFileName();  // "QorvWin.hlp" once makeIniPath has run
const char* getGuideFileName(); // "HandBook.hlp" once makeIniPath has run

DWORD readIniString(const char* section, const char* key, const char* defaultValue, char* buffer, DWORD size);
[[nodiscard]] BOOL writeIniString(const char* section, const char* key, const char* value);
int readIniInt(const char* section, const char* key, int defaultValue);
[[nodiscard]] BOOL writeIniInt(const char* section, const char* key, LONG value);
// Remember what the next run only uses to look as this one left it (a window's place, a view's size,
// a switch of a list window): a write that fails costs nothing but that, as every reader falls back
// on its default, so these answer nothing.
void rememberIniString(const char* section, const char* key, const char* value);
void rememberIniInt(const char* section, const char* key, LONG value);

// 0 fast, 1 normal, 2 slow.
int getGameSpeed();
BOOL setGameSpeed(SHORT speed);
// 0 detailed, 1 standard, 2 simple, 3 none.
int getRealFightMode();
BOOL setRealFightMode(int mode);
// 0 all, 1 some, 2 none.
int getReportMode();
BOOL setReportMode(int mode);
int getStrMessPause();
BOOL setStrMessPause(int on);
int getTacMessPause();
BOOL setTacMessPause(int on);
// 0 fast, 1 normal, 2 slow; see getMessageWait.
int getStrMessSpeed();
BOOL setStrMessSpeed(int speed);
int getTacMessSpeed();
BOOL setTacMessSpeed(int speed);
int getMusicMode();
BOOL setMusicMode(int on);
int getSEMode();
BOOL setSEMode(int on);
int getWeatherMode();
BOOL setWeatherMode(SHORT mode);
int getSupportMode();
BOOL setSupportMode(int on);
int getScoutMode();
BOOL setScoutMode(int on);
int getEnemyFightMode();
BOOL setEnemyFightMode(int on);
// 0 every phase, 1 daily, 2 weekly, 3 monthly.
int getStrategyTurn();
BOOL setStrategyTurn(int turn);
// 1 the view follows the attack, 0 it stays.
int getDisplayFightMode();
BOOL setDisplayFightMode(int follow);

// Milliseconds a message stays up at a message speed: 500, 1500, else 3000.
int getMessageWait(int speed);
