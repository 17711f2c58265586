/*
 * Translates a line-based event script into the binary event table plus its text table, and lists
 * such a table back as source that assembles to the same bytes. The Assembler works in two passes.
 * The first pass reads lines, follows includes, fixes each statement's address and records labels.
 * `finish` then encodes every statement once all labels are known, writes the entry records ahead
 * of the code and encodes the texts. The Lister walks the script bytes to mark skip targets and
 * entry starts as labels, then prints instructions, or `db` lines where an instruction cannot be
 * written back exactly. Both sides share `kInstructions` and the keyword tables, and a
 * compile-time check ties that table to the interpreter's `kEventOperandBytes`.
 */
#include "tables/event_assembler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "data/runtime_state.h"
#include "data/text_table.h"
#include "data/unit_types.h"
#include "flow/event_table.h"
#include "platform/sys/cp932.h"
#include "tables/source_table.h"
#include "tables/unit_tables.h"
#include "tables/world_tables.h"

namespace evasm {

namespace {

// ---- the instruction set ----

enum class Kind : std::uint8_t {
    // Each kind fixes both how an operand token is parsed and how many bytes it takes in the
    // encoding, as `sizeOf` gives.
    U8,        // a number 0-255
    U16,       // a number 0-65535
    S8,        // a number -128-127
    Text,      // a text of the table (u16)
    Speaker,   // a speaker (u8)
    Country,   // a country (u8)
    Base,      // a base (u8)
    Commander, // a commander (u8)
    Cmp,       // a comparison code (u8)
    Relation,  // a relation (u8)
    Date,      // year from 1925, month, day (3 bytes)
    MonthDay,  // month, day (2 bytes)
    Target,    // a skip (u8)
    Bases12,   // a count and 12 bases
    Bases35,   // a count and 35 bases
};

// The width of an operand in bytes. The list kinds take one count byte plus one byte for every
// slot of the list's room, whether used or not.
constexpr int sizeOf(Kind k) {
    switch (k) {
    case Kind::U16:
    case Kind::Text:
    case Kind::MonthDay:
        return 2;
    case Kind::Date:
        return 3;
    case Kind::Bases12:
        return 1 + kNoForcesBases;
    case Kind::Bases35:
        return 1 + kHeldBases;
    default:
        return 1;
    }
}

// The most operands any instruction takes: `if_since` has seven.
constexpr int kMaxOperands = 7;

// One entry of the instruction set: its source mnemonic and, in order, the kinds of its operands;
// only the first `count` of `kinds` are used.
struct Instruction {
    std::string_view mnemonic;
    std::array<Kind, kMaxOperands> kinds{};
    int count = 0;

