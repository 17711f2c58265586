// The game's random numbers: a 32-bit linear congruential generator with values 0..32767.
#pragma once

#include <cstdint>

// Seeds from the low 16 bits of the current time in seconds, or with the seed fixed for the run;
// called at start-up.
void seedRandom();
// A run whose draws must repeat (a scripted headless run given --seed) fixes the seed that
// seedRandom takes instead of the time.
void fixStartSeed(std::uint32_t seed);

// lo + r mod (hi - lo + 1) with r the generator's next value. When hi - lo + 1 wraps to 0 in
// 16 bits the modulus is 65535. Bounds given the wrong way round are swapped, so the result
// always lies between them.
int getRandomRange(int lo, int hi);

// The generator's state, so that tests and saved games can fix and read it.
void setRandomSeed(std::uint32_t seed);
std::uint32_t getRandomSeed();

// The generator's next raw value, 0..32767.
int nextRandomValue();

// A test's stand-in for getRandomRange's draws (null puts the generator back): it answers every
// draw with the range asked.
using RandomRangeHook = int (*)(int lo, int hi);
void setRandomRangeHookForTest(RandomRangeHook hook);
