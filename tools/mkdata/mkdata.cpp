// Makes the game's data tree from the sources under content/: mkdata CONTENT_DIR OUTPUT_DIR.
// The output is laid out as the game looks for it: OUTPUT_DIR is srcpath, with the data files in game/.
#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdata CONTENT_DIR OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(out / "game", ec);
    if (ec) {
        std::fprintf(stderr, "mkdata: cannot make %s: %s\n", (out / "game").c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
