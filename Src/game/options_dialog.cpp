/*
 * The options dialog loads every setting into its check boxes and radio buttons when it opens and
 * writes them all back through the kChecks and kRadios tables when it closes. Music, supply lines
 * and search ranges are applied at the click as well. The weather and update buttons open two
 * small modal dialogs that store their own settings. Each template is registered at static
 * initialisation, and its item positions come from kOptionItemRows, which initDialog also uses to
 * lay the items out, so the two always agree.
 */
#include "game/options_dialog.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "platform/gdi/device_context.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "shell/cd_music.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/window_registry.h"
#include "strategy/main_mode.h"
#include "strategy/map_marks.h"
#include "strategy/strategic_map_view.h"
#include "tactics/battle_start.h"

namespace oi = option_item;

// Item positions in client pixels. item() reads them for the template, and layoutDlgItems reads
// them again when the dialog opens.
const DlgItemRow kOptionItemRows[] = {
    {oi::kMusic, 2, 22, 12, 12},
    {oi::kSoundEffects, 2, 42, 12, 12},
    {oi::kEnemyFight, 2, 82, 12, 12},
    {oi::kSupport, 2, 102, 12, 12},
    {oi::kScout, 2, 122, 12, 12},
    {oi::kWeatherButton, 8, 141, 164, 18},
    {oi::kUpdateButton, 8, 161, 164, 18},
    {oi::kStrMessPause, 2, 182, 12, 12},
    {oi::kStrMessSpeed, 34, 222, 12, 12},
    {oi::kStrMessSpeed + 1, 98, 222, 12, 12},
    {oi::kStrMessSpeed + 2, 162, 222, 12, 12},
    {oi::kRealFight, 202, 42, 12, 12},
    {oi::kRealFight + 1, 266, 42, 12, 12},
    {oi::kRealFight + 2, 330, 42, 12, 12},
    {oi::kRealFight + 3, 394, 42, 12, 12},
    {oi::kReport, 202, 82, 12, 12},
    {oi::kReport + 1, 266, 82, 12, 12},
    {oi::kReport + 2, 330, 82, 12, 12},
    {oi::kGameSpeed, 242, 122, 12, 12},
    {oi::kGameSpeed + 1, 306, 122, 12, 12},
    {oi::kGameSpeed + 2, 370, 122, 12, 12},
    {oi::kFollowFight, 202, 162, 12, 12},
    {oi::kFollowFight + 1, 266, 162, 12, 12},
    {oi::kTacMessPause, 210, 182, 12, 12},
    {oi::kTacMessSpeed, 242, 222, 12, 12},
    {oi::kTacMessSpeed + 1, 306, 222, 12, 12},
    {oi::kTacMessSpeed + 2, 370, 222, 12, 12},
};
const int kOptionItemRowCount = static_cast<int>(std::size(kOptionItemRows));

