// Background music: game track n is CD track n + 2 of the "cdaudio" device, played from its start
// to the start of the next track; the music window polls the device every 2 seconds and starts the
// track again when it has stopped, so that each piece loops.
#pragma once

#include "platform/media/mci.h"
#include "platform/win/types.h"

inline constexpr int kNoCDTrack = 15;
inline constexpr UINT_PTR kMusicTimerId = 7;
inline constexpr UINT kMusicPollMs = 2000;

// Plays game track n unless it is already the current track; only while the music setting is on,
// or when force is 1. A device that fails to take the time format or the play is closed again.
void playCDTrack(int n, int force);
// Plays n from its beginning, even when it is the current track.
void restartCDTrack(int n, int force);
// Stops and closes the device, when one is open; no track is current afterwards.
void stopCDAudio();
void stopBGM();
// Sets whether the music window restarts a stopped track; returns the previous value.
int setBGMRepeat(int value);
// 1 when the music window found the device neither playing nor paused; cleared when a track starts.
int isBGMStopped();

// The BGM test's names of game tracks 0 to 12 (cp932), null for any other number. Each is a whole
// terminated text: the longest fills all 18 bytes of its row and would otherwise run on into the
// next name.
inline constexpr int kBGMTrackNameCount = 13;
const char* bgmTrackName(int n);

// The music window's procedure (class "QorvMusicWindowClass", window slot 10): it owns the poll
// timer and closes the device when it goes.
LRESULT soundWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The state the procedures share, for tests.
MCIDEVICEID getCDDeviceId();
int getCurrentCDTrack();
// Back to no device, no track, not stopped, repeating (tests).
void resetCDMusicState();
