/*
 * Looks up each effect number's wave file in a fixed table and plays it without waiting. The
 * sound-effect setting silences every effect except kAlwaysPlayedEffect, and numbers without a
 * file play nothing.
 */
#include "shell/sound_effects.h"

#include "platform/media/wave_sound.h"
#include "shell/settings.h"

namespace {

constexpr const char* kWaveFiles[kWaveEffectCount] = {
    nullptr, "BGE02.KTQ", "BGE03.KTQ", nullptr,     "BGE05.KTQ", "BGE06.KTQ", "BGE07.KTQ",
    nullptr, "BGE06.KTQ", "BGE10.KTQ", "BGE11.KTQ", "BGE12.KTQ", "BGE13.KTQ", "BGE14.KTQ",
};

} // namespace

const char* waveEffectFile(int n) {
    if (n < 0 || n >= kWaveEffectCount) return nullptr;
    return kWaveFiles[n];
}

void playWaveSound(int n) {
    if (getSEMode() == 0 && n != kAlwaysPlayedEffect) return;
    if (const char* file = waveEffectFile(n)) sndPlaySoundA(file, SND_ASYNC);
}
