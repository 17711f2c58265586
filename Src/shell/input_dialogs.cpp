/*
 * Runs two modal dialogs from registered templates. NumberDialog draws its keypad and digit
 * display into a back bitmap, copying from a calculator picture. It tracks the mouse over twelve
 * hot spots and takes keys, keypad clicks and the Min/Max/Def buttons until enter meets a value
 * within range; the teletype types its prompt out after the first paint. NameDialog fills an edit
 * control from the caller's buffer and writes the accepted text back, cut to the byte limit.
 * inputNumber and inputName run them, end the game when a dialog cannot run, and turn the result
 * into a value or a flag.
 */
#include "shell/input_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Class/control_wrappers.h"
#include "Class/palette_dialog.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_edit.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/string_table.h"
#include "shell/teletype.h"
#include "shell/text_cutting.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"

namespace {

constexpr COLORREF kValueBox = 0x02000080;
constexpr int kCalcStringId = 1415;
constexpr int kPadWidth = 88;
constexpr int kPanelWidth = 200;
constexpr int kClientHeight = 136;
constexpr UINT kStartPrompt = WM_USER + 1;
constexpr DWORD kCentreWithFrame = 0x8300 | 0x01 | 0x02 | 0x10;

// Keys: ids in rows from the top (7 8 9 / 4 5 6 / 1 2 3 / 0 clear enter).
constexpr int kKeyRows[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, kCalcKeyClear, kCalcKeyEnter}};

// Key ids fill the spots in row order as 24-pixel cells starting at (8, 32), and state 15 makes
// each one invert under the pointer; row 3, column 2 is enter at (56, 104)–(79, 127).
std::array<HotSpot, 12> keypadSpots() {
    std::array<HotSpot, 12> spots{};
    int n = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            setHotSpot(&spots[static_cast<std::size_t>(n++)], 8 + col * 24, 32 + row * 24, 24, 24, 15,
                       kKeyRows[row][col], 0, 0, 0);
    return spots;
}

