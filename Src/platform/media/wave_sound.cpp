/*
 * Plays one WAVE sound at a time through the backend. gWaveEnd holds the tick at which the current
 * sound ends, and each call compares it with the current tick to decide whether a sound still
 * plays, stopping it first or, under SND_NOSTOP, refusing. Images come from a file or from memory,
 * and either must parse as WAVE.
 */
#include "platform/media/wave_sound.h"

#include <limits>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/media/audio_formats.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/sys/registry.h"

namespace {

// When the sound now playing ends, on the backend's clock.
std::uint64_t gWaveEnd = 0;

bool readWaveFile(const char* name, std::vector<std::uint8_t>& out) {
    if (platform::readWholeFile(platform::resolvePath(name), out)) return true;
    // The fallback is the data folder's path, converted to cp932 so that it joins the cp932 name,
    // with game/ added.
    const std::string inData = utf8ToCp932(platform::defaultSrcPath()) + "game/" + name;
    return platform::readWholeFile(platform::resolvePath(inData.c_str()), out);
}

} // namespace

BOOL sndPlaySoundA(const char* name, UINT flags) {
    auto& backend = platform::currentBackend();
    const std::uint64_t now = backend.ticks();
    if (name == nullptr) {
        if (gWaveEnd > now) backend.stopWave();
        gWaveEnd = 0;
        return TRUE;
    }
    if ((flags & SND_NOSTOP) && gWaveEnd > now) return FALSE;

    std::vector<std::uint8_t> bytes;
    std::span<const std::uint8_t> image;
    auto event = platform::mediaEvent(platform::MediaEvent::Kind::Wave);
    if (flags & SND_MEMORY) {
        // The image says how long it is: read its RIFF header first, then as much as it claims.
        const auto* p = reinterpret_cast<const std::uint8_t*>(name);
        const std::uint32_t riff =
            p[4] | (p[5] << 8) | (p[6] << 16) | (static_cast<std::uint32_t>(p[7]) << 24);
        // The claimed size is capped at 64 MiB. The span is the 8-byte RIFF header plus that size,
        // so a size of 36 gives 44 bytes.
        if (p[0] != 'R' || p[1] != 'I' || p[2] != 'F' || p[3] != 'F' || riff > (64u << 20)) return FALSE;
        image = std::span<const std::uint8_t>(p, 8 + static_cast<std::size_t>(riff));
        event.name = "(memory)";
    } else {
        if (!readWaveFile(name, bytes)) return FALSE;
        image = bytes;
        event.name = name;
    }
    auto format = platform::parseWave(image);
    if (!format) return FALSE;
    event.lengthMs = format->lengthMs();
    if (gWaveEnd > now) backend.stopWave();
    backend.playWave(event, image);
    // A 250 ms sound started at tick 1000 ends at 1250, so a later call at tick 1249 still sees it
    // playing.
    gWaveEnd = now + event.lengthMs;
    return TRUE;
}

namespace platform {
void resetWaveSound() {
    gWaveEnd = 0;
}
} // namespace platform
