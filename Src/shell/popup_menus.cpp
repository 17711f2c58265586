/*
 * Shows modal menus of two kinds, each at the first free level of a fixed stack of levels. A
 * select menu lays out text items in columns from an enable mask. A line menu repeats a row
 * template of hot spots, adds extra spots, and scrolls when rows are hidden. The selectMenu and
 * selectLineMenu functions store the caller's descriptor and callback in the level's slot, then
 * run a dialog whose template id is the kind's first id plus the level. The dialog classes read
 * that slot on every message, and destroyDialog and the runner both clear it. trackPopupMenu turns
 * a popup row list into a select menu, and trackMenuWithStates swaps in a draw procedure that
 * lights listed items.
 */
#include "shell/popup_menus.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/error_report.h"
#include "shell/fatal_error.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"

namespace {

// Level n uses template id first + n; MenuTemplates registers every id either kind can use.
constexpr int kFirstMenuTemplate = 104;
constexpr int kFirstLineMenuTemplate = 181;

// A null desc marks the level free; the runners take the lowest free level.
struct MenuLevel {
    SelectMenuDesc* desc = nullptr;
    SelectMenuCallback callback = nullptr;
};
struct LineMenuLevel {
    LineMenuDesc* desc = nullptr;
    LineMenuCallback callback = nullptr;
    // Index in the dialog's spot table of the spot under the mouse, or -1 for none.
    int current = -1;
};

std::array<MenuLevel, kMenuLevels> gMenus{};
std::array<LineMenuLevel, kMenuLevels> gLineMenus{};
// SelectMenuDialog::paint draws through this pointer, so a replacement draws every select menu
// opened while it is installed.
MenuDrawProc gMenuDrawProc = drawMenuItems;

// The item list of trackMenuWithStates while its menu is up.
const std::uint16_t* gWhiteItems = nullptr;
// Length of gWhiteItems. Both stay null and 0 outside trackMenuWithStates, which saves and
// restores them.
int gWhiteCount = 0;

const StateReset kStateReset(ResetStage::Values, [] {
    gMenus = {};
    gLineMenus = {};
    gMenuDrawProc = drawMenuItems;
    gWhiteItems = nullptr;
    gWhiteCount = 0;
});

const char* tooManyItems() {
    return sj("メニューの項目数が多すぎます(selectMenu)\n");
}

// Item i uses bit 31 − i, so item 0 is the top bit. For example, mask 0x80000000 enables item 0
// alone.
bool enabled(const SelectMenuDesc* d, int i) {
    return (d->mask >> (31 - i) & 1u) != 0;
}

int itemCount(const SelectMenuDesc* d) {
    return std::clamp<int>(d->count, 0, kMenuMaxItems);
}

int enabledCount(const SelectMenuDesc* d) {
    int n = 0;
    for (int i = 0; i < itemCount(d); ++i)
        n += enabled(d, i) ? 1 : 0;
    return n;
}

// Rows of the layout: all in one column unless a row count per column asks for more columns.
void menuGrid(const SelectMenuDesc* d, int* rows, int* columns) {
    const int n = enabledCount(d);
    const int r = d->rowsPerColumn;
    if (r > 0 && r < n) {
        *columns = (n + r - 1) / r;
        *rows = (n + *columns - 1) / *columns;
    } else {
        *rows = n;
        *columns = 1;
    }
}

int leftMargin(const SelectMenuDesc* d) {
    // With kMenuOwnMargin the low byte of flags counts 8-pixel steps, so 3 gives 24 pixels;
    // otherwise the margin is 16.
    return (d->flags & kMenuOwnMargin) != 0 ? (d->flags & 0xFF) * 8 : 16;
}

// The items are NUL-separated in one block, so reaching an index walks every string before it.
const char* itemText(const char* items, int index) {
    if (items == nullptr) return "";
    const char* p = items;
    for (int i = 0; i < index; ++i)
        p += std::strlen(p) + 1;
    return p;
}

// The casts to short keep positions left of or above the client negative instead of turning them
// into large positive values.
POINT pointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The screen position of the main client's top-left corner, or (0, 0) when there is no main
// window.
POINT mainClientOrigin() {
    POINT origin{0, 0};
    if (HWND mainWindow = ::mainWindow()) ClientToScreen(mainWindow, &origin);
    return origin;
}

RECT mainClient() {
    RECT r{0, 0, 0, 0};
    HWND mainWindow = ::mainWindow();
    GetClientRect(mainWindow != nullptr ? mainWindow : GetDesktopWindow(), &r);
    return r;
}

// The limit allows for two dialog frames. For example, with a 640-pixel client, a 200-pixel menu
// and a frame of 3, x stops at 640 − 206 = 434. A negative coordinate skips the limit and then
// becomes 0.
void clampToMainClient(std::int16_t& x, std::int16_t& y, int width, int height) {
    const RECT client = mainClient();
    int px = x, py = y;
    if (px >= 0) px = std::min<int>(px, client.right - (width + 2 * GetSystemMetrics(SM_CXDLGFRAME)));
    if (py >= 0) py = std::min<int>(py, client.bottom - (height + 2 * GetSystemMetrics(SM_CYDLGFRAME)));
    x = static_cast<std::int16_t>(std::max(px, 0));
    y = static_cast<std::int16_t>(std::max(py, 0));
}

// Client size exactly width × height, the frame and caption added by the platform's own measures.

class SelectMenuDialog : public PaletteDialog {
  public:
    explicit SelectMenuDialog(int level) : level_(level) {}

