// The data tree's manifest: its lines, and the check of each file the first time the game reads it,
// with the file named by its path in the data folder.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/message_box.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(DataManifestLines, ReadBackAndRefuseAnyOtherForm) {
    const DataManifestEntry entry{12, 0x0123456789abcdefull, "game/Ab c.KTQ"};
    const std::string line = dataManifestLine(entry);
    EXPECT_EQ(line, "0123456789abcdef 12 game/Ab c.KTQ\n");
    DataManifest manifest;
    ASSERT_TRUE(parseDataManifest(line + "0000000000000001 0 game/x\n", manifest));
    ASSERT_EQ(manifest.size(), 2u);
    const DataManifestEntry& read = manifest.at("game/ab c.ktq");
    EXPECT_EQ(read.size, 12u);
    EXPECT_EQ(read.hash, entry.hash);
    EXPECT_EQ(read.path, entry.path);

    // Lines ended CR LF (the manifest passed through a tool that writes them) read as written.
    std::string crlf = line + "0000000000000001 0 game/x\n";
    for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.insert(at, "\r");
    DataManifest fromCrlf;
    ASSERT_TRUE(parseDataManifest(crlf, fromCrlf)) << crlf;
    ASSERT_EQ(fromCrlf.size(), manifest.size());
    for (const auto& [key, read] : manifest) {
        ASSERT_EQ(fromCrlf.count(key), 1u) << key;
        EXPECT_EQ(fromCrlf.at(key).path, read.path);
        EXPECT_EQ(fromCrlf.at(key).size, read.size);
        EXPECT_EQ(fromCrlf.at(key).hash, read.hash);
    }

    for (const char* bad :
         {"", "0123456789abcdef 12 game/a", "0123456789abcde 12 game/a\n", "0123456789abcdefg 12 game/a\n",
          "0123456789abcdef -1 game/a\n", "0123456789abcdef 12\n", "0123456789abcdef 12 \n",
          "0123456789abcdef  game/a\n", "0123456789abcdef 1 game/a\n0123456789abcdef 1 GAME/A\n",
          "0123456789abcdef 12 game/a\r\r\n", "0123456789abcdef 12 game/\ra\n", "0123456789abcdef 12 \r\n",
          "0123456789abcdef 12 game/a\r"}) {
        EXPECT_FALSE(parseDataManifest(bad, manifest)) << bad;
        EXPECT_TRUE(manifest.empty()) << bad;
    }
}

// The hash is a function of the bytes alone, the same on every machine and whichever way the
// sums are formed (the wide vector path or the plain one): manifests made by one build are read by
// another. The figures are those the content build has written into every manifest so far.
TEST(DataManifestHash, HashesAreTheManifestsFiguresWholeOrInPiecesOnEitherPath) {
    struct Case {
        std::size_t size;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {0, 0x880949c8382edb49ull},    {1, 0x830cf305c20c690bull},    {31, 0x81ec065b9b9931dfull},
        {32, 0x31327f74874f5dbeull},   {33, 0x16a755a310635ef7ull},   {100, 0x7f8b27d2d0365efdull},
        {1000, 0x5e7e0677479bacddull}, {4099, 0x85bc3deef767bc35ull}, {70001, 0x152b06e9b5b97c66ull}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<std::uint8_t> bytes(c.size);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8) * 7 + 3);
        const std::span<const std::uint8_t> all(bytes);
        EXPECT_EQ(dataFileHash(all), c.hash) << std::hex << dataFileHash(all);
        EXPECT_EQ(dataFileHashPlain(all), c.hash);
        // In pieces of whole blocks, as the file check reads, the last one shorter.
        DataFileHasher pieces;
        for (std::size_t at = 0; at < bytes.size(); at += 4096)
            pieces.add(all.subspan(at, std::min<std::size_t>(4096, bytes.size() - at)));
        EXPECT_EQ(pieces.finish(), c.hash);
    }
}

TEST(DataManifestHash, EveryOneByteChangeAndEveryCutChangesTheHash) {
    std::string bytes(70, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 37);
    const std::uint64_t whole = dataFileHash(bytesOf(bytes));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        EXPECT_NE(dataFileHash(bytesOf(changed)), whole) << i;
        EXPECT_NE(dataFileHash(bytesOf(bytes.substr(0, i))), whole) << i;
    }
    // A file of zeros cut at a word's end is not the longer one.
    EXPECT_NE(dataFileHash(bytesOf(std::string(8, '\0'))), dataFileHash(bytesOf(std::string(16, '\0'))));
}

