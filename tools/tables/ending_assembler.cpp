/*
 * Assembles ending scripts into the byte stream the ending player reads, and builds the staff roll
 * table. assembleEnding tokenizes each line, finds its command in kForms and encodes the operands
 * in the order the command's operand string gives. It then checks each command's byte length
 * against endingCommandLength. Text operands are written as two-byte placeholders and recorded as
 * fixups; after the last command the texts are appended NUL-terminated and their offsets patched
 * in, and checkEndingStream walks the result. assembleStaffRoll writes a table of three-byte line
 * records followed by the texts they point to.
 */
#include "tables/ending_assembler.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ending_stream.h"
#include "tables/world_tables.h"

namespace endasm {
namespace {

// Operand kinds: t text offset (u16), w u16, i i16, d u32, b u8, x a spare byte (0), n a 13-byte
// container name.
struct CommandForm {
    const char* name;
    std::uint8_t code;
    const char* operands;
};
// Commands are looked up by exact name. The operand string sets both how many tokens a command
// takes (every kind except x) and the bytes written, so it must agree with endingCommandLength or
// assembly fails.
constexpr std::array<CommandForm, 21> kForms = {{
    {"talk", kEndTalk, "tbbbbb"},
    {"narrate", kEndNarrate, "tb"},
    {"picture", kEndPicture, "w"},
    {"track", kEndTrack, "w"},
    {"sound", kEndSound, "xx"},
    {"sheet", kEndPartSheet, "w"},
    {"part", kEndPart, "wwwwwww"},
    {"restore", kEndRestorePart, ""},
    {"end", kEndStop, ""},
    {"roll", kEndStaffRoll, "ww"},
    {"wait", kEndWait, "w"},
    {"fadein", kEndFadeIn, "wxx"},
    {"fadeout", kEndFadeOut, "xx"},
    {"tint", kEndTint, "wxxbbb"},
    {"stop", kEndStopAlt, ""},
    {"fill", kEndFill, "bbb"},
    {"caption", kEndCaption, "twwb"},
    {"container", kEndContainer, "n"},
    {"wipe", kEndWipe, "w"},
    {"type", kEndTypewriter, "twwiidbw"},
    {"stopmusic", kEndStopMusic, ""},
}};

struct Token {
    bool quoted = false;
    std::string text;
};

// Splits on spaces, tabs and CR. A ';' outside quotes ends the line, while inside quotes it is
// plain text. Inside quotes a backslash keeps the next character literally, so \" gives a quote,
// except \n, which gives a newline. A backslash as the last character ends in the missing-quote
// error.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& why) {
    out.clear();
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == ';') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            for (;; ++i) {
                if (i >= line.size()) {
                    why = "a text without its closing quote";
                    return false;
                }
                if (line[i] == '"') break;
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                    t.text += line[i] == 'n' ? '\n' : line[i];
                    continue;
                }
                t.text += line[i];
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != ';')
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Accepts decimal or 0x/0X hex; the whole string must be consumed and lie within lo to hi. "0x"
// alone is read as decimal and fails at the x.
bool number(const std::string& s, long long lo, long long hi, long long& out) {
    const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    const char* first = s.data() + (hex ? 2 : 0);
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), out, hex ? 16 : 10);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// Little-endian, lowest byte first: 0x1234 in 2 bytes gives 34 12. Bytes above the count are
// dropped.
void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Newlines become CR before conversion. Any NUL is rejected because texts are stored
// NUL-terminated.
bool toGameText(const std::string& utf8, std::string& out) {
    std::string line;
    for (char c : utf8)
        line += c == '\n' ? '\r' : c;
    return world::toCp932(line, out) && out.find('\0') == std::string::npos;
}

} // namespace

