/*
 * Runs the ship performance test mode, in which the player picks a ship for each side and a test
 * battle is set up between them. Each step is a message to the main window: kMsgModeEnter draws
 * the screen and loads the scenario, kMsgTestPlayerShip and kMsgTestEnemyShip run the chooser for
 * side 0 and side 1, and the enemy's choice starts the battle; after kMsgTestBattleDone the retest
 * menu either restarts at the player's ship or leaves for the opening mode. gShipTestStep records
 * the current chooser step, so that a design made in design mode is given to the right side. Every
 * dialog is called through the gDialogs table, which tests can replace, and the battle and save go
 * through hooks set by setShipTestServices.
 */
#include "flow/ship_test_mode.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "data/commander_table.h"
#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/unit_types.h"
#include "nations/operation_plans.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/notices.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/screen_size.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"

namespace {

// Where drawModeTitleScreen draws the caption's shadowed text into the memory picture.
constexpr int kTestTitleX = 2;
constexpr int kTestTitleY = 8;

// Dialog 192 stands at this offset of the main window's client area.
constexpr int kSourceLeft = 128;
constexpr int kSourceTop = 96;
// The picture that paint draws at the dialog's top left with drowADgraph.
constexpr WORD kSourcePortrait = 1;

// The menus stand at fixed places of the 640 × 400 screen, 8 characters wide.
constexpr std::int16_t kMenuX = 272;
constexpr std::int16_t kOwnDesignMenuY = 156;
constexpr std::int16_t kRetestMenuY = 164;
constexpr std::int16_t kCountryMenuY = 148;
constexpr std::int16_t kMenuItemWidth = 8;

// The ship list.
constexpr std::int16_t kListX = 208;
constexpr std::int16_t kListY = 96;
constexpr std::int16_t kListWidth = 208;
constexpr std::int16_t kListHeight = 200;
// Ten visible rows of kRowHeight from kListRowTop cover y 32 to 191; the row frame in
// paintShipList runs from 31 to 192 (32 + 16 × 10) around them.
constexpr int kListRows = 10;
constexpr int kListRowTop = 32;
constexpr int kListRowLeft = 8;
constexpr int kListRowWidth = 160;
constexpr int kRowHeight = 16;
constexpr int kListScrollX = 176;
constexpr COLORREF kListRowLit = 0x0233CCFF;
constexpr COLORREF kListRowRule = 0x02FF0000;
// The row under the pointer is lit as the pointer moves (a spot that inverts); the painter lights
// the current row when the menu is drawn again.
constexpr HotSpot kListRow{0, 0, kListRowWidth - 1, kRowHeight - 1, 3, 0, 0, 0, 0};

// Types whose names begin with this text are left out of the existing-ship list unless the
// override key is held; sj converts it to the names' encoding before the byte comparison.
constexpr std::string_view kFastTransportPrefix = "高速輸送船";

// The main window's messages the mode answers besides its own steps.
constexpr WPARAM kDesignMode = 3;

// The last chooser step handled (mode entry, player's ship or enemy's ship); onDesignBack reposts
// it after a cancelled design and uses it to decide which side a new design goes to.
UINT gShipTestStep = 0;
// Only the types reach the battle setup; the countries keep what the country menu chose.
WORD gTestPlayerCountry = 0;
WORD gTestPlayerType = 0;
WORD gTestEnemyCountry = 0;
WORD gTestEnemyType = 0;
BYTE gTestSide = 0;
// Index of the lit box in the ship source dialog, -1 for none; initDialog resets it and paint
// redraws it lit.
int gTestSourceHot = -1;
// Set by WM_QUERYOPEN or a restore command so that the next WM_WINDOWPOSCHANGING passes unchanged;
// keepModeClientSize clears it again.
BYTE gTestSkipResize = 0;

// The battle, save and scenario hooks; each call site skips a hook that is null.
ShipTestServices gServices{};

int realOwnDesignMenu(HWND window);
int realRetestMenu(HWND window);
int realCountryMenu(HWND window);
int realConfirmDelete(HWND window);
void drawTestScreen(HWND window);
constexpr ShipTestDialogs kRealDialogs{
    .chooseSource = runShipSourceDialog,
    .ownDesignMenu = realOwnDesignMenu,
    .retestMenu = realRetestMenu,
    .countryMenu = realCountryMenu,
    .shipList = runShipList,
    .confirmDelete = realConfirmDelete,
    .drawScreen = drawTestScreen,
};
// Every dialog of the mode is called through this table, so setShipTestDialogsForTest can swap
// single entries.
ShipTestDialogs gDialogs = kRealDialogs;

// Restores the steps and the real dialogs; the services set by setShipTestServices are not
// touched.
const StateReset kStateReset(ResetStage::Values, [] {
    gShipTestStep = 0;
    gTestPlayerCountry = gTestPlayerType = gTestEnemyCountry = gTestEnemyType = 0;
    gTestSide = 0;
    gTestSourceHot = -1;
    gTestSkipResize = 0;
    gDialogs = kRealDialogs;
});

// A menu of the texts (UTF-8) at the place given, 8 characters wide, without a title.
int fixedMenu(HWND window, std::int16_t y, std::initializer_list<const char*> items) {
    std::string texts;
    for (const char* item : items) {
        texts += sj(item);
        texts += '\0';
    }
    SelectMenuDesc desc{};
    desc.x = kMenuX;
    desc.y = y;
    desc.count = static_cast<std::int16_t>(items.size());
    desc.itemWidth = kMenuItemWidth;
    desc.items = texts.data();
    return selectMenu(window, &desc, nullptr);
}

// runOwnDesignMenu reads item 0 as a new design, 1 as picking a registered design and any other as
// deleting one.
int realOwnDesignMenu(HWND window) {
    return fixedMenu(window, kOwnDesignMenuY, {"新規設計", " 登録艦", "艦船削除"});
}

int realRetestMenu(HWND window) {
    return fixedMenu(window, kRetestMenuY, {" 再実験", "実験終了"});
}

// The item's index is used as the country number itself, stored in sideCountry and passed to
// shipTestCandidates.
int realCountryMenu(HWND window) {
    return fixedMenu(window, kCountryMenuY, {"  日本", "アメリカ", "イギリス", " ドイツ"});
}

// runOwnDesignMenu deletes only when this returns 1.
int realConfirmDelete(HWND window) {
    YesNoDesc ask{-1, -1, 0, sj("  削除します  "), kDialogText, kDialogPanel};
    return confirmYesNo(window, &ask);
}

// Posted rather than sent, so the current handler returns before the next step runs from the
// message loop.
void post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    PostMessageA(window, message, wParam, lParam);
}

