// Resources by number from the data tree: the bitmap, cursors and icon the content build makes
// load with their sizes and hot spots; a number with no file, a missing data tree, a damaged file
// and the null instance give null. Also the icon file format read back after writing, and refused
// when damaged.
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gdi/objects.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "support/env_guard.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using platform::IconFileKind;
using platform::IconPicture;

// A non-null instance handle, passed where the game's own resources are meant; the null instance
// must find none of them.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});

// One resource to load: its number, whether it is loaded as a cursor, and the hot spot expected.
struct IconCase {
    int id;
    bool cursor;
    DWORD hotX;
    DWORD hotY;
};

TEST(ResourcesTest, TheBuiltBitmapCursorsAndIconLoadWithTheirSizesAndHotSpots) {
    HBITMAP bar = LoadBitmapA(kInstance, MAKEINTRESOURCEA(211));
    ASSERT_NE(bar, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectA(bar, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 704);
    EXPECT_EQ(info.bmHeight, 16);
    EXPECT_EQ(info.bmBitsPixel, 8);
    EXPECT_TRUE(DeleteObject(bar));

    for (const IconCase& c :
         {IconCase{216, true, 0, 0}, IconCase{217, true, 15, 16}, IconCase{220, false, 16, 16}}) {
        SCOPED_TRACE(c.id);
        HICON icon = c.cursor ? reinterpret_cast<HICON>(LoadCursorA(kInstance, MAKEINTRESOURCEA(c.id)))
                              : LoadIconA(kInstance, MAKEINTRESOURCEA(c.id));
        ASSERT_NE(icon, nullptr);
        // A resource loaded again is the same one.
        EXPECT_EQ(icon, c.cursor ? reinterpret_cast<HICON>(LoadCursorA(kInstance, MAKEINTRESOURCEA(c.id)))
                                 : LoadIconA(kInstance, MAKEINTRESOURCEA(c.id)));
        ICONINFO ii{};
        ASSERT_TRUE(GetIconInfo(icon, &ii));
        EXPECT_EQ(ii.fIcon, c.cursor ? FALSE : TRUE);
        EXPECT_EQ(ii.xHotspot, c.hotX);
        EXPECT_EQ(ii.yHotspot, c.hotY);
        BITMAP colour{};
        ASSERT_NE(GetObjectA(ii.hbmColor, sizeof colour, &colour), 0);
        EXPECT_EQ(colour.bmWidth, 32);
        EXPECT_EQ(colour.bmHeight, 32);
        // The picture has both see-through and drawn pixels, and the cursor's tip is drawn.
        const IconPicture* p = platform::iconPicture(icon);
        ASSERT_NE(p, nullptr);
        int clear = 0;
        for (std::uint32_t px : p->argb)
            clear += (px >> 24) == 0 ? 1 : 0;
        EXPECT_GT(clear, 0);
        EXPECT_LT(clear, 32 * 32);
        if (c.cursor) {
            // The hot spot pixel must be drawn, the cursor lookup must give the same picture, and
            // a loaded cursor is not one of the system's own, so its id is 0.
            EXPECT_NE(p->at(p->hotX, p->hotY) >> 24, 0u);
            EXPECT_EQ(platform::cursorPicture(reinterpret_cast<HCURSOR>(icon)), p);
            EXPECT_EQ(platform::systemCursorId(reinterpret_cast<HCURSOR>(icon)), 0);
        }
        // GetIconInfo gives the caller its own colour and mask bitmaps, which are deleted here.
        EXPECT_TRUE(DeleteObject(ii.hbmColor));
        EXPECT_TRUE(DeleteObject(ii.hbmMask));
    }
}

TEST(ResourcesTest, AnUnknownNumberAMissingTreeADamagedFileAndTheNullInstanceGiveNull) {
    auto expectNone = [](HINSTANCE instance, int id) {
        EXPECT_EQ(LoadBitmapA(instance, MAKEINTRESOURCEA(id)), nullptr);
        EXPECT_EQ(LoadCursorA(instance, MAKEINTRESOURCEA(id)), nullptr);
        EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(id)), nullptr);
    };
    {
        SCOPED_TRACE("unknown number");
        expectNone(kInstance, 4321);
    }
    {
        SCOPED_TRACE("null instance");
        expectNone(nullptr, 211);
        expectNone(nullptr, 220);
        // The null instance still names the system's own cursors.
        EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    }
    // Only numbered resources are found, so a string name gives null.
    EXPECT_EQ(LoadBitmapA(kInstance, "NAMED"), nullptr);

    const fs::path empty = qorv::test::makeScratchDir("resources_missing");
    {
        SCOPED_TRACE("missing data tree");
        // QORV_SRCPATH names the data tree; an empty folder has no res files.
        qorv::test::EnvGuard src("QORV_SRCPATH", empty.c_str());
        expectNone(kInstance, 211);
        expectNone(kInstance, 216);
        expectNone(kInstance, 220);
    }

    const fs::path damaged = qorv::test::makeScratchDir("resources_damaged");
    // Resources live in the data tree as res/<number>.<ext>; damaged copies go into a scratch tree
    // instead.
    const std::string bmp = qorv::test::readFileBytes(fs::path(std::getenv("QORV_SRCPATH")) / "res/211.bmp");
    const std::string cur = qorv::test::readFileBytes(fs::path(std::getenv("QORV_SRCPATH")) / "res/216.cur");
    ASSERT_GT(bmp.size(), 1000u);
    qorv::test::writeFileBytes(damaged / "res/211.bmp", bmp.substr(0, bmp.size() / 2));
    qorv::test::writeFileBytes(damaged / "res/216.cur", cur.substr(0, 30));
    // The cursor file is given the icon's name, and loading it as an icon must fail on the kind
    // alone.
    qorv::test::writeFileBytes(damaged / "res/220.ico", cur); // a cursor is not an icon
    {
        SCOPED_TRACE("damaged files");
        qorv::test::EnvGuard src("QORV_SRCPATH", damaged.c_str());
        const std::size_t objects = platform::gdi::liveObjectCount();
        EXPECT_EQ(LoadBitmapA(kInstance, MAKEINTRESOURCEA(211)), nullptr);
        EXPECT_EQ(LoadCursorA(kInstance, MAKEINTRESOURCEA(216)), nullptr);
        EXPECT_EQ(LoadIconA(kInstance, MAKEINTRESOURCEA(220)), nullptr);
        // Failed loads must leave no GDI object behind.
        EXPECT_EQ(platform::gdi::liveObjectCount(), objects);
    }
}