// A data folder of two files, one listed; the checks run as the game reads them.
class DataManifestCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = qorv::test::makeScratchDir("data_manifest");
        fs::create_directories(dir_ / "game");
        qorv::test::writeFileBytes(dir_ / "game/LISTED.KTQ", kListed);
        qorv::test::writeFileBytes(dir_ / "game/other.ktq", "not listed");
        writeManifest(dataManifestLine({kListed.size(), dataFileHash(bytesOf(kListed)), "game/LISTED.KTQ"}));
        src_ = std::make_unique<qorv::test::EnvGuard>("QORV_SRCPATH", dir_.c_str());
        qorv::test::freshHeadless();
        readInstallPaths();
    }
    void TearDown() override {
        src_.reset();
        readInstallPaths();
    }
    void writeManifest(const std::string& text) {
        qorv::test::writeFileBytes(dir_ / kDataManifestName, text);
    }
    // A new run of the game over the same folder: what the last one compared is forgotten.
    void restart() {
        qorv::test::resetProgramState();
        ::setenv("QORV_SRCPATH", dir_.c_str(), 1);
        readInstallPaths();
    }
    // Reads the file the way the loaders do, by the name they give it.
    static void read(const char* name) {
        HANDLE file = nullptr;
        ASSERT_EQ(openDataFile(&file, name, 0), 1) << name;
        EXPECT_EQ(closeDataFile(file), 1);
    }

    const std::string kListed = "the listed file's bytes";
    fs::path dir_;
    std::unique_ptr<qorv::test::EnvGuard> src_;
};

// A file that differs is named when a read finds it so, once however often it is read; the whole
// tree's check (a new game or a load) names it again, once a check, until it is put right.
TEST_F(DataManifestCheckTest, AFileThatDiffersIsNamedOnceWhenReadAndOnceAtEachTreesCheck) {
    read("LISTED.KTQ");
    read("other.ktq");
    EXPECT_TRUE(qorv::test::reportedErrors().empty())
        << ::testing::PrintToString(qorv::test::reportedErrors());
    EXPECT_EQ(checkWholeDataTree(), 1);
    EXPECT_EQ(dataFileErrorCount(), 0);

    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    std::string flipped = kListed;
    flipped[3] = 'X';
    for (const Case& c :
         {Case{"a byte changed", flipped, "game/LISTED.KTQ: データファイルが壊れています\n"},
          Case{"cut", kListed.substr(0, 8), "game/LISTED.KTQ: データファイルの長さが不正です\n"},
          Case{"empty", "", "game/LISTED.KTQ: データファイルの長さが不正です\n"}}) {
        SCOPED_TRACE(c.what);
        restart();
        qorv::test::writeFileBytes(dir_ / "game/LISTED.KTQ", c.bytes);
        read("LISTED.KTQ");
        read((dir_ / "game/listed.ktq").c_str()); // the same file by another name: reported once
        EXPECT_EQ(qorv::test::reportedErrors(), std::vector<std::string>{c.error});
        EXPECT_EQ(dataFileErrorCount(), 1);
        EXPECT_EQ(checkWholeDataTree(), 0) << "a damaged file stays damaged";
        EXPECT_EQ(checkWholeDataTree(), 0);
        EXPECT_EQ(qorv::test::reportedErrors(), (std::vector<std::string>{c.error, c.error, c.error}));
        read("LISTED.KTQ");
        EXPECT_EQ(qorv::test::reportedErrors().size(), 3u) << "a read of the same file names it no more";
        // Put right, it serves the next check without a new run.
        qorv::test::writeFileBytes(dir_ / "game/LISTED.KTQ", kListed);
        EXPECT_EQ(checkWholeDataTree(), 1);
        read("LISTED.KTQ");
        EXPECT_EQ(qorv::test::reportedErrors().size(), 3u);
    }
}