// Both chosen types go to the battle setup; with no hook set, nothing further happens.
void startBattle() {
    if (gServices.setupTestBattle != nullptr) gServices.setupTestBattle(gTestPlayerType, gTestEnemyType);
}

void saveTestData() {
    if (gServices.saveAllData != nullptr) gServices.saveAllData(kShipTestDataFile);
}

// Side 0 is the player's; every other value is the computer's.
WORD& sideType(int side) {
    return side == 0 ? gTestPlayerType : gTestEnemyType;
}

WORD& sideCountry(int side) {
    return side == 0 ? gTestPlayerCountry : gTestEnemyCountry;
}

// The side's ship is complete: the computer's choice follows the player's, the battle the
// computer's.
void sideChosen(HWND window, int side) {
    if (side == 0)
        post(window, kMsgTestEnemyShip);
    else
        startBattle();
}

// One of the player's designs, or kNoShipChosen.
WORD chooseOwnDesign(HWND window) {
    return gDialogs.shipList(window, shipTestOwnDesigns());
}

// Loops on the menu: a cancel reposts the same side's chooser step so the source dialog comes
// back, a new design hands over to design mode, and a cancelled ship list or a finished deletion
// shows the menu again, so the list that follows no longer holds a deleted design.
void runOwnDesignMenu(HWND window, int side) {
    for (;;) {
        const int item = gDialogs.ownDesignMenu(window);
        if (item < 0) {
            post(window, side == 1 ? kMsgTestEnemyShip : kMsgTestPlayerShip);
            return;
        }
        if (item == 0) {
            // The design mode posts kMsgTestDesignDone back when it ends.
            post(window, kMsgSetMode, kDesignMode, kMsgTestDesignDone);
            return;
        }
        const WORD type = chooseOwnDesign(window);
        if (type == kNoShipChosen) continue;
        if (item == 1) {
            sideType(side) = type;
            sideChosen(window, side);
            return;
        }
        // Reached for every item other than 0 and 1.
        if (gDialogs.confirmDelete(window) == 1) {
            // The design record goes with the type, so that no design is listed without its type.
            killUnitUser(type);
            saveTestData();
        }
    }
}

