#include "tactics/battle_start.h"

#include <initializer_list>

#include <algorithm>
#include <string>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "strategy/command_bar.h"
#include "strategy/map_geometry.h"
#include "strategy/map_scroll_bars.h"
#include "tactics/battle_panels.h"
#include "tactics/tactical_painter.h"
#include "tactics/tactical_result_log.h"

void startTacticalBattle(WORD map, WORD weather, WORD night) {
    loadTacMap(map);
    setUDweather(static_cast<BYTE>(weather));
    clearTTT();
    clearTacResultLog();
    GameDate now{};
    getUDdate(&now);
    now.hour = night != 0 ? 22 : 10;
    now.minute = 0;
    setUDdate(&now);
    const int r = getRandomRange(0, 9);
    const ProgressFlag chosen = r < 4   ? ProgressFlag::AssaultHold
                                : r < 8 ? ProgressFlag::AssaultWait
                                        : ProgressFlag::Assault;
    for (ProgressFlag flag : {ProgressFlag::AssaultHold, ProgressFlag::AssaultWait, ProgressFlag::Assault})
        resetUDfGlobal(flag);
    setUDfGlobal(chosen);
}

std::uint32_t getTacMusicTrack() {
    if (checkUDfGlobal(ProgressFlag::Finale)) return 9;
    if (!isBaseBattle()) return 8;
    const WORD base = getBattleBase();
    // A scenario of fewer countries has no capital to ask for the others (asking would report them).
    for (WORD country : {0, 1, 2, 4, 3})
        if (country < getSDnumCountry() && getCDnoCapital(country) == base) return 9;
    return searchBdDkind(base, BuildingKind::Port) == kNoBuilding ? 10 : 11;
}

namespace {

constexpr UINT kSectionWindow = 1332;
constexpr UINT kKeyViewColumns = 1351;
constexpr UINT kKeyViewRows = 1352;

std::string resString(UINT id) {
    return loadResString(id);
}

// A kept size is taken when it lies on the map and the window it makes fits the desktop; a
// damaged or foreign ini file must not give a view past the map or a window no one can reach.
int keptCells(UINT key, int fallback, int frame, int desktop) {
    const int cells = readIniInt(resString(kSectionWindow).c_str(), resString(key).c_str(), fallback);
    const bool sound = cells >= 1 && cells <= kTacMapSide && cells * kTacCellPixels + frame <= desktop;
    return sound ? cells : fallback;
}

} // namespace

void loadTacWindowSize() {
    HWND main = mainWindow();
    RECT client{}, outer{}, desktop{};
    GetClientRect(main, &client);
    GetWindowRect(main, &outer);
    GetWindowRect(GetDesktopWindow(), &desktop);
    // The default fills the present client area, held to the map's cells.
    const int defaultColumns = std::clamp<int>(client.right / kTacCellPixels - 1, 1, kTacMapSide);
    const int defaultRows = std::clamp<int>(client.bottom / kTacCellPixels - 2, 1, kTacMapSide);
    const int frameWidth = (outer.right - outer.left) - client.right + kViewExtraWidth;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom + kViewExtraHeight;
    const int columns = keptCells(kKeyViewColumns, defaultColumns, frameWidth,
                                  static_cast<int>(desktop.right - desktop.left));
    const int rows =
        keptCells(kKeyViewRows, defaultRows, frameHeight, static_cast<int>(desktop.bottom - desktop.top));
    const BYTE size[2] = {static_cast<BYTE>(columns), static_cast<BYTE>(rows)};
    setViewMapSize(size);
    resizeClientArea(main, columns * kTacCellPixels + kViewExtraWidth,
                     rows * kTacCellPixels + kViewExtraHeight);
    createMapScrollBars();
    setTacticalScrollRange();
    setTacticalScrollPos();
}

void saveTacWindowState() {
    destroyMapScrollBars();
    closeCommandBar();
    BYTE size[2] = {};
    getViewMapSize(0, size);
    const std::string section = resString(kSectionWindow);
    rememberIniInt(section.c_str(), resString(kKeyViewColumns).c_str(), size[0]);
    rememberIniInt(section.c_str(), resString(kKeyViewRows).c_str(), size[1]);
}

void rebuildTacView(HWND window) {
    createBackBitmap(window);
    createMapScrollBars();
    setTacticalScrollRange();
    setTacticalScrollPos();
    refreshTacPanels();
    // View mode 0 is plain order input; the others pick a target and keep the bar as it is.
    if (getViewMode() == 0) swapBarButtonsB(gTacInputOpen != 0 ? 1 : 0);
    getMemDC(0);
    redrawViewAt(1);
    releaseMemDC(0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void toggleTacViewScale(HWND window) {
    (void)window; // the view repaints the main window itself
    const WORD scale = getViewScale() == 0 ? 1 : 0;
    BYTE origin[2] = {};
    BYTE size[2] = {};
    getViewOrigin(origin);
    getViewMapSize(getViewScale(), size);
    const POINT centre{origin[0] + size[0] / 2, origin[1] + size[1] / 2};
    if (scale == 1)
        setUDfGlobal(ProgressFlag::LargeScale);
    else
        resetUDfGlobal(ProgressFlag::LargeScale);
    setViewScale(scale);
    setTacticalScrollRange();
    scrollViewToPoint(centre, 1);
}