    // Stores the window in the desc, which findMenuLevel searches. The hot spots are laid out only
    // when the posted message arrives, and until then count_ stays 0.
    LONG initDialog(WindowMessage&) override {
        SelectMenuDesc* d = gMenus[level_].desc;
        d->window = own;
        const POINT origin = mainClientOrigin();
        placeDialog(own, origin.x + d->x, origin.y + d->y, d->width, d->height, kPlaceClientSize);
        PostMessageA(own, kMenuLayoutMessage, 0, 0);
        return 1;
    }
    LONG onUserMessage(WindowMessage& msg) override {
        if (msg.message == kMenuLayoutMessage)
            count_ = layoutMenuHotSpots(gMenus[level_].desc, spots_.data(), kMenuMaxItems);
        return 1;
    }
    void paint() override { gMenuDrawProc(gMenus[level_].desc); }
    // The capture keeps the button-up coming to this dialog even when it is released outside.
    LONG onLButtonDown(WindowMessage& msg) override {
        const int hit = trackHotSpot(count_, spots_.data(), pointOf(msg.lParam), 0, 0, -1);
        if (hit < 0) return 1;
        captureMouse(own);
        PaletteDrawing drawing(own);
        drawHotSpotState(spots_.data(), hit, 0, 0);
        pressed_ = hit;
        return 1;
    }
    LONG onMouse(WindowMessage& msg) override {
        if (msg.message == WM_LBUTTONDBLCLK) return onLButtonDown(msg);
        return 0;
    }
    // The redraw's scope ends before choose, so the palette DC is released and the old drawing DC
    // is back before a callback or a close runs. Spot ids are item indexes, not positions, so
    // disabled items are never reported.
    LONG onLButtonUp(WindowMessage&) override {
        if (pressed_ < 0) return 1;
        const int item = spots_[static_cast<std::size_t>(pressed_)].id;
        releaseMouse(own);
        {
            PaletteDrawing drawing(own);
            drawHotSpotState(spots_.data(), pressed_, 0, 0);
        }
        pressed_ = -1;
        choose(item);
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        choose(-1);
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        choose(-1);
        return 1;
    }
    // Escape comes as the cancel command: it cancels as the right button does.
    LONG onCommand(WindowMessage& msg) override {
        if (LOWORD(msg.wParam) == IDCANCEL) choose(-1);
        return 1;
    }
    void destroyDialog() override { gMenus[level_] = {}; }

