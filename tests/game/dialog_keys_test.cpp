// Return and Escape in the game's dialogs: one rule of the dialog code, tried on every template
// the game registers, each run modally while a tool window still holds the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/options_dialog.h"
#include "game/startup_chain.h" // the whole game is linked, so every template is registered
#include "nations/national_affairs.h"
#include "platform/sys/cp932.h"
#include "platform/win/control_classes.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_box.h"
#include "platform/win_fixture.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"

namespace {

// What a key made the dialog receive: a button's click (its id) or the close request.
struct Outcome {
    UINT message = 0; // WM_COMMAND or WM_CLOSE; 0 for nothing
    int id = 0;
    bool operator==(const Outcome&) const = default;
};

struct Recording {
    HWND dialog = nullptr;
    Outcome outcome;
};

INT_PTR recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetPropA(dialog, "rec", reinterpret_cast<HANDLE>(lParam));
        reinterpret_cast<Recording*>(lParam)->dialog = dialog;
        return TRUE;
    }
    auto* rec = static_cast<Recording*>(GetPropA(dialog, "rec"));
    if (rec == nullptr) return FALSE;
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        rec->outcome = {WM_COMMAND, LOWORD(wParam)};
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (message == WM_CLOSE) {
        rec->outcome = {WM_CLOSE, 0};
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

std::string trimmed(const std::string& cp932) {
    std::string s = cp932ToUtf8(cp932.c_str());
    const std::string wide = "　";
    for (bool cut = true; cut;) {
        cut = false;
        if (!s.empty() && s.front() == ' ') s.erase(0, 1), cut = true;
        if (!s.empty() && s.back() == ' ') s.pop_back(), cut = true;
        if (s.starts_with(wide)) s.erase(0, wide.size()), cut = true;
        if (s.ends_with(wide)) s.resize(s.size() - wide.size()), cut = true;
    }
    return s;
}

bool isPush(const DialogItemTemplate& item) {
    const DWORD type = item.style & 0xF;
    return item.className == "BUTTON" &&
           (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW);
}

// What the player is promised, read from the template: Escape is the cancel item or the button that
// cancels or closes, else the close box; Return the default button, OK, or the button that accepts.
// A dialog with neither gets the plain IDCANCEL or IDOK, which its own code may answer.
Outcome promised(const DialogTemplate& t, int vk) {
    auto first = [&](auto&& wanted) -> const DialogItemTemplate* {
        for (const auto& item : t.items)
            if ((item.style & WS_VISIBLE) && wanted(item)) return &item;
        return nullptr;
    };
    auto labelled = [&](std::initializer_list<const char*> labels) {
        return first([&](const DialogItemTemplate& item) {
            if (!isPush(item)) return false;
            for (const char* l : labels)
                if (trimmed(item.text) == l) return true;
            return false;
        });
    };
    if (vk == VK_ESCAPE) {
        const DialogItemTemplate* cancel = first([](const auto& item) { return item.id == IDCANCEL; });
        if (cancel == nullptr) cancel = labelled({"取消", "キャンセル", "閉じる"});
        if (cancel != nullptr) return {WM_COMMAND, cancel->id};
        const bool closeBox = (t.style & WS_CAPTION) == WS_CAPTION && (t.style & WS_SYSMENU);
        // A notice: its one button, when it acknowledges, is the way out.
        const auto pushes = std::count_if(t.items.begin(), t.items.end(), [](const DialogItemTemplate& item) {
            return (item.style & WS_VISIBLE) && isPush(item);
        });
        if (const DialogItemTemplate* ok = labelled({"OK", "確認", "了解"}); !closeBox && pushes == 1 && ok)
            return {WM_COMMAND, ok->id};
        if (closeBox) return {WM_CLOSE, 0};
        return {WM_COMMAND, IDCANCEL};
    }
    const DialogItemTemplate* accept = first([](const auto& item) {
        return item.className == "BUTTON" && (item.style & 0xF) == BS_DEFPUSHBUTTON;
    });
    if (accept == nullptr) accept = first([](const auto& item) { return item.id == IDOK; });
    if (accept == nullptr) accept = labelled({"OK", "決定", "確認", "実行", "了解"});
    return {WM_COMMAND, accept != nullptr ? accept->id : IDOK};
}

class DialogKeys : public qorv::test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        InitCommonControls();
        registerPlainClass("DialogKeysMain");
        main_ = CreateWindowExA(0, "DialogKeysMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                nullptr, nullptr, nullptr, nullptr);
        tool_ = CreateWindowExA(0, "DialogKeysMain", "tool", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                820, 0, 200, 200, main_, nullptr, nullptr, nullptr);
        ASSERT_NE(tool_, nullptr);
    }

    // Runs the template modally over the main window; once it shows, the tool window takes the
    // focus back and the key comes. Whatever the dialog then received.
    Outcome pressIn(int templateId, int vk) {
        const DialogTemplate* t = findDialogTemplate(templateId);
        for (const auto& item : t->items) {
            WNDCLASSA wc{};
            // The game's own control classes stand in as plain windows.
            if (!GetClassInfoA(nullptr, item.className.c_str(), &wc))
                registerPlainClass(item.className.c_str());
        }
        Recording rec;
        const std::uint64_t at = headless().now() + 10;
        headless().scheduleAt(at, [this] { SetFocus(tool_); });
        headless().injectAt(at + 1,
                            platform::InputEvent{platform::InputEvent::Kind::KeyDown, 0, 0, 0, vk, {}});
        headless().injectAt(at + 2, platform::InputEvent{platform::InputEvent::Kind::KeyUp, 0, 0, 0, vk, {}});
        headless().scheduleAt(at + 100, [&rec] {
            // A key gone astray still lets the dialog end: a posted message wakes its loop.
            if (rec.dialog != nullptr && IsWindow(rec.dialog)) {
                EndDialog(rec.dialog, 2);
                PostMessageA(rec.dialog, WM_USER, 0, 0);
            }
        });
        const INT_PTR r = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(templateId), main_, recordingProc,
                                          reinterpret_cast<LPARAM>(&rec));
        EXPECT_NE(r, -1) << "the dialog could not be made";
        headless().clearScheduled();
        return rec.outcome;
    }

    HWND main_ = nullptr;
    HWND tool_ = nullptr;
};

