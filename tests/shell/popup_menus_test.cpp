/*
 * Exercises the popup menu layer. measureSelectMenu, layoutMenuHotSpots and layoutLineMenu are
 * checked by their numbers alone. selectMenu, trackPopupMenu, trackMenuWithStates and
 * selectLineMenu are run with later() scheduling clicks, drags and keys into the menu window that
 * is up. Picks and cancels (right button, WM_CLOSE, Escape) and endings decided by callbacks are
 * checked three ways: through the answers, through the fields the menus write back into their
 * descriptions (window, x, y, width, height, count, firstRow), and through countPalWindows
 * afterwards. Callbacks and draw hooks are captureless lambdas, so whatever they record lives in
 * statics.
 */
#include "shell/popup_menus.h"

#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "shell/popup_fixture.h"
#include "support/fresh_state.h"

namespace {

using qorv::test::PopupTest;

// Consecutive NUL-terminated item texts "A", "B", … for n items.
std::string packedItems(int n) {
    // Each item is one letter followed by a NUL, so n items take 2n bytes.
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>('A' + i);
        s += '\0';
    }
    return s;
}

// Only the pointer to items is kept, so the string must outlive the description and every menu
// built from it.
SelectMenuDesc menuOf(const std::string& items, int count, std::uint32_t mask = 0) {
    SelectMenuDesc d{};
    d.x = 100;
    d.y = 100;
    d.count = static_cast<std::int16_t>(count);
    d.itemWidth = 6;
    d.items = items.data();
    d.mask = mask;
    d.highlighted = -1;
    return d;
}

// The client point of the hot spot of an item, as the menu lays it out.
POINT itemPoint(const SelectMenuDesc& d, int item) {
    // The click point is 3 pixels inside the found spot's top-left corner, so it lands on the item
    // rather than on its edge.
    HotSpot spots[kMenuMaxItems]{};
    const int n = layoutMenuHotSpots(&d, spots, kMenuMaxItems);
    for (int i = 0; i < n; ++i)
        if (spots[i].id == item) return POINT{spots[i].left + 3, spots[i].top + 3};
    // ADD_FAILURE records the miss without leaving the function; (0, 0) is returned only so the
    // caller can go on.
    ADD_FAILURE() << "item " << item << " is not laid out";
    return POINT{0, 0};
}

// Width is 7 × 8 = 56 pixels a column, less 8, plus 32: three columns give 3 × 56 − 8 + 32 = 192
// and one column gives 80. Height is 24 a row plus 28: two rows give 76 and five give 148. A title
// adds 24 (76 becomes 100). A rowsPerColumn of 0 puts every item in one column. The 0x8003 flags
// case expects 88 where three items would otherwise measure 80.
TEST(SelectMenuLayoutTest, ColumnsAndSizeFollowTheEnabledItems) {
    const std::string items = packedItems(8);
    const struct {
        int count;
        std::uint32_t mask;
        int rowsPerColumn;
        const char* title;
        std::int16_t flags;
        int width, height;
    } cases[] = {
        // 5 enabled at 2 a column: 3 columns of 2, 2, 1.
        {5, 0xFFFFFFFF, 2, nullptr, 0, 3 * 7 * 8 - 8 + 32, 76},
        {5, 0xFFFFFFFF, 2, "T", 0, 3 * 7 * 8 - 8 + 32, 100},
        {8, 0xF8000000, 2, nullptr, 0, 3 * 7 * 8 - 8 + 32, 76}, // only items 0–4 enabled
        {5, 0xFFFFFFFF, 0, nullptr, 0, 7 * 8 - 8 + 32, 5 * 24 + 28},
        {5, 0xFFFFFFFF, 5, nullptr, 0, 7 * 8 - 8 + 32, 5 * 24 + 28}, // r not below the count: one column
        {3, 0xFFFFFFFF, 0, nullptr, static_cast<std::int16_t>(0x8003), 7 * 8 - 8 + 3 * 8 + 16, 3 * 24 + 28},
    };
    for (const auto& c : cases) {
        SelectMenuDesc d = menuOf(items, c.count, c.mask);
        d.rowsPerColumn = static_cast<std::int16_t>(c.rowsPerColumn);
        d.title = c.title;
        d.flags = c.flags;
        int w = 0, h = 0;
        measureSelectMenu(&d, &w, &h);
        EXPECT_EQ(w, c.width) << c.count << " " << c.rowsPerColumn;
        EXPECT_EQ(h, c.height) << c.count << " " << c.rowsPerColumn;
    }
}

