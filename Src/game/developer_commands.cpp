/*
 * Carries out the developer commands: stock and ship creation, move-map and force-file work, route
 * table, ending test, point and technology changes, day skips, scenario building and the home
 * earthquake date. runDebugMenu passes the index of its chosen text item straight to
 * runDeveloperCommand as the command number. Number prompts go through gAsk, which a test can
 * replace and the Values reset restores. Day skips turn gNoticeSwitch off around repeated
 * runDayStep calls.
 */
#include "game/developer_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/force_file.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/unit_types.h"
#include "flow/daily_events.h"
#include "flow/deploy_scripts.h"
#include "flow/game_end.h"
#include "flow/scenario_authoring.h"
#include "game/day_step.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/floating_windows.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "strategy/country_select.h"
#include "strategy/main_mode.h"
#include "strategy/map_commands.h"
#include "strategy/strategic_map_view.h"
#include "tactics/attack_animation.h"

namespace {

constexpr int kMenuX = 80;
constexpr int kMenuY = 16;
constexpr int kMenuItemWidth = 18;
constexpr int kPickX = 80;
constexpr int kPickY = 32;
constexpr int kTechnologyPickX = 120;
constexpr int kTechnologyPickY = 120;
constexpr int kNoticeY = 40;

// Upper bound of the stock-number prompt; addWeaponStock still caps the sum at 0xFFFF.
constexpr DWORD kStockLimit = 65000;
// The technology points of a country stop at the cap the national affairs and the ship design keep.
constexpr DWORD kTechnologyLimit = 3000;
// The day skip accepts up to 9999 days, the earthquake up to 365 days ahead.
constexpr DWORD kDaySkipLimit = 9999;
constexpr DWORD kQuakeDayLimit = 365;
// Country points set by the full-points command.
constexpr DWORD kFullPoints = 999999;

// Room for kUnitNameChars two-byte characters and a terminator.
constexpr std::size_t kNameBuffer = 2 * kUnitNameChars + 2;

// The weapon list: 10 rows of 160 × 16 in a 216 × 212 box under its title.
constexpr std::int16_t kListWidth = 216;
constexpr std::int16_t kListHeight = 212;
constexpr int kListRows = 10;
constexpr int kListRowTop = 32;
constexpr int kListRowLeft = 8;
constexpr int kListRowWidth = 160;
constexpr int kRowHeight = 16;
constexpr int kListScrollX = 176;
constexpr COLORREF kRowLit = 0x0233CCFF;
// One hot spot covering a whole row, used for every row.
constexpr HotSpot kListRow{0, 0, kListRowWidth - 1, kRowHeight - 1, 3, 0, 0, 0, 0};

long askNumberWithNotice(HWND window, const char* question, DWORD limit) {
    // A given question shows as a notice above the number input and is removed after the answer;
    // callers treat a negative answer as none.
    NoticeDesc notice{-1, kNoticeY, 0, question, kDialogText, kDialogPanel, 0};
    HWND shown = question != nullptr ? showNotice(window, &notice) : nullptr;
    InputNumberDesc input{-1, -1, 0, 0, limit, 0, 1};
    const long answer = inputNumberDefault(window, &input);
    if (shown != nullptr) destroyGlobalWindow(shown);
    return answer;
}

DeveloperNumberAsk gAsk = askNumberWithNotice;
// Each new set of game values restores the real prompt, so a test replacement does not outlive its
// state.
const StateReset kStateReset(ResetStage::Values, [] { gAsk = askNumberWithNotice; });

long ask(HWND window, const char* questionUtf8, DWORD limit) {
    // Questions are written in UTF-8 and converted by sj before display; null stays null and shows
    // no notice.
    return gAsk(window, questionUtf8 != nullptr ? sj(questionUtf8) : nullptr, limit);
}

void notice(HWND window, const char* textUtf8) {
    NoticeDesc desc{-1, -1, 0, sj(textUtf8), kDialogText, kDialogPanel, 1};
    showNotice(window, &desc);
}

// Carries the type list beside the menu description so the row drawer can cast back to it.
struct WeaponListMenu : LineMenuDesc {
    const std::vector<WORD>* types = nullptr;
};

void paintWeaponList(LineMenuDesc* desc) {
    fillRectTiled(0, 0, desc->width, desc->height, 0);
    drawShadowText(40, 8, sj("兵 器 名"));
    drawFrameColumn(kListRowLeft - 1, kListRowTop - 1, kListRowWidth + 2, kRowHeight + 1, kRowHeight,
                    kListRows);
}

void drawWeaponRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<WeaponListMenu*>(desc);
    // current is the lit row among the visible ones; rows past totalRows are painted empty, and a
    // type without a name leaves its row blank.
    for (int r = 0; r < kListRows; ++r) {
        const int y = kListRowTop + kRowHeight * r;
        fillBox(kListRowLeft, y, kListRowWidth, kRowHeight, r == current ? kRowLit : kDialogPanel);
        const int row = menu->firstRow + r;
        if (row >= menu->totalRows) continue;
        if (const BYTE* name = pgetUDsName((*menu->types)[static_cast<std::size_t>(row)]))
            drawTextN(kListRowLeft, y, reinterpret_cast<const char*>(name), kDialogText, kUnitNameSize);
    }
}

