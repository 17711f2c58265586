/*
 * Shows the battle reports: the battle-occurred notice, the annihilation of a fleet, the fall or
 * occupation of a base, and the summary of losses or gains after a battle. The picture reports
 * first load a bitmap into the shared gPictures and open one popup per picture, each showing a
 * horizontal slice of that bitmap. They then run a small modal ReportDialog under the pictures,
 * and when it returns, closePictures destroys the windows and the bitmap. usePictures must
 * therefore come before openPicture, and only one set of pictures is up at a time. The result
 * report builds its rows from the loss counters and the damaged buildings of the battle's base,
 * and sizes itself to them.
 */
#include "battleui/battle_reports.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <utility>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/system_metrics.h"
#include "shell/bitmap_files.h"
#include "shell/cursor_keyboard.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/floating_windows.h"
#include "shell/palette.h"
#include "shell/reder_archive.h"
#include "shell/sound_effects.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/text_cutting.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/map_geometry.h"
#include "tactics/battle_setup.h"

namespace {

constexpr UINT kReportPicturesId = 1321; // "STARTFT.KTQ"
constexpr UINT kEventPicturesId = 1314;  // "EVGRP01.KTQ"
// Slice index of the annihilation picture in the report strip; the battle-occurred report uses
// slices 0-2, one per attacker kind.
constexpr int kAnnihilationPicture = 3;
// Horizontal distance between pictures opened side by side.
constexpr int kPictureStep = 208;
constexpr int kReportWidth = 160;
constexpr int kReportHeight = 86;
constexpr int kResultWidth = 256;
// Matches the length of kCategories and the category numbers passed to getUDlossCount.
constexpr int kLossCategories = 11;
constexpr int kWaitCursor = 5;
constexpr int kOccupationSound = 10;
constexpr int kShortNameBytes = 3;

// A category's label with the count format for side 0 (lost) and for side 1 (won).
struct Category {
    const char* label;
    const char* lost; // side 0
    const char* won;  // side 1
};
constexpr std::array<Category, kLossCategories> kCategories = {{
    {"正規空母", "沈没%u", "撃沈%u"},
    {"軽空母", "沈没%u", "撃沈%u"},
    {"水上機母艦", "沈没%u", "撃沈%u"},
    {"戦艦", "沈没%u", "撃沈%u"},
    {"重巡洋艦", "沈没%u", "撃沈%u"},
    {"軽巡洋艦", "沈没%u", "撃沈%u"},
    {"駆逐艦", "沈没%u", "撃沈%u"},
    {"潜水艦", "沈没%u", "撃沈%u"},
    {"輸送船", "沈没%u", "撃沈%u"},
    {"航空機", "損失%u", "撃墜%u"},
    {"陸上部隊", "損失%u", "撃滅%u"},
}};

int frameX() {
    return GetSystemMetrics(SM_CXDLGFRAME);
}
int frameY() {
    return GetSystemMetrics(SM_CYDLGFRAME);
}

SIZE mainClientSize() {
    RECT r{};
    GetClientRect(mainWindow(), &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The picture windows of the report on screen: each shows a region of one bitmap at its (0, 0).
struct PictureWindow {
    HWND window;
    // Left x of this window's slice in the bitmap.
    int sourceX;
};
struct ShownPictures {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
    std::vector<PictureWindow> windows;
};
// Shared by the window procedure and the report functions; holds one report's pictures at a time.
ShownPictures gPictures;
// A report left open (a test's): its picture windows go with the windows, its bitmap with the handles.
const StateReset kWindowsReset(ResetStage::Windows, [] {
    for (const PictureWindow& p : gPictures.windows)
        if (IsWindow(p.window)) destroyGlobalWindow(p.window);
    gPictures.windows.clear();
});
const StateReset kHandlesReset(ResetStage::Handles, [] {
    if (gPictures.bitmap != nullptr) DeleteObject(gPictures.bitmap);
    gPictures = {};
});

// Each window finds its own entry to paint its slice; a window with no entry, or no bitmap, paints
// nothing inside the palette scope.
LRESULT pictureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        registerPalWindow(window);
        return 0;
    case WM_PAINT: {
        PalettePaint scope(window);
        for (const PictureWindow& p : gPictures.windows)
            if (p.window == window && gPictures.bitmap != nullptr)
                blitBitmap(0, 0, gPictures.bitmap, p.sourceX, 0, gPictures.width, gPictures.height);
        return 0;
    }
    case WM_DESTROY:
        unregisterPalWindow(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The report's pictures are regions of width × height of the bitmap, which the report owns.
void usePictures(HBITMAP bitmap, int width, int height) {
    gPictures.bitmap = bitmap;
    gPictures.width = width;
    gPictures.height = height;
}

// A picture window of the bitmap's region at (x, y) of the main client area.
void openPicture(int x, int y, HWND parent, int sourceX) {
    const int width = gPictures.width + 2 * frameX();
    const int height = gPictures.height + 2 * frameY();
    HWND window = createGlobalWindow(x, y, width, height, parent, WS_POPUP | WS_DLGFRAME, pictureWindowProc);
    if (window == nullptr) return;
    gPictures.windows.push_back({window, sourceX});
    // SW_SHOWNA shows the picture without activating it, leaving activation where it is.
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
}

// The picture windows go after their report; the bitmap with them.
void closePictures() {
    // The bitmap is deleted after its windows are gone; resetting gPictures leaves the state ready
    // for the next usePictures.
    for (const PictureWindow& p : gPictures.windows)
        destroyGlobalWindow(p.window);
    if (gPictures.bitmap != nullptr) DeleteObject(gPictures.bitmap);
    gPictures = {};
}

// A report: its client size, its place in the main client area, its button and its painter. A
// click on the button or anywhere in it closes it.
class ReportDialog : public PaletteDialog {
  public:
    // place is in main-client coordinates. initDialog converts it to screen coordinates, and
    // onDesktop decides whether the window is kept on the desktop or moved there exactly.
    ReportDialog(int okId, POINT place, SIZE client, std::function<void()> painter, bool onDesktop = false)
        : okId_(okId), place_(place), client_(client), painter_(std::move(painter)), onDesktop_(onDesktop) {}

    LONG onCommand(WindowMessage& msg) override {
        if (LOWORD(msg.wParam) == okId_) closeWindow(*this, 1);
        return 1;
    }
    // Any left click in the client closes the report, just as the button does.
    LONG onLButtonDown(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        POINT at = place_;
        ClientToScreen(mainWindow(), &at);
        const int width = client_.cx + 2 * frameX(), height = client_.cy + 2 * frameY();
        if (onDesktop_)
            fitWindowToDesktop(own, at.x, at.y, width, height, FALSE, 1);
        else
            MoveWindow(own, at.x, at.y, width, height, FALSE);
        // The button is laid out against the actual client size: for the 160 × 86 report it lands
        // at (112, 56).
        const DlgItemRow button{okId_, client_.cx - 48, client_.cy - 30, 36, 18};
        layoutDlgItems(own, &button, 1);
        return 1;
    }
    void paint() override { painter_(); }

  private:
    int okId_;
    POINT place_;
    SIZE client_;
    std::function<void()> painter_;
    bool onDesktop_;
};

// runDialog returns -1 when the dialog cannot be made, and that ends the game.
void runReport(HWND parent, int templateId, ReportDialog& dialog) {
    if (runDialog(dialog, parent, templateId) == -1) abortGameOnError();
}

// The frame every small report paints: the window background, a sunken bevel and the navy field.
void paintReportFrame() {
    // For the 160 × 86 report the navy field is 144 × 70 at (8, 8), just inside the bevel.
    fillWinBack(0, 0, kReportWidth, kReportHeight);
    drawBevelFrame(7, 7, kReportWidth - 8, kReportHeight - 8, kPanelDark, kPanelLight);
    fillBox(8, 8, kReportWidth - 16, kReportHeight - 16, kDialogPanel);
}

// A small report under its pictures: a name at (16, 16) and what befell it at (40, 32); the
// waiting cursor while it is up when asked; the pictures go after it.
void runUnderPictures(HWND parent, int templateId, int okId, POINT place, const std::string& name,
                      const char* what, bool waitCursor) {
    ReportDialog dialog(okId, place, {kReportWidth, kReportHeight}, [&] {
        paintReportFrame();
        drawText(16, 16, name.c_str(), kDialogText);
        drawText(40, 32, sj(what), kDialogText);
    });
    // Traced as the message dialogs are, so that a run shows what the player was told, in order.
    OutputDebugStringA(("report: " + name + " " + sj(what)).c_str());
    // Cursor 5 stays while the report is up, and cursor 0 is set once it closes.
    if (waitCursor) setMouseCursor(kWaitCursor);
    runReport(parent, templateId, dialog);
    if (waitCursor) setMouseCursor(0);
    // The pictures close only after the modal report returns.
    closePictures();
}

std::string baseName(WORD base) {
    return nameFieldText(pgetBDnameBase(base), static_cast<int>(kBaseNameBytes));
}

// Counts bits 0-2 only, one per attacker kind that gets a picture.
int countBits(BYTE kinds) {
    return (kinds & 1) + ((kinds >> 1) & 1) + ((kinds >> 2) & 1);
}

// The y of a picture over a report placed below the middle of the client: 104 at the least, and
// 104 too when the report's row would leave the picture too high.
int pictureTop(int clientHeight, int pictureHeight, int reportTop) {
    if (clientHeight / 2 + 16 < reportTop) return 104;
    int y = clientHeight / 2 - pictureHeight - 16;
    if (y + pictureHeight + 16 < reportTop) y = 104;
    return std::max(y, 104);
}

// Centres the width in the client, or pins it to 0 when it does not fit.
int centredX(int clientWidth, int width) {
    return clientWidth < width ? 0 : (clientWidth - width) / 2;
}

// Each template holds only its 確認 button at the lower right; ReportDialog moves the window and the
// button again at initialisation.
DialogTemplate reportTemplate(int id, int okId, int width, int height) {
    DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = width;
    t.height = height;
    t.items.push_back(
        {"BUTTON", okId, sj("確認"), BS_OWNERDRAW | WS_VISIBLE, 0, width - 48, height - 30, 36, 18});
    return t;
}

// The occurred and unit-lost reports share one size. The result report's height of 70 is replaced
// at initialisation by one sized to its rows.
const DialogTemplateRegistration gOccurredTemplate{
    reportTemplate(kBattleOccurredTemplate, kBattleOccurredOkId, kReportWidth, kReportHeight)};
const DialogTemplateRegistration gUnitLostTemplate{
    reportTemplate(kUnitLostTemplate, kUnitLostOkId, kReportWidth, kReportHeight)};
const DialogTemplateRegistration gResultTemplate{
    reportTemplate(kBattleResultTemplate, kBattleResultOkId, kResultWidth, 70)};

// Whose base the battle's was: the owner before it when it changed hands.
BYTE ownerBeforeBattle(WORD base, const BaseCapture& capture) {
    // A changed value of 1 marks a base that changed hands in the battle.
    return capture.changed == 1 ? capture.formerOwner : getBDnoCountry(base);
}

// Formats one count through the cp932-converted format, at most 31 bytes.
std::string formatCount(const char* format, unsigned value) {
    char text[32];
    std::snprintf(text, sizeof text, sj(format), value);
    return text;
}

} // namespace

// Nothing is shown when no attacker-kind bit is set. With one kind the picture is centred; with
// two the pair starts one picture width left of centre. With three, the first set kind is centred
// and the next two lie one step left and right, so x0 is at least one step to keep the left one at
// x 0 or more.
void showBattleOccurredReport(HWND parent, WORD base, const WORD* point) {
    const BYTE kinds = gAttackerKinds;
    const int n = countBits(kinds);
    if (n == 0) return;
    usePictures(loadBitmapFile(loadResString(kReportPicturesId)), kReportPictureWidth, kReportPictureHeight);
    const SIZE client = mainClientSize();
    const int cx = client.cx / 2, cy = client.cy / 2;
    const int w = kReportPictureWidth + 2 * frameX();
    const int h = kReportPictureHeight + 2 * frameY();
    int x0 = n == 2 ? cx - w : cx - w / 2;
    x0 = std::max(x0, n == 3 ? kPictureStep : 0);
    const int y0 = std::max(cy - h / 2, 0);
    static constexpr int kOffsets[3][3] = {{0, 0, 0}, {0, kPictureStep, 0}, {0, -kPictureStep, kPictureStep}};
    int rank = 0;
    for (int kind = 0; kind < 3; ++kind)
        if ((kinds >> kind) & 1)
            openPicture(x0 + kOffsets[n - 1][rank++], y0, parent, kind * kReportPictureWidth);

    const int reportWidth = kReportWidth + 2 * frameX();
    // The report is centred under the span of the pictures, which for two is twice the step less 8
    // plus the frames and otherwise one picture's width. It sits 136 plus both frame heights below
    // the pictures' top.
    const int span = n == 2 ? 2 * kPictureStep - 8 + 2 * frameX() : w;
    const POINT place{x0 + (span - reportWidth) / 2, y0 + 136 + 2 * frameY()};
    std::string where;
    // base is 1-based here, with 0 meaning a map point; a null point prints [0,0].
    if (base != 0) {
        where = baseName(static_cast<WORD>(base - 1));
    } else {
        char text[32];
        std::snprintf(text, sizeof text, sj("[%u,%u]地点"), point != nullptr ? unsigned{point[0]} : 0u,
                      point != nullptr ? unsigned{point[1]} : 0u);
        where = text;
    }
    runUnderPictures(parent, kBattleOccurredTemplate, kBattleOccurredOkId, place, where, "にて戦闘発生",
                     true);
}

// The fleet's name heads the report. Slice 3 of the strip is centred above a report placed at y
// 232, or lower when the client's middle plus 16 is lower.
void showAnnihilatedReport(HWND parent, WORD country, WORD fleet) {
    const std::string name = nameFieldText(pgetFDsName(country, fleet), static_cast<int>(kFleetNameBytes));
    usePictures(loadBitmapFile(loadResString(kReportPicturesId)), kReportPictureWidth, kReportPictureHeight);
    const SIZE client = mainClientSize();
    const int reportTop = 232;
    const int h = kReportPictureHeight + 2 * frameY();
    openPicture(centredX(client.cx, kReportPictureWidth + 2 * frameX()), pictureTop(client.cy, h, reportTop),
                parent, kAnnihilationPicture * kReportPictureWidth);
    const POINT place{centredX(client.cx, kReportWidth + 2 * frameX()),
                      std::max(client.cy / 2 + 16, reportTop)};
    runUnderPictures(parent, kUnitLostTemplate, kUnitLostOkId, place, name, "が全滅しました", true);
}

// The main window owns both windows, and the base picture comes from an archive entry. Its sound
// plays before the modal report, and no wait cursor is set. An occupied value of 1 chooses the
// occupied wording; any other value chooses the fallen one.
void showOccupationReport(WORD base, DWORD occupied) {
    HWND main = mainWindow();
    const std::string name = baseName(base);
    RederEntry entry;
    usePictures(loadRederBitmap(&entry, loadResString(kEventPicturesId), kBasePictureEntry, 1),
                kBasePictureWidth, kBasePictureHeight);
    const SIZE client = mainClientSize();
    const int reportTop = 272;
    const int h = kBasePictureHeight + 2 * frameY();
    openPicture(centredX(client.cx, kBasePictureWidth + 2 * frameX()), pictureTop(client.cy, h, reportTop),
                main, 0);
    playWaveSound(kOccupationSound);
    const POINT place{centredX(client.cx, kReportWidth + 2 * frameX()),
                      std::max(client.cy / 2 + 16, reportTop)};
    runUnderPictures(main, kUnitLostTemplate, kUnitLostOkId, place, name,
                     occupied == 1 ? "占領しました" : "陥落しました", false);
}

// First, one row for each loss category with a non-zero count. Then, for a battle at a base that
// belonged to this side before the battle (owner 0 for side 0, any other owner for side 1), one
// row per entered building below its maximum endurance. A side above 1 gives no rows.
std::vector<BattleResultRow> battleResultRows(WORD side, const BaseCapture& capture) {
    std::vector<BattleResultRow> rows;
    if (side > 1) return rows;
    for (WORD c = 0; c < kLossCategories; ++c) {
        const WORD count = getUDlossCount(side, c);
        if (count == 0) continue;
        const Category& category = kCategories[c];
        rows.push_back(
            {sj(category.label), {}, formatCount(side == 0 ? category.lost : category.won, count)});
    }
    const BYTE selected = getUDselBase();
    if (selected == 0) return rows;
    const WORD base = static_cast<WORD>(selected - 1);
    const bool players = ownerBeforeBattle(base, capture) == 0;
    if (players != (side == 0)) return rows;
    const BYTE* code = pgetBDnamebase(base);
    const std::string shortName =
        code != nullptr ? std::string(reinterpret_cast<const char*>(code), kShortNameBytes) : std::string();
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDenter(base, b) != 1) continue;
        const WORD endurance = getBdDendurance(base, b);
        const WORD maximum = getBdDmaxEndu(base, b);
        if (endurance >= maximum) continue;
        char name[32] = {};
        getBdDsName(base, b, name);
        std::string damage;
        // Endurance 0 shows as destroyed; otherwise the share lost is shown. 150 of 200 gives 100
        // - 75 = 25, and 1 of 200 gives 100 - 0 = 100, cut to 99.
        if (endurance == 0) {
            damage = sj("壊滅");
        } else {
            // A building still standing is never shown as wholly destroyed.
            const unsigned percent = std::min(100u - endurance * 100u / maximum, 99u);
            damage = formatCount("破壊度%u％", percent);
        }
        rows.push_back({shortName, name, damage});
    }
    return rows;
}

std::string battleResultTitle(WORD side) {
    return sj(side == 0 ? "今回の戦闘における我が方の損失" : "今回の戦闘における戦果報告");
}

std::string battleResultNothing(WORD side) {
    return sj(side == 0 ? "戦闘による損失はありません" : "戦果はありません");
}

namespace {

// The title strip is at y 8, and rows are 16 apart from y 24, with the label at x 8, the building
// name at 32 and the count at 144. With no rows, a single line says there is nothing.
void paintResultReport(WORD side, const std::vector<BattleResultRow>& rows, int h) {
    fillWinBack(0, 0, kResultWidth, h);
    drawBevelFrame(7, 7, kResultWidth - 8, h - 8, kPanelDark, kPanelLight);
    fillBox(8, 8, kResultWidth - 16, 16, kDialogTitle);
    fillBox(8, 24, kResultWidth - 16, h - 32, kDialogPanel);
    drawText(8, 8, battleResultTitle(side).c_str(), kDialogText);
    if (rows.empty()) {
        drawText(8, 24, battleResultNothing(side).c_str(), kDialogText);
        return;
    }
    int y = 24;
    for (const BattleResultRow& row : rows) {
        drawText(8, y, row.label.c_str(), kDialogText);
        if (!row.building.empty()) drawText(32, y, row.building.c_str(), kDialogText);
        drawText(144, y, row.text.c_str(), kDialogText);
        y += 16;
    }
}

} // namespace

void showBattleResultReport(HWND parent, WORD side) {
    const std::vector<BattleResultRow> rows = battleResultRows(side, getBattleBaseCapture());
    // One 16-pixel row per result line, at least one, plus 54 for the frame, title and button:
    // three rows give 102.
    const int h = 16 * std::max<int>(1, static_cast<int>(rows.size())) + 54;
    const int width = kResultWidth + 2 * frameX();
    const int height = h + 2 * frameY();
    POINT at{};
    centerInMainWindow(&at, width, height);
    // Centring gives a screen point, which is turned into main-client coordinates because
    // ReportDialog converts its place back to the screen.
    ScreenToClient(mainWindow(), &at);
    // Centred on the main window and, unlike the reports under pictures, kept on the desktop.
    ReportDialog dialog(
        kBattleResultOkId, at, {kResultWidth, h}, [&] { paintResultReport(side, rows, h); }, true);
    runReport(parent, kBattleResultTemplate, dialog);
}
