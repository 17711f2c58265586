// The manifest of the data tree: the content build lists every file it made with its size and a
// fast hash, and the game compares a file with its line the first time it reads it, and again
// whenever the file was replaced or written since, so that a cut, emptied or altered file is named
// in a box before its bytes are used, and a file put right is taken again. A data folder without a
// manifest is damaged like one whose manifest cannot be read; a file the manifest does not list is
// not checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/file_api.h"

// The manifest's name in the data folder (srcpath).
inline constexpr const char* kDataManifestName = "MANIFEST.txt";

// A 64-bit hash of a file's bytes, cheap enough to run over the whole tree, fed in pieces: every
// piece but the last a whole number of 32-byte blocks.
// The sums are formed with 256-bit adds where the processor has them (AVX2), else with 128-bit ones;
// the hash is the same either way. `wide` false keeps to the 128-bit adds (for the tests of both).
class DataFileHasher {
  public:
    using Lanes = std::uint64_t __attribute__((vector_size(16)));
    static constexpr std::size_t kBlock = 2 * sizeof(Lanes);

    explicit DataFileHasher(bool wide = true);
    void add(std::span<const std::uint8_t> bytes);
    std::uint64_t finish() const;

  private:
    Lanes a_[2];
    Lanes b_[2];
    std::uint64_t size_;
    bool wide_;
};
// The hash of bytes held whole.
std::uint64_t dataFileHash(std::span<const std::uint8_t> bytes);
// The same formed with the 128-bit adds only.
std::uint64_t dataFileHashPlain(std::span<const std::uint8_t> bytes);

struct DataManifestEntry {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    // As the line gives it (the key is in lower case).
    std::string path;
};
// Keyed by the path relative to the data folder, '/'-separated, in lower case.
using DataManifest = std::map<std::string, DataManifestEntry, std::less<>>;

// One line per file: 16 hex digits of the hash, a space, the size in decimal, a space, the path.
std::string dataManifestLine(const DataManifestEntry& entry);
// The lines of a manifest, each ended by LF or CR LF; false (out empty) when any line is not of
// that form or a path holds a control character.
bool parseDataManifest(std::string_view text, DataManifest& out);
// The key a relative path is listed under.
std::string dataManifestKey(std::string_view path);
// The manifest of a data folder: a line for every regular file under it (links followed), in path
// order, but the manifest itself, the content build's mark ".made", its unfinished ".part" files
// and what lies in the folders leftOut names (relative to folder). False, with why, when the folder
// cannot be listed or a file cannot be read.
bool makeDataManifest(const std::filesystem::path& folder, std::string& text, std::string& error,
                      std::span<const std::string_view> leftOut = {});

// Compares the file (as the file layer named it when opening it for reading) with the manifest of
// the data folder: the first time in a run, and again whenever its stamp (its identity, size and
// times) no longer says it is the file compared, whether it was whole or not. A file that differs,
// cannot be read whole or is gone is reported as a data file error when that is found, once: read
// again unchanged it is not named again. A manifest that is missing or cannot be read is itself
// reported, once, and vouches for no file. A run without a data folder (srcpath empty) has no tree
// to check. False when the file differs from its line; true for a file that matches, is not
// listed, or cannot be vouched for.
[[nodiscard]] bool checkDataFileOnRead(const char* name);

// While one lives, a file opened for reading is not compared with the manifest as it opens. A
// reader that names the faults of its own file reads it first and asks the manifest
// (checkDataFileOnRead) only when it found none, so that a damaged file is named once, by
// the reader that can say what is wrong with it.
class DeferredManifestCheck {
  public:
    DeferredManifestCheck();
    ~DeferredManifestCheck();
    DeferredManifestCheck(const DeferredManifestCheck&) = delete;
    DeferredManifestCheck& operator=(const DeferredManifestCheck&) = delete;
};

// Holds every file of the manifest against its line (each compared when not compared yet, or
// changed since) before a new game or a load replaces the running game: a damaged file it would
// only read later (a picture, a map piece), or a file changed under the running game, is named
// before the game starts rather than in the middle of it. Every file found missing, unreadable or
// damaged is named once a call, in the words for what is wrong with it, and so is a manifest that
// is missing or damaged (read again first when it was changed since). A file of readByThePass (the
// names the pass gives the file layer to read) that cannot be opened goes instead to the disk
// error box naming it, while failures are not quiet: retry looks again, the other answers end the
// game. A file the game plays without (playsWithoutDataFile) never fails the call and is named in
// no box: when it is found missing or damaged and that has not been named yet, its name as shown
// (shownDataFileName) is added to *playedWithout, in the manifest's order, for the caller to name
// them all in one notice once its pass goes on. Only markFilesPlayedWithoutNamed uses a finding
// up: until then every check lists it again (a pass refused names none), and once it is named a
// check lists the file only when it is found otherwise (news; found so again, unchanged, it is
// not). A file put right meanwhile is no longer listed. 1 when nothing is wrong (or the run has no
// data folder); else 0.
int checkWholeDataTree(std::span<const std::string> readByThePass = {},
                       std::vector<std::string>* playedWithout = nullptr);
// The files of `shown` (names as checkWholeDataTree lists them) have been named to the player, in
// the notice of a pass that went on: what was found wrong with them is no longer listed.
void markFilesPlayedWithoutNamed(std::span<const std::string> shown);

// Whether the game plays on without the file listed under this key: a help page (help/), a music
// track (music/) or a movie (.avi). Missing, each is skipped where it is used (the track silent,
// the page's absence said when the manual is opened, the opening going straight to the opening
// screen, a battle's clip window not opened). A damaged movie is not refused here: the opening
// movie, opened through MciDevice, is first held against its line (and named, once), and then
// both it and a battle's clip are left to the movie device's own open, which reads the file whole
// and checks its chunks and every frame. A file that does not read as a movie is refused there and
// nothing of it is shown (the opening movie ends as it opens; a battle's clip window opens without
// a picture and closes with its shot); one that still reads as a movie (a frame's colours changed,
// say) plays as it is.
bool playsWithoutDataFile(std::string_view key);

// The clock (nanoseconds since the epoch) and the stamps of files the check goes by, replaced by
// tests; null puts the system's back.
void setDataFileClock(std::int64_t (*nowNs)());
void setDataFileStamper(platform::FileStamp (*stamper)(const std::string& path));

// What the manifest of the data folder says of a file, by its path relative to the folder
// ("game/UNITDATA.KTQ", in any letter case): Listed, with its size in *size when asked, or
// NotListed; NoTree when the run has no data folder. A manifest that is missing or damaged lists
// nothing (it is reported as when a file is first read).
enum class DataFileListing : std::uint8_t { NoTree, NotListed, Listed };
DataFileListing findListedDataFile(std::string_view path, std::uint64_t* size = nullptr);
// The same of a file of the game folder as the game names it (cp932, "UNITDATA.KTQ").
DataFileListing findListedGameFile(std::string_view cp932Name, std::uint64_t* size = nullptr);
// The files the manifest lists in a folder of the data tree ("game/"), with a name ending in the
// extension (".scn", in any letter case): their names within the folder, as their lines give them,
// in the manifest's order. Empty without a readable manifest.
std::vector<std::string> listedDataFilesIn(std::string_view folder, std::string_view extension);