  private:
    // Without a callback the dialog closes with item + 1, and selectMenu subtracts 1. For example,
    // item 3 gives 4 and then 3, and a cancel gives 0 and then -1. This keeps the runner's -1
    // failure apart from any answer. With a callback the menu stays up until the callback ends it.
    void choose(int item) {
        if (SelectMenuCallback callback = gMenus[level_].callback) {
            callback(own, item);
        } else {
            closeWindow(*this, item + 1);
        }
    }

    int level_;
    std::array<HotSpot, kMenuMaxItems> spots_{};
    int count_ = 0;
    int pressed_ = -1;
};

// Each item's boxes come from a fresh layout, so the drawing follows any change to the desc. Title
// centring counts 8 pixels per byte: a 6-byte title in a 200-pixel menu starts at (200 − 32 − 48)
// / 2 + 16 = 76.
void drawMenuItemsColoured(const SelectMenuDesc* d, bool (*white)(const SelectMenuDesc*, int)) {
    const int w = d->width;
    const int h = d->height;
    fillRectTiled(0, 0, w, h, 0);
    drawBevelFrame(7, 7, w - 8, h - 8, kPanelDark, kPanelLight);
    fillBox(8, 8, w - 16, h - 16, kDialogPanel);
    if (d->title != nullptr) {
        fillBox(16, 16, w - 32, 16, kDialogTitle);
        const int length = static_cast<int>(std::strlen(d->title));
        drawText((w - 32 - length * 8) / 2 + 16, 16, d->title, kDialogText);
    }
    std::array<HotSpot, kMenuMaxItems> spots{};
    const int n = layoutMenuHotSpots(d, spots.data(), kMenuMaxItems);
    const int itemW = d->itemWidth * 8;
    for (int k = 0; k < n; ++k) {
        const int x = spots[static_cast<std::size_t>(k)].left;
        const int y = spots[static_cast<std::size_t>(k)].top;
        const int item = spots[static_cast<std::size_t>(k)].id;
        drawBevelFrame(x - 2, y - 2, x + itemW + 1, y + 17, kPanelLight, kPanelDark);
        drawBevelFrame(x - 1, y - 1, x + itemW, y + 16, kPanelLight, kPanelDark);
        fillBox(x, y, itemW, 16, kPanelFill);
        const char* text = itemText(d->items, item);
        // The grey copy one pixel to the right acts as the shadow under the coloured text drawn
        // next.
        drawText(x + 1, y, text, kShadowGrey);
        drawText(x, y, text, white(d, item) ? kDialogText : kPanelBlack);
    }
}

// Only menus with kMenuHighlight light an item, and trackPopupMenu is the one that sets that flag
// here.
bool highlightedWhite(const SelectMenuDesc* d, int item) {
    return (d->flags & kMenuHighlight) != 0 && item == d->highlighted;
}

bool listedWhite(const SelectMenuDesc*, int item) {
    for (int i = 0; i < gWhiteCount; ++i)
        if (gWhiteItems[i] == item) return true;
    return false;
}

void drawListedItems(const SelectMenuDesc* d) {
    drawMenuItemsColoured(d, listedWhite);
}

// Every level gets the same template; placeDialog later sets the real client size.
DialogTemplate menuTemplate(int id) {
    DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.width = 100;
    t.height = 100;
    return t;
}

struct MenuTemplates {
    MenuTemplates() {
        for (int level = 0; level < kMenuLevels; ++level) {
            registerDialogTemplate(menuTemplate(kFirstMenuTemplate + level));
            registerDialogTemplate(menuTemplate(kFirstLineMenuTemplate + level));
        }
    }
};
// Built during static initialisation, so the templates are registered before any menu can run.
const MenuTemplates gMenuTemplates;

// ---- the line menu ----

class LineMenuDialog : public PaletteDialog {
  public:
    explicit LineMenuDialog(int level) : level_(level) {}

