/*
 * Reads the five ship-design tables into one DesignSources, checking every field's range and
 * cross-rule as it goes. Each reader parses its table, then walks the rows through a RowReader,
 * which turns named columns into numbers and prefixes every message with the file and source line.
 * A reader stops at the end of the first row that has a problem, then checks that every required
 * key (hull kind, grade, figure name, submarine hull) appeared. readDesignSources runs all five
 * readers even after one fails, so one run reports a problem in each file.
 */
#include "design_sources.h"

#include <utility>

#include "platform/sys/cp932.h"
#include "source_files.h"
#include "tables/source_table.h"

namespace mkdata {

namespace {

// Source paths handed to ctx.readSource; each also starts every message about its table.
constexpr const char* kHullsSource = "design/hulls.tsv";
constexpr const char* kGunsSource = "design/guns.tsv";
constexpr const char* kPartsSource = "design/parts.tsv";
constexpr const char* kFiguresSource = "design/figures.tsv";
constexpr const char* kTubesSource = "design/tubes.tsv";

// The figure lists the maker writes, with the number of values each must have.
const std::pair<const char*, std::size_t> kFigureLists[] = {
    {"mg.weight", 6},
    {"mg.cost", 6},
    {"torpedo.weight", 6},
    {"torpedo.cost", 6},
    {"torpedo.round.weight", 6},
    {"torpedo.round.cost", 6},
    {"submarine.storage.weight", 7},
    {"submarine.storage.cost", 7},
    {"submarine.storage.count", 7},
    {"submarine.tubes.weight", 6},
    {"submarine.tubes.cost", 6},
    {"ray", 2},
    {"boiler.power", 6},
    {"boiler.weight", 6},
    {"boiler.cost", 6},
    {"boiler.fuel", 3},
    {"diesel.power", 6},
    {"diesel.weight", 6},
    {"diesel.cost", 6},
    {"diesel.fuel", 3},
    {"walter.power", 6},
    {"walter.weight", 6},
    {"walter.cost", 6},
    {"walter.fuel", 3},
    {"reactor.power", 6},
    {"reactor.weight", 6},
    {"reactor.cost", 6},
    {"reactor.fuel", 3},
    {"motor.power", 6},
    {"motor.weight", 6},
    {"motor.cost", 6},
    {"motor.fuel", 3},
    {"depthcharge", 4},
    {"rocket", 3},
    {"battery", 2},
    {"battery.capacity", 1},
    {"turbine.weight", 6},
    {"turbine.cost", 6},
    {"turbine.factor", 6},
    {"small.turbine.weight", 6},
    {"small.turbine.cost", 6},
    {"small.turbine.factor", 6},
    {"elevator", 2},
    {"elevator.takeoff", 5},
    {"catapult.weight", 2},
    {"catapult.cost", 2},
    {"catapult.takeoff", 4},
    {"hangar", 2},
    {"protection.armour", 16},
    {"protection.underwater", 16},
    {"protection.weight", 16},
    {"protection.cost", 16},
    {"bridge.weight", 5},
    {"bridge.cost", 5},
    {"bridge.floatplanes", 5},
    {"nrocket", 3},
    {"asrocket", 3},
    {"guided.weight", 6},
    {"guided.cost", 6},
    {"guided.round", 2},
    {"cannon", 2},
};

// A table read from a source; false, through ctx, when it cannot be read or has no header.
bool readSourceTable(ContentContext& ctx, const char* path, tables::Table& out) {
    // A failed read returns at once, leaving the reporting to readSource; a parse error is
    // reported here with the path in front.
    Bytes bytes;
    if (!ctx.readSource(path, bytes)) return false;
    std::string error;
    if (!tables::parseTable(textOf(bytes), out, error)) return ctx.fail(std::string(path) + ": " + error);
    return true;
}

// The named columns of a table's rows as numbers, with messages naming the line.
class RowReader {
  public:
    // Holds references to the context and the table, so both must outlive the reader, which lives
    // within one read function.
    RowReader(ContentContext& ctx, const char* path, const tables::Table& table)
        : ctx_(ctx), path_(path), table_(table) {}

