/*
 * Builds the unit-type and armament byte tables from three tab-separated sources: guns first, then
 * other armaments, then unit types. The first two readers fill a shared map from name to armament
 * number, which the unit readers use to resolve their weapon slots. TableSource wraps one parsed
 * source, tracks the selected row for line numbers and passes every fault to UnitSources::report.
 * Each table is zero-filled and each record is written at its number times the record size. A
 * nonzero type or kind byte then marks a number that is already used, which is why type and kind 0
 * are rejected. The readers keep going after a bad row so that one run reports as many faults as
 * it can.
 */
#include "tables/unit_tables.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/country_table.h"
#include "data/data_module.h"
#include "data/troop_lifecycle.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "tables/source_table.h"

namespace tables {

namespace {

using Bytes = std::vector<std::uint8_t>;

// An empty cell reads as 0. A "0x" or "0X" prefix followed by digits switches to hexadecimal, so
// "0x1F" gives 31, while a bare "0x" is parsed in base 10. Range checks are left to the callers.
std::optional<long> parseNumber(std::string_view text) {
    if (text.empty()) return 0;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    long long value = 0;
    if (!parseInteger(text, value, base)) return std::nullopt;
    return static_cast<long>(value);
}

// One table source: a header line naming the columns, then one row a line. Lines starting with
// "#" and blank lines are skipped. Cells are looked up by column name; a missing column is empty.
class TableSource {
  public:
    // Only a reference to sources and the path pointer are kept, so both must outlive this object.
    TableSource(const UnitSources& sources, const char* path) : sources_(sources), path_(path) {}

    // A source that cannot be read is reported by sources.read itself, so only parse errors are
    // reported here.
    bool read() {
        std::string text, error;
        if (!sources_.read(path_, text)) return false;
        if (!parseTable(text, table_, error)) return report(std::string(path_) + ": " + error);
        return true;
    }

    std::size_t rowCount() const { return table_.rows.size(); }
    // select must come before cell, number or fail, because all of them use row_ both for the cell
    // and for the line number.
    void select(std::size_t row) { row_ = row; }

    // The column is looked up by name on each call. A missing column or a short row gives an empty
    // view, which parseNumber reads as 0.
    std::string_view cell(const char* column) const {
        const int found = table_.column(column);
        if (found < 0) return {};
        const auto& cells = table_.rows[row_];
        const auto at = static_cast<std::size_t>(found);
        return at < cells.size() ? std::string_view(cells[at]) : std::string_view{};
    }

    // A number in [0, max]; reports and gives nullopt otherwise.
    std::optional<long> number(const char* column, long max) {
        const auto value = parseNumber(cell(column));
        if (!value || *value < 0 || *value > max) {
            fail(std::string(column) + " \"" + std::string(cell(column)) + "\" is not a number from 0 to " +
                 std::to_string(max));
            return std::nullopt;
        }
        return value;
    }

    // This always returns false, so callers can write either "return source.fail(...)" or "ok =
    // source.fail(...)".
    bool fail(const std::string& what) {
        return report(std::string(path_) + " line " + std::to_string(table_.lineOf[row_]) + ": " + what);
    }

  private:
    bool report(const std::string& message) {
        sources_.report(message);
        return false;
    }