    // When x and y are both -1, the dialog is placed with its own flags instead of relative to the
    // main client; selectLineMenu also skips clamping in that case.
    LONG initDialog(WindowMessage&) override {
        LineMenuDesc* d = desc();
        d->window = own;
        gLineMenus[level_].current = -1;
        if (d->x == -1 && d->y == -1) {
            placeDialog(own, 0, 0, d->width, d->height, 0x8300 | kPlaceClientSize);
        } else {
            const POINT origin = mainClientOrigin();
            placeDialog(own, origin.x + d->x, origin.y + d->y, d->width, d->height, kPlaceClientSize);
        }
        PostMessageA(own, kMenuLayoutMessage, 0, 0);
        return 1;
    }
    // Lays out the spots, then draws the items with nothing current.
    LONG onUserMessage(WindowMessage& msg) override {
        if (msg.message != kMenuLayoutMessage) return 1;
        layout();
        current() = -1;
        PaletteDrawing drawing(own);
        drawItemsAndThumb();
        return 1;
    }
    LONG onPaint(WindowMessage& msg) override {
        layout(); // before the paint begins: a menu too long for its spots says so in a box
        return PaletteDialog::onPaint(msg);
    }
    void paint() override {
        LineMenuDesc* d = desc();
        if (d->paint != nullptr) d->paint(d);
        if (d->scrollX != -1) drawListScrollButtons(&scroll_);
        drawItemsAndThumb();
    }
    // Spots whose state is 1 never become current. Paging repeats only on mouse-move messages, so
    // holding the mouse still on the track does not page.
    LONG onMouse(WindowMessage& msg) override {
        // A quick second press (a double click) pages or chooses again.
        if (msg.message == WM_LBUTTONDBLCLK) return onLButtonDown(msg);
        if (msg.message != WM_MOUSEMOVE) return 0;
        layout();
        PaletteDrawing drawing(own);
        int hit = trackHotSpot(count_, spots_.data(), pointOf(msg.lParam), 0, 0, current());
        if (hit >= 0 && spots_[static_cast<std::size_t>(hit)].state == 1) hit = -1;
        current() = hit;
        // Paging repeats while the button is held on the track.
        const int under = trackHotSpot(count_, spots_.data(), pointOf(msg.lParam), 0, 0, hit);
        if ((msg.wParam & MK_LBUTTON) != 0 && under >= 0 &&
            spots_[static_cast<std::size_t>(under)].id == kScrollPageSpot)
            PostMessageA(own, WM_LBUTTONDOWN, msg.wParam, msg.lParam);
        return 0;
    }
    // Row spots are numbered from 0 by layoutLineMenu, and an id below rowSpots maps to an item.
    // For example, with 2 spots per row, firstRow 3 and id 4, the item is 4 + 3 × 2 = 10. It is
    // chosen only if below totalRows × 2.
    LONG onLButtonDown(WindowMessage& msg) override {
        layout();
        const POINT point = pointOf(msg.lParam);
        int hit = -1;
        {
            PaletteDrawing drawing(own);
            hit = trackHotSpot(count_, spots_.data(), point, 0, 0, current());
            current() = hit >= 0 && spots_[static_cast<std::size_t>(hit)].state == 1 ? -1 : hit;
        }
        if (hit < 0) return 1;
        LineMenuDesc* d = desc();
        const int id = spots_[static_cast<std::size_t>(hit)].id;
        if (id == kScrollUpSpot || id == kScrollPageSpot || id == kScrollDownSpot) {
            // A real step moves the desc's firstRow, and layout clamps it before the redraw.
            if (scrollListStep(&scroll_, id - kScrollUpSpot, point) != 0) {
                d->firstRow = scroll_.top;
                layout();
                PaletteDrawing drawing(own);
                drawItemsAndThumb();
            }
            return 1;
        }
        const int rowSpots = d->visibleRows * d->spotsPerRow;
        if (id < rowSpots) {
            const int item = id + d->firstRow * d->spotsPerRow;
            if (item < d->totalRows * d->spotsPerRow) choose(item);
            return 1;
        }
        // Extra spots answer with their own id, which must be at least rowSpots or the row test
        // above takes it as an item.
        choose(id);
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        cancel();
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        cancel();
        return 1;
    }
    // Escape comes as the cancel command, Return as IDOK: the drawn 決定 among the extra spots.
    LONG onCommand(WindowMessage& msg) override {
        if (LOWORD(msg.wParam) == IDCANCEL) cancel();
        // Return chooses only when acceptSpot is non-negative and one of the extra spots carries
        // that id; otherwise it does nothing.
        if (LOWORD(msg.wParam) == IDOK) {
            LineMenuDesc* d = desc();
            for (int i = 0; i < d->extraCount; ++i)
                if (d->acceptSpot >= 0 && d->extraSpots[i].id == d->acceptSpot) {
                    layout();
                    choose(d->acceptSpot);
                    break;
                }
        }
        return 1;
    }
    void destroyDialog() override { gLineMenus[level_] = {}; }

