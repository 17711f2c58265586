#include "shell/data_manifest.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/state_resets.h"

namespace {

enum class ManifestState { NotRead, Absent, Damaged, Read };

// What is wrong with a file held against its line.
enum class Problem : std::uint8_t { None, Missing, Unreadable, Length, Content };

const char* problemWords(Problem problem) {
    switch (problem) {
    case Problem::None:
        break;
    case Problem::Missing:
        return "ファイルがありません";
    case Problem::Unreadable:
        return "読み込めません";
    case Problem::Length:
        return "データファイルの長さが不正です";
    case Problem::Content:
        return "データファイルが壊れています";
    }
    return "";
}

// A file compared with its line: its stamp when it was, whether that stamp can tell a later change
// (the file had not changed in the seconds before: the file system's clock is coarser than two
// writes can be apart), what was wrong with it, and whether that has been named to the player (in
// a box, or in the notice of a pass that went on). A file is compared again once its stamp no
// longer says it is the file compared, whole or not: a damaged file put right, or a whole one
// changed, is seen for what it is now.
struct Compared {
    platform::FileStamp stamp;
    bool settled = false;
    Problem problem = Problem::None;
    bool named = false;
};

struct ManifestCheck {
    ManifestState state = ManifestState::NotRead;
    // The manifest's own stamp when it was read, and what was wrong with it: a manifest put back
    // is read again.
    platform::FileStamp manifestStamp;
    Problem manifestProblem = Problem::None;
    DataManifest manifest;
    // The on-disk data folder, ending in '/'.
    std::string folder;
    // Names already opened, so that a file read often is looked up once, each with its key in the
    // manifest (empty for a file the manifest does not vouch for).
    std::map<std::string, std::string, std::less<>> opened;
    // Keys already compared: the file as it was then, and what was wrong with it.
    std::map<std::string, Compared, std::less<>> compared;
};

ManifestCheck gCheck;
// How many DeferredManifestCheck are alive.
int gDeferred = 0;
// The clock and the stamps the check goes by; null: the system's.
std::int64_t (*gClock)() = nullptr;
platform::FileStamp (*gStamper)(const std::string& path) = nullptr;
const StateReset kStateReset(ResetStage::Values, [] {
    gCheck = ManifestCheck{};
    gDeferred = 0;
    gClock = nullptr;
    gStamper = nullptr;
});

platform::FileStamp stampOf(const std::string& path) {
    return (gStamper != nullptr ? gStamper : platform::fileStamp)(path);
}

std::int64_t nowNs() {
    if (gClock != nullptr) return gClock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whether a file stamped so had settled: no change in the last seconds before now (the file
// system's clock is coarser than two writes can be apart).
bool settledStamp(const platform::FileStamp& stamp) {
    constexpr std::int64_t kSettleNs = 2'000'000'000;
    return stamp.exists && nowNs() - std::max(stamp.modifiedNs, stamp.changedNs) > kSettleNs;
}

// The hashes of files read whole, by path, with the stamp they were read at: a file is hashed again
// only when it is another file or changed. The hash is a plain function of the bytes, so this
// outlives the reset above on purpose: the tests, which reset before every case, would else read
// the whole tree again for each new game and load.
struct KnownHash {
    platform::FileStamp stamp;
    std::uint64_t hash = 0;
};
std::map<std::string, KnownHash, std::less<>> gKnownHashes;

// The file's size and hash; false when it is no regular file that can be read whole. The stamp is
// the file's, taken before it is read; a file changed in the last seconds is read again whatever its
// stamp says.
bool hashFile(const std::string& path, const platform::FileStamp& stamp, std::uint64_t& size,
              std::uint64_t& hash) {
    const bool settled = settledStamp(stamp);
    const auto known = gKnownHashes.find(path);
    if (settled && known != gKnownHashes.end() && known->second.stamp == stamp) {
        size = stamp.size;
        hash = known->second.hash;
        return true;
    }
    // Read in pieces into one buffer that is never cleared first: the tree is some tens of
    // megabytes. Only a regular file is opened (a named pipe would wait for a writer).
    std::error_code ec;
    if (!stamp.exists || !std::filesystem::is_regular_file(path, ec)) return false;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    // Unbuffered: each piece goes straight from the file into the one buffer.
    std::setvbuf(in, nullptr, _IONBF, 0);
    static constexpr std::size_t kPiece = 64 * 1024;
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kPiece);
    DataFileHasher hasher;
    std::uint64_t read = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.get(), 1, kPiece, in);
        hasher.add(std::span<const std::uint8_t>(buffer.get(), got));
        read += got;
        if (got < kPiece) break;
    }
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return false;
    size = read;
    hash = hasher.finish();
    if (settled && stamp.size == size) gKnownHashes[path] = KnownHash{stamp, hash};
    return true;
}

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}

