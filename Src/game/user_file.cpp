#include "game/user_file.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "game/save_file.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"

namespace {

constexpr int kMenuTextWidth = 48; // header text from the era on, in single-byte columns

struct PickState {
    int mode = 0;
    std::array<bool, kSaveSlotCount> occupied{};
};
PickState gPick;
const StateReset kStateReset(ResetStage::Values, [] { gPick = {}; });

void onSlotPicked(HWND menu, int item) {
    if (item < 0) {
        EndDialog(menu, 0);
        return;
    }
    if (item >= kSaveSlotCount) return;
    // An empty slot has nothing to load; the menu stays open.
    if (gPick.mode == 1 && !gPick.occupied[static_cast<std::size_t>(item)]) return;
    YesNoDesc ask{-1,
                  -1,
                  0,
                  gPick.mode == 1 ? sj("データをロードしていいですか") : sj("データをセーブしていいですか"),
                  kDialogText,
                  kDialogPanel};
    if (confirmYesNo(menu, &ask) == 1) EndDialog(menu, item + 1);
}

} // namespace

std::string saveSlotFileName(int slot) {
    char name[24];
    std::snprintf(name, sizeof name, "USER%02u.KTQ", static_cast<unsigned>(slot + 1) % 100u);
    return joinDataPath(getDstPath(), name);
}

void removeStaleSaveFiles() {
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        const std::string name = saveSlotFileName(slot);
        for (const char* left : {".tmp", ".undo", ".undo.tmp"})
            removeScratchFile((name + left).c_str());
    }
}

int readSaveSlotLine(int slot, std::string& line) {
    line = std::string(22, ' ') + sj("－");
    const std::string name = saveSlotFileName(slot);
    // A missing slot is simply empty; only an existing one is opened, so no disk error box shows.
    if (!existFile(name.c_str())) return 0;
    HANDLE file = nullptr;
    {
        // Something in the slot's place that cannot be read (a folder, a file the player may not
        // read, a pipe) is listed as such; a load of it fails with its notice.
        QuietDiskErrors quiet;
        if (openDataFile(&file, name.c_str(), 0) != 1) {
            line = std::string(22, ' ') + sj("読み込めません");
            return -1;
        }
    }
    BYTE header[kUserHeaderSize];
    std::memset(header, ' ', sizeof header);
    const BYTE before = gSaveVersion;
    (void)readUserHeader(file, header); // a header it cannot read leaves the version 0, tested below
    const BYTE version = gSaveVersion;
    gSaveVersion = before;
    DWORD sizeHigh = 0;
    const bool empty = GetFileSize(file, &sizeHigh) == 0 && sizeHigh == 0;
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    // A header text the game never writes (a NUL in it would end the row early and move every later
    // slot up a row) is damage, listed as such: each slot keeps its one row.
    if (version == 0 || !userHeaderTextShowable(header)) {
        if (version == 0 && empty) return 0;
        line = std::string(22, ' ') + sj("データが壊れています");
        return -1;
    }
    line.assign(reinterpret_cast<const char*>(header) + kUserHeaderTextOffset,
                kUserHeaderSize - kUserHeaderTextOffset);
    return 1;
}

int pickSaveSlot(HWND window, int mode) {
    gPick = PickState{};
    gPick.mode = mode;
    std::string items;
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        std::string line;
        gPick.occupied[static_cast<std::size_t>(slot)] = readSaveSlotLine(slot, line) != 0;
        items += line;
        items += '\0';
    }
    SelectMenuDesc desc{};
    desc.x = 160;
    desc.y = 96;
    desc.count = kSaveSlotCount;
    desc.itemWidth = kMenuTextWidth;
    desc.items = items.c_str();
    desc.title = mode == 1 ? sj("ロード") : sj("セーブ");
    const int picked = selectMenu(window, &desc, onSlotPicked);
    return picked >= 0 && picked < kSaveSlotCount ? picked : -1;
}

int saveUserFile(HWND window) {
    const int slot = pickSaveSlot(window, 0);
    if (slot < 0) return 0;
    if (saveAllData(saveSlotFileName(slot).c_str()) != 1) return 0;
    showSaveNotice(sj("セーブを完了しました"), nullptr);
    return 1;
}

int loadUserFile(HWND window) {
    const int slot = pickSaveSlot(window, 1);
    if (slot < 0) return 0;
    // The files the game plays without that the load found missing or damaged are named once the
    // loaded game goes on, with the old game's windows gone.
    std::vector<std::string> playedWithout;
    const LoadResult result =
        loadGameFile(saveSlotFileName(slot).c_str(), SaveOrigin::Player, &playedWithout);
    if (result != LoadResult::Loaded) {
        // The running game is as it was before the load, so it may go on. A full save folder, which
        // kept the running game from being written aside, is named as a save names it. A game that
        // could not be put back may hold parts of both games: the player is warned so.
        showSaveNotice(sj("ロードに失敗しました。"), result == LoadResult::FolderFull
                                                         ? sj("ディスクの空き容量が足りません")
                                                     : result == LoadResult::RestoreFailed
                                                         ? sj("システムに異常が発生する可能性があります。")
                                                         : sj("ゲームは元のまま続きます。"));
        return 0;
    }
    for (int slot2 = 2; slot2 <= 9; ++slot2) {
        if (HWND sub = getWindowHandle(slot2)) {
            DestroyWindow(sub);
            setWindowHandle(slot2, nullptr);
        }
    }
    showFilesPlayedWithout(playedWithout);
    showSaveNotice(sj("ロードを完了しました"), nullptr);
    return 1;
}
