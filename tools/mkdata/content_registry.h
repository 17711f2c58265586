// Content makers: each file of the data tree is made by one maker, a function in its own .cpp file
// in tools/mkdata that registers itself, naming the makers whose files it reads from the tree:
//
//     static bool makePalette(mkdata::ContentContext& ctx) { ... return ctx.writeGameFile("PAL.KTQ", bytes);
//     } QORV_CONTENT_MAKER(palette, makePalette);
//     QORV_CONTENT_MAKER(world, makeWorld, "routetable"); // reads game/WORLD.mov
//
// One rule orders a run: a maker runs after every maker it needs, and of the makers free to run the
// first by name runs first, so the tree comes out the same on every run. A maker that plays the game
// over the tree (the prepared games) needs every other maker, kEveryOtherMaker. Two makers of one
// name, a need that names no maker and makers that need each other round are build mistakes: the
// runner names them and runs no maker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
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

    // Where the sources are (the repo's content/), as an absolute path.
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
    const std::string& currentMaker() const { return currentMaker_; }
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

// A need that names every other maker: the maker runs after all of them.
inline constexpr std::string_view kEveryOtherMaker = "*";

struct ContentMakerEntry {
    std::string name;
    ContentMaker make = nullptr;
    // The makers whose files this one reads from the tree, by name, or kEveryOtherMaker.
    std::vector<std::string> needs;
};

// Registers a maker at start-up; used through QORV_CONTENT_MAKER.
struct ContentMakerRegistrar {
    ContentMakerRegistrar(const char* name, ContentMaker make, std::initializer_list<std::string_view> needs);
};

// Every registered maker, in no order.
const std::vector<ContentMakerEntry>& registeredContentMakers();

// The makers in running order (the head comment's rule); empty, with each build mistake in the
// makers' names and needs added to `mistakes`, where there is one.
std::vector<ContentMakerEntry> runningOrder(std::vector<ContentMakerEntry> makers,
                                            std::vector<std::string>& mistakes);

// Runs the makers in running order: all of them, or those named in `only` and, before them, the
// makers they need, so that no maker reads what an earlier run or none left in the tree. A maker
// whose need failed is not run, which is said. Returns how many failed; each build mistake in the
// makers and each name in `only` that no maker has counts as one.
int runContentMakers(ContentContext& ctx, std::span<const ContentMakerEntry> makers,
                     const std::vector<std::string>& only = {});
// The registered makers.
int runContentMakers(ContentContext& ctx, const std::vector<std::string>& only = {});

} // namespace mkdata

// QORV_CONTENT_MAKER(name, function, needs...): the needs are the names of other makers, as strings.
#define QORV_CONTENT_MAKER(name, function, ...)                                                              \
    static const ::mkdata::ContentMakerRegistrar qorvContentMaker_##name {                                   \
#name, function, {                                                                                   \
            __VA_ARGS__                                                                                      \
        }                                                                                                    \
    }
