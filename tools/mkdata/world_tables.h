// The world's source tables (content/world/*.tsv): bases, countries by era, commanders and
// scenarios, read and checked the same way by the world maker and by its tests. Header-only so
// that the tests can read the sources without the maker.
//
// Every table is tab-separated with a header line naming its columns; lines starting with '#' and
// blank lines are skipped.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/scenario_record.h"
#include "platform/sys/cp932.h"

namespace world {

// Turns each table's text into a Table of string fields, then converts each row into a Base,
// Country, Commander or Scenario through a RowReader, which looks up columns by name and keeps
// only the first failure with its source line. readWorld loads all four files first, then reads
// them in a fixed order: bases come first because each country's capital and home must name a base
// code already read. Reading stops at the first table that fails, and the file name is put before
// the message. Names are kept both as UTF-8 and as cp932 bytes, and byte limits apply to the cp932
// form. buildingsOf derives a base's buildings from its kinds, and knownBaseKinds and eras hold
// the fixed lists that the readers check against.
inline constexpr int kCountryCount = ::kMaxCountries;
inline constexpr int kCommanderCount = ::kCommanderCount;
inline constexpr int kMaxBases = ::kMaxBases;
inline constexpr int kNoOwner = ::kNoOwner;
// These limits count cp932 bytes, not characters, so a double-byte kanji uses two of them and a
// 16-byte name holds at most eight kanji.
inline constexpr std::size_t kNameBytes = 16;
inline constexpr std::size_t kTitleBytes = 31;

// A table: its header and rows of exactly as many fields.
struct Table {
    // Stays empty until the first line that is neither blank nor a comment, which is how
    // parseTable tells the header apart from rows.
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lineOf; // source line of each row, for messages

    // Linear search for the first header field equal to name, returning -1 when there is none;
    // RowReader repeats it for every field it reads.
    int column(std::string_view name) const {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return static_cast<int>(i);
        return -1;
    }
};

// Splits on every tab and keeps empty fields: "a\t\tb" gives "a", "", "b", a trailing tab adds an
// empty last field, and an empty line gives one empty field.
inline std::vector<std::string> splitTabs(std::string_view line) {
    std::vector<std::string> out;
    while (true) {
        const auto tab = line.find('\t');
        out.emplace_back(line.substr(0, tab));
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return out;
}

// Resets out first, so after a failure it holds only the rows before the bad line. lineNo counts
// every line, skipped ones included, so messages match the file as an editor numbers it.
inline bool parseTable(std::string_view text, Table& out, std::string& error) {
    out = Table{};
    int lineNo = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        // When no newline remains, the rest is taken as the last line and text becomes empty, so a
        // final newline adds no extra line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        // Drops a trailing CR so CRLF files split the same way; the '#' test comes after this
        // strip.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        auto fields = splitTabs(line);
        if (out.header.empty()) {
            out.header = std::move(fields);
            continue;
        }
        // A stray trailing tab counts as one more field and fails here.
        if (fields.size() != out.header.size()) {
            error = "line " + std::to_string(lineNo) + ": " + std::to_string(fields.size()) +
                    " fields, not " + std::to_string(out.header.size());
            return false;
        }
        out.rows.push_back(std::move(fields));
        out.lineOf.push_back(lineNo);
    }
    // A file with only blank or comment lines fails, but a header with no rows passes; each reader
    // decides whether rows are required.
    if (out.header.empty()) {
        error = "no header line";
        return false;
    }
    return true;
}

// Accepts only an optional leading '-' followed by decimal digits, so "", "-", "+5" and " 5" all
// fail. out is written even when the range check then fails.
inline bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        // The guard runs before each new digit, so accumulation stops once v passes 100000000000
        // and v * 10 cannot overflow long long.
        if (s[i] < '0' || s[i] > '9' || v > 100000000000LL) return false;
        v = v * 10 + (s[i] - '0');
    }
    out = s[0] == '-' ? -v : v;
    return out >= lo && out <= hi;
}

// The classic locale makes '.' the decimal point whatever the global locale is. Requiring eof
// rejects trailing text: "1.5x" and "1.5 " fail.
inline bool parseReal(const std::string& s, double& out) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    return static_cast<bool>(in >> out) && in.eof();
}

// The cp932 bytes of a UTF-8 text; false when a character has no cp932 form.
inline bool toCp932(const std::string& utf8, std::string& out) {
    out = utf8ToCp932(utf8);
    // Converts the bytes back and compares, so only text that comes through the round trip
    // unchanged is accepted.
    return cp932ToUtf8(out) == utf8;
}