    constexpr Instruction(std::string_view m, std::initializer_list<Kind> k) : mnemonic(m) {
        for (Kind kind : k)
            kinds[static_cast<std::size_t>(count++)] = kind;
    }
    // Adds up the operand widths. For example, `if_date` is Cmp 1 + Date 3 + Target 1 + Target 1 =
    // 6 bytes after the opcode.
    constexpr int operandBytes() const {
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += sizeOf(kinds[static_cast<std::size_t>(i)]);
        return n;
    }
};

using K = Kind;
// The position of an entry is its opcode byte, so reordering the entries changes the encoding.
// Both the assembler and the lister index this table by opcode. Conditional instructions end in
// two Target bytes, which `Lister::sweep` reads as the last two bytes.
constexpr std::array<Instruction, kEventOpcodeCount> kInstructions = {{
    {"end", {}},
    {"message", {K::Text}},
    {"pause", {}},
    {"if_date", {K::Cmp, K::Date, K::Target, K::Target}},
    {"ask", {K::Text, K::Target, K::Target}},
    {"nop5", {}},
    {"nop6", {}},
    {"portrait", {K::Speaker, K::Text}},
    {"titled", {K::Text, K::Text}},
    {"diplomacy", {K::Country, K::Country, K::Relation}},
    {"set_flag", {K::U16}},
    {"clear_flag", {K::U16}},
    {"if_flag", {K::U16, K::Target, K::Target}},
    {"if_owner", {K::Base, K::Country, K::Target, K::Target}},
    {"if_no_forces", {K::Bases12, K::Target, K::Target}},
    {"if_relation", {K::Country, K::Country, K::Cmp, K::Relation, K::Target, K::Target}},
    {"confidence", {K::Country, K::Country, K::S8}},
    {"add_spoints", {K::Country, K::U16}},
    {"skip", {K::Target}},
    {"if_confidence", {K::Country, K::Country, K::Cmp, K::U8, K::Target, K::Target}},
    {"if_since", {K::U8, K::Cmp, K::U8, K::U8, K::U8, K::Target, K::Target}},
    {"president", {K::Country, K::Commander}},
    {"copy_buildings", {K::Base, K::Base}},
    {"nop23", {}},
    {"if_president", {K::Country, K::Commander, K::Target, K::Target}},
    {"if_commander", {K::Commander, K::Cmp, K::U8, K::Target, K::Target}},
    {"if_taken_by", {K::Base, K::Country, K::Target, K::Target}},
    {"if_taken", {K::Base, K::Target, K::Target}},
    {"capital", {K::Country, K::Base}},
    {"if_taken_by_enemy", {K::Base, K::Country, K::Target, K::Target}},
    {"if_friendly", {K::Base, K::Country, K::Target, K::Target}},
    {"if_annual", {K::Cmp, K::MonthDay, K::Target, K::Target}},
    {"hand_over", {K::Base, K::Country}},
    {"reinforcements", {}},
    {"mystery_fleet", {}},
    {"mark_date", {K::U8}},
    {"picture", {K::U8}},
    {"close_picture", {}},
    {"add_mpoints", {K::Country, K::S8}},
    {"if_spoints", {K::Country, K::Cmp, K::U16, K::Target, K::Target}},
    {"count_event", {}},
    {"if_counter", {K::Cmp, K::U8, K::Target, K::Target}},
    {"if_main_fleet_at", {K::Base, K::Target, K::Target}},
    {"map_music", {}},
    {"sound", {}},
    {"if_admiral", {K::Target, K::Target}},
    {"message2", {K::Text}},
    {"if_bases", {K::Country, K::Cmp, K::U16, K::Target, K::Target}},
    {"if_holds", {K::U8, K::Bases35, K::Target, K::Target}},
    {"if_spoints_lead", {K::Country, K::Country, K::Cmp, K::U16, K::Target, K::Target}},
    {"plan_step", {}},
}};

// The source syntax and the interpreter agree on every instruction's length.
constexpr bool lengthsAgree() {
    // Compares every entry's summed operand widths with the interpreter's table; the static_assert
    // below turns any mismatch into a compile error.
    for (std::size_t op = 0; op < kInstructions.size(); ++op)
        if (kInstructions[op].operandBytes() != kEventOperandBytes[op]) return false;
    return true;
}
static_assert(lengthsAgree());

// A keyword's index is the byte it encodes to, so `none` stands for 10.
constexpr std::array<std::string_view, 11> kCountryKeywords = {
    "japan",     "usa",      "britain", "germany", "ussr", "netherlands",
    "australia", "thailand", "india",   "china",   "none"};
// The index is the trigger byte stored in an entry record.
constexpr std::array<std::string_view, kEventTriggerTypes> kTriggerKeywords = {
    "day_start", "diplomacy", "after_battle", "monthly", "map_entry"};
// The index is the comparison code, so `>=` encodes as 4.
constexpr std::array<std::string_view, 6> kCmpSymbols = {"==", "!=", ">", "<", ">=", "<="};
constexpr std::array<std::string_view, 4> kRelationKeywords = {"alliance", "neutral", "ceasefire", "war"};

// Linear search giving a word's position in the table, or nothing when it is absent.
template <std::size_t N>
std::optional<int> indexIn(const std::array<std::string_view, N>& words, std::string_view w) {
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == w) return static_cast<int>(i);
    return std::nullopt;
}

// The opcode of a mnemonic by linear search over the table; an unknown mnemonic gives nothing.
std::optional<int> opcodeOf(std::string_view mnemonic) {
    for (std::size_t op = 0; op < kInstructions.size(); ++op)
        if (kInstructions[op].mnemonic == mnemonic) return static_cast<int>(op);
    return std::nullopt;
}

// ---- lines and tokens ----

struct Token {
    // For a quoted token this is the text without its quotes and with escapes resolved. `quoted`
    // keeps a text `"42"` apart from the number 42.
    std::string text;
    bool quoted = false;
};

// A comma separates tokens just as a space does, so `a, b` and `a b` give the same tokens. `\r` is
// dropped so lines ending in CRLF read like LF lines.
bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

// The tokens of a line up to its comment; false, with the reason, for an unterminated text or an
// escape the syntax does not know.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (isSeparator(c)) {
            ++i;
            continue;
        }
        // A `;` starts a comment only outside quotes, because the quoted branch consumes its own
        // characters.
        if (c == ';') break;
        // A bracket is a token of its own even when written against a word, so `[a` gives `[` and
        // `a`.
        if (c == '[' || c == ']') {
            out.push_back({std::string(1, c), false});
            ++i;
            continue;
        }
        if (c == '"') {
            Token t{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    t.text.push_back(d);
                    continue;
                }
                // A backslash at the very end of the line leaves `closed` false, so the line is
                // reported as a text without its closing quote.
                if (i >= line.size()) break;
                const char e = line[i++];
                if (e == '"' || e == '\\')
                    t.text.push_back(e);
                else if (e == 'n')
                    t.text.push_back('\n');
                else {
                    error = std::string("unknown escape \\") + e + " in a text";
                    return false;
                }
            }
            if (!closed) {
                error = "a text without its closing quote";
                return false;
            }
            out.push_back(std::move(t));
            continue;
        }
        // A bare word runs until a separator, `;`, a bracket or a quote, so `foo"bar"` gives the
        // word `foo` and the text `bar`.
        std::size_t end = i;
        while (end < line.size() && !isSeparator(line[end]) && line[end] != ';' && line[end] != '[' &&
               line[end] != ']' && line[end] != '"')
            ++end;
        out.push_back({std::string(line.substr(i, end - i)), false});
        i = end;
    }
    return true;
}

// A label name starts with a letter or underscore and continues with letters, digits or
// underscores.
bool isLabelName(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// A `0x` or `0X` prefix with at least one digit after it reads the rest as hexadecimal; anything
// else is read as decimal.
std::optional<long long> parseNumber(std::string_view s) {
    long long v = 0;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        if (!tables::parseInteger(s.substr(2), v, 16)) return std::nullopt;
        return v;
    }
    if (!tables::parseInteger(s, v, 10)) return std::nullopt;
    return v;
}

// ---- the assembler ----

struct Statement {
    // Bytes is a `db` line. Event and Entry define entry records and take no script bytes, so
    // their size stays 0.
    enum class Type : std::uint8_t { Instruction, Bytes, Event, Entry };
    Type type = Type::Instruction;
    int opcode = 0;
    std::vector<Token> operands;
    std::string where; // "file:line"
    // The offset in the script code where this statement's bytes begin, fixed during the first
    // pass.
    int address = 0;
    // The number of script bytes: 1 plus the operand bytes for an instruction, one byte per
    // operand for `db`, and 0 for event and entry.
    int size = 0;
};

constexpr int kMaxIncludeDepth = 16;
// The scenario's title and introduction open every text table.
constexpr int kFirstTexts = 2;
// Once this many errors are gathered, `fail` drops further messages and `readFile` stops reading
// lines.
constexpr std::size_t kMaxErrors = 100;

// Gathers statements in the first pass and encodes them in `finish`. Labels may therefore refer
// forward, since every address is known before any operand is encoded. Errors accumulate in the
// caller's vector instead of stopping at the first one.
class Assembler {
  public:
    // The first texts go into the table first, so inline texts are numbered after them. An inline
    // text equal to one of them reuses that number.
    Assembler(const SourceReader& read, const Names& names, std::span<const std::string> firstTexts,
              std::vector<std::string>& errors)
        : read_(read), names_(names), errors_(errors) {
        for (const std::string& t : firstTexts)
            texts_.push_back(t);
    }

