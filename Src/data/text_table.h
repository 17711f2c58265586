// The scenario's text table: numbered NUL-terminated cp932 texts that the event scripts show.
// File: u16 count, u16 block size, then the block: count u16 offsets followed by the texts, each
// offset counted from the first byte after the offsets.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A parsed table: the block as stored, checked only for its outline; each text is checked when
// it is asked for.
struct TextTable {
    std::uint16_t count = 0;
    std::vector<std::uint8_t> block;
};

// Parses a whole text file. False when it is shorter than its header says or the offsets do not
// fit in the block; out is then empty. Bytes after the block are ignored.
[[nodiscard]] bool parseTextTable(std::span<const std::uint8_t> file, TextTable& out);

// Builds a text file from cp932 texts (each stored with its NUL), for the content tools. False
// when the texts do not fit the format's 16-bit count and size, or a text holds a NUL.
bool encodeTextTable(std::span<const std::string> texts, std::vector<std::uint8_t>& out);

// Text k of a parsed table. A number outside the table, an offset outside the block or a text
// with no NUL before the block's end gives the empty text, never a pointer past the block.
const char* textTableEntry(const TextTable& table, int k);

// The game's text table, one at a time, loaded and freed with the scenario's event table.
// Reads the named data file (the data-file lookup and disk error boxes apply). 1 on success; a
// damaged file is reported with showErrorMessage and leaves the table empty (0).
[[nodiscard]] int loadTextTable(const char* fileName);
// Reads the file named by the current scenario record.
[[nodiscard]] int loadTextTable();
// 1 when the current scenario record names no text table, or its file is there and reads whole;
// else 0, with the file reported. The loaded table, if any, is left as it was: a new game and a
// load check the file before the game that needs it starts, the texts are read when shown.
int checkScenarioTextTable();
// Text k of the loaded table; the empty text when k is out of range or the entry is damaged.
const char* getTextEntry(int k);
void freeTextTable();
