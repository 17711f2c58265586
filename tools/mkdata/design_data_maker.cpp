// The ship-design data set, made from content/design/: "hlg55.ktq" (the 32 hulls' design data:
// part shapes, part lists, an empty set of placed parts and the two masks of what each cell
// admits), "bit_pat.ktq" (each picture group's footprints), "h_parts.ktq" (each group's part
// pictures and their outlines as 1-bit masks), "s_pts.ktq" (the same pictures in colour),
// "hlg_ship.ktq" (the hulls on the design screen and at sea, the common sheet and the places of a
// submarine picture's bow and stern tubes), "hlg_para.ktq"
// (the parameter table) and "HLG55.KTW" (the design screen).
//
// A hull's part list covers what its class carries, each part a row of its code: guns by calibre,
// mount and barrel length as centre-line turrets and as paired side mounts, high-angle and machine
// guns, torpedoes, the other weapons, the machinery by grade, bridges, funnels and fittings. Every
// shape is drawn from its own cells, so the pictures, the footprints and the grid agree.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "canvas.h"
#include "content_registry.h"
#include "design_pictures.h"
#include "design_shapes.h"
#include "design_sources.h"
#include "game_palette.h"
#include "shipyard/design_hull.h"
#include "shipyard/design_parameters.h"
#include "shipyard/tube_pictures.h"
#include "shipyard/working_design.h"