    // Sticky: once any field fails, ok() stays false for the rest of the table, and the read loops
    // use it to stop after the current row.
    bool ok() const { return ok_; }
    std::string where(std::size_t row) const {
        // lineOf maps a row index to its line in the file, so messages point at the text the
        // author edits, not at the row count.
        return std::string(path_) + ":" + std::to_string(table_.lineOf[row]) + ": ";
    }

    // A missing column and a short row both fail and yield an empty string, so callers still get a
    // value and can keep going without a check.
    std::string text(std::size_t row, const char* column) {
        const int c = table_.column(column);
        if (c < 0) {
            fail(row, std::string("no column ") + column);
            return {};
        }
        const auto& fields = table_.rows[row];
        if (static_cast<std::size_t>(c) >= fields.size()) {
            fail(row, std::string("the row has no ") + column);
            return {};
        }
        return fields[static_cast<std::size_t>(c)];
    }
    // When text() has already failed, the parse is skipped so only one message names the field; v
    // then stays 0. For example, weight "0" with lo 1 fails as "weight must be a number 1-2000".
    int number(std::size_t row, const char* column, long long lo, long long hi) {
        long long v = 0;
        const std::string field = text(row, column);
        if (ok_ && !tables::parseInteger(field, lo, hi, v))
            fail(row,
                 std::string(column) + " must be a number " + std::to_string(lo) + "-" + std::to_string(hi));
        return static_cast<int>(v);
    }
    // "first-last" of grades 0-16, or "-" for none (first > last).
    void range(std::size_t row, const char* column, int& first, int& last) {
        // The defaults 1 and 0 stand for no grades, the state kept for "-" and for any failure.
        const std::string field = text(row, column);
        first = 1;
        last = 0;
        if (!ok_ || field == "-") return;
        const auto parts = tables::splitFields(field, '-');
        long long a = 0, b = 0;
        // The second grade is parsed with the first as its lower bound, so "3-7" gives 3 and 7
        // while "7-3" fails; "5-5" is a single grade.
        if (parts.size() != 2 || !tables::parseInteger(parts[0], 0, kGunGrades - 1, a) ||
            !tables::parseInteger(parts[1], a, kGunGrades - 1, b)) {
            fail(row, std::string(column) + " must be two grades first-last or -");
            return;
        }
        first = static_cast<int>(a);
        last = static_cast<int>(b);
    }
    // Every reader's message goes through here, so each one flips ok_ and carries the file:line
    // prefix.
    void fail(std::size_t row, const std::string& message) {
        ok_ = false;
        ctx_.fail(where(row) + message);
    }

