// The text table parser on arbitrary bytes: every text handed out lies inside the table's block and
// ends with its NUL there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    TextTable table;
    if (!parseTextTable(file, table)) return 0;
    const auto* begin = reinterpret_cast<const char*>(table.block.data());
    const auto* end = begin + table.block.size();
    for (int k = -2; k < static_cast<int>(table.count) + 2; ++k) {
        const char* text = textTableEntry(table, k);
        if (text[0] == '\0') continue;
        if (text < begin || text >= end) std::abort();
        if (std::memchr(text, 0, static_cast<std::size_t>(end - text)) == nullptr) std::abort();
    }
    return 0;
}