    // Lines are numbered from 1 for messages. An included file appears under the name written in
    // its include statement.
    void readFile(const std::filesystem::path& path, const std::string& shownName, std::string_view text,
                  int depth) {
        int lineNo = 0;
        for (std::string_view line : tables::splitLines(text)) {
            ++lineNo;
            statement(path, shownName + ":" + std::to_string(lineNo), line, depth);
            if (errors_.size() >= kMaxErrors) return;
        }
    }

    // Second pass. The output is a u16 entry count and a u16 body size, both low byte first, then
    // one 3-byte record per entry (trigger, then u16 start), then the code. For example, 2 entries
    // and 40 bytes of code give a body of 46 bytes and a 50-byte file. Entry starts are offsets
    // into the code, not into the body.
    bool finish(Output& out) {
        for (Statement& s : statements_)
            encode(s);
        const std::size_t body = 3 * entries_.size() + code_.size();
        if (body > kEventTableSize)
            fail("", "the event table needs " + std::to_string(body) + " bytes, more than " +
                         std::to_string(kEventTableSize));
        // Any error from either pass leaves `out` untouched.
        if (!errors_.empty()) return false;
        out.events.clear();
        const auto put16 = [&](std::size_t v) {
            out.events.push_back(static_cast<std::uint8_t>(v));
            out.events.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        put16(entries_.size());
        put16(body);
        for (const auto& [trigger, start] : entries_) {
            out.events.push_back(static_cast<std::uint8_t>(trigger));
            put16(static_cast<std::size_t>(start));
        }
        out.events.insert(out.events.end(), code_.begin(), code_.end());
        // A failure of the text table encoding is reported as more texts than the table holds.
        if (!encodeTextTable(texts_, out.texts)) {
            fail("", "more texts than a text table holds");
            return false;
        }
        return true;
    }

  private:
    // An empty `where` gives the bare reason, used for errors of the whole file.
    void fail(const std::string& where, const std::string& why) {
        if (errors_.size() < kMaxErrors) errors_.push_back(where.empty() ? why : where + ": " + why);
    }

    // First pass for one line. A leading unquoted token ending in `:` defines a label at the
    // current address, which is where the next bytes go even when the line holds nothing else. A
    // name defined twice is refused.
    void statement(const std::filesystem::path& file, const std::string& where, std::string_view line,
                   int depth) {
        std::vector<Token> tokens;
        std::string why;
        if (!tokenize(line, tokens, why)) return fail(where, why);
        std::size_t at = 0;
        if (!tokens.empty() && !tokens[0].quoted && tokens[0].text.size() > 1 &&
            tokens[0].text.back() == ':') {
            const std::string name = tokens[0].text.substr(0, tokens[0].text.size() - 1);
            if (!isLabelName(name)) return fail(where, "\"" + name + "\" is not a label name");
            if (!labels_.emplace(name, address_).second)
                return fail(where, "label " + name + " is defined twice");
            at = 1;
        }
        if (at >= tokens.size()) return;
        const Token& head = tokens[at];
        std::vector<Token> rest(tokens.begin() + static_cast<std::ptrdiff_t>(at) + 1, tokens.end());
        if (head.quoted) return fail(where, "a statement cannot start with a text");
        // An include is read in place, so the included lines take addresses and label names
        // exactly where the include statement stands.
        if (head.text == "include") return include(file, where, rest, depth);
        Statement s;
        s.where = where;
        s.address = address_;
        s.operands = std::move(rest);
        // Event and entry take no bytes. An event's own address is therefore the address of the
        // next statement's bytes.
        if (head.text == "event" || head.text == "entry") {
            s.type = head.text == "event" ? Statement::Type::Event : Statement::Type::Entry;
        } else if (head.text == "db") {
            s.type = Statement::Type::Bytes;
            // Each `db` operand becomes one byte.
            s.size = static_cast<int>(s.operands.size());
        } else if (const auto op = opcodeOf(head.text)) {
            s.opcode = *op;
            // The size comes from the interpreter's operand table, which the static_assert holds
            // equal to the source syntax.
            s.size = 1 + kEventOperandBytes[static_cast<std::size_t>(*op)];
        } else {
            return fail(where, "unknown instruction \"" + head.text + "\"");
        }
        // The address advances as soon as the size is known, before any operand is checked. An
        // operand error found later therefore never shifts the addresses of later statements.
        address_ += s.size;
        statements_.push_back(std::move(s));
    }

    // The path is taken relative to the directory of the including file. The depth bound stops a
    // file that includes itself, directly or in a cycle, from recursing without end.
    void include(const std::filesystem::path& file, const std::string& where, const std::vector<Token>& rest,
                 int depth) {
        if (rest.size() != 1 || !rest[0].quoted) return fail(where, "include takes one file name in quotes");
        if (depth >= kMaxIncludeDepth) return fail(where, "includes nest too deep (an include of itself?)");
        const std::filesystem::path path = file.parent_path() / rest[0].text;
        std::string text;
        if (!read_(path, text)) return fail(where, "cannot read " + rest[0].text);
        readFile(path, rest[0].text, text, depth + 1);
    }

    // ---- operands ----

    std::optional<int> reference(std::string_view token) {
        // Reads the `kind(name)` form, for example `base(X)` through the base map or
        // `country(usa)` through the keyword table. Any other shape, or an unknown kind or name,
        // gives nothing.
        const std::size_t open = token.find('(');
        if (open == std::string_view::npos || token.back() != ')') return std::nullopt;
        const std::string_view kind = token.substr(0, open);
        const std::string_view name = token.substr(open + 1, token.size() - open - 2);
        const auto find = [&](const std::map<std::string, int, std::less<>>& m) -> std::optional<int> {
            const auto it = m.find(name);
            if (it == m.end()) return std::nullopt;
            return it->second;
        };
        if (kind == "unit") return find(names_.unitTypes);
        if (kind == "base") return find(names_.bases);
        if (kind == "commander") return find(names_.commanders);
        if (kind == "speaker") return find(names_.speakers);
        if (kind == "country") return indexIn(kCountryKeywords, name);
        return std::nullopt;
    }

    // An unquoted token is tried first as a numeric literal, then as a `kind(name)` reference; a
    // quoted token is never a number. For example, 300 where a byte is wanted fails the range
    // check with a message naming the bounds.
    std::optional<long long> number(const Token& t, long long lo, long long hi, const std::string& where,
                                    std::string_view what) {
        std::optional<long long> v;
        if (!t.quoted) {
            v = parseNumber(t.text);
            if (!v) {
                if (const auto r = reference(t.text)) v = *r;
            }
        }
        if (!v) {
            fail(where, "\"" + t.text + "\" is not " + std::string(what));
            return std::nullopt;
        }
        if (*v < lo || *v > hi) {
            fail(where, t.text + " is out of range for " + std::string(what) + " (" + std::to_string(lo) +
                            " to " + std::to_string(hi) + ")");
            return std::nullopt;
        }
        return v;
    }

    // A name of the map, else a number 0-255.
    std::optional<long long> named(const Token& t, const std::map<std::string, int, std::less<>>& names,
                                   const std::string& where, std::string_view what) {
        // The map is searched before any number is parsed, so a map key spelled like a number wins
        // over that number.
        if (!t.quoted) {
            const auto it = names.find(t.text);
            if (it != names.end()) return it->second;
        }
        return number(t, 0, 255, where, what);
    }

    template <std::size_t N>
    std::optional<long long> keyword(const Token& t, const std::array<std::string_view, N>& words,
                                     const std::string& where, std::string_view what) {
        // A keyword gives its index. Any other token falls back to a number from 0 to 255, so a
        // value beyond the keyword list is still accepted here.
        if (!t.quoted) {
            if (const auto i = indexIn(words, t.text)) return *i;
        }
        return number(t, 0, 255, where, what);
    }

    // Converts the text to cp932 and searches the texts gathered so far, so identical texts share
    // one index, including the first texts. On failure it returns 0, but the recorded error makes
    // `finish` fail.
    int textIndex(const std::string& utf8, const std::string& where) {
        std::string cp932;
        if (!world::toCp932(utf8, cp932)) {
            fail(where, "the text has characters outside cp932");
            return 0;
        }
        if (cp932.find('\0') != std::string::npos) {
            fail(where, "a text cannot hold a NUL");
            return 0;
        }
        const auto it = std::find(texts_.begin(), texts_.end(), cp932);
        if (it != texts_.end()) return static_cast<int>(it - texts_.begin());
        texts_.push_back(std::move(cp932));
        return static_cast<int>(texts_.size() - 1);
    }

    // Splits on `-`: three fields with the year, two without. The year is stored as its offset
    // from `kGameYearBase` in one byte, so `kGameYearBase` + 3 becomes 3. The day may be up to 31
    // in any month, so `02-31` is accepted.
    bool date(const std::string& text, bool withYear, std::vector<std::uint8_t>& out,
              const std::string& where) {
        const std::vector<std::string_view> parts = tables::splitFields(text, '-');
        long long y = kGameYearBase, m = 0, d = 0;
        const std::size_t first = withYear ? 1 : 0;
        const bool ok =
            parts.size() == first + 2 &&
            (!withYear || tables::parseInteger(parts[0], kGameYearBase, kGameYearBase + 255, y)) &&
            tables::parseInteger(parts[first], 1, 12, m) && tables::parseInteger(parts[first + 1], 1, 31, d);
        if (!ok) {
            fail(where, "\"" + text + "\" is not a date (" + (withYear ? "YYYY-MM-DD" : "MM-DD") + ")");
            return false;
        }
        if (withYear) out.push_back(static_cast<std::uint8_t>(y - kGameYearBase));
        out.push_back(static_cast<std::uint8_t>(m));
        out.push_back(static_cast<std::uint8_t>(d));
        return true;
    }

    // `next` gives a skip of 0. `+N` gives N directly. A label gives its address minus the end of
    // this instruction: an instruction at 10 of size 6 with the label at 30 gives a skip of 14.
    bool target(const Token& t, const Statement& s, std::vector<std::uint8_t>& out) {
        if (t.quoted) {
            fail(s.where, "a skip target is a label, next or +N");
            return false;
        }
        if (t.text == "next") {
            out.push_back(0);
            return true;
        }
        // The part after `+` goes through `number`, so hex forms such as `+0x10` are read too.
        if (t.text.size() > 1 && t.text[0] == '+') {
            const auto v = number({t.text.substr(1), false}, 0, 255, s.where, "a skip");
            if (v) out.push_back(static_cast<std::uint8_t>(*v));
            return v.has_value();
        }
        const auto it = labels_.find(t.text);
        if (it == labels_.end()) {
            fail(s.where, "no label " + t.text);
            return false;
        }
        const int skip = it->second - (s.address + s.size);
        // A skip is an unsigned byte counted from the instruction's end, so it can only reach
        // forward.
        if (skip < 0) {
            fail(s.where,
                 "label " + t.text + " lies " + std::to_string(-skip) + " bytes back: skips go forward");
            return false;
        }
        if (skip > 255) {
            fail(s.where,
                 "label " + t.text + " lies " + std::to_string(skip) + " bytes on, past a skip of 255");
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(skip));
        return true;
    }

    // Reads `[` base, base, ... `]`, advancing `i` past the closing bracket. It writes the count,
    // then the bases, then zeros up to the room. With a room of 12, `[a, b]` writes 13 bytes: 2,
    // the two bases and ten zeros.
    bool baseList(const std::vector<Token>& ops, std::size_t& i, int room, const Statement& s,
                  std::vector<std::uint8_t>& out) {
        if (i >= ops.size() || ops[i].quoted || ops[i].text != "[") {
            fail(s.where, "a list of bases in brackets is wanted");
            return false;
        }
        ++i;
        std::vector<std::uint8_t> bases;
        // A quoted `]` is taken as a base name, not as the closing bracket.
        while (i < ops.size() && !(ops[i].text == "]" && !ops[i].quoted)) {
            const auto b = named(ops[i++], names_.bases, s.where, "a base");
            if (!b) return false;
            bases.push_back(static_cast<std::uint8_t>(*b));
        }
        if (i >= ops.size()) {
            fail(s.where, "the list of bases has no closing bracket");
            return false;
        }
        ++i;
        if (static_cast<int>(bases.size()) > room) {
            fail(s.where, "a list of at most " + std::to_string(room) + " bases");
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(bases.size()));
        out.insert(out.end(), bases.begin(), bases.end());
        out.resize(out.size() + static_cast<std::size_t>(room) - bases.size(), 0);
        return true;
    }

    // Reads one operand of the given kind starting at token `i`, advancing `i`, and appends its
    // encoding. A base list consumes several tokens.
    bool operand(Kind kind, const std::vector<Token>& ops, std::size_t& i, const Statement& s,
                 std::vector<std::uint8_t>& out) {
        if (kind == Kind::Bases12) return baseList(ops, i, kNoForcesBases, s, out);
        if (kind == Kind::Bases35) return baseList(ops, i, kHeldBases, s, out);
        // The base lists check for their own bracket, so they are handled before this count check.
        if (i >= ops.size()) {
            fail(s.where, "too few operands for " +
                              std::string(kInstructions[static_cast<std::size_t>(s.opcode)].mnemonic));
            return false;
        }
        const Token& t = ops[i++];
        std::optional<long long> v;
        switch (kind) {
        case Kind::U8:
            v = number(t, 0, 255, s.where, "a byte");
            break;
        case Kind::U16:
            v = number(t, 0, 65535, s.where, "a number");
            break;
        case Kind::S8:
            v = number(t, -128, 127, s.where, "a signed byte");
            break;
        case Kind::Text:
            // A quoted text is numbered inline. `#N` names table entry N directly. A bare word is
            // refused.
            if (t.quoted)
                v = textIndex(t.text, s.where);
            else if (t.text.size() > 1 && t.text[0] == '#')
                v = number({t.text.substr(1), false}, 0, 65535, s.where, "a text number");
            else
                fail(s.where, "a text in quotes or #N is wanted, not " + t.text);
            break;
        case Kind::Speaker:
            v = named(t, names_.speakers, s.where, "a speaker");
            break;
        case Kind::Country:
            v = keyword(t, kCountryKeywords, s.where, "a country");
            break;
        case Kind::Base:
            v = named(t, names_.bases, s.where, "a base");
            break;
        case Kind::Commander:
            v = named(t, names_.commanders, s.where, "a commander");
            break;
        case Kind::Cmp:
            v = keyword(t, kCmpSymbols, s.where, "a comparison");
            break;
        case Kind::Relation:
            v = keyword(t, kRelationKeywords, s.where, "a relation");
            break;
        case Kind::Date:
        case Kind::MonthDay:
            // Dates and skip targets append their own bytes and return at once.
            return date(t.text, kind == Kind::Date, out, s.where);
        case Kind::Target:
            return target(t, s, out);
        default:
            break;
        }
        if (!v) return false;
        // Two-byte values are stored low byte first. A negative S8 is kept by the cast, so -1 is
        // stored as 255.
        if (sizeOf(kind) == 2) {
            out.push_back(static_cast<std::uint8_t>(*v));
            out.push_back(static_cast<std::uint8_t>(*v >> 8));
        } else {
            out.push_back(static_cast<std::uint8_t>(*v));
        }
        return true;
    }

    // Second pass for one statement: checks its operands and places its bytes at its address in
    // the code.
    void encode(Statement& s) {
        std::vector<std::uint8_t> bytes;
        switch (s.type) {
        case Statement::Type::Event:
        case Statement::Type::Entry: {
            // `event` takes only a trigger. `entry` takes a trigger and a label.
            const std::size_t want = s.type == Statement::Type::Event ? 1 : 2;
            if (s.operands.size() != want)
                return fail(s.where, s.type == Statement::Type::Event ? "event takes a trigger"
                                                                      : "entry takes a trigger and a label");
            const auto trigger = keyword(s.operands[0], kTriggerKeywords, s.where, "a trigger");
            if (!trigger) return;
            // `keyword` also accepts plain numbers up to 255, so this check catches numbers past
            // the trigger list.
            if (*trigger >= kEventTriggerTypes) return fail(s.where, "triggers run from 0 to 4");
            // An event starts at its own address, the bytes that follow it. An entry starts at its
            // label.
            int start = s.address;
            if (want == 2) {
                const auto it = labels_.find(s.operands[1].text);
                if (it == labels_.end()) return fail(s.where, "no label " + s.operands[1].text);
                start = it->second;
            }
            // `address_` is the total code size after the first pass. An event with no bytes after
            // it is therefore refused.
            if (start >= address_) return fail(s.where, "the entry starts past the last script byte");
            entries_.emplace_back(static_cast<int>(*trigger), start);
            return;
        }
        case Statement::Type::Bytes:
            for (const Token& t : s.operands) {
                const auto v = number(t, 0, 255, s.where, "a byte");
                if (!v) return;
                bytes.push_back(static_cast<std::uint8_t>(*v));
            }
            break;
        case Statement::Type::Instruction: {
            const Instruction& ins = kInstructions[static_cast<std::size_t>(s.opcode)];
            bytes.push_back(static_cast<std::uint8_t>(s.opcode));
            std::size_t i = 0;
            for (int k = 0; k < ins.count; ++k)
                if (!operand(ins.kinds[static_cast<std::size_t>(k)], s.operands, i, s, bytes)) return;
            if (i != s.operands.size())
                return fail(s.where, "too many operands for " + std::string(ins.mnemonic));
            break;
        }
        }
        // Statements are encoded in address order. Resizing to this statement's address pads with
        // zeros when an earlier statement failed to encode. Later bytes thus keep their offsets,
        // though the errors already make `finish` fail.
        code_.resize(static_cast<std::size_t>(s.address));
        code_.insert(code_.end(), bytes.begin(), bytes.end());
    }

    const SourceReader& read_;
    const Names& names_;
    std::vector<std::string>& errors_;
    std::vector<Statement> statements_;
    // Label name to the address it was defined at.
    std::map<std::string, int, std::less<>> labels_;
    // Pairs of trigger and start address, in source order, which is the order of the output
    // records.
    std::vector<std::pair<int, int>> entries_;
    std::vector<std::string> texts_;
    std::vector<std::uint8_t> code_;
    // Running byte count of the first pass; after it, the size of the whole code.
    int address_ = 0;
};

// ---- the listing ----

std::string quoteText(const std::string& utf8) {
    // Escapes exactly what `tokenize` unescapes: quote and backslash get a backslash, and a line
    // break becomes `\n`. Reading the result back therefore yields the same text.
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    return out + "\"";
}

// The name under which the number stands in the map, when looking that name up gives it back.
std::optional<std::string> nameOf(const std::map<std::string, int, std::less<>>& names, int value) {
    // Among the names mapped to the value, the longest is kept, and on a tie the first in map
    // order. A commander's full name is thus preferred over a surname that stands for the same
    // number.
    std::optional<std::string> best;
    for (const auto& [name, v] : names)
        if (v == value && (!best || name.size() > best->size())) best = name;
    return best;
}

// Turns script bytes back into source. `sweep` and the entry starts fill `labels_`, and only after
// that does `list` print, so every label is known before the line that uses it. Where writing an
// instruction would not assemble to the same bytes, the bytes are printed as `db`.
class Lister {
  public:
    // firstTexts: how many texts open the table before the inline ones (the title and the
    // introduction).
    Lister(std::span<const std::uint8_t> scripts, const TextTable* texts, int firstTexts, const Names& names)
        : code_(scripts), texts_(texts), names_(names) {
        // Seeded with the first texts just as the Assembler seeds its table, so inline texts are
        // numbered the same way on both sides. Without a text table this stays empty.
        for (int k = 0; texts_ != nullptr && k < std::min<int>(firstTexts, texts_->count); ++k)
            known_.emplace_back(textTableEntry(*texts_, k));
    }