// An existing ship into the side's country and type; false when the country menu was cancelled.
bool chooseExistingShip(HWND window, int side) {
    for (;;) {
        const int country = gDialogs.countryMenu(window);
        if (country < 0) return false;
        sideCountry(side) = static_cast<WORD>(country);
        const WORD type = gDialogs.shipList(window, shipTestCandidates(static_cast<WORD>(country)));
        if (type == kNoShipChosen) continue;
        sideType(side) = type;
        return true;
    }
}

// Cancelling the source dialog goes back one step: from the computer's side to the player's
// choice, from the player's side to the retest menu. The own-design path returns at once, since
// its menu posts the next step itself; a cancelled existing-ship choice shows the source dialog
// again.
void chooseShip(HWND window, int side) {
    for (;;) {
        const int source = gDialogs.chooseSource(window, side);
        if (source < 0) {
            post(window, side == 1 ? kMsgTestPlayerShip : kMsgTestAgain);
            return;
        }
        if (source == kOwnDesignSource) {
            runOwnDesignMenu(window, side);
            return;
        }
        if (chooseExistingShip(window, side)) {
            sideChosen(window, side);
            return;
        }
    }
}

// Only item 0 restarts; item 1 or a cancel leaves for the opening mode.
void askRetest(HWND window) {
    if (gDialogs.retestMenu(window) == 0)
        post(window, kMsgTestPlayerShip);
    else
        post(window, kMsgSetMode, kOpeningMode, 0);
}

void drawTestScreen(HWND window) {
    drawModeTitleScreen(window, sj("艦船性能実験"));
}

// lParam -1 means design mode ended without a design, and the step is posted again to ask anew.
// Otherwise lParam is the new type, saved and given to the side of gShipTestStep; any step but the
// player's counts as the computer's, e.g. a design begun from the enemy's menu becomes
// gTestEnemyType and the battle starts.
void onDesignBack(HWND window, LPARAM lParam) {
    gDialogs.drawScreen(window);
    if (lParam == -1) {
        post(window, gShipTestStep);
        return;
    }
    saveTestData();
    if (gShipTestStep == kMsgTestPlayerShip) {
        gTestPlayerType = static_cast<WORD>(lParam);
        post(window, kMsgTestEnemyShip);
    } else {
        gTestEnemyType = static_cast<WORD>(lParam);
        startBattle();
    }
}

// Dialog 192. It closes with this on a cancel, so that -1 stays the dialog that could not be made.
constexpr LONG kSourceCancelled = 2;
// The two boxes match the caption boxes that paint draws at (216, 80) and (296, 80), 64 × 16 with
// inclusive right and bottom edges (216 + 63 = 279); their ids become the dialog's result.
constexpr std::array<HotSpot, 2> kSourceBoxes{{
    {216, 80, 279, 95, 3, kOwnDesignSource, 0, 0, 0},
    {296, 80, 359, 95, 3, kExistingShipSource, 0, 0, 0},
}};

class ShipSourceDialog : public PaletteDialog {
  public:
    explicit ShipSourceDialog(int side) : side_(side) {}

