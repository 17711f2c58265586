/*
 * Reads the world content from four tab-separated files under world/ into a World: bases,
 * countries, commanders and scenarios. It also derives each base's buildings and terrain set.
 * readWorld loads and parses all four tables first, then reads them in order and stops at the
 * first table that fails. readCountries needs the bases already read, to check the capital and
 * home codes. Each reader keeps only the first error, through RowReader::fail, and mostly stops at
 * it. checkBuildingsPlaceable combines buildingsOf and terrainSetOf to confirm that each building
 * kind of a base has a cell in its terrain set.
 */
#include "tables/world_tables.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "command/building_repair.h"
#include "platform/sys/cp932.h"

namespace world {

// This is stricter than tables::parseTable: every row must have exactly as many fields as the
// header, which lets RowReader::field index a row by column without a bounds check.
bool parseTable(std::string_view text, Table& out, std::string& error) {
    if (!tables::parseTable(text, out, error)) return false;
    for (std::size_t i = 0; i < out.rows.size(); ++i)
        if (out.rows[i].size() != out.header.size()) {
            error = "line " + std::to_string(out.lineOf[i]) + ": " + std::to_string(out.rows[i].size()) +
                    " fields, not " + std::to_string(out.header.size());
            return false;
        }
    return true;
}

bool toCp932(const std::string& utf8, std::string& out) {
    // false means some character has no cp932 form; out holds the converted text either way.
    out = utf8ToCp932(utf8);
    return cp932ToUtf8(out) == utf8;
}

bool parseDate(const std::string& s, Date& out) {
    // Only the exact form YYYY-MM-DD is accepted, with years from 1926 to 2180. Day limits come
    // from the month table, and February 29 is allowed only in leap years. For example, 1944-02-29
    // passes, while 1942-02-29 fails, and so does 2100-02-29, because 2100 is divisible by 100 but
    // not by 400.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    long long y, m, d;
    if (!tables::parseInteger(s.substr(0, 4), 1926, 2180, y) ||
        !tables::parseInteger(s.substr(5, 2), 1, 12, m) || !tables::parseInteger(s.substr(8, 2), 1, 31, d))
        return false;
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[m - 1] || (m == 2 && d == 29 && !leap)) return false;
    out = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
    return true;
}

std::vector<std::pair<BuildingKind, int>> buildingsOf(const Base& b) {
    using enum BuildingKind;
    const bool naval = b.has("naval");
    // The game berths seaplanes at kPortSlot and other aircraft at kAirfieldSlot, so those two slots
    // hold the port facilities and the airfield wherever a base has them.
    // A capital's headquarters and capital building stand a heavy bomber group's raid (a lost
    // headquarters or capital building hands the capital over): they stand at the highest
    // durability the facility window can raise a building to.
    constexpr int kCapitalEndurance = kDurabilityMax;
    const bool capital = b.has("capital");
    // Each entry is a building kind with its durability. The first two entries are always the
    // headquarters and the airfield, which gets 800 at an air or naval base and 600 otherwise.
    std::vector<std::pair<BuildingKind, int>> out{{Headquarters, capital ? kCapitalEndurance : 400},
                                                  {Airfield, b.has("air") || naval ? 800 : 600}};
    // The third entry is the port or a None placeholder, so the entries after it keep their
    // positions whether or not the base has a port.
    out.push_back(b.port ? std::pair{Port, naval ? 1000 : 600} : std::pair{None, 0});
    if (capital) out.push_back({Capital, kCapitalEndurance});
    if (b.has("keyfactory")) out.push_back({KeyFactory, 1500});
    if (b.has("special")) out.push_back({SpecialWorks, 1500});
    if (b.has("lock")) out.push_back({Lock, 1000});
    if (b.has("factory")) out.push_back({Factory, 1000});
    // A naval base always gets a battery and fuel tanks, whatever its other kinds.
    if (b.has("battery") || naval) out.push_back({Battery, 500});
    if (b.has("radar")) out.push_back({Radar, 300});
    if (b.has("oil") || b.has("fuel") || naval) out.push_back({FuelTank, 500});
    // There are at most eight entries. A base with every kind would reach eleven and lose its
    // battery, radar and fuel tanks, the last ones pushed.
    if (out.size() > 8) out.resize(8);
    return out;
}

int terrainSetOf(const Base& b) {
    // The first match wins: a capital or key factory gives set 3, a lock set 2 and special works
    // set 0. Any other base gets set 1 when its latitude is within kTropicsLatitude in either
    // hemisphere, and set 0 otherwise.
    if (b.has("capital") || b.has("keyfactory")) return 3;
    if (b.has("lock")) return 2;
    if (b.has("special")) return 0;
    return std::abs(b.lat) <= kTropicsLatitude ? 1 : 0;
}