  private:
    LineMenuDesc* desc() const { return gLineMenus[level_].desc; }
    // A reference into the level's slot, so the slot's reset also clears it.
    int& current() { return gLineMenus[level_].current; }
    void layout() { count_ = layoutLineMenu(desc(), spots_.data(), &scroll_); }
    void drawItemsAndThumb() {
        LineMenuDesc* d = desc();
        if (d->drawItems != nullptr) d->drawItems(d, current());
        if (d->scrollX != -1) fitListScroll(&scroll_);
    }
    // Puts back the inverted look of the current spot before the menu answers.
    void releaseCurrent() {
        const int c = current();
        if (c >= 0 && c < count_ && spots_[static_cast<std::size_t>(c)].state > 2) {
            PaletteDrawing drawing(own);
            drawHotSpotState(spots_.data(), c, 0, 0);
        }
        current() = -1;
    }
    // Without a callback the menu closes with choice + 1. With one, the highlight is cleared first
    // and the callback may change the desc or end the menu. destroyDialog then nulls the slot,
    // which the check below sees before anything is relaid.
    void choose(int choice) {
        LineMenuCallback callback = gLineMenus[level_].callback;
        if (callback == nullptr) {
            closeWindow(*this, choice + 1);
            return;
        }
        releaseCurrent();
        callback(own, choice, desc());
        if (gLineMenus[level_].desc == nullptr || own == nullptr) return; // the callback ended the menu
        layout();
        PaletteDrawing drawing(own);
        drawItemsAndThumb();
    }
    // Without a callback the dialog closes with 0, so selectLineMenu returns -1; a callback gets
    // -1 and decides for itself.
    void cancel() {
        releaseCurrent();
        if (LineMenuCallback callback = gLineMenus[level_].callback) {
            callback(own, -1, desc());
        } else {
            closeWindow(*this, 0);
        }
    }

    int level_;
    // Room for the scroll spots beyond the full table, so they always fit.
    std::array<HotSpot, kLineMenuMaxSpots + 3> spots_{};
    int count_ = 0;
    ListScrollState scroll_{};
};

} // namespace

// For example, 9 enabled items, 4 per column, itemWidth 10, a title and no own margin give 3
// columns of 3. The height is 3 × 24 + 28 + 24 = 124 and the width is 3 × 11 × 8 − 8 + 32 = 288.
void measureSelectMenu(const SelectMenuDesc* d, int* width, int* height) {
    int rows = 0, columns = 0;
    menuGrid(d, &rows, &columns);
    *height = rows * 24 + 28 + (d->title != nullptr ? 24 : 0);
    *width = columns * (d->itemWidth + 1) * 8 - 8 +
             ((d->flags & kMenuOwnMargin) != 0 ? (d->flags & 0xFF) * 8 + 16 : 32);
}