    // The skip targets, found by a walk over the instructions from the first byte.
    void sweep() {
        // Walks from offset 0 instruction by instruction, an unknown opcode taking one byte. The
        // walk stops at an instruction cut off by the end of the code. Opcode 18 is `skip`, whose
        // target is its last byte; a condition's two targets are its last two bytes.
        std::size_t pc = 0;
        while (pc < code_.size()) {
            const std::uint8_t op = code_[pc];
            const std::size_t length = lengthAt(pc);
            if (pc + length > code_.size()) break;
            const std::size_t end = pc + length;
            // For example, a skip at offset 20 with operand 5 ends at 22 and marks offset 27.
            if (op == 18) mark(end + code_[end - 1]);
            if (op < kEventOpcodeCount && isEventCondition(op)) {
                mark(end + code_[end - 2]);
                mark(end + code_[end - 1]);
            }
            pc = end;
        }
    }

    // A script start: a label there.
    void mark(std::size_t at) {
        // Offsets up to and including the code's size are kept, so a skip to the very end gets a
        // label after the last line.
        if (at <= code_.size()) labels_.insert(at);
    }
    // `L` followed by the offset padded to four digits, so offset 7 becomes L0007; larger offsets
    // simply take more digits.
    static std::string labelAt(std::size_t at) {
        char text[32];
        std::snprintf(text, sizeof text, "L%04zu", at);
        return text;
    }

