// Makes the game's data tree from the sources under content/: mkdata CONTENT_DIR OUTPUT_DIR.
// The output is laid out as the game looks for it: OUTPUT_DIR is srcpath, with the data files in
// game/. Each file comes from a content maker registered in its own source file here; they run in
// name order and write only through the context, so two runs give the same bytes.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "content_registry.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdata CONTENT_DIR OUTPUT_DIR\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[1], ec)) {
        std::fprintf(stderr, "mkdata: %s is not a folder\n", argv[1]);
        return 2;
    }
    mkdata::ContentContext ctx(argv[1], argv[2]);
    std::filesystem::create_directories(ctx.gameDir(), ec);
    if (ec) {
        std::fprintf(stderr, "mkdata: cannot make %s: %s\n", ctx.gameDir().c_str(), ec.message().c_str());
        return 1;
    }
    int failed = mkdata::runContentMakers(ctx);
    if (failed != 0) {
        std::fprintf(stderr, "mkdata: %d content maker%s failed\n", failed, failed == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