// A unit type of the country from the weapon list, or kUnitTypeCount when the list was left.
WORD chooseWeapon(HWND window, const std::vector<WORD>& types) {
    WeaponListMenu menu{};
    menu.x = kPickX;
    menu.y = kPickY;
    menu.width = kListWidth;
    menu.height = kListHeight;
    menu.rowHeight = kRowHeight;
    menu.visibleRows = kListRows;
    menu.totalRows = static_cast<std::uint16_t>(types.size());
    menu.paint = paintWeaponList;
    menu.drawItems = drawWeaponRows;
    menu.rowX = kListRowLeft;
    menu.firstRowY = kListRowTop;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kListRow;
    menu.scrollX = kListScrollX;
    menu.scrollY = kListRowTop;
    menu.types = &types;
    const int chosen = selectLineMenu(window, &menu, nullptr);
    // A negative choice, or one outside the list, means the list was left.
    if (chosen < 0 || chosen >= static_cast<int>(types.size())) return kUnitTypeCount;
    return types[static_cast<std::size_t>(chosen)];
}

// A ship of the type, named by the player, in no squadron; false when no troop is free.
bool createShip(HWND window, WORD country, WORD type) {
    char name[kNameBuffer] = {};
    const std::string typeName = reinterpret_cast<const char*>(pgetUDsName(type));
    // The name box starts with the type's name, cut to kUnitNameSize bytes.
    typeName.copy(name, std::min<std::size_t>(typeName.size(), kUnitNameSize));
    InputNameDesc desc{0, 0, 0, name, kUnitNameChars, sj("艦船名称入力")};
    // A cancelled name creates nothing but returns true, so the caller goes back to the list
    // instead of reporting a full table.
    if (inputName(window, &desc) != 1) return true;
    const WORD troop = newTroopData(country, kNoSquadron, type);
    if (troop == kNoTroopNumber) return false;
    setTDnum(country, troop, 1);
    setTDtype(country, troop, 3);
    BYTE stored[kUnitNameSize] = {};
    // Copied up to the terminator; the rest of stored stays zero.
    for (std::size_t i = 0; i < kUnitNameSize && name[i] != '\0'; ++i)
        stored[i] = static_cast<BYTE>(name[i]);
    setTDsName(country, troop, stored);
    setUDfProductUnit(type);
    return true;
}

// Ships and submarines become troops under the names given; aircraft, transports and divisions
// go into the stock (divisions as the reserve men) by the number given.
void openShipNameInput(HWND window) {
    int country = 0;
    if (selectCountry(window, kPickX, kPickY, &country) != 1) return;
    const auto c = static_cast<WORD>(country);
    std::vector<WORD> types;
    for (WORD type = 0; type < kUnitTypeCount; ++type)
        if (checkUDexistence(type) == 1 && getUDfCountry(type) == c) types.push_back(type);
    if (types.empty()) {
        notice(window, "選択できる兵器がありません");
        return;
    }
    for (;;) {
        const WORD type = chooseWeapon(window, types);
        if (type == kUnitTypeCount) return;
        const BYTE kind = getUDtype(type);
        // Aircraft, transports and divisions are counted; any other kind without a ship bit is
        // passed over and the list shown again.
        const bool counted =
            (kind & kAircraftKindBit) != 0 || kind == kTransportKind || kind == kDivisionKind;
        if (!counted) {
            if ((kind & kShipKindBits) == 0) continue;
            if (!createShip(window, c, type)) {
                notice(window, "これ以上部隊を作成できません");
                return;
            }
            continue;
        }
        // No question is shown for the count; a negative answer goes back to the list.
        const long n = ask(window, nullptr, kStockLimit);
        if (n < 0) continue;
        if (kind == kDivisionKind) {
            // The reserve is set to the number, not added to it.
            setCDreservist(c, static_cast<DWORD>(n));
        } else {
            addWeaponStock(c, type, n);
            setUDfProductUnit(type);
        }
    }
}

bool writeMoveMap() {
    const BYTE* field = pgetSDmoveMapFile();
    // False when the scenario has no move-map file field; the file is named by the field's short
    // scenario name.
    return field != nullptr && saveMoveMap(scenarioNameField(field, kScenarioShortNameSize).c_str()) == 1;
}

// The writes below fail without a box of their own only when there is nothing to write.
void noticeUnwritten(HWND window, bool written) {
    if (!written) notice(window, "書き込めませんでした");
}

void chooseEndingNow() {
    chooseEndingType();
    // The game-end message is posted only when chooseEndingType set a result.
    if (getGameResult() != 0) PostMessageA(mainWindow(), kMsgGameEnd, 0, 0);
}

