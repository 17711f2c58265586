// The pieces a ship design is made of: the ten-byte part codes and their one-bit field masks, the
// part shapes and part-list rows of a hull, the 24-byte placed-part entries, the shapes' footprint
// bit patterns, and the grid every design is laid out in (x 0-155 along the ship, the bow at the
// high end; y 0-27 the height, the keel at 27; z 0-27 across, the middle plane at 14).
//
// Everything here reads and writes bytes explicitly, so that the hull entries, the design records
// and the pattern files keep their layouts whatever the compiler does with a struct.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/win/types.h"

// The grid and its two views.
inline constexpr int kGridLength = 156;
inline constexpr int kGridRows = 28;
inline constexpr int kMiddlePlane = 14;
inline constexpr std::uint32_t kGridLayerSize = kGridLength * kGridRows;
inline constexpr std::uint32_t kGridSize = kGridLayerSize * kGridRows;
inline constexpr BYTE kEmptyCell = 255;
inline constexpr int kCellPixels = 4;

// Per hull entry.
inline constexpr WORD kShapeRows = 205;
inline constexpr WORD kPartListRows = 420;
inline constexpr WORD kPlacedParts = 130;
// Entries 0-112 are placed by hand, 113-122 are the funnels the boilers make, 123-129 the seven
// armament groups of a submarine (loads only, never in the grid).
inline constexpr WORD kHandPlacedParts = 113;
inline constexpr WORD kFirstFunnelPart = 113;
inline constexpr WORD kFunnelParts = 10;
inline constexpr WORD kFirstGroupPart = 123;
inline constexpr WORD kLaidOutParts = 123;
inline constexpr WORD kEquipmentSlots = 25;
inline constexpr WORD kPartKinds = 25;
inline constexpr WORD kArmamentGroups = 7;
// The part kind of a submarine group's machine guns: a count into its slot, not a part.
inline constexpr BYTE kLoadOnlyKind = 3;
// Part kinds the rules, the readout and the completed type single out.
inline constexpr BYTE kTorpedoKind = 4;
inline constexpr BYTE kBoilerKind = 8;
inline constexpr BYTE kGuidedKind = 24;
inline constexpr BYTE kMachineGunKind = 3;
inline constexpr BYTE kReactorKind = 10;
inline constexpr BYTE kTurbineKind = 12;
inline constexpr BYTE kForwardBridgeKind = 16;
// The part group of the bridges.
inline constexpr BYTE kBridgeGroup = 3;
// Equipment slots of a completed type named by the part kind they hold.
inline constexpr BYTE kMotorSlot = 11;
inline constexpr BYTE kCatapultSlot = 18;
inline constexpr WORD kNoPartRow = 65535;

inline constexpr std::size_t kPartCodeSize = 10;
inline constexpr std::size_t kPartShapeSize = 16;
inline constexpr std::size_t kPartListRowSize = 14;
inline constexpr std::size_t kPlacedPartSize = 24;
inline constexpr std::size_t kPlacedPartsSize = kPlacedParts * kPlacedPartSize; // 3,120

// A shape's footprints: 22 rows of 32 cells (bit 31 the first cell) for the upper view, the lower
// view and the lower view's far copy (rows in reverse), 264 bytes a shape.
inline constexpr int kPatternRows = 22;
inline constexpr int kPatternColumns = 32;
inline constexpr std::size_t kShapePatternSize = 3 * kPatternRows * 4;

// Field masks of a part code, one bit a byte.
inline constexpr WORD kFieldGroup = 1;  // byte 0: part group
inline constexpr WORD kFieldKind = 2;   // byte 1: part kind 0-24
inline constexpr WORD kFieldGrade = 4;  // byte 2: grade, the row of the parameter tables
inline constexpr WORD kFieldSize = 8;   // byte 3: size step (mounts, storage, machinery grade)
inline constexpr WORD kFieldExtra = 16; // byte 4: barrel length, tubes, funnel range end
inline constexpr WORD kFieldVariant = 32;
inline constexpr WORD kFieldSlot = 512; // byte 9: equipment slot 0-24

// View flags of a part-list row.
inline constexpr BYTE kViewHitLower = 0x01; // a hit in the lower view places it across
inline constexpr BYTE kViewHitUpper = 0x02; // a hit in the upper view places it in height
inline constexpr BYTE kViewOnDeck = 0x04;   // stands on top of the hull
inline constexpr BYTE kViewOutboard = 0x08; // hangs outside the hull's side
inline constexpr BYTE kViewNoUpperOutline = 0x20;
inline constexpr BYTE kViewNoLowerOutline = 0x40;
inline constexpr BYTE kViewNotInPreview = 0x80;

// Placement flags of a part-list row.
inline constexpr BYTE kPlaceCentreLine = 0x01;
inline constexpr BYTE kPlaceOffMiddle = 0x02;
inline constexpr BYTE kPlacePaired = 0x04;
inline constexpr BYTE kPlaceInset = 0x08;
inline constexpr BYTE kPlaceBoxOutline = 0x10;
inline constexpr BYTE kPlaceMiddlePlane = 0x20;
inline constexpr BYTE kPlaceUnderDeck = 0x40;
inline constexpr BYTE kPlaceClearPlan = 0x80;

