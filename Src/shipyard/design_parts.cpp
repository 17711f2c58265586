/*
 * Defines the byte layouts and small rules behind a ship design: part codes addressed by one-bit
 * field masks, part shapes, part-list rows, 24-byte placed entries and 264-byte footprint
 * patterns, each with a matching read and write function that use the same offsets. Multi-byte
 * values are stored low byte first, put16 and put32 pairing with platform::le::get16 and get32. It
 * also classifies hull kinds into classes and picture groups and checks that a placed part lies
 * inside the 156 × 28 × 28 grid.
 */
#include "shipyard/design_parts.h"

#include <algorithm>
#include <bit>

#include "platform/sys/little_endian.h"

namespace {

// One figure per hull kind, indexed by kind 0-31; hullLengthFigure falls back to entry 0 for kinds
// past the end.
constexpr std::array<BYTE, kHullKindCount> kLengthFigures = {
    156, 140, 140, 140, 128, 128, 156, 144, 144, 144, 156, 132, 144, 150, 144, 136,
    136, 136, 136, 132, 124, 124, 124, 120, 108, 108, 108, 120, 108, 124, 112, 140};

// Indexed by HullClass order (Carrier, Battleship, Cruiser, Destroyer, Submarine), so a carrier
// maps to picture group 3 and a battleship to group 0.
constexpr std::array<BYTE, 5> kGroupOfClass = {3, 0, 1, 2, 4};

// The byte a one-bit mask names, or -1.
int fieldOf(WORD mask) {
    // Masks with no bit, more than one bit, or a bit at or past bit 10 name no byte; for example
    // mask 6 gives -1 and mask 512 gives byte 9.
    if (mask == 0 || mask >= (1u << kPartCodeSize) || !std::has_single_bit(static_cast<unsigned>(mask)))
        return -1;
    return std::countr_zero(static_cast<unsigned>(mask));
}

// Low byte first, so 0x1234 is stored as 0x34, 0x12.
void put16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

// Low half first, so the four bytes run from least to most significant.
void put32(BYTE* p, std::uint32_t v) {
    put16(p, static_cast<WORD>(v));
    put16(p + 2, static_cast<WORD>(v >> 16));
}

} // namespace

PartCode blankPartCode() {
    PartCode code;
    code.fill(255);
    return code;
}

WORD getDesignSlot(const PartCode& code, WORD mask) {
    const int field = fieldOf(mask);
    if (field < 0) return 65535;
    // Every other field goes through int8 first, so byte 0xFF in the kind field reads as 65535
    // while the same byte in the size field reads as 255.
    if (mask == 8 || mask == 128) return code[static_cast<std::size_t>(field)];
    return static_cast<WORD>(
        static_cast<std::int16_t>(static_cast<std::int8_t>(code[static_cast<std::size_t>(field)])));
}

void setDesignSlot(PartCode& code, WORD value, WORD mask) {
    const int field = fieldOf(mask);
    if (field >= 0) code[static_cast<std::size_t>(field)] = static_cast<BYTE>(value);
}

bool matchDesignPattern(const PartCode& pattern, const PartCode& code, WORD mask) {
    // With kind 4 set and bytes 2-8 all 255 in the pattern, the mask becomes 2; byte 9 is never
    // added here.
    if (mask == 0) {
        for (std::size_t i = 1; i < 9; ++i) {
            if (pattern[i] != 255) mask = static_cast<WORD>(mask | (1u << i));
        }
    }
    // The group byte is compared whatever mask the caller passes.
    mask = static_cast<WORD>(mask | kFieldGroup);
    for (std::size_t i = 0; i < kPartCodeSize; ++i) {
        if ((mask & (1u << i)) != 0 && pattern[i] != code[i]) return false;
    }
    return true;
}

BYTE nextDesignSize(BYTE s) {
    // Size 6 is never produced: 4 gives 5, 5 gives 7, 7 gives 8.
    return s == 5 ? 7 : static_cast<BYTE>(s + 1);
}

PlacedPart emptyPlacedPart() {
    PlacedPart part;
    part.code = blankPartCode();
    // The row keeps its default kNoPartRow, so empty() is true for the result.
    part.x = part.y = part.z = 255;
    part.length = part.upperHeight = part.lowerHeight = 255;
    part.boxX = part.boxY = part.boxZ = 255;
    part.lx = part.ly = part.lz = 255;
    return part;
}

// Offsets 0, 2 and 4 hold the three 16-bit picture numbers; bytes 6-15 hold one byte per remaining
// field in declaration order.
PartShapeRow readPartShape(std::span<const BYTE, kPartShapeSize> b) {
    PartShapeRow s;
    s.upperPicture = platform::le::get16(&b[0]);
    s.lowerPicture = platform::le::get16(&b[2]);
    s.farPicture = platform::le::get16(&b[4]);
    s.limit = b[6];
    s.length = b[7];
    s.upperHeight = b[8];
    s.lowerHeight = b[9];
    s.dx = b[10];
    s.dy = b[11];
    s.dz = b[12];
    s.lx = b[13];
    s.ly = b[14];
    s.lz = b[15];
    return s;
}

void writePartShape(const PartShapeRow& s, std::span<BYTE, kPartShapeSize> out) {
    put16(&out[0], s.upperPicture);
    put16(&out[2], s.lowerPicture);
    put16(&out[4], s.farPicture);
    // Listed in the same order readPartShape reads bytes 6-15.
    const BYTE tail[] = {s.limit, s.length, s.upperHeight, s.lowerHeight, s.dx, s.dy, s.dz, s.lx, s.ly, s.lz};
    std::copy(std::begin(tail), std::end(tail), out.begin() + 6);
}