  private:
    ContentContext& ctx_;
    const char* path_;
    const tables::Table& table_;
    bool ok_ = true;
};

// Unlisted hull kinds are caught by the check after the loop, not by the row loop.
bool readHulls(ContentContext& ctx, DesignSources& out) {
    tables::Table table;
    if (!readSourceTable(ctx, kHullsSource, table)) return false;
    RowReader r(ctx, kHullsSource, table);
    std::array<bool, kHullKindCount> seen{};
    for (std::size_t i = 0; i < table.rows.size() && r.ok(); ++i) {
        const int kind = r.number(i, "kind", 0, kHullKindCount - 1);
        // Stops before kind is used as an index, since a failed number comes back as 0.
        if (!r.ok()) break;
        // A duplicate kind is reported, and the later row still overwrites the earlier one's
        // fields before the loop stops.
        if (seen[static_cast<std::size_t>(kind)]) r.fail(i, "the hull kind is listed twice");
        seen[static_cast<std::size_t>(kind)] = true;
        HullSource& h = out.hulls[static_cast<std::size_t>(kind)];
        h.kind = kind;
        const std::string utf8 = r.text(i, "name");
        // The cp932 bytes must convert back to the same UTF-8, so characters cp932 cannot hold
        // fail; the 20-byte limit counts cp932 bytes, where a double-byte character takes two.
        h.name = utf8ToCp932(utf8);
        if (h.name.empty() || h.name.size() > 20 || cp932ToUtf8(h.name) != utf8)
            r.fail(i, "the name is 1 to 20 bytes of cp932");
        h.length = r.number(i, "length", 1, kGridLength);
        // The length must match the hull's length figure; the check only runs when the field
        // itself parsed.
        if (r.ok() && h.length != hullLengthFigure(static_cast<BYTE>(kind)))
            r.fail(i, "the length is not the hull's length figure " +
                          std::to_string(hullLengthFigure(static_cast<BYTE>(kind))));
        h.beam = r.number(i, "beam", 4, 26);
        if (r.ok() && h.beam % 2 != 0) r.fail(i, "the beam is an even number of cells");
        h.deck = r.number(i, "deck", 6, 22);
        h.fore = r.number(i, "fore", 0, 2);
        h.rake = r.number(i, "rake", 1, 12);
        h.cut = r.number(i, "cut", 1, 12);
        const char* tiers[] = {"dur0", "dur1", "dur2", "dur3"};
        // Four durability tiers, read from columns dur0 to dur3 in order.
        for (std::size_t t = 0; t < 4; ++t)
            h.durability[t] = r.number(i, tiers[t], 1, 65535);
        h.fuel = r.number(i, "fuel", 1, 65535);
        h.weight = r.number(i, "weight", 1, 65535);
        h.limit = r.number(i, "limit", 1, 65535);
        h.cost = r.number(i, "cost", 1, 65535);
        h.hangar = r.number(i, "hangar", 0, 255);
        h.search = {r.number(i, "scair", 0, 255), r.number(i, "scwat", 0, 255), r.number(i, "scund", 0, 255)};
        h.transFuel = r.number(i, "transfuel", 0, 65535);
        r.range(i, "main", h.mainFirst, h.mainLast);
        r.range(i, "side", h.sideFirst, h.sideLast);
    }
    if (!r.ok()) return false;
    // Reached only when every row was good; only the first missing kind is reported.
    for (int k = 0; k < kHullKindCount; ++k)
        if (!seen[static_cast<std::size_t>(k)])
            return ctx.fail(std::string(kHullsSource) + ": hull kind " + std::to_string(k) + " is missing");
    return true;
}

bool readGuns(ContentContext& ctx, DesignSources& out) {
    tables::Table table;
    if (!readSourceTable(ctx, kGunsSource, table)) return false;
    RowReader r(ctx, kGunsSource, table);
    // The vector is sized to every grade before reading, so a grade within range always has a slot
    // to write into.
    out.guns.assign(kGunGrades, GunSource{});
    std::array<bool, kGunGrades> seen{};
    for (std::size_t i = 0; i < table.rows.size() && r.ok(); ++i) {
        const int grade = r.number(i, "grade", 0, kGunGrades - 1);
        if (!r.ok()) break;
        if (seen[static_cast<std::size_t>(grade)]) r.fail(i, "the grade is listed twice");
        seen[static_cast<std::size_t>(grade)] = true;
        GunSource& g = out.guns[static_cast<std::size_t>(grade)];
        g.grade = grade;
        g.length = r.number(i, "length", 2, 16);
        g.width = r.number(i, "width", 2, 16);
        g.height = r.number(i, "height", 1, 8);
        g.barrel = r.number(i, "barrel", 1, 10);
        g.weight = r.number(i, "weight", 1, 2000);
        g.cost = r.number(i, "cost", 1, 2000);
        g.rate = r.number(i, "rate", 1, 255);
    }
    if (!r.ok()) return false;
    for (int k = 0; k < kGunGrades; ++k)
        if (!seen[static_cast<std::size_t>(k)])
            return ctx.fail(std::string(kGunsSource) + ": grade " + std::to_string(k) + " is missing");
    return true;
}

bool readParts(ContentContext& ctx, DesignSources& out) {
    tables::Table table;
    if (!readSourceTable(ctx, kPartsSource, table)) return false;
    RowReader r(ctx, kPartsSource, table);
    // Families are not checked against any list here; a family missing for a group shows up later
    // as a null from cells().
    for (std::size_t i = 0; i < table.rows.size() && r.ok(); ++i) {
        const std::string family = r.text(i, "family");
        const int group = r.number(i, "group", 0, kPictureGroups - 1);
        PartCells cells;
        cells.length = r.number(i, "length", 1, 24);
        cells.high = r.number(i, "high", 1, 12);
        cells.wide = r.number(i, "wide", 1, 12);
        cells.limit = r.number(i, "limit", 1, 255);
        if (!r.ok()) break;
        // A family may appear once for each picture group; a second row for the same pair fails
        // and the first stays.
        if (!out.parts[family].emplace(group, cells).second)
            r.fail(i, "the family is listed twice for the group");
    }
    return r.ok();
}

bool readFigures(ContentContext& ctx, DesignSources& out) {
    tables::Table table;
    if (!readSourceTable(ctx, kFiguresSource, table)) return false;
    RowReader r(ctx, kFiguresSource, table);
    for (std::size_t i = 0; i < table.rows.size() && r.ok(); ++i) {
        const std::string name = r.text(i, "name");
        std::vector<int> values;
        const std::string field = r.text(i, "values");
        // Each piece between slashes must be a number 0-65535; a bad piece still pushes a 0 before
        // the loop ends with the row.
        for (const auto& v : tables::splitFields(field, '/')) {
            long long n = 0;
            if (!tables::parseInteger(v, 0, 65535, n)) r.fail(i, "values are numbers 0-65535 separated by /");
            values.push_back(static_cast<int>(n));
        }
        // Only rows read cleanly are stored; a repeated name fails and the first list is kept.
        if (r.ok() && !out.figures.emplace(name, values).second) r.fail(i, "the figures are listed twice");
    }
    if (!r.ok()) return false;
    bool ok = true;
    // Every required list is checked, and a missing name and a wrong count give the same message,
    // so one run reports them all. Names not in kFigureLists are kept unchecked.
    for (const auto& [name, count] : kFigureLists) {
        const auto found = out.figures.find(name);
        if (found == out.figures.end() || found->second.size() != count)
            ok = ctx.fail(std::string(kFiguresSource) + ": " + name + " needs " + std::to_string(count) +
                          " values");
    }
    return ok;
}

bool readTubes(ContentContext& ctx, DesignSources& out) {
    tables::Table table;
    if (!readSourceTable(ctx, kTubesSource, table)) return false;
    RowReader r(ctx, kTubesSource, table);
    std::array<bool, kSubmarineHulls> seen{};
    // The valid kinds run from kFirstSubmarineHull through kSubmarineHulls kinds.
    const int last = int{kFirstSubmarineHull} + static_cast<int>(kSubmarineHulls) - 1;
    for (std::size_t i = 0; i < table.rows.size() && r.ok(); ++i) {
        const int kind = r.number(i, "kind", int{kFirstSubmarineHull}, last);
        if (!r.ok()) break;
        // The slot is the offset from the first submarine hull: kFirstSubmarineHull + 2 lands in
        // tubes[2].
        const auto h = static_cast<std::size_t>(kind - int{kFirstSubmarineHull});
        if (seen[h]) r.fail(i, "the hull kind is listed twice");
        seen[h] = true;
        TubeSource& t = out.tubes[h];
        // Positions are grid cells: x below kGridLength and y below kGridRows.
        t.bowX = r.number(i, "bowx", 0, kGridLength - 1);
        t.bowY = r.number(i, "bowy", 0, kGridRows - 1);
        t.sternX = r.number(i, "sternx", 0, kGridLength - 1);
        t.sternY = r.number(i, "sterny", 0, kGridRows - 1);
    }
    if (!r.ok()) return false;
    for (std::size_t h = 0; h < kSubmarineHulls; ++h)
        if (!seen[h])
            return ctx.fail(std::string(kTubesSource) + ": hull kind " +
                            std::to_string(int{kFirstSubmarineHull} + static_cast<int>(h)) + " is missing");
    return true;
}

} // namespace

// Null when either the family or its group is absent. The pointer aims into parts, so it stays
// valid only while that map is left unchanged.
const PartCells* DesignSources::cells(const std::string& family, int group) const {
    const auto f = parts.find(family);
    if (f == parts.end()) return nullptr;
    const auto g = f->second.find(group);
    return g == f->second.end() ? nullptr : &g->second;
}

bool readDesignSources(ContentContext& ctx, DesignSources& out) {
    // The five readers are called one after another into separate flags instead of being joined
    // with &&, which would skip the later files after the first failure.
    const bool hulls = readHulls(ctx, out);
    const bool guns = readGuns(ctx, out);
    const bool parts = readParts(ctx, out);
    const bool figures = readFigures(ctx, out);
    const bool tubes = readTubes(ctx, out);
    return hulls && guns && parts && figures && tubes;
}

} // namespace mkdata
