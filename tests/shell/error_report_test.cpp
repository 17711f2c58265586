#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Class/window_handles.h"
#include "platform/backend/headless/error_boxes.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "shell/error_report.h"
#include "support/data_fixture.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

namespace {

class ErrorReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qorv::test::freshHeadless();
        setWindowHandle(0, reinterpret_cast<HWND>(std::uintptr_t{0x1234}));
    }
    void TearDown() override { setWindowHandle(0, nullptr); }

    // Every test here shows the error boxes it reads.
    qorv::test::ExpectedErrorBoxes expected_;
};

TEST_F(ErrorReportTest, RangeMessageIsShownWithPrefixAndLineFeedOverTheMainWindow) {
    showErrorMessage(sj("国番号(getFDstatus)\n"));

    ASSERT_EQ(qorv::test::shownBoxTexts(), std::vector<std::string>{"ERROR:国番号(getFDstatus)\n\n"});
    EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"ERROR"});
    const auto& box = platform::headless::backend().messageBoxLog().front();
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, getWindowHandle(0));
}

TEST_F(ErrorReportTest, LongAndMissingTextsAreShownWhole) {
    const std::string longText(5000, 'x');
    showErrorMessage(longText.c_str());
    showErrorMessage(nullptr);
    showErrorBox(sj("部隊番号が範囲外です"));

    EXPECT_EQ(qorv::test::shownBoxTexts(),
              (std::vector<std::string>{"ERROR:" + longText + "\n", "ERROR:\n", "部隊番号が範囲外です"}));
}

// The check after every test (support/fresh_state.h) fails a test for the error boxes it did not
// expect, whatever cleared the box log on the way; those shown under an ExpectedErrorBoxes, or read
// through reportedErrors(), pass. Other boxes (a question, a notice) are none of its business.
class UnnoticedErrorBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { qorv::test::freshHeadless(); }
    void TearDown() override { platform::headless::forgetErrorBoxes(); }

    // What the check after the test says of the boxes shown so far ("" when it passes them).
    static std::string checkAfterTest() {
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            qorv::test::FreshStateListener().OnTestEnd(
                *::testing::UnitTest::GetInstance()->current_test_info());
        }
        std::string said;
        for (int i = 0; i < failures.size(); ++i)
            said += failures.GetTestPartResult(i).message();
        return said;
    }
};

TEST_F(UnnoticedErrorBoxTest, AnErrorBoxFailsTheTestEvenWhenTheBoxLogWasCleared) {
    const struct {
        const char* name;
        void (*show)();
    } cases[] = {
        {"a range report", [] { showErrorMessage(sj("部隊番号(getTDnum)")); }},
        {"a box captioned ERROR", [] { showErrorBox(sj("部隊番号(getTDnum)")); }},
        {"a stop icon",
         [] { MessageBoxA(nullptr, sj("部隊番号(getTDnum)"), "Assertion", MB_OK | MB_ICONHAND); }},
        {"a report, then the box log cleared",
         [] {
             showErrorMessage(sj("部隊番号(getTDnum)"));
             qorv::test::freshHeadless();
         }},
        {"a report, then the backend reset",
         [] {
             showErrorMessage(sj("部隊番号(getTDnum)"));
             platform::headless::backend().reset();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        const std::string said = checkAfterTest();
        EXPECT_NE(said.find("部隊番号(getTDnum)"), std::string::npos) << said;
        // Told once: the next test starts without them.
        EXPECT_EQ(checkAfterTest(), "");
    }
}

TEST_F(UnnoticedErrorBoxTest, ExpectedReadOrOtherBoxesPass) {
    {
        const qorv::test::ExpectedErrorBoxes expected;
        showErrorMessage(sj("艦隊番号(getFDstatus)"));
        EXPECT_EQ(expected.texts(), std::vector<std::string>{"ERROR:艦隊番号(getFDstatus)\n"});
    }
    EXPECT_EQ(checkAfterTest(), "");

    qorv::test::freshHeadless();
    showErrorMessage(sj("艦隊番号(getFDstatus)"));
    EXPECT_EQ(qorv::test::reportedErrors(), std::vector<std::string>{"艦隊番号(getFDstatus)"});
    EXPECT_EQ(checkAfterTest(), "");

    MessageBoxA(nullptr, sj("ゲームを終了しますか"), sj("確認"), MB_YESNO | MB_ICONQUESTION);
    MessageBoxA(nullptr, sj("ハイカラー以上でのプレーを推奨します。"), "Qorv", MB_ICONEXCLAMATION);
    EXPECT_EQ(checkAfterTest(), "");
}

// An expectation passes only what was shown while it lived: a box before it, or after it, is still
// unnoticed.
TEST_F(UnnoticedErrorBoxTest, AnExpectationCoversOnlyItsOwnTime) {
    showErrorMessage("before");
    {
        const qorv::test::ExpectedErrorBoxes expected;
        showErrorMessage("during");
    }
    showErrorMessage("after");
    const std::string said = checkAfterTest();
    EXPECT_NE(said.find("before"), std::string::npos) << said;
    EXPECT_EQ(said.find("during"), std::string::npos) << said;
    EXPECT_NE(said.find("after"), std::string::npos) << said;
}

} // namespace
