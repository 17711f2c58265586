// The desktop's pictures of the game: its icon (resource 220, res/220.ico) enlarged by whole steps,
// each pixel a square, to the sizes the desktop's icon theme asks for, as PNG files in
// icons/hicolor/<n>x<n>/apps/qorv.png. The install copies that folder into share/icons.
#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "content_registry.h"
#include "platform/gdi/icon_file.h"
#include "platform/gdi/png_export.h"

namespace {

constexpr std::array kSizes{32, 256};

bool makeDesktopIcons(mkdata::ContentContext& ctx) {
    mkdata::Bytes bytes;
    std::error_code ec;
    if (!ctx.readSource(std::filesystem::absolute(ctx.outputDir() / "res" / "220.ico", ec), bytes))
        return false;
    const auto icon = platform::readIconFile(bytes, platform::IconFileKind::Icon);
    if (!icon || icon->width != icon->height) return ctx.fail("res/220.ico is not a square icon");
    bool ok = true;
    for (int size : kSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        if (size % icon->width != 0) {
            ok = ctx.fail("the icon's " + std::to_string(icon->width) + " pixels do not divide " + name);
            continue;
        }
        const int step = size / icon->width;
        std::vector<std::uint32_t> argb;
        argb.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                argb.push_back(icon->at(x / step, y / step));
        const auto png = platform::encodeArgbPng(size, size, argb);
        if (png.empty()) {
            ok = ctx.fail("cannot encode the " + name + " icon");
            continue;
        }
        ok =
            ctx.writeFile(
                ctx.outputDir() / mkdata::kDesktopIconFolder / "hicolor" / name / "apps" / "qorv.png", png) &&
            ok;
    }
    return ok;
}

} // namespace

// It reads the icon the resources maker writes.
QORV_CONTENT_MAKER(desktopicons, makeDesktopIcons, "resources");