POINT pointOf(LPARAM lParam) {
    // The casts to short keep negative coordinates for points left of or above the client area.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

class NumberDialog : public PaletteDialog {
  public:
    NumberDialog(InputNumberDesc* desc, const char* prompt, HBITMAP calc)
        : desc_(desc), prompt_(prompt), calc_(calc), value_(desc->value), keys_(keypadSpots()) {}

    LONG initDialog(WindowMessage&) override {
        SetWindowTextA(own, sj("電卓"));
        // The prompt is typed out right of the keypad (from x = 96), so the client always has
        // that strip; the Min/Max/Def boxes and buttons come only with the panel.
        placeDialog(own, 0, 0, kPanelWidth, kClientHeight, kCentreWithFrame);
        // Everything is drawn into back_ and paint only copies it, so prompt characters and digits
        // survive repaints.
        back_ = createClientBitmap(own, gGameColors);
        beginMemDC(own, back_);
        fillBox(kPadWidth, 0, kPanelWidth - kPadWidth, kClientHeight, kDialogPanel);
        if (desc_->showPanel == 1) drawPanel();
        // The keypad is the calculator picture from row 16 down; its top 16 rows hold the digit
        // cells that drawDigits uses.
        if (calc_ != nullptr) blitBitmap(0, 0, calc_, 0, 16, kPadWidth, kClientHeight);
        endMemDC(own);
        if (desc_->showPanel == 1) {
            const char* labels[] = {"Min", "Max", "Def"};
            for (int i = 0; i < 3; ++i) {
                ButtonControl& b = buttons_[static_cast<std::size_t>(i)];
                b.x = 96;
                b.y = static_cast<std::int16_t>(7 + 20 * i);
                b.width = 40;
                b.height = 18;
                b.style |= WS_VISIBLE;
                b.drawFunction = ownerDrawButtonProc;
                b.create(own, kCalcMinButton + i, 0);
                b.setWindowText(labels[i]);
                b.setWindowFont(gFont16, FALSE);
            }
        }
        drawDigits(false);
        return 1;
    }
    void paint() override {
        if (back_ != nullptr) blitBitmap(0, 0, back_, 0, 0, kPanelWidth, kClientHeight);
    }
    LONG onPaint(WindowMessage& msg) override {
        PaletteDialog::onPaint(msg);
        // The prompt is started only once, and it is posted rather than begun here, so it starts
        // after the first paint has returned.
        if (!promptStarted_) {
            promptStarted_ = true;
            PostMessageA(own, kStartPrompt, 0, 0);
        }
        return 1;
    }
    LONG onUserMessage(WindowMessage& msg) override {
        if (msg.message == kStartPrompt) {
            TeletypeRequest r{5, 16, prompt_, nullptr, nullptr, 0, kTeletypeNoPause, 0};
            printTeletype(own, &r);
        } else if (msg.message == kTeletypeNotice) {
            if (msg.wParam == kTeletypeChar)
                drawPromptChar(*reinterpret_cast<const TeletypeCharNotice*>(msg.lParam));
            // Every teletype notice still goes to the default handler, and its result is returned.
            return static_cast<LONG>(defaultTeletypeNotice(own, msg.message, msg.wParam));
        }
        return 1;
    }
    LONG onMouse(WindowMessage& msg) override {
        // Quick presses of one key arrive as double clicks: each still types.
        if (msg.message == WM_LBUTTONDBLCLK) return onLButtonDown(msg);
        if (msg.message != WM_MOUSEMOVE) return 0;
        // The PaletteDrawing object stays alive across trackHotSpot, whose inversions draw on the
        // drawing DC.
        PaletteDrawing drawing(own);
        // current_ carries the last hit into the next move, so only changes are redrawn.
        current_ = trackHotSpot(12, keys_.data(), pointOf(msg.lParam), 0, 0, current_);
        return 0;
    }
    LONG onLButtonDown(WindowMessage& msg) override {
        const POINT p = pointOf(msg.lParam);
        int key = -1;
        for (const HotSpot& s : keys_)
            if (p.x >= s.left && p.x <= s.right && p.y >= s.top && p.y <= s.bottom) key = s.id;
        if (key >= 0) pressKey(key);
        return 1;
    }
    // The keyboard types as the keypad does: the digits (also on the number pad), Backspace takes
    // the last digit back, Delete clears, and Return (IDOK, below) is the enter key.
    LONG onKey(WindowMessage& msg) override {
        if (msg.message != WM_KEYDOWN) return 0;
        const auto vk = static_cast<int>(msg.wParam);
        if (vk >= '0' && vk <= '9') {
            pressKey(vk - '0');
        } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
            pressKey(vk - VK_NUMPAD0);
        } else if (vk == VK_BACK) {
            // Backspace drops the last digit: 1234 becomes 123.
            value_ /= 10;
            drawDigits(true);
        } else if (vk == VK_DELETE) {
            pressKey(kCalcKeyClear);
        } else {
            return 0;
        }
        return 1;
    }
    LONG onCommand(WindowMessage& msg) override {
        switch (LOWORD(msg.wParam)) {
        case IDOK:
            pressKey(kCalcKeyEnter);
            return 1;
        case kCalcMinButton:
            // Min, Max and Def replace the value outright; it is checked against the range only at
            // enter.
            value_ = desc_->minimum;
            break;
        case kCalcMaxButton:
            value_ = desc_->maximum;
            break;
        case kCalcDefButton:
            value_ = desc_->value;
            break;
        default:
            return 1;
        }
        // The keys go on typing into the value, not to the button clicked.
        SetFocus(own);
        drawDigits(true);
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        // A right click cancels with result 0, which inputNumber returns as −1.
        closeWindow(*this, 0);
        return 1;
    }
    LONG onDrawItem(WindowMessage& msg) override {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(msg.lParam);
        for (ButtonControl& b : buttons_)
            if (b.own != nullptr && b.drawItem(item) != -1) return 1;
        return 0;
    }
    void destroyDialog() override {
        // The teletype is told to abort, so a prompt still being typed stops with the dialog.
        setTeletypeState(kTeletypeAbort);
        if (back_ != nullptr) DeleteObject(back_);
        back_ = nullptr;
    }

    std::uint32_t value() const { return value_; }

  private:
    // A key of the keypad: a digit appends, clear empties, enter takes a value in range.
    void pressKey(int key) {
        if (key < 10) {
            // Digits stop once the value reaches 1000000, so at most seven are kept, matching the
            // seven display cells: 999999 × 10 + 9 = 9999999.
            if (value_ < 1000000) value_ = value_ * 10 + static_cast<std::uint32_t>(key);
        } else if (key == kCalcKeyClear) {
            value_ = 0;
        } else if (value_ < desc_->minimum || value_ > desc_->maximum) {
            value_ = 0; // out of range: shown cleared, the dialog stays
        } else {
            closeWindow(*this, 1);
            return;
        }
        drawDigits(true);
    }
    void drawPanel() {
        const std::uint32_t values[] = {desc_->minimum, desc_->maximum, desc_->value};
        const char* labels[] = {"Min", "Max", "Def"};
        for (int i = 0; i < 3; ++i) {
            const int y = 8 + 20 * i;
            fillBox(96, y, 40, 16, kValueBox);
            drawText(104, y, labels[i], kDialogText);
            char text[16];
            // %6lu right-aligns each value in six columns beside its label.
            std::snprintf(text, sizeof text, "%6lu", static_cast<unsigned long>(values[i]));
            drawText(144, y, text, kDialogText);
        }
    }
    void drawDigits(bool repaint) {
        if (back_ == nullptr) return;
        beginMemDC(own, back_);
        std::uint32_t v = value_;
        // Cells fill from the right: cell 0 is blank and cell d + 1 shows digit d, so a zero value
        // still shows one 0 at the far right. 305 draws cells 6, 1 and 4 at positions 6, 5 and 4,
        // and blanks the rest.
        for (int position = 6; position >= 0; --position) {
            int cell = 0;
            if (v != 0) {
                cell = static_cast<int>(v % 10) + 1;
                v /= 10;
            } else if (position == 6) {
                cell = 1;
            }
            if (calc_ != nullptr) blitBitmap(16 + 8 * position, 8, calc_, cell * 8, 0, 8, 16);
        }
        endMemDC(own);
        // The repainted strip, 56 × 16 from (16, 8), covers the seven 8-pixel cells.
        if (repaint) repaintWindowArea(own, 16, 8, 56, 16, FALSE);
    }
    void drawPromptChar(const TeletypeCharNotice& n) {
        if (back_ == nullptr) return;
        // Each prompt character takes a 6 × 12 cell from (96, 72); the 12-pixel-wide repaint also
        // covers a double-width character.
        const int x = 96 + n.cell * 6;
        const int y = 72 + n.line * 12;
        beginMemDC(own, back_);
        drawTextAlt(x, y, n.character, kDialogText);
        endMemDC(own);
        repaintWindowArea(own, x, y, 12, 12, FALSE);
    }

    InputNumberDesc* desc_;
    const char* prompt_;
    HBITMAP calc_;
    HBITMAP back_ = nullptr;
    std::uint32_t value_;
    std::array<HotSpot, 12> keys_;
    int current_ = -1;
    bool promptStarted_ = false;
    std::array<ButtonControl, 3> buttons_;
};

