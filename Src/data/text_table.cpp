#include "data/text_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/scenario_record.h"
#include "platform/sys/cp932.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/state_resets.h"

namespace {

constexpr std::size_t kTextHeaderSize = 4;
// The scenario record's text file name field.
constexpr std::size_t kTextFileNameSize = 18;

TextTable gTextTable;
const StateReset kStateReset(ResetStage::Values, [] { freeTextTable(); });

std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void reportDamagedTable(const char* fileName) {
    reportDataFileError(fileName, sj("テキストファイルが壊れています"));
}

} // namespace

bool parseTextTable(std::span<const std::uint8_t> file, TextTable& out) {
    out = {};
    if (file.size() < kTextHeaderSize) return false;
    std::uint16_t count = readU16(file.data());
    std::uint16_t size = readU16(file.data() + 2);
    if (file.size() - kTextHeaderSize < size || std::size_t{count} * 2 > size) return false;
    out.count = count;
    out.block.assign(file.begin() + kTextHeaderSize, file.begin() + kTextHeaderSize + size);
    return true;
}

bool encodeTextTable(std::span<const std::string> texts, std::vector<std::uint8_t>& out) {
    out.clear();
    if (texts.size() > 0xFFFF) return false;
    std::size_t size = texts.size() * 2;
    for (const auto& t : texts) {
        if (t.find('\0') != std::string::npos) return false;
        size += t.size() + 1;
    }
    if (size > 0xFFFF) return false;
    out.reserve(kTextHeaderSize + size);
    auto put16 = [&out](std::size_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    put16(texts.size());
    put16(size);
    std::size_t offset = 0;
    for (const auto& t : texts) {
        put16(offset);
        offset += t.size() + 1;
    }
    for (const auto& t : texts) {
        out.insert(out.end(), t.begin(), t.end());
        out.push_back(0);
    }
    return true;
}

const char* textTableEntry(const TextTable& table, int k) {
    if (k < 0 || k >= table.count) return "";
    const std::size_t textsStart = std::size_t{table.count} * 2;
    const std::size_t at = textsStart + readU16(table.block.data() + 2 * static_cast<std::size_t>(k));
    if (at >= table.block.size()) return "";
    const auto* text = table.block.data() + at;
    if (std::memchr(text, 0, table.block.size() - at) == nullptr) return "";
    return reinterpret_cast<const char*>(text);
}

int loadTextTable(const char* fileName) {
    freeTextTable();
    if (fileName == nullptr || fileName[0] == '\0') return 0;
    HANDLE file = nullptr;
    // Only a quiet open comes back without a file (the disk box otherwise retries or ends the game).
    if (openDataFile(&file, fileName, 0) != 1) {
        reportUnopenedDataFile(fileName);
        return 0;
    }
    std::vector<std::uint8_t> bytes(kTextHeaderSize);
    DWORD got = readDataFile(file, bytes.data(), kTextHeaderSize);
    if (got == kTextHeaderSize) {
        std::uint16_t size = readU16(bytes.data() + 2);
        bytes.resize(kTextHeaderSize + size);
        got += readDataFile(file, bytes.data() + kTextHeaderSize, size);
    }
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    bytes.resize(std::min<std::size_t>(got, bytes.size()));
    if (!parseTextTable(bytes, gTextTable)) {
        reportDamagedTable(fileName);
        return 0;
    }
    return 1;
}

int loadTextTable() {
    // The name field may fill its whole width without a terminator.
    char name[kTextFileNameSize + 1] = {};
    std::memcpy(name, pgetSDtextFile(), kTextFileNameSize);
    return loadTextTable(name);
}

int checkScenarioTextTable() {
    char name[kTextFileNameSize + 1] = {};
    std::memcpy(name, pgetSDtextFile(), kTextFileNameSize);
    if (name[0] == '\0') return 1;
    TextTable kept = gTextTable;
    int read = 0;
    {
        // A pass that starts a game has held the file against the tree's manifest first, where one
        // that cannot be opened went to the disk error box. Gone or unopenable since, it is named
        // as every reader of the pass names such a file, and fails the pass.
        QuietDiskErrors quiet;
        read = loadTextTable(name);
    }
    gTextTable = std::move(kept);
    return read;
}

const char* getTextEntry(int k) {
    return textTableEntry(gTextTable, k);
}

void freeTextTable() {
    gTextTable = {};
}
