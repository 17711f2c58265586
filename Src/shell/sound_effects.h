// Wave effects by number, played without waiting; a new effect cuts off the one playing.
#pragma once

inline constexpr int kWaveEffectCount = 14;
// The effect that plays even with the sound-effect setting off.
inline constexpr int kAlwaysPlayedEffect = 13;

// The file of effect n, or null for the numbers that have none (0, 3 and 7) and those outside the
// table.
const char* waveEffectFile(int n);

// Plays effect n while the sound-effect setting is on (effect 13 always). The file is found as the
// sound layer finds it, relative to the current folder; a missing file plays nothing.
void playWaveSound(int n);
