#include "nations/production_choice.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "strategy/unit_moves.h"

namespace {

struct KindLines {
    BYTE kind;
    WORD lines;
};

constexpr WORD lines(std::initializer_list<int> numbers) {
    WORD mask = 0;
    for (int n : numbers)
        mask = static_cast<WORD>(mask | 1u << n);
    return mask;
}

constexpr KindLines kShipLines[] = {
    {0x80, lines({2, 3, 4})},
    {0x89, lines({2, 3, 4})},
    {0x91, lines({2, 3, 4})},
    {0x82, lines({0, 1, 2})},
    {0x83, lines({0, 1, 2})},
    {0x8B, lines({0, 1, 2})},
    {0x8F, lines({0, 1, 2})},
    {0x85, lines({4, 5, 6, 7})},
    {0x86, lines({5, 6, 7})},
    {0x8C, lines({5, 6, 7})},
    {0x8D, lines({5, 6, 7})},
    {0x87, lines({7, 8, 9, 10, 11, 12})},
    {0x8E, lines({7, 8, 9, 10, 11, 12})},
    {0x90, lines({15})},
};
// Submarine kinds past 0x27 are built on no line.
constexpr BYTE kLastLinedSubmarineKind = 0x27;
constexpr WORD kSubmarineLines = lines({11, 12, 13, 14});

constexpr KindLines kAircraftLines[] = {
    {0x40, lines({0, 1, 2})},
    {0x5F, lines({0})},
    {0x41, lines({2, 3, 4})},
    {0x42, lines({2, 3, 4})},
    {0x44, lines({2, 3, 4})},
    {0x45, lines({5, 6})},
    {0x49, lines({5, 6})},
    {0x59, lines({5, 6})},
    {0x46, lines({7, 8})},
    {0x54, lines({7, 8})},
    {0x48, lines({7, 8, 9, 10})},
    {0x55, lines({7, 8, 9, 10})},
    {0x4C, lines({9, 10, 11, 12})},
    {0x4B, lines({13, 14, 15})},
    {0x4D, lines({13, 14, 15})},
    {0x4E, lines({13, 14, 15})},
    {0x51, lines({13, 14, 15})},
    {0x56, lines({13, 14, 15})},
    {0x5C, lines({8})},
    {0x5D, lines({0, 8})},
    {0x5E, lines({1})},
};

template <std::size_t N> WORD linesOf(const KindLines (&table)[N], BYTE kind) {
    for (const KindLines& row : table)
        if (row.kind == kind) return row.lines;
    return 0;
}

// The lines of each kind as a table by kind, and the kind of each type read from the table at once:
// the choices below look at every type of the table for each empty line every day.
struct LineMasks {
    std::array<WORD, 256> ship{};
    std::array<WORD, 256> aircraft{};
};
const LineMasks& lineMasks() {
    static const LineMasks masks = [] {
        LineMasks m;
        for (int kind = 0; kind < 256; ++kind) {
            m.ship[static_cast<std::size_t>(kind)] = shipLineMask(static_cast<BYTE>(kind));
            m.aircraft[static_cast<std::size_t>(kind)] = aircraftLineMask(static_cast<BYTE>(kind));
        }
        return m;
    }();
    return masks;
}

enum class LineFamily : std::uint8_t { Ship, Aircraft };

// The types of each family's lines, in order, while a CompProductLineTypes lives; null otherwise.
const CompProductLineTypes* gLineTypes = nullptr;
const StateReset kStateReset(ResetStage::Values, [] { gLineTypes = nullptr; });

// Calls visit(type) for each type, in order, whose kind the family's table puts on the line,
// until visit gives false.
template <typename Visit> void forTypesOnLine(LineFamily family, WORD line, Visit visit) {
    if (line >= kLinesWithTypes) return;
    if (gLineTypes != nullptr) {
        for (WORD type : gLineTypes->types(family == LineFamily::Ship, line))
            if (!visit(type)) return;
        return;
    }
    const std::array<WORD, 256>& masks = family == LineFamily::Ship ? lineMasks().ship : lineMasks().aircraft;
    // The table holds every type's record in turn; null before it is read (no type then).
    const BYTE* records = pgetUDrecord(0);
    for (WORD type = 0; type < kUnitTypeCount && records != nullptr; ++type) {
        const BYTE kind = records[static_cast<std::size_t>(type) * kUnitRecordSize + unit_field::kKind];
        if ((masks[kind] >> line & 1) != 0 && !visit(type)) return;
    }
}

// A transport order fills the line for this many days and costs this many transports' worth, with
// this share (in hundredths of a transport's cost) of the month's industry.
constexpr WORD kTransportDays = 50;
constexpr std::uint32_t kTransportCostFactor = 50;
constexpr std::uint32_t kTransportIndustryShare = 450;
// A ship or aircraft order takes this share, in hundredths of its cost, of the month's industry.
constexpr std::uint32_t kIndustryShare = 9;
constexpr int kFewestAircraft = 40;
constexpr int kMostAircraft = 60;

constexpr BYTE kFullWidthSpace[2] = {0x81, 0x40};

// The country makes the type, knows it, and its technology lies within the type's window. The
// maker is asked first: most types on a line are another country's.
bool available(WORD country, WORD type, WORD sPoints) {
    return getUDfCountry(type) == country && checkUDfUseableUnit(type) == 1 &&
           getUDrelishStart(type) <= sPoints && sPoints <= getUDrelishEnd(type);
}

// The country pays the cost when its c points cover it and keep kKeptCPoints besides, and this
// month's industry covers its share. The points are taken when it does.
bool payOrder(WORD country, std::uint32_t cost) {
    const DWORD c = getCDcPoint(country);
    const WORD prof = getCDprofPoint(country);
    const std::uint32_t industry = cost * kIndustryShare / 100;
    if (cost > c || industry > prof || c - cost < kKeptCPoints) return false;
    setCDcPoint(country, c - cost);
    setCDprofPoint(country, static_cast<WORD>(prof - industry));
    return true;
}

// Line 19 builds transports while the stock is short; the line is done with either way.
void orderTransports(WORD country, WORD transport) {
    const std::uint32_t cost = getUDnCPoint(transport);
    const std::uint32_t points = cost * kTransportCostFactor;
    const std::uint32_t industry = cost * kTransportIndustryShare / 100;
    const DWORD c = getCDcPoint(country);
    const WORD prof = getCDprofPoint(country);
    if (c < points || prof < industry) return;
    setPLno(country, 0, kTransportLine, static_cast<WORD>(transport + 1));
    setPLname(country, kTransportLine, pgetUDsName(transport));
    setPLday(country, 0, kTransportLine, kTransportDays);
    setCDcPoint(country, c - points);
    setCDprofPoint(country, static_cast<WORD>(prof - industry));
}

// The first candidate of the line never produced yet goes first; else a random one.
void orderShip(WORD country, WORD line) {
    const WORD s = getCDsPoint(country);
    std::vector<WORD> candidates;
    WORD chosen = kUnitTypeCount;
    forTypesOnLine(LineFamily::Ship, line, [&](WORD type) {
        if (!available(country, type, s)) return true;
        if (checkUDfProductUnit(type) == 0)
            chosen = type;
        else
            candidates.push_back(type);
        return chosen == kUnitTypeCount;
    });
    if (chosen == kUnitTypeCount) {
        if (candidates.empty()) return;
        chosen =
            candidates[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(candidates.size()) - 1))];
    }
    if (!payOrder(country, getUDnCPoint(chosen))) return;
    const std::array<BYTE, 20> name = compShipOrderName(chosen);
    setPLorderShip(country, line, name.data(), chosen);
}

