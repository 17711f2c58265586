// Makes the game's data tree from the sources under content/: mkdata CONTENT_DIR OUTPUT_DIR.
// --only runs just the named makers (for tests and for working on one kind of content).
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
#include "shell/data_manifest.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: mkdata [--only MAKER[,MAKER...]] CONTENT_DIR OUTPUT_DIR\n");
    return 2;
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

// The manifest of the whole tree (what this run made and what earlier runs of --only left), written
// through a temporary file like every other file of the tree.
bool writeManifest(mkdata::ContentContext& ctx) {
    namespace fs = std::filesystem;
    std::vector<DataManifestEntry> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(ctx.outputDir(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string path = it->path().lexically_relative(ctx.outputDir()).generic_string();
        if (path == kDataManifestName || path == ".made" || it->path().extension() == ".part") continue;
        mkdata::Bytes bytes;
        if (!ctx.readSource(it->path(), bytes)) return false;
        files.push_back(DataManifestEntry{bytes.size(), dataFileHash(bytes), path});
    }
    if (ec) return ctx.fail("cannot list the data tree for its manifest: " + ec.message());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    std::string text;
    for (const DataManifestEntry& entry : files)
        text += dataManifestLine(entry);
    return ctx.writeFile(ctx.outputDir() / kDataManifestName,
                         std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace

int main(int argc, char** argv) {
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
    // The makers that run the game's own code over the tree must not check it against the manifest
    // of an earlier run.
    std::filesystem::remove(ctx.outputDir() / kDataManifestName, ec);
    int failed = mkdata::runContentMakers(ctx, only);
    ctx.setCurrentMaker("manifest");
    if (failed == 0 && !writeManifest(ctx)) failed = 1;
    if (failed != 0) {
        std::fprintf(stderr, "mkdata: %d content maker%s failed\n", failed, failed == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
