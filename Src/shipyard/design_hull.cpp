/*
 * Reads, checks and writes a hull entry of fixed size. readDesignHull checks the size and hull
 * kind and copies the name and shapes. It reads the part list, cutting listRows at the first row
 * whose group is 255, then checks each listed row's shape and each placed part. Out is assigned
 * only at the end, so a failing entry leaves it untouched. writeDesignHull writes the same offsets
 * back, and dropUnsoundParts empties entries that fail isSoundPlacedPart.
 */
#include "shipyard/design_hull.h"

#include <algorithm>

#include "platform/sys/little_endian.h"

namespace {

constexpr BYTE kUnusedGroup = 255;

// Length and heights must be nonzero and within the grid, and the box sizes nonzero and within the
// pattern; the box must end inside the shape, so length 10 with dx 3 passes lx 7 and fails lx 8.
bool soundShape(const PartShapeRow& s) {
    if (s.length == 0 || s.length > kGridLength) return false;
    if (s.upperHeight == 0 || s.upperHeight > kGridRows || s.lowerHeight == 0 || s.lowerHeight > kGridRows)
        return false;
    if (s.lx == 0 || s.ly == 0 || s.lz == 0) return false;
    if (s.lx > kPatternColumns || s.ly > kPatternRows || s.lz > kPatternRows) return false;
    return s.dx + s.lx <= s.length && s.dy + s.ly <= s.upperHeight && s.dz + s.lz <= s.lowerHeight;
}

} // namespace

// Returns 0 when no rows are listed.
WORD DesignHull::shapesUsed() const {
    WORD used = 0;
    for (WORD r = 0; r < listRows; ++r)
        used = std::max<WORD>(used, static_cast<WORD>(partList[r].shape + 1));
    return used;
}

const char* hullEntryErrorText(HullEntryError error) {
    switch (error) {
    case HullEntryError::None:
        return "no error";
    case HullEntryError::WrongSize:
        return "the hull entry is not 21,038 bytes";
    case HullEntryError::WrongHullKind:
        return "the entry holds another hull";
    case HullEntryError::BadShapeRef:
        return "a part-list row names a shape past the shape table";
    case HullEntryError::BadShape:
        return "a listed part shape is empty or its box leaves its pictures";
    case HullEntryError::BadPresetPart:
        return "a placed part of the hull fails the part check";
    }
    return "unknown error";
}

HullEntryError readDesignHull(std::span<const BYTE> bytes, BYTE hullKind, DesignHull& out) {
    if (bytes.size() != kHullEntrySize) return HullEntryError::WrongSize;
    DesignHull hull;
    // The hull kind is the little-endian word at offset 0.
    hull.hullKind = platform::le::get16(bytes.data());
    // The kind must match the one asked for and lie below kHullKindCount.
    if (hull.hullKind != hullKind || hullKind >= kHullKindCount) return HullEntryError::WrongHullKind;
    std::copy_n(bytes.begin() + kHullNameAt, kHullNameSize, hull.name.begin());
    for (std::size_t s = 0; s < kShapeRows; ++s)
        hull.shapes[s] =
            readPartShape(bytes.subspan(kHullShapesAt + s * kPartShapeSize).first<kPartShapeSize>());
    hull.listRows = kPartListRows;
    for (std::size_t r = 0; r < kPartListRows; ++r) {
        hull.partList[r] =
            readPartListRow(bytes.subspan(kHullPartListAt + r * kPartListRowSize).first<kPartListRowSize>());
        // listRows is set once, at the first 255 group, yet every row is still read; with no such
        // row all kPartListRows rows count.
        if (hull.listRows == kPartListRows && hull.partList[r].code[0] == kUnusedGroup)
            hull.listRows = static_cast<WORD>(r);
    }
    // Only listed rows have their shape reference and bounds checked.
    for (WORD r = 0; r < hull.listRows; ++r) {
        const BYTE shape = hull.partList[r].shape;
        if (shape >= kShapeRows) return HullEntryError::BadShapeRef;
        if (!soundShape(hull.shapes[shape])) return HullEntryError::BadShape;
    }
    hull.parts = readPlacedParts(bytes.subspan(kHullPartsAt).first<kPlacedPartsSize>());
    // All kPlacedParts entries are checked, each with its own index.
    for (WORD n = 0; n < kPlacedParts; ++n) {
        if (!isSoundPlacedPart(hull, hull.parts[n], n)) return HullEntryError::BadPresetPart;
    }
    std::copy_n(bytes.begin() + kHullPlanMaskAt, kGridLayerSize, hull.planMask.begin());
    std::copy_n(bytes.begin() + kHullSideMaskAt, kGridLayerSize, hull.sideMask.begin());
    out = hull;
    return HullEntryError::None;
}

std::vector<BYTE> writeDesignHull(const DesignHull& hull) {
    // Zero-filled, so any bytes no section covers stay 0.
    std::vector<BYTE> bytes(kHullEntrySize, 0);
    bytes[0] = static_cast<BYTE>(hull.hullKind);
    bytes[1] = static_cast<BYTE>(hull.hullKind >> 8);
    std::copy(hull.name.begin(), hull.name.end(), bytes.begin() + kHullNameAt);
    const std::span<BYTE> out(bytes);
    for (std::size_t s = 0; s < kShapeRows; ++s)
        writePartShape(hull.shapes[s],
                       out.subspan(kHullShapesAt + s * kPartShapeSize).first<kPartShapeSize>());
    // Every row is written, including those past listRows.
    for (std::size_t r = 0; r < kPartListRows; ++r)
        writePartListRow(hull.partList[r],
                         out.subspan(kHullPartListAt + r * kPartListRowSize).first<kPartListRowSize>());
    writePlacedParts(hull.parts, out.subspan(kHullPartsAt).first<kPlacedPartsSize>());
    std::copy(hull.planMask.begin(), hull.planMask.end(), bytes.begin() + kHullPlanMaskAt);
    std::copy(hull.sideMask.begin(), hull.sideMask.end(), bytes.begin() + kHullSideMaskAt);
    return bytes;
}

bool isSoundPlacedPart(const DesignHull& hull, const PlacedPart& part, WORD n) {
    // An empty entry is sound, except that a load-only entry from kFirstGroupPart on must name a
    // slot below kEquipmentSlots.
    if (part.empty()) {
        // A submarine group's load entry counts into its slot without a row of its own.
        if (n >= kFirstGroupPart && part.code[1] == kLoadOnlyKind) return part.code[9] < kEquipmentSlots;
        return true;
    }
    if (part.row >= kPartListRows || part.row >= hull.listRows) return false;
    if (part.code[9] >= kEquipmentSlots) return false;
    return placedPartFitsGrid(part);
}

// Each failing entry is replaced by an empty part, and the count of these is returned.
int dropUnsoundParts(const DesignHull& hull, PlacedParts& parts) {
    int dropped = 0;
    for (WORD n = 0; n < kPlacedParts; ++n) {
        if (isSoundPlacedPart(hull, parts[n], n)) continue;
        parts[n] = emptyPlacedPart();
        ++dropped;
    }
    return dropped;
}