// Pixels where (x + y) % 3 == 0 are fully clear and the rest opaque with varying colour. For
// example (0,0) is clear and (1,0) is 0xFF000007, so every picture holds both kinds of pixel.
IconPicture checkerPicture(int width, int height, int hotX, int hotY) {
    IconPicture p;
    p.width = width;
    p.height = height;
    p.hotX = hotX;
    p.hotY = hotY;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.argb.push_back((x + y) % 3 == 0 ? 0u
                                              : 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y * 1000));
    return p;
}

TEST(IconFileTest, APictureComesBackAsWrittenAndAnIconsHotSpotIsItsCentre) {
    const IconPicture cursor = checkerPicture(17, 9, 16, 8);
    const auto bytes = platform::writeIconFile(IconFileKind::Cursor, cursor);
    const auto back = platform::readIconFile(bytes, IconFileKind::Cursor);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 17);
    EXPECT_EQ(back->height, 9);
    EXPECT_EQ(back->hotX, 16);
    EXPECT_EQ(back->hotY, 8);
    EXPECT_EQ(back->argb, cursor.argb);
    // The file records its kind, so a cursor file read as an icon is refused.
    EXPECT_FALSE(platform::readIconFile(bytes, IconFileKind::Icon).has_value());

    const auto icon = platform::readIconFile(
        platform::writeIconFile(IconFileKind::Icon, checkerPicture(32, 32, 3, 3)), IconFileKind::Icon);
    ASSERT_TRUE(icon.has_value());
    // An icon's hot spot is not kept; it reads back as the centre, 16,16 for 32×32.
    EXPECT_EQ(icon->hotX, 16);
    EXPECT_EQ(icon->hotY, 16);

    // A picture 257 pixels wide, or one with fewer pixels than width × height, gives no bytes.
    EXPECT_TRUE(platform::writeIconFile(IconFileKind::Icon, checkerPicture(257, 4, 0, 0)).empty());
    IconPicture short_ = checkerPicture(4, 4, 0, 0);
    short_.argb.pop_back();
    EXPECT_TRUE(platform::writeIconFile(IconFileKind::Icon, short_).empty());
}

TEST(IconFileTest, DamagedFilesAreRefused) {
    const auto good = platform::writeIconFile(IconFileKind::Cursor, checkerPicture(8, 8, 2, 2));
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        std::size_t cut; // keep this many bytes; 0 keeps all
    };
    // The offsets assume the well-known ICO/CUR layout: a 6-byte header with the image count at 4,
    // and a 16-byte entry from 6 (hot spot x at 10, image size at 14, image offset at 18). The
    // bitmap header follows at 22, with width at +4, doubled height at +8, bit count at +14,
    // compression at +16 and colours used at +32. Setting the hot spot x to 8 puts it past an
    // 8-pixel width.
    const Damage cases[] = {
        {"cut inside the directory", 0, 0, 10},
        {"cut inside the pixels", 0, 0, 100},
        {"no images", 4, 0, 0},
        {"image offset past the end", 19, 0x7F, 0},
        {"image size past the end", 15, 0x7F, 0},
        {"hot spot outside", 10, 8, 0},
        {"zero width", 22 + 4, 0, 0},
        {"odd double height", 22 + 8, 15, 0},
        {"bad bit count", 22 + 14, 7, 0},
        {"compressed", 22 + 16, 1, 0},
        {"colour count past the bit count", 22 + 32, 1, 0},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        auto bytes = good;
        // A nonzero cut truncates the file; otherwise one byte is overwritten.
        if (d.cut != 0)
            bytes.resize(d.cut);
        else
            bytes[d.at] = d.value;
        EXPECT_FALSE(platform::readIconFile(bytes, IconFileKind::Cursor).has_value());
    }
}

} // namespace