// Later candidates weigh more: candidate i of n is drawn with odds i + 1 in n (n + 1) / 2.
void orderAircraft(WORD country, WORD line) {
    const WORD s = getCDsPoint(country);
    std::vector<WORD> candidates;
    forTypesOnLine(LineFamily::Aircraft, line, [&](WORD type) {
        if (available(country, type, s)) candidates.push_back(type);
        return true;
    });
    const int n = static_cast<int>(candidates.size());
    if (n == 0) return;
    int r = getRandomRange(1, n * (n + 1) / 2);
    int j = n;
    while (j != 0 && r > j) {
        r -= j;
        --j;
    }
    const WORD type = candidates[static_cast<std::size_t>(std::max(j, 1) - 1)];
    // The order is priced by the number of candidates of the line, not by the aircraft ordered.
    if (!payOrder(country, static_cast<std::uint32_t>(getUDnCPoint(type)) * static_cast<std::uint32_t>(n)))
        return;
    setPLorderAir(country, line, type, static_cast<WORD>(getRandomRange(kFewestAircraft, kMostAircraft)));
}

} // namespace

CompProductLineTypes::CompProductLineTypes() {
    const LineMasks& masks = lineMasks();
    if (const BYTE* records = pgetUDrecord(0)) {
        for (WORD type = 0; type < kUnitTypeCount; ++type) {
            const BYTE kind = records[static_cast<std::size_t>(type) * kUnitRecordSize + unit_field::kKind];
            // Each line of the kind, lowest first: a set bit at a time.
            for (unsigned m = masks.ship[kind]; m != 0; m &= m - 1)
                ship_[static_cast<std::size_t>(std::countr_zero(m))].push_back(type);
            for (unsigned m = masks.aircraft[kind]; m != 0; m &= m - 1)
                aircraft_[static_cast<std::size_t>(std::countr_zero(m))].push_back(type);
        }
    }
    outer_ = gLineTypes;
    gLineTypes = this;
}