// The manifest's name as the game names it (under srcpath, cp932).
std::string manifestName() {
    return joinDataPath(getSrcPath(), kDataManifestName);
}

void nameManifest(Problem problem) {
    reportDataFileError(manifestName(), sj(problemWords(problem)));
}

// Reads the manifest; one that is missing or damaged is named.
void readManifest() {
    gCheck.state = ManifestState::Absent;
    const std::string folder = getSrcPath();
    if (folder.empty()) return;
    gCheck.folder = platform::resolvePath(folder.c_str());
    if (gCheck.folder.empty() || gCheck.folder.back() != '/') gCheck.folder += '/';
    const std::string path = platform::resolvePath(manifestName().c_str());
    gCheck.manifestStamp = stampOf(path);
    gCheck.manifest.clear();
    gCheck.compared.clear();
    std::vector<std::uint8_t> bytes;
    Problem problem = Problem::None;
    if (!platform::readWholeFile(path, bytes)) {
        // The content build writes one into every tree and the install copies it: a tree without
        // one has lost it, and no file of it can be vouched for.
        problem = gCheck.manifestStamp.exists ? Problem::Unreadable : Problem::Missing;
    } else if (!parseDataManifest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                  gCheck.manifest)) {
        problem = Problem::Content;
    }
    if (problem != Problem::None) {
        gCheck.state = ManifestState::Damaged;
        gCheck.manifestProblem = problem;
        nameManifest(problem);
        return;
    }
    gCheck.state = ManifestState::Read;
}

// The manifest as a pass that starts a game needs it: read the first time, and read again when it
// was missing or damaged and is no longer the file found so (the player put it back). One that
// is still missing or damaged is named, once.
void lookAtManifest() {
    if (gCheck.state == ManifestState::NotRead) {
        readManifest();
        return;
    }
    if (gCheck.state != ManifestState::Damaged) return;
    const platform::FileStamp stamp = stampOf(platform::resolvePath(manifestName().c_str()));
    if (stamp == gCheck.manifestStamp && settledStamp(stamp))
        nameManifest(gCheck.manifestProblem);
    else
        readManifest();
}

// The manifest's key of a file as the file layer names it when opening it for reading; empty for
// a file outside the data folder.
std::string keyOfOpenedName(const std::string& name) {
    const std::string path = platform::resolvePath(name.c_str());
    if (path.size() > gCheck.folder.size() && path.compare(0, gCheck.folder.size(), gCheck.folder) == 0)
        return dataManifestKey(std::string_view(path).substr(gCheck.folder.size()));
    return {};
}

// What becomes of a listed file that cannot be opened (gone, or a folder or a named pipe in its
// place): named like any other fault, or sent to the disk error box naming it, as the file layer
// sends one (retry looks again, the box's other answers end the game).
enum class Unopened : std::uint8_t { Named, AskToRetry };
// Whether a fault found again in a file unchanged since is named again, or only when it is news.
enum class Naming : std::uint8_t { WhenNews, EveryTime };

// The name the game gives a listed file: under srcpath, in cp932 (the manifest lists it as it lies
// on disk).
std::string gameNameOf(const DataManifestEntry& entry) {
    return joinDataPath(getSrcPath(), utf8ToCp932(entry.path));
}

