// Input scripts come from files a person writes: any bytes must parse or fail with a line number,
// never crash. Palette file bytes go through the same kind of check.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/backend/script_runner.h"
#include "shell/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::ScriptStep> steps;
    platform::ScriptError error;
    if (!platform::parseScript(text, steps, error) && (error.line < 1 || error.message.empty()))
        __builtin_trap();
    std::span<const std::uint8_t> bytes(data, size);
    if (checkPaletteFile(bytes).empty()) readPaletteColours(bytes);
    return 0;
}
