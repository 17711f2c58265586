/*
 * Keeps menus as records in a map keyed by their handle values. A popup item holds the handle of
 * its submenu, so a menu tree is a chain of handles. Registered templates become fresh trees
 * through LoadMenuA. A Tracker runs a modal message loop for a menu bar or a popup. It opens one
 * borderless popup window per level and keeps mouse capture on the first one. It hit-tests each
 * mouse message by desktop point and handles keys itself. The command chosen is posted to the
 * owner as WM_COMMAND or returned. gTracking lets only one such loop run at a time.
 */
#include "platform/win/menus.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/control_classes.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"

namespace platform {

namespace {

// flags keep only state bits, because makeItem strips MF_BYPOSITION and MF_POPUP. A popup item is
// known by a non-null popup and keeps id 0, and a separator keeps empty text.
struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::string text;
    HMENU popup = nullptr;
};

struct MenuRecord {
    std::vector<MenuItem> items;
};

// A function-local static holds the map. The shared_ptr lets DestroyMenu keep a record alive after
// erasing it, while it recurses into submenus.
std::map<std::uintptr_t, std::shared_ptr<MenuRecord>>& menus() {
    static std::map<std::uintptr_t, std::shared_ptr<MenuRecord>> all;
    return all;
}

std::vector<MenuTemplate>& templates() {
    static std::vector<MenuTemplate> all;
    return all;
}

// Menu handles are never reused either.
std::uintptr_t gNextMenu = 0x300000;

// Popup row heights in pixels. popupItemRects and popupSize both use them, so the hit-testing
// agrees with the size and the drawing.
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;

// Gives null for a handle never made or already destroyed. The pointer holds only until that
// record is erased.
MenuRecord* find(HMENU menu) {
    auto it = menus().find(reinterpret_cast<std::uintptr_t>(menu));
    return it == menus().end() ? nullptr : it->second.get();
}

// The counter steps by 2 before use, so the first handle is 0x300002, and handles are even and
// never null.
HMENU newMenu() {
    gNextMenu += 2;
    menus().emplace(gNextMenu, std::make_shared<MenuRecord>());
    return reinterpret_cast<HMENU>(gNextMenu);
}

// The item a command or position names: the menu that holds it and its index there.
std::pair<MenuRecord*, int> locate(HMENU menu, UINT item, UINT flags) {
    // By position the index is checked in this menu only. By command, the command items of this
    // menu are searched first, skipping popups and separators. Then each submenu is searched
    // depth-first in item order. So for an id present both here and in a submenu, the item here
    // wins.
    MenuRecord* m = find(menu);
    if (m == nullptr) return {nullptr, -1};
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return {nullptr, -1};
        return {m, static_cast<int>(item)};
    }
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].popup == nullptr && !(m->items[i].flags & MF_SEPARATOR) && m->items[i].id == item)
            return {m, static_cast<int>(i)};
    for (auto& it : m->items)
        if (it.popup != nullptr) {
            auto found = locate(it.popup, item, flags);
            if (found.first != nullptr) return found;
        }
    return {nullptr, -1};
}

// Popup status is carried by the popup handle rather than the flag, and MF_BYPOSITION is only an
// addressing mode, so neither is stored.
MenuItem makeItem(UINT flags, UINT_PTR idOrPopup, const char* text) {
    MenuItem item;
    item.flags = flags & ~(MF_BYPOSITION | MF_POPUP);
    if (flags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
    else
        item.id = idOrPopup;
    if (text != nullptr && !(flags & MF_SEPARATOR)) item.text = text;
    return item;
}

// An entry with child items becomes a popup item whose submenu is built recursively as a popup
// menu, and that entry's id is not used. Only the top level is a bar, and only when bar is true.
HMENU buildFromTemplate(const std::vector<MenuTemplateItem>& items, bool bar) {
    HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
    for (const auto& t : items) {
        if (!t.items.empty())
            AppendMenuA(menu, MF_POPUP | t.flags,
                        reinterpret_cast<UINT_PTR>(buildFromTemplate(t.items, false)), t.text.c_str());
        else
            AppendMenuA(menu, t.flags, t.id, t.text.c_str());
    }
    return menu;
}

// Created on the first call and kept from then on. All measuring and painting share it, so the
// measured widths match the drawn text.
HFONT menuFont() {
    static HFONT font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, sj("ＭＳ Ｐゴシック"));
    return font;
}

