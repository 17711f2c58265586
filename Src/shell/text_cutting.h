// Cutting the game's fixed-width cp932 texts to a byte limit without splitting a character.
#pragma once

#include <string>

#include "platform/win/types.h"

// The bytes of text to keep within limit bytes: the whole text when its NUL comes before the limit;
// otherwise the start of the last run of blanks (" " or the full-width "　") before the limit, or
// the limit itself when there is none. Double-byte characters are stepped over whole, and one that
// the limit would split is left out, so the result never ends inside a character. Reads no byte
// at or past the limit, so a fixed-width field needs no terminator.
int breakTextLine(const char* text, int limit);
// A fixed-width name field (size bytes, no terminator needed) as text: up to its NUL, or cut as
// breakTextLine cuts it; empty for a null field.
std::string nameFieldText(const BYTE* field, int size);
// Cuts the text in place (writes a NUL) after the last whole character ending at or before limit
// bytes; returns the length kept. The buffer must hold limit + 1 bytes when the text is longer.
int cutTextToLimit(char* text, int limit);
