// The run-length decoder on arbitrary code: it must stay inside its input and its limit in both
// forms, and the coder must give back whatever it packed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/run_length.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the output limit; the rest is the code.
    const std::size_t limit = static_cast<std::size_t>(data[0] | (data[1] << 8)) % 8192;
    const std::uint8_t* code = data + 2;
    const std::size_t codeSize = size - 2;
    // Exact-size heap copies so that the sanitizer sees any read or write past them.
    std::vector<std::uint8_t> in(code, code + codeSize);
    for (int mode : {kRunLengthBytes, kRunLengthWords}) {
        std::vector<std::uint8_t> out(limit);
        int units = unpackRunLengthLimited(out.data(), in.data(), mode, static_cast<int>(in.size()),
                                           static_cast<int>(limit));
        std::size_t unit = mode == kRunLengthWords ? 2 : 1;
        if (units < 0 || static_cast<std::size_t>(units) * unit > limit) std::abort();
        RunLengthDecoded d = decodeRunLength(out, in, mode);
        if (d.units != static_cast<std::size_t>(units) || d.consumed > in.size() / unit) std::abort();
    }
    for (int mode : {kRunLengthBytes, kRunLengthWords}) {
        std::vector<std::uint8_t> packed(in.size());
        std::size_t n = encodeRunLength(packed, in, mode);
        if (n == 0) {
            if (!in.empty() && std::memcmp(packed.data(), in.data(), in.size()) != 0) std::abort();
            continue;
        }
        if (n >= in.size()) std::abort();
        packed.resize(n);
        std::vector<std::uint8_t> back(in.size());
        RunLengthDecoded d = decodeRunLength(back, packed, mode);
        if (d.truncated || back != in) std::abort();
    }
    return 0;
}
