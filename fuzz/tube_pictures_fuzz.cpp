// The table of a submarine picture's bow and stern tubes, damaged anywhere: a table the reader
// takes writes back to the same bytes, and every picture it gives names a shape of the table and
// lies with its top-left inside the grid, so that the record and the drawing never index past them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "shipyard/tube_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const BYTE> bytes(data, size);
    TubePictures table;
    if (!readTubePictures(bytes, table)) return 0;
    const std::vector<BYTE> written = writeTubePictures(table);
    if (written.size() != size || !std::equal(written.begin(), written.end(), bytes.begin())) std::abort();
    for (int hull = 0; hull < 256; ++hull)
        for (int step = 0; step < 256; ++step)
            for (const bool fore : {true, false}) {
                const auto t = tubePicture(table, static_cast<BYTE>(hull), static_cast<BYTE>(step), fore);
                if (!t) continue;
                if (t->shape >= kShapeRows || t->place.x >= kGridLength || t->place.y >= kGridRows)
                    std::abort();
            }
    return 0;
}
