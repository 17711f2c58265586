// A hull's design data: one entry of "hlg55.ktq" (entry number = hull kind), 21,038 bytes holding
// the hull kind, its type name, the part shapes, the part list, the placed parts a new design
// starts from, and the two masks of the part classes each cell admits. Read into a DesignHull with
// every count and index checked, so that nothing later reads past a table; and the check every
// placed part passes before it enters a design.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "shipyard/design_parts.h"

inline constexpr std::size_t kHullNameAt = 2;
inline constexpr std::size_t kHullNameSize = 20;
inline constexpr std::size_t kHullShapesAt = 22;
inline constexpr std::size_t kHullPartListAt = 3302;
inline constexpr std::size_t kHullPartsAt = 9182;
inline constexpr std::size_t kHullPlanMaskAt = 12302;
inline constexpr std::size_t kHullSideMaskAt = 16670;
inline constexpr std::size_t kHullEntrySize = kHullSideMaskAt + kGridLayerSize; // 21,038

struct DesignHull {
    WORD hullKind = 0;
    std::array<BYTE, kHullNameSize> name{};
    std::array<PartShapeRow, kShapeRows> shapes{};
    std::array<PartListRow, kPartListRows> partList{};
    PlacedParts parts{};
    // Byte (y, x) and byte (z, x): the part classes a cell admits; 0 none.
    std::array<BYTE, kGridLayerSize> planMask{};
    std::array<BYTE, kGridLayerSize> sideMask{};
    // The rows in use: the list ends at its first row whose group is 255.
    WORD listRows = 0;

    BYTE plan(int y, int x) const { return planMask[static_cast<std::size_t>(y * kGridLength + x)]; }
    BYTE side(int z, int x) const { return sideMask[static_cast<std::size_t>(z * kGridLength + x)]; }
    // The highest shape number the listed rows name, + 1 (the patterns a group must hold).
    WORD shapesUsed() const;
};

enum class HullEntryError {
    None,
    WrongSize,     // not 21,038 bytes
    WrongHullKind, // the entry holds another hull, or no hull kind at all (32 and above)
    BadShapeRef,   // a listed row names a shape past the table
    BadShape,      // a listed shape is empty, or its box leaves its pictures or its patterns
    BadPresetPart, // a placed part the hull starts with fails the part check
};
// An English description for logs and tools.
const char* hullEntryErrorText(HullEntryError error);

// Reads and checks the entry of hull kind `hullKind`; `out` is filled only when it is sound.
HullEntryError readDesignHull(std::span<const BYTE> bytes, BYTE hullKind, DesignHull& out);
// The 21,038 bytes of a hull (rows past listRows are written as they are held).
std::vector<BYTE> writeDesignHull(const DesignHull& hull);

// A placed part may enter a design of this hull: empty, or its row one of the hull's listed rows,
// its anchor and box inside the grid and its equipment slot 0-24. Entry n matters for the load
// entries of a submarine's armament groups (123-129), which name no row but carry a kind and a slot.
bool isSoundPlacedPart(const DesignHull& hull, const PlacedPart& part, WORD n);
// Empties every entry that is not sound; the number emptied.
int dropUnsoundParts(const DesignHull& hull, PlacedParts& parts);
