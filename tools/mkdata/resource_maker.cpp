// The program's numbered resources, "res/<number>.<kind>" under srcpath: the command bar's
// pictograms (211.bmp), the pointer and drag-hand cursors (216.cur, 217.cur) and the game's icon
// (220.ico), each drawn as a character picture in content/resources/.
#include <charconv>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "content_registry.h"
#include "game_palette.h"
#include "platform/gdi/icon_file.h"

namespace {

// A colour key's meaning: an RGB value, or fully transparent, in which case rgb stays 0 and is not
// used.
struct ArtColour {
    std::uint32_t rgb = 0;
    bool transparent = false;
};

// One parsed art file: size from the "size" line, a hot spot left at -1 unless a "hotspot" line
// sets it, colours by key character, and each picture's rows in order.
struct ArtFile {
    int width = 0;
    int height = 0;
    int hotX = -1;
    int hotY = -1;
    std::map<char, ArtColour> colours;
    std::vector<std::vector<std::string>> pictures; // rows of characters
};

// True only when the whole text is a decimal int, so "12x" and an empty string both fail.
bool parseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Reads resources/<source> line by line, with every failure reported with its line number. After a
// "picture" line, the next height lines are taken as rows as they stand, so a blank or '#' line
// there counts as a row rather than a comment.
bool readArt(mkdata::ContentContext& ctx, const char* source, ArtFile& art) {
    mkdata::Bytes bytes;
    if (!ctx.readSource(std::string("resources/") + source, bytes)) return false;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        return ctx.fail(std::string(source) + " line " + std::to_string(lineNo) + ": " + why);
    };
    std::vector<std::string>* picture = nullptr;
    while (std::getline(in, line)) {
        ++lineNo;
        // Colours must be declared before a row uses them, since each row character is checked
        // against the keys known at that point.
        if (picture != nullptr && static_cast<int>(picture->size()) < art.height) {
            if (static_cast<int>(line.size()) != art.width)
                return bad("a picture row must be " + std::to_string(art.width) + " characters");
            for (char c : line)
                if (!art.colours.count(c)) return bad(std::string("no colour for '") + c + "'");
            picture->push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "size") {
            std::string w, h;
            words >> w >> h;
            if (!parseInt(w, art.width) || !parseInt(h, art.height) || art.width < 1 || art.height < 1 ||
                art.width > 256 || art.height > 256)
                return bad("size needs a width and a height of 1 to 256");
        } else if (word == "colour") {
            std::string key, value;
            words >> key >> value;
            ArtColour colour;
            if (value == "transparent") {
                colour.transparent = true;
            } else {
                const auto [end, ec] =
                    std::from_chars(value.data(), value.data() + value.size(), colour.rgb, 16);
                // Exactly six hex digits, so "FF8000" gives 0xFF8000, while "FFF" or "0FF8000"
                // fail.
                if (ec != std::errc{} || end != value.data() + value.size() || value.size() != 6)
                    return bad("a colour is RRGGBB or transparent");
            }
            // A repeated key replaces the colour given earlier.
            if (key.size() != 1) return bad("a colour key is one character");
            art.colours[key[0]] = colour;
        } else if (word == "hotspot") {
            std::string x, y;
            words >> x >> y;
            // The range is not checked here; makeIconFile checks it for cursors only.
            if (!parseInt(x, art.hotX) || !parseInt(y, art.hotY)) return bad("hotspot needs x and y");
        } else if (word == "picture") {
            // A width of 0 means no valid size line has been read yet.
            if (art.width == 0) return bad("size must come before the first picture");
            art.pictures.emplace_back();
            picture = &art.pictures.back();
        } else {
            return bad("unknown line");
        }
    }
    // A file that ends inside a picture fails, including a "picture" line with no rows after it.
    if (picture != nullptr && static_cast<int>(picture->size()) < art.height)
        return bad("the last picture is cut short");
    return true;
}

// Lays the 22 pictures side by side in one 704 × 16 sheet. Picture k takes columns k*32 to
// k*32+31, so x = 5 in picture 3 lands at column 101.
bool makeBarPictograms(mkdata::ContentContext& ctx) {
    constexpr int kCount = 22;
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    ArtFile art;
    if (!readArt(ctx, "command_bar.txt", art)) return false;
    if (art.width != 32 || art.height != 16 || art.pictures.size() != kCount)
        return ctx.fail("command_bar.txt: 22 pictures of 32 × 16 are needed");
    mkdata::Canvas sheet(palette, art.width * kCount, art.height);
    for (int k = 0; k < kCount; ++k) {
        for (int y = 0; y < art.height; ++y) {
            for (int x = 0; x < art.width; ++x) {
                // The lookup always finds a declared colour, because readArt rejected any row
                // character without one.
                const ArtColour& c =
                    art.colours[art.pictures[static_cast<std::size_t>(k)][static_cast<std::size_t>(y)]
                                            [static_cast<std::size_t>(x)]];
                // Only colours are written to the sheet, so a transparent key fails the whole
                // sheet.
                if (c.transparent)
                    return ctx.fail("command_bar.txt: the pictograms have no transparent colour");
                sheet.set(k * art.width + x, y, c.rgb);
            }
        }
    }
    return ctx.writeFile(ctx.outputDir() / "res" / "211.bmp", sheet.bmp());
}

// Turns the single 32 × 32 picture into ARGB pixels in row order, top row first, and writes it as
// a cursor or icon file.
bool makeIconFile(mkdata::ContentContext& ctx, const char* source, const char* target,
                  platform::IconFileKind kind) {
    ArtFile art;
    if (!readArt(ctx, source, art)) return false;
    if (art.width != 32 || art.height != 32 || art.pictures.size() != 1)
        return ctx.fail(std::string(source) + ": one picture of 32 × 32 is needed");
    const bool cursor = kind == platform::IconFileKind::Cursor;
    if (cursor && (art.hotX < 0 || art.hotX >= 32 || art.hotY < 0 || art.hotY >= 32))
        return ctx.fail(std::string(source) + ": a cursor needs a hot spot inside it");
    platform::IconPicture picture;
    picture.width = art.width;
    picture.height = art.height;
    // An icon gets hot spot 0, 0 whatever the art file says.
    picture.hotX = cursor ? art.hotX : 0;
    picture.hotY = cursor ? art.hotY : 0;
    for (const std::string& row : art.pictures[0]) {
        for (char ch : row) {
            const ArtColour& c = art.colours[ch];
            // Transparent becomes 0 (alpha 0); any other colour gets alpha FF, so 0x336699 becomes
            // 0xFF336699.
            picture.argb.push_back(c.transparent ? 0u : 0xFF000000u | c.rgb);
        }
    }
    return ctx.writeFile(ctx.outputDir() / "res" / target, platform::writeIconFile(kind, picture));
}

// Each call comes before "&& ok", so every file is still attempted after an earlier failure; the
// result is true only if all four succeed.
bool makeResources(mkdata::ContentContext& ctx) {
    bool ok = makeBarPictograms(ctx);
    ok = makeIconFile(ctx, "pointer.txt", "216.cur", platform::IconFileKind::Cursor) && ok;
    ok = makeIconFile(ctx, "drag_hand.txt", "217.cur", platform::IconFileKind::Cursor) && ok;
    ok = makeIconFile(ctx, "game_icon.txt", "220.ico", platform::IconFileKind::Icon) && ok;
    return ok;
}

} // namespace

// Registers makeResources as the content maker named resources.
QORV_CONTENT_MAKER(resources, makeResources);