// Text without its "&" marks, for measuring.
std::string plain(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "&x" keeps only x, so "&File" gives "File" and "A&&B" gives "A&B"; a lone "&" at the end
        // is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Gives the uppercase form of the character after the first single "&", or 0 when there is none.
// "&&" is skipped. A cp932 lead byte is skipped together with its trail byte, so a trail byte
// equal to '&' is never taken. Example: "保存(&S)" gives 'S'.
int mnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (isCp932LeadByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return std::toupper(static_cast<unsigned char>(text[i + 1]));
        }
    }
    return 0;
}

int textWidth(const std::string& text) {
    // A memory DC is made and deleted on each call, with the menu font selected only while
    // measuring the text without its "&" marks.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, menuFont());
    std::string p = plain(text);
    SIZE extent{};
    GetTextExtentPoint32A(dc, p.c_str(), static_cast<int>(p.size()), &extent);
    SelectObject(dc, old);
    DeleteDC(dc);
    return extent.cx;
}

// ---- Popup windows ------------------------------------------------------------------------

struct PopupLink {
    // State of each popup window, reached through controlState. highlight is an item index, or -1
    // when no row is lit.
    HMENU menu = nullptr;
    int highlight = -1;
};

// Gives one rectangle per item, separators included, so indexes match items. The rows go down from
// y=2, inset by 2 on each side, in the popup's client coordinates.
std::vector<RECT> popupItemRects(HMENU menu, int width) {
    std::vector<RECT> out;
    MenuRecord* m = find(menu);
    if (m == nullptr) return out;
    int y = 2;
    for (const auto& it : m->items) {
        int h = (it.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
        out.push_back(RECT{2, y, width - 2, y + h});
        y += h;
    }
    return out;
}

SIZE popupSize(HMENU menu) {
    MenuRecord* m = find(menu);
    // The width is at least 40. Items with a tab add the right-hand text plus a 24-pixel gap. The
    // height starts at 4 and gains one row per item. Example: two items and a separator give
    // 4+18+18+8, plus 2 for the border, which is 50.
    int widest = 40, height = 4;
    if (m != nullptr)
        for (const auto& it : m->items) {
            if (it.flags & MF_SEPARATOR) {
                height += kSeparatorHeight;
                continue;
            }
            height += kItemHeight;
            std::string left = it.text, right;
            if (auto tab = it.text.find('\t'); tab != std::string::npos) {
                left = it.text.substr(0, tab);
                right = it.text.substr(tab + 1);
            }
            widest = std::max(widest, textWidth(left) + (right.empty() ? 0 : textWidth(right) + 24));
        }
    // Room for the check mark on the left and a popup's arrow on the right, and the border.
    return SIZE{widest + 44 + 2, height + 2};
}

void paintPopup(HWND w, HDC dc) {
    auto* link = controlState<PopupLink>(w);
    MenuRecord* m = find(link->menu);
    RECT r;
    GetClientRect(w, &r);
    fillSolid(dc, r, GetSysColor(COLOR_MENU));
    drawEdge(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    // A popup whose menu record is gone shows only its background and edge.
    if (m == nullptr) return;
    HGDIOBJ old = SelectObject(dc, menuFont());
    SetBkMode(dc, TRANSPARENT);
    auto rects = popupItemRects(link->menu, r.right);
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        RECT ir = rects[i];
        if (it.flags & MF_SEPARATOR) {
            int y = (ir.top + ir.bottom) / 2;
            fillSolid(dc, RECT{ir.left + 2, y - 1, ir.right - 2, y}, GetSysColor(COLOR_BTNSHADOW));
            fillSolid(dc, RECT{ir.left + 2, y, ir.right - 2, y + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool lit = static_cast<int>(i) == link->highlight;
        bool grey = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (lit) fillSolid(dc, ir, GetSysColor(COLOR_HIGHLIGHT));
        // Grey text wins over the highlight colour, so a lit disabled item keeps grey text on the
        // highlight fill.
        COLORREF colour = grey  ? GetSysColor(COLOR_GRAYTEXT)
                          : lit ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                : GetSysColor(COLOR_MENUTEXT);
        SetTextColor(dc, colour);
        // The check mark is two strokes of single-pixel columns: a short one falling to the right,
        // then a longer one rising.
        if (it.flags & MF_CHECKED) {
            int cx = ir.left + 9, cy = (ir.top + ir.bottom) / 2;
            for (int k = 0; k < 3; ++k)
                fillSolid(dc, RECT{cx - 3 + k, cy - 1 + k, cx - 2 + k, cy + 1 + k}, colour);
            for (int k = 0; k < 4; ++k)
                fillSolid(dc, RECT{cx + k, cy + 1 - k, cx + 1 + k, cy + 3 - k}, colour);
        }
        std::string left = it.text, right;
        if (auto tab = it.text.find('\t'); tab != std::string::npos) {
            left = it.text.substr(0, tab);
            right = it.text.substr(tab + 1);
        }
        // The 20-pixel inset on each side keeps text clear of the check mark and the submenu
        // arrow. Text after a tab is drawn right-aligned in the same rectangle.
        RECT tr{ir.left + 20, ir.top, ir.right - 20, ir.bottom};
        DrawTextA(dc, left.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!right.empty()) DrawTextA(dc, right.c_str(), -1, &tr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        if (it.popup != nullptr) {
            int cx = ir.right - 10, cy = (ir.top + ir.bottom) / 2;
            for (int k = 0; k < 4; ++k)
                fillSolid(dc, RECT{cx + k, cy - 3 + k, cx + k + 1, cy + 4 - k}, colour);
        }
    }
    SelectObject(dc, old);
}

// ---- The menu bar -------------------------------------------------------------------------

RECT barStrip(HWND window) {
    // Gives the strip in desktop coordinates, below the frame and the caption, one pixel shorter
    // than the menu height; an unknown window gives an empty rectangle.
    WindowRecord* w = windowSystem().find(window);
    if (w == nullptr) return RECT{};
    FrameMetrics m = frameMetrics(*w);
    RECT s = screenRect(*w);
    int top = s.top + m.frameY + m.caption;
    return RECT{s.left + m.frameX, top, s.right - m.frameX, top + m.menu - 1};
}

// The bar items' rectangles relative to the strip's top-left corner.
std::vector<RECT> barItemRects(HMENU menu, int stripWidth, int stripHeight) {
    // Items run left to right from x=2, each its text width plus 14. Each right edge is clipped to
    // the strip, while a left edge can still lie past it, which paintMenuBar checks.
    std::vector<RECT> out;
    MenuRecord* m = find(menu);
    if (m == nullptr) return out;
    int x = 2;
    for (const auto& it : m->items) {
        int width = textWidth(it.text) + 14;
        out.push_back(RECT{x, 1, std::min(x + width, stripWidth), stripHeight - 1});
        x += width;
    }
    return out;
}

// ---- Tracking -----------------------------------------------------------------------------

struct Level {
    // One open popup level. levels_ runs from the first popup at the front to the deepest at the
    // back.
    HMENU menu = nullptr;
    HWND window = nullptr;
};

// Holds the owner, the optional bar, the lit bar index and the stack of open popups for one modal
// run. Construct it, then open or openBarItem, then run. The destructor destroys every popup
// window still open.
class Tracker {
  public:
    Tracker(HWND owner, HMENU bar) : owner_(owner), bar_(bar) {}
    ~Tracker() { closeFrom(0); }
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // Opens a popup at a desktop point (its top-left corner unless flags say otherwise).
    bool open(HMENU menu, POINT at, UINT align, int index) {
        // An unknown menu fails before anything is sent.
        if (find(menu) == nullptr) return false;
        // Sent before measuring, so the owner can enable, check or change items and the size
        // reflects that.
        SendMessageA(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, 0));
        SIZE size = popupSize(menu);
        if (align & TPM_RIGHTALIGN) at.x -= size.cx;
        if (align & TPM_CENTERALIGN) at.x -= size.cx / 2;
        if (align & TPM_BOTTOMALIGN) at.y -= size.cy;
        if (align & TPM_VCENTERALIGN) at.y -= size.cy / 2;
        // Keeps the whole popup on the desktop; a popup larger than the desktop is pinned at 0.
        at.x = std::clamp<LONG>(at.x, 0, std::max(0, desktopWidth() - size.cx));
        at.y = std::clamp<LONG>(at.y, 0, std::max(0, desktopHeight() - size.cy));
        HWND w =
            CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupMenuClassName, "", WS_POPUP | WS_BORDER,
                            at.x, at.y, size.cx, size.cy, topLevelOf(owner_), nullptr, nullptr, nullptr);
        if (w == nullptr) return false;
        // The menu is attached only after creation, and until then paintPopup draws just the
        // background.
        controlState<PopupLink>(w)->menu = menu;
        ShowWindow(w, SW_SHOWNA);
        levels_.push_back(Level{menu, w});
        // Capture always goes to the first popup, so every mouse message reaches the loop
        // whichever level lies under the pointer.
        SetCapture(levels_.front().window);
        return true;
    }

    bool openBarItem(int index, bool selectFirst) {
        MenuRecord* bar = find(bar_);
        if (bar == nullptr || index < 0 || index >= static_cast<int>(bar->items.size())) return false;
        // Any popups open are closed first, so switching bar items never leaves an old popup
        // behind.
        closeFrom(0);
        setBarHighlight(index);
        const MenuItem& it = bar->items[static_cast<std::size_t>(index)];
        // A bar command, or a disabled popup, opens nothing; the mouse release over the lit item
        // decides in mouse.
        if (it.popup == nullptr || (it.flags & (MF_GRAYED | MF_DISABLED))) {
            // A command on the bar itself: the strip holds the mouse meanwhile.
            SetCapture(owner_);
            return true;
        }
        RECT strip = barStrip(owner_);
        auto rects = barItemRects(bar_, strip.right - strip.left, strip.bottom - strip.top);
        RECT r = rects[static_cast<std::size_t>(index)];
        // Placed just under the strip at the item's left edge; the bar index is passed on as the
        // position in WM_INITMENUPOPUP.
        if (!open(it.popup, POINT{strip.left + r.left, strip.bottom + 1}, 0, index)) return false;
        if (selectFirst) moveHighlight(+1);
        return true;
    }

    // Runs until a command is chosen (its id) or the menu is dismissed (0).
    UINT run() {
        auto& ws = windowSystem();
        MSG msg;
        while (!done_) {
            // A destroyed owner ends the loop and dismisses the menu.
            if (!IsWindow(owner_)) break;
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                // WM_QUIT is posted again so the caller's loop also ends.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // Mouse messages are never dispatched; mouse works from the desktop point alone.
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
                mouse(msg.message, msg.pt);
            } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                key(static_cast<int>(msg.wParam));
            } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR ||
                       msg.message == WM_SYSCHAR) {
                // Keys belong to the menu while it is open.
            } else {
                DispatchMessageA(&msg);
            }
            // The loop ends once no popup is open and no bar item is lit, for example after Escape
            // closed the last popup of a menu without a bar.
            if (levels_.empty() && barIndex_ < 0) done_ = true;
        }
        if (ws.capture != nullptr) ReleaseCapture();
        closeFrom(0);
        setBarHighlight(-1);
        return chosen_;
    }

  private:
    Level* deepest() { return levels_.empty() ? nullptr : &levels_.back(); }

    // Destroys levels from the deepest up to the given one. Capture then returns to the first
    // popup still open; closeFrom(0) leaves capture where it was.
    void closeFrom(std::size_t level) {
        while (levels_.size() > level) {
            HWND w = levels_.back().window;
            levels_.pop_back();
            if (IsWindow(w)) DestroyWindow(w);
        }
        if (!levels_.empty()) SetCapture(levels_.front().window);
    }

    // MF_HILITE is kept in the bar items' own flags, which paintMenuBar reads; index -1 clears
    // every item.
    void setBarHighlight(int index) {
        MenuRecord* bar = find(bar_);
        if (bar == nullptr) return;
        for (std::size_t i = 0; i < bar->items.size(); ++i) {
            if (static_cast<int>(i) == index)
                bar->items[i].flags |= MF_HILITE;
            else
                bar->items[i].flags &= ~MF_HILITE;
        }
        barIndex_ = index;
    }

    int highlightOf(const Level& l) { return controlState<PopupLink>(l.window)->highlight; }
    void setHighlight(Level& l, int index) {
        auto* link = controlState<PopupLink>(l.window);
        // Repaints only when the lit row changes.
        if (link->highlight == index) return;
        link->highlight = index;
        InvalidateRect(l.window, nullptr, FALSE);
    }

    void moveHighlight(int direction) {
        Level* l = deepest();
        if (l == nullptr) return;
        MenuRecord* m = find(l->menu);
        int n = static_cast<int>(m->items.size());
        if (n == 0) return;
        int at = highlightOf(*l);
        for (int k = 0; k < n; ++k) {
            // With nothing lit, down starts at 0 and up at the last item; otherwise the index
            // wraps. Example: for [A, separator, B] with A lit, down goes to the separator and
            // then on to B.
            at = at < 0 ? (direction > 0 ? 0 : n - 1) : (at + direction + n) % n;
            if (!(m->items[static_cast<std::size_t>(at)].flags & MF_SEPARATOR)) break;
        }
        setHighlight(*l, at);
    }

    // Chooses the item (a command ends the menu, a popup opens beside it).
    void activate(std::size_t level, int index, bool selectFirst) {
        MenuRecord* m = find(levels_[level].menu);
        if (m == nullptr || index < 0 || index >= static_cast<int>(m->items.size())) return;
        const MenuItem& it = m->items[static_cast<std::size_t>(index)];
        // Separators and disabled items do nothing, which also keeps a disabled submenu shut.
        if (it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) return;
        if (it.popup != nullptr) {
            closeFrom(level + 1);
            RECT wr;
            GetWindowRect(levels_[level].window, &wr);
            auto rects = popupItemRects(levels_[level].menu, wr.right - wr.left);
            RECT ir = rects[static_cast<std::size_t>(index)];
            // The submenu overlaps its parent by 4 pixels at the right and lines up with the
            // item's top.
            open(it.popup, POINT{wr.right - 4, wr.top + ir.top}, 0, index);
            if (selectFirst) moveHighlight(+1);
            return;
        }
        chosen_ = static_cast<UINT>(it.id);
        done_ = true;
    }

    // Which popup and item lie under a desktop point.
    bool itemAt(POINT p, std::size_t& level, int& index) {
        // The deepest level is searched first, so a submenu lying over its parent takes the point.
        for (std::size_t i = levels_.size(); i-- > 0;) {
            RECT wr;
            GetWindowRect(levels_[i].window, &wr);
            if (!pointIn(wr, p.x, p.y)) continue;
            level = i;
            index = -1;
            auto rects = popupItemRects(levels_[i].menu, wr.right - wr.left);
            for (std::size_t k = 0; k < rects.size(); ++k)
                if (pointIn(rects[k], p.x - wr.left - 1, p.y - wr.top - 1)) index = static_cast<int>(k);
            return true;
        }
        return false;
    }

    int barItemAt(POINT p) {
        if (bar_ == nullptr) return -1;
        RECT strip = barStrip(owner_);
        if (!pointIn(strip, p.x, p.y)) return -1;
        auto rects = barItemRects(bar_, strip.right - strip.left, strip.bottom - strip.top);
        for (std::size_t k = 0; k < rects.size(); ++k)
            if (pointIn(rects[k], p.x - strip.left, p.y - strip.top)) return static_cast<int>(k);
        return -1;
    }

    void mouse(UINT message, POINT p) {
        std::size_t level = 0;
        int index = -1;
        bool onPopup = itemAt(p, level, index);
        // The bar is hit-tested only when no popup lies under the point.
        int barItem = onPopup ? -1 : barItemAt(p);
        bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
                    message == WM_RBUTTONDBLCLK;
        bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP;
        if (message == WM_MOUSEMOVE) {
            // Hovering closes deeper levels, lights the row, and opens an enabled submenu at once
            // without selecting in it.
            if (onPopup) {
                closeFrom(level + 1);
                setHighlight(levels_[level], index);
                if (index >= 0) {
                    const MenuItem& it = find(levels_[level].menu)->items[static_cast<std::size_t>(index)];
                    if (it.popup != nullptr && !(it.flags & (MF_GRAYED | MF_DISABLED)))
                        activate(level, index, false);
                }
            } else if (barItem >= 0 && barItem != barIndex_) {
                openBarItem(barItem, false);
            }
            return;
        }
        if (down) {
            if (onPopup) {
                if (index >= 0) setHighlight(levels_[level], index);
                return;
            }
            if (barItem >= 0 && barItem != barIndex_) {
                openBarItem(barItem, false);
                return;
            }
            // This includes a press on the bar item already lit, which toggles the menu shut.
            done_ = true; // a press outside the menu (or on its own bar item) dismisses it
            return;
        }
        if (up) {
            if (onPopup && index >= 0) {
                activate(level, index, false);
            } else if (barItem >= 0 && barItem == barIndex_ && levels_.empty()) {
                MenuRecord* bar = find(bar_);
                const MenuItem& it = bar->items[static_cast<std::size_t>(barItem)];
                if (!(it.flags & (MF_GRAYED | MF_DISABLED))) {
                    chosen_ = static_cast<UINT>(it.id);
                    done_ = true;
                }
            }
        }
    }

    void key(int vk) {
        Level* l = deepest();
        switch (vk) {
        case VK_UP:
            moveHighlight(-1);
            return;
        case VK_DOWN:
            // Down on a lit bar item with nothing open opens its popup with the first row lit.
            if (l == nullptr && barIndex_ >= 0)
                openBarItem(barIndex_, true);
            else
                moveHighlight(+1);
            return;
        case VK_RIGHT:
            if (l != nullptr) {
                int h = highlightOf(*l);
                MenuRecord* m = find(l->menu);
                // Right opens the lit row's submenu; otherwise, with a bar, it moves to the next
                // bar item.
                if (h >= 0 && m->items[static_cast<std::size_t>(h)].popup != nullptr) {
                    activate(levels_.size() - 1, h, true);
                    return;
                }
            }
            if (bar_ != nullptr) stepBar(+1);
            return;
        case VK_LEFT:
            // Left closes only the deepest submenu; from the first level it moves to the previous
            // bar item.
            if (levels_.size() > 1) {
                closeFrom(levels_.size() - 1);
                return;
            }
            if (bar_ != nullptr) stepBar(-1);
            return;
        case VK_RETURN:
            if (l != nullptr && highlightOf(*l) >= 0)
                activate(levels_.size() - 1, highlightOf(*l), true);
            else if (l == nullptr && barIndex_ >= 0)
                openBarItem(barIndex_, true);
            return;
        case VK_ESCAPE:
            // A submenu, or the only popup of a menu without a bar, closes one level. A bar's
            // popup closes back to the lit bar item, and with nothing open the bar is cleared.
            if (levels_.size() > 1 || (levels_.size() == 1 && bar_ == nullptr))
                closeFrom(levels_.size() - 1);
            else if (!levels_.empty()) {
                // Back to the bar with its item still lit; a second Escape leaves the menu.
                closeFrom(0);
                SetCapture(owner_);
            } else
                barIndex_ = -1;
            // Escape ends the run once nothing stays open or lit.
            if (levels_.empty() && (bar_ == nullptr || barIndex_ < 0)) done_ = true;
            return;
        case VK_MENU:
        case VK_F1 + 9: // F10
            done_ = true;
            return;
        default:
            break;
        }
        // Letter and digit keys match mnemonics, in the deepest popup if one is open, else on the
        // bar; the first matching item is lit and activated.
        int letter = std::toupper(vk);
        if (!std::isalnum(letter)) return;
        if (l != nullptr) {
            MenuRecord* m = find(l->menu);
            for (std::size_t i = 0; i < m->items.size(); ++i)
                if (mnemonicOf(m->items[i].text) == letter) {
                    setHighlight(*l, static_cast<int>(i));
                    activate(levels_.size() - 1, static_cast<int>(i), true);
                    return;
                }
        } else if (MenuRecord* bar = find(bar_)) {
            for (std::size_t i = 0; i < bar->items.size(); ++i)
                if (mnemonicOf(bar->items[i].text) == letter) {
                    openBarItem(static_cast<int>(i), true);
                    return;
                }
        }
    }

    void stepBar(int direction) {
        MenuRecord* bar = find(bar_);
        if (bar == nullptr || bar->items.empty()) return;
        int n = static_cast<int>(bar->items.size());
        // Wraps round the bar, and from no lit item it starts counting at 0. Example: three items
        // with item 2 lit and step +1 gives item 0. The first row is selected only when a popup
        // was already open.
        openBarItem(((barIndex_ < 0 ? 0 : barIndex_) + direction + n) % n, !levels_.empty());
    }

    HWND owner_;
    HMENU bar_;
    int barIndex_ = -1;
    std::vector<Level> levels_;
    UINT chosen_ = 0;
    bool done_ = false;
};

