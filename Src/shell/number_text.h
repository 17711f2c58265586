// Fixed-width number text for the game's tables and panels, and the full-width form of a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::uint32_t kNumZeroFill = 0x2000;  // leading zeros instead of blanks
inline constexpr std::uint32_t kNumZeroBlank = 0x4000; // a zero value shows as blanks only
inline constexpr std::uint32_t kNumGrouping = 0x8000;  // "," between groups of three digits

// Writes value right-aligned into field[0 .. width), with no terminator. Digits go from the right
// until the value is used up or the field is full, so the high digits of a value too wide are
// lost. A zero value is a single "0" in the last place with blanks in front, even with
// kNumZeroFill. A width of 0 or less writes nothing.
void formatNumDigits(std::uint32_t value, int width, char* field, std::uint32_t flags);

// formatNumDigits without the kNumZeroFill fill.
void formatNumDigitsNoPad(std::uint32_t value, int width, char* field, std::uint32_t flags);

// The full-width form of a cp932 text: double-byte characters are kept, every single-byte
// character becomes its double-byte form (ASCII, the space, half-width katakana with a following
// voiced or semi-voiced mark folded in where such a letter exists); bytes without a full-width
// form are left out. The conversion stops at the first NUL.
std::string convertStrFullWidth(std::string_view source);

// The same into a caller's buffer: never writes past target, never splits a double-byte
// character, and always ends the text with a NUL (when target has room for one). Returns the
// number of bytes written before the NUL; a result shorter than the full form means it was cut.
std::size_t convertStrFullWidth(std::span<char> target, std::string_view source);
