/*
 * Builds dialog boxes on top of the window system from templates registered by integer id.
 * createDialog makes a hidden window whose frame is sized around the template's client area, adds
 * each control, sends WM_INITDIALOG and records where focus should start. The modal loop in
 * DialogBoxIndirectParamA disables the owner, pulls keyboard input into the dialog and runs until
 * EndDialog sets the record's ended flag or the window disappears. IsDialogMessageA,
 * dialogKeyAction and routeDialogKey turn Return, Escape, Tab and the arrows into focus moves or
 * button commands, falling back to cp932 button labels when the standard ids are absent.
 */
#include "platform/win/dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/font_text.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/input.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window_system.h"

using platform::WindowRecord;
using platform::windowSystem;

namespace {

// The registry is a function-local static, so it exists before any static-initialisation-time
// registration uses it; entries are kept in ascending id order.
std::map<int, DialogTemplate>& templates() {
    static std::map<int, DialogTemplate> registry;
    return registry;
}

// Every window of the dialog class goes through DefDlgProcA, which calls the dialog's own proc
// first.
LRESULT dialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(window, message, wParam, lParam);
}

// Fonts named by templates live for the whole run, one per face and height.
HFONT dialogFont(const std::string& face, int height) {
    // Keyed by face and height, so templates that share a font share one HFONT; these handles are
    // never deleted.
    static std::map<std::pair<std::string, int>, HFONT> fonts;
    auto key = std::make_pair(face, height);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // A negative height asks GDI for that character height, and std::abs makes 12 and -12 in a
    // template give the same font; weight 400 is normal.
    HFONT font = CreateFontA(-std::abs(height), 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, face.c_str());
    fonts.emplace(key, font);
    return font;
}

bool isTabStop(HWND h) {
    WindowRecord* w = windowSystem().find(h);
    // Reads the record's style bits directly, so a control counts only while it has WS_TABSTOP, is
    // visible and is not disabled.
    return w != nullptr && (w->style & WS_TABSTOP) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

HWND createDialog(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
    auto& ws = windowSystem();
    platform::registerDialogClass();
    // WS_VISIBLE is stripped so nothing is drawn before the controls exist and WM_INITDIALOG has
    // run; callers show the dialog afterwards.
    DWORD style = t.style & ~WS_VISIBLE;
    bool child = (style & WS_CHILD) != 0;
    // A child dialog, such as a tab page, needs an existing parent to be placed in.
    if (child && ws.find(owner) == nullptr) return nullptr;

    // The template gives the client size; the frame the style asks for goes around it.
    RECT r{0, 0, t.width, t.height};
    // A throwaway record lets frameMetrics compute the frame for the final style before the window
    // exists.
    WindowRecord probe;
    probe.style = style;
    probe.exStyle = t.exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    platform::FrameMetrics m = platform::frameMetrics(probe);
    // Example: a 200x120 client area with frameX 3, frameY 3, a caption of 18 and no scroll bars
    // gives a 206x144 window.
    r.right += 2 * m.frameX + m.vscroll;
    r.bottom += 2 * m.frameY + m.caption + m.hscroll;
    int width = r.right, height = r.bottom;
    POINT at{t.x, t.y};
    if (child) {
        // Children are placed in the parent's client area directly.
    } else if (style & DS_CENTER) {
        // With a 640-wide desktop and the 206-wide window above, x is (640 - 206) / 2 = 217.
        at.x = (platform::desktopWidth() - width) / 2;
        at.y = (platform::desktopHeight() - height) / 2;
    } else if (WindowRecord* o = ws.find(owner); o != nullptr && !(style & DS_ABSALIGN)) {
        // Template coordinates are relative to the owner's client area unless DS_ABSALIGN makes
        // them desktop coordinates.
        POINT origin = platform::clientOrigin(*o);
        at.x += origin.x;
        at.y += origin.y;
    }

    HWND dlg = CreateWindowExA(probe.exStyle, kDialogClassName, t.caption.c_str(), style, at.x, at.y, width,
                               height, owner, nullptr, nullptr, nullptr);
    if (dlg == nullptr) return nullptr;
    WindowRecord* w = ws.find(dlg);
    // The DialogState marks the window as a dialog for DefDlgProcA, EndDialog, dialogTemplateId
    // and the key routing; it must be attached before any control or WM_INITDIALOG reaches the
    // proc.
    w->dialog = std::make_unique<platform::DialogState>();
    w->dialog->proc = proc;
    w->dialog->templateId = t.id;
    HFONT font = t.fontFace.empty() ? nullptr : dialogFont(t.fontFace, t.fontHeight);
    if (font != nullptr) w->font = font;

    for (const auto& item : t.items) {
        // WS_CHILD is forced on every item, and its id travels in the menu argument, which is
        // where GetDlgItem later finds it.
        HWND control =
            CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                            item.x, item.y, item.width, item.height, dlg,
                            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)), nullptr, nullptr);
        if (control != nullptr && font != nullptr)
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // One failed control fails the whole dialog: the partial window is destroyed and the
        // caller gets null.
        if (control == nullptr) {
            std::fprintf(stderr, "dialog %d: control %d of class \"%s\" could not be made\n", t.id, item.id,
                         item.className.c_str());
            DestroyWindow(dlg);
            return nullptr;
        }
    }

    HWND firstTab = GetNextDlgTabItem(dlg, nullptr, FALSE);
    // The proc receives the first tab stop as wParam; a nonzero return asks for default focus.
    LRESULT focus = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param);
    // The proc may destroy the dialog while handling WM_INITDIALOG, so the record is looked up
    // again instead of reusing w.
    if (ws.find(dlg) == nullptr) return nullptr;
    if (focus) {
        // With no tab stop at all, the dialog itself takes the focus.
        HWND target = firstTab != nullptr ? firstTab : dlg;
        ws.find(dlg)->dialog->defaultFocus = target;
    }
    return dlg;
}