void changeTechnology(HWND window) {
    int country = 0;
    if (selectCountry(window, kTechnologyPickX, kTechnologyPickY, &country) != 1) return;
    const long n = ask(window, "新しい技術力は？", kTechnologyLimit);
    // The answer is at most kTechnologyLimit, so the WORD cast keeps it whole.
    if (n >= 0) setCDsPoint(static_cast<WORD>(country), static_cast<WORD>(n));
}

void buildScenario(HWND window) {
    resetForScenarioBuild();
    const BYTE phase = getUDphase();
    enterPhaseProductionPresets(phase);
    chooseDeployScript(window);
    placePhaseFleets(phase);
}

} // namespace

void addWeaponStock(WORD country, WORD type, long n) {
    constexpr long kStockMax = 0xFFFF;
    // The sum is taken in long and capped at 0xFFFF: 65000 in stock plus 1000 gives 65535.
    setPNnum(country, type, static_cast<WORD>(std::min(kStockMax, long{getPNnum(country, type)} + n)));
}

void setDeveloperNumberAskForTest(DeveloperNumberAsk askNumber) {
    gAsk = askNumber != nullptr ? askNumber : askNumberWithNotice;
}

int skipDays(int n) {
    // Runs up to n days, stopping after the day the war ends by date, and returns the days run
    // with that day included: n = 5 ending on the third day returns 3; n of 0 or less runs none.
    gNoticeSwitch = 0;
    int run = 0;
    while (run < n) {
        ++run;
        const int ended = runDayStep();
        updateInfoPanel();
        if (ended == 1) break;
    }
    // The switch returns to 1, not to the value it had before.
    gNoticeSwitch = 1;
    return run;
}

void setEarthquakeDay(int n) {
    GameDate day{};
    getUDdate(&day);
    // An odd n also sets HomeQuakeHarm, an even n leaves the flag as it is: 7 sets it, 8 does not.
    addDate(&day, DateSpan{0, 0, n});
    setUDspecialDate(kHomeQuakeDate, &day);
    if (n % 2 == 1) setUDfGlobal(ProgressFlag::HomeQuakeHarm);
}

void runDeveloperCommand(HWND window, int command) {
    switch (command) {
    case kDevWeaponStock:
        openShipNameInput(window);
        break;
    case kDevMoveMap: {
        // Display and editing are toggled together to the same value, taken from the current
        // display.
        const BYTE on = getStrMoveMapShown() != 0 ? 0 : 1;
        setStrMoveMapShown(on);
        setStrMoveMapEditing(on);
        break;
    }
    case kDevWriteMoveMap:
        noticeUnwritten(window, writeMoveMap());
        break;
    case kDevReadForces:
        // A file that cannot be read is reported by the reader, which puts the forces back.
        (void)readForceFile(kForceFileName);
        break;
    case kDevWriteForces:
        noticeUnwritten(window, writeForceFile(kForceFileName) == 1);
        break;
    case kDevLaneEditor:
        setStrLaneEditor(getStrLaneEditor() != 0 ? 0 : 1);
        break;
    case kDevWriteRouteTable:
        noticeUnwritten(window, saveMovTable() == 1);
        break;
    case kDevAtomicBomb:
        drawAtomicBomb();
        break;
    case kDevEnding:
        chooseEndingNow();
        break;
    case kDevDebugFlag:
        setUDfGlobal(ProgressFlag::CitiesReinforcement);
        break;
    case kDevTechnology:
        changeTechnology(window);
        break;
    case kDevFullPoints:
        setCDcPoint(0, kFullPoints);
        break;
    case kDevSkipDays: {
        const long n = ask(window, "何日すすむっとや？", kDaySkipLimit);
        // Only a positive count skips; 0 or a cancelled prompt does nothing.
        if (n > 0) skipDays(static_cast<int>(n));
        break;
    }
    case kDevBuildScenario:
        buildScenario(window);
        break;
    case kDevEarthquake: {
        const long n =
            ask(window, "今日から何日目に揺さぶります？奇数：被害悪い方、偶数：被害良い方", kQuakeDayLimit);
        // 0 is accepted and dates the quake today.
        if (n >= 0) setEarthquakeDay(static_cast<int>(n));
        break;
    }
    default:
        break;
    }
}

void runDebugMenu(HWND window) {
    const int item = selectTextMenu(window, kMenuX, kMenuY,
                                    {"兵器在庫作成", "移動マップ", "移動マップ書き込み", "編成データ読み込み",
                                     "編成データ書き込み", "移動最適マップ作成", "移動最適マップ書込",
                                     "核ばくはーつ", "エンディングテスト", "デバッグ１", "技術力変更",
                                     "国力Ｐ最大", "日付アップ", "シナリオ作成", "日本地震設定"},
                                    kMenuItemWidth);
    // A negative item means the menu was left.
    if (item >= 0) runDeveloperCommand(window, item);
}