bool checkBuildingsPlaceable(const Base& b, std::string& error) {
    const int set = terrainSetOf(b);
    // For each building the base needs, the 16 codes from kFirstBuildingCode of its terrain set
    // are scanned for that kind. The None placeholder is skipped, and the check stops at the first
    // kind that has no cell.
    for (const auto& [kind, endurance] : buildingsOf(b)) {
        if (kind == BuildingKind::None) continue;
        bool placeable = false;
        for (int code = kFirstBuildingCode; code < kFirstBuildingCode + 16; ++code)
            placeable =
                placeable || getBuildingKindOfCode(static_cast<WORD>(set), static_cast<BYTE>(code)) == kind;
        if (!placeable) {
            error = b.code + ": terrain set " + std::to_string(set) + " has no cell for building kind " +
                    std::to_string(kindByte(kind));
            return false;
        }
    }
    return true;
}

const std::set<std::string>& knownBaseKinds() {
    // These are the only words allowed in a base's kind column; readBases rejects any other.
    static const std::set<std::string> kinds = {"capital", "city", "keyfactory", "special", "naval",
                                                "port",    "air",  "lock",       "factory", "battery",
                                                "radar",   "oil",  "fuel",       "secret"};
    return kinds;
}

const std::vector<std::string>& eras() {
    // Every country row and scenario row must name one of these eras, and readCountries checks for
    // missing country rows in this order.
    static const std::vector<std::string> e = {"pre41", "war41", "y42", "y43", "y44"};
    return e;
}

namespace {

// Reads the columns of a table by name; the first failure is kept with its line.
struct RowReader {
    const Table& table;
    std::size_t row = 0;
    // This refers to the caller's string. fail writes only while it is empty, so the first failure
    // in a table survives any later calls.
    std::string& error;