namespace {

// A high byte of 2 makes this a palette-relative COLORREF; the low bytes give full blue.
constexpr COLORREF kRuleBlue = 0x02FF0000;

// A settings getter and setter pair as the dialog uses them: every value an int.
struct CheckSetting {
    // A check box is loaded as checked only when get() returns exactly 1, and on close it is
    // stored as 1 or 0.
    int id;
    int (*get)();
    BOOL (*set)(int);
};
struct RadioSetting {
    // The value is the index of the checked button, counted from this id.
    int first;
    int count;
    int (*get)();
    BOOL (*set)(int);
};

// Adapts setGameSpeed to the int setter the table needs.
BOOL setGameSpeedInt(int speed) {
    return setGameSpeed(static_cast<SHORT>(speed));
}

const std::array<CheckSetting, 7> kChecks{{
    {oi::kMusic, getMusicMode, setMusicMode},
    {oi::kSoundEffects, getSEMode, setSEMode},
    {oi::kEnemyFight, getEnemyFightMode, setEnemyFightMode},
    {oi::kSupport, getSupportMode, setSupportMode},
    {oi::kScout, getScoutMode, setScoutMode},
    {oi::kStrMessPause, getStrMessPause, setStrMessPause},
    {oi::kTacMessPause, getTacMessPause, setTacMessPause},
}};
// The display-follow pair stores 1 for its first button, so it is handled on its own.
const std::array<RadioSetting, 5> kRadios{{
    {oi::kStrMessSpeed, 3, getStrMessSpeed, setStrMessSpeed},
    {oi::kRealFight, 4, getRealFightMode, setRealFightMode},
    {oi::kReport, 3, getReportMode, setReportMode},
    {oi::kGameSpeed, 3, getGameSpeed, setGameSpeedInt},
    {oi::kTacMessSpeed, 3, getTacMessSpeed, setTacMessSpeed},
}};

// An id that is not in the position table falls back to a 12 × 12 button at the origin.
DialogItemTemplate item(int id, DWORD style, const char* text = "") {
    for (const DlgItemRow& r : kOptionItemRows)
        if (r.id == id) return {"BUTTON", id, text, style, 0, r.x, r.y, r.width, r.height};
    return {"BUTTON", id, text, style, 0, 0, 0, 12, 12};
}

// Radio groups are contiguous in the template, each opened by WS_GROUP; every check box also opens
// a group so that arrow keys stay inside the group they start in.
const DialogTemplateRegistration optionTemplate{[] {
    DialogTemplate t;
    t.id = kOptionDialog;
    t.caption = sj("ｵﾌﾟｼｮﾝ");
    t.width = kOptionClientWidth;
    t.height = kOptionClientHeight;
    // Each check box opens its own group and tab stop, so arrow keys never move from it to a
    // neighbour.
    const DWORD check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
    const DWORD radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
    const DWORD push = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_OWNERDRAW;
    // Only the first button of a radio group gets WS_GROUP and WS_TABSTOP; the rest join its
    // group.
    auto group = [&](int first, int count, DWORD style) {
        for (int i = 0; i < count; ++i)
            t.items.push_back(item(first + i, i == 0 ? style | WS_GROUP | WS_TABSTOP : style));
    };
    for (int id : {oi::kMusic, oi::kSoundEffects, oi::kEnemyFight, oi::kSupport, oi::kScout})
        t.items.push_back(item(id, check));
    t.items.push_back(item(oi::kWeatherButton, push, sj("天候マーカー表示位置")));
    t.items.push_back(item(oi::kUpdateButton, push, sj("更新の単位")));
    t.items.push_back(item(oi::kStrMessPause, check));
    group(oi::kStrMessSpeed, 3, radio);
    group(oi::kRealFight, 4, radio);
    group(oi::kReport, 3, radio);
    group(oi::kGameSpeed, 3, BS_AUTORADIOBUTTON); // hidden: the game speed is kept as it is
    group(oi::kFollowFight, 2, radio);
    t.items.push_back(item(oi::kTacMessPause, check));
    group(oi::kTacMessSpeed, 3, radio);
    return t;
}()};

// The weather dialog has no controls: its five places are hot spots that the dialog draws itself.
const DialogTemplateRegistration weatherPosTemplate{[] {
    DialogTemplate t;
    t.id = kWeatherPosDialog;
    t.caption = sj("天候位置");
    t.width = 72;
    t.height = 84;
    return t;
}()};

// The four radio buttons lie 18 pixels apart, at y = 7, 25, 43 and 61, beside the labels at 5, 23,
// 41 and 59.
const DialogTemplateRegistration updateUnitTemplate{[] {
    DialogTemplate t;
    t.id = kUpdateUnitDialog;
    t.caption = sj("更新の単位");
    t.width = 96;
    t.height = 80;
    for (int i = 0; i < 4; ++i) {
        DWORD style = WS_VISIBLE | BS_AUTORADIOBUTTON;
        if (i == 0) style |= WS_GROUP | WS_TABSTOP;
        t.items.push_back({"BUTTON", kUpdateUnitFirst + i, "", style, 0, 4, 7 + 18 * i, 12, 12});
    }
    return t;
}()};

struct Label {
    int x;
    int y;
    const char* text;
};

// Each label is converted with sj and drawn on every paint.
const std::array<Label, 30> kOptionLabels{{
    {32, 1, "戦略／戦術"},
    {280, 1, "戦術"},
    {16, 21, "ＢＧＭ"},
    {16, 41, "効果音"},
    {80, 61, "戦略"},
    {16, 81, "敵国戦闘表示"},
    {16, 101, "補給線表示"},
    {16, 121, "索敵範囲表示"},
    {16, 181, "メッセージポーズ"},
    {16, 201, "メッセージ表示時間"},
    {48, 221, "速い"},
    {112, 221, "普通"},
    {176, 221, "遅い"},
    {184, 21, "戦闘表示"},
    {216, 41, "詳細"},
    {280, 41, "標準"},
    {344, 41, "簡易"},
    {408, 41, "なし"},
    {184, 61, "報告表示"},
    {216, 81, "全て"},
    {280, 81, "少し"},
    {344, 81, "なし"},
    {184, 141, "戦闘発生時画面位置"},
    {216, 161, "追尾"},
    {280, 161, "固定"},
    {224, 181, "メッセージポーズ"},
    {224, 201, "メッセージ表示時間"},
    {256, 221, "速い"},
    {320, 221, "普通"},
    {384, 221, "遅い"},
}};

const std::array<Label, 4> kUpdateUnitLabels{{
    {20, 5, "フェーズ"},
    {20, 23, "１日"},
    {20, 41, "１週間"},
    {20, 59, "翌月まで"},
}};

// Moves the window so that its client area of width × height starts at (x, y) of the screen, kept
// wholly on the desktop.
void placeClient(HWND window, int x, int y, int width, int height) {
    // AdjustWindowRectEx grows the rectangle by the frame, which gives negative left and top.
    // Adding these to (x, y) moves the window so that its client corner lands on (x, y): a frame
    // with left -3 and top -23 puts the window at (x - 3, y - 23).
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    fitWindowToDesktop(window, x + frame.left, y + frame.top, frame.right - frame.left,
                       frame.bottom - frame.top, TRUE, 1);
}

// The parent's window origin plus the offset, for the two small dialogs.
POINT besideParent(HWND parent, int dx, int dy) {
    // With no parent the offset is taken from the screen's origin.
    RECT r{0, 0, 0, 0};
    if (parent != nullptr) GetWindowRect(parent, &r);
    return POINT{r.left + dx, r.top + dy};
}

// The button of the value, the last one for a value past the group.
int radioToCheck(int first, int count, int value) {
    // A value that is negative or past the group checks the last button: 7 in a group of 3 checks
    // first + 2.
    if (value < 0 || value >= count) value = count - 1;
    return first + value;
}

// The index of the checked button; the last index when none of the earlier ones is checked.
int checkedIndex(HWND dialog, int first, int count) {
    // Only the first count - 1 buttons are tested, so no checked button at all still gives the
    // last index.
    for (int i = 0; i < count - 1; ++i)
        if (IsDlgButtonChecked(dialog, first + i) == BST_CHECKED) return i;
    return count - 1;
}

void drawLabels(const Label* labels, int n) {
    for (int i = 0; i < n; ++i)
        drawText(labels[i].x, labels[i].y, sj(labels[i].text), kDialogText);
}

// On the strategic map the map picture shows supply lines, search ranges and the weather marker,
// so it is rebuilt when one of them changes.
void redrawStrategicMap() {
    // Only mode 1 shows the strategic map. The map is redrawn inside a memory DC, and UpdateWindow
    // then paints the invalidated window at once instead of waiting for the queue.
    if (gMainMode != 1) return;
    HWND main = mainWindow();
    if (main == nullptr) return;
    getMemDC(0);
    redrawStrMap(0);
    releaseMemDC(0);
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

class OptionDialog : public PaletteDialog {
  public:
    // The main window's client origin is taken in screen coordinates. Passing origin.x + 160 -
    // frame.left lets placeClient add frame.left back, so the window's corner ends at (origin.x +
    // 160, origin.y - 20).
    LONG initDialog(WindowMessage&) override {
        POINT origin{0, 0};
        if (HWND main = mainWindow()) ClientToScreen(main, &origin);
        // The window's corner (not its client area) goes there: over the menu and command bars,
        // below the main window's caption.
        RECT frame{0, 0, kOptionClientWidth, kOptionClientHeight};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(own, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(own, GWL_EXSTYLE)));
        placeClient(own, origin.x + 160 - frame.left, origin.y - 20 - frame.top, kOptionClientWidth,
                    kOptionClientHeight);
        layoutDlgItems(own, kOptionItemRows, kOptionItemRowCount);
        for (const CheckSetting& c : kChecks)
            CheckDlgButton(own, c.id, c.get() == 1 ? BST_CHECKED : BST_UNCHECKED);
        for (const RadioSetting& r : kRadios)
            CheckRadioButton(own, r.first, r.first + r.count - 1, radioToCheck(r.first, r.count, r.get()));
        // The display-follow value 1 checks the follow button; any other value checks the fixed
        // one.
        CheckRadioButton(own, oi::kFollowFight, oi::kFollowFight + 1,
                         getDisplayFightMode() == 1 ? oi::kFollowFight : oi::kFollowFight + 1);
        return 1;
    }

    void paint() override {
        fillBox(0, 0, kOptionClientWidth, kOptionClientHeight, kDialogPanel);
        fillBox(0, 0, kOptionClientWidth, 20, kDialogTitle);
        fillBox(0, 60, 176, 20, kDialogTitle);
        drawLabels(kOptionLabels.data(), static_cast<int>(kOptionLabels.size()));
        drawLine(176, 0, 176, kOptionClientHeight - 1, kRuleBlue);
        drawLine(0, 179, kOptionClientWidth - 1, 179, kRuleBlue);
        drawLine(0, kOptionClientHeight - 1, kOptionClientWidth - 1, kOptionClientHeight - 1, kRuleBlue);
    }

    // Only the two push buttons are owner-drawn; any other item is left unhandled.
    LONG onDrawItem(WindowMessage& msg) override {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.lParam);
        if (item == nullptr) return 0;
        if (item->CtlID != static_cast<UINT>(oi::kWeatherButton) &&
            item->CtlID != static_cast<UINT>(oi::kUpdateButton))
            return 0;
        return PaletteDialog::onDrawItem(msg);
    }