using PartCode = std::array<BYTE, kPartCodeSize>;

// A code with every field 255 (nothing chosen).
PartCode blankPartCode();
// Field `mask` sign-extended to 16 bits (masks 8 and 128 zero-extended); 65535 for a mask that is
// not one of the ten field bits.
WORD getDesignSlot(const PartCode& code, WORD mask);
// Stores the low byte of value in field `mask`; a mask naming no field changes nothing.
void setDesignSlot(PartCode& code, WORD value, WORD mask);
// The pattern matches the code when every field the mask names, and always the group, is equal.
// With mask 0 the fields are those of 1-256 that the pattern sets (not 255); the slot takes part
// only when a mask names it.
bool matchDesignPattern(const PartCode& pattern, const PartCode& code, WORD mask = 0);
// The size step after s (the barrels of a mount): 7 after 5, else s + 1.
BYTE nextDesignSize(BYTE s);

struct PartShapeRow {
    WORD upperPicture = 0; // p: (p mod 80 × 8, p div 80) on the group's sheets
    WORD lowerPicture = 0;
    WORD farPicture = 65535;     // the far copy of a paired part; 65535 none
    BYTE limit = 255;            // most of this shape a design holds; 255 no limit
    BYTE length = 0;             // cells along the ship of both pictures
    BYTE upperHeight = 0;        // cells of the upper picture
    BYTE lowerHeight = 0;        // cells of the lower picture
    BYTE dx = 0, dy = 0, dz = 0; // the solid box from the anchor
    BYTE lx = 0, ly = 0, lz = 0;
};

struct PartListRow {
    PartCode code{};
    BYTE shape = 0;
    BYTE viewFlags = 0;
    BYTE classBits = 0; // tested against the hull's masks
    BYTE placeFlags = 0;
};

struct PlacedPart {
    WORD row = kNoPartRow;
    PartCode code{};
    BYTE x = 0, y = 0, z = 0; // anchor
    BYTE length = 0, upperHeight = 0, lowerHeight = 0;
    BYTE boxX = 0, boxY = 0, boxZ = 0;
    BYTE lx = 0, ly = 0, lz = 0;

    bool empty() const { return row == kNoPartRow; }
};

// An empty entry: row 65535 and every other byte 255, as the hull files and cleared designs hold.
PlacedPart emptyPlacedPart();

PartShapeRow readPartShape(std::span<const BYTE, kPartShapeSize> bytes);
void writePartShape(const PartShapeRow& shape, std::span<BYTE, kPartShapeSize> out);
PartListRow readPartListRow(std::span<const BYTE, kPartListRowSize> bytes);
void writePartListRow(const PartListRow& row, std::span<BYTE, kPartListRowSize> out);
PlacedPart readPlacedPart(std::span<const BYTE, kPlacedPartSize> bytes);
void writePlacedPart(const PlacedPart& part, std::span<BYTE, kPlacedPartSize> out);

using PlacedParts = std::array<PlacedPart, kPlacedParts>;
PlacedParts readPlacedParts(std::span<const BYTE, kPlacedPartsSize> bytes);
void writePlacedParts(const PlacedParts& parts, std::span<BYTE, kPlacedPartsSize> out);

// One shape's three footprints.
struct ShapePattern {
    std::array<std::uint32_t, kPatternRows> upper{};
    std::array<std::uint32_t, kPatternRows> lower{};
    std::array<std::uint32_t, kPatternRows> far{};

    // Cell `column` (0 = the box's first) of a row.
    static bool cell(std::uint32_t row, int column) { return ((row >> (31 - column)) & 1u) != 0; }
};
ShapePattern readShapePattern(std::span<const BYTE, kShapePatternSize> bytes);
void writeShapePattern(const ShapePattern& pattern, std::span<BYTE, kShapePatternSize> out);

// The grid index of a cell.
constexpr std::uint32_t gridIndex(int x, int y, int z) {
    return static_cast<std::uint32_t>(z) * kGridLayerSize + static_cast<std::uint32_t>(y) * kGridLength +
           static_cast<std::uint32_t>(x);
}
// The anchor inside the grid and the box within 156 × 28 × 28.
bool placedPartFitsGrid(const PlacedPart& part);

// Hull kinds and their classes.
inline constexpr BYTE kHullKindCount = 32;
enum class HullClass : BYTE { Carrier, Battleship, Cruiser, Destroyer, Submarine };
HullClass hullClassOf(BYTE hullKind);
// The picture group of a hull kind: 0 battleships, 1 cruisers, 2 destroyers, 3 carriers,
// 4 submarines.
BYTE hullPictureGroup(BYTE hullKind);
inline constexpr BYTE kPictureGroups = 5;
// The hull's length figure in cells, the base of the protected-length percentage.
BYTE hullLengthFigure(BYTE hullKind);