    // Every byte, as instructions where they can be written so, else as bytes; a label splits an
    // instruction it falls inside.
    std::string list() {
        // A label inside an instruction's length cuts it short. Every label then falls on a line
        // boundary, and the cut bytes are printed as `db`.
        std::string out;
        std::size_t pc = 0;
        while (pc < code_.size()) {
            if (labels_.count(pc) != 0) out += labelAt(pc) + ":\n";
            const std::size_t length = lengthAt(pc);
            std::size_t cut = std::min(pc + length, code_.size());
            for (std::size_t at = pc + 1; at < cut; ++at)
                if (labels_.count(at) != 0) cut = at;
            std::string text;
            // Bytes are printed as `db` when the instruction was cut by a label or by the end of
            // the code, when the opcode is unknown, or when an operand cannot be written so that
            // it assembles back to the same bytes.
            if (cut != pc + length || code_[pc] >= kEventOpcodeCount || !instruction(pc, length, text))
                text = rawBytes(pc, cut - pc);
            out += "    " + text + "\n";
            pc = cut;
        }
        // A label at the end of the code, which a skip to the end may need.
        if (labels_.count(code_.size()) != 0) out += labelAt(code_.size()) + ":\n";
        return out;
    }

  private:
    // An unknown opcode counts as one byte.
    std::size_t lengthAt(std::size_t pc) const {
        const std::uint8_t op = code_[pc];
        return 1 + (op < kEventOpcodeCount ? kEventOperandBytes[op] : 0);
    }

