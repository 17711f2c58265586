/*
 * Decodes and checks the command streams of the ending sequences, each read bounded by the span it
 * is given. endingCommandLength gives each code its byte count, and readEndingCommand cuts that
 * many bytes out of the entry. readEndingText and readEndingFileName then pull out the text or
 * container name a command's operands point at. checkEndingStream walks the commands in order
 * until a stop code and returns the first fault. readStaffRoll reads its own table of three-byte
 * rows, and the file also holds the printer's pause lookup and one step of a palette fade.
 */
#include "data/ending_stream.h"

#include <algorithm>
#include <array>

namespace {

// Lengths of codes 0-20; the rest are stops of one byte.
constexpr std::array<BYTE, 21> kLengths = {8, 4, 3, 3, 3, 3, 15, 1, 1, 5, 3, 5, 3, 8, 1, 4, 8, 14, 3, 18, 1};

// Width of command 17's name operand, which starts right after the code byte, so the command must
// hold at least 1 + 13 bytes.
constexpr std::size_t kFileNameBytes = 13;

} // namespace

std::size_t endingCommandLength(BYTE code) {
    // Any code past the table counts as one byte, which agrees with isEndingStop treating every
    // code above 20 as a stop.
    return code < kLengths.size() ? kLengths[code] : 1;
}

bool isEndingStop(BYTE code) {
    // Code 20 itself is not a stop: it has its own length and the walk goes on past it, while 21
    // to 255 all end the stream.
    return code == kEndStop || code == kEndStopAlt || code > kEndStopMusic;
}

const char* endingStreamErrorText(EndingStreamError error) {
    switch (error) {
    case EndingStreamError::None:
        return "no fault";
    case EndingStreamError::CommandPastEnd:
        return "a command runs past the end of its entry";
    case EndingStreamError::TextPastEnd:
        return "a text runs past the end of its entry";
    case EndingStreamError::BadFileName:
        return "a container name that is not a plain file name";
    case EndingStreamError::RollPastEnd:
        return "the staff roll runs past the end of its entry";
    }
    // Reached only for a value outside the enumerators, such as one cast from a plain integer.
    return "unknown fault";
}

EndingStreamError readEndingCommand(std::span<const std::uint8_t> stream, std::size_t offset,
                                    EndingCommand& out) {
    // Testing the offset first keeps stream.size() - offset below from wrapping around.
    if (offset >= stream.size()) return EndingStreamError::CommandPastEnd;
    const BYTE code = stream[offset];
    const std::size_t length = endingCommandLength(code);
    // Comparing against the bytes left avoids adding offset + length; for example, a 10-byte
    // stream, offset 8 and a 5-byte command give 5 > 2, a fault. On any fault, out is left as it
    // was.
    if (length > stream.size() - offset) return EndingStreamError::CommandPastEnd;
    out.code = code;
    // The command is a view into the caller's stream, so it stays valid only while that storage
    // lives.
    out.bytes = stream.subspan(offset, length);
    return EndingStreamError::None;
}

EndingStreamError readEndingText(std::span<const std::uint8_t> stream, std::size_t offset, std::string& out) {
    if (offset >= stream.size()) return EndingStreamError::TextPastEnd;
    const auto rest = stream.subspan(offset);
    // The text may run right up to the entry's last byte, but its NUL must lie inside the entry.
    const auto nul = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (nul == rest.end()) return EndingStreamError::TextPastEnd;
    // The NUL is not copied; a NUL at the offset itself gives an empty text.
    out.assign(rest.begin(), nul);
    return EndingStreamError::None;
}

bool isPlainDataFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string::npos) return false;
    return name.find_first_of("/\\:") == std::string::npos;
}

EndingStreamError readEndingFileName(const EndingCommand& command, std::string& out) {
    if (command.bytes.size() < 1 + kFileNameBytes) return EndingStreamError::CommandPastEnd;
    const auto field = command.bytes.subspan(1, kFileNameBytes);
    const auto nul = std::find(field.begin(), field.end(), std::uint8_t{0});
    // A name that fills all 13 bytes has no room for its end: it is not a name the data folder holds.
    if (nul == field.end()) return EndingStreamError::BadFileName;
    std::string name(field.begin(), nul);
    // Rejected are the empty name, "." and "..", any name holding "..", and any holding '/', '\'
    // or ':'.
    if (!isPlainDataFileName(name)) return EndingStreamError::BadFileName;
    out = std::move(name);
    return EndingStreamError::None;
}

