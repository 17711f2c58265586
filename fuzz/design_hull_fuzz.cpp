// A hull's design data, its footprint patterns and a design record's part bytes, damaged anywhere:
// the hull entry is read and checked, the record's parts enter the working design through their
// check, and the layout, the hit test and the candidates run over what was kept. Nothing may read
// or write outside the grid, the hull's tables or the patterns, and every part that entered must
// be one the layout can stand.
//
// An input of a whole entry's size or more is read as the entry itself, then the record's parts
// and the patterns; a shorter one is a list of patches (offset, byte) over a small sound hull, so
// that the fuzzer reaches the checks past the entry's size test.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "shipyard/design_hull.h"
#include "shipyard/design_layout.h"
#include "shipyard/working_design.h"

namespace {

constexpr BYTE kSoundHull = 14;
constexpr std::size_t kShapes = 4;
constexpr std::size_t kPatternBytes = kShapes * kShapePatternSize;

std::uint32_t cells(int first, int last) {
    std::uint32_t bits = 0;
    for (int c = first; c <= last; ++c)
        bits |= 0x80000000u >> c;
    return bits;
}

// A deck on row 10 over the hull down to the keel, 18 cells across, and four rows: a turret on
// the deck's centre line, a paired mount on its edge, paired machinery on the middle plane with a
// box outline, and an inset hangar hung under the deck.
DesignHull soundHull() {
    DesignHull hull;
    hull.hullKind = kSoundHull;
    for (int x = 8; x < 148; ++x) {
        hull.planMask[static_cast<std::size_t>(10 * kGridLength + x)] = 0x08;
        for (int y = 11; y < kGridRows; ++y)
            hull.planMask[static_cast<std::size_t>(y * kGridLength + x)] = 0x05;
        for (int z = 5; z <= 22; ++z)
            hull.sideMask[static_cast<std::size_t>(z * kGridLength + x)] =
                static_cast<BYTE>(z == 22 ? 0xC0 : 0x40);
    }
    const auto shape = [](BYTE length, BYTE upper, BYTE lower, BYTE lx, BYTE ly, BYTE lz, BYTE dy) {
        PartShapeRow s;
        s.upperPicture = static_cast<WORD>(length);
        s.lowerPicture = static_cast<WORD>(80 * 40 + length);
        s.length = length;
        s.upperHeight = upper;
        s.lowerHeight = lower;
        s.dy = dy;
        s.lx = lx;
        s.ly = ly;
        s.lz = lz;
        return s;
    };
    hull.shapes[0] = shape(8, 3, 4, 6, 3, 4, 0);
    hull.shapes[1] = shape(2, 1, 2, 2, 1, 2, 0);
    hull.shapes[1].farPicture = 7;
    hull.shapes[2] = shape(6, 5, 4, 6, 4, 4, 1);
    hull.shapes[3] = shape(5, 3, 4, 5, 3, 4, 0);
    PartListRow unused;
    unused.code = blankPartCode();
    unused.shape = unused.viewFlags = unused.classBits = unused.placeFlags = 255;
    hull.partList.fill(unused);
    const auto row = [](BYTE group, BYTE kind, BYTE slot, BYTE shapeNumber, BYTE view, BYTE classes,
                        BYTE place) {
        PartListRow r;
        r.code = blankPartCode();
        r.code[0] = group;
        r.code[1] = kind;
        r.code[9] = slot;
        r.shape = shapeNumber;
        r.viewFlags = view;
        r.classBits = classes;
        r.placeFlags = place;
        return r;
    };
    hull.partList[0] = row(0, 0, 255, 0, kViewOnDeck, 0x48, kPlaceCentreLine);
    hull.partList[1] = row(0, 3, 255, 1, kViewOnDeck | kViewHitLower, 0x48, kPlacePaired);
    hull.partList[2] =
        row(1, 8, 8, 2, kViewNotInPreview, 0x45, kPlacePaired | kPlaceMiddlePlane | kPlaceBoxOutline);
    hull.partList[3] = row(5, 15, 15, 3, kViewHitLower | kViewHitUpper, 0x48, kPlaceInset | kPlaceUnderDeck);
    hull.listRows = 4;
    hull.parts.fill(emptyPlacedPart());
    return hull;
}

std::vector<BYTE> soundPatterns() {
    std::vector<ShapePattern> patterns(kShapes);
    patterns[0].upper = {cells(1, 4), cells(0, 5), cells(0, 5)};
    patterns[0].lower = {cells(0, 5), cells(0, 5), cells(0, 5), cells(0, 5)};
    patterns[1].upper = {cells(0, 1)};
    patterns[1].lower = {cells(0, 1), cells(0, 0)};
    patterns[1].far = {cells(0, 0), cells(0, 1)};
    for (std::size_t r = 0; r < 4; ++r) {
        patterns[2].upper[r] = patterns[2].lower[r] = patterns[2].far[r] = cells(0, 5);
        patterns[3].lower[r] = cells(0, 4);
    }
    patterns[3].upper = {cells(0, 4), cells(0, 4), cells(0, 4)};
    std::vector<BYTE> bytes(kPatternBytes);
    for (std::size_t s = 0; s < kShapes; ++s)
        writeShapePattern(patterns[s],
                          std::span<BYTE>(bytes).subspan(s * kShapePatternSize).first<kShapePatternSize>());
    return bytes;
}

// The sound hull's entry, a record's parts standing on it, and its patterns, end to end.
std::vector<BYTE> soundImage() {
    const DesignHull hull = soundHull();
    std::vector<BYTE> image = writeDesignHull(hull);
    PlacedParts parts;
    parts.fill(emptyPlacedPart());
    std::vector<ShapePattern> none;
    beginWorkingDesign(hull, none);
    const int points[][2] = {{100, 60}, {200, 152 + 4 * 20}, {300, 60}, {420, 160}};
    for (std::size_t n = 0; n < 4; ++n) {
        DesignCell cell;
        const WORD hit =
            hitShipDesignGrid(POINT{points[n][0], points[n][1]}, cell, hull.shapes[hull.partList[n].shape]);
        parts[n] = buildCandidate(blankPartCode(), static_cast<WORD>(n), hit, cell, emptyPlacedPart());
    }
    freeWorkingDesign();
    std::vector<BYTE> record(kPlacedPartsSize);
    writePlacedParts(parts, std::span<BYTE, kPlacedPartsSize>(record.data(), kPlacedPartsSize));
    image.insert(image.end(), record.begin(), record.end());
    const std::vector<BYTE> patterns = soundPatterns();
    image.insert(image.end(), patterns.begin(), patterns.end());
    return image;
}

std::vector<ShapePattern> readPatterns(std::span<const BYTE> bytes) {
    std::vector<ShapePattern> patterns;
    for (std::size_t at = 0; at + kShapePatternSize <= bytes.size(); at += kShapePatternSize)
        patterns.push_back(readShapePattern(bytes.subspan(at).first<kShapePatternSize>()));
    return patterns;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<BYTE> sound = soundImage();
    std::vector<BYTE> image;
    if (size >= kHullEntrySize) {
        image.assign(data, data + size);
        image.resize(std::max(size, kHullEntrySize + kPlacedPartsSize), kEmptyCell);
    } else {
        image = sound;
        for (std::size_t at = 0; at + 3 <= size; at += 3)
            image[static_cast<std::size_t>(data[at] | data[at + 1] << 8) % image.size()] = data[at + 2];
    }
    const std::span<const BYTE> bytes(image);
    const std::span<const BYTE> entry = bytes.first(kHullEntrySize);
    const std::span<const BYTE, kPlacedPartsSize> record =
        bytes.subspan(kHullEntrySize).first<kPlacedPartsSize>();
    const std::vector<ShapePattern> patterns = readPatterns(bytes.subspan(kHullEntrySize + kPlacedPartsSize));

    DesignHull hull;
    if (readDesignHull(entry, static_cast<BYTE>(entry[0]), hull) != HullEntryError::None) return 0;
    // The loader refuses a group whose patterns do not cover the listed shapes.
    if (patterns.size() < hull.shapesUsed()) return 0;
    WorkingDesign& design = beginWorkingDesign(hull, patterns);
    platform::headless::backend().clearMessageBoxLog();
    const int dropped = enterDesignParts(7, record);
    if (dropped < 0 || dropped > kPlacedParts) std::abort();
    for (WORD n = 0; n < kPlacedParts; ++n)
        if (!isSoundPlacedPart(design.hull, design.parts()[n], n)) std::abort();
    layOutDesign(design, nullptr);
    for (BYTE cell : design.grid)
        if (cell != kEmptyCell && (cell >= kLaidOutParts || design.parts()[cell].empty())) std::abort();
    if (design.protectedPercent > 100 * kGridLength / hullLengthFigure(design.hullKind)) std::abort();

    // The first rows and the last listed pointed at across the screen and both views: the hit stays
    // in the grid and the candidate's box is what its shape makes of its anchor.
    for (WORD r = 0; r < design.hull.listRows;
         r = r < 3 ? r + 1 : std::max<WORD>(r + 1, design.hull.listRows - 1)) {
        const PartShapeRow& shape = design.hull.shapes[design.hull.partList[r].shape];
        for (int x = 0; x < 648; x += 23)
            for (int y = 30; y < 270; y += 11) {
                DesignCell cell;
                const WORD hit = hitShipDesignGrid(POINT{x, y}, cell, shape);
                if (hit == kHitOutside) continue;
                if (cell.column + shape.length > kGridLength) std::abort();
                const PlacedPart part = buildCandidate(blankPartCode(), r, hit, cell, emptyPlacedPart());
                if (part.empty() || part.x >= kGridLength || part.y >= kGridRows || part.z >= kGridRows)
                    std::abort();
                if (part.boxX != part.x + shape.dx || part.lx != shape.lx) std::abort();
            }
    }
    freeWorkingDesign();
    return 0;
}