    // Only pointer moves are handled, to light the box under the pointer.
    LONG onMouse(WindowMessage& msg) override {
        if (msg.message != WM_MOUSEMOVE) return 0;
        track(pointAt(msg.lParam));
        return 1;
    }
    // A click outside both boxes does nothing; one inside closes the dialog with that box's id.
    LONG onLButtonDown(WindowMessage& msg) override {
        auto boxes = kSourceBoxes;
        const int hit =
            trackHotSpot(static_cast<int>(boxes.size()), boxes.data(), pointAt(msg.lParam), 0, 0, -1);
        if (hit >= 0) closeWindow(*this, boxes[static_cast<std::size_t>(hit)].id);
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        closeWindow(*this, kSourceCancelled);
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, kSourceCancelled);
        return 1;
    }

  protected:
    // The dialog's client area is placed at kSourceLeft, kSourceTop of the main window's client
    // area in screen coordinates (left unconverted if there is no main window), and the size is
    // grown by the frame so the client keeps kShipSourceWidth × kShipSourceHeight before fitting
    // it to the desktop.
    LONG initDialog(WindowMessage&) override {
        gTestSourceHot = -1;
        POINT at{kSourceLeft, kSourceTop};
        if (HWND main = mainWindow()) ClientToScreen(main, &at);
        int width = kShipSourceWidth;
        int height = kShipSourceHeight;
        addWindowDecorations(static_cast<DWORD>(GetWindowLongA(own, GWL_STYLE)), 0x3, width, height);
        fitWindowToDesktop(own, at.x, at.y, width, height, TRUE, 1);
        return 1;
    }
    // The lit box is drawn last, so a repaint keeps the highlight.
    void paint() override {
        fillWinBack(0, 0, kShipSourceWidth, kShipSourceHeight);
        drawBevelFrame(7, 7, kShipSourceWidth - 8, kShipSourceHeight - 8, kPanelDark, kPanelLight);
        fillBox(8, 8, kShipSourceWidth - 16, kShipSourceHeight - 16, kDialogPanel);
        drowADgraph(16, 16, kSourcePortrait, 1);
        drawText(104, 16, sj(side_ == 0 ? "プレイヤーの操作する艦船を" : "電算機（ＣＰＵ）の担当する艦船を"),
                 kDialogText);
        drawText(104, 32, sj("選択してください。"), kDialogText);
        drawCaptionBox(216, 80, 64, 16, sj("自作艦船"));
        drawCaptionBox(296, 80, 64, 16, sj("既存艦船"));
        if (gTestSourceHot >= 0) drawHotSpotState(kSourceBoxes.data(), gTestSourceHot, 0, 0);
    }

  private:
    // The casts to short keep negative coordinates negative.
    static POINT pointAt(LPARAM lParam) {
        return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    }
    // The box under the pointer lit, on the window itself.
    void track(POINT point) {
        auto boxes = kSourceBoxes;
        HDC dc = GetDC(own);
        {
            // The ButtonDC scope closes before the DC is released.
            ButtonDC scope(dc);
            gTestSourceHot =
                trackHotSpot(static_cast<int>(boxes.size()), boxes.data(), point, 0, 0, gTestSourceHot);
        }
        ReleaseDC(own, dc);
    }

    int side_;
};

DialogTemplate shipSourceTemplate() {
    DialogTemplate t;
    t.id = kShipSourceDialog;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = kShipSourceWidth;
    t.height = kShipSourceHeight;
    return t;
}

// Registers the template at static initialisation, before runDialog asks for kShipSourceDialog.
const DialogTemplateRegistration gShipSourceTemplate{shipSourceTemplate()};

// drawShipRows casts the LineMenuDesc it is handed back to this type to reach the list; types
// points at the caller's vector, which must outlive selectLineMenu.
struct ShipListMenu : LineMenuDesc {
    const std::vector<WORD>* types = nullptr;
};