namespace {

using mkdata::DesignSources;
using mkdata::GroupShapes;
using mkdata::HullSource;
using mkdata::ShapeSpec;
using mkdata::ShapeStyle;

// Part groups of the codes.
constexpr BYTE kArmament = 0, kEngines = 1, kDrive = 2, kBridges = 3, kFunnels = 4, kFittings = 5;
// Marks a part code field as unused. makeDesignData also fills every field of an unused part-list
// row with it.
constexpr BYTE kFree = 255;

constexpr BYTE kOnDeck = kViewOnDeck;
constexpr BYTE kInside = kViewNotInPreview;
constexpr BYTE kDeckParts = mkdata::kClassDeck | mkdata::kClassBeam;
constexpr BYTE kInnerParts = mkdata::kClassInside | mkdata::kClassBeam;

// The hull's extent along the grid and the rows and breadth of each column.
struct HullOutline {
    // A half-open column range [start, end). deck, keel and half are set only for columns inside
    // it; the rest stay zero.
    int start = 0, end = 0;
    std::array<int, kGridLength> deck{}, keel{}, half{};
};

// Builds a hull's outline column by column. The hull is centred along the grid, the deck row is
// fixed except on a raised fore part, the keel rises towards the ends and the half breadth narrows
// at bow and stern.
HullOutline outlineOf(const HullSource& h) {
    const HullClass hullClass = hullClassOf(static_cast<BYTE>(h.kind));
    HullOutline o;
    // For a length of 41 on a 64-column grid, start is 11 and end 52, leaving 11 columns aft and
    // 12 forward. Any odd column goes to the bow side, where x is higher.
    o.start = (kGridLength - h.length) / 2;
    o.end = o.start + h.length;
    const int halfBeam = h.beam / 2;
    // The row halfway between the deck and the bottom row, rounded up: with deck 4 and 20 rows, (4
    // + 19) / 2 = 11.
    const int middleRow = (h.deck + kGridRows - 1) / 2;
    for (int x = o.start; x < o.end; ++x) {
        const int fromStern = x - o.start, toBow = o.end - 1 - x;
        int deck = h.deck, keel = kGridRows - 1;
        // Subtracting raises the deck, since row numbers grow downwards to the keel at kGridRows -
        // 1. With length 50, the raised part starts 31 columns from the stern.
        if (h.fore > 0 && fromStern >= h.length * 62 / 100) deck -= h.fore;
        // Towards the ends the keel rises (and a submarine's casing falls) over the rake and the cut.
        const double bow = toBow < h.rake ? 1.0 - static_cast<double>(toBow) / h.rake : 0.0;
        const double stern = fromStern < h.cut ? 1.0 - static_cast<double>(fromStern) / h.cut : 0.0;
        if (hullClass == HullClass::Submarine) {
            // A submarine's deck and keel both close on middleRow by up to 80% at the very ends.
            // With deck 4, middleRow 11 and end 0.8, the deck moves down lround(5.6) = 6 rows to
            // 10.
            const double end = std::max(bow, stern) * 0.8;
            deck += static_cast<int>(std::lround((middleRow - deck) * end));
            keel -= static_cast<int>(std::lround((keel - middleRow) * end));
        } else {
            // The keel rises at the bow by up to 90% of its depth below deck + 2, then at the
            // stern by up to half of what remains; the second line reads the keel the first
            // already moved. With deck 4, keel 19 and bow 1, the keel rises lround(11.7) = 12 rows
            // to row 7.
            keel -= static_cast<int>(std::lround((keel - deck - 2) * bow * 0.9));
            keel -= static_cast<int>(std::lround((keel - deck) * stern * 0.5));
        }
        int half = halfBeam;
        if (hullClass == HullClass::Submarine) {
            // Submarines taper over the last 20% of length at each end. along counts from 1, so
            // the end columns do not start at zero breadth.
            const double along = std::min(fromStern, toBow) + 1.0;
            half = static_cast<int>(
                std::lround(halfBeam * std::pow(std::min(1.0, along / (h.length * 0.2)), 0.6)));
        } else if (fromStern >= h.length * 60 / 100) {
            // From 60% of length forward, the breadth falls towards the bow. With half beam 6 and
            // length 50, the bow column gives 6 × (0.5 / 20)^0.7 ≈ 0.45, which rounds to 0 and is
            // clamped to 1 below.
            half = static_cast<int>(std::lround(halfBeam * std::pow((toBow + 0.5) / (h.length * 0.4), 0.7)));
        } else if (fromStern < h.length * 12 / 100) {
            // Over the first 12% of length the breadth grows from three quarters of the half beam:
            // the stern column gives lround(4.5) = 5 for half beam 6.
            half = static_cast<int>(std::lround(halfBeam * (0.75 + 0.25 * fromStern / (h.length * 0.12))));
        }
        o.deck[static_cast<std::size_t>(x)] = deck;
        // The keel is kept at least one row below the deck, so every hull column has a row under
        // its deck.
        o.keel[static_cast<std::size_t>(x)] = std::max(keel, deck + 1);
        // Each column is at least two cells across and never wider than the beam.
        o.half[static_cast<std::size_t>(x)] = std::clamp(half, 1, halfBeam);
    }
    return o;
}

// Plan cells index row × kGridLength + column, and side cells plane × kGridLength + column. Both
// masks are cleared first, so any cell outside the hull stays 0, which makeTubePictures reads as
// off the hull.
void fillMasks(const HullOutline& o, DesignHull& hull) {
    hull.planMask.fill(0);
    hull.sideMask.fill(0);
    for (int x = o.start; x < o.end; ++x) {
        const auto i = static_cast<std::size_t>(x);
        // Columns from the middle of the grid forward are inner fore and the rest inner aft,
        // whatever the hull's own extent.
        const BYTE inner = x >= kGridLength / 2 ? mkdata::kClassInnerFore : mkdata::kClassInnerAft;
        hull.planMask[static_cast<std::size_t>(o.deck[i] * kGridLength + x)] = mkdata::kClassDeck;
        for (int y = o.deck[i] + 1; y <= o.keel[i]; ++y)
            hull.planMask[static_cast<std::size_t>(y * kGridLength + x)] =
                static_cast<BYTE>(inner | (y == o.deck[i] + 1 ? mkdata::kClassUnderDeck : 0));
        // Covers 2 × half planes around kMiddlePlane: half 3 covers kMiddlePlane - 3 to
        // kMiddlePlane + 2.
        const int first = kMiddlePlane - o.half[i], last = kMiddlePlane + o.half[i] - 1;
        for (int z = first; z <= last; ++z) {
            BYTE cell = mkdata::kClassBeam;
            // The four planes kMiddlePlane - 2 to kMiddlePlane + 1 are centre. At half 1, both
            // cells are edge and centre at once.
            if (z >= kMiddlePlane - 2 && z < kMiddlePlane + 2) cell |= mkdata::kClassCentre;
            if (z == first || z == last) cell |= mkdata::kClassEdge;
            hull.sideMask[static_cast<std::size_t>(z * kGridLength + x)] = cell;
        }
    }
}

PartCode code(BYTE group, BYTE kind, BYTE grade = kFree, BYTE size = kFree, BYTE extra = kFree,
              BYTE variant = kFree, BYTE slot = kFree) {
    // Only bytes 0 to 5 and 9 are set; the rest keep what blankPartCode gives. Arguments left out
    // default to kFree.
    PartCode c = blankPartCode();
    c[0] = group;
    c[1] = kind;
    c[2] = grade;
    c[3] = size;
    c[4] = extra;
    c[5] = variant;
    c[9] = slot;
    return c;
}

// Builds one hull's part list, its shapes taken from its group's shapes.
class PartListBuilder {
  public:
    // Holds references to the sources, the hull and its group's shape set, so these must outlive
    // the builder. Every hull of one picture group adds to the same shape set.
    PartListBuilder(const DesignSources& sources, const HullSource& hull, GroupShapes& shapes)
        : sources_(sources), hull_(hull), shapes_(shapes), class_(hullClassOf(static_cast<BYTE>(hull.kind))),
          group_(hullPictureGroup(static_cast<BYTE>(hull.kind))) {}

    bool build(std::vector<PartListRow>& rows, std::string& error);

  private:
    // Rows are appended in call order, so the order of the four calls in build is the order of the
    // part list. The shape index comes from the group's shared set, which is told whether the
    // place is paired.
    void add(const PartCode& c, const ShapeSpec& spec, BYTE view, BYTE classes, BYTE place) {
        PartListRow row;
        row.code = c;
        row.shape = static_cast<BYTE>(shapes_.shapeFor(spec, (place & kPlacePaired) != 0));
        row.viewFlags = view;
        row.classBits = classes;
        row.placeFlags = place;
        rows_.push_back(row);
    }
    // A shape of the family's cells in this group; missing cells are reported once the list is made.
    ShapeSpec cells(const std::string& family, ShapeStyle style, int extraLength = 0, int extraWide = 0) {
        ShapeSpec spec;
        spec.style = style;
        const mkdata::PartCells* c = sources_.cells(family, group_);
        if (c == nullptr) {
            // Only the last family without cells is kept, and its default-sized spec still goes
            // into a row. build then discards all rows.
            missing_ = family;
            return spec;
        }
        spec.lx = c->length + extraLength;
        spec.ly = c->high;
        spec.lz = c->wide + extraWide;
        spec.limit = c->limit;
        return spec;
    }
    // Breadth grows with the mount index, starting one below the gun's width and never below 1:
    // width 3 gives 2 at mount 0 and 5 at mount 3. The barrel count comes from nextDesignSize of
    // the mount.
    ShapeSpec turret(int grade, int mount) const {
        const mkdata::GunSource& g = sources_.guns[static_cast<std::size_t>(grade)];
        ShapeSpec spec;
        spec.style = ShapeStyle::Turret;
        spec.lx = g.length;
        spec.ly = g.height;
        spec.lz = std::max(1, g.width + mount - 1);
        spec.reach = g.barrel;
        spec.barrels = nextDesignSize(static_cast<BYTE>(mount));
        return spec;
    }
    void guns();
    void otherWeapons();
    void machinery();
    void superstructure();