    // Only clicks are handled. The other check boxes and radio buttons toggle by their auto styles
    // and are read when the dialog closes.
    LONG onCommand(WindowMessage& msg) override {
        if (HIWORD(msg.wParam) != BN_CLICKED) return 0;
        switch (LOWORD(msg.wParam)) {
        case oi::kMusic:
            onMusicClicked();
            return 1;
        case oi::kSupport:
            applySupportMode(*this);
            return 1;
        case oi::kScout:
            applyScoutMode(*this);
            return 1;
        case oi::kWeatherButton:
            openWeatherPosDialog(own);
            return 1;
        case oi::kUpdateButton:
            openUpdateUnitDialog(own);
            return 1;
        default:
            return 0;
        }
    }

    // Every setting is written again on close, including support and scout, which were already
    // stored at the click.
    void destroyDialog() override {
        for (const CheckSetting& c : kChecks)
            c.set(IsDlgButtonChecked(own, c.id) == BST_CHECKED ? 1 : 0);
        for (const RadioSetting& r : kRadios)
            r.set(checkedIndex(own, r.first, r.count));
        // The follow button stores 1 and the fixed button 0.
        setDisplayFightMode(IsDlgButtonChecked(own, oi::kFollowFight) == BST_CHECKED ? 1 : 0);
    }

