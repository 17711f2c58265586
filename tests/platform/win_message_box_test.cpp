// Message boxes drawn as dialogs by the layer, as the SDL backend shows them.
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/message_box.h"
#include "platform/win_fixture.h"

namespace {

using qorv::test::WindowTest;
using Kind = platform::InputEvent::Kind;

// The headless world, except that boxes are left to the window system to draw.
class DrawnBoxBackend final : public platform::Backend {
  public:
    // Every request gets -1 here, and the box is then drawn as a dialog by the window system,
    // which is the path these tests drive.
    int showMessageBox(const platform::MessageBoxRequest&) override { return -1; }
    // The rest forwards to the shared headless backend, so its virtual clock, scheduled callbacks
    // and injected input still drive the drawn box's modal loop.
    [[noreturn]] void exitProcess(int code) override { h().exitProcess(code); }
    std::uint64_t ticks() override { return h().ticks(); }
    bool pollInput(platform::InputEvent& out) override { return h().pollInput(out); }
    void waitForInput(std::uint64_t until) override { h().waitForInput(until); }
    void idlePoll() override { h().idlePoll(); }

  private:
    static platform::headless::HeadlessBackend& h() { return platform::headless::backend(); }
};

class DrawnMessageBoxTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Installed only after the base reset and removed before the base teardown, so the member
        // object is never left installed once the test object is gone.
        platform::installBackend(&drawn);
    }
    void TearDown() override {
        platform::installBackend(nullptr);
        WindowTest::TearDown();
    }
    // At a little later, presses a key or clicks a button of the box that is up then.
    void answerLater(int vk, int button) {
        auto& h = headless();
        // The callback runs 10 ticks on, while MessageBoxA is waiting, so GetActiveWindow finds
        // the box then; it could not be read here, because the box does not exist yet.
        h.scheduleAt(h.now() + 10, [vk, button] {
            auto& h = platform::headless::backend();
            HWND box = GetActiveWindow();
            if (vk != 0) {
                // A nonzero vk means a key answer, and the button argument is then ignored.
                h.injectAt(h.now(), {Kind::KeyDown, 0, 0, 0, vk, {}});
                h.injectAt(h.now(), {Kind::KeyUp, 0, 0, 0, vk, {}});
                return;
            }
            RECT r{};
            GetWindowRect(GetDlgItem(box, button), &r);
            // Clicks the button's centre in screen coordinates; for example, a rect of 100..180 by
            // 50..74 gives 140,62.
            int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            h.injectAt(h.now(), {Kind::MouseDown, x, y, 0, 0, {}});
            h.injectAt(h.now(), {Kind::MouseUp, x, y, 0, 0, {}});
        });
    }
    DrawnBoxBackend drawn;
};

TEST_F(DrawnMessageBoxTest, KeysAndClicksAnswerTheBox) {
    struct Case {
        UINT type;
        int vk;
        int button;
        int expected;
    };
    // A button of 0 means the key answers. Escape on MB_OK still gives IDOK, and Return on
    // MB_YESNO gives IDYES.
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, VK_RETURN, 0, IDOK},
        {MB_OK, VK_ESCAPE, 0, IDOK},
        {MB_YESNO, VK_RETURN, 0, IDYES},
        {MB_YESNO, 0, IDNO, IDNO},
        {MB_ABORTRETRYIGNORE | MB_ICONSTOP, 0, IDRETRY, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_ICONSTOP, 0, IDIGNORE, IDIGNORE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        answerLater(c.vk, c.button);
        EXPECT_EQ(MessageBoxA(nullptr, sj("ファイルが見つかりません"), sj("デイスクエラー"), c.type),
                  c.expected);
        // Each box must be gone from the top levels once it returns, before the next case starts.
        EXPECT_TRUE(platform::windowSystem().topLevels.empty());
    }
}

TEST_F(DrawnMessageBoxTest, OwnerIsDisabledWhileTheBoxIsUpAndThePictureShowsIt) {
    registerPlainClass("Owner");
    HWND owner = CreateWindowExA(0, "Owner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 600, 400,
                                 nullptr, nullptr, nullptr, nullptr);
    // Static, so the scheduled lambda can reach them while capturing only owner.
    static bool ownerEnabled;
    static std::filesystem::path shot;
    ownerEnabled = true;
    shot = qorv::test::testOutputDir() / "message_box_stop.png";
    auto& h = headless();
    // At +5, before the answer at +10, the box is up, so the owner's enabled state and the picture
    // are taken while it shows.
    h.scheduleAt(h.now() + 5, [owner] {
        ownerEnabled = IsWindowEnabled(owner);
        platform::pumpReadyMessages(); // let the box paint before the picture
        EXPECT_TRUE(platform::captureDesktopPng(shot));
    });
    answerLater(0, IDABORT);
    EXPECT_EQ(MessageBoxA(owner, sj("もうしわけありません。ゲームを強制終了します"), sj("エラー"),
                          MB_ABORTRETRYIGNORE | MB_ICONSTOP),
              IDABORT);
    EXPECT_FALSE(ownerEnabled);
    // The owner is enabled again once the box has returned.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_GT(qorv::test::readFileBytes(shot).size(), 100u);
}

} // namespace