TEST_F(DialogKeys, EveryTemplateAnswersReturnAndEscapeByTheOneRule) {
    int tried = 0;
    for (int id : dialogTemplateIds()) {
        const DialogTemplate* t = findDialogTemplate(id);
        // A child dialog (a page, a strip) takes its keys through the window it lies in.
        if (t->style & WS_CHILD) continue;
        for (int vk : {VK_ESCAPE, VK_RETURN}) {
            SCOPED_TRACE("template " + std::to_string(id) + " \"" + cp932ToUtf8(t->caption.c_str()) + "\" " +
                         (vk == VK_ESCAPE ? "Escape" : "Return"));
            EXPECT_EQ(pressIn(id, vk), promised(*t, vk));
        }
        ++tried;
    }
    EXPECT_GT(tried, 40);
}

// The dialogs players reach first, named: what each key does there.
TEST_F(DialogKeys, TheFirstHoursDialogsCloseOnEscapeAndAcceptOnReturn) {
    struct Case {
        const char* what;
        int templateId;
        Outcome escape;
        Outcome enter;
    };
    const Case cases[] = {
        {"the options, by their close box", kOptionDialog, {WM_CLOSE, 0}, {WM_COMMAND, IDOK}},
        {"public investment",
         kPolicyTemplate,
         {WM_COMMAND, kPolicyCancelButton},
         {WM_COMMAND, kPolicyDecideButton}},
        {"conscription", kDraftTemplate, {WM_COMMAND, kDraftCancelButton}, {WM_COMMAND, kDraftRunButton}},
        {"a notice, by its one button",
         kNoticeTemplate,
         {WM_COMMAND, kNoticeOkId},
         {WM_COMMAND, kNoticeOkId}},
        // The question is never cancelled, and no key answers it: both keys send what it ignores.
        {"the yes/no question", kYesNoTemplate, {WM_COMMAND, IDCANCEL}, {WM_COMMAND, IDOK}},
        {"the name box", kInputNameTemplate, {WM_COMMAND, kNameCancel}, {WM_COMMAND, kNameAccept}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pressIn(c.templateId, VK_ESCAPE), c.escape);
        EXPECT_EQ(pressIn(c.templateId, VK_RETURN), c.enter);
    }
}

} // namespace