// Items are 16 pixels tall on a 24-pixel pitch, and a column is itemWidth × 8 + 8 wide. The ids
// keep the original index, so with no title and item 1 disabled, item 2 sits at y 42 with id 2.
int layoutMenuHotSpots(const SelectMenuDesc* d, HotSpot* table, int capacity) {
    int rows = 0, columns = 0;
    menuGrid(d, &rows, &columns);
    const int top = d->title != nullptr ? 42 : 18;
    int x = leftMargin(d);
    int y = top;
    int n = 0;
    int inColumn = 0;
    for (int i = 0; i < itemCount(d) && n < capacity; ++i) {
        if (!enabled(d, i)) continue;
        setHotSpot(&table[n++], x, y, d->itemWidth * 8, 16, 2, i, 0, 0, 0);
        y += 24;
        if (++inColumn == rows) {
            inColumn = 0;
            x += d->itemWidth * 8 + 8;
            y = top;
        }
    }
    return n;
}

// The packed texts and the heading are locals that live until selectMenu returns. The mask is left
// 0, which selectMenu turns into all items enabled.
int selectTextMenu(HWND parent, int x, int y, std::initializer_list<std::string_view> items, int itemWidth,
                   const char* title) {
    std::string texts;
    for (std::string_view item : items) {
        texts += sj(item);
        texts += '\0';
    }
    const std::string heading = title != nullptr ? sj(title) : "";
    SelectMenuDesc menu{};
    menu.x = static_cast<std::int16_t>(x);
    menu.y = static_cast<std::int16_t>(y);
    menu.count = static_cast<std::int16_t>(items.size());
    menu.itemWidth = static_cast<std::int16_t>(itemWidth);
    menu.items = texts.c_str();
    menu.title = title != nullptr ? heading.c_str() : nullptr;
    return selectMenu(parent, &menu, nullptr);
}

// The caller's desc is changed: its count is cut, its mask filled in, its size measured and its
// position clamped. These changes stay after the menu closes.
int selectMenu(HWND parent, SelectMenuDesc* desc, SelectMenuCallback callback) {
    int level = 0;
    while (level < kMenuLevels && gMenus[level].desc != nullptr)
        ++level;
    if (level == kMenuLevels) return -1; // ten menus deep already
    if (desc->mask == 0) desc->mask = 0xFFFFFFFFu;
    // Cut to twenty before anything counts the items, so the box fits what is shown.
    if (desc->count > kMenuMaxItems) {
        showErrorMessage(tooManyItems());
        desc->count = kMenuMaxItems;
    }
    gMenus[level] = {desc, callback};
    int width = 0, height = 0;
    measureSelectMenu(desc, &width, &height);
    desc->width = static_cast<std::int16_t>(width);
    desc->height = static_cast<std::int16_t>(height);
    clampToMainClient(desc->x, desc->y, width, height);
    SelectMenuDialog dialog(level);
    const LONG result = runDialog(dialog, parent, kFirstMenuTemplate + level);
    gMenus[level] = {};
    // Only a runner failure gives -1, because every close passes a choice + 1 of 0 or more.
    if (result == -1) abortGameOnError();
    return result - 1;
}

// A null proc leaves the current one in place, so passing null just reads it.
MenuDrawProc setMenuDrawProc(MenuDrawProc proc) {
    MenuDrawProc previous = gMenuDrawProc;
    if (proc != nullptr) gMenuDrawProc = proc;
    return previous;
}

void resetMenuDrawProc() {
    gMenuDrawProc = drawMenuItems;
}

void drawMenuItems(const SelectMenuDesc* desc) {
    drawMenuItemsColoured(desc, highlightedWhite);
}

// kMenuLevels means no open menu has that window.
int findMenuLevel(HWND window) {
    for (int level = 0; level < kMenuLevels; ++level)
        if (gMenus[level].desc != nullptr && gMenus[level].desc->window == window) return level;
    return kMenuLevels;
}