// Counts the bytes of text to keep within limit, stopping at the terminator, at a double-byte
// character that would cross the limit, or at the padding pair tested below. For example, "AB"
// followed by one double-byte character keeps 4 bytes at limit 4 but only 2 at limit 3.
int keptNameBytes(const char* text, int limit) {
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < limit && b[i] != 0) {
        // A lead byte followed by the terminator counts as one byte, so the loop never steps past
        // the end.
        const int width = isCp932LeadByte(b[i]) && b[i + 1] != 0 ? 2 : 1;
        if (i + width > limit || (width == 2 && b[i] == 0x81 && b[i + 1] == 0x40)) break;
        i += width;
    }
    return i;
}

class NameDialog : public PaletteDialog {
  public:
    explicit NameDialog(InputNameDesc* desc) : desc_(desc) {}

    LONG initDialog(WindowMessage&) override {
        placeDialog(own, 0, 0, 288, 90, kCentreWithFrame);
        HWND edit = GetDlgItem(own, kNameEdit);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
        // limit counts full-width characters of two bytes each, so limit 8 allows 16 bytes.
        const int bytes = 2 * desc_->limit;
        // The initial text up to its padding (the first full-width space), never cut inside a
        // character.
        std::vector<char> initial(static_cast<std::size_t>(bytes) + 1, 0);
        const int keep = keptNameBytes(desc_->buffer, bytes);
        std::memcpy(initial.data(), desc_->buffer, static_cast<std::size_t>(keep));
        SetWindowTextA(edit, initial.data());
        SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(bytes), 0);
        const DlgItemRow rows[] = {
            {kNameAccept, 136, 64, 40, 18}, {kNameCancel, 184, 64, 40, 18}, {kNameEdit, 8, 32, 256, 20}};
        layoutDlgItems(own, rows, 3);
        return 1;
    }
    void paint() override {
        RECT r{};
        GetClientRect(own, &r);
        fillRectTiled(0, 0, r.right, r.bottom, 0);
        drawBevelFrame(7, 7, 264, 24, kPanelDark, kPanelLight);
        fillBox(8, 8, 256, 16, kDialogTitle);
        if (desc_->caption != nullptr) drawText(8, 8, desc_->caption, kDialogText);
    }
    LONG onCommand(WindowMessage& msg) override {
        const int id = LOWORD(msg.wParam);
        if (id == kNameCancel) {
            closeWindow(*this, 0);
        } else if (id == kNameAccept) {
            const int bytes = 2 * desc_->limit;
            std::vector<char> text(static_cast<std::size_t>(bytes) + 1, 0);
            GetDlgItemTextA(own, kNameEdit, text.data(), bytes + 1);
            // An empty edit leaves the dialog open with the buffer untouched.
            if (text[0] == 0) return 1; // an empty name is not taken
            const int length = cutTextToLimit(text.data(), bytes);
            std::memcpy(desc_->buffer, text.data(), static_cast<std::size_t>(length) + 1);
            // The two zeros past the limit terminate the buffer whatever length was copied, which
            // needs the 2 × limit + 2 bytes the caller provides.
            desc_->buffer[bytes] = 0;
            desc_->buffer[bytes + 1] = 0;
            closeWindow(*this, 1);
        }
        return 1;
    }

  private:
    InputNameDesc* desc_;
};