    const std::string* field(std::string_view name) {
        const int c = table.column(name);
        if (c < 0) {
            fail("no column \"" + std::string(name) + "\"");
            return nullptr;
        }
        // There is no bounds check on the row, so the table must come from world::parseTable,
        // which makes every row as wide as the header.
        return &table.rows[row][static_cast<std::size_t>(c)];
    }
    bool text(std::string_view name, std::string& out) {
        const std::string* f = field(name);
        if (f == nullptr) return false;
        out = *f;
        return true;
    }
    // The range is inclusive and the value is cast to T only after the check, so T must be able to
    // hold lo to hi.
    template <typename T> bool number(std::string_view name, long long lo, long long hi, T& out) {
        const std::string* f = field(name);
        if (f == nullptr) return false;
        long long v = 0;
        if (!tables::parseInteger(*f, lo, hi, v))
            return fail(std::string(name) + " \"" + *f + "\" is not a number from " + std::to_string(lo) +
                        " to " + std::to_string(hi));
        out = static_cast<T>(v);
        return true;
    }
    bool fail(const std::string& why) {
        if (error.empty()) error = "line " + std::to_string(table.lineOf[row]) + ": " + why;
        return false;
    }
};

std::set<std::string> splitCommas(const std::string& s) {
    // Empty pieces are dropped and duplicates merge: "air,,naval,air" gives {air, naval}, and an
    // empty string gives an empty set. Spaces are kept as part of a piece.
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

bool nameField(RowReader& r, std::string_view column, std::string& utf8, std::string& cp932,
               std::size_t limit) {
    if (!r.text(column, utf8)) return false;
    if (utf8.empty()) return r.fail(std::string(column) + " is empty");
    if (!toCp932(utf8, cp932)) return r.fail(std::string(column) + " has characters outside cp932");
    if (cp932.size() > limit)
        return r.fail(std::string(column) + " \"" + utf8 + "\" takes " + std::to_string(cp932.size()) +
                      " bytes, more than " + std::to_string(limit));
    return true;
}

} // namespace

bool readBases(const Table& t, std::vector<Base>& out, std::string& error) {
    // Codes and cells seen so far are kept to catch duplicates. The short-circuit chain below
    // stops at the first unreadable column, and each later check returns at its first fault.
    std::set<std::string> codes;
    std::set<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        RowReader r{t, i, error};
        Base b;
        std::string port, lon, lat, kinds;
        if (!r.number("no", 0, kMaxBases - 1, b.no) || !r.text("code", b.code) ||
            !nameField(r, "name", b.name, b.nameCp932, kNameBytes) || !r.number("x", 0, 799, b.x) ||
            !r.number("y", 0, 399, b.y) || !r.text("port", port) || !r.text("lon", lon) ||
            !r.text("lat", lat) || !r.number("owner", 0, kNoOwner, b.owner) ||
            !r.number("owner42", 0, kNoOwner, b.owner42) || !r.number("owner43", 0, kNoOwner, b.owner43) ||
            !r.number("owner44", 0, kNoOwner, b.owner44) || !r.text("kind", kinds))
            return false;
        // Rows must be numbered in table order, so base number i sits at out[i].
        if (b.no != static_cast<int>(i)) return r.fail("bases must be numbered 0, 1, 2... in order");
        if (b.code.size() != 3 ||
            !std::all_of(b.code.begin(), b.code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            return r.fail("code \"" + b.code + "\" is not three capital letters");
        if (!codes.insert(b.code).second) return r.fail("code " + b.code + " twice");
        // The map finds a base by its cell: a second base there could never be picked.
        if (!cells.insert({b.x, b.y}).second)
            return r.fail("cell " + std::to_string(b.x) + ", " + std::to_string(b.y) + " holds another base");
        // The port is read as text, so only exactly "0" or "1" passes; "01" fails.
        if (port != "0" && port != "1") return r.fail("port must be 0 or 1");
        b.port = port == "1";
        if (!tables::parseReal(lon, b.lon) || !tables::parseReal(lat, b.lat))
            return r.fail("lon and lat must be numbers");
        b.kinds = splitCommas(kinds);
        for (const auto& k : b.kinds)
            if (!knownBaseKinds().count(k)) return r.fail("unknown kind \"" + k + "\"");
        out.push_back(std::move(b));
    }
    // An empty table fails, so readCountries never checks codes against an empty list of bases.
    if (out.empty()) error = "no bases";
    return !out.empty();
}

bool readCountries(const Table& t, const std::vector<Base>& bases, std::vector<Country>& out,
                   std::string& error) {
    auto known = [&](const std::string& code) {
        return std::any_of(bases.begin(), bases.end(), [&](const Base& b) { return b.code == code; });
    };
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        RowReader r{t, i, error};
        Country c;
        std::string relations;
        if (!r.number("no", 0, kCountryCount - 1, c.no) || !r.text("era", c.era) ||
            !nameField(r, "name", c.name, c.nameCp932, kNameBytes) || !r.number("status", 0, 2, c.status) ||
            !r.text("capital", c.capital) || !r.text("home", c.home) ||
            !r.number("head", 0, kCommanderCount - 1, c.head) ||
            !r.number("cpoint", 0, kMaxCPoints, c.cPoint) || !r.number("spoint", 0, kMaxSPoints, c.sPoint) ||
            !r.number("mpoint", 0, kMaxMPoints, c.mPoint) || !r.number("profpoint", 0, 65535, c.profPoint) ||
            !r.number("maxfpoint", 0, 65535, c.maxFPoint) ||
            !r.number("reservist", 0, kMaxReservists, c.reservist) || !r.text("relations", relations) ||
            !r.number("status2", 0, 255, c.status2))
            return false;
        if (std::find(eras().begin(), eras().end(), c.era) == eras().end())
            return r.fail("unknown era " + c.era);
        if (!known(c.capital) || !known(c.home)) return r.fail("capital or home is not a base code");
        // The relations hold one digit from 0 to 3 per country, and the digit at the country's own
        // index must be 0. For example, country 2 with "3300122113" passes, because its third
        // digit is 0.
        if (relations.size() != kCountryCount) return r.fail("relations must be ten digits 0-3");
        for (int k = 0; k < kCountryCount; ++k) {
            const char d = relations[static_cast<std::size_t>(k)];
            if (d < '0' || d > '3') return r.fail("relations must be ten digits 0-3");
            c.relations[static_cast<std::size_t>(k)] = d - '0';
        }
        if (c.relations[static_cast<std::size_t>(c.no)] != 0)
            return r.fail("a country is allied with itself (0)");
        // Duplicates are checked against the rows read so far; the same country in another era is
        // fine.
        for (const auto& o : out)
            if (o.no == c.no && o.era == c.era)
                return r.fail("country " + std::to_string(c.no) + " twice in " + c.era);
        out.push_back(std::move(c));
    }
    // Duplicates are rejected and numbers are bounded, so a table that passes holds exactly one
    // row per country for each of the five eras. The first gap found, in era order, is reported.
    for (const auto& era : eras())
        for (int no = 0; no < kCountryCount; ++no)
            if (std::none_of(out.begin(), out.end(),
                             [&](const Country& c) { return c.no == no && c.era == era; })) {
                error = "country " + std::to_string(no) + " has no row for " + era;
                return false;
            }
    return true;
}

bool readCommanders(const Table& t, std::vector<Commander>& out, std::string& error) {
    std::set<int> refs;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        RowReader r{t, i, error};
        Commander c;
        std::string ref, roles;
        if (!r.number("no", 0, kCommanderCount - 1, c.no) ||
            !r.number("country", 0, kCountryCount - 1, c.country) ||
            !nameField(r, "name", c.name, c.nameCp932, kNameBytes) || !r.number("status", 0, 4, c.status) ||
            !r.number("admiral", 0, 1, c.admiral) || !r.number("type", 0, 255, c.type) ||
            !r.number("ship", 0, 255, c.skills[0]) || !r.number("land", 0, 255, c.skills[1]) ||
            !r.number("air", 0, 255, c.skills[2]) || !r.number("sab", 0, 255, c.skills[3]) ||
            !r.number("avoid", 0, 255, c.skills[4]) || !r.number("special", 0, 255, c.special) ||
            !r.text("ref", ref) || !r.text("roles", roles))
            return false;
        if (c.no != static_cast<int>(i)) return r.fail("commanders must be numbered 0, 1, 2... in order");
        // ref is optional: an empty cell leaves c.ref untouched, and otherwise it is a number from
        // 0 to 12, unique among commanders.
        if (!ref.empty()) {
            long long v = 0;
            if (!tables::parseInteger(ref, 0, 12, v)) return r.fail("ref must be empty or 0-12");
            c.ref = static_cast<int>(v);
            if (!refs.insert(c.ref).second) return r.fail("ref " + ref + " twice");
        }
        c.roles = splitCommas(roles);
        out.push_back(std::move(c));
    }
    // The count must be exactly kCommanderCount, and together with the numbering check this means
    // each commander number appears once.
    if (out.size() != kCommanderCount) {
        error = std::to_string(out.size()) + " commanders, not 23";
        return false;
    }
    return true;
}