// The files a run has not read are held against the manifest when a new game or a load asks. One
// that the pass reads and that cannot be opened (a folder in its place, gone) goes to the disk error
// box that names it, whether the run read it before or not: abort ends the game with its fatal
// message; retry looks again, and a file there by then is compared and nothing is reported. While
// failures are quiet no box asks: the file is named for what is wrong with it, as is one that the
// pass does not read, box or not, so that nothing ends the game over a file it does not need.
TEST_F(DataManifestCheckTest, AFileThePassReadsThatCannotBeOpenedAsksToRetryAnyOtherIsNamed) {
    const std::vector<std::string> readByThePass = {"LISTED.KTQ"};
    struct Case {
        const char* what;
        bool readBefore;
        std::function<void(const fs::path&)> damage;
        const char* words; // when the pass does not read it
    };
    const Case cases[] = {
        {"a folder in its place", false,
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directories(file);
         },
         "読み込めません"},
        {"gone", false, [](const fs::path& file) { fs::remove(file); }, "ファイルがありません"},
        {"gone after the run read it", true, [](const fs::path& file) { fs::remove(file); },
         "ファイルがありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                if (c.readBefore) read("LISTED.KTQ");
                c.damage(dir_ / "game/LISTED.KTQ");
                qorv::test::freshHeadless().queueMessageBoxAnswer(IDABORT);
                qorv::test::printShownBoxesAtExit();
                (void)checkWholeDataTree(readByThePass);
            },
            ::testing::ExitedWithCode(255),
            "boxes: デイスクエラー: game/LISTED\\.KTQ \\| エラー: "
            "もうしわけありません。ゲームを強制終了します\n");
        // The run that ended was another process, on the same folder.
        fs::remove_all(dir_ / "game/LISTED.KTQ");
        qorv::test::writeFileBytes(dir_ / "game/LISTED.KTQ", kListed);
        // Not read by the pass, or read while quiet: named, no box.
        for (const bool quiet : {false, true}) {
            restart();
            if (c.readBefore) read("LISTED.KTQ");
            c.damage(dir_ / "game/LISTED.KTQ");
            {
                std::optional<QuietDiskErrors> quietly;
                if (quiet) quietly.emplace();
                EXPECT_EQ(checkWholeDataTree(quiet ? readByThePass : std::vector<std::string>{}), 0);
            }
            EXPECT_EQ(qorv::test::reportedErrors(),
                      std::vector<std::string>{std::string("game/LISTED.KTQ: ") + c.words + "\n"});
            EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"ERROR"});
            fs::remove_all(dir_ / "game/LISTED.KTQ");
            qorv::test::writeFileBytes(dir_ / "game/LISTED.KTQ", kListed);
        }
        restart();
    }
    // The player puts the file back while the box stands and answers retry: the file is looked for
    // again, compared, and found whole.
    fs::remove(dir_ / "game/LISTED.KTQ");
    qorv::test::freshHeadless().queueMessageBoxAnswer(
        IDRETRY, [this] { qorv::test::writeFileBytes(dir_ / "game/LISTED.KTQ", kListed); });
    EXPECT_EQ(checkWholeDataTree(readByThePass), 1);
    EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"デイスクエラー"});
    EXPECT_EQ(qorv::test::reportedErrors(), std::vector<std::string>{"game/LISTED.KTQ"}) << "the box alone";
    EXPECT_EQ(dataFileErrorCount(), 0);
}

// A file compared whole and then changed under the running game (new bytes of the same size, or
// another file put in its place) is compared again when it is read again or the whole tree is
// checked, and named once by each (the read, then the check); a file put back as it was is whole
// again.
TEST_F(DataManifestCheckTest, AFileChangedAfterItWasComparedIsComparedAgain) {
    std::string flipped = kListed;
    flipped[5] = 'X';
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        bool readAgain;    // else the whole tree is checked
        const char* error; // null: whole
    };
    const Case cases[] = {
        {"new bytes of its size, read again",
         [&flipped](const fs::path& file) { qorv::test::writeFileBytes(file, flipped); }, true,
         "game/LISTED.KTQ: データファイルが壊れています\n"},
        {"new bytes of its size, at the whole tree's check",
         [&flipped](const fs::path& file) { qorv::test::writeFileBytes(file, flipped); }, false,
         "game/LISTED.KTQ: データファイルが壊れています\n"},
        {"another file in its place, cut",
         [this](const fs::path& file) {
             qorv::test::writeFileBytes(dir_ / "new.ktq", kListed.substr(0, 4));
             fs::rename(dir_ / "new.ktq", file);
         },
         false, "game/LISTED.KTQ: データファイルの長さが不正です\n"},
        {"another file in its place, of the same bytes",
         [this](const fs::path& file) {
             qorv::test::writeFileBytes(dir_ / "new.ktq", kListed);
             fs::rename(dir_ / "new.ktq", file);
         },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        qorv::test::writeFileBytes(dir_ / "game/LISTED.KTQ", kListed);
        read("LISTED.KTQ");
        ASSERT_EQ(checkWholeDataTree(), 1);
        c.change(dir_ / "game/LISTED.KTQ");
        if (c.readAgain) read("LISTED.KTQ");
        EXPECT_EQ(checkWholeDataTree(), c.error == nullptr ? 1 : 0);
        read("LISTED.KTQ");
        if (c.error == nullptr) {
            EXPECT_TRUE(qorv::test::reportedErrors().empty())
                << ::testing::PrintToString(qorv::test::reportedErrors());
        } else {
            const std::vector<std::string> named(c.readAgain ? 2 : 1, c.error);
            EXPECT_EQ(qorv::test::reportedErrors(), named);
        }
    }
}

