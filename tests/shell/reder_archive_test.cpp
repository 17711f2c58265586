/*
 * Checks the REDER container code. encodeRederArchive and decodeRederEntry must round-trip;
 * headers and directories are parsed; damaged entries are rejected. The file loaders are tested as
 * well: one reads an entry into a RederEntry, one keeps entries in a RederEntryList, and one turns
 * a BMP entry into a device bitmap. Hand-built containers come from container(), which writes the
 * header, a little-endian directory of method, unpacked size, packed size and offset, and then the
 * data. File tests write containers into scratch folders and count message boxes, GDI objects and
 * open file handles, to show what each load leaves behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/sys/file_api.h"
#include "platform/win/message_box.h"
#include "shell/bitmap_files.h"
#include "shell/reder_archive.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian: the byte at index at is the lowest.
void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t getU32(const Bytes& b, std::size_t at) {
    // The top byte is cast to uint32 before the 24-bit shift, so a byte above 0x7F does not shift
    // into an int's sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A container written by hand: header, directory and data as given.
Bytes container(const std::vector<RederDirEntry>& dir, const Bytes& data) {
    // The header and directory come first, zero-filled, and the data is appended after them.
    Bytes b(kRederHeaderSize + kRederDirEntrySize * dir.size(), 0);
    std::memcpy(b.data(), kRederMagic, sizeof kRederMagic);
    // The entry count is a 16-bit little-endian number at bytes 16 and 17.
    b[16] = static_cast<std::uint8_t>(dir.size());
    b[17] = static_cast<std::uint8_t>(dir.size() >> 8);
    for (std::size_t i = 0; i < dir.size(); ++i) {
        std::size_t e = kRederHeaderSize + kRederDirEntrySize * i;
        putU32(b, e, dir[i].method);
        putU32(b, e + 4, dir[i].unpackedSize);
        putU32(b, e + 8, dir[i].packedSize);
        // Offsets in the table are counted from the data; the file counts them from its start.
        putU32(b, e + 12, dir[i].offset + static_cast<std::uint32_t>(b.size()));
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes sample(std::size_t n, std::uint32_t seed) {
    Bytes b(n);
    std::uint32_t x = seed;
    for (auto& v : b) {
        // A fixed linear congruential step gives the same bytes for the same seed; each byte is
        // bits 16 to 23 of the state.
        x = x * 1103515245u + 12345u;
        v = static_cast<std::uint8_t>(x >> 16);
    }
    return b;
}

TEST(RederArchiveTest, EncoderChoosesTheSmallestMethodAndRoundTrips) {
    Bytes words; // a word pattern that the byte form cannot shorten
    for (int i = 0; i < 200; ++i) {
        Bytes w = i < 100 ? Bytes{0x12, 0x34} : Bytes{0x56, 0x78};
        words.insert(words.end(), w.begin(), w.end());
    }
    Bytes byteRuns; // runs of seven bytes: word units straddle them
    for (int i = 0; i < 70; ++i)
        byteRuns.insert(byteRuns.end(), 7, static_cast<std::uint8_t>(i));
    const struct {
        const char* name;
        Bytes data;
        std::uint8_t method;
    } cases[] = {
        {"noise is stored", sample(100, 1), kRederStored},
        {"zeros are word coded", Bytes(5000, 0), kRederWordCode},
        {"odd-length byte runs are byte coded", byteRuns, kRederByteCode},
        {"word runs are word coded", words, kRederWordCode},
        {"empty entry", Bytes{}, kRederStored},
        {"odd size with runs", Bytes(301, 9), kRederByteCode},
    };
    std::vector<Bytes> entries;
    for (const auto& c : cases)
        entries.push_back(c.data);
    Bytes file;
    ASSERT_EQ(encodeRederArchive(entries, file), RederError::None);

    std::uint16_t count = 0;
    ASSERT_EQ(parseRederHeader(file, count), RederError::None);
    ASSERT_EQ(count, std::size(cases));
    // Entries come back in the order given, each with the method the encoder picked, and any coded
    // entry must be smaller than its data.
    for (int n = 0; n < count; ++n) {
        SCOPED_TRACE(cases[n].name);
        RederDirEntry e;
        ASSERT_EQ(readRederDirEntry(file, n, e), RederError::None);
        EXPECT_EQ(e.method, cases[n].method);
        EXPECT_EQ(e.unpackedSize, cases[n].data.size());
        if (e.method != kRederStored) {
            EXPECT_LT(e.packedSize, e.unpackedSize);
        }
        Bytes out;
        ASSERT_EQ(decodeRederEntry(file, n, out), RederError::None);
        EXPECT_EQ(out, cases[n].data);
    }
    // The same input gives the same bytes.
    Bytes again;
    ASSERT_EQ(encodeRederArchive(entries, again), RederError::None);
    EXPECT_EQ(again, file);
}

TEST(RederArchiveTest, EntryNumbersOutsideTheDirectory) {
    Bytes file;
    std::vector<Bytes> three = {Bytes{1}, Bytes{2}, Bytes{3}};
    ASSERT_EQ(encodeRederArchive(three, file), RederError::None);
    Bytes out;
    EXPECT_EQ(decodeRederEntry(file, 2, out), RederError::None);
    EXPECT_EQ(out, Bytes{3});
    // Entry 3 of three, and entry −1, are both outside the directory.
    EXPECT_EQ(decodeRederEntry(file, 3, out), RederError::NoSuchEntry);
    EXPECT_EQ(decodeRederEntry(file, -1, out), RederError::NoSuchEntry);
}

TEST(RederArchiveTest, HeaderChecks) {
    Bytes file;
    std::vector<Bytes> two = {Bytes{1}, Bytes{2}};
    ASSERT_EQ(encodeRederArchive(two, file), RederError::None);
    EXPECT_EQ(isRederHeader(file.data()), 1);
    std::uint16_t count;

    Bytes wrongMagic = file;
    // Byte 6 lies inside the magic text.
    wrongMagic[6] = 'v';
    EXPECT_EQ(isRederHeader(wrongMagic.data()), 0);
    EXPECT_EQ(parseRederHeader(wrongMagic, count), RederError::BadMagic);

    Bytes noTerminator = file; // "REDER Ver1.00X": the text differs
    noTerminator[13] = 'X';
    EXPECT_EQ(parseRederHeader(noTerminator, count), RederError::BadMagic);

    // 19 bytes is one short of the 20-byte header. The second cut keeps the header and the first
    // 16-byte entry but only 5 bytes of the second.
    EXPECT_EQ(parseRederHeader(std::span(file).first(19), count), RederError::Truncated);
    EXPECT_EQ(parseRederHeader(std::span(file).first(kRederHeaderSize + kRederDirEntrySize + 5), count),
              RederError::Truncated);
}

TEST(RederArchiveTest, DamagedDirectoryEntriesAreErrors) {
    // The packed bytes 7, 7, 10 form a byte code that decodes to exactly 10 bytes, which is why
    // sizes 11 and 9 are code errors. The remaining bytes give the stored cases something to point
    // at: offset 10 + 4 bytes runs past the 12.
    const Bytes data = {7, 7, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const struct {
        const char* name;
        RederDirEntry entry;
        RederError error;
    } cases[] = {
        {"sound byte code", {kRederByteCode, 10, 3, 0}, RederError::None},
        {"stored, packed below unpacked", {kRederStored, 12, 11, 0}, RederError::BadEntry},
        {"unknown method", {3, 3, 3, 0}, RederError::BadEntry},
        {"data past the end", {kRederStored, 4, 4, 10}, RederError::OutsideFile},
        {"offset far past the end", {kRederStored, 4, 4, 0x7FFFFFF0u}, RederError::OutsideFile},
        {"4 GB unpacked", {kRederByteCode, 0xFFFFFFFFu, 3, 0}, RederError::TooLarge},
        {"code gives less than its size", {kRederByteCode, 11, 3, 0}, RederError::BadCode},
        {"code gives more than its size", {kRederByteCode, 9, 3, 0}, RederError::BadCode},
        {"odd word entry", {kRederWordCode, 3, 2, 0}, RederError::BadEntry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // container puts the single entry's data right after its directory, so offset 0 is the
        // first data byte.
        Bytes file = container({c.entry}, data);
        Bytes out;
        EXPECT_EQ(decodeRederEntry(file, 0, out), c.error);
        if (c.error != RederError::None) {
            // A failed decode leaves out empty rather than partly written.
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(RederArchiveTest, WordEntryReadsItsPackedWordsOnly) {
    // 8 packed bytes are 4 words: 1, 2, 2 (count word 3). The data after them repeats the last
    // word; a reader going further would take it for another run.
    Bytes data = {1, 0, 2, 0, 2, 0, 3, 0, 2, 0, 9, 0};
    Bytes file = container({{kRederWordCode, 8, 8, 0}}, data);
    Bytes out;
    ASSERT_EQ(decodeRederEntry(file, 0, out), RederError::None);
    EXPECT_EQ(out, (Bytes{1, 0, 2, 0, 2, 0, 2, 0}));
}

TEST(RederArchiveTest, StoredEntryWithEqualSizesComesBackExactly) {
    Bytes data = sample(64, 5);
    Bytes file = container({{kRederStored, 64, 64, 0}}, data);
    Bytes out;
    ASSERT_EQ(decodeRederEntry(file, 0, out), RederError::None);
    EXPECT_EQ(out, data);
    // Offset 0 in the table becomes 36 in the file: the 20-byte header plus one 16-byte entry.
    EXPECT_EQ(getU32(file, 20 + 12), kRederHeaderSize + kRederDirEntrySize);
}

// Writes a container into a scratch folder and gives its path.
std::string containerFile(const std::string& folder, const Bytes& bytes) {
    auto path = qorv::test::makeScratchDir(folder) / "PACK.KTQ";
    qorv::test::writeFileBytes(path, std::string(bytes.begin(), bytes.end()));
    return path.string();
}

TEST(RederArchiveTest, LoadsEntriesFromAFile) {
    // Starts from a fresh headless platform, so the box check at the end sees only the boxes of
    // this test.
    qorv::test::freshHeadless();
    std::vector<Bytes> entries = {Bytes(3000, 0), sample(77, 2),
                                  Bytes{4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5}};
    Bytes file;
    ASSERT_EQ(encodeRederArchive(entries, file), RederError::None);
    const std::string name = containerFile("reder_load", file);

    RederEntry entry;
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        std::uint8_t* data = loadRederEntry(&entry, name.c_str(), n);
        ASSERT_NE(data, nullptr);
        // The pointer returned is the entry's own buffer.
        EXPECT_EQ(data, entry.data.data());
        EXPECT_EQ(entry.data, entries[n]);
        EXPECT_EQ(entry.unpackedSize, entries[n].size());
        // The method is the first byte of the entry's directory slot, and the packed size is its
        // third word.
        EXPECT_EQ(entry.method, file[20 + 16 * n]);
        EXPECT_EQ(entry.packedSize, getU32(file, 20 + 16 * n + 8));
    }
    EXPECT_EQ(rederEntryCount(name.c_str()), 3);
    // A failed load leaves the entry empty.
    EXPECT_EQ(loadRederEntry(&entry, name.c_str(), 3), nullptr);
    EXPECT_EQ(loadRederEntry(&entry, name.c_str(), -1), nullptr);
    EXPECT_TRUE(entry.data.empty());
    EXPECT_EQ(entry.unpackedSize, 0u);
    EXPECT_EQ(entry.method, kRederStored);
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

TEST(RederArchiveTest, DamagedContainerFilesFailQuietly) {
    qorv::test::freshHeadless();
    Bytes good;
    std::vector<Bytes> one = {Bytes(100, 1)};
    ASSERT_EQ(encodeRederArchive(one, good), RederError::None);
    Bytes outside = good;
    outside[20 + 12] = 0xF0; // data offset past the end
    Bytes huge = good;
    // Byte 7 of the entry is the top byte of the unpacked size.
    huge[20 + 7] = 0x7F; // unpacked size near 2 GB
    // 30 bytes hold the header but only 10 of the 16 bytes of the directory entry.
    Bytes shortDir = Bytes(good.begin(), good.begin() + 30);
    Bytes tiny = {'R', 'E'};
    Bytes notRender = good;
    notRender[0] = 'X';
    // The count is the header's: a damaged entry is counted, a damaged header or directory is none.
    const struct {
        const char* name;
        Bytes bytes;
        int count;
    } cases[] = {
        {"offset outside", outside, 1},      {"absurd size", huge, 1},       {"directory cut", shortDir, -1},
        {"shorter than a header", tiny, -1}, {"wrong magic", notRender, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = containerFile("reder_damaged", c.bytes);
        RederEntry entry;
        EXPECT_EQ(loadRederEntry(&entry, name.c_str(), 0), nullptr);
        EXPECT_TRUE(entry.data.empty());
        EXPECT_EQ(rederEntryCount(name.c_str()), c.count);
    }
    // A missing file counts as −1, the same as a damaged header.
    EXPECT_EQ(rederEntryCount((qorv::test::makeScratchDir("reder_missing") / "PACK.KTQ").c_str()), -1);
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty()) << "damage is not a disk error";
}

TEST(RederArchiveTest, ListReloadsHeldSlotsAndAppendsOtherwise) {
    qorv::test::freshHeadless();
    std::vector<Bytes> entries = {Bytes{1, 2, 3}, Bytes{4, 5}, Bytes{6}};
    Bytes file;
    ASSERT_EQ(encodeRederArchive(entries, file), RederError::None);
    const std::string name = containerFile("reder_list", file);

    RederEntryList list;
    ASSERT_NE(loadRederListEntry(&list, -1, name.c_str(), 0), nullptr);
    ASSERT_NE(loadRederListEntry(&list, 7, name.c_str(), 1), nullptr); // beyond the end: appended
    EXPECT_EQ(list.items.getPtrArrayCount(), 2u);
    // Kept so the check below can show that the reload reuses this same RederEntry object.
    RederEntry* first = getRederListEntry(&list, 0);
    ASSERT_NE(loadRederListEntry(&list, 0, name.c_str(), 2), nullptr); // held slot: reloaded in place
    EXPECT_EQ(getRederListEntry(&list, 0), first);
    EXPECT_EQ(first->data, Bytes{6});
    EXPECT_EQ(list.items.getPtrArrayCount(), 2u);

    releaseRederListEntry(&list, 0);
    EXPECT_EQ(getRederListEntry(&list, 0), nullptr);
    releaseRederListEntry(&list, 0);                                   // an empty slot is left alone
    ASSERT_NE(loadRederListEntry(&list, 0, name.c_str(), 1), nullptr); // empty slot: a new entry at the end
    EXPECT_EQ(list.items.getPtrArrayCount(), 3u);
    EXPECT_EQ(getRederListEntry(&list, 2)->data, (Bytes{4, 5}));

    // Slot −1 releases every entry and empties the list.
    releaseRederListEntry(&list, -1);
    EXPECT_EQ(list.items.getPtrArrayCount(), 0u);
    // Entries left in a list are freed with it (the sanitizer build checks for leaks).
    loadRederListEntry(&list, -1, name.c_str(), 0);
}

TEST(RederArchiveTest, BitmapEntriesBecomeDeviceBitmaps) {
    qorv::test::freshHeadless();
    std::vector<RGBQUAD> colours(256, RGBQUAD{0, 0, 0, 0});
    colours[1] = RGBQUAD{255, 0, 0, 0};
    const Bytes bits = {1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0}; // 4 × 4, rows of 4 bytes
    PackedDIBPtr dib = makePackedDIB(4, 4, 8, colours, bits);
    ASSERT_NE(dib, nullptr);
    std::vector<Bytes> entries = {dibFileBytes(*dib), Bytes(64, 0x42)};
    Bytes file;
    ASSERT_EQ(encodeRederArchive(entries, file), RederError::None);
    const std::string name = containerFile("reder_bitmap", file);
    const std::size_t objectsBefore = platform::gdi::liveObjectCount();

    {
        RederEntry entry;
        // A last argument of 0 keeps the bitmap in the entry, which then deletes it on reset. With
        // 1 the bitmap goes to the caller and the entry holds none.
        HBITMAP kept = loadRederBitmap(&entry, name.c_str(), 0, 0);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(entry.isBitmap, 1);
        EXPECT_EQ(entry.bitmap, kept);
        // In both cases the decoded bytes are not kept once the bitmap is made.
        EXPECT_TRUE(entry.data.empty());
        BITMAP info{};
        ASSERT_NE(GetObjectA(kept, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, 4);
        EXPECT_EQ(info.bmHeight, 4);
        resetRederEntry(&entry);
        EXPECT_EQ(GetObjectType(kept), 0u) << "freeing the entry deletes its bitmap";
        EXPECT_EQ(entry.isBitmap, 0);
    }
    {
        RederEntry entry;
        HBITMAP owned = loadRederBitmap(&entry, name.c_str(), 0, 1);
        ASSERT_NE(owned, nullptr);
        EXPECT_EQ(entry.isBitmap, 0);
        EXPECT_EQ(entry.bitmap, nullptr);
        EXPECT_TRUE(entry.data.empty());
        freeRederEntry(&entry);
        EXPECT_NE(GetObjectType(owned), 0u) << "the caller owns a returned bitmap";
        DeleteObject(owned);
    }
    {
        RederEntryList list;
        ASSERT_NE(loadRederListBitmap(&list, -1, name.c_str(), 0), nullptr);
        EXPECT_EQ(getRederListEntry(&list, 0)->isBitmap, 1);
        // An entry that is not a BMP image gives no bitmap and leaves its slot empty-handed.
        EXPECT_EQ(loadRederListBitmap(&list, 0, name.c_str(), 1), nullptr);
        EXPECT_EQ(getRederListEntry(&list, 0)->isBitmap, 0);
        // The same slot takes a bitmap again after the failed load.
        ASSERT_NE(loadRederListBitmap(&list, 0, name.c_str(), 0), nullptr);
    }
    EXPECT_EQ(platform::gdi::liveObjectCount(), objectsBefore) << "lists delete the bitmaps of their entries";
}

TEST(RederArchiveTest, ReadErrorsFollowThePlayersAnswer) {
    std::vector<Bytes> entries = {Bytes(600, 3)};
    Bytes file;
    ASSERT_EQ(encodeRederArchive(entries, file), RederError::None);
    const std::string name = containerFile("reder_read_error", file);
    // Open handles are counted first, so that every path through the load can be shown to close
    // the container.
    const std::size_t handlesBefore = platform::openFileHandleCount();
    const struct {
        const char* name;
        int answer;
        bool loads;
    } cases[] = {{"retry", IDRETRY, true}, {"ignore", IDIGNORE, false}, {"abort", IDABORT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& headless = qorv::test::freshHeadless();
        // The answer is queued before the load, so the read-error box takes it as soon as the
        // single failing read brings the box up.
        headless.queueMessageBoxAnswer(c.answer);
        // Only the next read fails, so a retry reads again and gets the data.
        platform::failNextFileCalls(platform::FileCall::Read, 1, ERROR_READ_FAULT);
        RederEntry entry;
        std::uint8_t* data = loadRederEntry(&entry, name.c_str(), 0);
        platform::clearFileFaults();
        EXPECT_EQ(data != nullptr, c.loads);
        if (c.loads) {
            EXPECT_EQ(entry.data, entries[0]);
        }
        EXPECT_EQ(qorv::test::shownBoxCaptions().size(), 1u);
        EXPECT_EQ(platform::openFileHandleCount(), handlesBefore) << "the container is closed on every path";
    }
}

} // namespace
