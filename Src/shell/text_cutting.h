// Cutting the game's fixed-width cp932 texts to a byte limit without splitting a character.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

// The bytes of text to keep within limit bytes: the whole text when its NUL comes before the limit;
// otherwise the start of the last run of blanks (" " or the full-width "　") before the limit, or
// the limit itself when there is none. Double-byte characters are stepped over whole, and one that
// the limit would split is left out, so the result never ends inside a character. Reads no byte
// at or past the limit, so a fixed-width field needs no terminator.
int breakTextLine(const char* text, int limit);
// The text without the blanks (" " or the full-width "　") that pad it to its fixed width at the
// end. Double-byte characters are stepped over whole, so no trail byte is taken for a blank.
std::string_view withoutPadding(std::string_view text);
// A fixed-width name field (size bytes, no terminator needed) as text to show or to compose: up to
// its NUL, or cut as breakTextLine cuts it, without its padding; empty for a null field. The field
// itself keeps its width.
std::string nameFieldText(const BYTE* field, int size);
// Cuts the text in place (writes a NUL) after the last whole character ending at or before limit
// bytes; returns the length kept. The buffer must hold limit + 1 bytes when the text is longer.
int cutTextToLimit(char* text, int limit);