    // Written as `db 1, 2, 3`, which the assembler reads back byte for byte.
    std::string rawBytes(std::size_t at, std::size_t n) const {
        std::string out = "db";
        for (std::size_t i = 0; i < n; ++i)
            out += (i == 0 ? " " : ", ") + std::to_string(code_[at + i]);
        return out;
    }

    // A skip of 0 is `next`. A marked target is written as its label. Otherwise the skip is
    // written as `+N`, which assembles to the same byte.
    std::string target(std::size_t end, std::uint8_t skip) const {
        if (skip == 0) return "next";
        const std::size_t at = end + skip;
        return labels_.count(at) != 0 ? labelAt(at) : "+" + std::to_string(skip);
    }

    // Inline where assembling the listing gives the same number back: the assembler numbers the
    // texts after the first ones in the order they come, each once.
    std::string text(int k) {
        // A text is written inline only if it converts to UTF-8 and back to the same cp932. It
        // must also sit at index k where the assembler would number it: either already known at k,
        // or the next new text. For example, with two first texts, text 2 seen first is inline,
        // but text 5 seen before 3 stays `#5`. A duplicate at a later index also stays `#k`, since
        // the assembler would reuse the earlier index.
        if (texts_ != nullptr && k < texts_->count) {
            const std::string cp932 = textTableEntry(*texts_, k);
            const std::string utf8 = cp932ToUtf8(cp932);
            std::string back;
            if (world::toCp932(utf8, back) && back == cp932) {
                const auto it = std::find(known_.begin(), known_.end(), cp932);
                const auto at = static_cast<int>(it - known_.begin());
                if (it != known_.end() && at == k) return quoteText(utf8);
                if (it == known_.end() && static_cast<std::size_t>(k) == known_.size()) {
                    known_.push_back(cp932);
                    return quoteText(utf8);
                }
            }
        }
        return "#" + std::to_string(k);
    }

