// Wave effects: sndPlaySoundA plays a RIFF WAVE file (or an image in memory) once, without waiting;
// a new sound cuts off the one playing.
#pragma once

#include "platform/win/types.h"

inline constexpr UINT SND_SYNC = 0x0000; // taken as SND_ASYNC: nothing here waits for a sound
inline constexpr UINT SND_ASYNC = 0x0001;
inline constexpr UINT SND_NODEFAULT = 0x0002; // there is no default sound to fall back on anyway
inline constexpr UINT SND_MEMORY = 0x0004;    // the name points at a WAVE image in memory
inline constexpr UINT SND_NOSTOP = 0x0010;    // fail instead of cutting a sound that still plays
inline constexpr UINT SND_FILENAME = 0x00020000;

// Plays the sound; a null name stops the one playing. The file is found as named (relative to the
// current folder, without regard to case) or else in the data folder's "game/". FALSE, quietly,
// for a missing or unreadable file, a sound that is not PCM WAVE, or SND_NOSTOP while one plays.
BOOL sndPlaySoundA(const char* name, UINT flags);

namespace platform {
// Forgets the sound in play (tests).
void resetWaveSound();
} // namespace platform