// What tells the check that a file is no longer the one it compared: its stamp (identity, size and
// times), once the file had settled. A file whose times are within the file system's clock of the
// comparison may change again without its stamp showing it, so it is compared whenever it is
// asked for until it has settled; one that settled is compared again only when its stamp changes.
// The clock and the times are the test's own, so that "settled" does not wait for real seconds.
std::int64_t gClockNs = 0;
constexpr std::int64_t kWrittenNs = 1'000'000'000'000'000'000;
platform::FileStamp stampAtFixedTimes(const std::string& path) {
    platform::FileStamp stamp = platform::fileStamp(path);
    stamp.modifiedNs = stamp.changedNs = kWrittenNs;
    return stamp;
}

TEST_F(DataManifestCheckTest, AFileIsComparedAgainUntilItSettledAndThenWhenItsStampChanges) {
    std::string flipped = kListed;
    flipped[5] = 'X';
    struct Case {
        const char* what;
        std::int64_t sinceWritten; // how long after its last write the file is compared
        bool replaced;             // the new bytes in another file put in its place; else written over
        bool seen;                 // whether the change is found
    };
    const Case cases[] = {
        {"written over at once, its stamp the same", 1'000'000'000, false, true},
        {"written over once settled, its stamp the same", 3'000'000'000, false, false},
        {"another file in its place once settled", 3'000'000'000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        qorv::test::writeFileBytes(dir_ / "game/LISTED.KTQ", kListed);
        gClockNs = kWrittenNs + c.sinceWritten;
        setDataFileClock([] { return gClockNs; });
        setDataFileStamper(stampAtFixedTimes);
        ASSERT_EQ(checkWholeDataTree(), 1);
        if (c.replaced) {
            qorv::test::writeFileBytes(dir_ / "new.ktq", flipped);
            fs::rename(dir_ / "new.ktq", dir_ / "game/LISTED.KTQ");
        } else {
            std::FILE* file = std::fopen((dir_ / "game/LISTED.KTQ").c_str(), "r+b");
            ASSERT_NE(file, nullptr);
            std::fputs(flipped.c_str(), file);
            std::fclose(file);
        }
        EXPECT_EQ(checkWholeDataTree(), c.seen ? 0 : 1);
        if (c.seen) {
            EXPECT_EQ(qorv::test::reportedErrors(),
                      std::vector<std::string>{"game/LISTED.KTQ: データファイルが壊れています\n"});
        }
    }
    setDataFileClock(nullptr);
    setDataFileStamper(nullptr);
}

// A help page or a music track missing or damaged fails no check of the tree and is named in no
// box: every check lists it, as a pass refused names it to no one, until it is marked as named (by
// the notice of a pass that went on). Then it is listed again only when it is found otherwise, and
// not at all once it is put right. The same whether the file settled before the checks (compared
// again only when its stamp changes) or not (compared at every check).
TEST_F(DataManifestCheckTest, AFileTheGamePlaysWithoutIsListedUntilNamedThenOnlyWhenFoundOtherwise) {
    const std::string page = "<p>the page</p>";
    const std::string track = "the track's bytes";
    fs::create_directories(dir_ / "help");
    fs::create_directories(dir_ / "music");
    writeManifest(dataManifestLine({kListed.size(), dataFileHash(bytesOf(kListed)), "game/LISTED.KTQ"}) +
                  dataManifestLine({page.size(), dataFileHash(bytesOf(page)), "help/page.html"}) +
                  dataManifestLine({track.size(), dataFileHash(bytesOf(track)), "music/track.ogg"}));
    // The file's new bytes put in its place (another file, made while the old one is there, so
    // that its stamp tells), or none.
    const auto put = [this](const char* name, const std::optional<std::string>& bytes) {
        if (!bytes) {
            fs::remove(dir_ / name);
            return;
        }
        qorv::test::writeFileBytes(dir_ / "new", *bytes);
        fs::rename(dir_ / "new", dir_ / name);
    };
    struct Case {
        const char* what;
        const char* name;
        std::string whole;
        std::int64_t sinceWritten;
        std::optional<std::string> damaged; // none: gone
        std::optional<std::string> damagedAgain;
    };
    const Case cases[] = {
        {"a help page gone, then cut", "help/page.html", page, 1'000'000'000, std::nullopt,
         page.substr(0, 3)},
        {"a track damaged at once, then gone", "music/track.ogg", track, 1'000'000'000, track + "x",
         std::nullopt},
        {"a track damaged once settled, then cut", "music/track.ogg", track, 3'000'000'000,
         "X" + track.substr(1), track.substr(0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("help/page.html", page);
        put("music/track.ogg", track);
        restart();
        gClockNs = kWrittenNs + c.sinceWritten;
        setDataFileClock([] { return gClockNs; });
        setDataFileStamper(stampAtFixedTimes);
        const auto listed = [] {
            std::vector<std::string> names;
            EXPECT_EQ(checkWholeDataTree({}, &names), 1);
            return names;
        };
        EXPECT_TRUE(listed().empty());
        put(c.name, c.damaged);
        const std::vector<std::string> once = {c.name};
        EXPECT_EQ(listed(), once);
        EXPECT_EQ(listed(), once) << "listed again before it was named";
        markFilesPlayedWithoutNamed(once);
        EXPECT_TRUE(listed().empty()) << "listed again once named";
        put(c.name, c.damagedAgain);
        EXPECT_EQ(listed(), once) << "not listed when found otherwise";
        put(c.name, c.whole);
        EXPECT_TRUE(listed().empty()) << "listed once put right";
        EXPECT_TRUE(qorv::test::reportedErrors().empty())
            << ::testing::PrintToString(qorv::test::reportedErrors());
    }
    setDataFileClock(nullptr);
    setDataFileStamper(nullptr);
}

// A manifest that is missing, or there but not of its form, cannot vouch for any file: it is itself
// the error, named once however many files are read after it, and again at each check of the whole
// tree until it is put back. The content build writes one into every tree and the install copies
// it, so a tree without one has lost it.
TEST_F(DataManifestCheckTest, AMissingOrDamagedManifestIsNamedOnceWhenReadAndAtEachTreesCheck) {
    struct Case {
        const char* what;
        const char* manifest; // null: none
        const char* error;
    };
    for (const Case& c : {Case{"not of its form", "0123 not a manifest\n", "データファイルが壊れています"},
                          Case{"empty", "", "データファイルが壊れています"},
                          Case{"missing", nullptr, "ファイルがありません"}}) {
        SCOPED_TRACE(c.what);
        restart();
        if (c.manifest != nullptr)
            writeManifest(c.manifest);
        else
            fs::remove(dir_ / kDataManifestName);
        read("LISTED.KTQ");
        read("other.ktq");
        const std::string named = std::string(kDataManifestName) + ": " + c.error + "\n";
        EXPECT_EQ(qorv::test::reportedErrors(), std::vector<std::string>{named});
        EXPECT_EQ(checkWholeDataTree(), 0);
        EXPECT_EQ(checkWholeDataTree(), 0);
        EXPECT_EQ(qorv::test::reportedErrors(), (std::vector<std::string>{named, named, named}));
        writeManifest(dataManifestLine({kListed.size(), dataFileHash(bytesOf(kListed)), "game/LISTED.KTQ"}));
        EXPECT_EQ(checkWholeDataTree(), 1) << "the manifest put back";
        EXPECT_EQ(qorv::test::reportedErrors().size(), 3u);
    }
}

// The manifest with CR LF line ends vouches for its files as the one written: a whole file is
// not reported, a changed one is.
TEST_F(DataManifestCheckTest, AManifestWithCrLfLineEndsChecksItsFiles) {
    std::string manifest =
        dataManifestLine({kListed.size(), dataFileHash(bytesOf(kListed)), "game/LISTED.KTQ"});
    manifest.insert(manifest.size() - 1, "\r");
    writeManifest(manifest);
    restart();
    read("LISTED.KTQ");
    EXPECT_EQ(checkWholeDataTree(), 1);
    EXPECT_TRUE(qorv::test::reportedErrors().empty())
        << ::testing::PrintToString(qorv::test::reportedErrors());

    qorv::test::writeFileBytes(dir_ / "game/LISTED.KTQ", "anything else");
    restart();
    EXPECT_EQ(checkWholeDataTree(), 0);
    EXPECT_EQ(qorv::test::reportedErrors(),
              std::vector<std::string>{"game/LISTED.KTQ: データファイルの長さが不正です\n"});
}

} // namespace