    // A value beyond the word list is printed as a number, which `keyword` accepts back.
    template <std::size_t N>
    static std::string word(const std::array<std::string_view, N>& words, std::uint8_t v) {
        return v < N ? std::string(words[v]) : std::to_string(v);
    }
    // A value without a name is printed as its number, which `named` accepts back.
    static std::string named(const std::map<std::string, int, std::less<>>& names, std::uint8_t v) {
        const auto name = nameOf(names, v);
        return name ? *name : std::to_string(v);
    }

    // The list as the assembler writes it: the count, the bases, zeros after them.
    std::optional<std::string> bases(const std::uint8_t* p, int room) const {
        // The assembler always writes zeros after the listed bases. A count over the room, or a
        // nonzero padding byte, could not come back from a list and is refused.
        if (p[0] > room) return std::nullopt;
        for (int i = p[0]; i < room; ++i)
            if (p[1 + i] != 0) return std::nullopt;
        std::string out = "[";
        for (int i = 0; i < p[0]; ++i)
            out += (i == 0 ? "" : ", ") + named(names_.bases, p[1 + i]);
        return out + "]";
    }

    // A month or day out of range is refused, since the assembler would not accept it back. The
    // year byte is any offset from 0 to 255.
    static std::optional<std::string> date(const std::uint8_t* p, bool withYear) {
        const std::uint8_t month = p[withYear ? 1 : 0];
        const std::uint8_t day = p[withYear ? 2 : 1];
        if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
        char d[16];
        if (withYear)
            std::snprintf(d, sizeof d, "%04d-%02d-%02d", kGameYearBase + p[0], month, day);
        else
            std::snprintf(d, sizeof d, "%02d-%02d", month, day);
        return d;
    }

    // `p` points at this operand's bytes, and `end` is the offset just past the instruction, which
    // skip targets count from. Two-byte values are read low byte first.
    std::optional<std::string> operand(Kind kind, const std::uint8_t* p, std::size_t end) {
        switch (kind) {
        case Kind::U8:
            return std::to_string(p[0]);
        case Kind::U16:
            return std::to_string(p[0] | p[1] << 8);
        case Kind::S8:
            return std::to_string(static_cast<signed char>(p[0]));
        case Kind::Text:
            return text(p[0] | p[1] << 8);
        case Kind::Speaker:
            return named(names_.speakers, p[0]);
        case Kind::Country:
            return word(kCountryKeywords, p[0]);
        case Kind::Base:
            return named(names_.bases, p[0]);
        case Kind::Commander:
            return named(names_.commanders, p[0]);
        case Kind::Cmp:
            return word(kCmpSymbols, p[0]);
        case Kind::Relation:
            return word(kRelationKeywords, p[0]);
        case Kind::Date:
            return date(p, true);
        case Kind::MonthDay:
            return date(p, false);
        case Kind::Target:
            return target(end, p[0]);
        case Kind::Bases12:
            return bases(p, kNoForcesBases);
        case Kind::Bases35:
            return bases(p, kHeldBases);
        }
        // Reached only for a value outside the enumerators.
        return std::nullopt;
    }

    bool instruction(std::size_t pc, std::size_t length, std::string& out) {
        // `list` calls this only for a known opcode whose whole length lies inside the code with
        // no label within it.
        const Instruction& ins = kInstructions[code_[pc]];
        const std::uint8_t* p = code_.data() + pc + 1;
        out = std::string(ins.mnemonic);
        // An instruction written as bytes after all must not leave its texts counted.
        const std::size_t known = known_.size();
        for (int k = 0; k < ins.count; ++k) {
            const Kind kind = ins.kinds[static_cast<std::size_t>(k)];
            const auto o = operand(kind, p, pc + length);
            if (!o) {
                known_.resize(known);
                return false;
            }
            out += (k == 0 ? " " : ", ") + *o;
            p += sizeOf(kind);
        }
        return true;
    }

    // Only the scripts, after the entry records, so offsets here are entry start offsets.
    std::span<const std::uint8_t> code_;
    const TextTable* texts_;
    const Names& names_;
    // Offsets that get a label: skip targets and entry starts.
    std::set<std::size_t> labels_;
    // The texts in the order the assembler would number them when reading the listing back.
    std::vector<std::string> known_;
};

} // namespace

// The mnemonics in opcode order.
std::vector<std::string_view> mnemonics() {
    std::vector<std::string_view> out;
    for (const Instruction& i : kInstructions)
        out.push_back(i.mnemonic);
    return out;
}

// Reads a whole file as bytes; false only when the file cannot be opened.
SourceReader diskReader() {
    return [](const std::filesystem::path& path, std::string& text) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
        return true;
    };
}

