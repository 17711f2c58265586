// Each popup shown over a test window by a scripted run that keeps a picture of it, for a person to
// look at (build/<folder>/test-output/popup_*.png).
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/script_runner.h"
#include "platform/sys/cp932.h"
#include "platform/win/system_metrics.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/floating_windows.h"
#include "shell/input_dialogs.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/popup_fixture.h"
#include "shell/popup_menus.h"

namespace {

using qorv::test::PopupTest;

// Writes a point the way the script expects it: "x y".
std::string at(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}
// Where a point of a caption-less dialog-frame popup's client area lies on the screen.
int frame() {
    return GetSystemMetrics(SM_CXDLGFRAME);
}

// One popup: the name of its picture (popup_<name>.png), the script step that closes it once
// pictured, and what shows it over the main window and checks its answer.
struct PopupCase {
    const char* name;
    std::string (*close)();
    void (*show)(HWND main);
};
// Lets gtest name each parameter by its picture name in test output.
void PrintTo(const PopupCase& popup, std::ostream* out) {
    *out << popup.name;
}

void showSelectMenu(HWND main) {
    // The five items are packed back to back, each ended by a zero byte. Appending '\0' as a char
    // keeps those zeros inside the std::string.
    const std::string items = std::string(sj("進撃")) + '\0' + sj("待機") + '\0' + sj("撤退") + '\0' +
                              sj("補給") + '\0' + sj("偵察") + '\0';
    SelectMenuDesc menu{};
    menu.x = 100;
    menu.y = 80;
    menu.count = 5;
    menu.itemWidth = 6;
    menu.rowsPerColumn = 2;
    menu.items = items.data();
    menu.flags = kMenuHighlight;
    menu.highlighted = 2;
    menu.title = sj("命令");
    // The right click that closes the menu leads to an answer of −1.
    EXPECT_EQ(selectMenu(main, &menu, nullptr), -1);
}

void showTrackPopupMenu(HWND) {
    const PopupMenuRow rows[] = {{sj("第一艦隊"), 1}, {sj("第二艦隊"), 2}, {sj("第三艦隊"), 3}};
    PopupMenuDesc popup{3, 40, 200, 10, 0x5, 3, rows, nullptr};
    EXPECT_EQ(trackPopupMenu(&popup, nullptr), -1);
}

void showLineMenu(HWND main) {
    HotSpot rowTemplate[1]{};
    setHotSpot(&rowTemplate[0], 0, 0, 160, 16, 15, 0, 0, 0, 0);
    LineMenuDesc line{};
    line.x = 500;
    line.y = 100;
    line.width = 220;
    line.height = 200;
    line.rowHeight = 20;
    line.rowGap = 2;
    line.visibleRows = 8;
    line.totalRows = 14;
    line.rowX = 10;
    line.firstRowY = 10;
    line.spotsPerRow = 1;
    line.rowTemplate = rowTemplate;
    line.scrollX = 186;
    line.scrollY = 10;
    // paint fills the whole panel. drawItems draws each visible row 22 pixels apart (rowHeight 20
    // plus rowGap 2), numbered from firstRow + 1.
    line.paint = [](LineMenuDesc* d) { fillBox(0, 0, d->width, d->height, 0x02800000); };
    line.drawItems = [](LineMenuDesc* d, int) {
        for (int r = 0; r < d->visibleRows; ++r) {
            fillBox(10, 10 + r * 22, 160, 16, kPanelFill);
            drawNumber(12, 10 + r * 22, static_cast<std::uint32_t>(d->firstRow + r + 1), kPanelBlack, 3, 0);
        }
    };
    EXPECT_EQ(selectLineMenu(main, &line, nullptr), -1);
}

void showModalNotice(HWND main) {
    NoticeDesc modal{-1, -1, 0, sj("艦隊が港に到着しました"), 0x02FFFFFF, 0x02800000, 1};
    // The modal notice, closed by the script's click, answers null.
    EXPECT_EQ(showNotice(main, &modal), nullptr);
}

// A modeless three-line notice stays up under a modal two-line one. No scenario is loaded: its flag
// is flag 0, the only one there is.
void showStackedNotices(HWND main) {
    Notice3Desc three{
        100,        500,        0, 0, sj("新たな基地を発見"), sj("位置　東経百五十度"), sj("規模　中"),
        0x02FFFFFF, 0x02800000, 0};
    // The modeless notice is checked, then pumped so it is drawn. The modal two-line notice then
    // runs over it, and the modeless one is destroyed only once the modal one has closed.
    HWND modeless = showNotice3(main, &three);
    ASSERT_NE(modeless, nullptr);
    platform::pumpReadyMessages();
    Notice2Desc two{-1,         120,        0, sj("データを読み込んでいます"), sj("しばらくお待ちください"),
                    0x02FFFFFF, 0x02404040, 1};
    showNotice2(main, &two);
    destroyGlobalWindow(modeless);
}

YesNoDesc yesNoQuestion() {
    return YesNoDesc{300,        300,       0, sj("現在のゲームモードを中断し、他のモードを開始しますか"),
                     0x02FFFFFF, 0x02800000};
}

void showYesNo(HWND main) {
    YesNoDesc question = yesNoQuestion();
    // After the scripted click at the point computed in kPopups, the answer must be 0.
    EXPECT_EQ(confirmYesNo(main, &question), 0);
}

void showInputNumber(HWND main) {
    InputNumberDesc number{-1, -1, 0, 1, 500, 120, 1};
    EXPECT_EQ(inputNumber(main, &number, sj("艦数を入力"), 1), -1);
}

void showInputName(HWND main) {
    std::vector<char> name(22, 0);
    const std::string start = utf8ToCp932("大和");
    std::copy(start.begin(), start.end(), name.begin());
    InputNameDesc nameDesc{0, 0, 0, name.data(), 10, sj("艦名を入力してください")};
    EXPECT_EQ(inputName(main, &nameDesc), 0);
}

const PopupCase kPopups[] = {
    {"select_menu", [] { return "rclick " + at(130, 120); }, showSelectMenu},
    {"track_popup_menu", [] { return "rclick " + at(40 * 8 + 30, 230); }, showTrackPopupMenu},
    {"line_menu", [] { return "rclick " + at(520, 150); }, showLineMenu},
    // Centred: a click on its panel closes it.
    {"notice", [] { return "click " + at(512, 384 - 20); }, showModalNotice},
    {"notices", [] { return "click " + at(512, 120 + 30); }, showStackedNotices},
    {"yes_no",
     [] {
         // The width is 8 pixels per byte of the question plus 32. The click lands at 300 + frame
         // + width / 2 + 34 across and 300 + frame + 40 down from the screen origin.
         const int width = static_cast<int>(std::strlen(yesNoQuestion().text)) * 8 + 32;
         return "click " + at(300 + frame() + width / 2 + 8 + 26, 300 + frame() + 31 + 9);
     },
     showYesNo},
    {"input_number", [] { return "rclick " + at(512 - 60, 384); }, showInputNumber},
    {"input_name",
     [] {
         // The OK button of the centred dialog.
         const int border = GetSystemMetrics(SM_CXBORDER) + frame();
         // The dialog is 288 by 90 client pixels, plus a border on both sides and a caption,
         // centred in 1024 by 768. The click lands at client point (204, 73).
         const int dialogW = 288 + 2 * border;
         const int dialogH = 90 + 2 * border + GetSystemMetrics(SM_CYCAPTION);
         const int cx = (1024 - dialogW) / 2 + border;
         const int cy = (768 - dialogH) / 2 + border + GetSystemMetrics(SM_CYCAPTION);
         return "click " + at(cx + 184 + 20, cy + 64 + 9);
     },
     showInputName},
};

// Draws for a person to look at (ctest label gallery).
class PopupGallery : public PopupTest, public ::testing::WithParamInterface<PopupCase> {
  protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The fonts are made fresh for each case, and TearDown deletes them and sets both globals
        // back to null.
        gFont16 = createFixedFont(16);
        gFont12 = createFixedFont(12);
        previous_ = std::filesystem::current_path();
        const auto dir = qorv::test::makeScratchDir("popup_gallery");
        // The palette, window backgrounds and calculator picture the content tool made, when the
        // data tree is there; else a blank calculator.
        const std::filesystem::path game = std::filesystem::path(QORV_DATA_DIR) / "game";
        // The error_code overload of copy_file means a file missing from the data tree is skipped
        // instead of throwing.
        std::error_code ignored;
        for (const char* f : {"PAL.KTQ", "WINBACK.KTQ", "winback2.ktq", "CALCU.KTQ"})
            std::filesystem::copy_file(game / f, dir / f, std::filesystem::copy_options::overwrite_existing,
                                       ignored);
        // Without a copied calculator, a blank one is written: 88 by 152 pixels, 8-bit, all index
        // 0, with every colour grey (64, 64, 64).
        if (!std::filesystem::exists(dir / "CALCU.KTQ")) writeBlankCalculator(dir / "CALCU.KTQ");
        std::filesystem::current_path(dir);
        // gGameColors is saved before any palette load, and TearDown copies it back.
        std::copy(std::begin(gGameColors), std::end(gGameColors), savedColours_.begin());
        // The two flags record what was actually loaded, so that TearDown frees only that.
        if (std::filesystem::exists(dir / "PAL.KTQ")) {
            ASSERT_EQ(loadGamePalette(), 1);
            loadedPalette_ = true;
        }
        if (std::filesystem::exists(dir / "WINBACK.KTQ") && std::filesystem::exists(dir / "winback2.ktq"))
            loadedBackgrounds_ = loadWindowBackgrounds() != 0;
    }
    void TearDown() override {
        if (loadedBackgrounds_) freeWindowBackgrounds();
        if (loadedPalette_) {
            DeleteObject(gPalette);
            gPalette = nullptr;
        }
        std::copy(savedColours_.begin(), savedColours_.end(), std::begin(gGameColors));
        std::filesystem::current_path(previous_);
        DeleteObject(gFont16);
        DeleteObject(gFont12);
        gFont16 = gFont12 = nullptr;
        PopupTest::TearDown();
    }
    static void writeBlankCalculator(const std::filesystem::path& path) {
        std::vector<RGBQUAD> colours(256, RGBQUAD{64, 64, 64, 0});
        std::vector<std::uint8_t> bits(88 * 152, 0);
        const auto bytes = dibFileBytes(*makePackedDIB(88, 152, 8, colours, bits));
        qorv::test::writeFileBytes(path, std::string(bytes.begin(), bytes.end()));
    }
    // The script waits, takes the picture, then does what closes the popup.
    void script(const std::string& name, const std::string& close) {
        // The script waits 40, takes the picture, then runs the closing step.
        const std::string text = "wait 40\nshot popup_" + name + ".png\n" + close + "\n";
        std::vector<platform::ScriptStep> steps;
        platform::ScriptError error;
        ASSERT_TRUE(platform::parseScript(text, steps, error)) << error.message;
        // The steps run on the headless backend's virtual time, and the picture is written to the
        // test output directory.
        runner_.schedule(steps, headless(), qorv::test::testOutputDir());
    }

    platform::ScriptRunner runner_;
    std::filesystem::path previous_;
    std::array<RGBQUAD, 256> savedColours_{};
    bool loadedPalette_ = false;
    bool loadedBackgrounds_ = false;
};

TEST_P(PopupGallery, IsShownAndPictured) {
    const PopupCase& popup = GetParam();
    // The script is scheduled before show, since show returns only after the popup closes, and
    // only the script's closing step closes it.
    script(popup.name, popup.close());
    popup.show(main_);

    int shots = 0;
    // Each event line that contains " shot " counts as one picture. Each popup must give exactly
    // one.
    for (const auto& e : runner_.events())
        shots += e.find(" shot ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(shots, 1);
    const auto png = qorv::test::readFileBytes(qorv::test::testOutputDir() /
                                               ("popup_" + std::string(popup.name) + ".png"));
    ASSERT_GT(png.size(), 8u);
    // Bytes 1 to 3 of a PNG signature spell "PNG".
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// One test instance is made for each entry of kPopups.
INSTANTIATE_TEST_SUITE_P(Popups, PopupGallery, ::testing::ValuesIn(kPopups));

} // namespace
