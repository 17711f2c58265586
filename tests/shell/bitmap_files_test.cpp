/*
 * Tests BMP reading and writing and the drawing helpers built on them. makeBmp writes BMP bytes
 * field by field from a BmpSpec. readDIB either turns them into a packed DIB or refuses them with
 * a DIBError and leaves the result null; even a core-header file comes back with a 40-byte
 * information header and four-byte colour entries. Packed DIBs go on to device bitmaps, back to
 * file bytes through dibFileBytes, and in and out of data files through loadDIBFile and
 * writeDIBFile. The BlitTest cases draw into the 8-bit gDrawDC set with setDrawDC and check every
 * pixel against what the source and mask call for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi_fixtures.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

using qorv::test::makeIndexedBitmap;
using qorv::test::MemoryDC;
using qorv::test::rampTable;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Writes the low byte first, as BMP fields are little-endian.
void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A BMP image written field by field, the way a paint program would.
struct BmpSpec {
    bool fileHeader = true;
    bool coreHeader = false;
    std::uint32_t headerSize = 0; // 0: 12 or 40 as coreHeader says
    std::int32_t width = 4;
    std::int32_t height = 2;
    unsigned planes = 1;
    unsigned bitCount = 8;
    std::uint32_t compression = 0;
    // Written as given; 0 leaves the reader to work the size out from the rows.
    std::uint32_t sizeImage = 0;
    std::uint32_t colourCount = 0; // written to colours-used (information header) or implied
    int tableEntries = -1;         // entries actually written; -1: the implied count
    // Added to the stated bits offset, so the file header points past or before where the bits
    // really begin.
    std::int64_t bitsOffsetDelta = 0;
    std::int64_t bitsBytesDelta = 0; // more or fewer bytes of bits than the rows need
};

// A stated colour count wins. Otherwise 8 bits or fewer imply 2^bitCount entries (16 for 4 bits),
// and deeper images imply no table.
std::uint32_t impliedColours(const BmpSpec& s) {
    if (s.colourCount) return s.colourCount;
    return s.bitCount <= 8 ? (1u << s.bitCount) : 0;
}

// Colour entry i is (blue i, green 100 + i, red 200 - i); pixel bytes count up from 1.
Bytes makeBmp(const BmpSpec& s) {
    // A core header has 16-bit width and height and three-byte table entries. An information
    // header has 32-bit fields and four-byte entries with a zero fourth byte.
    Bytes info;
    std::uint32_t headerSize = s.headerSize ? s.headerSize : (s.coreHeader ? 12 : 40);
    if (s.coreHeader) {
        put32(info, headerSize);
        put16(info, static_cast<unsigned>(s.width));
        put16(info, static_cast<unsigned>(s.height));
        put16(info, s.planes);
        put16(info, s.bitCount);
    } else {
        put32(info, headerSize);
        put32(info, static_cast<std::uint32_t>(s.width));
        put32(info, static_cast<std::uint32_t>(s.height));
        put16(info, s.planes);
        put16(info, s.bitCount);
        put32(info, s.compression);
        put32(info, s.sizeImage);
        put32(info, 0);
        put32(info, 0);
        put32(info, s.colourCount);
        put32(info, 0);
        // Pads a larger stated size such as 108 with zeros. A stated size below 40 still gets all
        // 40 bytes written, so only the size field is wrong.
        while (info.size() < headerSize)
            info.push_back(0);
    }
    int entries = s.tableEntries >= 0 ? s.tableEntries : static_cast<int>(impliedColours(s));
    for (int i = 0; i < entries; ++i) {
        info.push_back(static_cast<std::uint8_t>(i));
        info.push_back(static_cast<std::uint8_t>(100 + i));
        info.push_back(static_cast<std::uint8_t>(200 - i));
        if (!s.coreHeader) info.push_back(0);
    }
    // Each row is rounded up to whole 32-bit words: 5 pixels at 4 bits is 20 bits, so 4 bytes, and
    // 3 rows make the 12 bytes the core-header test expects. A negative height counts as no rows.
    std::int64_t rows =
        ((static_cast<std::int64_t>(s.width) * s.bitCount + 31) / 32) * 4 * std::max(s.height, 0);
    // The delta cuts or adds bytes after the exact rows; the total is never below zero.
    Bytes bits(static_cast<std::size_t>(std::max<std::int64_t>(0, rows + s.bitsBytesDelta)));
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<std::uint8_t>(1 + i);

    Bytes out;
    if (s.fileHeader) {
        out.push_back('B');
        out.push_back('M');
        // The file size and bits offset both count the 14-byte file header.
        put32(out, static_cast<std::uint32_t>(14 + info.size() + bits.size()));
        put32(out, 0);
        put32(out,
              static_cast<std::uint32_t>(14 + static_cast<std::int64_t>(info.size()) + s.bitsOffsetDelta));
    }
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// writeFileBytes takes a string, so the bytes are carried over one for one.
std::string asString(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Runs a test in a scratch folder (data files are found relative to it first) and goes back.
class InFolder {
  public:
    // The destructor goes back to the old folder even when an assertion leaves the test early.
    explicit InFolder(const std::string& name) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(qorv::test::makeScratchDir(name));
    }
    ~InFolder() { std::filesystem::current_path(old_); }

  private:
    std::filesystem::path old_;
};

TEST(BitmapFiles, CoreHeaderSixteenColoursBecomesInformationHeader) {
    for (bool withFileHeader : {true, false}) {
        SCOPED_TRACE(withFileHeader ? "with file header" : "bare");
        BmpSpec spec;
        spec.fileHeader = withFileHeader;
        spec.coreHeader = true;
        spec.bitCount = 4;
        spec.width = 5;
        spec.height = 3;
        PackedDIBPtr dib;
        ASSERT_EQ(readDIB(makeBmp(spec), dib), DIBError::None);
        const auto& h = dib->header();
        // The core header is widened to 40 bytes, with the colour count filled in as 16 and the
        // image size worked out as 12.
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 5);
        EXPECT_EQ(h.biHeight, 3);
        EXPECT_EQ(h.biBitCount, 4);
        EXPECT_EQ(h.biClrUsed, 16u);
        EXPECT_EQ(h.biSizeImage, 12u);
        ASSERT_EQ(dib->colours().size(), 16u);
        for (int i = 0; i < 16; ++i) {
            const RGBQUAD q = dib->colours()[static_cast<std::size_t>(i)];
            EXPECT_EQ(q.rgbBlue, i);
            EXPECT_EQ(q.rgbGreen, 100 + i);
            EXPECT_EQ(q.rgbRed, 200 - i);
            EXPECT_EQ(q.rgbReserved, 0);
        }
        // The bits start after the 40-byte header and 16 four-byte entries, at 104.
        EXPECT_EQ(dib->bitsOffset(), 40u + 16 * 4);
        // 40 + 64 + 12 = 116 with or without the file header, which is not kept in the packed DIB.
        EXPECT_EQ(dib->bytes.size(), 40u + 64 + 12);
        EXPECT_EQ(dib->bits()[0], 1);
        EXPECT_EQ(dib->bits()[11], 12);
    }
}

TEST(BitmapFiles, DepthsLoadIntoDeviceBitmaps) {
    struct Case {
        unsigned bitCount;
        int x, y;
        std::uint32_t entry; // the colour entry the pixel has
    };
    // Rows are bottom-up: the first stored row is the bottom one. Bytes count up from 1.
    const Case cases[] = {
        {1, 7, 1, 1},                // bottom row's first byte 0x01: its eighth pixel is set
        {1, 0, 1, 0}, {4, 1, 0, 5},  // top row's first byte 0x05 (rows of 4 bytes): pixels 0 and 5
        {4, 0, 0, 0}, {8, 2, 0, 11}, // rows of 8 bytes: the top row holds 9..16
        {8, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits at " << c.x << "," << c.y);
        BmpSpec spec;
        spec.bitCount = c.bitCount;
        spec.width = 8;
        spec.height = 2;
        PackedDIBPtr dib;
        ASSERT_EQ(readDIB(makeBmp(spec), dib), DIBError::None);
        HBITMAP bitmap = createDDBfromDIB(dib.get(), DIB_RGB_COLORS);
        ASSERT_NE(bitmap, nullptr);
        auto s = platform::bitmapSurface(bitmap);
        // The expected colour is built the same way makeBmp wrote table entry number entry.
        std::uint32_t entry = c.entry;
        EXPECT_EQ(s->colourAt(c.x, c.y),
                  platform::pixelFromQuad({static_cast<BYTE>(entry), static_cast<BYTE>(100 + entry),
                                           static_cast<BYTE>(200 - entry), 0}));
        DeleteObject(bitmap);
    }
    // A null DIB makes no bitmap.
    EXPECT_EQ(createDDBfromDIB(nullptr, DIB_RGB_COLORS), nullptr);
}

TEST(BitmapFiles, DamagedHeadersAreRefused) {
    struct Case {
        const char* name;
        BmpSpec spec;
        DIBError expected;
    };
    auto with = [](auto change) {
        BmpSpec s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"header of 20 bytes", with([](BmpSpec& s) { s.headerSize = 20; }), DIBError::BadHeaderSize},
        {"header of 108 bytes", with([](BmpSpec& s) { s.headerSize = 108; }), DIBError::BadHeaderSize},
        {"16 bits", with([](BmpSpec& s) { s.bitCount = 16; }), DIBError::BadBitCount},
        {"2 bits", with([](BmpSpec& s) { s.bitCount = 2; }), DIBError::BadBitCount},
        {"two planes", with([](BmpSpec& s) { s.planes = 2; }), DIBError::BadPlanes},
        {"RLE8", with([](BmpSpec& s) { s.compression = 1; }), DIBError::Compressed},
        {"zero width", with([](BmpSpec& s) { s.width = 0; }), DIBError::BadSize},
        {"top-down", with([](BmpSpec& s) { s.height = -2; }), DIBError::BadSize},
        {"huge", with([](BmpSpec& s) {
             // An 8-bit row of 1 M pixels claims 1 MiB of bits, and the delta leaves none written.
             // readDIB refuses it for its size rather than for the missing bits.
             s.width = 1 << 20;
             s.height = 1;
             s.bitsBytesDelta = -(1 << 20);
         }),
         DIBError::BadSize},
        {"300 colours for 8 bits", with([](BmpSpec& s) {
             // 300 entries is more than 8 bits can index; no table is written at all.
             s.colourCount = 300;
             s.tableEntries = 0;
         }),
         DIBError::BadColourCount},
        {"3 colours for 1 bit", with([](BmpSpec& s) {
             s.bitCount = 1;
             s.colourCount = 3;
         }),
         DIBError::BadColourCount},
        {"short colour table", with([](BmpSpec& s) {
             // Only 10 of the 256 implied entries are written, and the bits are cut by 8, so the
             // file ends inside the colour table.
             s.tableEntries = 10;
             s.bitsBytesDelta = -8;
         }),
         DIBError::Truncated},
        {"bits cut short", with([](BmpSpec& s) { s.bitsBytesDelta = -1; }), DIBError::BitsOutsideFile},
        {"bits offset past the end", with([](BmpSpec& s) { s.bitsOffsetDelta = 4; }),
         DIBError::BitsOutsideFile},
        {"bits offset into the header", with([](BmpSpec& s) { s.bitsOffsetDelta = -20; }),
         DIBError::BadBitsOffset},
        {"image size too small", with([](BmpSpec& s) { s.sizeImage = 3; }), DIBError::BitsOutsideFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PackedDIBPtr dib;
        EXPECT_EQ(readDIB(makeBmp(c.spec), dib), c.expected);
        // A refused file leaves the result null.
        EXPECT_EQ(dib, nullptr);
    }
    // Too short for any header at all.
    PackedDIBPtr dib;
    // Four bytes hold a file signature but no header.
    EXPECT_NE(readDIB(Bytes{'B', 'M', 1, 2}, dib), DIBError::None);
    EXPECT_EQ(readDIB(Bytes{}, dib), DIBError::Truncated);
    // A larger stated image size than needed is fine: the rows are what count.
    BmpSpec generous;
    generous.sizeImage = 1000;
    EXPECT_EQ(readDIB(makeBmp(generous), dib), DIBError::None);
}

TEST(BitmapFiles, DamagedFileIsReportedAndLoadsNothing) {
    InFolder folder("bitmap-damaged");
    qorv::test::freshHeadless();
    BmpSpec spec;
    // Three bytes short of the last row gives BitsOutsideFile, which lastDIBError keeps after the
    // load fails.
    spec.bitsBytesDelta = -3;
    qorv::test::writeFileBytes("BROKEN.KTQ", asString(makeBmp(spec)));
    {
        const qorv::test::ExpectedErrorBoxes expected;
        EXPECT_EQ(loadBitmapFile("BROKEN.KTQ"), nullptr);
    }
    EXPECT_EQ(lastDIBError(), DIBError::BitsOutsideFile);
    // The load shows exactly one error box, and it names the file.
    auto texts = qorv::test::shownBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("BROKEN.KTQ"), std::string::npos);

    // A whole file loads, and the position after it is where the next image would start.
    qorv::test::writeFileBytes("TWO.KTQ", asString(makeBmp(BmpSpec{})) + asString(makeBmp(BmpSpec{})));
    HANDLE file = INVALID_HANDLE_VALUE;
    // Mode 0 opens the data file for reading, and mode 1, below, for writing.
    ASSERT_EQ(openDataFile(&file, "TWO.KTQ", 0), 1);
    auto first = loadDIBFile(file);
    auto second = loadDIBFile(file);
    EXPECT_EQ(closeDataFile(file), 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->bytes, second->bytes);
}

TEST(BitmapFiles, WriterSetsTheBitsOffsetAndRoundTrips) {
    struct Case {
        int bitCount;
        int colours;
    };
    for (const Case c : {Case{8, 256}, Case{8, 20}, Case{4, 16}, Case{1, 2}, Case{24, 0}}) {
        SCOPED_TRACE(c.bitCount);
        std::vector<RGBQUAD> colours(static_cast<std::size_t>(c.colours));
        for (int i = 0; i < c.colours; ++i)
            colours[static_cast<std::size_t>(i)] = {static_cast<BYTE>(i), 1, 2, 0};
        // dibImageSize gives the padded row bytes of a 3 × 2 image at this depth.
        Bytes bits(dibImageSize(3, 2, c.bitCount));
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = static_cast<std::uint8_t>(i * 3);
        auto dib = makePackedDIB(3, 2, c.bitCount, colours, bits);
        Bytes file = dibFileBytes(*dib);
        ASSERT_EQ(file.size(), 14 + dib->bytes.size());
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        auto u32 = [&](std::size_t at) {
            return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) |
                   (static_cast<std::uint32_t>(file[at + 3]) << 24);
        };
        EXPECT_EQ(u32(2), file.size());
        EXPECT_EQ(u32(6), 0u);
        // The bits offset is 14 + 40 + 4 per colour entry, for example 14 + 40 + 1024 = 1078 for
        // 256 colours and 54 for 24 bits.
        EXPECT_EQ(u32(10), 14u + 40 + 4 * static_cast<std::uint32_t>(c.colours));
        PackedDIBPtr back;
        ASSERT_EQ(readDIB(file, back), DIBError::None);
        EXPECT_EQ(back->bytes, dib->bytes);
    }

    // Through a data file.
    InFolder folder("bitmap-writer");
    auto dib = makePackedDIB(2, 2, 8, std::vector<RGBQUAD>(256), Bytes(8, 9));
    HANDLE file = INVALID_HANDLE_VALUE;
    ASSERT_EQ(openDataFile(&file, "OUT.BMP", 1), 1);
    EXPECT_EQ(writeDIBFile(file, dib.get()), 1);
    EXPECT_EQ(closeDataFile(file), 1);
    EXPECT_EQ(qorv::test::readFileBytes("OUT.BMP"), asString(dibFileBytes(*dib)));

    // A write that fails while disk errors are quiet is reported, and the old picture stays.
    {
        QuietDiskErrors quiet;
        ASSERT_EQ(openDataFile(&file, "OUT.BMP", 1), 1);
        // Only the next write call fails, with ERROR_DISK_FULL, and writeDIBFile reports it as 0.
        platform::failNextFileCalls(platform::FileCall::Write, 1, ERROR_DISK_FULL);
        EXPECT_EQ(writeDIBFile(file, makePackedDIB(2, 2, 8, std::vector<RGBQUAD>(256), Bytes(8, 1)).get()),
                  0);
        platform::clearFileFaults();
        // Discarding the half-written file leaves OUT.BMP with the first picture's bytes, as the
        // check below shows.
        discardDataFile(file);
    }
    EXPECT_EQ(qorv::test::readFileBytes("OUT.BMP"), asString(dibFileBytes(*dib)));
}

TEST(BitmapFiles, BitmapReadBackAsPackedDib) {
    auto table = rampTable();
    auto source = MemoryDC::indexed(3, 2, table);
    source.surface().setValue(0, 0, 42);
    source.surface().setValue(2, 1, 200);
    HBITMAP bitmap = source.bitmap();
    SelectObject(source.dc(), CreateBitmap(1, 1, 1, 1, nullptr)); // let go of it for the read
    auto dib = bitmapToPackedDIB(bitmap, 0, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->header().biBitCount, 8);
    EXPECT_EQ(dib->colours().size(), 256u);
    EXPECT_EQ(dib->colours()[42].rgbBlue, table[42].rgbBlue);
    // Three 8-bit pixels make rows of 4 bytes. The bottom row is stored first, so the top row's
    // pixel 0 is byte 4 and the bottom row's pixel 2 is byte 2.
    EXPECT_EQ(dib->bits()[4], 42);  // top row is the second stored row, 4 bytes in
    EXPECT_EQ(dib->bits()[2], 200); // bottom row first
    DeleteObject(SelectObject(source.dc(), bitmap));

    // A 32-bit bitmap read as 8 bits takes the palette's colours as its table.
    HDC screen = GetDC(nullptr);
    HBITMAP rgb = CreateCompatibleBitmap(screen, 2, 1);
    ReleaseDC(nullptr, screen);
    platform::bitmapSurface(rgb)->setValue(0, 0, platform::pixelFromColorref(RGB(200, 100, 50)));
    platform::bitmapSurface(rgb)->setValue(1, 0, platform::pixelFromColorref(RGB(12, 20, 30)));
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[2];
    } pal{{0x300, 3, {{0, 0, 0, 0}}}, {{10, 20, 30, 0}, {200, 100, 50, 0}}};
    HPALETTE palette = CreatePalette(&pal.head);
    // Asking for 8 bits with a palette maps each pixel to a palette index.
    auto quantised = bitmapToPackedDIB(rgb, 8, palette);
    ASSERT_NE(quantised, nullptr);
    EXPECT_EQ(quantised->colours()[2].rgbRed, 200);
    // Pixel 0 is exactly entry 2, (200, 100, 50). Pixel 1, (12, 20, 30), is nearest entry 1, (10,
    // 20, 30).
    EXPECT_EQ(quantised->bits()[0], 2);
    EXPECT_EQ(quantised->bits()[1], 1);
    auto own = bitmapToPackedDIB(rgb, 0, nullptr);
    ASSERT_NE(own, nullptr);
    // Depth 0 keeps the bitmap's own 32 bits.
    EXPECT_EQ(own->header().biBitCount, 32);
    // Byte 2 of pixel 0 is its red, 200, since each pixel is stored blue, green, red, 0.
    EXPECT_EQ(own->bits()[2], 200); // blue, green, red, 0
    DeleteObject(palette);
    DeleteObject(rgb);
}

// Fixture: an 8-bit drawing DC with the ramp table as gDrawDC.
class BlitTest : public ::testing::Test {
  protected:
    void SetUp() override { setDrawDC(target.dc()); }
    void TearDown() override { setDrawDC(nullptr); }
    MemoryDC target = MemoryDC::indexed(80, 48);
};

TEST_F(BlitTest, MaskedBlitKeepsEveryPixelUnderBlack) {
    auto source = MemoryDC::indexed(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            source.surface().setValue(x, y, (x * y) % 3 ? 50 + x : 0);
    HBITMAP bitmap = source.bitmap();
    SelectObject(source.dc(), CreateBitmap(1, 1, 1, 1, nullptr));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 80; ++x)
            target.surface().setValue(x, y, 100 + (x + y) % 50);
    auto before = target.surface();
    // Whatever text colour the last painter left must not matter.
    SetTextColor(gDrawDC, RGB(255, 255, 255));
    // Draws the 5 × 5 block from source column 1 onward at 10, 20, so target x maps to source x −
    // 10 + 1.
    blitMasked(10, 20, bitmap, 1, 0, 5, 5);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 80; ++x) {
            int sx = x - 10 + 1;
            int sy = y - 20;
            bool inside = x >= 10 && x < 15 && y >= 20 && y < 25;
            std::uint32_t s = inside ? source.surface().value(sx, sy) : 0;
            EXPECT_EQ(target.at(x, y), inside && s != 0 ? s : before.value(x, y)) << x << "," << y;
        }
    // A null bitmap draws nothing.
    blitMasked(0, 0, nullptr, 0, 0, 5, 5);
    EXPECT_EQ(target.at(0, 0), before.value(0, 0));
    DeleteObject(SelectObject(source.dc(), bitmap));
}

// The memory DCs the blits select their sources into are kept for the next blit, not made each
// time: a thousand masked blits hold no more DCs than one, and the bitmap is free again after each.
TEST_F(BlitTest, BlitsReuseTheirSourceDCsAndLetGoOfTheBitmap) {
    auto source = MemoryDC::indexed(4, 4);
    HBITMAP bitmap = source.bitmap();
    SelectObject(source.dc(), CreateBitmap(1, 1, 1, 1, nullptr));
    // The first blit makes the DCs that are kept, so the count taken after it is the steady one.
    blitMasked(0, 0, bitmap, 0, 0, 4, 4);
    const std::size_t dcs = platform::liveDCCount();
    for (int i = 0; i < 1000; ++i)
        blitMasked(i % 70, i % 40, bitmap, 0, 0, 4, 4);
    EXPECT_EQ(platform::liveDCCount(), dcs);
    // Nothing keeps the bitmap selected: it can go into another DC and be deleted.
    HGDIOBJ mono = SelectObject(source.dc(), bitmap);
    EXPECT_NE(mono, nullptr);
    DeleteObject(mono);
}

TEST_F(BlitTest, MonochromeBlitsDrawInTheGivenColours) {
    auto table = rampTable();
    const BYTE rows[] = {0xA0, 0, 0x50, 0}; // 1010 / 0101, rows padded to 16 bits
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, rows);
    auto colour = [&](int i) { return RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue); };
    target.fill(9);
    // Row 0 is 1010 and row 1 is 0101, so the two colour pictures show the same pattern on
    // different rows.
    blitMonoBitmap(0, 0, mono, 0, 0, 4, 2, colour(30), colour(60));
    EXPECT_EQ(target.picture(30)[0].substr(0, 5), "#.#.."); // 1 bits take the background colour
    EXPECT_EQ(target.picture(60)[1].substr(0, 5), "#.#.."); // 0 bits the text colour

    target.fill(9);
    // Drawn one pixel to the right: 1 bits take colour 77, and 0 bits leave the 9 already there,
    // as at x = 0, 2, 4 and 5 of row 0.
    blitMonoTransparent(1, 0, mono, 0, 0, 4, 2, colour(77));
    EXPECT_EQ(target.picture(77)[0].substr(0, 6), ".#.#..");
    EXPECT_EQ(target.picture(9)[0].substr(0, 6), "#.#.##");
    EXPECT_EQ(target.picture(77)[1].substr(0, 6), "..#.#.");
    DeleteObject(mono);
}

TEST_F(BlitTest, CopiesBetweenBitmapsAndTheDrawingDC) {
    auto other = MemoryDC::indexed(8, 8);
    HBITMAP bitmap = other.bitmap();
    SelectObject(other.dc(), CreateBitmap(1, 1, 1, 1, nullptr));
    target.surface().setValue(5, 6, 33);
    // Pixel 5, 6 of the drawing DC lands at 2, 2 of the bitmap, consistent with a 2 × 2 copy from
    // 4, 5 of the DC to 1, 1 of the bitmap.
    blitBitmapViaDC(bitmap, 1, 1, 2, 2, 4, 5);
    EXPECT_EQ(platform::bitmapSurface(bitmap)->value(2, 2), 33u);

    HBITMAP copy = makeIndexedBitmap(8, 8, rampTable());
    blitBitmapToBitmap(copy, 0, 0, 8, 8, bitmap, 0, 0);
    EXPECT_EQ(platform::bitmapSurface(copy)->value(2, 2), 33u);

    // A one-pixel copy from 2, 2 of the bitmap to 40, 40 of the drawing DC.
    blitBitmap(40, 40, copy, 2, 2, 1, 1);
    EXPECT_EQ(target.at(40, 40), 33u);
    drawBitmapAt(copy, 0, 0, 3, 3);
    EXPECT_EQ(target.at(2, 2), 33u);
    DeleteObject(copy);
    DeleteObject(SelectObject(other.dc(), bitmap));
}

// The tile patterns: pixel (x, y) of pattern p holds 1 + x + 3y (first) or 2 + x + 3y (second),
// in a 40 × 36 picture so that only the 32 × 32 corner may be used; same colours as the target.
Bytes patternBmp(int which) {
    auto table = rampTable();
    std::vector<RGBQUAD> colours(table.begin(), table.end());
    // The bits are stored bottom-up, so picture row y goes to stored row 35 − y.
    Bytes bits(40 * 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 40; ++x)
            bits[static_cast<std::size_t>((35 - y) * 40 + x)] =
                static_cast<std::uint8_t>((1 + which + x + 3 * y) & 0xFF);
    return dibFileBytes(*makePackedDIB(40, 36, 8, colours, bits));
}

TEST_F(BlitTest, TiledFillCutsTheLastColumnAndRow) {
    InFolder folder("bitmap-tiles");
    qorv::test::writeFileBytes("WINBACK.KTQ", asString(patternBmp(0)));
    // The second pattern's name is in lower case, and the load still reports success with both
    // patterns usable.
    qorv::test::writeFileBytes("winback2.ktq", asString(patternBmp(1)));
    ASSERT_EQ(loadWindowBackgrounds(), 1);
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        target.fill(0);
        // 70 = 2·32 + 6 and 40 = 32 + 8, so the last column of tiles is 6 wide and the last row 8
        // high. Every tile starts from the pattern's top-left, counted from the fill's corner at
        // 3, 4.
        fillRectTiled(3, 4, 70, 40, which);
        auto pattern = platform::bitmapSurface(getWindowBackground(which));
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 80; ++x) {
                bool inside = x >= 3 && x < 73 && y >= 4 && y < 44;
                if (inside)
                    ASSERT_EQ(target.at(x, y), pattern->value((x - 3) % 32, (y - 4) % 32)) << x << "," << y;
                else
                    ASSERT_EQ(target.at(x, y), 0u) << x << "," << y;
            }
    }
    EXPECT_EQ(freeWindowBackgrounds(), 1);
    EXPECT_EQ(getWindowBackground(0), nullptr);
    // With the patterns freed, the fill has nothing to draw with and must simply return.
    fillRectTiled(0, 0, 10, 10, 0); // no pattern: nothing
}

// A fill wider and taller than any one blit of the tiles still repeats the corner tile from the
// fill's own top-left.
TEST_F(BlitTest, ALargeTiledFillRepeatsTheCornerTileThroughout) {
    InFolder folder("bitmap-big-tiles");
    qorv::test::writeFileBytes("WINBACK.KTQ", asString(patternBmp(0)));
    qorv::test::writeFileBytes("winback2.ktq", asString(patternBmp(1)));
    ASSERT_EQ(loadWindowBackgrounds(), 1);
    auto big = MemoryDC::indexed(1100, 300);
    setDrawDC(big.dc());
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        big.fill(0);
        // 1090 = 34·32 + 2 and 289 = 9·32 + 1, so the tile repeats well past one pattern's width
        // and ends with strips of 2 and 1 pixels.
        fillRectTiled(5, 7, 1090, 289, which);
        auto pattern = platform::bitmapSurface(getWindowBackground(which));
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 1100; ++x) {
                const bool inside = x >= 5 && x < 1095 && y >= 7 && y < 296;
                const std::uint32_t want = inside ? pattern->value((x - 5) % 32, (y - 7) % 32) : 0u;
                ASSERT_EQ(big.at(x, y), want) << x << "," << y;
            }
    }
    // Puts the fixture's target back before the fixture's TearDown.
    setDrawDC(target.dc());
    EXPECT_EQ(freeWindowBackgrounds(), 1);
}

TEST_F(BlitTest, FixedFontsAndTextDrawingRestoreTheDC) {
    HFONT f16 = createFixedFont(16);
    HFONT f12 = createFixedFont(12);
    for (auto [font, width] : {std::pair{f16, 8}, std::pair{f12, 6}}) {
        HGDIOBJ old = SelectObject(gDrawDC, font);
        SIZE size{};
        std::string text = sj("日本ab");
        GetTextExtentPoint32A(gDrawDC, text.c_str(), static_cast<int>(text.size()), &size);
        // "日本ab" is 6 bytes in CP932, and each byte is half the font's height wide: 6 · 8 = 48 for
        // the 16-pixel font.
        EXPECT_EQ(size.cx, 6 * width);
        SelectObject(gDrawDC, old);
    }
    HGDIOBJ fontBefore = GetCurrentObject(gDrawDC, OBJ_FONT);
    SetTextColor(gDrawDC, RGB(1, 2, 3));
    // The text state is set inside the begin/end pair; endTextDraw restores the font and colour
    // and puts the background mode back to OPAQUE.
    beginTextDraw(RGB(255, 255, 255), f16);
    EXPECT_EQ(GetCurrentObject(gDrawDC, OBJ_FONT), f16);
    EXPECT_EQ(GetBkMode(gDrawDC), TRANSPARENT);
    outTextAt(0, 0, "X");
    // A null string draws nothing.
    outTextAt(0, 0, nullptr);
    endTextDraw();
    EXPECT_EQ(GetCurrentObject(gDrawDC, OBJ_FONT), fontBefore);
    EXPECT_EQ(GetTextColor(gDrawDC), RGB(1, 2, 3));
    EXPECT_EQ(GetBkMode(gDrawDC), OPAQUE);
    DeleteObject(f16);
    DeleteObject(f12);
}

TEST(BitmapFiles, PalBitmapTakesTheGivenColourTable) {
    auto table = rampTable();
    HDC screen = GetDC(nullptr);
    // With no header the size comes from the arguments and the depth is 8, with the given table.
    HBITMAP bitmap = createPalBitmap(screen, 5, 3, nullptr, table.data(), nullptr);
    ReleaseDC(nullptr, screen);
    auto s = platform::bitmapSurface(bitmap);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format(), platform::PixelFormat::Indexed8);
    EXPECT_EQ(s->width(), 5);
    EXPECT_EQ(s->height(), 3);
    EXPECT_EQ(s->colourTable()[200].rgbBlue, table[200].rgbBlue);
    EXPECT_EQ(s->value(4, 2), 0u);
    DeleteObject(bitmap);
}

// A given header without bits: the bitmap is of the header's size and depth and all zero (the
// zero rows were once made for 8 bits, short of a 32-bit header's).
TEST(BitmapFiles, PalBitmapWithAHeaderAndNoBitsStartsAllZero) {
    auto table = rampTable();
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 301;
    header.biHeight = -67;
    header.biPlanes = 1;
    header.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    // The header's size overrides the 0 × 0 arguments. Its negative height, a top-down image,
    // still gives a bitmap 67 rows high.
    HBITMAP bitmap = createPalBitmap(screen, 0, 0, &header, table.data(), nullptr);
    ReleaseDC(nullptr, screen);
    auto s = platform::bitmapSurface(bitmap);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format(), platform::PixelFormat::Rgb32);
    EXPECT_EQ(s->width(), 301);
    EXPECT_EQ(s->height(), 67);
    EXPECT_TRUE(std::all_of(s->bits().begin(), s->bits().end(), [](std::uint8_t b) { return b == 0; }));
    DeleteObject(bitmap);
}

} // namespace