CompProductLineTypes::~CompProductLineTypes() {
    gLineTypes = outer_;
}

std::span<const WORD> CompProductLineTypes::types(bool ships, WORD line) const {
    if (line >= ship_.size()) return {};
    return ships ? ship_[line] : aircraft_[line];
}

WORD shipLineMask(BYTE kind) {
    if (isSurfaceKind(kind)) return linesOf(kShipLines, kind);
    if (isSubmarineKind(kind) && kind <= kLastLinedSubmarineKind) return kSubmarineLines;
    return 0;
}

WORD aircraftLineMask(BYTE kind) {
    return isAircraftKind(kind) ? linesOf(kAircraftLines, kind) : 0;
}

std::array<BYTE, 20> compShipOrderName(WORD type) {
    std::array<BYTE, 20> name{};
    if (const BYTE* source = pgetUDsName(type); source != nullptr)
        std::copy_n(source, name.size(), name.begin());
    const std::string_view pattern = sj("型");
    const std::string_view grade = sj("級");
    for (std::size_t i = 0; i < name.size() && name[i] != 0; ++i) {
        if (!isCp932LeadByte(name[i]) || i + 1 == name.size()) continue;
        const char pair[2] = {static_cast<char>(name[i]), static_cast<char>(name[i + 1])};
        if (std::string_view(pair, 2) == pattern || std::string_view(pair, 2) == grade) {
            name[i] = kFullWidthSpace[0];
            name[i + 1] = kFullWidthSpace[1];
        }
        ++i;
    }
    return name;
}

int chooseCompProduct(WORD country, WORD kind, WORD line) {
    // Only the major powers have lines.
    if (country >= kMajorPowerCount || line >= kProductionLines) return 1;
    if (kind == 0 && line == kTransportLine && country != 4) {
        const WORD transport = searchUDkind144(country);
        // Without a transport type of its own the line has nothing else to build.
        if (transport >= kScenarioUnitTypes) return 1;
        if (getPNnum(country, transport) < kTransportStockWanted) {
            orderTransports(country, transport);
            return 1;
        }
    }
    if (kind == 0)
        orderShip(country, line);
    else if (kind == 1)
        orderAircraft(country, line);
    return 1;
}
