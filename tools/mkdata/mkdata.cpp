// Makes the game's data tree from the sources under content/: mkdata CONTENT_DIR OUTPUT_DIR.
// --only runs just the named makers (for tests and for working on one kind of content).
// mkdata --necks CONTENT_DIR writes nothing: it prints the land mask's mended necks ("x<TAB>y" a
// line), read and checked as every maker reads them, for tools/world/place-ports.py.
// The output is laid out as the game looks for it: OUTPUT_DIR is srcpath, with the data files in
// game/. Each file comes from a content maker registered in its own source file here; they run in
// name order and write only through the context, so two runs give the same bytes. Late makers,
// which read what the others wrote (the prepared games), run after all of them. Last, the tree's
// manifest lists every file in it with its size and hash, for the game to check each file against.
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
    std::fprintf(stderr, "usage: mkdata [--only MAKER[,MAKER...]] CONTENT_DIR OUTPUT_DIR\n"
                         "       mkdata --necks CONTENT_DIR\n");
    return 2;
}

// The necks the makers mend in the land mask, one cell a line; 1 when the mask or the necks' table
// cannot be read or is out of form, said on standard error.
int printNecks(const char* contentDir) {
    mkdata::ContentContext ctx(contentDir, {});
    ctx.setCurrentMaker("necks");
    geography::LandMask mask;
    std::vector<std::size_t> necks;
    if (!geography::readLandMask(ctx, mask, &necks)) return 1;
    for (std::size_t cell : necks)
        std::printf("%zu\t%zu\n", cell % geography::kMapColumns, cell / geography::kMapColumns);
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
    if (argc > 1 && std::string_view(argv[1]) == "--necks") return argc == 3 ? printNecks(argv[2]) : usage();
    std::vector<std::string> only;
    int arg = 1;
    if (argc > 1 && std::string_view(argv[1]) == "--only") {
        if (argc < 3) return usage();
        only = splitNames(argv[2]);
        if (only.empty()) return usage();
        arg = 3;
    }
    if (argc - arg != 2) return usage();
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[arg], ec)) {
        std::fprintf(stderr, "mkdata: %s is not a folder\n", argv[arg]);
        return 2;
    }
    mkdata::ContentContext ctx(argv[arg], argv[arg + 1]);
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