EndingStreamError readStaffRoll(std::span<const std::uint8_t> roll, std::vector<std::string>& lines) {
    // On a fault, lines keeps the rows read before it.
    lines.clear();
    for (std::size_t at = 0;; at += 3) {
        if (at >= roll.size()) return EndingStreamError::RollPastEnd;
        // The closing row needs only its kind byte inside the roll; no offset bytes have to follow
        // it.
        if (roll[at] == kStaffRollEnd) return EndingStreamError::None;
        if (roll.size() - at < 3) return EndingStreamError::RollPastEnd;
        // The offset is little-endian and counts from the roll's first byte: the bytes 0x10 0x02
        // give 0x0210, which is 528.
        const WORD offset = static_cast<WORD>(roll[at + 1] | roll[at + 2] << 8);
        std::string text;
        if (offset != kStaffBlankLine) {
            // A bad text offset comes back as TextPastEnd, not RollPastEnd.
            if (const EndingStreamError e = readEndingText(roll, offset, text); e != EndingStreamError::None)
                return e;
        }
        lines.push_back(std::move(text));
    }
}

EndingStreamError checkEndingStream(std::span<const std::uint8_t> stream) {
    // One string is reused for every text and name; its contents are thrown away.
    std::string scratch;
    for (std::size_t at = 0;;) {
        EndingCommand command;
        if (const EndingStreamError e = readEndingCommand(stream, at, command); e != EndingStreamError::None)
            return e;
        // Stops are tested before any operand is read, so a stop needs no bytes beyond its code.
        if (isEndingStop(command.code)) return EndingStreamError::None;
        EndingStreamError e = EndingStreamError::None;
        switch (command.code) {
        case kEndTalk:
        case kEndNarrate:
        case kEndCaption:
        case kEndTypewriter:
            // The 16-bit operand after the code is an offset into this same stream, where the
            // NUL-ended text must lie.
            e = readEndingText(stream, command.word(1), scratch);
            break;
        case kEndContainer:
            e = readEndingFileName(command, scratch);
            break;
        default:
            break;
        }
        if (e != EndingStreamError::None) return e;
        // Every table length is at least 1, so the walk always moves on and ends at a stop or at a
        // fault past the end.
        at += command.bytes.size();
    }
}

// The match is exact: a view holding more bytes than the character's own never matches.
int endingPause(std::string_view character) {
    struct Pause {
        const char* character; // cp932
        int ticks;
    };
    // "、" 10, "。" 30, "　" 5, "・" 5, "「" 2, "」" 2, "！" 10, "？" 10, "）" 2, "（" 2.
    static constexpr Pause kPauses[] = {
        {"\x81\x41", 10}, {"\x81\x42", 30}, {"\x81\x40", 5},  {"\x81\x45", 5}, {"\x81\x75", 2},
        {"\x81\x76", 2},  {"\x81\x49", 10}, {"\x81\x48", 10}, {"\x81\x6A", 2}, {"\x81\x69", 2},
    };
    for (const Pause& p : kPauses)
        if (character == p.character) return p.ticks;
    return 0;
}

void stepEndingFade(std::span<RGBQUAD> colours, std::span<const RGBQUAD> goal) {
    // Each step moves a component by at most 32 without passing its goal: 200 toward 250 becomes
    // 232, then 250. Eight steps cover any distance from 0 to 255.
    const auto toward = [](BYTE& value, BYTE target) {
        if (value < target)
            value = static_cast<BYTE>(std::min<int>(value + kEndingFadeStep, target));
        else if (value > target)
            value = static_cast<BYTE>(std::max<int>(value - kEndingFadeStep, target));
    };
    // The shorter span sets the count, and rgbReserved is never touched.
    const std::size_t n = std::min(colours.size(), goal.size());
    for (std::size_t i = 0; i < n; ++i) {
        toward(colours[i].rgbRed, goal[i].rgbRed);
        toward(colours[i].rgbGreen, goal[i].rgbGreen);
        toward(colours[i].rgbBlue, goal[i].rgbBlue);
    }
}
