// The run-length code of the game's save blocks and data containers. A literal is one unit; a run
// is the value twice followed by a count unit giving the run's whole length. Units are bytes
// (mode 0) or little-endian 16-bit words (mode 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr int kRunLengthBytes = 0;
inline constexpr int kRunLengthWords = 1;

// Packs size bytes of in into out (which must hold size bytes). Returns the packed length in
// bytes, or 0 when packing gains nothing (out then holds a copy of the input), the mode is
// unknown, or a word-form input has an odd size (the odd byte could not be coded).
int packRunLength(void* out, const void* in, int mode, int size);

// Unpacks packedLen bytes of code into out, never writing past limit bytes (-1: no limit).
// Returns the number of units written (bytes, or words in the word form). The decoder never reads
// past packedLen bytes (packedLen / 2 words in the word form).
int unpackRunLengthLimited(void* out, const void* in, int mode, int packedLen, int limit);
int unpackRunLength(void* out, const void* in, int mode, int packedLen);

// The same coder over spans, with the detail loaders need to tell a sound code from a damaged one.
struct RunLengthDecoded {
    std::size_t units = 0;    // units written
    std::size_t consumed = 0; // packed units read
    bool truncated = false;   // stopped at the output's end with code left over, or a run lacks its count
};

// Returns the packed length in bytes, 0 when packing gains nothing (see packRunLength). out must
// hold in.size() bytes.
std::size_t encodeRunLength(std::span<std::uint8_t> out, std::span<const std::uint8_t> in, int mode);
RunLengthDecoded decodeRunLength(std::span<std::uint8_t> out, std::span<const std::uint8_t> in, int mode);
