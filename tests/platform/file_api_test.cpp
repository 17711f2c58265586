/*
 * Drives the Win32-style file and system calls the game uses, as the port implements them over a
 * POSIX host: names arrive in cp932, are matched without regard to case or slash direction, and
 * failures are reported through GetLastError with Win32 codes. Each test works in its own folder
 * from makeScratchDir, so no test sees another's files. Handles from CreateFileA and
 * FindFirstFileA must be closed by the test. The platform layer also refuses FIFOs, devices and
 * folders, and it is counted on for module path, disk space and tick behaviour.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/sys/system_info.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::makeScratchDir;
using qorv::test::readFileBytes;
using qorv::test::writeFileBytes;

// Host paths are UTF-8, while the A calls here take cp932 names, so every host path passed to them
// goes through this first.
std::string cp(const fs::path& p) {
    return utf8ToCp932(p.string());
}

// Reads in 64-byte chunks until ReadFile fails or reports zero bytes, which is how the end of file
// shows; a 5-byte file takes one chunk and then one empty read.
std::string readAll(HANDLE h) {
    std::string out;
    char chunk[64];
    DWORD got = 0;
    while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got > 0)
        out.append(chunk, got);
    return out;
}

TEST(FileApiTest, NamesAreFoundWithoutRegardToCaseOrSlashDirection) {
    auto dir = makeScratchDir("case");
    writeFileBytes(dir / "Data" / "Game" / "FILE.KTQ", "found");
    for (const char* spelling :
         {"/Data/Game/FILE.KTQ", "/data/game/file.ktq", "\\DATA\\game\\File.Ktq", "/data\\GAME/file.KTQ"}) {
        SCOPED_TRACE(spelling);
        // The scratch folder's own part is spelt exactly, so only the mixed-case tail has to be
        // matched against Data/Game/FILE.KTQ.
        std::string name = cp(dir) + spelling;
        HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        EXPECT_EQ(readAll(h), "found");
        EXPECT_TRUE(CloseHandle(h));
    }
    // A missing tail keeps the spelling given, so a new file gets the name the game chose.
    EXPECT_EQ(platform::resolvePath((cp(dir) + "/data/New/Save.KTQ").c_str()),
              (dir / "Data" / "New" / "Save.KTQ").string());
}

TEST(FileApiTest, DoubleByteNamesKeepTheirSecondByteEvenWhenItLooksLikeABackslash) {
    auto dir = makeScratchDir("sjis");
    // The second byte of both characters is 0x5C.
    std::string name = cp(dir) + "/" + sj("ソ表.txt");
    HANDLE h =
        CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "x", 1, &written, nullptr));
    EXPECT_TRUE(CloseHandle(h));
    // Read back under its UTF-8 host name, which shows the file was made under both characters and
    // not split at a 0x5C taken for a separator.
    EXPECT_EQ(readFileBytes(dir / "ソ表.txt"), "x");

    WIN32_FIND_DATAA found{};
    // The upper-case .TXT pattern finds the lower-case name, and the name comes back in cp932 with
    // its 0x5C bytes intact.
    HANDLE search = FindFirstFileA((cp(dir) + "/*.TXT").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, sj("ソ表.txt"));
    FindClose(search);
}

// error is what GetLastError must read after the call even on success, since CREATE_ALWAYS and
// OPEN_ALWAYS set ERROR_ALREADY_EXISTS when they find a file.
struct CreationCase {
    const char* label;
    DWORD creation;
    bool existsBefore;
    bool opens;
    DWORD error;
    const char* contentAfter; // nullptr: no file afterwards
};

TEST(FileApiTest, CreationModesOpenMakeOrTruncateAsAsked) {
    const CreationCase cases[] = {
        {"new, missing", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {"new, present", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {"always, missing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {"always, present", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {"existing, missing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"existing, present", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {"open always, missing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {"open always, present", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {"truncate, missing", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"truncate, present", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    auto dir = makeScratchDir("modes");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path file = dir / "f.bin";
        // Removed first so each row starts from its own state; fs::remove on a missing file only
        // returns false.
        fs::remove(file);
        if (c.existsBefore) writeFileBytes(file, "old");
        HANDLE h = CreateFileA(cp(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.creation,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        // Checked on success too, so a code left over from an earlier row's failure would show
        // here.
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        // The rows with nullptr also show that a failed open makes no file.
        if (c.contentAfter) {
            EXPECT_EQ(readFileBytes(file), c.contentAfter);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

TEST(FileApiTest, OpeningFailsForMissingFoldersAndForFolders) {
    auto dir = makeScratchDir("badopen");
    HANDLE h = CreateFileA((cp(dir) + "/nowhere/f.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                           nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Opening the scratch folder itself is refused with ERROR_ACCESS_DENIED rather than a
    // not-found code.
    h = CreateFileA(cp(dir).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

// Only regular files are opened, and at once: a named pipe with nobody at its other end would
// block the open for ever, a device is no file of the game's.
TEST(FileApiTest, NamedPipesAndDevicesAreRefusedWithoutWaiting) {
    auto dir = makeScratchDir("fifoopen");
    const std::string pipe = cp(dir) + "/pipe";
    // The FIFO has no reader or writer, so an open that went through to the host would wait; the
    // test finishing at all is part of the check.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        DWORD access;
        DWORD creation;
    };
    const Case cases[] = {
        {"a pipe read", pipe, GENERIC_READ, OPEN_EXISTING},
        {"a pipe written over", pipe, GENERIC_WRITE, CREATE_ALWAYS},
        {"a pipe opened always", pipe, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS},
        {"a device", "/dev/null", GENERIC_READ, OPEN_EXISTING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateFileA(c.path.c_str(), c.access, 0, nullptr, c.creation, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
}

// A whole file comes in one read, byte for byte (zero bytes too); what is no regular file is refused
// and leaves the bytes asked for as they were.
TEST(FileApiTest, AWholeFileIsReadExactlyAndOnlyFromARegularFile) {
    auto dir = makeScratchDir("wholefile");
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 % 251);
    writeFileBytes(dir / "big.bin", big);
    writeFileBytes(dir / "empty.bin", "");
    const std::string pipe = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // Non-empty beforehand, so the check shows the read replaces the contents rather than
    // appending.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(platform::readWholeFile((dir / "big.bin").string(), bytes));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), big.begin(), big.end(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    ASSERT_TRUE(platform::readWholeFile((dir / "empty.bin").string(), bytes));
    EXPECT_TRUE(bytes.empty());

    // A missing file, a folder and the FIFO all fail.
    for (const std::string& bad : {(dir / "none.bin").string(), dir.string(), pipe}) {
        SCOPED_TRACE(bad);
        // Reset each time so any change by the failed call would show.
        bytes = {9};
        EXPECT_FALSE(platform::readWholeFile(bad, bytes));
        EXPECT_EQ(bytes, std::vector<std::uint8_t>{9});
    }
}

TEST(FileApiTest, ReadWriteAndSeekMoveOneFilePosition) {
    auto dir = makeScratchDir("rw");
    std::string name = cp(dir / "data.bin");
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
    EXPECT_EQ(n, 10u);

    struct SeekCase {
        LONG distance;
        DWORD method;
        DWORD position;
        char next; // the byte read there, 0 at the end
    };
    // The rows chain, each read moving the position on by one: 3 from the start, read to 4, +2 to
    // 6, read to 7, -3 to 4, then from the end; seeking to 12, past the end, is allowed and reads
    // nothing.
    const SeekCase seeks[] = {
        {3, FILE_BEGIN, 3, '3'}, {2, FILE_CURRENT, 6, '6'}, {-3, FILE_CURRENT, 4, '4'},
        {-1, FILE_END, 9, '9'},  {0, FILE_END, 10, 0},      {12, FILE_BEGIN, 12, 0},
    };
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.position);
        EXPECT_EQ(SetFilePointer(h, s.distance, nullptr, s.method), s.position);
        char c = 0;
        ASSERT_TRUE(ReadFile(h, &c, 1, &n, nullptr)); // reading at or past the end is no error
        EXPECT_EQ(n, s.next ? 1u : 0u);
        if (s.next) {
            EXPECT_EQ(c, s.next);
        }
    }

    // A seek before the start fails and leaves the position alone.
    SetFilePointer(h, 5, nullptr, FILE_BEGIN);
    // From 5, a move of -6 would land at -1.
    EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 5u);
    // The earlier seek to 12 did not grow the file.
    EXPECT_EQ(GetFileSize(h, nullptr), 10u);
    EXPECT_TRUE(CloseHandle(h));

    // A handle is refused for what it was not opened for, and a closed handle is refused outright.
    h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    char c;
    // This handle was opened for writing only.
    EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CloseHandle(h));
    // h is already closed here, so every call on it fails.
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(h));
    HANDLE next = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(next, h); // a stale handle never reaches a newer file
    EXPECT_TRUE(CloseHandle(next));
}

TEST(FileApiTest, FindMatchesWildcardsOnTheLastComponent) {
    auto dir = makeScratchDir("find");
    writeFileBytes(dir / "USER01.KTQ", "12345");
    writeFileBytes(dir / "user02.ktq", "1");
    writeFileBytes(dir / "USER10.KTQ", "");
    writeFileBytes(dir / "scen001.scn", "");
    writeFileBytes(dir / "README", "");
    fs::create_directories(dir / "Game");

    struct FindCase {
        const char* pattern;
        std::set<std::string> names;
    };
    // "*.*" also matches README, which has no dot, and the folder Game, and "*1*" reaches
    // scen001.scn, as Win32 matching does.
    const FindCase cases[] = {
        {"*.KTQ", {"USER01.KTQ", "user02.ktq", "USER10.KTQ"}},
        {"user0?.ktq", {"USER01.KTQ", "user02.ktq"}},
        {"*1*", {"USER01.KTQ", "USER10.KTQ", "scen001.scn"}},
        {"*.*", {"USER01.KTQ", "user02.ktq", "USER10.KTQ", "scen001.scn", "README", "Game"}},
        {"user01.ktq", {"USER01.KTQ"}},
        {"game", {"Game"}},
        {"*.bmp", {}},
        {"nothing", {}},
    };
    // Unchanged after all patterns, the ones that find nothing included, so neither a finished
    // listing nor a failed FindFirstFileA leaves a handle open.
    const std::size_t openBefore = platform::openFileHandleCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA((cp(dir) + "\\" + c.pattern).c_str(), &found);
        std::set<std::string> names;
        if (search != INVALID_HANDLE_VALUE) {
            do
                names.insert(found.cFileName);
            while (FindNextFileA(search, &found));
            // The end of a listing is reported as ERROR_NO_MORE_FILES, not as a plain failure.
            EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
            EXPECT_TRUE(FindClose(search));
        } else {
            EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        }
        EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(platform::openFileHandleCount(), openBefore);

    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((cp(dir) + "/user01.KTQ").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // USER01.KTQ holds "12345", found here through a lower-case spelling.
    EXPECT_EQ(found.nFileSizeLow, 5u);
    EXPECT_EQ(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(search);
    search = FindFirstFileA((cp(dir) + "/GAME").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_NE(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(search);
}

TEST(FileApiTest, MoveReplacesOnlyWhenAskedAndDeleteReportsMissingFiles) {
    auto dir = makeScratchDir("move");
    writeFileBytes(dir / "new.tmp", "new");
    writeFileBytes(dir / "SAVE.KTQ", "old");
    std::string from = cp(dir / "new.tmp");
    std::string to = cp(dir) + "/save.ktq"; // names the existing file in another case

    // Without MOVEFILE_REPLACE_EXISTING the target, found case-blindly, blocks the move and keeps
    // its contents.
    EXPECT_FALSE(MoveFileExA(from.c_str(), to.c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(readFileBytes(dir / "SAVE.KTQ"), "old");

    EXPECT_TRUE(MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(readFileBytes(dir / "SAVE.KTQ"), "new");
    EXPECT_FALSE(fs::exists(dir / "new.tmp"));
    EXPECT_FALSE(fs::exists(dir / "save.ktq")); // replaced in place, not made beside it

    EXPECT_TRUE(DeleteFileA(to.c_str()));
    // The second delete finds nothing and says so through GetLastError.
    EXPECT_FALSE(DeleteFileA(to.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA(cp(dir).c_str())); // never a folder
}

TEST(SystemInfoTest, ModulePathIsTheRealExecutableAndCutsCleanly) {
    char buffer[4096];
    DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    ASSERT_GT(n, 0u);
    // A null module means the running executable; its cp932 path converted back must equal the
    // host's canonical path.
    EXPECT_EQ(cp932ToUtf8(buffer), fs::canonical("/proc/self/exe").string());

    char small[8];
    // Too small a buffer returns its full size with ERROR_INSUFFICIENT_BUFFER and keeps 7
    // characters plus the terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(buffer).substr(0, 7));
}

TEST(SystemInfoTest, FreeSpaceIsCountedInFourKilobyteClustersOfTheFolderWrittenTo) {
    auto dir = makeScratchDir("space");
    // A folder not made yet still succeeds and is compared with the space of the scratch folder
    // above it.
    for (std::string folder : {cp(dir), cp(dir / "not" / "made" / "yet")}) {
        SCOPED_TRACE(folder);
        DWORD sectors = 0, bytes = 0, freeClusters = 0, total = 0;
        ASSERT_TRUE(GetDiskFreeSpaceA(folder.c_str(), &sectors, &bytes, &freeClusters, &total));
        // Whatever the split between sectors and bytes, a cluster comes to 4096 bytes.
        EXPECT_EQ(sectors * bytes, 4096u);
        EXPECT_GT(total, 0u);
        EXPECT_LE(freeClusters, total);
        auto info = fs::space(dir);
        // Other programs write meanwhile, so the two readings only have to be close.
        double expected = static_cast<double>(std::min<std::uintmax_t>(info.available / 4096, 0xFFFFFFFFu));
        EXPECT_NEAR(static_cast<double>(freeClusters), expected, 262144.0);
    }
}

TEST(SystemInfoTest, TicksFollowTheBackendClockAndWrapAt32Bits) {
    auto& headless = platform::headless::backend();
    DWORD before = GetTickCount();
    headless.advanceClock(250);
    // DWORD subtraction wraps modulo 2^32, so the difference holds across a wrap of the counter.
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - before), 250u);
    // 0x100000000 ms is exactly one full turn of the 32-bit count, so the difference comes back to
    // 250.
    headless.advanceClock(0x100000000ull); // 49.7 days later the count has come round again
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - before), 250u);
}

TEST(SystemInfoTest, LocalTimeIsAPlausibleDate) {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    // Only ranges are checked, since the host clock's actual reading is not known to the test.
    EXPECT_GE(t.wYear, 2024);
    EXPECT_TRUE(t.wMonth >= 1 && t.wMonth <= 12);
    EXPECT_TRUE(t.wDay >= 1 && t.wDay <= 31);
    EXPECT_LE(t.wDayOfWeek, 6);
    EXPECT_LE(t.wHour, 23);
    EXPECT_LE(t.wMilliseconds, 999);
}

} // namespace