bool readScenarios(const Table& t, std::vector<Scenario>& out, std::string& error) {
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        RowReader r{t, i, error};
        Scenario s;
        std::string start, second, cp932;
        // The title is checked against kTitleBytes in its cp932 form, but only the UTF-8 is kept.
        // cp932 is scratch space, reused below for the intro, which has no length limit here.
        if (!r.text("file", s.file) || !r.text("phase", s.phase) || !r.text("era", s.era) ||
            !r.text("start", start) || !r.text("second", second) ||
            !nameField(r, "title", s.title, cp932, kTitleBytes) || !r.text("intro", s.intro))
            return false;
        // The file must be a nonempty name of at most 13 characters ending in ".scn", for example
        // "opening41.scn".
        if (s.file.empty() || s.file.size() > 13 || !s.file.ends_with(".scn"))
            return r.fail("file must be a name of at most 13 characters ending in .scn");
        if (std::find(eras().begin(), eras().end(), s.era) == eras().end())
            return r.fail("unknown era " + s.era);
        if (!parseDate(start, s.start) || !parseDate(second, s.second)) return r.fail("dates are YYYY-MM-DD");
        if (!toCp932(s.intro, cp932)) return r.fail("intro has characters outside cp932");
        out.push_back(std::move(s));
    }
    // An empty scenario table passes with no scenarios.
    return true;
}

bool readWorld(const std::filesystem::path& contentDir, World& out, std::string& error) {
    // out is reset first, so after a failure it holds whatever was read before the failing table,
    // not the caller's earlier value.
    out = World{};
    auto load = [&](const char* name, Table& t) {
        const auto path = contentDir / "world" / name;
        // The files are read in binary, so their bytes reach parseTable unchanged.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = std::string(name) + ": cannot be read";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        if (!world::parseTable(text.str(), t, why)) {
            error = std::string(name) + ": " + why;
            return false;
        }
        return true;
    };
    Table bases, countries, commanders, scenarios;
    // Loading stops at the first file that cannot be read or parsed, before any rows are read.
    if (!load("bases.tsv", bases) || !load("countries.tsv", countries) ||
        !load("commanders.tsv", commanders) || !load("scenarios.tsv", scenarios))
        return false;
    std::string why;
    // Each reader runs only when the previous one succeeded, and its message is prefixed with its
    // file name.
    if (!readBases(bases, out.bases, why))
        error = "bases.tsv: " + why;
    else if (!readCountries(countries, out.bases, out.countries, why))
        error = "countries.tsv: " + why;
    else if (!readCommanders(commanders, out.commanders, why))
        error = "commanders.tsv: " + why;
    else if (!readScenarios(scenarios, out.scenarios, why))
        error = "scenarios.tsv: " + why;
    // The result depends only on error, so error must be empty on entry and each reader must leave
    // a message when it fails.
    return error.empty();
}

} // namespace world
