// Makes the game's data tree from the sources under content/: mkdata CONTENT_DIR OUTPUT_DIR.
// --only runs just the named makers (for tests and for working on one kind of content) and, before
// them, the makers whose files they read, so that none reads what an earlier run left or finds
// nothing (--only world makes the route table first; --only preparedgames, which plays the game over
// the whole tree, makes it all). --roads FILE writes the world maker's list of the links and pairs
// without a road, with why, to FILE (the build gives a file of its own folder, beside the tree);
// without it the maker only counts them. A run prints only its errors and the world maker's one line
// on that list; --verbose adds what the makers did (a port that gives a lane up and keeps a slot for
// a road, a besieged base, a track rendered), for their developer.
// mkdata --mask CONTENT_DIR writes nothing: it prints the land mask as every maker reads it, its necks
// mended, for tools/world/place-ports.py: the lines "west W", "north N" and "south S" (degrees), then
// one line a map row, north first, of one hex digit a cell (its land in fifteenths).
// The output is laid out as the game looks for it: OUTPUT_DIR is srcpath, with the data files in
// game/. Each file comes from a content maker registered in its own source file here, naming the
// makers whose files it reads; a maker runs after those, else in name order (content_registry.h),
// and writes only through the context, so two runs give the same bytes. Last, the tree's manifest
// lists every file in it with its size and hash, for the game to check each file against.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "content_registry.h"
#include "game/hook_hand_over.h"
#include "move_map.h"
#include "shell/data_manifest.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: mkdata [--only MAKER[,MAKER...]] [--roads FILE] [--verbose] CONTENT_DIR OUTPUT_DIR\n"
                 "       mkdata --mask CONTENT_DIR\n"
                 "--only makes the named makers and, first, the makers whose files they read.\n");
    return 2;
}

// The land mask as the makers read it, its necks mended; 1 when the mask or the necks' table cannot
// be read or is out of form, said on standard error.
int printMask(const char* contentDir) {
    mkdata::ContentContext ctx(contentDir, {});
    ctx.setCurrentMaker("mask");
    geography::LandMask mask;
    if (!geography::readLandMask(ctx, mask)) return 1;
    std::printf("west %.17g\nnorth %.17g\nsouth %.17g\n", mask.west, mask.north, mask.south);
    std::string row(geography::kMapColumns, '0');
    for (int y = 0; y < geography::kMapRows; ++y) {
        for (int x = 0; x < geography::kMapColumns; ++x)
            row[static_cast<std::size_t>(x)] = "0123456789ABCDEF"[mask.level(x, y)];
        std::printf("%s\n", row.c_str());
    }
    return 0;
}

std::vector<std::string> splitNames(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        auto comma = list.find(',');
        if (comma != 0) names.emplace_back(list.substr(0, comma));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    // The prepared games are played by the game's own code, with its hooks.
    handOverHooks();
    if (argc > 1 && std::string_view(argv[1]) == "--mask") return argc == 3 ? printMask(argv[2]) : usage();
    std::vector<std::string> only;
    std::filesystem::path roadsList;
    bool verbose = false;
    int arg = 1;
    for (; arg < argc; ++arg) {
        const std::string_view option = argv[arg];
        if (option == "--verbose" && !verbose) {
            verbose = true;
        } else if (!option.starts_with("--")) {
            break;
        } else if (arg + 1 == argc) {
            return usage();
        } else if (option == "--only" && only.empty()) {
            only = splitNames(argv[++arg]);
            if (only.empty()) return usage();
        } else if (option == "--roads" && roadsList.empty() && *argv[arg + 1] != '\0') {
            roadsList = argv[++arg];
        } else {
            return usage();
        }
    }
    if (argc - arg != 2) return usage();
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[arg], ec)) {
        std::fprintf(stderr, "mkdata: %s is not a folder\n", argv[arg]);
        return 2;
    }
    mkdata::ContentContext ctx(argv[arg], argv[arg + 1]);
    ctx.setRoadsList(roadsList);
    ctx.setVerbose(verbose);
    std::filesystem::create_directories(ctx.gameDir(), ec);
    if (ec) {
        std::fprintf(stderr, "mkdata: cannot make %s: %s\n", ctx.gameDir().c_str(), ec.message().c_str());
        return 1;
    }
    // A manifest of an earlier run would list files this run changes; the makers that run the
    // game's own code over the tree write their own of the tree they find.
    std::filesystem::remove(ctx.outputDir() / kDataManifestName, ec);
    int failed = mkdata::runContentMakers(ctx, only);
    ctx.setCurrentMaker("manifest");
    if (failed == 0 && !ctx.writeDataManifest()) failed = 1;
    if (failed != 0) {
        std::fprintf(stderr, "mkdata: %d content maker%s failed\n", failed, failed == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