struct Date {
    int year = 0, month = 0, day = 0;
};

// Requires exactly YYYY-MM-DD with leading zeros: "1941-12-8" fails the length test, and years
// must fall in 1926..2180.
inline bool parseDate(const std::string& s, Date& out) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    long long y, m, d;
    if (!parseInt(s.substr(0, 4), 1926, 2180, y) || !parseInt(s.substr(5, 2), 1, 12, m) ||
        !parseInt(s.substr(8, 2), 1, 31, d))
        return false;
    // February is listed with 29 days so the table serves leap years; the next test rejects the
    // 29th in other years, for example 1944 is leap and 2100 is not.
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[m - 1] || (m == 2 && d == 29 && !leap)) return false;
    out = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
    return true;
}

// One map base. no is its index in World::bases, x and y are its cell (0..799 and 0..399 in
// readBases), and the owner fields hold country numbers or kNoOwner.
struct Base {
    int no = 0;
    std::string code, name, nameCp932;
    int x = 0, y = 0;
    bool port = false;
    double lon = 0, lat = 0;
    int owner = kNoOwner, owner42 = kNoOwner, owner43 = kNoOwner, owner44 = kNoOwner;
    std::set<std::string> kinds;

    bool has(std::string_view kind) const { return kinds.count(std::string(kind)) != 0; }
    // The owner at the start of a scenario of the era: the 1941 line until the southern operation,
    // then the lines of mid-1942, spring 1943 and mid-1944.
    int ownerIn(std::string_view era) const {
        // Any other era, including pre41, war41 or an unknown string, falls through to owner.
        if (era == "y42") return owner42;
        if (era == "y43") return owner43;
        if (era == "y44") return owner44;
        return owner;
    }
};

// One country's row for one era; readCountries requires exactly one row for each country number in
// each era. head is a commander number.
struct Country {
    int no = 0;
    std::string era, name, nameCp932;
    int status = 1;
    std::string capital, home;
    int head = 0;
    long long cPoint = 0, sPoint = 0, mPoint = 0, profPoint = 0, maxFPoint = 0, reservist = 0;
    // One entry per country number, each 0..3, with the country's own entry always 0.
    std::array<int, kCountryCount> relations{};
    int status2 = 0;
};

struct Commander {
    int no = 0, country = 0;
    std::string name, nameCp932;
    int status = 0, admiral = 0, type = 0;
    std::array<int, 5> skills{}; // ship, land, air, sabotage, evasion
    int special = 0;
    int ref = -1; // place in the event references' commander list, -1 when none
    std::set<std::string> roles;
};

struct Scenario {
    std::string file, phase, era;
    Date start, second;
    std::string title, intro; // UTF-8; intro with "\n" for line breaks
};

// Filled by readWorld. base and country search linearly and return nullptr when nothing matches;
// the returned pointers stay valid only while the vectors are not changed.
struct World {
    std::vector<Base> bases;
    std::vector<Country> countries; // ten per era
    std::vector<Commander> commanders;
    std::vector<Scenario> scenarios;

    const Base* base(std::string_view code) const {
        for (const auto& b : bases)
            if (b.code == code) return &b;
        return nullptr;
    }
    const Country* country(int no, std::string_view era) const {
        for (const auto& c : countries)
            if (c.no == no && c.era == era) return &c;
        return nullptr;
    }
};

// The building kinds the base kinds give, in building order, with their maximum endurance in points.
// Every base has its headquarters and an airfield; the rest follows the base's kinds. At most eight.
inline std::vector<std::pair<int, int>> buildingsOf(const Base& b) {
    // Each pair is (building kind, maximum endurance). Example: a port base with kinds {naval}
    // gives (0,400), (2,1000), (1,800), (3,500), (10,500).
    std::vector<std::pair<int, int>> out{{0, 400}};
    const bool naval = b.has("naval");
    if (b.has("capital")) out.push_back({6, 1500});
    if (b.has("city")) out.push_back({5, 1000});
    if (b.has("keyfactory")) out.push_back({8, 1500});
    if (b.has("special")) out.push_back({9, 1500});
    if (b.port) out.push_back({2, naval ? 1000 : 600});
    out.push_back({1, b.has("air") || naval ? 800 : 600});
    if (b.has("lock")) out.push_back({12, 1000});
    if (b.has("factory")) out.push_back({7, 1000});
    if (b.has("battery") || naval) out.push_back({3, 500});
    if (b.has("radar")) out.push_back({4, 300});
    if (b.has("oil") || b.has("fuel") || naval) out.push_back({10, 500});
    // Truncation drops from the end of the building order. Capital, city, keyfactory, special,
    // port, lock, factory, battery and radar make eleven entries, and kinds 7, 3 and 4 are cut.
    if (out.size() > 8) out.resize(8);
    return out;
}

