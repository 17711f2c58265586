// Deployment scripts: text files that lay down a scenario's starting forces (fleets, squadrons,
// ships, air units, divisions, garrisons and aircraft stock) in the game database, read field by
// field with a small tokenizer.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>

#include "platform/win/types.h"

inline constexpr int kDeployScriptCount = 14;
// Script indexes with a difficulty rule of their own: every new troop starts untrained.
inline constexpr int kScriptEasy = 0;
inline constexpr int kScriptSuper = 3;

// A field holds at most this many bytes; the buffer takes one more for the NUL.
inline constexpr std::size_t kScriptFieldMax = 80;
using ScriptField = std::array<char, kScriptFieldMax + 1>;
inline constexpr std::size_t kScriptReadBuffer = 4096;

// The script file of menu row `index` (cp932: the Japanese names are converted to the names on
// disk when the file is opened); null outside 0-13.
const char* deployScriptFileName(int index);

// Reads script `index` (0-13, the menu's rows; the index also picks the difficulty rule) from the
// data folder and applies it to the game database. 1 when the script was read to its end
// (its END_MARK line); 0 for an index outside the menu, a script that cannot be found (reported)
// or one that ends without END_MARK (reported, and finished as if it had one).
[[nodiscard]] int runDeployScript(int index);

// The developer command's choice: the script menu, then runDeployScript on the chosen row.
// A cancelled menu does nothing.
void chooseDeployScript(HWND window);

// Reads the named script with the difficulty rule of the last chosen index and applies it; the
// result is runDeployScript's.
[[nodiscard]] int loadDeployScript(const char* fileName);

// The fields of a script, read through a 4096-byte buffer that `source` refills: it writes up to
// the span's size and returns the count, 0 at the end of the input.
class ScriptTokenizer {
  public:
    using Source = std::function<std::size_t(std::span<BYTE>)>;
    explicit ScriptTokenizer(Source source);

    // The next byte, or -1 once the source is used up.
    int next();

    // How the last field read ended: at a ",", at a line feed, or at the end of the input.
    enum class FieldEnd { Comma, LineFeed, Input };
    FieldEnd lastFieldEnd() const { return end_; }
    void setLastFieldEnd(FieldEnd end) { end_ = end; }

  private:
    FieldEnd end_ = FieldEnd::Input;
    Source source_;
    std::array<BYTE, kScriptReadBuffer> buffer_{};
    std::size_t size_ = 0;
    std::size_t at_ = 0;
    bool ended_ = false;
};

// The next field into out, NUL-terminated: fields end at "," or a line feed; carriage returns and
// double quotes are dropped; blanks and tabs are dropped before the first byte; ";" at the start
// of a field drops everything up to the next "," or line feed and the field goes on after it; a
// trail byte always belongs to its lead byte; bytes past 80 are dropped (whole characters) with
// one message box per field. 1 with a field; 0 when the input ended before any byte of a field
// (out is then empty). A field cut short by the end of the input is returned.
int readScriptToken(ScriptTokenizer& in, ScriptField& out);

// Applies a whole script from the tokenizer with the difficulty rule of script `index`: the
// grammar and the completion after END_MARK. The result is runDeployScript's for a script that
// could be opened.
int applyDeployScript(ScriptTokenizer& in, int index);