// While set, runBar and TrackPopupMenu return at once without starting another loop.
bool gTracking = false;

void runBar(HWND window, int index, bool keyboard) {
    if (gTracking) return;
    gTracking = true;
    HMENU bar = GetMenu(window);
    // WM_INITMENU is sent once for the whole run, before any popup opens.
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    UINT chosen = 0;
    {
        Tracker tracker(window, bar);
        if (tracker.openBarItem(index, keyboard)) chosen = tracker.run();
    }
    gTracking = false;
    // Posted rather than sent, so the owner handles it from its own loop after tracking has ended.
    if (chosen != 0 && IsWindow(window)) PostMessageA(window, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

} // namespace

LRESULT popupMenuProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        if (dc != nullptr) paintPopup(w, dc);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the erase, since WM_PAINT fills the whole client area.
        return 1;
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

void paintMenuBar(HDC dc, RECT r, HWND window) {
    MenuRecord* bar = find(GetMenu(window));
    if (bar == nullptr) return;
    HGDIOBJ old = SelectObject(dc, menuFont());
    SetBkMode(dc, TRANSPARENT);
    // r is the strip in the DC's coordinates; the item height is one pixel less than the strip's.
    auto rects = barItemRects(GetMenu(window), r.right - r.left, r.bottom - r.top - 1);
    for (std::size_t i = 0; i < bar->items.size(); ++i) {
        const MenuItem& it = bar->items[i];
        RECT ir{r.left + rects[i].left, r.top + rects[i].top, r.left + rects[i].right,
                r.top + rects[i].bottom};
        // Items starting past the right edge are not drawn, nor is any item after them.
        if (ir.left >= r.right) break;
        bool lit = (it.flags & MF_HILITE) != 0;
        if (lit) drawEdge(dc, ir, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        SetTextColor(dc, (it.flags & (MF_GRAYED | MF_DISABLED)) ? GetSysColor(COLOR_GRAYTEXT)
                                                                : GetSysColor(COLOR_MENUTEXT));
        // A lit item is drawn sunken, with its text shifted down and right by one pixel.
        RECT tr{ir.left + (lit ? 1 : 0), ir.top + (lit ? 1 : 0), ir.right + (lit ? 1 : 0),
                ir.bottom + (lit ? 1 : 0)};
        DrawTextA(dc, it.text.c_str(), -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, old);
}

// p is a desktop point. True means an item was hit, and the tracking has run, or was skipped
// because a run was already in progress.
bool trackMenuBarAt(HWND window, POINT p) {
    HMENU menu = GetMenu(window);
    if (find(menu) == nullptr) return false;
    RECT strip = barStrip(window);
    auto rects = barItemRects(menu, strip.right - strip.left, strip.bottom - strip.top);
    for (std::size_t k = 0; k < rects.size(); ++k)
        if (pointIn(rects[k], p.x - strip.left, p.y - strip.top)) {
            runBar(window, static_cast<int>(k), false);
            return true;
        }
    return false;
}

bool trackMenuBarKey(HWND window, int vk) {
    MenuRecord* bar = find(GetMenu(window));
    if (bar == nullptr) return false;
    // Letter codes are uppercase ASCII already; a match opens that item with its first row lit.
    int letter = std::toupper(vk);
    for (std::size_t i = 0; i < bar->items.size(); ++i)
        if (mnemonicOf(bar->items[i].text) == letter) {
            runBar(window, static_cast<int>(i), true);
            return true;
        }
    return false;
}

} // namespace platform

using platform::find;

void registerMenuTemplate(MenuTemplate menuTemplate) {
    auto& all = platform::templates();
    // Removes any earlier template with the same nonzero id or the same non-empty name, so one
    // registration can replace two.
    std::erase_if(all, [&](const MenuTemplate& t) {
        return (menuTemplate.id != 0 && t.id == menuTemplate.id) ||
               (!menuTemplate.name.empty() && t.name == menuTemplate.name);
    });
    all.push_back(std::move(menuTemplate));
}

// CreateMenu and CreatePopupMenu make the same kind of record; only how a menu is used tells a bar
// from a popup.
HMENU CreateMenu() {
    return platform::newMenu();
}

HMENU CreatePopupMenu() {
    return platform::newMenu();
}

BOOL DestroyMenu(HMENU menu) {
    auto it = platform::menus().find(reinterpret_cast<std::uintptr_t>(menu));
    if (it == platform::menus().end()) return FALSE;
    // The record is held out of the map before erasing, so its items stay readable while the
    // submenus are destroyed recursively.
    auto record = it->second;
    platform::menus().erase(it);
    for (auto& item : record->items)
        if (item.popup != nullptr) DestroyMenu(item.popup);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return find(menu) != nullptr;
}

HMENU LoadMenuA(HINSTANCE, const char* name) {
    if (name == nullptr) return nullptr;
    for (const auto& t : platform::templates()) {
        // A numeric name matches by id and a string name by case-insensitive name; the first match
        // in registration order wins. Each call builds a new tree with new handles.
        bool match = IS_INTRESOURCE(name) ? t.id == static_cast<int>(reinterpret_cast<std::uintptr_t>(name))
                                          : (!t.name.empty() && strcasecmp(t.name.c_str(), name) == 0);
        if (match) return platform::buildFromTemplate(t.items, true);
    }
    return nullptr;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text) {
    platform::MenuRecord* m = find(menu);
    if (m == nullptr) return FALSE;
    m->items.push_back(platform::makeItem(flags, idOrPopup, text));
    return TRUE;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    auto [holder, index] = platform::locate(menu, item, flags);
    if (holder == nullptr) return -1;
    UINT& f = holder->items[static_cast<std::size_t>(index)].flags;
    int old = static_cast<int>(f & (MF_GRAYED | MF_DISABLED));
    // Sets the grey and disabled bits exactly as given, so flags with neither bit enable the item.
    // The old bits are returned, or -1 when the item is not found.
    f = (f & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    auto [holder, index] = platform::locate(menu, item, flags);
    if (holder == nullptr) return static_cast<DWORD>(-1);
    UINT& f = holder->items[static_cast<std::size_t>(index)].flags;
    DWORD old = f & MF_CHECKED;
    // As with EnableMenuItem, the check bit is set exactly as given and the previous check bit is
    // returned.
    f = (f & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    auto [holder, index] = platform::locate(menu, item, flags);
    if (holder == nullptr) return static_cast<UINT>(-1);
    const auto& it = holder->items[static_cast<std::size_t>(index)];
    UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_HILITE);
    // For a popup, MF_POPUP is added, with the submenu's item count from bit 8 up; three items
    // give MF_POPUP | 0x300.
    if (it.popup != nullptr) state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(it.popup)) << 8);
    return state;
}

int GetMenuItemCount(HMENU menu) {
    platform::MenuRecord* m = find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    platform::MenuRecord* m = find(menu);
    if (m == nullptr || position < 0 || position >= static_cast<int>(m->items.size()))
        return static_cast<UINT>(-1);
    const auto& it = m->items[static_cast<std::size_t>(position)];
    // A popup item gives -1, like an out-of-range position; a separator gives its stored id, 0.
    return it.popup != nullptr ? static_cast<UINT>(-1) : static_cast<UINT>(it.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
    platform::MenuRecord* m = find(menu);
    if (m == nullptr || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
    return m->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuStringA(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
    auto [holder, index] = platform::locate(menu, item, flags);
    if (holder == nullptr) return 0;
    const std::string& text = holder->items[static_cast<std::size_t>(index)].text;
    // With no buffer or no room, the full length of the text with its "&" marks is returned.
    if (buffer == nullptr || size <= 0) return static_cast<int>(text.size());
    // Copies at most size-1 bytes without splitting a cp932 double-byte character, then terminates
    // the buffer.
    std::size_t n = cp932CutLength(text, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

BOOL DrawMenuBar(HWND window) {
    // The bar is part of the frame, drawn at every composition of the desktop.
    return IsWindow(window);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    // Fails without showing anything for an unknown menu, an invalid owner, or while another menu
    // is being tracked.
    if (find(menu) == nullptr || !IsWindow(owner) || platform::gTracking) return FALSE;
    platform::gTracking = true;
    UINT chosen = 0;
    {
        platform::Tracker tracker(owner, nullptr);
        if (tracker.open(menu, POINT{x, y}, flags, 0)) chosen = tracker.run();
    }
    platform::gTracking = false;
    // With TPM_RETURNCMD the id is returned, 0 when dismissed, and nothing is posted. Otherwise
    // WM_COMMAND is posted unless TPM_NONOTIFY is set.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen != 0 && !(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0 ? TRUE : FALSE;
}