void giveDefaultFocus(HWND dlg) {
    WindowRecord* w = windowSystem().find(dlg);
    if (w == nullptr || !w->dialog) return;
    HWND target = w->dialog->defaultFocus;
    // The stored control may have been destroyed since creation; then the dialog is only
    // activated.
    if (target != nullptr && IsWindow(target))
        SetFocus(target);
    else
        SetActiveWindow(dlg);
}

// Whether the window is the dialog, one of its controls, or a window the dialog owns.
bool belongsTo(HWND window, HWND dialog) {
    auto& ws = windowSystem();
    // Starts from the top-level window, so a control resolves to its dialog, then follows owner
    // links upward until one of them is the dialog or the chain ends.
    for (HWND w = platform::topLevelOf(window); w != nullptr;) {
        if (w == dialog) return true;
        WindowRecord* r = ws.find(w);
        w = r != nullptr ? r->owner : nullptr;
    }
    return false;
}

} // namespace

namespace platform {

void registerDialogClass() {
    // Idempotent: only the first call registers the class.
    if (windowSystem().findClass(kDialogClassName)) return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = dialogClassProc;
    // The system-colour index plus one is the usual way to give a colour as a class brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kDialogClassName;
    RegisterClassA(&wc);
}

} // namespace platform

void registerDialogTemplate(DialogTemplate dialogTemplate) {
    int id = dialogTemplate.id;
    // A second registration with the same id replaces the earlier template.
    templates()[id] = std::move(dialogTemplate);
}

const DialogTemplate* findDialogTemplate(int id) {
    auto it = templates().find(id);
    return it == templates().end() ? nullptr : &it->second;
}

std::vector<int> dialogTemplateIds() {
    std::vector<int> ids;
    for (const auto& [id, t] : templates())
        ids.push_back(id);
    return ids;
}

