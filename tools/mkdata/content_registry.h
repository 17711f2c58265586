// Content makers: each file of the data tree is made by one maker, a function in its own .cpp file
// in tools/mkdata that registers itself:
//
//     static bool makePalette(mkdata::ContentContext& ctx) { ... return ctx.writeGameFile("PAL.KTQ", bytes);
//     } QORV_CONTENT_MAKER(palette, makePalette);
//
// mkdata runs every maker in name order, so the tree comes out the same on every run.
//
// A maker that reads files other makers write into the tree (the prepared games run the game's own
// code over the scenario files, unit files, movement map and deployment scripts) registers as a
// late maker instead:
//
//     QORV_LATE_CONTENT_MAKER(preparedgames, makePreparedGames);
//
// Late makers run after every ordinary maker, among themselves in name order again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mkdata {

using Bytes = std::vector<std::uint8_t>;

// The folder of the tree that holds the desktop's icons: the install puts them where the desktop
// looks, not beside the game's data, and the game never reads them.
inline constexpr std::string_view kDesktopIconFolder = "icons";

class ContentContext {
  public:
    ContentContext(std::filesystem::path contentDir, std::filesystem::path outputDir);

    // Where the sources are (the repo's content/).
    const std::filesystem::path& contentDir() const { return contentDir_; }
    // srcpath: the root of the data tree.
    const std::filesystem::path& outputDir() const { return outputDir_; }
    // srcpath/game/: where the game looks for its data files.
    const std::filesystem::path& gameDir() const { return gameDir_; }
    // Where the world maker writes its list of the links and pairs without a road (mkdata --roads,
    // a file of the build folder beside the tree); empty: it only counts them.
    const std::filesystem::path& roadsList() const { return roadsList_; }
    void setRoadsList(std::filesystem::path path) { roadsList_ = std::move(path); }
    // Whether the makers say what they did besides their errors (mkdata --verbose).
    bool verbose() const { return verbose_; }
    void setVerbose(bool on) { verbose_ = on; }

    // Reads a source file (a path relative to contentDir, or absolute). False, with a message,
    // when it cannot be read.
    bool readSource(const std::filesystem::path& path, Bytes& out);

    // Writes bytes to path through a temporary file and a rename, so that a failed run never
    // leaves a half-written file; makes the folders. False, with a message, on failure.
    bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // writeFile into gameDir().
    bool writeGameFile(std::string_view name, std::span<const std::uint8_t> bytes);
    // The tree's manifest (shell/data_manifest.h) of every file in it now but the desktop's icons,
    // written like any other file. The last step of a run, and the first of a maker that runs the
    // game over the tree.
    bool writeDataManifest();
    // A REDER container of the entries, in order, each stored in its smallest form.
    bool writeRederContainer(const std::filesystem::path& path, std::span<const Bytes> entries);

    // Reports an error of the current maker on stderr ("mkdata: <maker>: <message>"); returns false
    // so that a maker can write `return ctx.fail("...")`.
    bool fail(std::string_view message);
    // A line for the developer on standard output ("<maker>: <message>"), only when verbose: the
    // build prints nothing but errors and the one line that names the list of pairs without a road.
    void note(std::string_view message) const;

    // Set by the runner while a maker runs.
    void setCurrentMaker(std::string_view name) { currentMaker_ = name; }
    int errorCount() const { return errors_; }

  private:
    std::filesystem::path contentDir_;
    std::filesystem::path outputDir_;
    std::filesystem::path gameDir_;
    std::filesystem::path roadsList_;
    std::string currentMaker_;
    int errors_ = 0;
    bool verbose_ = false;
};

using ContentMaker = bool (*)(ContentContext& ctx);

// When a maker runs: every early maker before any late one.
enum class MakerStage : std::uint8_t { Early = 0, Late = 1 };

struct ContentMakerEntry {
    std::string name;
    ContentMaker make;
    MakerStage stage = MakerStage::Early;
};

// Registers a maker at start-up; used through QORV_CONTENT_MAKER and QORV_LATE_CONTENT_MAKER.
struct ContentMakerRegistrar {
    ContentMakerRegistrar(const char* name, ContentMaker make, MakerStage stage = MakerStage::Early);
};

// Every registered maker in running order: by stage, then by name. Two makers of one name are a
// build mistake: the runner reports it.
std::vector<ContentMakerEntry> contentMakers();

// Runs every maker in running order, or only those named in `only` (a name that no maker has is an
// error); returns the number that failed (a duplicate or unknown name counts).
int runContentMakers(ContentContext& ctx, const std::vector<std::string>& only = {});

} // namespace mkdata

#define QORV_CONTENT_MAKER(name, function)                                                                   \
    static const ::mkdata::ContentMakerRegistrar qorvContentMaker_##name {                                   \
#name, function                                                                                      \
    }

#define QORV_LATE_CONTENT_MAKER(name, function)                                                              \
    static const ::mkdata::ContentMakerRegistrar qorvContentMaker_##name {                                   \
#name, function, ::mkdata::MakerStage::Late                                                          \
    }
