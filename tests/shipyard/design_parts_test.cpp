// Part codes read and written through their one-bit field masks, pattern matching, and the byte
// layouts of the shapes, part-list rows, placed parts and footprints.
#include <gtest/gtest.h>

#include <array>

#include "shipyard/design_parts.h"

namespace {

// One case for getDesignSlot: a one-bit mask and the word the read should give for the code below.
struct SlotRead {
    WORD mask;
    WORD expected;
};

// Each power-of-two mask from 1 to 512 selects one byte of the ten-byte code, in order. Bytes 2, 4
// and 8 sign-extend, so 0x80 reads 0xFF80 and 0xFF reads 65535. Byte 3 (the size) and byte 7 do
// not, so 0xFF reads 255 and 0x90 stays 0x90. A mask that is zero, has two bits set or lies above
// 512 reads 65535.
TEST(DesignPartsTest, FieldReadsSignExtendButForTheSizeAndByteSeven) {
    // The bytes at 2, 3, 4, 7 and 8 have their high bit set, so each read shows whether that field
    // sign-extends.
    const PartCode code = {0x00, 0x7F, 0x80, 0xFF, 0xFE, 0x01, 0x02, 0x90, 0xFF, 0x18};
    const SlotRead reads[] = {
        {1, 0},
        {2, 127},
        {4, 0xFF80},
        {8, 255},
        {16, 0xFFFE},
        {32, 1},
        {64, 2},
        {128, 0x90},
        {256, 65535},
        {512, 24},
        // Masks that name no single field.
        {0, 65535},
        {3, 65535},
        {1024, 65535},
        {0x8000, 65535},
    };
    // The mask is streamed with each failure so the failing field can be identified.
    for (const SlotRead& r : reads)
        EXPECT_EQ(getDesignSlot(code, r.mask), r.expected) << "mask " << r.mask;
}

// A write stores only the low byte, so 0x1234 under kFieldSize lands as 0x34 in byte 3, and
// kFieldSlot writes byte 9. Masks 3 and 1024 name no field and leave the code untouched. The blank
// code reads 255 in every byte.
TEST(DesignPartsTest, FieldWritesTakeTheLowByteAndIgnoreAnUnnamedMask) {
    PartCode code = blankPartCode();
    setDesignSlot(code, 0x1234, kFieldSize);
    setDesignSlot(code, 7, kFieldSlot);
    setDesignSlot(code, 9, 3);
    setDesignSlot(code, 9, 1024);
    const PartCode expected = {255, 255, 255, 0x34, 255, 255, 255, 255, 255, 7};
    EXPECT_EQ(code, expected);
}

// Pattern bytes of 255 take no part in the match. The mask adds fields that are compared as well.
// The group in byte 0 is compared whatever the mask holds. The slot in byte 9 is compared only
// when the mask names it.
TEST(DesignPartsTest, PatternsMatchOnTheFieldsTheyName) {
    // The part under test. Bytes 6 to 8 hold 255, and the slot holds 3, which the patterns below
    // leave blank or set to 5.
    const PartCode part = {0, 0, 4, 1, 2, 0, 255, 255, 255, 3};
    PartCode chosen = blankPartCode();
    chosen[0] = 0;
    chosen[1] = 0;
    chosen[2] = 4;
    struct Case {
        const char* what;
        PartCode pattern;
        WORD mask;
        bool matches;
    };
    PartCode otherGroup = chosen;
    otherGroup[0] = 1;
    PartCode otherSlot = chosen;
    otherSlot[9] = 5;
    PartCode otherBarrel = chosen;
    otherBarrel[4] = 3;
    const Case cases[] = {
        {"the fields set in the pattern agree", chosen, 0, true},
        {"a field set in the pattern differs", otherBarrel, 0, false},
        {"the group counts even when the mask leaves it out", otherGroup, kFieldKind, false},
        {"the slot takes part only when named", otherSlot, 0, true},
        {"the slot named", otherSlot, kFieldSlot, false},
        {"a named field that differs", chosen, kFieldExtra, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchDesignPattern(c.pattern, part, c.mask), c.matches) << c.what;
}

// Step 5 and step 6 both lead to 7, so the sequence never skips past 7.
TEST(DesignPartsTest, SizeStepsGiveTheBarrelsOfAMount) {
    const std::array<BYTE, 7> next = {1, 2, 3, 4, 5, 7, 7};
    for (BYTE s = 0; s < 7; ++s)
        EXPECT_EQ(nextDesignSize(s), next[s]) << int(s);
}

// A placed part is 24 bytes: the list row as a little-endian word, the ten code bytes, then x, y,
// z, length, upperHeight, lowerHeight, boxX to boxZ and lx to lz, one byte each.
TEST(DesignPartsTest, PlacedPartsKeepTheirFieldsAtTheirOffsets) {
    PlacedPart part;
    part.row = 0x0102;
    part.code = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    part.x = 30;
    part.y = 31;
    part.z = 32;
    part.length = 33;
    part.upperHeight = 34;
    part.lowerHeight = 35;
    part.boxX = 36;
    part.boxY = 37;
    part.boxZ = 38;
    part.lx = 39;
    part.ly = 40;
    part.lz = 41;
    std::array<BYTE, kPlacedPartSize> bytes{};
    writePlacedPart(part, bytes);
    const std::array<BYTE, kPlacedPartSize> expected = {0x02, 0x01, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                        30,   31,   32, 33, 34, 35, 36, 37, 38, 39, 40, 41};
    EXPECT_EQ(bytes, expected);
    // Reading the bytes back and writing them again must give the same 24 bytes, so the reader and
    // writer agree on every offset.
    const PlacedPart back = readPlacedPart(bytes);
    std::array<BYTE, kPlacedPartSize> again{};
    writePlacedPart(back, again);
    EXPECT_EQ(again, expected);
}

// A shape is 16 bytes: three little-endian picture words, then limit, length, the two heights, dx
// to dz and lx to lz. 0xFFFF must survive the round trip whole.
TEST(DesignPartsTest, ShapesRowsAndPatternsKeepTheirLayouts) {
    PartShapeRow shape;
    shape.upperPicture = 0x0201;
    shape.lowerPicture = 0x0403;
    shape.farPicture = 0xFFFF;
    shape.limit = 5;
    shape.length = 6;
    shape.upperHeight = 7;
    shape.lowerHeight = 8;
    shape.dx = 9;
    shape.dy = 10;
    shape.dz = 11;
    shape.lx = 12;
    shape.ly = 13;
    shape.lz = 14;
    std::array<BYTE, kPartShapeSize> shapeBytes{};
    writePartShape(shape, shapeBytes);
    const std::array<BYTE, kPartShapeSize> shapeExpected = {1, 2, 3, 4,  0xFF, 0xFF, 5,  6,
                                                            7, 8, 9, 10, 11,   12,   13, 14};
    EXPECT_EQ(shapeBytes, shapeExpected);
    EXPECT_EQ(readPartShape(shapeBytes).farPicture, 0xFFFF);
    EXPECT_EQ(readPartShape(shapeBytes).lz, 14);

    // A part-list row is 14 bytes: the code, then shape, viewFlags, classBits and placeFlags, in
    // that order.
    PartListRow row;
    row.code = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    row.shape = 20;
    row.viewFlags = 21;
    row.classBits = 22;
    row.placeFlags = 23;
    std::array<BYTE, kPartListRowSize> rowBytes{};
    writePartListRow(row, rowBytes);
    const std::array<BYTE, kPartListRowSize> rowExpected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 22, 23};
    EXPECT_EQ(rowBytes, rowExpected);
    EXPECT_EQ(readPartListRow(rowBytes).placeFlags, 23);

    ShapePattern pattern;
    pattern.upper[0] = 0x80000001u;
    pattern.lower[21] = 0x12345678u;
    pattern.far[1] = 0xFF000000u;
    std::array<BYTE, kShapePatternSize> patternBytes{};
    writeShapePattern(pattern, patternBytes);
    // Little-endian words: the upper rows, then the lower, then the far copy's.
    EXPECT_EQ(patternBytes[0], 0x01);
    EXPECT_EQ(patternBytes[3], 0x80);
    // 22 upper words come first, so lower[21] starts at word 43. Its low byte 0x78 comes first.
    EXPECT_EQ(patternBytes[4 * (22 + 21)], 0x78);
    // Word 45 is far[1], after 22 upper and 22 lower words. Its top byte 0xFF sits at offset +3.
    EXPECT_EQ(patternBytes[4 * (44 + 1) + 3], 0xFF);
    const ShapePattern back = readShapePattern(patternBytes);
    EXPECT_EQ(back.upper, pattern.upper);
    EXPECT_EQ(back.lower, pattern.lower);
    EXPECT_EQ(back.far, pattern.far);
    // Both end bits of 0x80000001 are set, so columns 0 and 31 read true and column 1 reads false.
    EXPECT_TRUE(ShapePattern::cell(pattern.upper[0], 0));
    EXPECT_TRUE(ShapePattern::cell(pattern.upper[0], 31));
    EXPECT_FALSE(ShapePattern::cell(pattern.upper[0], 1));
}

} // namespace