bool assembleEnding(std::string_view source, std::vector<std::uint8_t>& out, std::string& error) {
    std::vector<std::uint8_t> stream;
    struct Fixup {
        std::size_t at;
        std::string text;
    };
    std::vector<Fixup> texts;
    bool ended = false;
    int lineNo = 0;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    std::vector<Token> tokens;
    // start runs to source.size()+1, so a last line without a newline is still read. An empty
    // source gives one empty line and then fails for having no end.
    for (std::size_t start = 0; start <= source.size();) {
        const std::size_t nl = source.find('\n', start);
        const std::string_view line =
            source.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? source.size() + 1 : nl + 1;
        ++lineNo;
        std::string why;
        if (!tokenize(line, tokens, why)) return fail(why);
        if (tokens.empty()) continue;
        // Once end or stop has been assembled, only blank or comment lines may follow.
        if (ended) return fail("a command after the end of the stream");
        const CommandForm* form = nullptr;
        for (const CommandForm& f : kForms)
            if (!tokens[0].quoted && tokens[0].text == f.name) form = &f;
        if (form == nullptr) return fail("unknown command \"" + tokens[0].text + "\"");
        const std::string_view kinds = form->operands;
        std::size_t wanted = 0;
        for (char k : kinds)
            if (k != 'x') ++wanted;
        // x operands take no token, so fadein (wxx) takes one number and writes three operand
        // bytes.
        if (tokens.size() - 1 != wanted)
            return fail(std::string(form->name) + " takes " + std::to_string(wanted) + " operands");
        const std::size_t commandStart = stream.size();
        stream.push_back(form->code);
        std::size_t next = 1;
        for (char kind : kinds) {
            if (kind == 'x') {
                stream.push_back(0);
                continue;
            }
            const Token& t = tokens[next++];
            if (kind == 't' || kind == 'n') {
                if (!t.quoted) return fail(std::string(form->name) + " needs a quoted text");
                std::string text;
                if (!toGameText(t.text, text)) return fail("the text has characters outside cp932");
                if (kind == 'n') {
                    if (text.size() > 12 || !isPlainDataFileName(text))
                        return fail("a container is named by a plain file name of at most 12 bytes");
                    // Container names fill exactly 13 bytes, with NULs after the name; a 7-byte
                    // name gets 6 NULs.
                    text.resize(13, '\0');
                    stream.insert(stream.end(), text.begin(), text.end());
                } else {
                    // The offset is not known yet, so a zero placeholder is written and its
                    // position kept for the patch after the last command.
                    texts.push_back({stream.size(), text});
                    put(stream, 0, 2);
                }
                continue;
            }
            if (t.quoted) return fail(std::string(form->name) + " takes a number here");
            long long v = 0;
            const bool ok = kind == 'b'   ? number(t.text, 0, 0xFF, v)
                            : kind == 'w' ? number(t.text, 0, 0xFFFF, v)
                            : kind == 'i' ? number(t.text, -32768, 32767, v)
                                          : number(t.text, 0, 0xFFFFFFFFLL, v);
            if (!ok) return fail("\"" + t.text + "\" is out of range");
            // b writes one byte, d four, and w and i two. A negative i writes its two's-complement
            // low bytes, so -1 gives FF FF.
            put(stream, static_cast<std::uint64_t>(v), kind == 'b' ? 1 : kind == 'd' ? 4 : 2);
        }
        if (stream.size() - commandStart != endingCommandLength(form->code))
            return fail("the command's length does not match the game's");
        ended = isEndingStop(form->code);
    }
    if (!ended) return fail("the stream has no end");
    // Texts are placed in the order they appeared, each after the previous one, with no sharing of
    // equal texts. An offset is the text's start in the whole stream, so 40 bytes of commands put
    // the first text at 40. The limit is checked before each text is placed.
    for (const Fixup& f : texts) {
        const std::size_t at = stream.size();
        if (at > 0xFFFF) return fail("the texts reach past the 64 KB their offsets address");
        stream[f.at] = static_cast<std::uint8_t>(at);
        stream[f.at + 1] = static_cast<std::uint8_t>(at >> 8);
        stream.insert(stream.end(), f.text.begin(), f.text.end());
        stream.push_back(0);
    }
    // The finished stream, offsets included, is walked by the game's checker before it is
    // accepted.
    if (const EndingStreamError e = checkEndingStream(stream); e != EndingStreamError::None)
        return fail(endingStreamErrorText(e));
    out = std::move(stream);
    return true;
}

// CRs at line ends are removed and comment lines are dropped. The error's line number counts only
// kept lines. Because the loop stops at the end of the source, a final newline does not add an
// empty line.
bool assembleStaffRoll(std::string_view source, std::vector<std::uint8_t>& out, std::string& error) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < source.size();) {
        const std::size_t nl = source.find('\n', start);
        std::string line(
            source.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        start = nl == std::string_view::npos ? source.size() : nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == ';') continue;
        std::string text;
        if (!line.empty() && !toGameText(line, text)) {
            error = "roll line " + std::to_string(lines.size() + 1) + ": characters outside cp932";
            return false;
        }
        lines.push_back(line.empty() ? std::string() : text);
    }
    std::vector<std::uint8_t> roll;
    // Each line has a 3-byte record (a zero byte, then a 16-bit offset), and one end byte follows
    // the records, so the first text starts at lines*3+1. With 2 lines, the first text is at 7.
    std::size_t textAt = lines.size() * 3 + 1;
    std::vector<std::uint8_t> body;
    for (const std::string& l : lines) {
        roll.push_back(0);
        // A blank line stores the kStaffBlankLine marker in place of an offset and adds no text.
        if (l.empty()) {
            put(roll, kStaffBlankLine, 2);
            continue;
        }
        // Offsets must stay below the blank marker so that none can be mistaken for it.
        if (textAt + body.size() >= kStaffBlankLine) {
            error = "the roll reaches past the 64 KB its offsets address";
            return false;
        }
        put(roll, textAt + body.size(), 2);
        body.insert(body.end(), l.begin(), l.end());
        body.push_back(0);
    }
    roll.push_back(kStaffRollEnd);
    roll.insert(roll.end(), body.begin(), body.end());
    out = std::move(roll);
    return true;
}

} // namespace endasm
