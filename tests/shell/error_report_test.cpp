#include <string>

#include <gtest/gtest.h>

#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "shell/error_report.h"
#include "support/test_env.h"

namespace {

class ErrorReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qorv::test::freshHeadless();
        setWindowHandle(0, reinterpret_cast<HWND>(std::uintptr_t{0x1234}));
    }
    void TearDown() override { setWindowHandle(0, nullptr); }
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

} // namespace