// Compares a listed file with its line when it was not compared yet, or its stamp no longer says it
// is the file compared; false when something is wrong with it. What is wrong is named by the file's
// path in the data folder when it is found (a file found so again, unchanged, is not named twice),
// and with Naming::EveryTime whenever it is asked. With `found`, a file found wrong is not named in
// a box: its shown name is added there as long as what is wrong with it has not been named (news,
// or found so before by a pass that was refused), for the caller's notice.
bool compareWithManifest(const std::string& key, const DataManifestEntry& entry, Unopened unopened,
                         Naming naming, std::vector<std::string>* found = nullptr) {
    const std::string path = gCheck.folder + entry.path;
    const std::string name = gameNameOf(entry);
    Compared compared;
    compared.stamp = stampOf(path);
    const auto known = gCheck.compared.find(key);
    if (known != gCheck.compared.end() && known->second.settled && compared.stamp == known->second.stamp) {
        const Problem problem = known->second.problem;
        if (problem != Problem::None && found != nullptr) {
            if (!known->second.named) found->push_back(shownDataFileName(name));
        } else if (problem != Problem::None && naming == Naming::EveryTime) {
            reportDataFileError(name, sj(problemWords(problem)));
        }
        return problem == Problem::None;
    }
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool read = hashFile(path, compared.stamp, size, hash);
    if (!read && unopened == Unopened::AskToRetry) {
        // The open compares nothing itself; once it opens, the file is read again here.
        const DeferredManifestCheck deferred;
        HANDLE file = nullptr;
        if (openDataFile(&file, name.c_str(), 0) == 1) {
            (void)closeDataFile(file); // opened for reading: its close cannot fail
            compared.stamp = stampOf(path);
            read = hashFile(path, compared.stamp, size, hash);
        }
    }
    compared.settled = settledStamp(compared.stamp);
    if (!read)
        compared.problem = compared.stamp.exists ? Problem::Unreadable : Problem::Missing;
    else if (size != entry.size)
        compared.problem = Problem::Length;
    else if (hash != entry.hash)
        compared.problem = Problem::Content;
    // The same finding of the same file is no news: a file read often while it settles is named once.
    const bool news = known == gCheck.compared.end() || known->second.problem != compared.problem ||
                      !(known->second.stamp == compared.stamp);
    compared.named = !news && known->second.named;
    if (compared.problem != Problem::None) {
        if (found != nullptr) {
            if (!compared.named) found->push_back(shownDataFileName(name));
        } else if (news || naming == Naming::EveryTime) {
            reportDataFileError(name, sj(problemWords(compared.problem)));
            compared.named = true;
        }
    }
    gCheck.compared[key] = compared;
    return compared.problem == Problem::None;
}

bool hexDigits(std::string_view text, std::uint64_t& out) {
    if (text.size() != 16) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

using Lanes = DataFileHasher::Lanes;
constexpr std::size_t kBlock = DataFileHasher::kBlock;

// Two running sums in each 64-bit lane (a Fletcher sum): a change of any one word always changes
// the first sum, and a word moved elsewhere the second. n is a whole number of blocks.
void sumBlocks(const std::uint8_t* p, std::size_t n, Lanes (&a)[2], Lanes (&b)[2]) {
    Lanes a0 = a[0], a1 = a[1], b0 = b[0], b1 = b[1];
    for (std::size_t i = 0; i < n; i += kBlock) {
        Lanes w0, w1;
        std::memcpy(&w0, p + i, sizeof w0);
        std::memcpy(&w1, p + i + sizeof w0, sizeof w1);
        a0 += w0;
        b0 += a0;
        a1 += w1;
        b1 += a1;
    }
    a[0] = a0;
    a[1] = a1;
    b[0] = b0;
    b[1] = b1;
}

#if defined(__x86_64__)
// The same sums with a block's two lane pairs in one 256-bit register, four blocks a turn: about
// a tenth of an instruction a byte, so that the whole tree can be held against the manifest at a
// new game without weighing on it.
__attribute__((target("avx2"))) void sumBlocksAvx2(const std::uint8_t* p, std::size_t n, Lanes (&a)[2],
                                                   Lanes (&b)[2]) {
    using Wide = std::uint64_t __attribute__((vector_size(32)));
    Wide sum, sums;
    std::memcpy(&sum, a, sizeof sum);
    std::memcpy(&sums, b, sizeof sums);
    std::size_t i = 0;
    for (; i + 4 * kBlock <= n; i += 4 * kBlock) {
        Wide w0, w1, w2, w3;
        std::memcpy(&w0, p + i, sizeof w0);
        std::memcpy(&w1, p + i + kBlock, sizeof w1);
        std::memcpy(&w2, p + i + 2 * kBlock, sizeof w2);
        std::memcpy(&w3, p + i + 3 * kBlock, sizeof w3);
        const Wide s1 = sum + w0;
        const Wide s2 = s1 + w1;
        const Wide s3 = s2 + w2;
        sum = s3 + w3;
        sums += (s1 + s2) + (s3 + sum);
    }
    for (; i < n; i += kBlock) {
        Wide w;
        std::memcpy(&w, p + i, sizeof w);
        sum += w;
        sums += sum;
    }
    std::memcpy(a, &sum, sizeof sum);
    std::memcpy(b, &sums, sizeof sums);
}
#endif

} // namespace