PartListRow readPartListRow(std::span<const BYTE, kPartListRowSize> b) {
    PartListRow row;
    // Bytes 0-9 are the part code; bytes 10-13 follow in field order.
    std::copy_n(b.begin(), kPartCodeSize, row.code.begin());
    row.shape = b[10];
    row.viewFlags = b[11];
    row.classBits = b[12];
    row.placeFlags = b[13];
    return row;
}

void writePartListRow(const PartListRow& row, std::span<BYTE, kPartListRowSize> out) {
    std::copy(row.code.begin(), row.code.end(), out.begin());
    out[10] = row.shape;
    out[11] = row.viewFlags;
    out[12] = row.classBits;
    out[13] = row.placeFlags;
}

PlacedPart readPlacedPart(std::span<const BYTE, kPlacedPartSize> b) {
    PlacedPart p;
    // Bytes 0-1 are the row, 2-11 the code, 12-23 the twelve single-byte fields.
    p.row = platform::le::get16(&b[0]);
    std::copy_n(b.begin() + 2, kPartCodeSize, p.code.begin());
    p.x = b[12];
    p.y = b[13];
    p.z = b[14];
    p.length = b[15];
    p.upperHeight = b[16];
    p.lowerHeight = b[17];
    p.boxX = b[18];
    p.boxY = b[19];
    p.boxZ = b[20];
    p.lx = b[21];
    p.ly = b[22];
    p.lz = b[23];
    return p;
}

void writePlacedPart(const PlacedPart& p, std::span<BYTE, kPlacedPartSize> out) {
    put16(&out[0], p.row);
    std::copy(p.code.begin(), p.code.end(), out.begin() + 2);
    const BYTE tail[] = {p.x,    p.y,    p.z,    p.length, p.upperHeight, p.lowerHeight,
                         p.boxX, p.boxY, p.boxZ, p.lx,     p.ly,          p.lz};
    std::copy(std::begin(tail), std::end(tail), out.begin() + 12);
}

PlacedParts readPlacedParts(std::span<const BYTE, kPlacedPartsSize> bytes) {
    PlacedParts parts;
    for (std::size_t n = 0; n < kPlacedParts; ++n)
        parts[n] = readPlacedPart(bytes.subspan(n * kPlacedPartSize).first<kPlacedPartSize>());
    return parts;
}

void writePlacedParts(const PlacedParts& parts, std::span<BYTE, kPlacedPartsSize> out) {
    for (std::size_t n = 0; n < kPlacedParts; ++n)
        writePlacedPart(parts[n], out.subspan(n * kPlacedPartSize).first<kPlacedPartSize>());
}

ShapePattern readShapePattern(std::span<const BYTE, kShapePatternSize> bytes) {
    ShapePattern p;
    for (std::size_t r = 0; r < kPatternRows; ++r) {
        // The three views are stored as separate 88-byte blocks, not interleaved; row 3 is at byte
        // 12 for upper, 100 for lower and 188 for far.
        p.upper[r] = platform::le::get32(&bytes[4 * r]);
        p.lower[r] = platform::le::get32(&bytes[4 * (kPatternRows + r)]);
        p.far[r] = platform::le::get32(&bytes[4 * (2 * kPatternRows + r)]);
    }
    return p;
}

void writeShapePattern(const ShapePattern& p, std::span<BYTE, kShapePatternSize> out) {
    for (std::size_t r = 0; r < kPatternRows; ++r) {
        put32(&out[4 * r], p.upper[r]);
        put32(&out[4 * (kPatternRows + r)], p.lower[r]);
        put32(&out[4 * (2 * kPatternRows + r)], p.far[r]);
    }
}

bool placedPartFitsGrid(const PlacedPart& p) {
    // Both the anchor and the box corner must lie inside the grid before the extents are checked.
    if (p.x >= kGridLength || p.y >= kGridRows || p.z >= kGridRows) return false;
    if (p.boxX >= kGridLength || p.boxY >= kGridRows || p.boxZ >= kGridRows) return false;
    // BYTE operands promote to int, so the sums cannot wrap; boxX 150 with lx 6 reaches 156 and
    // fits, lx 7 does not.
    return p.boxX + p.lx <= kGridLength && p.boxY + p.ly <= kGridRows && p.boxZ + p.lz <= kGridRows;
}

HullClass hullClassOf(BYTE hullKind) {
    // Ranges: 0-5 carrier, 6-13 battleship, 14-22 cruiser, 23-26 destroyer, and every kind from 27
    // up, including out-of-range kinds, submarine.
    if (hullKind <= 5) return HullClass::Carrier;
    if (hullKind <= 13) return HullClass::Battleship;
    if (hullKind <= 22) return HullClass::Cruiser;
    if (hullKind <= 26) return HullClass::Destroyer;
    return HullClass::Submarine;
}

BYTE hullPictureGroup(BYTE hullKind) {
    return kGroupOfClass[static_cast<std::size_t>(hullClassOf(hullKind))];
}

BYTE hullLengthFigure(BYTE hullKind) {
    return hullKind < kHullKindCount ? kLengthFigures[hullKind] : kLengthFigures[0];
}
