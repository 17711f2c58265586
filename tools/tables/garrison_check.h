// The garrisons a scenario starts with, as the content build checks them once a deployment script
// has placed its forces: every base that a country holds has divisions of its owner stationed
// there, unless the script says in a comment why the base starts empty, one base a line:
//
//   ;守備隊なし 小笠原：秘密基地なので他国の軍は入れない
//
// the keyword, the base by the beginning of its name (as the script's own lines name bases: the
// first base whose name begins with it), a full-width colon and the reason, which may not be empty.
// A comment of the script may hold no comma, which would end it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tables {

inline constexpr std::string_view kEmptyBaseKeyword = ";守備隊なし";

// A base of the scenario once its forces are placed.
struct StartingBase {
    std::string name;  // as the game shows it (UTF-8)
    bool held = false; // a country holds it
    int divisions = 0; // its owner's divisions stationed there
};

// A base the script leaves empty on purpose.
struct EmptyBaseReason {
    int line = 0;  // in the script, from 1
    int base = -1; // index into the bases
    std::string reason;
};

// The reasons the script's comments give. False, with a message naming the line, for a comment of
// the keyword out of form: no base of that name, no reason, a base given twice.
bool readEmptyBaseReasons(std::string_view script, const std::vector<StartingBase>& bases,
                          std::vector<EmptyBaseReason>& reasons, std::string& error);

// One message for each fault: a held base with no division and no reason; a reason for a base that
// has a garrison after all, or that nobody holds. Empty when the garrisons are in order.
std::vector<std::string> garrisonFaults(const std::vector<StartingBase>& bases,
                                        const std::vector<EmptyBaseReason>& reasons);

} // namespace tables
