// The command streams of the ending sequences: one entry of the ending container holds the commands
// (a byte code, then little-endian operands) and, after them, the NUL-ended cp932 texts they point
// at by offset. Every read is checked against the entry, so a damaged stream ends the sequence
// instead of reading past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/win/types.h"

// Container entries: the face sheet, the stream of ending n at n + 16, the staff roll.
inline constexpr int kEndingFaceSheetEntry = 0;
inline constexpr int kEndingStreamBase = 16;
inline constexpr int kEndingCount = 9;
inline constexpr int kStaffRollEntry = 25;

enum EndingCode : BYTE {
    kEndTalk = 0,
    kEndNarrate = 1,
    kEndPicture = 2,
    kEndTrack = 3,
    kEndSound = 4,
    kEndPartSheet = 5,
    kEndPart = 6,
    kEndRestorePart = 7,
    kEndStop = 8,
    kEndStaffRoll = 9,
    kEndWait = 10,
    kEndFadeIn = 11,
    kEndFadeOut = 12,
    kEndTint = 13,
    kEndStopAlt = 14,
    kEndFill = 15,
    kEndCaption = 16,
    kEndContainer = 17,
    kEndWipe = 18,
    kEndTypewriter = 19,
    kEndStopMusic = 20,
};

// Bytes of a command, its code included; 1 for the codes that end a stream (8, 14, 21 and above).
std::size_t endingCommandLength(BYTE code);
// 1 for the codes that end the stream.
bool isEndingStop(BYTE code);

// One command as read from a stream.
struct EndingCommand {
    BYTE code = kEndStop;
    std::span<const std::uint8_t> bytes; // the whole command, code first

    BYTE byte(std::size_t at) const { return bytes[at]; }
    WORD word(std::size_t at) const { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); }
};

enum class EndingStreamError {
    None,
    CommandPastEnd, // a command's operands run past the entry
    TextPastEnd,    // a text starts past the entry or has no NUL inside it
    BadFileName,    // command 17 names something other than a plain file name
    RollPastEnd,    // the staff roll has no closing row inside its entry
};
// An English description, for the report and the tools.
const char* endingStreamErrorText(EndingStreamError error);

// The command at offset; an offset at or past the end reads as the stop it stands for.
EndingStreamError readEndingCommand(std::span<const std::uint8_t> stream, std::size_t offset,
                                    EndingCommand& out);
// The text at offset, up to its NUL (cp932 bytes, CR for a line break).
EndingStreamError readEndingText(std::span<const std::uint8_t> stream, std::size_t offset, std::string& out);
// Command 17's container name: 13 bytes, NUL-padded; only a plain name (no folder separator, no
// drive, no "..") is taken, to be looked up in the data folder.
EndingStreamError readEndingFileName(const EndingCommand& command, std::string& out);
bool isPlainDataFileName(const std::string& name);

// The staff roll: rows of {u8 kind, u16 text offset into the roll} up to a row whose kind is 14.
// A text offset of 65535 is an empty line.
inline constexpr BYTE kStaffRollEnd = 14;
inline constexpr WORD kStaffBlankLine = 0xFFFF;
EndingStreamError readStaffRoll(std::span<const std::uint8_t> roll, std::vector<std::string>& lines);

// Walks a whole stream as the player does, without playing it: every command and every text it
// points at, up to the stop. The first fault found, or None.
EndingStreamError checkEndingStream(std::span<const std::uint8_t> stream);

// The talking-head printer's pause after a character (two cp932 bytes, or one): the pause table's
// ticks, 0 for a character not in it (the printer then waits its usual 5).
int endingPause(std::string_view character);
inline constexpr int kEndingUsualPause = 5;
// Pauses of this many ticks or more make the face blink.
inline constexpr int kEndingBlinkPause = 20;

// One step of a palette fade: every component moves 32 toward its goal, never past it.
inline constexpr int kEndingFadeSteps = 8;
inline constexpr int kEndingFadeStep = 32;
void stepEndingFade(std::span<RGBQUAD> colours, std::span<const RGBQUAD> goal);
