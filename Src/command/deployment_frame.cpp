/*
 * Runs the tabbed deployment dialog and holds helpers its pages share. runDeployTabDialog builds a
 * DeployTabDialog around a DeployTabSpec. initDialog records the window in gTabWindow, places it,
 * backs up the country's game data and creates each page, and a tab change shows one page and
 * hides the rest. Closing, by the close box or by kMsgDeployClose that a page posts through
 * postClose, runs finish once: pages are told, the backup is ended with the cancel flag, the
 * strategic windows are notified and the window is closed. The other functions handle layout, row
 * hit tests, combos, notices, confirms and number input placed against the tab dialog.
 */
#include "command/deployment_frame.h"

#include "Class/window_handles.h"
#include "command/status_notices.h"
#include "data/country_table.h"
#include "data/runtime_state.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "strategy/map_commands.h"
#include "strategy/unit_notices.h"

namespace {

class DeployTabDialog : public PaletteDialog {
  public:
    // The spec is held by reference, so it must stay alive as long as the dialog.
    DeployTabDialog(WORD country, const DeployTabSpec& spec) : country_(country), spec_(spec) {}

    LONG onClose(WindowMessage&) override {
        // The close box counts as a cancel.
        finish(1);
        return 1;
    }
    LONG onNotify(WindowMessage& msg) override;
    LONG onUserMessage(WindowMessage& msg) override;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void destroyDialog() override;
    void paint() override;

  private:
    void showTab(int tab);
    void finish(int cancel);

    WORD country_;
    const DeployTabSpec& spec_;
    std::vector<std::unique_ptr<DeployPage>> pages_;
    // Guards finish so pages are told and the backup is ended only once, even if a close message
    // and the close box both arrive.
    bool finished_ = false;
};

HWND gTabWindow = nullptr;
const StateReset kStateReset(ResetStage::Windows, [] { gTabWindow = nullptr; });

LONG DeployTabDialog::initDialog(WindowMessage&) {
    gTabWindow = own;
    placeTabDialog(own, spec_.tabControlId, spec_.width, spec_.height, spec_.tabs);
    // The backup is taken before any page exists; finish ends it with the cancel flag.
    backupGameData(country_);
    // The pages are made last tab first, as they stack; the first tab's is shown.
    pages_.resize(spec_.pages.size());
    // Counting i down with i-- > 0 visits the last index to 0 without unsigned wrap: 3 pages give
    // 2, 1, 0.
    for (std::size_t i = spec_.pages.size(); i-- > 0;) {
        pages_[i] = spec_.pages[i](own);
        // A missing page or a page without a window ends the game.
        if (!pages_[i] || pages_[i]->own == nullptr) abortGameOnError();
    }
    showTab(0);
    showCDpowerLine(country_);
    return 1;
}

void DeployTabDialog::showTab(int tab) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] && pages_[i]->own != nullptr)
            ShowWindow(pages_[i]->own, static_cast<int>(i) == tab ? SW_SHOW : SW_HIDE);
}

LONG DeployTabDialog::onNotify(WindowMessage& msg) {
    const auto* header = reinterpret_cast<const NMHDR*>(msg.lParam);
    // Notifications from controls other than the tab control are left unhandled (0).
    if (header == nullptr || static_cast<int>(header->idFrom) != spec_.tabControlId) return 0;
    if (header->code == TCN_SELCHANGE)
        showTab(static_cast<int>(SendDlgItemMessageA(own, spec_.tabControlId, TCM_GETCURSEL, 0, 0)));
    return 1;
}

LONG DeployTabDialog::onUserMessage(WindowMessage& msg) {
    if (msg.message != kMsgDeployClose) return 0;
    // lParam 0 keeps the changes; any other value cancels.
    finish(msg.lParam == 0 ? 0 : 1);
    return 1;
}

void DeployTabDialog::finish(int cancel) {
    if (finished_) return;
    finished_ = true;
    for (auto& page : pages_)
        if (page && page->own != nullptr) SendMessageA(page->own, kMsgDeployClose, 0, cancel);
    endBackupGameData(country_, cancel);
    // fleetNotice decides whether the fleet list is told as well.
    tellStrategicWindows(country_, spec_.fleetNotice);
    closeWindow(*this, 0);
}

