// The event assembler: a scenario's event scripts, written in a source syntax of ours
// (content/events/README.md), made into the game's event file (".evt") and text table (".msg"),
// and an event file listed back as source.
//
// Source: one statement a line; ';' starts a comment. A line may begin with a label ("name:").
//
//     include "file.evs"          the file's statements here (its path relative to this file)
//     event TRIGGER               an entry of the trigger whose script starts here
//     entry TRIGGER LABEL         an entry whose script starts at the label
//     MNEMONIC OPERAND, ...       one instruction (commas or spaces between operands)
//     db BYTE, ...                bytes as they stand
//
// Triggers: day_start, diplomacy, after_battle, monthly, map_entry (or 0 to 4). Operands are
// numbers (decimal or 0x hex), texts ("inline, in UTF-8" or #N for text N), countries by keyword
// (japan, usa, britain, germany, ussr, netherlands, australia, thailand, india, china, none),
// bases by code, commanders and speakers by name, comparisons (== != > < >= <=), relations
// (alliance, neutral, ceasefire, war), dates (YYYY-MM-DD; MM-DD for the annual test), base lists
// in brackets, and the skip targets of a condition: a label further on, `next` (no skip) or +N.
// Where a number stands, unit(NAME), base(CODE), commander(NAME), country(KEYWORD) and
// speaker(NAME) give that record's number.
//
// Texts 0 and 1 of the table stay the scenario's title and introduction; the inline texts follow
// in the order they are first used, each stored once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace evasm {

// The records the source names, with their numbers. Names are UTF-8.
struct Names {
    std::map<std::string, int, std::less<>> bases;      // by three-letter code
    std::map<std::string, int, std::less<>> commanders; // by full name, and by surname when it is one's only
    std::map<std::string, int, std::less<>> unitTypes;  // by name
    std::map<std::string, int, std::less<>> speakers;   // by name
};

// Reads the world and unit tables of the content folder (world/bases.tsv, world/commanders.tsv,
// units/*.tsv) and the game's speaker names. False, with the reason, when a table is missing or
// wrong.
bool loadNames(const std::filesystem::path& contentDir, Names& out, std::string& error);

// The title and introduction (UTF-8) of the scenario whose file stem the source bears
// ("scen002.evs" for "scen002.scn"), from world/scenarios.tsv; two empty texts for a source that
// belongs to no scenario. False, with the reason, when the table cannot be read or a text has no
// cp932 form.
bool scenarioTexts(const std::filesystem::path& contentDir, const std::filesystem::path& source,
                   std::vector<std::string>& cp932, std::string& error);

// Reads a source file; false when it cannot be read.
using SourceReader = std::function<bool(const std::filesystem::path& path, std::string& text)>;
// Reads files from the disk.
SourceReader diskReader();

struct Output {
    std::vector<std::uint8_t> events; // the event file
    std::vector<std::uint8_t> texts;  // the text table
};

// Assembles the source file. firstTexts (cp932) open the text table. False when there were errors:
// each is "file:line: reason", every one found listed.
bool assemble(const std::filesystem::path& source, const SourceReader& read, const Names& names,
              std::span<const std::string> firstTexts, Output& out, std::vector<std::string>& errors);
// The same for a source given as text; name stands for its file in messages and includes.
bool assembleText(std::string_view text, const std::filesystem::path& name, const SourceReader& read,
                  const Names& names, std::span<const std::string> firstTexts, Output& out,
                  std::vector<std::string>& errors);

// Lists an event file as source that assembles to the same bytes: entries first, then every
// instruction with its operands by name where the names tell them apart, the texts inline when
// the text table is given. False, with the reason, when the file is not an event file the game
// would take.
bool disassemble(std::span<const std::uint8_t> events, const std::vector<std::uint8_t>* texts,
                 const Names& names, std::string& out, std::string& error);

// The mnemonics of opcodes 0 to 50, in opcode order.
std::vector<std::string_view> mnemonics();

} // namespace evasm