int findLineMenuLevel(HWND window) {
    for (int level = 0; level < kMenuLevels; ++level)
        if (gLineMenus[level].desc != nullptr && gLineMenus[level].desc->window == window) return level;
    return kMenuLevels;
}

// Each row copies the template spots, shifted by rowX and the row's y, and numbers them
// consecutively. When a limit is reached, desc->visibleRows is cut to whole rows, so later layouts
// of the same menu stop before the limit.
int layoutLineMenu(LineMenuDesc* d, HotSpot* table, ListScrollState* scroll) {
    int count = 0;
    int y = d->firstRowY;
    for (int r = 0; r < d->visibleRows; ++r) {
        if (r == kMenuMaxItems) {
            showErrorMessage(tooManyItems());
            d->visibleRows = kMenuMaxItems;
            break;
        }
        if (count + d->spotsPerRow > kLineMenuMaxSpots) {
            // Only whole rows are kept, so every row shown can be chosen.
            showErrorMessage(tooManyItems());
            d->visibleRows = static_cast<std::uint16_t>(r);
            break;
        }
        for (int t = 0; t < d->spotsPerRow; ++t) {
            HotSpot s = d->rowTemplate[t];
            s.left = static_cast<std::uint16_t>(s.left + d->rowX);
            s.right = static_cast<std::uint16_t>(s.right + d->rowX);
            s.top = static_cast<std::uint16_t>(s.top + y);
            s.bottom = static_cast<std::uint16_t>(s.bottom + y);
            s.id = static_cast<std::uint16_t>(count);
            table[count++] = s;
        }
        y += d->rowHeight + d->rowGap;
    }
    for (int e = 0; e < d->extraCount; ++e) {
        if (count == kLineMenuMaxSpots) {
            showErrorMessage(sj("ライン外の選択項目数が多すぎます(selectMenu)\n"));
            break;
        }
        table[count++] = d->extraSpots[e];
    }
    const int visible = d->visibleRows;
    // For example, 5 rows 16 tall with gaps of 8 give 5 × 16 + 4 × 8 = 112. The up spot is at
    // scrollY, the page track takes the next 80 pixels, and the down spot starts at scrollY + 96.
    const int length = visible * d->rowHeight + (visible > 0 ? (visible - 1) * d->rowGap : 0);
    if (d->scrollX != -1 && visible < d->totalRows) {
        // The table has room for these three beyond its 32, so they are never lost.
        setHotSpot(&table[count++], d->scrollX, d->scrollY, 24, 16, 0, kScrollUpSpot, 0, 0, 0);
        setHotSpot(&table[count++], d->scrollX, d->scrollY + 16, 24, length - 32, 0, kScrollPageSpot, 0, 0,
                   0);
        setHotSpot(&table[count++], d->scrollX, d->scrollY + length - 16, 24, 16, 0, kScrollDownSpot, 0, 0,
                   0);
    }
    // firstRow is kept so the last page is full. For example, 12 rows with 5 visible turn a
    // firstRow of 10 into 7. With nothing hidden it goes back to 0.
    if (visible == 0 || d->totalRows <= visible) {
        d->firstRow = 0;
    } else if (d->firstRow + visible > d->totalRows) {
        d->firstRow = static_cast<std::uint16_t>(d->totalRows - visible);
    }
    *scroll = ListScrollState{static_cast<std::uint16_t>(d->scrollX),
                              static_cast<std::uint16_t>(d->scrollY + 16),
                              static_cast<std::uint16_t>(std::max(length - 32, 0)),
                              d->totalRows,
                              d->visibleRows,
                              d->firstRow};
    return count;
}