// Builds the name maps from the content directory: bases by code, commanders by full name and by
// unique surname, unit types and speakers. Any earlier content of `out` is discarded.
bool loadNames(const std::filesystem::path& contentDir, Names& out, std::string& error) {
    out = Names{};
    world::World w;
    if (!world::readWorld(contentDir, w, error)) return false;
    for (const world::Base& b : w.bases)
        out.bases.emplace(b.code, b.no);
    // A surname stands for its commander while no other commander bears it.
    std::map<std::string, int> surnames;
    for (const world::Commander& c : w.commanders) {
        out.commanders.emplace(c.name, c.no);
        // The surname is what comes before the first full-width space (U+3000, written here as
        // UTF-8).
        const std::size_t space = c.name.find("\xE3\x80\x80"); // the full-width space
        if (space != std::string::npos) ++surnames[c.name.substr(0, space)];
    }
    for (const world::Commander& c : w.commanders) {
        const std::size_t space = c.name.find("\xE3\x80\x80");
        // A surname becomes an alias only when exactly one commander bears it, so two commanders
        // sharing a surname both need their full names. `emplace` never replaces a name already
        // present.
        if (space != std::string::npos && surnames[c.name.substr(0, space)] == 1)
            out.commanders.emplace(c.name.substr(0, space), c.no);
    }
    std::vector<std::string> faults;
    // The unit tables are read relative to the content directory. Their messages are collected,
    // and the first one becomes the error.
    const tables::UnitSources sources{
        [&](const char* path, std::string& text) { return diskReader()(contentDir / path, text); },
        [&](const std::string& message) { faults.push_back(message); },
    };
    tables::UnitTables units;
    if (!tables::readUnitTables(sources, units)) {
        error = faults.empty() ? "the unit tables cannot be read" : faults.front();
        return false;
    }
    // One record per unit type, whose number is the record's index. Records with a kind of 0 are
    // skipped. The name is read up to `kUnitNameSize` bytes even without a terminator, and a
    // repeated name keeps its first number.
    for (std::size_t t = 0; t * kUnitRecordSize < units.units.size(); ++t) {
        const std::uint8_t* record = units.units.data() + t * kUnitRecordSize;
        if (record[unit_field::kKind] == 0) continue;
        const auto* name = reinterpret_cast<const char*>(record + unit_field::kName);
        const std::string cp932(name, strnlen(name, kUnitNameSize));
        out.unitTypes.emplace(cp932ToUtf8(cp932), static_cast<int>(t));
    }
    // Portraits for which `getSpeakerName` returns null get no speaker name.
    for (WORD n = 0; n < kPortraitCount; ++n)
        if (const char* name = getSpeakerName(n)) out.speakers.emplace(cp932ToUtf8(name), n);
    return true;
}

bool scenarioTexts(const std::filesystem::path& contentDir, const std::filesystem::path& source,
                   std::vector<std::string>& cp932, std::string& error) {
    // Slot 0 holds the title and slot 1 the introduction. Both stay empty when no scenario row
    // matches.
    cp932.assign(2, std::string());
    std::string text;
    if (!diskReader()(contentDir / "world" / "scenarios.tsv", text)) {
        error = "world/scenarios.tsv cannot be read";
        return false;
    }
    tables::Table table;
    std::vector<world::Scenario> scenarios;
    if (!world::parseTable(text, table, error) || !world::readScenarios(table, scenarios, error)) {
        error = "world/scenarios.tsv: " + error;
        return false;
    }
    const std::string stem = source.stem().string();
    for (const world::Scenario& s : scenarios) {
        // A row matches when its file name has the same stem as the source, whatever the
        // extensions. Should several rows match, the last one wins.
        if (std::filesystem::path(s.file).stem().string() != stem) continue;
        // The introduction's "\n" is a line break.
        std::string intro;
        // The two characters backslash and `n` become a line break; any other backslash is kept as
        // it is.
        for (std::size_t i = 0; i < s.intro.size(); ++i) {
            if (s.intro[i] == '\\' && i + 1 < s.intro.size() && s.intro[i + 1] == 'n') {
                intro.push_back('\n');
                ++i;
            } else {
                intro.push_back(s.intro[i]);
            }
        }
        if (!world::toCp932(s.title, cp932[0]) || !world::toCp932(intro, cp932[1])) {
            error = s.file + ": its title or introduction has characters outside cp932";
            return false;
        }
    }
    return true;
}

bool assembleText(std::string_view text, const std::filesystem::path& name, const SourceReader& read,
                  const Names& names, std::span<const std::string> firstTexts, Output& out,
                  std::vector<std::string>& errors) {
    // Earlier errors are cleared. The top-level file appears in messages under its file name
    // alone.
    errors.clear();
    Assembler a(read, names, firstTexts, errors);
    a.readFile(name, name.filename().string(), text, 0);
    return a.finish(out);
}

bool assemble(const std::filesystem::path& source, const SourceReader& read, const Names& names,
              std::span<const std::string> firstTexts, Output& out, std::vector<std::string>& errors) {
    std::string text;
    if (!read(source, text)) {
        // A source that cannot be read gives this single error.
        errors.assign(1, source.filename().string() + ": cannot be read");
        return false;
    }
    return assembleText(text, source, read, names, firstTexts, out, errors);
}

bool disassemble(std::span<const std::uint8_t> events, const std::vector<std::uint8_t>* texts,
                 const Names& names, std::string& out, std::string& error) {
    if (events.size() < 4) {
        error = "shorter than the two counts of an event file";
        return false;
    }
    const std::size_t count = events[0] | events[1] << 8;
    const std::size_t size = events[2] | events[3] << 8;
    // The entry records, 3 bytes each, must fit inside the body, and the body inside the event
    // table.
    if (size > kEventTableSize || 3 * count > size) {
        error = "its counts do not fit the event table of 6,000 bytes";
        return false;
    }
    if (events.size() < 4 + size) {
        error = "shorter than its body size says";
        return false;
    }
    const std::span<const std::uint8_t> body = events.subspan(4, size);
    // The scripts follow the entry records, and entry starts are offsets into them, as the
    // assembler writes them.
    const std::span<const std::uint8_t> scripts = body.subspan(3 * count);
    TextTable table;
    if (texts != nullptr && !parseTextTable(*texts, table)) {
        error = "the text table is damaged";
        return false;
    }
    // Without a text table, every text operand is listed as `#N`.
    Lister lister(scripts, texts != nullptr ? &table : nullptr, kFirstTexts, names);
    // The sweep and the entry marks both come before `list`, which needs all labels in place.
    lister.sweep();
    std::string head;
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint8_t trigger = body[3 * n];
        const std::size_t start = body[3 * n + 1] | body[3 * n + 2] << 8;
        // A start must lie inside the scripts, the same rule the assembler applies to its entries.
        if (trigger >= kEventTriggerTypes || start >= scripts.size()) {
            error = "entry " + std::to_string(n) + " has an unknown trigger or starts past the scripts";
            return false;
        }
        lister.mark(start);
        head += "entry " + std::string(kTriggerKeywords[trigger]) + " " + Lister::labelAt(start) + "\n";
    }
    // The summary line starts with `;`, so reading the listing back treats it as a comment.
    out = "; " + std::to_string(count) + " entries, " + std::to_string(scripts.size()) +
          " bytes of scripts\n" + head + lister.list();
    return true;
}

} // namespace evasm