int dialogTemplateId(HWND dialog) {
    WindowRecord* w = windowSystem().find(dialog);
    // Zero for windows that are not dialogs or no longer exist.
    return w != nullptr && w->dialog ? w->dialog->templateId : 0;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every access after the proc call goes through held or a fresh find, because the proc may end
    // or destroy the dialog.
    auto held = windowSystem().hold(dialog);
    if (!held) return 0;
    if (held->dialog && held->dialog->proc) {
        INT_PTR r = held->dialog->proc(dialog, message, wParam, lParam);
        switch (message) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            // For WM_INITDIALOG and the control-colour messages the proc's return value is itself
            // the answer (a focus flag or a brush), so it is passed back unchanged.
            return r;
        default:
            break;
        }
        // For any other message, a nonzero return means the proc handled it, and the answer is the
        // msgResult it left in the state.
        if (r != 0) return held->dialog ? held->dialog->msgResult : 0;
        // If the proc destroyed the dialog while returning zero, default handling is skipped.
        if (windowSystem().find(dialog) == nullptr) return 0;
    }
    switch (message) {
    case WM_CLOSE:
        // A dialog closes through its cancel command, never by being destroyed from here.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_ACTIVATE:
        // On activation, focus that was left outside the dialog moves back to its default control.
        if (LOWORD(wParam) != WA_INACTIVE && held->dialog) {
            HWND focus = GetFocus();
            if (focus == nullptr || (focus != dialog && !IsChild(dialog, focus))) giveDefaultFocus(dialog);
        }
        return 0;
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
    if (dialogTemplate == nullptr) return -1;
    auto& ws = windowSystem();
    // The owner's top-level window is found before the dialog exists, so the dialog is never the
    // one disabled.
    HWND ownerTop = platform::topLevelOf(owner);
    HWND dlg = createDialog(*dialogTemplate, owner, proc, param);
    if (dlg == nullptr) return -1;
    auto held = ws.hold(dlg);
    // The modal flag makes routeDialogKey leave this dialog's keys to the loop below.
    held->dialog->modal = true;

    // The owner takes no input while the dialog runs.
    bool disabledOwner = false;
    // An owner that was already disabled is left alone, and only an owner this call disabled is
    // enabled again afterwards.
    if (ownerTop != nullptr && IsWindowEnabled(ownerTop) && ownerTop != dlg) {
        EnableWindow(ownerTop, FALSE);
        disabledOwner = true;
    }
    // A proc that called EndDialog or destroyed the window during WM_INITDIALOG is never shown.
    if (!held->dialog->ended && ws.find(dlg) != nullptr) {
        ShowWindow(dlg, SW_SHOW);
        giveDefaultFocus(dlg);
    }
    MSG msg;
    // Runs until EndDialog sets ended or the window is destroyed by other means; in the latter
    // case the result is 0.
    while (ws.find(dlg) != nullptr && !held->dialog->ended) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The outer loop must see the quit too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Key messages aimed at windows outside the dialog, such as the disabled owner, are
        // redirected to the focused control inside it, or to the dialog itself.
        if (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSCHAR && !belongsTo(msg.hwnd, dlg)) {
            // The dialog takes the keyboard while it runs, also from a window that kept the focus.
            if (HWND focus = GetFocus(); focus == nullptr || !belongsTo(focus, dlg)) giveDefaultFocus(dlg);
            HWND focus = GetFocus();
            msg.hwnd = focus != nullptr && belongsTo(focus, dlg) ? focus : dlg;
        }
        // IsDialogMessageA dispatches everything inside the dialog itself, so only messages for
        // other windows are dispatched here.
        if (!IsDialogMessageA(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    INT_PTR result = held->dialog->ended ? held->dialog->result : 0;
    // The owner is enabled before the dialog is destroyed, then activated only if it still exists
    // and is shown.
    if (disabledOwner) EnableWindow(ownerTop, TRUE);
    if (ws.find(dlg) != nullptr) DestroyWindow(dlg);
    if (disabledOwner && IsWindow(ownerTop) && IsWindowVisible(ownerTop)) SetActiveWindow(ownerTop);
    return result;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
    // Only integer resource ids are looked up; a name given as a string yields -1, as does an
    // unknown id through DialogBoxIndirectParamA.
    if (templateName == nullptr || !IS_INTRESOURCE(templateName)) return -1;
    const DialogTemplate* t =
        findDialogTemplate(static_cast<int>(reinterpret_cast<std::uintptr_t>(templateName)));
    return DialogBoxIndirectParamA(instance, t, owner, proc, param);
}

HWND CreateDialogParamA(HINSTANCE, const char* templateName, HWND owner, DLGPROC proc, LPARAM param) {
    if (templateName == nullptr || !IS_INTRESOURCE(templateName)) return nullptr;
    const DialogTemplate* t =
        findDialogTemplate(static_cast<int>(reinterpret_cast<std::uintptr_t>(templateName)));
    if (t == nullptr) return nullptr;
    HWND dlg = createDialog(*t, owner, proc, param);
    // A modeless dialog is shown only when its template asked for WS_VISIBLE; otherwise the caller
    // shows it.
    if (dlg != nullptr && (t->style & WS_VISIBLE)) {
        ShowWindow(dlg, SW_SHOW);
        giveDefaultFocus(dlg);
    }
    return dlg;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    WindowRecord* w = windowSystem().find(dialog);
    if (w == nullptr || !w->dialog) return FALSE;
    // The window is only marked and hidden, not destroyed; the modal loop sees ended and destroys
    // it, while a modeless dialog stays until its owner destroys it.
    w->dialog->ended = true;
    w->dialog->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (msg == nullptr || dialog == nullptr) return FALSE;
    // Returns FALSE only for messages aimed outside the dialog; every other message is handled or
    // dispatched here, and the result is TRUE.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        // Only controls are asked what they want; for the dialog itself the code is 0, so every
        // key is treated as navigation.
        LRESULT code = msg->hwnd != dialog ? SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, 0) : 0;
        if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
            switch (static_cast<int>(msg->wParam)) {
            case VK_RETURN:
            case VK_ESCAPE:
                platform::pressDialogKey(dialog, msg->hwnd, static_cast<int>(msg->wParam));
                return TRUE;
            case VK_SPACE:
                // With no control to press, Space is Return (a notice without buttons).
                if (msg->hwnd == dialog) {
                    platform::pressDialogKey(dialog, dialog, VK_RETURN);
                    return TRUE;
                }
                break;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                // Arrows move within the current group, backwards for Left and Up and forwards for
                // Right and Down, and are swallowed even when the group has no other item.
                if (!(code & DLGC_WANTARROWS) && msg->hwnd != dialog) {
                    bool back = msg->wParam == static_cast<WPARAM>(VK_LEFT) ||
                                msg->wParam == static_cast<WPARAM>(VK_UP);
                    HWND next = GetNextDlgGroupItem(dialog, msg->hwnd, back ? TRUE : FALSE);
                    if (next != nullptr && next != msg->hwnd) {
                        SetFocus(next);
                        // Moving onto a radio button chooses it.
                        if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                            SendMessageA(next, BM_CLICK, 0, 0);
                    }
                    return TRUE;
                }
                break;
            case VK_TAB:
                if (!(code & DLGC_WANTTAB)) {
                    // The high bit of GetKeyState means Shift is down, so Shift+Tab moves
                    // backwards.
                    bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                    if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), back ? TRUE : FALSE))
                        SetFocus(next);
                    return TRUE;
                }
                break;
            default:
                break;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

