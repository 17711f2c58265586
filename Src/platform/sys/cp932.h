// Japanese text in the game is cp932 (Shift_JIS with the Windows extensions). These helpers keep
// double-byte characters whole and convert to Unicode only where text meets the outside world.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// True for the first byte of a double-byte character (0x81–0x9F, 0xE0–0xFC).
constexpr bool isCp932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The length of the longest prefix of text, at most maxBytes long, that does not split a
// double-byte character. A lead byte at the very end of text counts as a whole character.
std::size_t cp932CutLength(std::string_view text, std::size_t maxBytes);

// Conversions; a byte sequence that cannot be converted becomes "?" and conversion goes on.
std::string cp932ToUtf8(std::string_view cp932);
std::string utf8ToCp932(std::string_view utf8);

// The cp932 form of a UTF-8 literal in the source, converted once and kept for the whole run, so
// that the game's texts stay readable in the code: sj("デイスクエラー").
const char* sj(std::string_view utf8);