DataFileHasher::DataFileHasher(bool wide) : a_{}, b_{}, size_(0), wide_(wide) {}

void DataFileHasher::add(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    const std::size_t n = bytes.size() / kBlock * kBlock;
#if defined(__x86_64__)
    if (wide_ && __builtin_cpu_supports("avx2"))
        sumBlocksAvx2(p, n, a_, b_);
    else
        sumBlocks(p, n, a_, b_);
#else
    sumBlocks(p, n, a_, b_);
#endif
    size_ += n;
    if (n != bytes.size()) {
        // The last bytes, padded with zeros: only the final piece of a file may end off a block.
        std::uint8_t last[kBlock] = {};
        std::memcpy(last, p + n, bytes.size() - n);
        add(last);
        size_ -= kBlock - (bytes.size() - n);
    }
}

std::uint64_t DataFileHasher::finish() const {
    std::uint64_t h = mix(size_ ^ 0x9E3779B97F4A7C15ull);
    for (const Lanes& lanes : {a_[0], a_[1], b_[0], b_[1]})
        for (int k = 0; k < 2; ++k)
            h = mix(h ^ lanes[k]) * 0xFF51AFD7ED558CCDull;
    return mix(h);
}

std::uint64_t dataFileHash(std::span<const std::uint8_t> bytes) {
    DataFileHasher hasher;
    hasher.add(bytes);
    return hasher.finish();
}

std::uint64_t dataFileHashPlain(std::span<const std::uint8_t> bytes) {
    DataFileHasher hasher(false);
    hasher.add(bytes);
    return hasher.finish();
}

std::string dataManifestKey(std::string_view path) {
    std::string key(path);
    for (char& c : key) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::string dataManifestLine(const DataManifestEntry& entry) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(entry.hash));
    std::string line = hash;
    line += ' ';
    line += std::to_string(entry.size);
    line += ' ';
    line += entry.path;
    line += '\n';
    return line;
}

bool parseDataManifest(std::string_view text, DataManifest& out) {
    out.clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) break; // every line ends in a line feed
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // A manifest passed through a tool that writes CR LF reads as the one written.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        DataManifestEntry entry;
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos || !hexDigits(line.substr(0, space), entry.hash)) break;
        line.remove_prefix(space + 1);
        const std::size_t space2 = line.find(' ');
        if (space2 == std::string_view::npos || space2 == 0) break;
        const auto size = std::from_chars(line.data(), line.data() + space2, entry.size);
        if (size.ec != std::errc() || size.ptr != line.data() + space2) break;
        line.remove_prefix(space2 + 1);
        // No file of the tree has a control character in its name.
        if (line.empty() || std::any_of(line.begin(), line.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
            }))
            break;
        entry.path = line;
        if (!out.emplace(dataManifestKey(line), entry).second) break;
        if (text.empty()) return true;
    }
    out.clear();
    return false;
}

bool makeDataManifest(const std::filesystem::path& folder, std::string& text, std::string& error,
                      std::span<const std::string_view> leftOut) {
    namespace fs = std::filesystem;
    std::vector<DataManifestEntry> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().lexically_relative(folder).generic_string();
        if (it->is_directory(ec) &&
            std::find(leftOut.begin(), leftOut.end(), std::string_view(path)) != leftOut.end()) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        if (path == kDataManifestName || path == ".made" || it->path().extension() == ".part") continue;
        DataManifestEntry entry;
        entry.path = path;
        const std::string onDisk = it->path().string();
        if (!hashFile(onDisk, platform::fileStamp(onDisk), entry.size, entry.hash)) {
            error = "cannot read " + it->path().string();
            return false;
        }
        files.push_back(std::move(entry));
    }
    if (ec) {
        error = "cannot list " + folder.string() + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    text.clear();
    for (const DataManifestEntry& entry : files)
        text += dataManifestLine(entry);
    return true;
}

