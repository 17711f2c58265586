/*
 * Checks a deployment script's starting garrisons in two passes. readEmptyBaseReasons scans the
 * script for lines that open with kEmptyBaseKeyword and turns each one into a base index and a
 * reason. garrisonFaults then compares those reasons with the placed bases. The reasons store
 * indices into the bases vector, so both calls need the same vector in the same order.
 */
#include "tables/garrison_check.h"

#include <algorithm>

#include "tables/source_table.h"

namespace tables {

namespace {

// The separator is the full-width colon, three bytes in UTF-8, so the code skips kColon.size()
// bytes past it and not one.
constexpr std::string_view kColon = "：";
constexpr std::string_view kWideSpace = "　";

std::string_view trimmed(std::string_view text) {
    for (bool more = true; more;) {
        more = false;
        for (const std::string_view blank : {std::string_view(" "), std::string_view("\t"), kWideSpace}) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                more = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                more = true;
            }
        }
    }
    return text;
}

// The first base whose name begins with the text, as a script line finds its base; -1 for none.
int baseNamed(std::string_view name, const std::vector<StartingBase>& bases) {
    // Bases are tried in index order, so when two names both begin with the text, the lower index
    // wins; an empty text would match base 0, which the caller rules out first.
    for (std::size_t b = 0; b < bases.size(); ++b)
        if (std::string_view(bases[b].name).starts_with(name)) return static_cast<int>(b);
    return -1;
}

} // namespace

bool readEmptyBaseReasons(std::string_view script, const std::vector<StartingBase>& bases,
                          std::vector<EmptyBaseReason>& reasons, std::string& error) {
    reasons.clear();
    // Only lines that begin with the keyword itself count, so a line indented by a space is
    // skipped. The first error stops the scan, leaving reasons holding the lines read before it.
    const std::vector<std::string_view> lines = splitLines(script);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view text = lines[i];
        if (!text.starts_with(kEmptyBaseKeyword)) continue;
        text.remove_prefix(kEmptyBaseKeyword.size());
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        // The first full-width colon splits the name from the reason, so the reason may contain
        // further colons but the name cannot.
        const std::size_t colon = text.find(kColon);
        if (colon == std::string_view::npos) {
            error = where + "no " + std::string(kColon) + " between the base and the reason";
            return false;
        }
        const std::string_view name = trimmed(text.substr(0, colon));
        const std::string_view reason = trimmed(text.substr(colon + kColon.size()));
        if (name.empty()) {
            error = where + "no base named after " + std::string(kEmptyBaseKeyword);
            return false;
        }
        const int base = baseNamed(name, bases);
        if (base < 0) {
            error = where + "no base named " + std::string(name);
            return false;
        }
        if (reason.empty()) {
            error = where + "no reason after " + std::string(kColon) + " for " + bases[base].name;
            return false;
        }
        // A base may be excused only once; a second line naming it, even by a different prefix, is
        // an error.
        if (std::ranges::any_of(reasons, [base](const EmptyBaseReason& r) { return r.base == base; })) {
            error = where + bases[base].name + " is left empty twice";
            return false;
        }
        reasons.push_back({static_cast<int>(i + 1), base, std::string(reason)});
    }
    return true;
}

std::vector<std::string> garrisonFaults(const std::vector<StartingBase>& bases,
                                        const std::vector<EmptyBaseReason>& reasons) {
    std::vector<std::string> faults;
    // Marks every base that some reason names, so the second loop reports only the bases that no
    // reason covers.
    std::vector<bool> excused(bases.size(), false);
    for (const EmptyBaseReason& r : reasons) {
        // A base index outside the bases is passed over and excuses nothing.
        if (r.base < 0 || static_cast<std::size_t>(r.base) >= bases.size()) continue;
        excused[r.base] = true;
        const StartingBase& b = bases[r.base];
        const std::string where = "line " + std::to_string(r.line) + ": ";
        // A reason is itself a fault when its base is unheld or already garrisoned: 2 divisions
        // gives "holds 2 divisions", 1 gives "holds 1 division".
        if (!b.held)
            faults.push_back(where + b.name + " is left empty, but no country holds it");
        else if (b.divisions > 0)
            faults.push_back(where + b.name + " is left empty, but holds " + std::to_string(b.divisions) +
                             " division" + (b.divisions == 1 ? "" : "s"));
    }
    // Held bases with no division and no reason come last, in base order, with no line number,
    // since no script line names them.
    for (std::size_t b = 0; b < bases.size(); ++b)
        if (bases[b].held && bases[b].divisions == 0 && !excused[b])
            faults.push_back(bases[b].name + " is held with no garrison and no reason given (" +
                             std::string(kEmptyBaseKeyword) + " " + bases[b].name + "：…)");
    return faults;
}

} // namespace tables
