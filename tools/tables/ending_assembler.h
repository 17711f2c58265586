// The ending assembler: an ending sequence written in a source syntax of ours (content/endings/
// README.md) made into the command stream the ending player reads, with its texts placed after the
// commands and their offsets filled in; and the staff roll made from its list of lines.
//
// Source: one command a line; ';' starts a comment. A command is its name and its operands,
// numbers (decimal or 0x hex) or, where the command takes a text, one "quoted UTF-8 text" in
// which \n breaks the line:
//
//     talk TEXT FACE EYE MOUTH FLAG COLOUR      narrate TEXT COLOUR       picture N
//     track N     sound     sheet N     part X Y SX SY W H WAIT     restore     end
//     roll PICTURE TRACK    wait TICKS  fadein N   fadeout   tint N RED GREEN BLUE
//     stop        fill RED GREEN BLUE     caption TEXT X Y COLOUR     container "NAME"
//     wipe N      type TEXT X Y DX DY COLOUR DIRECTION DELAY          stopmusic
//
// A stream must end with `end` (or `stop`); every command's length is checked against the game's
// reader, and the whole stream is walked by it before it is accepted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace endasm {

// Assembles one sequence. False, with "line N: reason", when the source is wrong.
bool assembleEnding(std::string_view source, std::vector<std::uint8_t>& out, std::string& error);

// The staff roll: one line of UTF-8 text a source line, an empty line for a gap; ';' at the start
// of a line makes it a comment. False, with the reason, when a line has no cp932 form or the roll
// grows past the 64 KB its offsets reach.
bool assembleStaffRoll(std::string_view source, std::vector<std::uint8_t>& out, std::string& error);

} // namespace endasm
