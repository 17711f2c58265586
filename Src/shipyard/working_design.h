// The working design of the ship-design mode: the hull's design data and the parts placed on it,
// the equipment table counting them by slot, the kinds shown in the views, the loads, protection
// and electronics, and the files of the hull (its pictures, the part masks of its picture group,
// the footprint patterns, the parameter table). One object made when a hull is loaded and dropped
// when the design ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "shell/bitmap_files.h"
#include "shell/reder_archive.h"
#include "shipyard/design_hull.h"

inline constexpr std::uint32_t kDesignParameterSize = 3349;
inline constexpr BYTE kProtectionSettings = 16;

// Container entries of the hull files.
inline constexpr int kHullPictureEntries = 32;  // "hlg_ship.ktq" 0-31: the hulls on the design screen
inline constexpr int kNoticePictureEntry = 32;  // 32-63: the hulls on the 640 × 256 notice picture
inline constexpr int kCommonSheetEntry = 64;    // the design screen's common sheet
inline constexpr int kOutlineMaskEntryStep = 5; // "h_parts.ktq": group g pictures, g + 5 outlines
inline constexpr int kHullPictureWidth = kGridLength * kCellPixels;        // 624
inline constexpr int kHullViewHeight = kGridRows * kCellPixels;            // 112
inline constexpr int kLowerViewTop = 116;                                  // in the hull picture
inline constexpr int kHullPictureHeight = kLowerViewTop + kHullViewHeight; // 228

struct EquipmentSlotRow {
    PartCode code{};
    WORD count = 0;
};

struct WorkingDesign {
    BYTE hullKind = 0;
    DesignHull hull;
    // The footprints of the hull's picture group, by shape number.
    std::vector<ShapePattern> patterns;
    std::array<EquipmentSlotRow, kEquipmentSlots> equipment{};
    std::array<BYTE, kPartKinds> partView{};
    std::array<COLORREF, kPartKinds> partColours{};
    std::array<WORD, kArmamentGroups> torpedoLoad{};
    BYTE protection = 0;
    BYTE electronics = 0;
    // The x range the protected parts cover, and that length in percent of the hull's figure.
    std::array<BYTE, kGridLength> protectedStrip{};
    WORD protectedPercent = 0;
    // z × 4,368 + y × 156 + x: 255 empty, else the entry filling the cell.
    std::vector<BYTE> grid = std::vector<BYTE>(kGridSize, kEmptyCell);
    std::vector<BYTE> parameters = std::vector<BYTE>(kDesignParameterSize, 0);

    // The hull's pictures: the picture cache holds the common sheet as a bitmap; the hull picture
    // and the two masks are kept as DIBs, drawn from byte by byte. Empty while the design has no
    // pictures (the tools and tests that lay out a hull held in memory).
    RederEntryList pictures;
    HBITMAP commonSheet = nullptr;
    PackedDIBPtr hullPicture;
    PackedDIBPtr partMask;
    PackedDIBPtr outlineMask;
    // The two grid views (upper: x against y, lower: x against z), 624 × 112 top-down DIB sections
    // in the game colours, and their pixels.
    HBITMAP upperView = nullptr;
    HBITMAP lowerView = nullptr;
    BYTE* upperPixels = nullptr;
    BYTE* lowerPixels = nullptr;

    WorkingDesign() = default;
    WorkingDesign(const WorkingDesign&) = delete;
    WorkingDesign& operator=(const WorkingDesign&) = delete;
    ~WorkingDesign();

    PlacedParts& parts() { return hull.parts; }
    const PlacedParts& parts() const { return hull.parts; }
    BYTE cell(int x, int y, int z) const { return grid[gridIndex(x, y, z)]; }
    // The row of an entry's part and its shape (the entry must name a listed row).
    const PartListRow& rowOf(const PlacedPart& part) const { return hull.partList[part.row]; }
    const PartShapeRow& shapeOf(const PlacedPart& part) const { return hull.shapes[rowOf(part).shape]; }
    // Whether the entry's kind is one the views show.
    bool shown(const PlacedPart& part) const {
        return part.code[1] < kPartKinds && partView[part.code[1]] != 0;
    }
};

// The design being worked on, or null.
WorkingDesign* getWorkingDesign();

// Loads the design data of a hull kind from the five design files: the entry of "hlg55.ktq", the
// hull picture and the common sheet of "hlg_ship.ktq", the two part masks of its picture group in
// "h_parts.ktq", the group's footprints in "bit_pat.ktq" and the parameter table "hlg_para.ktq".
// Any of them missing or damaged ends the game.
void loadDesignHull(BYTE hullKind);
// Makes a working design of a hull held in memory, with the footprints of its group and no
// pictures (the design files' tools and tests); the old one goes.
WorkingDesign& beginWorkingDesign(const DesignHull& hull, std::vector<ShapePattern> patterns);
// Drops the working design and everything it holds.
void freeWorkingDesign();

// The drawing colour of each part kind back to its own, every kind shown.
void resetDesignColours();
// Kinds first-last (0-24) shown (1) or hidden (0).
void setDesignPartView(WORD firstKind, WORD lastKind, BYTE shown);
// Every code byte 255 and every count 0.
void clearDesignEquipment();

// The code placed in equipment slot `slot`, or a blank code for a slot outside the table.
PartCode getDesignPattern(WORD slot);
// The equipment row of the code's slot (field 512); null when the slot is outside the table or
// there is no design.
const EquipmentSlotRow* getDesignSlotPattern(const PartCode& code);

// A design record's 3,120 part bytes become the working design's placed parts. Entries whose row
// is past the hull's list, whose anchor or box leaves the grid or whose equipment slot is past the
// table are dropped, with one report naming the record; the others stay as they were. The number
// dropped (0 with no working design).
[[nodiscard]] int enterDesignParts(WORD record, std::span<const BYTE, kPlacedPartsSize> bytes);
// The same for the part bytes held in design record n.
[[nodiscard]] int enterShipDesignParts(WORD record);