// With the title, the first row starts at top 42 and the next is 24 lower (66). The third enabled
// item opens a second column 56 pixels to the right (16 + 48 + 8 = 72). Each spot is 48 wide
// (right is left + 47), and the ids stay the item numbers 0, 2, 4 rather than the places 0, 1, 2.
TEST(SelectMenuLayoutTest, DisabledItemsTakeNoPlaceButKeepTheirNumbers) {
    const std::string items = packedItems(5);
    // 0xA8000000 sets bits 31, 29 and 27, and bit 31 stands for item 0.
    SelectMenuDesc d = menuOf(items, 5, 0xA8000000); // items 0, 2, 4
    d.rowsPerColumn = 2;
    d.title = "T";
    HotSpot spots[kMenuMaxItems]{};
    ASSERT_EQ(layoutMenuHotSpots(&d, spots, kMenuMaxItems), 3);
    const struct { int id, left, top; } expected[] = {{0, 16, 42}, {2, 16, 66}, {4, 16 + 48 + 8, 42}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spots[i].id, expected[i].id);
        EXPECT_EQ(spots[i].left, expected[i].left);
        EXPECT_EQ(spots[i].top, expected[i].top);
        EXPECT_EQ(spots[i].right, expected[i].left + 47);
        EXPECT_EQ(spots[i].state, 2);
    }
}

TEST_F(PopupTest, SelectMenuReturnsTheItemNumberOrMinusOne) {
    const std::string items = packedItems(5);
    SelectMenuDesc d = menuOf(items, 5, 0xA8000000);
    int levelSeen = -1;
    // The lambda runs while selectMenu is waiting, so d.window already holds the menu window and
    // the menu sits at nesting level 0.
    later(10, [&](HWND m) {
        levelSeen = findMenuLevel(m);
        EXPECT_EQ(d.window, m);
        const POINT p = itemPoint(d, 4); // the third item shown
        clickClient(m, p.x, p.y);
    });
    EXPECT_EQ(selectMenu(main_, &d, nullptr), 4);
    EXPECT_EQ(levelSeen, 0);
    // Once the menu is closed its window is at no level, and findMenuLevel answers kMenuLevels for
    // it.
    EXPECT_EQ(findMenuLevel(d.window), kMenuLevels);

    // The right button cancels wherever it lands, here at (2, 2).
    later(10, [](HWND m) { clickClient(m, 2, 2, 1); }); // right button
    EXPECT_EQ(selectMenu(main_, &d, nullptr), -1);
    // A window close is a cancel as well.
    later(10, [](HWND m) { PostMessageA(m, WM_CLOSE, 0, 0); });
    EXPECT_EQ(selectMenu(main_, &d, nullptr), -1);
    // None of the three endings leaves a menu window behind.
    EXPECT_EQ(countPalWindows(), 0);
}

TEST_F(PopupTest, SelectMenuPlacesItsClientAreaAndStaysInTheMainWindow) {
    const std::string items = packedItems(3);
    SelectMenuDesc d = menuOf(items, 3);
    // Both coordinates lie outside the 1024-wide main window, so selectMenu moves the menu inside
    // and writes the new place back into d.
    d.x = 2000;
    d.y = -40;
    RECT client{};
    POINT origin{0, 0};
    later(10, [&](HWND m) {
        GetClientRect(m, &client);
        ClientToScreen(m, &origin);
        clickClient(m, 2, 2, 1);
    });
    selectMenu(main_, &d, nullptr);
    // x = 2000 is pulled back until d.width + 6 ends at 1024; y = −40 is raised to 0.
    EXPECT_EQ(d.x, 1024 - (d.width + 6));
    EXPECT_EQ(d.y, 0);
    // The client area is exactly the measured size, which selectMenu also stores in d.
    EXPECT_EQ(client.right, d.width);
    EXPECT_EQ(client.bottom, d.height);
}