    const UnitSources& sources_;
    const char* path_;
    Table table_;
    std::size_t row_ = 0;
};

// cp932 text of at most width bytes, or nullopt after a report.
std::optional<std::string> nameText(TableSource& source, const char* column, std::size_t width) {
    // The round trip catches characters that cp932 cannot hold, because they do not convert back
    // to the same UTF-8. The width counts cp932 bytes, so a width of 8 fits four two-byte
    // characters.
    const std::string utf8(source.cell(column));
    const std::string cp932 = utf8ToCp932(utf8);
    if (cp932ToUtf8(cp932) != utf8) {
        source.fail(std::string(column) + " \"" + utf8 + "\" has characters outside cp932");
        return std::nullopt;
    }
    if (cp932.empty() || cp932.size() > width) {
        source.fail(std::string(column) + " \"" + utf8 + "\" must be 1 to " + std::to_string(width) +
                    " bytes");
        return std::nullopt;
    }
    return cp932;
}

// "a/b/c..." of count numbers of at most max each; an empty cell leaves them 0.
bool putNumberList(TableSource& source, const char* column, std::string_view text, std::size_t count,
                   long max, Bytes& out, std::size_t at, int width) {
    // For example, "3/0/12" with count 3 and width 1 writes the bytes at, at+1 and at+2, while
    // width 2 writes little-endian pairs at at, at+2 and at+4. A wrong count writes nothing, but
    // values before an out-of-range one are already stored.
    if (text.empty()) return true;
    const auto parts = splitFields(text, '/');
    if (parts.size() != count)
        return source.fail(std::string(column) + " needs " + std::to_string(count) + " values");
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = parseNumber(parts[i]);
        if (!value || *value < 0 || *value > max)
            return source.fail(std::string(column) + " value \"" + std::string(parts[i]) +
                               "\" is out of range");
        if (width == 1)
            out[at + i] = static_cast<std::uint8_t>(*value);
        else
            storeLe16(out.data() + at + 2 * i, *value);
    }
    return true;
}

// A column of a record: its name in the source, byte offset and width (1 or 2 bytes).
struct Field {
    const char* column;
    std::uint32_t offset;
    int width;
};

// Puts each field's number of the current row into the record at `at`.
bool putFields(TableSource& source, std::span<const Field> fields, Bytes& out, std::size_t at) {
    bool ok = true;
    for (const Field& f : fields) {
        // The limit follows the width, 255 for one byte and 0xFFFF for two, so a stored value is
        // never truncated.
        const auto value = source.number(f.column, f.width == 1 ? 255 : 0xFFFF);
        if (!value) {
            // A bad field does not stop the loop, so every bad column of a row gets reported.
            ok = false;
        } else if (f.width == 1) {
            out[at + f.offset] = static_cast<std::uint8_t>(*value);
        } else {
            storeLe16(out.data() + at + f.offset, *value);
        }
    }
    return ok;
}

bool readGuns(const UnitSources& sources, Bytes& guns, std::map<std::string, WORD, std::less<>>& byName) {
    TableSource source(sources, kGunSource);
    if (!source.read()) return false;
    // The table is sized for every armament number, so a record sits at no times kGunRecordSize:
    // type at 0, length at 1, calibre at 2-3, range at 4, charge at 5, and warhead slots from 6.
    guns.assign(kGunTableSize, 0);
    bool ok = true;
    for (std::size_t r = 0; r < source.rowCount(); ++r) {
        source.select(r);
        static constexpr Field kGunFields[] = {
            {"type", 0, 1}, {"length", 1, 1}, {"calibre", 2, 2}, {"range", 4, 1}, {"charge", 5, 1}};
        const auto no = source.number("no", kGunArmamentCount - 1);
        if (!no) {
            ok = false;
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(*no) * kGunRecordSize;
        // Only a row that already stored a type makes the byte nonzero, so a nonzero byte here
        // means the number was filled before.
        if (guns[at] != 0) ok = source.fail("armament number used twice");
        if (!putFields(source, kGunFields, guns, at)) {
            ok = false;
            continue;
        }
        // Type 0 reads as an empty row, which would also hide a second use of the number.
        if (guns[at] == 0) ok = source.fail("type 0 is no armament");
        // Guns are keyed by their calibre and length cells exactly as written, so calibre "46" and
        // length "45" give the key "46/45", and unit weapon slots name guns this way.
        const std::string key =
            std::string(source.cell("calibre")) + "/" + std::string(source.cell("length"));
        if (!byName.emplace(key, static_cast<WORD>(*no)).second) ok = source.fail("a second gun " + key);
        const char* warheads[] = {"warhead0", "warhead1", "warhead2"};
        for (int k = 0; k < kWarheadKinds; ++k) {
            // Each warhead cell holds the attack followed by one hit power per target class. The
            // attack goes in two bytes at w and the hit powers in single bytes from w+2. The slots
            // start at offset 6 and are 8 bytes apart.
            const auto parts = splitFields(source.cell(warheads[k]), '/');
            if (parts.size() != 1 + kHitTargetClasses) {
                ok = source.fail(std::string(warheads[k]) + " needs an attack power and 6 hit powers");
                continue;
            }
            const std::size_t w = at + 6 + static_cast<std::size_t>(k) * 8;
            const auto attack = parseNumber(parts[0]);
            if (!attack || *attack < 0 || *attack > 0xFFFF) {
                ok = source.fail(std::string(warheads[k]) + " attack power is out of range");
                continue;
            }
            storeLe16(guns.data() + w, *attack);
            // The hits are the text after the attack and its slash, so "120/1/2/3/4/5/6" gives the
            // attack 120 and the list "1/2/3/4/5/6", whose count putNumberList checks again.
            const std::string hits(source.cell(warheads[k]).substr(parts[0].size() + 1));
            // Putting the call before "&& ok" makes it run even after an earlier fault.
            ok = putNumberList(source, warheads[k], hits, kHitTargetClasses, 255, guns, w + 2, 1) && ok;
        }
    }
    return ok;
}

bool readOthers(const UnitSources& sources, Bytes& others, std::map<std::string, WORD, std::less<>>& byName) {
    TableSource source(sources, kOtherSource);
    if (!source.read()) return false;
    others.assign(kOtherArmamentTableSize, 0);
    bool ok = true;
    for (std::size_t r = 0; r < source.rowCount(); ++r) {
        source.select(r);
        static constexpr Field kOtherFields[] = {
            {"type", 0, 1}, {"charge", 1, 1}, {"range", 18, 1}, {"attack", 20, 2}};
        const auto no = source.number("no", kArmamentCount - 1);
        const auto name = nameText(source, "name", kArmamentNameSize);
        if (!no || !name) {
            ok = false;
            continue;
        }
        // Other armaments share the number range with guns but are stored from 0 in their own
        // table: number 144 lands at offset 0 and 145 at kOtherArmamentRecordSize.
        if (*no < kGunArmamentCount) {
            ok = source.fail("other armament numbers start at 144");
            continue;
        }
        // This is the same map as the guns' calibre/length keys, so an armament name equal to a
        // gun key counts as a duplicate.
        if (!byName.emplace(std::string(source.cell("name")), static_cast<WORD>(*no)).second)
            ok = source.fail("a second armament of this name");
        // Record layout: type at 0, charge at 1, the cp932 name from 2 with its unused bytes left
        // zero, range at 18, attack at 20-21, and hits from 22.
        const std::size_t at = static_cast<std::size_t>(*no - kGunArmamentCount) * kOtherArmamentRecordSize;
        if (others[at] != 0) ok = source.fail("armament number used twice");
        ok = putFields(source, kOtherFields, others, at) && ok;
        if (others[at] == 0) ok = source.fail("type 0 is no armament");
        std::copy(name->begin(), name->end(), others.begin() + static_cast<std::ptrdiff_t>(at + 2));
        ok = putNumberList(source, "hits", source.cell("hits"), kHitTargetClasses, 255, others, at + 22, 1) &&
             ok;
    }
    return ok;
}

// "armament:gun:count[:ahead/astern/side]" into a weapon slot.
bool putWeapon(TableSource& source, const char* column,
               const std::map<std::string, WORD, std::less<>>& armaments, Bytes& units, std::size_t at) {
    // For example, "46/45:3:2:100/0/50" names the gun "46/45" with 3 guns and a count of 2, with
    // 100, 0 and 50 percent firing ahead, astern and abeam. An empty cell leaves the slot all
    // zero.
    const std::string_view text = source.cell(column);
    if (text.empty()) return true;
    const auto parts = splitFields(text, ':');
    if (parts.size() != 3 && parts.size() != 4)
        return source.fail(std::string(column) + " \"" + std::string(text) +
                           "\" is not armament:guns:count[:a/b/c]");
    const auto armament = armaments.find(parts[0]);
    if (armament == armaments.end())
        return source.fail(std::string(column) + ": no armament \"" + std::string(parts[0]) + "\"");
    const auto guns = parseNumber(parts[1]);
    const auto count = parseNumber(parts[2]);
    if (!guns || !count || *guns < 0 || *guns > 255 || *count < 0 || *count > 255)
        return source.fail(std::string(column) + ": guns and count are 0 to 255");
    // The stored value is the armament number plus one, so armament 0 is written as 1 and stays
    // distinct from an empty slot, which is 0. Guns and count go at +2 and +3, and the bearings at
    // +4 to +6.
    storeLe16(units.data() + at, armament->second + 1);
    units[at + 2] = static_cast<std::uint8_t>(*guns);
    units[at + 3] = static_cast<std::uint8_t>(*count);
    // The bearings are the percent of the count that fires ahead, astern and abeam.
    return parts.size() == 3 || putNumberList(source, column, parts[3], 3, 100, units, at + 4, 1);
}

// A computer power orders the ship types whose service window holds its technology, and a finished
// ship takes one of its troop numbers for ships: a power that has none would order ships it can
// never field, the line waiting on them for good. Such a power's ships keep an empty window (end 0).
// Transports go into the stock instead, as aircraft do.
bool checkServiceWindow(TableSource& source, const Bytes& units, std::size_t at) {
    // Only a ship of a major power that is not a transport, with a nonzero end, can fail here, and
    // only when troopNumbersFor gives 0 for its country and kind.
    const BYTE kind = units[at + unit_field::kKind];
    const BYTE country = units[at + unit_field::kCountry];
    if (country >= kMajorPowerCount || !isShipKind(kind) || kind == kTransportKind ||
        loadLe16(units.data() + at + unit_field::kRelishEnd) == 0 || troopNumbersFor(country, kind) != 0)
        return true;
    return source.fail("country " + std::to_string(country) +
                       " has no troop numbers for ships: a ship of it keeps start and end empty");
}

bool readUnits(const UnitSources& sources, Bytes& units,
               const std::map<std::string, WORD, std::less<>>& armaments) {
    TableSource source(sources, kUnitSource);
    if (!source.read()) return false;
    // The table is zero-filled to its full size, and each unit type is written at no times
    // kUnitRecordSize by the unit_field offsets below.
    units.assign(kUnitFileMaxSize, 0);
    using namespace unit_field;
    static constexpr Field kFields[] = {
        {"kind", kKind, 1},           {"country", kCountry, 1},     {"cp", kCPoint, 2},
        {"fp", kFPoint, 2},           {"ep", kEPoint, 2},           {"carrier", kCarrier, 1},
        {"boarding", kBoarding, 1},   {"capacity", kCapacity, 2},   {"mark", kMark, 1},
        {"enter", kEnter, 2},         {"endurance", kEndurance, 2}, {"gunend", kGunEnd, 1},
        {"deftype", kDefType, 1},     {"sphigh", kSpeedHigh, 2},    {"splow", kSpeedLow, 2},
        {"climb", kClimb, 2},         {"descent", kDescent, 2},     {"ceiling", kCeiling, 2},
        {"turn", kTurn, 1},           {"bomb", kBomb, 1},           {"scair", kScAir, 1},
        {"scwat", kScWat, 1},         {"scund", kScUnd, 1},         {"elect", kElect, 1},
        {"ratemag", kRateMag, 1},     {"takeoff", kTakeoff, 1},     {"avoid", kAvoid, 1},
        {"start", kRelishStart, 2},   {"end", kRelishEnd, 2},       {"transfuel", kTransFuel, 2},
        {"evolution", kEvolution, 1},
    };
    const char* weapons[kWeaponSlotCount] = {"w0", "w1", "w2", "w3", "w4", "w5", "w6"};
    bool ok = true;
    for (std::size_t r = 0; r < source.rowCount(); ++r) {
        source.select(r);
        const auto no = source.number("no", kScenarioUnitTypes - 1);
        const auto name = nameText(source, "name", kUnitNameSize);
        if (!no || !name) {
            ok = false;
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(*no) * kUnitRecordSize;
        // A nonzero kind byte means an earlier row already used this number.
        if (units[at + kKind] != 0) ok = source.fail("unit type number used twice");
        ok = putFields(source, kFields, units, at) && ok;
        if (units[at + kKind] == 0) ok = source.fail("kind 0 is no unit type");
        // This must run after putFields, because it reads the kind, country and end that putFields
        // just wrote.
        ok = checkServiceWindow(source, units, at) && ok;
        // The name goes in after the fields, and the bytes after it stay zero from the initial
        // fill.
        std::copy(name->begin(), name->end(), units.begin() + static_cast<std::ptrdiff_t>(at + kName));
        ok = putNumberList(source, "fconv", source.cell("fconv"), 3, 255, units, at + kFConv, 1) && ok;
        ok = putNumberList(source, "econv", source.cell("econv"), 3, 255, units, at + kEConv, 1) && ok;
        // Slot columns w0, w1 and so on are written at kWeapons plus s times kWeaponSlotSize. Each
        // slot resolves its armament through the map filled by the gun and armament readers.
        for (std::uint32_t s = 0; s < kWeaponSlotCount; ++s)
            ok = putWeapon(source, weapons[s], armaments, units, at + kWeapons + s * kWeaponSlotSize) && ok;
    }
    return ok;
}

} // namespace

bool readUnitTables(const UnitSources& sources, UnitTables& out) {
    std::map<std::string, WORD, std::less<>> armaments;
    // The order matters, because readUnits resolves weapon names through the map that readGuns and
    // readOthers fill. Every reader still runs after an earlier failure so that all three sources
    // report their faults, though weapons naming armaments that were never read then fail as well.
    bool ok = readGuns(sources, out.guns, armaments);
    ok = readOthers(sources, out.others, armaments) && ok;
    return readUnits(sources, out.units, armaments) && ok;
}

} // namespace tables