void DeployTabDialog::destroyDialog() {
    for (auto& page : pages_)
        if (page && page->own != nullptr) DestroyWindow(page->own);
    pages_.clear();
    // Cleared so deployTabWindow returns null once the dialog is gone.
    gTabWindow = nullptr;
}

void DeployTabDialog::paint() {
    fillWinBack(0, 0, spec_.width, spec_.height);
}

} // namespace

void placeTabDialog(HWND dialog, int tabControlId, int width, int height,
                    const std::vector<std::string>& tabs) {
    // The client area's origin goes to the fixed point of the main window's client area.
    POINT at{kDeployDialogLeft, kDeployDialogTop};
    // Without a main window the point is used as screen coordinates unchanged.
    if (mainWindow() != nullptr) ClientToScreen(mainWindow(), &at);
    placeDialog(dialog, at.x, at.y, width, height, 0x01 | 0x02 | 0x10);
    RECT outer{};
    GetWindowRect(dialog, &outer);
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    // Moves the frame by the gap between its client origin and the target, so the client's origin
    // lands on at.
    fitWindowToDesktop(dialog, outer.left - (client.x - at.x), outer.top - (client.y - at.y),
                       outer.right - outer.left, outer.bottom - outer.top, TRUE, 1);
    HWND tab = GetDlgItem(dialog, tabControlId);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(tabs[i].c_str());
        // Tabs are inserted at index i, matching the page index showTab uses.
        SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    MoveWindow(tab, 0, 0, width, height, TRUE);
}

void tellStrategicWindows(WORD country, bool fleets) {
    notifyStrListCountry(country);
    notifyStrListBase(country, 225);
    if (fleets) notifyStrListFleet(country, 16, 96);
    notifyStrHq();
}

void DeployPage::postClose(int cancel) const {
    // Posted rather than sent, so the dialog's finish runs after the page's current message
    // returns.
    PostMessageA(parent, kMsgDeployClose, 0, cancel);
}

DialogTemplate deployTabTemplate(int id, const char* captionUtf8, int tabControlId, int width, int height) {
    DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj(captionUtf8);
    t.width = width;
    t.height = height;
    t.items.push_back({kTabControlClassName, tabControlId, "", WS_VISIBLE, 0, 0, 0, width, height});
    return t;
}

DialogTemplate deployPageTemplate(int id, int width, int height, std::vector<DialogItemTemplate> items) {
    DialogTemplate t;
    t.id = id;
    // Pages are child windows placed at kDeployPageLeft, kDeployPageTop of the tab dialog.
    t.style = WS_CHILD;
    t.x = kDeployPageLeft;
    t.y = kDeployPageTop;
    t.width = width;
    t.height = height;
    t.items = std::move(items);
    return t;
}

DialogItemTemplate deployButton(int id, const char* labelUtf8) {
    return {"BUTTON", id, sj(labelUtf8), BS_OWNERDRAW | WS_VISIBLE, 0, 0, 0, 36, kDeployRowHeight};
}

DialogItemTemplate deployScrollBar(int id) {
    return {"SCROLLBAR", id, "", SBS_VERT | WS_VISIBLE, 0, 0, 0, 16, 108};
}

void runDeployTabDialog(HWND parent, WORD country, const DeployTabSpec& spec) {
    DeployTabDialog dialog(country, spec);
    if (runDialog(dialog, parent, spec.templateId) == -1) abortGameOnError();
    setCursorLine(kCursorStatusLine, "");
    notifyCursorLines();
}

HWND deployTabWindow() {
    return gTabWindow;
}

POINT deployDialogOffset(HWND page, int dx, int dy) {
    HWND tab = GetParent(page) != nullptr ? GetParent(page) : page;
    RECT r{};
    GetWindowRect(tab, &r);
    RECT m{};
    if (mainWindow() != nullptr) GetWindowRect(mainWindow(), &m);
    // Screen offset of the tab dialog, or of the page if it has no parent, from the main window's
    // top-left, plus dx and dy; with no main window the offset is from the screen's origin.
    return {r.left - m.left + dx, r.top - m.top + dy};
}