// Draws the title bar and the frame around the rows; drawShipRows fills the rows themselves.
void paintShipList(LineMenuDesc* desc) {
    fillRectTiled(0, 0, desc->width, desc->height, 0);
    drawBevelFrame(7, 7, 168, 24, kPanelDark, kPanelLight);
    fillBox(8, 8, kListRowWidth, kRowHeight, kDialogTitle);
    drawText(48, 8, sj("艦船選択"), kDialogText);
    drawBevelFrame(7, kListRowTop - 1, 168, kListRowTop + kRowHeight * kListRows, kPanelDark, kPanelLight);
}

// Draws all ten visible rows from the scroll offset firstRow, lighting the current one; rows past
// the list and types without a name stay empty. E.g. firstRow 5 with 12 types shows types 5 to 11
// in rows 0 to 6 and leaves rows 7 to 9 blank.
void drawShipRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<ShipListMenu*>(desc);
    for (int r = 0; r < kListRows; ++r) {
        const int y = kListRowTop + kRowHeight * r;
        fillBox(kListRowLeft, y, kListRowWidth, kRowHeight, r == current ? kListRowLit : kDialogPanel);
        drawLine(kListRowLeft, y + kRowHeight - 1, kListRowLeft + kListRowWidth - 1, y + kRowHeight - 1,
                 kListRowRule);
        const int row = menu->firstRow + r;
        if (row >= menu->totalRows) continue;
        if (const BYTE* name = pgetUDsName((*menu->types)[static_cast<std::size_t>(row)]))
            drawTextN(kListRowLeft, y, reinterpret_cast<const char*>(name), kDialogText, kUnitNameSize);
    }
}

} // namespace

// The menu, the client size and the plan picture with the caption are set up in the memory
// picture, then WM_PAINT is sent directly so the screen is painted before the caller goes on.
void drawModeTitleScreen(HWND window, const char* caption) {
    setupMainMenu();
    resizeClientArea(window, kScreenWidth, kScreenHeight);
    getMemDC(0);
    loadPlanPicture();
    drawShadowText(kTestTitleX, kTestTitleY, caption);
    releaseMemDC(0);
    InvalidateRect(window, nullptr, FALSE);
    SendMessageA(window, WM_PAINT, 0, 0);
}

// The new size is the window's frame thickness plus the screen size, e.g. an outer width of 656
// around a client of 640 gives cx = 16 + kScreenWidth. A set letPass lets this one change through
// and is cleared.
void keepModeClientSize(HWND window, WINDOWPOS* pos, BYTE& letPass) {
    if (letPass != 0) {
        letPass = 0;
        return;
    }
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    pos->cx = (outer.right - outer.left) - (client.right - client.left) + kScreenWidth;
    pos->cy = (outer.bottom - outer.top) - (client.bottom - client.top) + kScreenHeight;
}

void setShipTestServices(const ShipTestServices& services) {
    gServices = services;
}

// Every call starts again from the real dialogs; null restores them all, and a null entry keeps
// the real one.
void setShipTestDialogsForTest(const ShipTestDialogs* dialogs) {
    gDialogs = kRealDialogs;
    if (dialogs == nullptr) return;
    if (dialogs->chooseSource != nullptr) gDialogs.chooseSource = dialogs->chooseSource;
    if (dialogs->ownDesignMenu != nullptr) gDialogs.ownDesignMenu = dialogs->ownDesignMenu;
    if (dialogs->retestMenu != nullptr) gDialogs.retestMenu = dialogs->retestMenu;
    if (dialogs->countryMenu != nullptr) gDialogs.countryMenu = dialogs->countryMenu;
    if (dialogs->shipList != nullptr) gDialogs.shipList = dialogs->shipList;
    if (dialogs->confirmDelete != nullptr) gDialogs.confirmDelete = dialogs->confirmDelete;
    if (dialogs->drawScreen != nullptr) gDialogs.drawScreen = dialogs->drawScreen;
}