// readBases rejects any base kind not in this set.
inline const std::set<std::string>& knownBaseKinds() {
    static const std::set<std::string> kinds = {"capital", "city", "keyfactory", "special", "naval",
                                                "port",    "air",  "lock",       "factory", "battery",
                                                "radar",   "oil",  "fuel",       "secret"};
    return kinds;
}

inline const std::vector<std::string>& eras() {
    // The valid era names. readCountries requires a row for every country in each era, and every
    // scenario must name one of them.
    static const std::vector<std::string> e = {"pre41", "war41", "y42", "y43", "y44"};
    return e;
}

namespace detail {

// Reads the columns of a table by name; the first failure is kept with its line.
struct RowReader {
    // table and error are references, so a RowReader must not outlive either; row indexes both
    // rows and lineOf.
    const Table& table;
    std::size_t row = 0;
    std::string& error;

    // Returns a pointer into the table's row. A missing column fails here, so a misspelt header is
    // reported on the first row.
    const std::string* field(std::string_view name) {
        const int c = table.column(name);
        if (c < 0) {
            fail("no column \"" + std::string(name) + "\"");
            return nullptr;
        }
        return &table.rows[row][static_cast<std::size_t>(c)];
    }
    bool text(std::string_view name, std::string& out) {
        const std::string* f = field(name);
        if (f == nullptr) return false;
        out = *f;
        return true;
    }
    // The value is cast to T only after the range check, so lo..hi must fit in T; reservist, for
    // example, allows up to 4000000000 and is stored in a long long.
    template <typename T> bool number(std::string_view name, long long lo, long long hi, T& out) {
        const std::string* f = field(name);
        if (f == nullptr) return false;
        long long v = 0;
        if (!parseInt(*f, lo, hi, v))
            return fail(std::string(name) + " \"" + *f + "\" is not a number from " + std::to_string(lo) +
                        " to " + std::to_string(hi));
        out = static_cast<T>(v);
        return true;
    }
    // Always returns false, so callers can write "return fail(...)". error is set only while it is
    // empty, so a later failure cannot overwrite the first cause.
    bool fail(const std::string& why) {
        if (error.empty()) error = "line " + std::to_string(table.lineOf[row]) + ": " + why;
        return false;
    }
};

// Empty pieces are skipped and duplicates collapse: "air,,naval," gives {air, naval}. Spaces are
// kept, so "air, naval" yields " naval".
inline std::set<std::string> splitCommas(const std::string& s) {
    std::set<std::string> out;
    std::string_view v = s;
    while (!v.empty()) {
        const auto comma = v.find(',');
        if (comma != 0) out.emplace(v.substr(0, comma));
        if (comma == std::string_view::npos) break;
        v.remove_prefix(comma + 1);
    }
    return out;
}

// Requires a non-empty value that converts to cp932 within limit bytes; a nine-kanji name takes 18
// bytes and fails a 16-byte limit.
inline bool nameField(RowReader& r, std::string_view column, std::string& utf8, std::string& cp932,
                      std::size_t limit) {
    if (!r.text(column, utf8)) return false;
    if (utf8.empty()) return r.fail(std::string(column) + " is empty");
    if (!toCp932(utf8, cp932)) return r.fail(std::string(column) + " has characters outside cp932");
    if (cp932.size() > limit)
        return r.fail(std::string(column) + " \"" + utf8 + "\" takes " + std::to_string(cp932.size()) +
                      " bytes, more than " + std::to_string(limit));
    return true;
}

} // namespace detail