bool checkDataFileOnRead(const char* name) {
    if (name == nullptr || *name == '\0' || gDeferred > 0) return true;
    if (gCheck.state == ManifestState::NotRead) readManifest();
    if (gCheck.state != ManifestState::Read) return true;
    auto known = gCheck.opened.find(name);
    if (known == gCheck.opened.end()) known = gCheck.opened.emplace(name, keyOfOpenedName(name)).first;
    const auto listed = gCheck.manifest.find(known->second);
    return listed == gCheck.manifest.end() ||
           compareWithManifest(listed->first, listed->second, Unopened::Named, Naming::WhenNews);
}

DeferredManifestCheck::DeferredManifestCheck() {
    ++gDeferred;
}

DeferredManifestCheck::~DeferredManifestCheck() {
    --gDeferred;
}

int checkWholeDataTree(std::span<const std::string> readByThePass, std::vector<std::string>* playedWithout) {
    lookAtManifest();
    if (gCheck.state == ManifestState::Absent) return 1;
    if (gCheck.state == ManifestState::Damaged) return 0;
    std::set<std::string, std::less<>> read;
    for (const std::string& name : readByThePass)
        read.insert(keyOfOpenedName(dataFilePath(name.c_str())));
    bool whole = true;
    std::vector<std::string> unasked;
    for (const auto& [key, entry] : gCheck.manifest) {
        // The game plays on without such a file: it is listed, until it has been named, for the
        // caller's one notice, and the pass goes on.
        if (playsWithoutDataFile(key)) {
            (void)compareWithManifest(key, entry, Unopened::Named, Naming::WhenNews,
                                      playedWithout != nullptr ? playedWithout : &unasked);
            continue;
        }
        const Unopened unopened = read.contains(key) ? Unopened::AskToRetry : Unopened::Named;
        whole = compareWithManifest(key, entry, unopened, Naming::EveryTime) && whole;
    }
    return whole ? 1 : 0;
}

void markFilesPlayedWithoutNamed(std::span<const std::string> shown) {
    if (shown.empty()) return;
    const std::set<std::string, std::less<>> names(shown.begin(), shown.end());
    for (auto& [key, compared] : gCheck.compared) {
        if (compared.problem == Problem::None || compared.named || !playsWithoutDataFile(key)) continue;
        const auto listed = gCheck.manifest.find(key);
        if (listed != gCheck.manifest.end() && names.contains(shownDataFileName(gameNameOf(listed->second))))
            compared.named = true;
    }
}

bool playsWithoutDataFile(std::string_view key) {
    const std::string lower = dataManifestKey(key);
    const std::string_view k = lower;
    return k.starts_with("help/") || k.starts_with("music/") || k.ends_with(".avi");
}

void setDataFileClock(std::int64_t (*nowNs)()) {
    gClock = nowNs;
}

void setDataFileStamper(platform::FileStamp (*stamper)(const std::string& path)) {
    gStamper = stamper;
}

std::vector<std::string> listedDataFilesIn(std::string_view folder, std::string_view extension) {
    if (gCheck.state == ManifestState::NotRead) readManifest();
    std::vector<std::string> names;
    if (gCheck.state != ManifestState::Read) return names;
    const std::string prefix = dataManifestKey(folder);
    const std::string end = dataManifestKey(extension);
    for (const auto& [key, entry] : gCheck.manifest) {
        if (key.size() <= prefix.size() + end.size() || key.compare(0, prefix.size(), prefix) != 0 ||
            key.compare(key.size() - end.size(), end.size(), end) != 0)
            continue;
        const std::string_view name = std::string_view(entry.path).substr(prefix.size());
        // Files of the folder itself, not of one below it.
        if (name.find('/') == std::string_view::npos) names.emplace_back(name);
    }
    return names;
}

DataFileListing findListedGameFile(std::string_view cp932Name, std::uint64_t* size) {
    return findListedDataFile("game/" + cp932ToUtf8(cp932Name), size);
}

DataFileListing findListedDataFile(std::string_view path, std::uint64_t* size) {
    if (gCheck.state == ManifestState::NotRead) readManifest();
    if (gCheck.state == ManifestState::Absent) return DataFileListing::NoTree;
    const auto listed = gCheck.manifest.find(dataManifestKey(path));
    if (listed == gCheck.manifest.end()) return DataFileListing::NotListed;
    if (size != nullptr) *size = listed->second.size;
    return DataFileListing::Listed;
}
