// The module that a registration made at start-up (a state reset's, a hook point's) names.
#pragma once

#include <string_view>

// The registering source's path below Src/ (the whole path for a file elsewhere).
inline std::string_view registeringModule(std::string_view file) {
    const std::size_t src = file.rfind("Src/");
    return src == std::string_view::npos ? file : file.substr(src + 4);
}