    const DesignSources& sources_;
    const HullSource& hull_;
    GroupShapes& shapes_;
    HullClass class_;
    int group_;
    std::vector<PartListRow> rows_;
    std::string missing_;
};

void PartListBuilder::guns() {
    // Centre-line rows cover every main grade, five values of t and mounts 1 to 3 (only mount 0 on
    // a submarine), with code byte 5 set to 0. Paired rows set it to 1 and use mounts 0 to 2.
    // Three main grades on a surface hull give 3 × 5 × 3 = 45 centre-line rows.
    const bool submarine = class_ == HullClass::Submarine;
    // Centre-line turrets (a submarine's deck gun on one mount), then the paired mounts on the sides.
    for (int g = hull_.mainFirst; g <= hull_.mainLast; ++g)
        for (int t = 0; t < 5; ++t)
            for (int n = submarine ? 0 : 1; n <= (submarine ? 0 : 3); ++n)
                add(code(kArmament, 0, static_cast<BYTE>(g), static_cast<BYTE>(n), static_cast<BYTE>(t), 0),
                    turret(g, n), kOnDeck, kDeckParts, kPlaceCentreLine);
    for (int g = hull_.sideFirst; g <= hull_.sideLast; ++g)
        for (int t = 0; t < 5; ++t)
            for (int n = 0; n <= 2; ++n)
                add(code(kArmament, 0, static_cast<BYTE>(g), static_cast<BYTE>(n), static_cast<BYTE>(t), 1),
                    turret(g, n), kOnDeck | kViewHitLower, kDeckParts, kPlacePaired);
    // Submarines carry only the guns above; the high-angle and machine-gun rows are for other
    // classes.
    if (submarine) return;
    for (int g = 15; g <= 16; ++g)
        for (int t = 0; t < 5; ++t)
            for (int n = 0; n <= 1; ++n) {
                // The high-angle shape widens by one cell per mount step and carries n + 1
                // barrels.
                ShapeSpec spec = cells("ha", ShapeStyle::Turret, 0, n);
                spec.reach = 1;
                spec.barrels = n + 1;
                add(code(kArmament, 2, static_cast<BYTE>(g), static_cast<BYTE>(n), static_cast<BYTE>(t)),
                    spec, kOnDeck | kViewHitLower, kDeckParts, kPlacePaired);
            }
    // Six machine-gun grades, each with four mounts that widen the shape by n cells.
    for (int g = 0; g < 6; ++g)
        for (int n = 0; n <= 3; ++n)
            add(code(kArmament, 3, static_cast<BYTE>(g), static_cast<BYTE>(n)),
                cells("mg", ShapeStyle::Mount, 0, n), kOnDeck | kViewHitLower, kDeckParts, kPlacePaired);
}

void PartListBuilder::otherWeapons() {
    const bool cruiser = class_ == HullClass::Cruiser, destroyer = class_ == HullClass::Destroyer;
    const bool battleship = class_ == HullClass::Battleship, carrier = class_ == HullClass::Carrier;
    const BYTE paired = kPlacePaired, onSide = kOnDeck | kViewHitLower;
    // Submarines get only torpedo rooms. Kind 4 has six grades and kind 24 one, each with n from 0
    // to 6 lengthening the room by n cells and three values of t: 6 × 7 × 3 + 7 × 3 = 147 rows.
    if (class_ == HullClass::Submarine) {
        // Torpedo rooms low in the hull, fore or aft, by storage and tubes.
        for (BYTE kind : {BYTE{4}, BYTE{24}})
            for (int g = 0; g < (kind == 4 ? 6 : 1); ++g)
                for (int n = 0; n <= 6; ++n)
                    for (int t = 0; t <= 2; ++t)
                        add(code(kArmament, kind, static_cast<BYTE>(g), static_cast<BYTE>(n),
                                 static_cast<BYTE>(t)),
                            cells("room", ShapeStyle::Room, n), kInside, kInnerParts, kPlaceCentreLine);
        return;
    }
    if (cruiser || destroyer) {
        // Torpedo mounts on deck: on the centre line of a destroyer, paired on a cruiser.
        const BYTE place = destroyer ? kPlaceCentreLine : paired;
        const BYTE view = destroyer ? kOnDeck : onSide;
        // Destroyers get mount sizes 1 to 5 and cruisers 1 to 4. Each size lengthens the tube
        // shape by half of nextDesignSize(n), rounded down.
        for (int g = 0; g < 6; ++g)
            for (int n = 1; n <= (destroyer ? 5 : 4); ++n)
                add(code(kArmament, 4, static_cast<BYTE>(g), static_cast<BYTE>(n)),
                    cells("torpedo", ShapeStyle::Tubes, nextDesignSize(static_cast<BYTE>(n)) / 2), view,
                    kDeckParts, place);
        // Guided mounts 1 to 3 lengthen the tube shape by n cells.
        for (int n = 1; n <= 3; ++n)
            add(code(kArmament, 24, 0, static_cast<BYTE>(n)), cells("guided", ShapeStyle::Tubes, n), view,
                kDeckParts, place);
        add(code(kArmament, 5, 0), cells("depthcharge", ShapeStyle::Mount), onSide, kDeckParts, paired);
        add(code(kArmament, 22, 0), cells("asrocket", ShapeStyle::Mount), onSide, kDeckParts, paired);
    }
    // Every class but submarines reaches here, so all of them get three rocket grades and the
    // cannon mount.
    for (int g = 0; g < 3; ++g)
        add(code(kArmament, 6, static_cast<BYTE>(g)), cells("rocket", ShapeStyle::Mount), onSide, kDeckParts,
            paired);
    add(code(kArmament, 23, 0), cells("cannon", ShapeStyle::Mount), onSide, kDeckParts, paired);
    // The ray tower gets mast 1 and stands on the centre line; carriers have none.
    if (!carrier) {
        ShapeSpec ray = cells("ray", ShapeStyle::Tower);
        ray.mast = 1;
        add(code(kArmament, 7, 0), ray, kOnDeck, kDeckParts, kPlaceCentreLine);
    }
    if (battleship || cruiser)
        add(code(kArmament, 21, 0), cells("nrocket", ShapeStyle::Mount), onSide, kDeckParts, paired);
}

void PartListBuilder::machinery() {
    // Machinery stands in pairs against the middle plane, low in the hull.
    const BYTE room = kPlacePaired | kPlaceMiddlePlane | kPlaceBoxOutline;
    // Adds six rows, sizes 0 to 5, that share one spec and so one shape. The slot byte repeats the
    // kind.
    const auto grades = [&](BYTE group, BYTE kind, BYTE grade, BYTE slot, const ShapeSpec& spec) {
        for (int n = 0; n < 6; ++n)
            add(code(group, kind, grade, static_cast<BYTE>(n), kFree, kFree, slot), spec, kInside,
                kInnerParts, room);
    };
    // Submarines get five graded kinds and one battery row, 5 × 6 + 1 = 31 rows. Other hulls get
    // four graded kinds, 24 rows.
    if (class_ == HullClass::Submarine) {
        grades(kEngines, 8, 4, 8, cells("diesel", ShapeStyle::Room));
        grades(kEngines, 9, 5, 9, cells("walter", ShapeStyle::Room));
        grades(kEngines, 10, 6, 10, cells("reactor", ShapeStyle::Room));
        grades(kDrive, 11, 7, 11, cells("motor", ShapeStyle::Room));
        grades(kDrive, 12, 0, 12, cells("turbine", ShapeStyle::Room));
        add(code(kDrive, 13, 0, 0, kFree, kFree, 13), cells("battery", ShapeStyle::Room), kInside,
            kInnerParts, room);
        return;
    }
    grades(kEngines, 8, 0, 8, cells("boiler", ShapeStyle::Room));
    grades(kEngines, 9, 5, 9, cells("walter", ShapeStyle::Room));
    grades(kEngines, 10, 6, 10, cells("reactor", ShapeStyle::Room));
    grades(kDrive, 12, 0, 12, cells("turbine", ShapeStyle::Room));
}

void PartListBuilder::superstructure() {
    const BYTE centre = kPlaceCentreLine;
    const auto tower = [&](const std::string& family, int mast) {
        ShapeSpec spec = cells(family, ShapeStyle::Tower);
        spec.mast = mast;
        return spec;
    };
    // Carriers get two islands, variants 0 and 1, with no place flags. Submarines get two sails.
    // Every other class gets a bridge (mast 2 on battleships, 1 otherwise) and an aft bridge.
    switch (class_) {
    case HullClass::Carrier:
        // The island stands on the flight deck's side; the fleet carriers' carries their funnel.
        add(code(kBridges, 16, 3, kFree, kFree, 0, 16), tower("island", 1), kOnDeck | kViewHitLower,
            kDeckParts, 0);
        add(code(kBridges, 16, 4, kFree, kFree, 1, 16), tower("island2", 1), kOnDeck | kViewHitLower,
            kDeckParts, 0);
        break;
    case HullClass::Submarine:
        add(code(kBridges, 16, 2, kFree, kFree, kFree, 16), cells("sail", ShapeStyle::Sail), kOnDeck,
            kDeckParts, centre);
        add(code(kBridges, 16, 1, kFree, kFree, kFree, 16), cells("hangarsail", ShapeStyle::Sail), kOnDeck,
            kDeckParts, centre);
        break;
    default: {
        const int mast = class_ == HullClass::Battleship ? 2 : 1;
        add(code(kBridges, 16, 0, kFree, kFree, kFree, 16), tower("bridge", mast), kOnDeck, kDeckParts,
            centre);
        add(code(kBridges, 17, 0, kFree, kFree, kFree, 17), tower("aftbridge", 1), kOnDeck, kDeckParts,
            centre);
        break;
    }
    }
    // Funnels follow the boilers; fleet carriers and submarines have none.
    const int hullKind = hull_.kind;
    // Two funnel sizes for carriers, four for destroyers and five otherwise. Cells come from
    // families funnel0 onward, so a group lacking one that its hulls use fails the build.
    if (hullKind >= 4 && hullKind <= 26) {
        const int sizes = class_ == HullClass::Carrier ? 2 : (class_ == HullClass::Destroyer ? 4 : 5);
        for (int g = 0; g < sizes; ++g)
            add(code(kFunnels, 19, static_cast<BYTE>(g), kFree, kFree, kFree, 19),
                cells("funnel" + std::to_string(g), ShapeStyle::Funnel), kOnDeck, kDeckParts, centre);
    }
    // Carriers, and hull kinds 12 and 13, get an inset elevator on the centre line and a hangar
    // room.
    const bool aviation = class_ == HullClass::Carrier || hullKind == 12 || hullKind == 13;
    if (aviation) {
        add(code(kFittings, 14, 0, kFree, kFree, kFree, 14), cells("elevator", ShapeStyle::Flat),
            kViewNoUpperOutline, kDeckParts, kPlaceInset | kPlaceCentreLine);
        add(code(kFittings, 15, 0, kFree, kFree, kFree, 15), cells("hangar", ShapeStyle::Room),
            kViewHitLower | kInside, kDeckParts, kPlaceInset | kPlaceBoxOutline);
    }
    if (class_ == HullClass::Battleship || class_ == HullClass::Cruiser || class_ == HullClass::Submarine) {
        // One catapult grade on submarines, two on battleships and cruisers.
        const int grades = class_ == HullClass::Submarine ? 1 : 2;
        for (int g = 0; g < grades; ++g)
            add(code(kFittings, 18, static_cast<BYTE>(g), kFree, kFree, kFree, 18),
                cells("catapult", ShapeStyle::Flat), kOnDeck, kDeckParts, centre);
    }
    // Searchlights go on every class but submarines, as paired mounts.
    if (class_ != HullClass::Submarine)
        add(code(kFittings, 20, 0, kFree, kFree, kFree, 20), cells("searchlight", ShapeStyle::Mount),
            kOnDeck | kViewHitLower, kDeckParts, kPlacePaired);
}

// Returns rows only when every family had cells and the list fits. On failure, rows is left
// untouched.
bool PartListBuilder::build(std::vector<PartListRow>& rows, std::string& error) {
    guns();
    otherWeapons();
    machinery();
    superstructure();
    if (!missing_.empty()) {
        error = "no cells of " + missing_ + " for picture group " + std::to_string(group_);
        return false;
    }
    // Rows past kPartListRows would not fit the hull's fixed part list, which makeDesignData fills
    // from its start.
    if (rows_.size() > kPartListRows) {
        error = "the part list has " + std::to_string(rows_.size()) + " rows, more than 420";
        return false;
    }
    rows = rows_;
    return true;
}

// The parameter table, written at the places the readout reads.
class ParameterTable {
  public:
    // Starts as kDesignParameterSize zero bytes, so any offset not written stays zero. u8 goes
    // through at(), so an offset past the end throws std::out_of_range instead of writing.
    ParameterTable() : bytes_(kDesignParameterSize, 0) {}
    void u8(std::uint32_t at, int v) { bytes_.at(at) = static_cast<BYTE>(v); }
    // Little-endian: 0x1234 puts 0x34 at `at` and 0x12 at at + 1. Bits above 16 are dropped.
    void u16(std::uint32_t at, int v) {
        u8(at, v & 0xFF);
        u8(at + 1, (v >> 8) & 0xFF);
    }
    // Four bytes: weight, then cost.
    void pair(std::uint32_t at, int weight, int cost) {
        u16(at, weight);
        u16(at + 2, cost);
    }
    const std::vector<BYTE>& bytes() const { return bytes_; }