TEST_F(PopupTest, SelectMenuCallbackDecidesWhenTheMenuEnds) {
    // The vector is static so that the captureless callback, which is a plain function pointer,
    // can reach it.
    static std::vector<int> calls;
    calls.clear();
    const std::string items = packedItems(3);
    SelectMenuDesc d = menuOf(items, 3);
    later(10, [&](HWND m) {
        const POINT p = itemPoint(d, 0);
        clickClient(m, p.x, p.y); // the menu stays
    });
    later(20, [](HWND m) { clickClient(m, 2, 2, 1); }); // a cancel: the menu still stays
    later(30, [&](HWND m) {
        const POINT p = itemPoint(d, 2);
        clickClient(m, p.x, p.y);
    });
    // With a callback, picks and cancels go to the callback and do not end the menu; only
    // EndDialog ends it. selectMenu then answers the end code less one: EndDialog(m, 3) for item 2
    // gives 2.
    const int r = selectMenu(main_, &d, [](HWND m, int item) {
        calls.push_back(item);
        if (item == 2) EndDialog(m, item + 1);
    });
    EXPECT_EQ(r, 2);
    EXPECT_EQ(calls, (std::vector<int>{0, -1, 2}));
}

TEST_F(PopupTest, TwentyOneItemsAreCutToTwentyWithAReport) {
    const std::string items = packedItems(21);
    SelectMenuDesc d = menuOf(items, 21);
    // Ten rows a column: the twenty-one items would need three columns, the cut twenty need two.
    d.rowsPerColumn = 10;
    later(10, [](HWND m) { clickClient(m, 2, 2, 1); });
    {
        const qorv::test::ExpectedErrorBoxes expected;
        EXPECT_EQ(selectMenu(main_, &d, nullptr), -1);
    }
    // The cut is written back into the description, so count drops to 20.
    EXPECT_EQ(d.count, 20);
    EXPECT_EQ(d.height, 10 * 24 + 28); // twenty in two columns, not twenty-one in three
    const auto texts = qorv::test::shownBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    // The single report names selectMenu in its text.
    EXPECT_NE(texts[0].find("メニューの項目数が多すぎます(selectMenu)"), std::string::npos);
}

// Opens one more menu each time its message comes, from inside the menu before it.
int gDepth = 0;
// Set to 0 before the run, so a −1 here shows that the eleventh call really happened.
int gEleventh = 0;
std::string gNestItems = packedItems(2);
// One description per level plus one for the refused eleventh; each must stay alive while its menu
// is up.
SelectMenuDesc gNested[kMenuLevels + 1];