namespace {

// A label as the player reads it: without the spaces (half- or full-width) around it.
std::string buttonLabel(HWND control) {
    // Labels are compared as cp932 bytes, so a full-width space is two bytes.
    const std::string_view kWideSpace = "\x81\x40"; // the full-width space in cp932
    char text[64] = {};
    // Labels longer than 63 bytes are truncated; the ones compared against are short.
    GetWindowTextA(control, text, sizeof text);
    std::string label = text;
    // Strips one space at a time from either end until neither end has a half- or full-width
    // space, so space, label, full-width space becomes just the label.
    for (;;) {
        if (!label.empty() && label.front() == ' ')
            label.erase(0, 1);
        else if (!label.empty() && label.back() == ' ')
            label.pop_back();
        else if (label.starts_with(kWideSpace))
            label.erase(0, kWideSpace.size());
        else if (label.ends_with(kWideSpace))
            label.resize(label.size() - kWideSpace.size());
        else
            return label;
    }
}

bool isPushButton(HWND control) {
    // A push button is recognised by what it answers to WM_GETDLGCODE, not by its class name.
    return (SendMessageA(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The dialog and the child dialogs shown in it, nested or not (the pages of a tab dialog): the keys
// reach their buttons as the dialog's own.
std::vector<HWND> buttonHolders(HWND dialog) {
    std::vector<HWND> holders{dialog};
    // Walks breadth-first with an index because push_back can invalidate iterators; hidden pages
    // and their nested pages are left out.
    for (std::size_t i = 0; i < holders.size(); ++i) {
        WindowRecord* w = windowSystem().find(holders[i]);
        if (w == nullptr) continue;
        for (HWND c : w->children)
            if (WindowRecord* child = windowSystem().find(c);
                child != nullptr && child->dialog && IsWindowVisible(c))
                holders.push_back(c);
    }
    return holders;
}

// The shown push buttons of the dialog and its pages, in order.
std::vector<HWND> shownPushButtons(HWND dialog) {
    std::vector<HWND> buttons;
    for (HWND holder : buttonHolders(dialog))
        if (WindowRecord* w = windowSystem().find(holder))
            for (HWND c : w->children)
                if (IsWindowVisible(c) && isPushButton(c)) buttons.push_back(c);
    return buttons;
}

// The first shown push button of the dialog or its pages whose label is one of these (cp932).
HWND labelledButton(HWND dialog, std::initializer_list<const char*> labels) {
    for (HWND c : shownPushButtons(dialog)) {
        const std::string label = buttonLabel(c);
        for (const char* wanted : labels)
            if (label == wanted) return c;
    }
    return nullptr;
}

HWND shownItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    // A hidden item counts as absent, so a hidden IDOK or IDCANCEL does not take the key.
    return item != nullptr && IsWindowVisible(item) ? item : nullptr;
}

bool hasCloseBox(HWND window) {
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    // Both WS_CAPTION bits must be set, since WS_CAPTION combines border and title-bar bits.
    return (style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) != 0;
}

} // namespace

namespace platform {

DialogKeyAction dialogKeyAction(HWND dialog, HWND focus, int vk) {
    DialogKeyAction action;
    HWND button = nullptr;
    const std::vector<HWND> buttons = shownPushButtons(dialog);
    if (vk == VK_RETURN) {
        // The focused push button, else the default one, else OK, else the button that accepts.
        if (focus != nullptr && std::find(buttons.begin(), buttons.end(), focus) != buttons.end())
            button = focus;
        if (button == nullptr) {
            for (HWND c : buttons)
                if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
                    button = c;
                    break;
                }
        }
        if (button == nullptr) button = shownItem(dialog, IDOK);
        if (button == nullptr)
            button = labelledButton(dialog, {"OK", sj("決定"), sj("確認"), sj("実行"), sj("了解")});
        action.kind = DialogKeyAction::Kind::Command;
        // With no button found, Return still sends IDOK with no control.
        action.id = button != nullptr ? GetDlgCtrlID(button) : IDOK;
    } else if (vk == VK_ESCAPE) {
        // Cancel, else the button that cancels or closes, else the close box.
        button = shownItem(dialog, IDCANCEL);
        if (button == nullptr) button = labelledButton(dialog, {sj("取消"), sj("キャンセル"), sj("閉じる")});
        // A notice's one acknowledging button is its only way out.
        if (button == nullptr && !hasCloseBox(dialog) && buttons.size() == 1) {
            const std::string label = buttonLabel(buttons.front());
            if (label == "OK" || label == sj("確認") || label == sj("了解")) button = buttons.front();
        }
        if (button != nullptr) {
            action.kind = DialogKeyAction::Kind::Command;
            action.id = GetDlgCtrlID(button);
        } else if (hasCloseBox(dialog)) {
            action.kind = DialogKeyAction::Kind::Close;
        } else {
            // With no cancelling button and no close box, Escape still sends IDCANCEL without a
            // control.
            action.kind = DialogKeyAction::Kind::Command;
            action.id = IDCANCEL;
        }
    }
    // A button that is shown but cannot be pressed takes no key either.
    if (button != nullptr && !IsWindowEnabled(button)) action.kind = DialogKeyAction::Kind::None;
    // button stays null for the close box and for the bare IDOK or IDCANCEL fallbacks.
    action.button = button;
    return action;
}

bool pressDialogKey(HWND dialog, HWND focus, int vk) {
    const DialogKeyAction action = dialogKeyAction(dialog, focus, vk);
    switch (action.kind) {
    case DialogKeyAction::Kind::Command:
        // A page's button tells the page, as a click on it would.
        SendMessageA(action.button != nullptr ? GetParent(action.button) : dialog, WM_COMMAND,
                     MAKEWPARAM(action.id, BN_CLICKED), reinterpret_cast<LPARAM>(action.button));
        return true;
    case DialogKeyAction::Kind::Close:
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        return true;
    case DialogKeyAction::Kind::None:
        // A disabled target still swallows Return or Escape, so the key does nothing instead of
        // reaching the focused control.
        return vk == VK_RETURN || vk == VK_ESCAPE;
    }
    return false;
}

bool routeDialogKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    const int vk = static_cast<int>(msg.wParam);
    if (vk != VK_RETURN && vk != VK_ESCAPE) return false;
    auto& ws = windowSystem();
    HWND top = topLevelOf(msg.hwnd);
    WindowRecord* w = ws.find(top);
    // The main window keeps its keys; a modal dialog had them from its own loop already.
    if (w == nullptr || w->owner == nullptr || (w->dialog && w->dialog->modal)) return false;
    // A control that wants all keys or this message, such as a multi-line edit, keeps Return and
    // Escape.
    if (msg.hwnd != top &&
        (SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, 0) & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)))
        return false;
    // A true result means the key was consumed, and the caller should not dispatch it.
    if (w->dialog) return pressDialogKey(top, msg.hwnd, vk);
    // A tool window that is no dialog: Escape does what its close box does.
    if (vk == VK_ESCAPE && hasCloseBox(top)) {
        SendMessageA(top, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

} // namespace platform

HWND GetDlgItem(HWND dialog, int id) {
    WindowRecord* w = windowSystem().find(dialog);
    if (w == nullptr) return nullptr;
    // Only direct children are searched, and the first one with the id wins, so items on a child
    // page are not found through the outer dialog.
    for (HWND c : w->children)
        if (WindowRecord* child = windowSystem().find(c);
            child != nullptr && static_cast<int>(child->id) == id)
            return c;
    return nullptr;
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
    return SetWindowTextA(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int size) {
    return static_cast<UINT>(GetWindowTextA(GetDlgItem(dialog, id), buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[32];
    if (translated) *translated = FALSE;
    // Empty text from an existing control still goes on to parsing, where it fails; only a missing
    // control returns early.
    if (GetDlgItemTextA(dialog, id, text, sizeof text) == 0 && GetDlgItem(dialog, id) == nullptr) return 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    // Trailing spaces are allowed; any other trailing character makes the text invalid and the
    // result 0.
    while (end != nullptr && *end == ' ')
        ++end;
    if (end == text || end == nullptr || *end != '\0') return 0;
    if (!isSigned && v < 0) return 0;
    // Accepts -2147483648 through 4294967295; "-5" read as signed returns the bit pattern
    // 0xFFFFFFFB with *translated TRUE.
    if (v > 0xFFFFFFFFLL || v < -0x80000000LL) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(GetDlgItem(dialog, id), message, wParam, lParam);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    WindowRecord* w = windowSystem().find(dialog);
    if (w == nullptr || w->children.empty()) return nullptr;
    const auto& kids = w->children;
    std::size_t n = kids.size();
    auto it = std::find(kids.begin(), kids.end(), control);
    // An unknown control starts the search just outside the list, so forward yields the first tab
    // stop and backward the last.
    std::size_t start =
        it == kids.end() ? (previous ? 0 : n - 1) : static_cast<std::size_t>(it - kids.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        // Wraps around; with n 4, start 0 and previous set, the order visited is 3, 2, 1, 0, and
        // the control itself is checked last.
        std::size_t i = previous ? (start + n - step % n) % n : (start + step) % n;
        if (isTabStop(kids[i])) return kids[i];
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    WindowRecord* w = windowSystem().find(dialog);
    if (w == nullptr || w->children.empty()) return nullptr;
    const auto& kids = w->children;
    auto at = std::find(kids.begin(), kids.end(), control);
    if (at == kids.end()) return nullptr;
    // WS_GROUP is read through GetWindowLongA, while visibility and enabled state below come from
    // the record.
    auto hasGroup = [](HWND h) { return (GetWindowLongA(h, GWL_STYLE) & WS_GROUP) != 0; };
    // The group runs from the nearest WS_GROUP item at or before the control to the next one.
    std::size_t first = static_cast<std::size_t>(at - kids.begin());
    while (first > 0 && !hasGroup(kids[first]))
        --first;
    // Example: children A(group), B, C, D(group) and control C give first 0, end 3, n 3 and here
    // 2, so forward visits A, then B.
    std::size_t end = first + 1;
    while (end < kids.size() && !hasGroup(kids[end]))
        ++end;
    std::size_t n = end - first, here = static_cast<std::size_t>(at - kids.begin()) - first;
    // Items need only be visible and enabled, not tab stops; the control is returned itself when
    // no other group member qualifies.
    for (std::size_t step = 1; step < n; ++step) {
        std::size_t i = first + (previous ? (here + n - step) % n : (here + step) % n);
        WindowRecord* c = windowSystem().find(kids[i]);
        if (c != nullptr && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return kids[i];
    }
    return control;
}
