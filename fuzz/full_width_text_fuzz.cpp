// Any bytes, any target size: the bounded full-width conversion stays inside its target, ends it
// with a NUL and hands back whole double-byte characters only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/sys/cp932.h"
#include "shell/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t targetSize = data[0] % 64;
    const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);

    // Exactly targetSize bytes, so that the sanitizer sees any write past the end.
    std::vector<char> target(targetSize);
    const std::size_t written = convertStrFullWidth(std::span<char>(target), source);
    if (targetSize == 0) {
        if (written != 0) std::abort();
        return 0;
    }
    if (written >= targetSize || target[written] != '\0' || written % 2 != 0) std::abort();
    for (std::size_t i = 0; i < written; i += 2)
        if (!isCp932LeadByte(static_cast<unsigned char>(target[i]))) std::abort();
    return 0;
}