  private:
    // The music track is restarted only on the strategic map (mode 1) or in tactics (mode 2); in
    // any other mode only the setting changes.
    void onMusicClicked() {
        if (IsDlgButtonChecked(own, oi::kMusic) != BST_CHECKED) {
            setMusicMode(0);
            stopCDAudio();
            return;
        }
        setMusicMode(1);
        if (gMainMode == 1)
            restartCDTrack(static_cast<int>(getStrMapMusicTrack()), 0);
        else if (gMainMode == 2)
            restartCDTrack(static_cast<int>(getTacMusicTrack()), 0);
    }
};

// The five places of the weather marker, in the order of their values 1 to 5.
constexpr std::array<POINT, 5> kWeatherPlaces{{{12, 18}, {44, 18}, {44, 58}, {12, 58}, {28, 38}}};

class WeatherPosDialog : public PaletteDialog {
  public:
    LONG initDialog(WindowMessage&) override {
        // 99 is the value of an unset key and is shown as place 1.
        current_ = getWeatherMode();
        if (current_ == 99) current_ = 1; // the value of an unset key
        underPointer_ = -1;
        // The hot spots carry ids 1 to 5, the values placeAt returns and the weather setting
        // stores.
        for (int i = 0; i < 5; ++i)
            setHotSpot(&spots_[i], kWeatherPlaces[i].x, kWeatherPlaces[i].y, 16, 16, 3, i + 1, 0, 0, 0);
        // Placed 80 and 128 pixels from the parent window's corner.
        POINT at = besideParent(parent, 80, 128);
        placeClient(own, at.x, at.y, 72, 84);
        return 1;
    }

    void paint() override {
        // The repaint draws over any highlight, so no place counts as under the pointer
        // afterwards.
        underPointer_ = -1; // the repaint wipes the highlight
        fillBox(0, 0, 72, 84, kDialogPanel);
        for (int n = 1; n <= 5; ++n)
            drawPlace(n, n == current_);
    }

