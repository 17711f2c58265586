// The container reader on arbitrary bytes: every entry either decodes to exactly its size or is an
// error, without reading outside the file or allocating past the size limit; and whatever the
// encoder writes reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/reder_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    std::uint16_t count = 0;
    if (parseRederHeader(file, count) == RederError::None) {
        for (int n = -1; n <= static_cast<int>(count) && n < 64; ++n) {
            std::vector<std::uint8_t> out;
            RederDirEntry entry;
            RederError dirError = readRederDirEntry(file, n, entry);
            RederError error = decodeRederEntry(file, n, out);
            if (error == RederError::None &&
                (dirError != RederError::None || out.size() != entry.unpackedSize))
                std::abort();
            if (error != RederError::None && !out.empty()) std::abort();
        }
    }
    // Split the input into up to four entries and round-trip them through the encoder.
    std::vector<std::vector<std::uint8_t>> entries;
    std::size_t at = 0;
    for (int k = 0; k < 4 && at < size; ++k) {
        std::size_t len = (data[at] * 37u) % (size - at + 1);
        entries.emplace_back(data + at, data + at + len);
        at += len + 1;
    }
    std::vector<std::uint8_t> packed;
    if (encodeRederArchive(entries, packed) != RederError::None) std::abort();
    for (std::size_t n = 0; n < entries.size(); ++n) {
        std::vector<std::uint8_t> out;
        if (decodeRederEntry(packed, static_cast<int>(n), out) != RederError::None || out != entries[n])
            std::abort();
    }
    return 0;
}