  private:
    std::vector<BYTE> bytes_;
};

std::vector<BYTE> parameterTable(const DesignSources& s) {
    ParameterTable t;
    // f(name, i) reads entry i of one named figure list.
    const auto f = [&](const char* name, std::size_t i) { return s.figure(name)[i]; };
    for (const HullSource& h : s.hulls) {
        const std::uint32_t at = hullParameterAt(static_cast<BYTE>(h.kind));
        // Four durability tiers in consecutive 16-bit slots.
        for (std::size_t tier = 0; tier < 4; ++tier)
            t.u16(at + kHullDurabilityAt + 2 * static_cast<std::uint32_t>(tier), h.durability[tier]);
        t.u16(at + kHullFuelAt, h.fuel);
        t.u16(at + kHullWeightAt, h.weight);
        t.u8(at + kHullHangarAt, h.hangar);
        for (std::size_t k = 0; k < 3; ++k)
            t.u8(at + kHullSearchAt + static_cast<std::uint32_t>(k), h.search[k]);
        t.u16(at + kHullLimitAt, h.limit);
        t.u16(at + kHullCostAt, h.cost);
        t.u16(at + kHullTransFuelAt, h.transFuel);
    }
    // Guns: a mount's barrels share some of their weight; each five calibres of length add a tenth.
    constexpr std::array<double, 4> kMountShare = {1.0, 0.95, 0.9, 0.85};
    for (const mkdata::GunSource& g : s.guns) {
        for (int barrel = 0; barrel < 5; ++barrel)
            for (int mount = 0; mount < 4; ++mount) {
                // Example: barrel 2 at mount 1 scales by nextDesignSize(1) × 0.95 × 1.2. The cost
                // is kept at least 1; the weight may round to 0.
                const double scale = nextDesignSize(static_cast<BYTE>(mount)) *
                                     kMountShare[static_cast<std::size_t>(mount)] * (1 + 0.1 * barrel);
                t.pair(gunParameterAt(static_cast<BYTE>(g.grade), static_cast<BYTE>(barrel),
                                      static_cast<BYTE>(mount)),
                       static_cast<int>(std::lround(g.weight * scale)),
                       std::max(1, static_cast<int>(std::lround(g.cost * scale))));
            }
        t.u8(gunRateParameterAt(static_cast<BYTE>(g.grade)), g.rate);
    }
    for (std::size_t g = 0; g < 6; ++g) {
        // A machine-gun mount n weighs and costs n + 1 times the base: mg.weight 3 at n = 3 gives
        // 12.
        for (int n = 0; n < 4; ++n)
            t.pair(machineGunParameterAt(static_cast<BYTE>(g), static_cast<BYTE>(n)),
                   f("mg.weight", g) * (n + 1), f("mg.cost", g) * (n + 1));
        for (int n = 0; n < 6; ++n) {
            // Torpedo mounts scale by their tube count, nextDesignSize(n).
            const int tubes = nextDesignSize(static_cast<BYTE>(n));
            t.pair(torpedoMountParameterAt(static_cast<BYTE>(g), static_cast<BYTE>(n)),
                   f("torpedo.weight", g) * tubes, f("torpedo.cost", g) * tubes);
        }
        t.pair(torpedoParameterAt(static_cast<BYTE>(g)), f("torpedo.round.weight", g),
               f("torpedo.round.cost", g));
    }
    for (std::size_t n = 0; n < 7; ++n) {
        const std::uint32_t at = submarineStorageParameterAt(static_cast<BYTE>(n));
        t.pair(at, f("submarine.storage.weight", n), f("submarine.storage.cost", n));
        // The storage count follows the four-byte pair.
        t.u16(at + 4, f("submarine.storage.count", n));
    }
    for (std::size_t n = 0; n < 6; ++n)
        t.pair(submarineTubesParameterAt(static_cast<BYTE>(n)), f("submarine.tubes.weight", n),
               f("submarine.tubes.cost", n));
    t.pair(kRayParameterAt, f("ray", 0), f("ray", 1));
    // Machinery rows by grade: boilers 0, diesels 4, Walter engines 5, reactors 6, motors 7.
    const std::pair<const char*, BYTE> engines[] = {
        {"boiler", 0}, {"diesel", 4}, {"walter", 5}, {"reactor", 6}, {"motor", 7}};
    for (const auto& [name, grade] : engines) {
        const std::string n(name);
        // Each of the six steps writes power at +0, weight and cost at +2 and fuel bytes at +6 to
        // +8. The fuel bytes are indexed by b, so every step gets fuel entries 0 to 2.
        for (std::size_t step = 0; step < 6; ++step) {
            const std::uint32_t at = engineParameterAt(grade, static_cast<BYTE>(step));
            t.u16(at, s.figure(n + ".power")[step]);
            t.pair(at + 2, s.figure(n + ".weight")[step], s.figure(n + ".cost")[step]);
            for (std::size_t b = 0; b < 3; ++b)
                t.u8(at + 6 + static_cast<std::uint32_t>(b), s.figure(n + ".fuel")[b]);
        }
    }
    // Four depth-charge figures in consecutive 16-bit slots.
    for (std::size_t i = 0; i < 4; ++i)
        t.u16(kDepthChargeParameterAt + 2 * static_cast<std::uint32_t>(i), f("depthcharge", i));
    for (std::size_t i = 0; i < 3; ++i) {
        t.u16(kRocketParameterAt + 2 * static_cast<std::uint32_t>(i), f("rocket", i));
        t.u16(kLateRocketParameterAt + 2 * static_cast<std::uint32_t>(i), f("nrocket", i));
        t.u16(kAsRocketParameterAt + 2 * static_cast<std::uint32_t>(i), f("asrocket", i));
    }
    t.pair(kBatteryParameterAt, f("battery", 0), f("battery", 1));
    t.u16(kBatteryCapacityAt, f("battery.capacity", 0));
    for (std::size_t n = 0; n < 6; ++n) {
        const auto step = static_cast<BYTE>(n);
        // Turbine rows 0 and 23 each take a weight-cost pair and a factor at +4.
        t.pair(turbineParameterAt(step, 0), f("turbine.weight", n), f("turbine.cost", n));
        t.u16(turbineParameterAt(step, 0) + 4, f("turbine.factor", n));
        t.pair(turbineParameterAt(step, 23), f("small.turbine.weight", n), f("small.turbine.cost", n));
        t.u16(turbineParameterAt(step, 23) + 4, f("small.turbine.factor", n));
        t.pair(guidedMountParameterAt(step), f("guided.weight", n), f("guided.cost", n));
    }
    t.pair(kElevatorParameterAt, f("elevator", 0), f("elevator", 1));
    // Five takeoff bytes follow the elevator pair, at +4 to +8.
    for (std::size_t count = 0; count < 5; ++count)
        t.u8(kElevatorParameterAt + 4 + static_cast<std::uint32_t>(count), f("elevator.takeoff", count));
    for (std::size_t g = 0; g < 2; ++g) {
        const std::uint32_t at = catapultParameterAt(static_cast<BYTE>(g));
        t.pair(at, f("catapult.weight", g), f("catapult.cost", g));
        // catapult.takeoff holds two entries per grade, so grade 1 reads entries 2 and 3.
        t.u8(at + 4, f("catapult.takeoff", 2 * g));
        t.u8(at + 5, f("catapult.takeoff", 2 * g + 1));
    }
    t.pair(kHangarParameterAt, f("hangar", 0), f("hangar", 1));
    for (std::size_t r = 0; r < kProtectionSettings; ++r) {
        const std::uint32_t at = protectionParameterAt(static_cast<BYTE>(r));
        // Armour and underwater form the first pair; weight and cost form the second, at +4.
        t.pair(at, f("protection.armour", r), f("protection.underwater", r));
        t.pair(at + 4, f("protection.weight", r), f("protection.cost", r));
    }
    for (std::size_t g = 0; g < 5; ++g) {
        const std::uint32_t at = bridgeParameterAt(static_cast<BYTE>(g));
        t.pair(at, f("bridge.weight", g), f("bridge.cost", g));
        t.u8(at + 4, f("bridge.floatplanes", g));
    }
    t.pair(kGuidedRoundParameterAt, f("guided.round", 0), f("guided.round", 1));
    t.pair(kCannonParameterAt, f("cannon", 0), f("cannon", 1));
    return t.bytes();
}

// The submarines' bow and stern tube pictures: a shape of the submarines' picture group for each
// tube step at either end, placed by hull kind where every cell of each lies on the hull.
bool makeTubePictures(mkdata::ContentContext& ctx, const DesignSources& sources, GroupShapes& shapes,
                      const std::vector<DesignHull>& hulls, TubePictures& out) {
    // Tube shapes are added to the submarine group's shape set, so this must run after the part
    // lists and before layOut in makeDesignData.
    const BYTE group = hullPictureGroup(kFirstSubmarineHull);
    const mkdata::PartCells* bow = sources.cells("bowtubes", group);
    const mkdata::PartCells* stern = sources.cells("sterntubes", group);
    if (bow == nullptr || stern == nullptr)
        return ctx.fail("no cells of bowtubes or sterntubes for submarines");
    const auto spec = [](const mkdata::PartCells& c, ShapeStyle style, int tubes) {
        ShapeSpec s;
        s.style = style;
        s.lx = c.length;
        s.ly = c.high;
        s.lz = c.wide;
        s.barrels = tubes;
        return s;
    };
    for (std::size_t step = 0; step < kTubeSteps; ++step) {
        const int n = static_cast<int>(step);
        // Step n's bow shape carries n + 2 tubes, and 4(n + 2) - 1 must not exceed 4 × the cells'
        // height. Height 2 allows 8, so step 0 (7) passes and step 1 (11) fails. Stern shapes
        // carry n + 1 tubes and are not checked.
        if (4 * (n + 2) - 1 > 4 * bow->high)
            return ctx.fail("bowtubes are too low for " + std::to_string(n + 2) + " tubes");
        out.bowShape[step] =
            static_cast<BYTE>(shapes.shapeFor(spec(*bow, ShapeStyle::BowTubes, n + 2), false));
        out.sternShape[step] =
            static_cast<BYTE>(shapes.shapeFor(spec(*stern, ShapeStyle::SternTubes, n + 1), false));
    }
    // Places are stored before they are checked, so on a failure out is left partly filled.
    for (std::size_t h = 0; h < kSubmarineHulls; ++h) {
        const mkdata::TubeSource& t = sources.tubes[h];
        const DesignHull& hull = hulls[kFirstSubmarineHull + h];
        out.bow[h] = {static_cast<BYTE>(t.bowX), static_cast<BYTE>(t.bowY)};
        out.stern[h] = {static_cast<BYTE>(t.sternX), static_cast<BYTE>(t.sternY)};
        // Every cell of the length × height block from (x, y) must be inside the grid and nonzero
        // in the plan mask.
        const auto onHull = [&](int x, int y, const mkdata::PartCells& c) {
            for (int j = y; j < y + c.high; ++j)
                for (int i = x; i < x + c.length; ++i)
                    if (i >= kGridLength || j >= kGridRows || hull.plan(j, i) == 0) return false;
            return true;
        };
        const std::string kind = std::to_string(kFirstSubmarineHull + h);
        // Bow tubes must start at or after kForeRoomX, and stern tubes must end at or before it.
        if (t.bowX < kForeRoomX || !onHull(t.bowX, t.bowY, *bow))
            return ctx.fail("hull " + kind + ": the bow tubes do not lie on the hull's fore half");
        if (t.sternX + stern->length > kForeRoomX || !onHull(t.sternX, t.sternY, *stern))
            return ctx.fail("hull " + kind + ": the stern tubes do not lie on the hull's aft half");
    }
    return true;
}

// The order of steps matters. The part lists and tube pictures add shapes to each group's set,
// then layOut fixes each set, and only after that are the shape rows copied into each hull and the
// hull encoded. Any failure returns before a file is written.
bool makeDesignData(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    DesignSources sources;
    if (!mkdata::readDesignSources(ctx, sources)) return false;

    std::vector<GroupShapes> groups;
    for (int g = 0; g < kPictureGroups; ++g)
        groups.emplace_back(g == 0 ? 800 : 400);
    // Indexed by hull kind. A kind missing from the sources keeps a default hull and is still
    // encoded below.
    std::vector<DesignHull> hulls(kHullKindCount);
    for (const HullSource& source : sources.hulls) {
        DesignHull& hull = hulls[static_cast<std::size_t>(source.kind)];
        hull.hullKind = static_cast<WORD>(source.kind);
        std::copy(source.name.begin(), source.name.end(), hull.name.begin());
        std::vector<PartListRow> rows;
        std::string error;
        PartListBuilder builder(sources, source, groups[hullPictureGroup(static_cast<BYTE>(source.kind))]);
        if (!builder.build(rows, error))
            return ctx.fail("hull " + std::to_string(source.kind) + ": " + error);
        // Rows after listRows get kFree in every field.
        PartListRow unused;
        unused.code = blankPartCode();
        unused.shape = unused.viewFlags = unused.classBits = unused.placeFlags = kFree;
        hull.partList.fill(unused);
        std::copy(rows.begin(), rows.end(), hull.partList.begin());
        hull.listRows = static_cast<WORD>(rows.size());
        // Each hull starts with no placed parts.
        hull.parts.fill(emptyPlacedPart());
        fillMasks(outlineOf(source), hull);
    }

    TubePictures tubes;
    if (!makeTubePictures(ctx, sources, groups[hullPictureGroup(kFirstSubmarineHull)], hulls, tubes))
        return false;

    // Part masks go at index g and outline masks at g + kOutlineMaskEntryStep. patterns and sheets
    // hold one entry per group, in order.
    std::vector<mkdata::Bytes> patterns, masks(2 * kPictureGroups), sheets;
    for (int g = 0; g < kPictureGroups; ++g) {
        GroupShapes& shapes = groups[static_cast<std::size_t>(g)];
        // Checked before layOut, so an overfull group fails without being laid out.
        if (shapes.shapes().size() > kShapeRows)
            return ctx.fail("picture group " + std::to_string(g) + " has more than 205 shapes");
        std::string error;
        if (!shapes.layOut(error)) return ctx.fail("picture group " + std::to_string(g) + ": " + error);
        // Each shape's pattern takes a fixed slot, so shape n starts at byte n ×
        // kShapePatternSize.
        mkdata::Bytes pattern(shapes.shapes().size() * kShapePatternSize);
        for (std::size_t n = 0; n < shapes.shapes().size(); ++n)
            writeShapePattern(
                shapes.shapes()[n].pattern,
                std::span<BYTE>(pattern).subspan(n * kShapePatternSize).first<kShapePatternSize>());
        patterns.push_back(pattern);
        masks[static_cast<std::size_t>(g)] = mkdata::monoBmp(shapes.partMask());
        masks[static_cast<std::size_t>(g + kOutlineMaskEntryStep)] = mkdata::monoBmp(shapes.outlineMask());
        sheets.push_back(shapes.colourSheet(palette).bmp());
    }

    std::vector<mkdata::Bytes> entries, designPictures, noticePictures;
    for (DesignHull& hull : hulls) {
        const GroupShapes& shapes = groups[hullPictureGroup(static_cast<BYTE>(hull.hullKind))];
        // Each hull takes its group's laid-out shape rows, which is why hulls are encoded here and
        // not in the first loop.
        for (std::size_t n = 0; n < shapes.shapes().size(); ++n)
            hull.shapes[n] = shapes.shapes()[n].row;
        entries.push_back(writeDesignHull(hull));
        designPictures.push_back(mkdata::hullDesignPicture(palette, hull).bmp());
        noticePictures.push_back(mkdata::hullNoticePicture(palette, hull).bmp());
    }
    // hlg_ship.ktq holds every design picture, then every notice picture in hull order, then the
    // common sheet and the tube places. Hull k's notice picture is entry kHullKindCount + k.
    std::vector<mkdata::Bytes> hullPictures = designPictures;
    hullPictures.insert(hullPictures.end(), noticePictures.begin(), noticePictures.end());
    hullPictures.push_back(mkdata::designCommonSheet(palette).bmp());
    hullPictures.push_back(writeTubePictures(tubes));

    const std::vector<mkdata::Bytes> parameters = {parameterTable(sources)};
    const auto& game = ctx.gameDir();
    // The writes short-circuit: the first that fails stops the rest, and files already written
    // stay.
    return ctx.writeRederContainer(game / "hlg55.ktq", entries) &&
           ctx.writeRederContainer(game / "bit_pat.ktq", patterns) &&
           ctx.writeRederContainer(game / "h_parts.ktq", masks) &&
           ctx.writeRederContainer(game / "s_pts.ktq", sheets) &&
           ctx.writeRederContainer(game / "hlg_ship.ktq", hullPictures) &&
           ctx.writeRederContainer(game / "hlg_para.ktq", parameters) &&
           ctx.writeGameFile("HLG55.KTW", mkdata::designScreen(palette).bmp());
}

} // namespace

QORV_CONTENT_MAKER(designdata, makeDesignData);