// Width and height come from the caller, as nothing here measures a line menu. Clamping is skipped
// only when x and y are both -1.
int selectLineMenu(HWND parent, LineMenuDesc* desc, LineMenuCallback callback) {
    int level = 0;
    while (level < kMenuLevels && gLineMenus[level].desc != nullptr)
        ++level;
    if (level == kMenuLevels) return -1;
    gLineMenus[level] = {desc, callback, -1};
    if (desc->x != -1 || desc->y != -1) clampToMainClient(desc->x, desc->y, desc->width, desc->height);
    LineMenuDialog dialog(level);
    const LONG result = runDialog(dialog, parent, kFirstLineMenuTemplate + level);
    gLineMenus[level] = {};
    if (result == -1) abortGameOnError();
    return result - 1;
}

namespace {

// Mirrors the bit order, so bit 0 becomes bit 31. For example, 0x1 becomes 0x80000000.
std::uint32_t reverseBits(std::uint32_t v) {
    std::uint32_t r = 0;
    for (int i = 0; i < 32; ++i)
        r |= ((v >> i) & 1u) << (31 - i);
    return r;
}

} // namespace

// Popup masks use bit i for row i, while select menus read item i from bit 31 − i, hence the
// reversal. For example, popup mask 0b101 enables items 0 and 2. The last row whose value equals
// current is lit, and the answer is the chosen row's value, also stored in out.
int trackPopupMenu(const PopupMenuDesc* desc, std::int8_t* out) {
    auto answer = [out](int value) {
        if (out != nullptr) *out = static_cast<std::int8_t>(value);
        return value;
    };
    if (desc->mask == 0) return answer(-1);
    const int count = std::max<int>(desc->count, 0); // an i8: at most 127, well inside the buffer
    // The texts are packed into 256 bytes; one that would not fit is cut on a character boundary
    // and the items after it are empty, so the packing never runs past the buffer.
    std::array<char, 256> texts{};
    std::size_t used = 0;
    int highlighted = -1;
    for (int i = 0; i < count; ++i) {
        const PopupMenuRow& row = desc->rows[i];
        if (row.value == desc->current) highlighted = i;
        const char* text = row.text != nullptr ? row.text : "";
        // Every item still to come keeps a byte for its NUL.
        const std::size_t room = texts.size() - used - static_cast<std::size_t>(count - i);
        const std::size_t n = cp932CutLength(text, room);
        std::memcpy(texts.data() + used, text, n);
        used += n + 1;
    }
    SelectMenuDesc menu{};
    menu.x = static_cast<std::int16_t>(desc->column * 8);
    menu.y = desc->y;
    menu.count = static_cast<std::int16_t>(count);
    menu.itemWidth = desc->itemWidth;
    menu.rowsPerColumn = 0;
    menu.highlighted = static_cast<std::int16_t>(highlighted);
    menu.items = texts.data();
    menu.mask = reverseBits(desc->mask);
    menu.flags = kMenuHighlight;
    menu.title = desc->title;
    const int chosen = selectMenu(mainWindow(), &menu, nullptr);
    // A cancel, or a choice with no row behind it, reports -1.
    if (chosen < 0 || chosen >= count) return answer(-1);
    return answer(desc->rows[chosen].value);
}

// The listed items are lit instead of the current row, for this call only. The old list and draw
// procedure come back afterwards, so a nested call leaves its caller's state intact. Without a
// list it behaves exactly like trackPopupMenu.
int trackMenuWithStates(const PopupMenuDesc* desc, std::int8_t* out, const std::uint16_t* whiteItems,
                        int count) {
    if (whiteItems == nullptr || count <= 0) return trackPopupMenu(desc, out);
    const std::uint16_t* previousItems = gWhiteItems;
    const int previousCount = gWhiteCount;
    gWhiteItems = whiteItems;
    gWhiteCount = count;
    const MenuDrawProc previous = setMenuDrawProc(drawListedItems);
    const int result = trackPopupMenu(desc, out);
    setMenuDrawProc(previous);
    gWhiteItems = previousItems;
    gWhiteCount = previousCount;
    return result;
}
