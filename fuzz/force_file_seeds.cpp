// Writes force_file_fuzz's seeds: the forces of each prepared game named, loaded as the game loads
// it from the data folder, written as a formation file for the fuzzer's small game.
// usage: force_file_seeds DATA_DIR OUT_DIR GAME...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/force_file.h"
#include "force_file_game.h"
#include "game/hook_hand_over.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "shell/data_errors.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR GAME...\n", argv[0]);
        return 2;
    }
    handOverHooks(); // the games load as the game loads them
    const std::filesystem::path data = argv[1];
    const std::filesystem::path out = argv[2];
    ::setenv("QORV_SRCPATH", (data.string() + "/").c_str(), 1);
    (void)readInstallPaths(); // always 1
    if (initModules() != 1) {
        std::fprintf(stderr, "force_file_seeds: the game's tables cannot be allocated\n");
        return 1;
    }
    int code = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string game = (data / "game" / argv[i]).string();
        const std::string seed = (out / (std::filesystem::path(argv[i]).stem().string() + ".ddd")).string();
        if (loadAllData(game.c_str()) != 1 || dataFileErrorCount() != 0) {
            std::fprintf(stderr, "force_file_seeds: %s does not load\n", game.c_str());
            code = 1;
            continue;
        }
        loadForceFileGameScenario();
        if (writeForceFile(seed.c_str()) != 1) {
            std::fprintf(stderr, "force_file_seeds: cannot write %s\n", seed.c_str());
            code = 1;
        }
    }
    (void)exitModules(); // the process ends: what it frees does not matter
    return code;
}