DialogTemplate numberTemplate() {
    DialogTemplate t;
    t.id = kInputNumberTemplate;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("電卓");
    t.width = kPanelWidth;
    t.height = kClientHeight;
    return t;
}

DialogTemplate nameTemplate() {
    DialogTemplate t;
    t.id = kInputNameTemplate;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.width = 288;
    t.height = 90;
    t.items.push_back(
        {"EDIT", kNameEdit, "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 8, 32, 256, 20});
    t.items.push_back({"BUTTON", kNameAccept, sj("決定"), WS_VISIBLE | BS_OWNERDRAW, 0, 136, 64, 40, 18});
    t.items.push_back({"BUTTON", kNameCancel, sj("取消"), WS_VISIBLE | BS_OWNERDRAW, 0, 184, 64, 40, 18});
    return t;
}

const DialogTemplateRegistration gNumberTemplate{numberTemplate()};
const DialogTemplateRegistration gNameTemplate{nameTemplate()};

} // namespace

// Rebuilds the keypad table and returns the matching cell's left and top plus 12, or (−1, −1) for
// an unknown key; key 5 gives (44, 68).
POINT calcKeyCentre(int key) {
    for (const HotSpot& s : keypadSpots())
        if (s.id == key) return POINT{s.left + 12, s.top + 12};
    return POINT{-1, -1};
}

long inputNumber(HWND parent, InputNumberDesc* desc, const char* prompt, int positionFlag) {
    const int width = kPanelWidth; // the prompt strip is there with or without the panel
    if (desc->x == -1 || desc->y == -1) {
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        POINT origin{0, 0};
        if (positionFlag == 1 && parent != nullptr) {
            GetClientRect(parent, &area);
            ClientToScreen(parent, &origin);
        }
        // A 1024-wide desktop centres at (1024 − 200) / 2 = 412, and a negative result on a small
        // area is raised to 0. Only coordinates given as −1 are replaced, and they are written
        // back into desc.
        if (desc->x == -1)
            desc->x = static_cast<std::int16_t>(std::max<long>(0, origin.x + (area.right - width) / 2));
        if (desc->y == -1)
            desc->y =
                static_cast<std::int16_t>(std::max<long>(0, origin.y + (area.bottom - kClientHeight) / 2));
    }
    // When the picture fails to load, the blits are skipped: no keypad or digits are drawn, but
    // the keys still type.
    HBITMAP calc = loadBitmapFile(loadResString(kCalcStringId));
    NumberDialog dialog(desc, prompt != nullptr ? prompt : sj("入力してください"), calc);
    const LONG result = runDialog(dialog, parent, kInputNumberTemplate);
    if (calc != nullptr) DeleteObject(calc);
    // −1 means the dialog could not run, and abortGameOnError does not return.
    if (result == -1) abortGameOnError();
    // Only result 1, an accepted enter, gives the value; any other result gives −1.
    return result == 1 ? static_cast<long>(dialog.value()) : -1;
}

long inputNumberDefault(HWND parent, InputNumberDesc* desc) {
    return inputNumber(parent, desc, sj("入力してください"), 0);
}

int inputName(HWND parent, InputNameDesc* desc) {
    // A null buffer returns 0 without opening the dialog.
    if (desc->buffer == nullptr) return 0;
    NameDialog dialog(desc);
    const LONG result = runDialog(dialog, parent, kInputNameTemplate);
    if (result == -1) abortGameOnError();
    return result == 1 ? 1 : 0;
}