LRESULT nestingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER + 1) {
        // Counting before selectMenu is entered gives each nested call its own depth and its own
        // slot.
        const int depth = gDepth++;
        gNested[depth] = menuOf(gNestItems, 2);
        // Posting before entering selectMenu makes the next message arrive inside this menu's
        // loop, so each menu opens inside the one before. The eleventh (depth kMenuLevels) posts
        // nothing.
        if (depth < kMenuLevels) PostMessageA(w, WM_USER + 1, 0, 0);
        const int r = selectMenu(w, &gNested[depth], nullptr);
        if (depth == kMenuLevels) gEleventh = r;
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

TEST_F(PopupTest, AnEleventhNestedMenuIsRefused) {
    gDepth = 0;
    gEleventh = 0;
    registerPlainClass("MenuNester", nestingProc);
    HWND nester =
        CreateWindowExA(0, "MenuNester", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    std::vector<int> levels;
    for (int i = 0; i < kMenuLevels; ++i) {
        // The refused eleventh opens no window, so the cancel at 20 ms reaches the innermost menu
        // at level 9, and each 10 ms later the next one out is closed.
        later(20 + 10 * static_cast<std::uint64_t>(i), [&](HWND m) {
            levels.push_back(findMenuLevel(m));
            clickClient(m, 2, 2, 1);
        });
    }
    // SendMessageA runs nestingProc directly and returns only after every menu has unwound.
    SendMessageA(nester, WM_USER + 1, 0, 0);
    EXPECT_EQ(gDepth, kMenuLevels + 1);
    EXPECT_EQ(gEleventh, -1);
    ASSERT_EQ(levels.size(), 10u);
    EXPECT_EQ(levels.front(), 9); // the innermost closes first
    EXPECT_EQ(levels.back(), 0);
    EXPECT_EQ(countPalWindows(), 0);
}

TEST_F(PopupTest, TrackPopupMenuAnswersTheValueByte) {
    const PopupMenuRow rows[] = {{"three", 3}, {"seven", 7}};
    // Two rows, with mask 0x3 enabling both and current value 7; the window's left edge comes out
    // at 4 × 8 = 32.
    PopupMenuDesc p{2, 4, 50, 8, 0x3, 7, rows, nullptr};
    std::int8_t out = 0;
    SelectMenuDesc seen{};
    later(10, [&](HWND m) {
        // The menu shows both rows with the current value's row highlighted.
        SelectMenuDesc probe{};
        // A bare description with the same count, width and mask, with bits 0–1 moved to 31–30,
        // locates row 1 without touching the real menu.
        probe.count = 2;
        probe.itemWidth = 8;
        probe.mask = 0xC0000000;
        const POINT pt = itemPoint(probe, 1);
        RECT r{};
        GetWindowRect(m, &r);
        seen.x = static_cast<std::int16_t>(r.left);
        clickClient(m, pt.x, pt.y);
    });
    // The answer is the row's value byte, 7, not its index 1, and the same value is stored through
    // out.
    EXPECT_EQ(trackPopupMenu(&p, &out), 7);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(seen.x, 4 * 8);

    later(10, [](HWND m) { clickClient(m, 2, 2, 1); });
    EXPECT_EQ(trackPopupMenu(&p, &out), -1);
    EXPECT_EQ(out, -1);

    // With no row enabled no menu opens, so no click is scheduled, and out is still set to −1.
    p.mask = 0;
    out = 5;
    EXPECT_EQ(trackPopupMenu(&p, &out), -1); // no menu at all
    EXPECT_EQ(out, -1);
}

TEST_F(PopupTest, TrackPopupMenuHighlightsTheLastRowWithTheCurrentValue) {
    // The variable is static so the captureless draw hook can write to it.
    static SelectMenuDesc drawn;
    drawn = {};
    const PopupMenuRow rows[] = {{"a", 7}, {"b", 3}, {"c", 7}, {"d", 1}};
    PopupMenuDesc p{4, 0, 0, 4, 0xF, 7, rows, nullptr};
    // setMenuDrawProc hands back the painter it replaces, which is put back after the menu.
    const MenuDrawProc previous = setMenuDrawProc([](const SelectMenuDesc* d) { drawn = *d; });
    later(10, [](HWND m) { clickClient(m, 2, 2, 1); });
    trackPopupMenu(&p, nullptr);
    setMenuDrawProc(previous);
    // Rows 0 and 2 both hold 7, and the later one, index 2, is the one highlighted.
    EXPECT_EQ(drawn.highlighted, 2);
    EXPECT_EQ(drawn.flags & kMenuHighlight, kMenuHighlight);
    EXPECT_EQ(drawn.mask, 0xF0000000u); // bit 0 of the description is bit 31 of the menu

    p.current = 5; // no row has it
    setMenuDrawProc([](const SelectMenuDesc* d) { drawn = *d; });
    later(10, [](HWND m) { clickClient(m, 2, 2, 1); });
    trackPopupMenu(&p, nullptr);
    resetMenuDrawProc();
    EXPECT_EQ(drawn.highlighted, -1);
}

TEST_F(PopupTest, TrackPopupMenuMaskBitZeroIsItemZeroAndLongTextsStayInBounds) {
    // Twenty texts of 40 bytes are far more than the packing has room for: they are cut, not
    // written past it.
    std::vector<std::string> texts(20, std::string(40, 'x'));
    std::vector<PopupMenuRow> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back({texts[static_cast<std::size_t>(i)].c_str(), static_cast<std::int8_t>(100 + i)});
    // Mask 0x4 is bit 2, item 2. The values 100 + i make the answer 102 show which row was taken.
    PopupMenuDesc p{20, 0, 0, 4, 0x4, 0, rows.data(), sj("題")}; // only item 2 enabled
    later(10, [](HWND m) {
        SelectMenuDesc probe{};
        probe.count = 20;
        probe.itemWidth = 4;
        // The probe's 0x20000000 is the same item 2 moved to bit 29. A title is set so the probe's
        // rows sit below a title row, as they do in the real menu.
        probe.mask = 0x20000000;
        probe.title = "";
        const POINT pt = itemPoint(probe, 2);
        clickClient(m, pt.x, pt.y);
    });
    EXPECT_EQ(trackPopupMenu(&p, nullptr), 102);
}

TEST_F(PopupTest, TrackMenuWithStatesPutsThePainterBack) {
    const PopupMenuRow rows[] = {{"a", 1}, {"b", 2}};
    PopupMenuDesc p{2, 0, 0, 4, 0x3, 0, rows, nullptr};
    const std::uint16_t white[] = {1};
    MenuDrawProc during = nullptr;
    later(10, [&](HWND m) {
        // The painter in place while the menu is up is recorded, then replaced with null.
        during = setMenuDrawProc(nullptr);
        clickClient(m, 2, 2, 1);
    });
    EXPECT_EQ(trackMenuWithStates(&p, nullptr, white, 1), -1);
    // While the menu is up a painter other than drawMenuItems is in place; once it closes,
    // drawMenuItems is back.
    EXPECT_NE(during, &drawMenuItems);
    EXPECT_EQ(setMenuDrawProc(nullptr), &drawMenuItems);
}

// ---- line menus ----

struct LineMenuFixture {
    // Two template spots per row, at x 0 and x 110, and one extra spot whose id is 500, at (10,
    // 250).
    HotSpot rowTemplate[2]{};
    HotSpot extra{};
    LineMenuDesc d{};

    // d points into this object's own spots, so a fixture must not be copied or moved while d is
    // in use.
    LineMenuFixture(int visible, int total, int first) {
        setHotSpot(&rowTemplate[0], 0, 0, 100, 16, 15, 0, 0, 0, 0);
        setHotSpot(&rowTemplate[1], 110, 0, 40, 16, 15, 0, 0, 0, 0);
        setHotSpot(&extra, 10, 250, 60, 18, 15, 500, 0, 0, 0);
        d.x = 20;
        d.y = 30;
        d.width = 240;
        d.height = 280;
        // Rows 20 high with a gap of 4 put each row 24 below the one before; the scroll spots sit
        // at x 200, from y 10.
        d.rowHeight = 20;
        d.rowGap = 4;
        d.visibleRows = static_cast<std::uint16_t>(visible);
        d.totalRows = static_cast<std::uint16_t>(total);
        d.firstRow = static_cast<std::uint16_t>(first);
        d.rowX = 8;
        d.firstRowY = 10;
        d.spotsPerRow = 2;
        d.rowTemplate = rowTemplate;
        d.scrollX = 200;
        d.scrollY = 10;
        d.extraCount = 1;
        d.extraSpots = &extra;
    }
};

TEST(LineMenuLayoutTest, RowsExtrasAndScrollSpots) {
    const struct {
        int visible, total, first;
        int count, firstAfter;
    } cases[] = {
        {8, 8, 3, 8 * 2 + 1, 0},     // fits: no scroll spots, first row 0
        {8, 9, 5, 8 * 2 + 1 + 3, 1}, // one row more: three scroll spots, 5 cut back to 1
        {8, 9, 1, 8 * 2 + 1 + 3, 1},
    };
    for (const auto& c : cases) {
        LineMenuFixture f(c.visible, c.total, c.first);
        HotSpot table[kLineMenuMaxSpots + 3]{};
        ListScrollState scroll{};
        // The answer is the spot count: visible rows × 2 row spots, then the extra spot, then
        // three scroll spots when not all rows fit. firstRow is pulled back to what can be shown:
        // with 9 rows and 8 visible the highest first row is 1, so 5 becomes 1; when all rows fit
        // it becomes 0.
        ASSERT_EQ(layoutLineMenu(&f.d, table, &scroll), c.count);
        EXPECT_EQ(f.d.firstRow, c.firstAfter);
        // Spot 3 is the second spot of row 1: rowX 8 plus template x 110, and firstRowY 10 plus
        // one row pitch of 24.
        EXPECT_EQ(table[3].left, 8 + 110);
        EXPECT_EQ(table[3].top, 10 + 24);
        EXPECT_EQ(table[3].id, 3);
        // The extra spot follows the 16 row spots and keeps its own id.
        EXPECT_EQ(table[16].id, 500);
        if (c.count > 17) {
            // The list is 8 rows of 20 with 7 gaps of 4, 188 pixels in all. The two buttons take
            // 16 each at its ends, leaving 156 for the track and for scroll.height.
            const int length = 8 * 20 + 7 * 4;
            EXPECT_EQ(table[17].id, kScrollUpSpot);
            EXPECT_EQ(table[18].top, 10 + 16);
            EXPECT_EQ(table[18].bottom, 10 + length - 17);
            EXPECT_EQ(table[19].id, kScrollDownSpot);
            EXPECT_EQ(table[19].bottom, 10 + length - 1);
            EXPECT_EQ(scroll.height, length - 32);
            EXPECT_EQ(scroll.top, 1);
        }
    }
}

TEST(LineMenuLayoutTest, AFullTableStillHasRoomForTheScrollSpots) {
    // 20 rows of 2 spots would need 40: whole rows up to 32 spots are kept, the extra spot is
    // reported, and the three scroll spots still fit behind them.
    LineMenuFixture f(20, 40, 0);
    HotSpot table[kLineMenuMaxSpots + 3]{};
    ListScrollState scroll{};
    const qorv::test::ExpectedErrorBoxes expected;
    const int n = layoutLineMenu(&f.d, table, &scroll);
    EXPECT_EQ(f.d.visibleRows, 16);
    // 35 is 32 row spots plus 3 scroll spots. The extra spot is not in the table, so the down
    // button sits at index 34.
    EXPECT_EQ(n, 32 + 3);
    EXPECT_EQ(table[34].id, kScrollDownSpot);
    EXPECT_EQ(qorv::test::shownBoxTexts().size(), 2u);
}

TEST_F(PopupTest, LineMenuChoosesRowsFromTheScrolledListAndExtras) {
    LineMenuFixture f(8, 12, 0);
    // The down button twice in quick succession (the second press comes as a double click):
    // first row 2.
    later(10, [&](HWND m) { clickClient(m, 205, 10 + 8 * 24 - 4 - 8); });
    // y = 10 + 8 × 24 − 4 − 8 = 190 falls inside the down button, which ends at 197; x 205 is
    // inside the scroll column at 200.
    later(13, [&](HWND m) { clickClient(m, 205, 10 + 8 * 24 - 4 - 8); });
    later(30, [&](HWND m) {
        clickClient(m, 8 + 115, 10 + 24 + 2); // the second spot of the second row shown
    });
    // After scrolling to 2, row 3 is the second row shown. Its second spot is numbered row ×
    // spotsPerRow + spot = 3 × 2 + 1 = 7.
    EXPECT_EQ(selectLineMenu(main_, &f.d, nullptr), (2 + 1) * 2 + 1);
    // The scrolled position stays in the description after the menu closes, and the next two runs
    // start from it.
    EXPECT_EQ(f.d.firstRow, 2);

    // (20, 255) is inside the extra spot at (10, 250), which answers its id, 500, rather than a
    // row number.
    later(10, [&](HWND m) { clickClient(m, 20, 255); });
    EXPECT_EQ(selectLineMenu(main_, &f.d, nullptr), 500);
    later(10, [&](HWND m) { clickClient(m, 2, 2, 1); });
    EXPECT_EQ(selectLineMenu(main_, &f.d, nullptr), -1);
    EXPECT_EQ(countPalWindows(), 0);
}

TEST_F(PopupTest, LineMenuPagesWhileTheButtonIsHeldOnTheTrack) {
    LineMenuFixture f(8, 40, 0);
    // The track runs from y 26 for 156 pixels; dragging down it with the button held keeps paging
    // to the pointer, up to the last page.
    later(10, [](HWND m) {
        using K = platform::InputEvent::Kind;
        // y 28 is just inside the top of the track and y 180 is near its foot; holding the button
        // there keeps paging toward the pointer.
        POINT down{205, 28}, held{205, 180};
        ClientToScreen(m, &down);
        ClientToScreen(m, &held);
        const std::uint64_t t = headless().now();
        headless().injectAt(t, {K::MouseDown, down.x, down.y, 0, 0, {}});
        headless().injectAt(t + 5, {K::MouseMove, held.x, held.y, 0, 0, {}});
        headless().injectAt(t + 10, {K::MouseUp, held.x, held.y, 0, 0, {}});
    });
    later(40, [](HWND m) { clickClient(m, 2, 2, 1); });
    EXPECT_EQ(selectLineMenu(main_, &f.d, nullptr), -1);
    // With 40 rows and 8 shown, 32 is the last possible first row.
    EXPECT_EQ(f.d.firstRow, 32);
}

TEST_F(PopupTest, LineMenuCallbackSeesEveryChoiceAndTheCancel) {
    static std::vector<int> calls;
    calls.clear();
    LineMenuFixture f(8, 8, 0);
    // With −1 for both, the window is placed by selectLineMenu itself; the check at the end finds
    // it centred.
    f.d.x = -1;
    f.d.y = -1;
    RECT r{};
    later(10, [&](HWND m) {
        GetWindowRect(m, &r);
        // (10, 12) lies in row 0's first spot, which is choice 0. The callback hears it and the
        // menu stays up.
        clickClient(m, 10, 12);
    });
    later(20, [](HWND m) { clickClient(m, 2, 2, 1); });
    const int result = selectLineMenu(main_, &f.d, [](HWND m, int choice, LineMenuDesc*) {
        calls.push_back(choice);
        // Only the cancel ends the menu, with code 0, so the answer is −1.
        if (choice == -1) EndDialog(m, 0);
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(calls, (std::vector<int>{0, -1}));
    // Centred on the main window.
    EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
}

// The keyboard's Escape at the menu that is up cancels it, as the right button does: the plain
// menu answers -1, a menu with a callback hears -1.
TEST_F(PopupTest, EscapeCancelsEveryKindOfPopupMenu) {
    // Key down and key up, 1 ms apart, counted from the moment the menu is up.
    const auto escape = [](HWND) {
        using K = platform::InputEvent::Kind;
        const std::uint64_t t = headless().now();
        headless().injectAt(t, {K::KeyDown, 0, 0, 0, VK_ESCAPE, {}});
        headless().injectAt(t + 1, {K::KeyUp, 0, 0, 0, VK_ESCAPE, {}});
    };
    const std::string items = packedItems(3);
    SelectMenuDesc d = menuOf(items, 3);
    later(10, escape);
    EXPECT_EQ(selectMenu(main_, &d, nullptr), -1);

    static std::vector<int> calls;
    calls.clear();
    later(10, escape);
    EXPECT_EQ(selectMenu(main_, &d,
                         [](HWND m, int item) {
                             calls.push_back(item);
                             // EndDialog(m, −1 + 1 = 0) makes the menu answer −1, by the same
                             // end-code-less-one rule that applies to picks.
                             EndDialog(m, item + 1);
                         }),
              -1);
    EXPECT_EQ(calls, std::vector<int>{-1});

    LineMenuFixture f(8, 12, 0);
    later(10, escape);
    EXPECT_EQ(selectLineMenu(main_, &f.d, nullptr), -1);
    EXPECT_EQ(countPalWindows(), 0);
    headless().clearScheduled(); // the last key's release
}

// Return at a line menu chooses the extra spot it names as its 決定, with a callback or without;
// a menu that names none, or whose 決定 is not laid out, takes no Return.
TEST_F(PopupTest, ReturnChoosesTheLineMenusDrawnDecide) {
    // Makes a scheduled action that presses and releases one virtual key, in the form later()
    // accepts.
    const auto key = [](int vk) {
        return [vk](HWND) {
            using K = platform::InputEvent::Kind;
            const std::uint64_t t = headless().now();
            headless().injectAt(t, {K::KeyDown, 0, 0, 0, vk, {}});
            headless().injectAt(t + 1, {K::KeyUp, 0, 0, 0, vk, {}});
        };
    };
    struct Case {
        const char* what;
        int acceptSpot;
        int extraCount;
        LineMenuCallback callback;
        int result;
    };
    // Ends the menu with choice + 1, so the menu answers the choice itself (500).
    const LineMenuCallback ending = [](HWND m, int choice, LineMenuDesc*) { EndDialog(m, choice + 1); };
    const Case cases[] = {
        {"the plain menu", 500, 1, nullptr, 500},
        {"with a callback", 500, 1, ending, 500},
        {"no 決定 named", -1, 1, nullptr, -1},
        {"the 決定 not laid out", 500, 0, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineMenuFixture f(8, 12, 0);
        // acceptSpot is the spot id that Return chooses; −1 names none.
        f.d.acceptSpot = c.acceptSpot;
        // With extraCount 0 the spot with id 500 is not in the table, so Return has nothing to
        // choose.
        f.d.extraCount = static_cast<std::uint16_t>(c.extraCount);
        later(10, key(VK_RETURN));
        later(20, key(VK_ESCAPE)); // when Return did nothing
        EXPECT_EQ(selectLineMenu(main_, &f.d, c.callback), c.result);
        // Drops this case's leftover key events so they cannot reach the next menu.
        headless().clearScheduled();
    }
    EXPECT_EQ(countPalWindows(), 0);
}

} // namespace