// Ship types of the country in rising type order; without the override key, fast transports by
// name and types whose getUDnEnter is nonzero are left out.
std::vector<WORD> shipTestCandidates(WORD country) {
    const bool everything = checkOverrideKey() != 0;
    const std::string prefix = sj(kFastTransportPrefix);
    std::vector<WORD> types;
    for (WORD type = 0; type < kUnitTypeCount; ++type) {
        if ((getUDtype(type) & kShipKindBits) == 0 || getUDfCountry(type) != country) continue;
        if (!everything) {
            const char* name = reinterpret_cast<const char*>(pgetUDsName(type));
            const bool fastTransport =
                name != nullptr && std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
            if (fastTransport || getUDnEnter(type) != 0) continue;
        }
        types.push_back(type);
    }
    return types;
}

// The user type range is inclusive at both ends; only types whose existence check returns 1 are
// listed.
std::vector<WORD> shipTestOwnDesigns() {
    std::vector<WORD> types;
    for (WORD type = kFirstUserType; type <= kLastUserType; ++type)
        if (checkUDexistence(type) == 1) types.push_back(type);
    return types;
}

WORD shipTestPlayerType() {
    return gTestPlayerType;
}

// -1 from runDialog means the dialog could not be made and ends the game; a cancel becomes -1,
// anything else is a box id.
int runShipSourceDialog(HWND window, int side) {
    gTestSide = static_cast<BYTE>(side);
    ShipSourceDialog dialog(side);
    const LONG result = runDialog(dialog, window, kShipSourceDialog);
    if (result == -1) abortGameOnError();
    return result == kSourceCancelled ? -1 : static_cast<int>(result);
}

// The chosen row indexes straight into types; a cancel or a row outside the list gives
// kNoShipChosen.
WORD runShipList(HWND window, const std::vector<WORD>& types) {
    ShipListMenu menu{};
    menu.x = kListX;
    menu.y = kListY;
    menu.width = kListWidth;
    menu.height = kListHeight;
    menu.rowHeight = kRowHeight;
    menu.visibleRows = kListRows;
    menu.totalRows = static_cast<std::uint16_t>(types.size());
    menu.paint = paintShipList;
    menu.drawItems = drawShipRows;
    menu.rowX = kListRowLeft;
    menu.firstRowY = kListRowTop;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kListRow;
    menu.scrollX = kListScrollX;
    menu.scrollY = kListRowTop;
    menu.types = &types;
    const int chosen = selectLineMenu(window, &menu, nullptr);
    if (chosen < 0 || chosen >= static_cast<int>(types.size())) return kNoShipChosen;
    return types[static_cast<std::size_t>(chosen)];
}

// Window messages only adjust gTestSkipResize or the new size and leave handled 0, so default
// processing goes on; the mode's own messages set handled to 1.
LRESULT shipTestHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    *handled = 0;
    switch (message) {
    case WM_QUERYOPEN:
        gTestSkipResize = 1;
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_RESTORE) gTestSkipResize = 1;
        return 0;
    case WM_WINDOWPOSCHANGING:
        if (lParam != 0) keepModeClientSize(window, reinterpret_cast<WINDOWPOS*>(lParam), gTestSkipResize);
        return 0;
    // The player's step is posted, so it runs after the scene flags below are set.
    case kMsgModeEnter:
        gShipTestStep = kMsgModeEnter;
        gDialogs.drawScreen(window);
        if (gServices.loadTaimanScenario != nullptr) gServices.loadTaimanScenario();
        post(window, kMsgTestPlayerShip);
        // The once-only special-weapon scenes count as shown already.
        for (const ProgressFlag flag : kPracticeSceneFlags)
            setUDfGlobal(flag);
        break;
    case kMsgTestPlayerShip:
        gShipTestStep = kMsgTestPlayerShip;
        chooseShip(window, 0);
        break;
    case kMsgTestEnemyShip:
        gShipTestStep = kMsgTestEnemyShip;
        chooseShip(window, 1);
        break;
    case kMsgTestAgain:
        askRetest(window);
        break;
    case kMsgTestBattleDone:
        gDialogs.drawScreen(window);
        post(window, kMsgTestAgain);
        break;
    case kMsgTestDesignDone:
        onDesignBack(window, lParam);
        break;
    default:
        return 0;
    }
    *handled = 1;
    return 0;
}