    // Highlight tracking runs inside a PaletteDrawing, and trackHotSpot returns the place now
    // under the pointer.
    LONG onMouse(WindowMessage& msg) override {
        if (msg.message != WM_MOUSEMOVE) return 0;
        POINT point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        PaletteDrawing drawing(own);
        underPointer_ = trackHotSpot(5, spots_.data(), point, 0, 0, underPointer_);
        return 1;
    }

    // Clicking a new place moves the mark to it; clicking the marked place clears it and stores 0.
    // For example, current 2 and a click on 2 gives 0. The value is stored at once and the map is
    // redrawn with it.
    LONG onLButtonDown(WindowMessage& msg) override {
        const int n = placeAt(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
        if (n == 0) return 0;
        {
            PaletteDrawing drawing(own);
            if (n != current_) {
                if (current_ >= 1 && current_ <= 5) drawPlace(current_, false);
                drawPlace(n, true);
                current_ = n;
            } else {
                drawPlace(n, false);
                current_ = 0;
            }
        }
        underPointer_ = -1; // the place was drawn over, highlight and all
        setWeatherMode(static_cast<SHORT>(current_));
        redrawStrategicMap();
        return 1;
    }

  private:
    // n runs from 1 to 5 and picks kWeatherPlaces[n - 1].
    static void drawPlace(int n, bool marked) {
        const POINT p = kWeatherPlaces[n - 1];
        drawCaptionBox(p.x, p.y, 16, 16, nullptr);
        if (marked) drawSheet2Mark(p.x, p.y, 0);
    }
    // The bounds are inclusive; 0 means the point is on no place.
    int placeAt(int x, int y) const {
        for (const HotSpot& s : spots_)
            if (x >= s.left && x <= s.right && y >= s.top && y <= s.bottom) return s.id;
        return 0;
    }

    std::array<HotSpot, 5> spots_{};
    // The marked place, 1 to 5, or 0 for none.
    int current_ = 0;
    // The hot-spot index under the pointer, or -1 for none.
    int underPointer_ = -1;
};

class UpdateUnitDialog : public PaletteDialog {
  public:
    LONG initDialog(WindowMessage&) override {
        // Placed 80 and 148 pixels from the parent window's corner, 20 pixels below the weather
        // dialog's place.
        POINT at = besideParent(parent, 80, 148);
        placeClient(own, at.x, at.y, 96, 80);
        CheckRadioButton(own, kUpdateUnitFirst, kUpdateUnitFirst + 3,
                         radioToCheck(kUpdateUnitFirst, 4, getStrategyTurn()));
        return 1;
    }

    void paint() override {
        fillBox(0, 0, 96, 80, kDialogPanel);
        drawLabels(kUpdateUnitLabels.data(), static_cast<int>(kUpdateUnitLabels.size()));
    }

    // Stores the checked button's index, 0 to 3, as the strategy turn.
    void destroyDialog() override { setStrategyTurn(checkedIndex(own, kUpdateUnitFirst, 4)); }
};

// The parent is set before the dialog runs because the small dialogs read it in initDialog to
// place themselves. A dialog that cannot be run ends the game.
void runOrAbort(WindowObject& dialog, HWND parent, int templateId) {
    dialog.parent = parent;
    if (runDialog(dialog, parent, templateId) == -1) abortGameOnError();
}

// Stores the box's state at once and redraws the strategic map, which shows it.
void applyCheck(WindowObject& dialog, int id, BOOL (*set)(int)) {
    set(IsDlgButtonChecked(dialog.own, id) == BST_CHECKED ? 1 : 0);
    redrawStrategicMap();
}

} // namespace

// Each open function runs its dialog modally and returns after it closes, by which time its
// settings are stored.
void openOptionDialog(HWND parent) {
    OptionDialog dialog;
    runOrAbort(dialog, parent, kOptionDialog);
}

void openWeatherPosDialog(HWND parent) {
    WeatherPosDialog dialog;
    runOrAbort(dialog, parent, kWeatherPosDialog);
}

void openUpdateUnitDialog(HWND parent) {
    UpdateUnitDialog dialog;
    runOrAbort(dialog, parent, kUpdateUnitDialog);
}

// Called by the options dialog at the click, so supply lines change before the dialog closes.
void applySupportMode(WindowObject& dialog) {
    applyCheck(dialog, oi::kSupport, setSupportMode);
}

void applyScoutMode(WindowObject& dialog) {
    applyCheck(dialog, oi::kScout, setScoutMode);
}
