// The movie and sound readers on arbitrary bytes: a movie they accept has whole frames, decodes the
// same a frame at a time in any order, and reads back the same after being written again; the sound
// checks never read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/media/audio_formats.h"
#include "platform/media/avi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    platform::parseWave(bytes);
    platform::oggVorbisLengthMs(bytes);

    platform::AviMovie movie;
    if (platform::readAvi(bytes, movie) != platform::AviError::None) {
        if (!movie.frames.empty()) std::abort();
        return 0;
    }
    if (movie.width <= 0 || movie.height <= 0 || movie.frames.empty() || movie.microsecondsPerFrame == 0)
        std::abort();
    for (const auto& frame : movie.frames)
        if (frame.size() != static_cast<std::size_t>(movie.width) * movie.height) std::abort();
    if (static_cast<long long>(movie.width) * movie.height * static_cast<long long>(movie.frames.size()) >
        1 << 18)
        return 0;
    // Frames decoded one at a time, backwards and then forwards, are the frames read whole.
    platform::AviFrames shown;
    if (shown.open({data, data + size}) != platform::AviError::None ||
        shown.frameCount() != movie.frames.size())
        std::abort();
    for (std::size_t n = movie.frames.size(); n-- > 0;)
        if (shown.frame(n) != movie.frames[n]) std::abort();
    for (std::size_t n = 0; n < movie.frames.size(); ++n)
        if (shown.frame(n) != movie.frames[n]) std::abort();
    for (bool rle : {false, true}) {
        platform::AviMovie back;
        if (platform::readAvi(platform::aviFileBytes(movie, rle), back) != platform::AviError::None)
            std::abort();
        if (back.frames != movie.frames) std::abort();
    }
    return 0;
}