void deployNotice(HWND page, const char* utf8, int dx, int dy) {
    const POINT at = deployDialogOffset(page, dx, dy);
    NoticeDesc notice{static_cast<std::int16_t>(at.x),
                      static_cast<std::int16_t>(at.y),
                      0,
                      sj(utf8),
                      kPaletteWhite,
                      kDialogPanel,
                      1};
    showNotice(page, &notice);
}

void deployNoticeCentred(HWND page, const char* utf8) {
    NoticeDesc notice{-1, -1, 0, sj(utf8), kPaletteWhite, kDialogPanel, 1};
    showNotice(page, &notice);
}

bool deployConfirm(HWND page, const char* utf8, int dx, int dy) {
    const POINT at = deployDialogOffset(page, dx, dy);
    YesNoDesc ask{static_cast<std::int16_t>(at.x),
                  static_cast<std::int16_t>(at.y),
                  0,
                  sj(utf8),
                  kPaletteWhite,
                  kDialogPanel};
    // Only a result of 1 counts as yes.
    return confirmYesNo(page, &ask) == 1;
}

long deployInputNumber(HWND page, const char* promptUtf8, int dx, int dy, DWORD minimum, DWORD maximum,
                       DWORD value) {
    InputNumberDesc desc{-1, -1, 0, minimum, maximum, value, 1};
    // With dx >= 0 the box is placed relative to the tab window on screen, not the main window as
    // in deployNotice; otherwise both coordinates stay -1.
    if (dx >= 0) {
        HWND tab = GetParent(page) != nullptr ? GetParent(page) : page;
        RECT r{};
        GetWindowRect(tab, &r);
        desc.x = static_cast<std::int16_t>(r.left + dx);
        desc.y = static_cast<std::int16_t>(r.top + dy);
    }
    return inputNumber(page, &desc, promptUtf8 != nullptr ? sj(promptUtf8) : nullptr, 0);
}

void drawDeployRow(int x, int y, int width, bool selected) {
    fillBox(x, y, width, kDeployRowHeight, selected ? kDeployRowLit : kDialogPanel);
    drawLine(x, y + kDeployRowHeight - 1, x + width - 1, y + kDeployRowHeight - 1, kDeployRowRule);
}

int deployRowAt(int px, int py, int x, int width, int top, int rows) {
    if (px < x || px >= x + width || py < top || py >= top + rows * kDeployRowHeight) return -1;
    // A point at top + 2.5 × kDeployRowHeight inside the columns falls in row 2; anything outside
    // the block gives -1.
    return (py - top) / kDeployRowHeight;
}

DialogItemTemplate deployComboItem(int id, int width) {
    return {"COMBOBOX", id, "", WS_VSCROLL | WS_TABSTOP | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 0, width, 132};
}

BYTE fillDeployKindBox(HWND page, int id, const std::vector<BYTE>& kinds, BYTE before, BYTE none) {
    SendDlgItemMessageA(page, id, CB_RESETCONTENT, 0, 0);
    // The first kind is chosen by default, the last kind equal to before overrides it, and an
    // empty list gives -1 and returns none.
    int selected = kinds.empty() ? -1 : 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const char* name = getUnitTypeName(kinds[i]);
        SendDlgItemMessageA(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name != nullptr ? name : ""));
        if (kinds[i] == before) selected = static_cast<int>(i);
    }
    // Selection -1 clears the combo's choice.
    SendDlgItemMessageA(page, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    return selected < 0 ? none : kinds[static_cast<std::size_t>(selected)];
}

void drawDeployTypeName(int x, int y, WORD type, int n) {
    // Nothing is drawn when the type has no name.
    if (const BYTE* name = pgetUDsName(type))
        drawTextN(x, y, reinterpret_cast<const char*>(name), kPaletteWhite, n);
}

int deployPickedRow(int px, int py, int x, int width, int first, std::size_t count) {
    const int row = deployRowAt(px, py, x, width, kDeployListTop, kDeployListRows);
    if (row < 0) return -1;
    // The visible row is offset by first, the top shown index: first 4 with row 2 gives 6, valid
    // only if count exceeds 6.
    const int index = first + row;
    return static_cast<std::size_t>(index) < count ? index : -1;
}