// Appends to out without clearing it; on failure, error is set and the rows read before the bad
// one stay in out.
inline bool readBases(const Table& t, std::vector<Base>& out, std::string& error) {
    std::set<std::string> codes;
    std::set<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        detail::RowReader r{t, i, error};
        Base b;
        std::string port, lon, lat, kinds;
        // The || chain stops at the first missing or bad column, and RowReader has already written
        // error by then.
        if (!r.number("no", 0, kMaxBases - 1, b.no) || !r.text("code", b.code) ||
            !detail::nameField(r, "name", b.name, b.nameCp932, kNameBytes) || !r.number("x", 0, 799, b.x) ||
            !r.number("y", 0, 399, b.y) || !r.text("port", port) || !r.text("lon", lon) ||
            !r.text("lat", lat) || !r.number("owner", 0, kNoOwner, b.owner) ||
            !r.number("owner42", 0, kNoOwner, b.owner42) || !r.number("owner43", 0, kNoOwner, b.owner43) ||
            !r.number("owner44", 0, kNoOwner, b.owner44) || !r.text("kind", kinds))
            return false;
        // Because of this rule, a base's no always equals its index in out.
        if (b.no != static_cast<int>(i)) return r.fail("bases must be numbered 0, 1, 2... in order");
        if (b.code.size() != 3 ||
            !std::all_of(b.code.begin(), b.code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            return r.fail("code \"" + b.code + "\" is not three capital letters");
        if (!codes.insert(b.code).second) return r.fail("code " + b.code + " twice");
        // The map finds a base by its cell: a second base there could never be picked.
        if (!cells.insert({b.x, b.y}).second)
            return r.fail("cell " + std::to_string(b.x) + ", " + std::to_string(b.y) + " holds another base");
        if (port != "0" && port != "1") return r.fail("port must be 0 or 1");
        b.port = port == "1";
        // Only the number format of lon and lat is checked, not their range.
        if (!parseReal(lon, b.lon) || !parseReal(lat, b.lat)) return r.fail("lon and lat must be numbers");
        b.kinds = detail::splitCommas(kinds);
        for (const auto& k : b.kinds)
            if (!knownBaseKinds().count(k)) return r.fail("unknown kind \"" + k + "\"");
        out.push_back(std::move(b));
    }
    if (out.empty()) error = "no bases";
    return !out.empty();
}

// bases must already be read, because capital and home are checked against its codes.
inline bool readCountries(const Table& t, const std::vector<Base>& bases, std::vector<Country>& out,
                          std::string& error) {
    auto known = [&](const std::string& code) {
        return std::any_of(bases.begin(), bases.end(), [&](const Base& b) { return b.code == code; });
    };
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        detail::RowReader r{t, i, error};
        Country c;
        std::string relations;
        if (!r.number("no", 0, kCountryCount - 1, c.no) || !r.text("era", c.era) ||
            !detail::nameField(r, "name", c.name, c.nameCp932, kNameBytes) ||
            !r.number("status", 0, 2, c.status) || !r.text("capital", c.capital) || !r.text("home", c.home) ||
            !r.number("head", 0, kCommanderCount - 1, c.head) || !r.number("cpoint", 0, 999999, c.cPoint) ||
            !r.number("spoint", 0, 65535, c.sPoint) || !r.number("mpoint", 0, 65535, c.mPoint) ||
            !r.number("profpoint", 0, 65535, c.profPoint) || !r.number("maxfpoint", 0, 65535, c.maxFPoint) ||
            !r.number("reservist", 0, 4000000000LL, c.reservist) || !r.text("relations", relations) ||
            !r.number("status2", 0, 255, c.status2))
            return false;
        if (std::find(eras().begin(), eras().end(), c.era) == eras().end())
            return r.fail("unknown era " + c.era);
        if (!known(c.capital) || !known(c.home)) return r.fail("capital or home is not a base code");
        // Each character becomes one entry, so '2' at position k sets relations[k] to 2.
        if (relations.size() != kCountryCount) return r.fail("relations must be ten digits 0-3");
        for (int k = 0; k < kCountryCount; ++k) {
            const char d = relations[static_cast<std::size_t>(k)];
            if (d < '0' || d > '3') return r.fail("relations must be ten digits 0-3");
            c.relations[static_cast<std::size_t>(k)] = d - '0';
        }
        if (c.relations[static_cast<std::size_t>(c.no)] != 0)
            return r.fail("a country is allied with itself (0)");
        // Searches every earlier row, so a duplicate (no, era) pair is reported on its second
        // occurrence.
        for (const auto& o : out)
            if (o.no == c.no && o.era == c.era)
                return r.fail("country " + std::to_string(c.no) + " twice in " + c.era);
        out.push_back(std::move(c));
    }
    // Together with the duplicate check above, this means exactly one row for each pair of era and
    // country number.
    for (const auto& era : eras())
        for (int no = 0; no < kCountryCount; ++no)
            if (std::none_of(out.begin(), out.end(),
                             [&](const Country& c) { return c.no == no && c.era == era; })) {
                error = "country " + std::to_string(no) + " has no row for " + era;
                return false;
            }
    return true;
}

