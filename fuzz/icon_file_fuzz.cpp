// The icon and cursor reader on arbitrary bytes: a picture it accepts is consistent (its size, its
// pixels and a hot spot inside it), and written out again by our own writer it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/gdi/icon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (auto kind : {platform::IconFileKind::Icon, platform::IconFileKind::Cursor}) {
        const auto picture = platform::readIconFile(std::span(data, size), kind);
        if (!picture) continue;
        const auto& p = *picture;
        if (p.width < 1 || p.width > 256 || p.height < 1 || p.height > 256) std::abort();
        if (p.argb.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
            std::abort();
        if (p.hotX < 0 || p.hotX >= p.width || p.hotY < 0 || p.hotY >= p.height) std::abort();
        const auto again = platform::readIconFile(platform::writeIconFile(kind, p), kind);
        if (!again || again->argb != p.argb || again->hotX != p.hotX || again->hotY != p.hotY) std::abort();
    }
    return 0;
}