// ref may be empty, which leaves it at -1; otherwise it must be 0..12 and not used by another
// commander.
inline bool readCommanders(const Table& t, std::vector<Commander>& out, std::string& error) {
    std::set<int> refs;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        detail::RowReader r{t, i, error};
        Commander c;
        std::string ref, roles;
        if (!r.number("no", 0, kCommanderCount - 1, c.no) ||
            !r.number("country", 0, kCountryCount - 1, c.country) ||
            !detail::nameField(r, "name", c.name, c.nameCp932, kNameBytes) ||
            !r.number("status", 0, 4, c.status) || !r.number("admiral", 0, 1, c.admiral) ||
            !r.number("type", 0, 255, c.type) || !r.number("ship", 0, 255, c.skills[0]) ||
            !r.number("land", 0, 255, c.skills[1]) || !r.number("air", 0, 255, c.skills[2]) ||
            !r.number("sab", 0, 255, c.skills[3]) || !r.number("avoid", 0, 255, c.skills[4]) ||
            !r.number("special", 0, 255, c.special) || !r.text("ref", ref) || !r.text("roles", roles))
            return false;
        if (c.no != static_cast<int>(i)) return r.fail("commanders must be numbered 0, 1, 2... in order");
        if (!ref.empty()) {
            long long v = 0;
            if (!parseInt(ref, 0, 12, v)) return r.fail("ref must be empty or 0-12");
            c.ref = static_cast<int>(v);
            if (!refs.insert(c.ref).second) return r.fail("ref " + ref + " twice");
        }
        // Roles are split but not checked against any list.
        c.roles = detail::splitCommas(roles);
        out.push_back(std::move(c));
    }
    // Together with the in-order numbering, this means the rows are exactly commanders
    // 0..kCommanderCount-1.
    if (out.size() != kCommanderCount) {
        error = std::to_string(out.size()) + " commanders, not 23";
        return false;
    }
    return true;
}

// Unlike the other readers, this one accepts an empty table.
inline bool readScenarios(const Table& t, std::vector<Scenario>& out, std::string& error) {
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        detail::RowReader r{t, i, error};
        Scenario s;
        std::string start, second, cp932;
        if (!r.text("file", s.file) || !r.text("phase", s.phase) || !r.text("era", s.era) ||
            !r.text("start", start) || !r.text("second", second) ||
            !detail::nameField(r, "title", s.title, cp932, kTitleBytes) || !r.text("intro", s.intro))
            return false;
        // The name must end in ".scn" and be at most 13 characters including that suffix.
        if (s.file.empty() || s.file.size() > 13 || !s.file.ends_with(".scn"))
            return r.fail("file must be a name of at most 13 characters ending in .scn");
        if (std::find(eras().begin(), eras().end(), s.era) == eras().end())
            return r.fail("unknown era " + s.era);
        if (!parseDate(start, s.start) || !parseDate(second, s.second)) return r.fail("dates are YYYY-MM-DD");
        // cp932 is reused as scratch space; a Scenario keeps only the UTF-8 title and intro, and
        // the intro has no byte limit.
        if (!toCp932(s.intro, cp932)) return r.fail("intro has characters outside cp932");
        out.push_back(std::move(s));
    }
    return true;
}

// Reads and checks the four tables from content/world.
inline bool readWorld(const std::filesystem::path& contentDir, World& out, std::string& error) {
    // out is reset first; after a failure it keeps whatever the readers appended before they
    // stopped.
    out = World{};
    auto load = [&](const char* name, Table& t) {
        const auto path = contentDir / "world" / name;
        // Binary mode keeps CR bytes as they are, and parseTable strips them itself.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = std::string(name) + ": cannot be read";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        if (!parseTable(text.str(), t, why)) {
            error = std::string(name) + ": " + why;
            return false;
        }
        return true;
    };
    Table bases, countries, commanders, scenarios;
    // All four files are loaded before any is read, so a missing or malformed file is reported
    // even if an earlier table has bad rows.
    if (!load("bases.tsv", bases) || !load("countries.tsv", countries) ||
        !load("commanders.tsv", commanders) || !load("scenarios.tsv", scenarios))
        return false;
    std::string why;
    // The order matters: readCountries checks capital and home against out.bases.
    if (!readBases(bases, out.bases, why))
        error = "bases.tsv: " + why;
    else if (!readCountries(countries, out.bases, out.countries, why))
        error = "countries.tsv: " + why;
    else if (!readCommanders(commanders, out.commanders, why))
        error = "commanders.tsv: " + why;
    else if (!readScenarios(scenarios, out.scenarios, why))
        error = "scenarios.tsv: " + why;
    // Success means error is still empty, so the caller must pass in an empty string.
    return error.empty();
}

} // namespace world
