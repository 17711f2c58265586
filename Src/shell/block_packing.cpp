#include "shell/block_packing.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "shell/data_files.h"
#include "shell/run_length.h"

namespace {

std::uint32_t maxLength(BlockLength width) {
    return width == BlockLength::U16 ? 0xFFFFu : 0xFFFFFFFFu;
}

void putLength(std::uint8_t* p, std::uint32_t length, BlockLength width) {
    for (std::uint32_t i = 0; i < blockLengthBytes(width); ++i)
        p[i] = static_cast<std::uint8_t>(length >> (8 * i));
}

std::uint32_t getLength(const std::uint8_t* p, BlockLength width) {
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < blockLengthBytes(width); ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

// The framed block: the length field, then the code; the code is empty when the block goes raw.
// A code too long for a u16 field (blocks beyond 64 KB) is also stored raw, rather than cut.
std::vector<std::uint8_t> frameBlock(std::span<const std::uint8_t> block, BlockLength width, bool withRaw) {
    const std::uint32_t head = blockLengthBytes(width);
    std::vector<std::uint8_t> out(head + block.size());
    std::size_t packed = encodeRunLength(std::span(out).subspan(head), block, kRunLengthBytes);
    if (packed > maxLength(width)) packed = 0;
    putLength(out.data(), static_cast<std::uint32_t>(packed), width);
    if (packed != 0)
        out.resize(head + packed);
    else if (withRaw)
        std::copy(block.begin(), block.end(), out.begin() + head);
    else
        out.resize(head);
    return out;
}

// Checks a stored length against the block and decodes code into a scratch copy, so that a damaged
// block leaves the table as it was. True when the code gives exactly the block.
bool decodeBlock(std::span<const std::uint8_t> code, std::span<std::uint8_t> block) {
    // A packed form is always shorter than its block; anything else is not one.
    if (code.empty() || code.size() >= block.size()) return false;
    std::vector<std::uint8_t> scratch(block.size());
    RunLengthDecoded d = decodeRunLength(scratch, code, kRunLengthBytes);
    if (d.truncated || d.units != block.size() || d.consumed != code.size()) return false;
    std::copy(scratch.begin(), scratch.end(), block.begin());
    return true;
}

} // namespace

std::vector<std::uint8_t> packBlock(std::span<const std::uint8_t> block, BlockLength width) {
    return frameBlock(block, width, true);
}

std::size_t unpackBlock(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> block,
                        BlockLength width) {
    const std::uint32_t head = blockLengthBytes(width);
    if (block.empty() || bytes.size() < head) return 0;
    std::uint32_t length = getLength(bytes.data(), width);
    if (length == 0) {
        if (bytes.size() - head < block.size()) return 0;
        std::copy_n(bytes.begin() + head, block.size(), block.begin());
        return head + block.size();
    }
    if (length >= block.size() || bytes.size() - head < length) return 0;
    if (!decodeBlock(bytes.subspan(head, length), block)) return 0;
    return head + length;
}

std::uint32_t packedBlockSize(const void* block, std::uint32_t size, BlockLength width) {
    if (block == nullptr || size == 0) return blockLengthBytes(width);
    std::vector<std::uint8_t> framed =
        frameBlock({static_cast<const std::uint8_t*>(block), size}, width, false);
    std::uint32_t length = getLength(framed.data(), width);
    return blockLengthBytes(width) + (length != 0 ? length : size);
}

int saveBlock(HANDLE file, const void* block, std::uint32_t size, BlockLength width) {
    if (block == nullptr || size == 0) return 0;
    std::vector<std::uint8_t> framed = packBlock({static_cast<const std::uint8_t*>(block), size}, width);
    return writeDataFile(file, framed.data(), static_cast<DWORD>(framed.size()));
}

int loadBlock(HANDLE file, void* block, std::uint32_t size, BlockLength width) {
    if (block == nullptr || size == 0) return 0;
    std::uint8_t head[4] = {};
    const std::uint32_t headSize = blockLengthBytes(width);
    if (readDataFile(file, head, headSize) != headSize) return 0;
    const std::uint32_t length = getLength(head, width);
    std::span<std::uint8_t> target(static_cast<std::uint8_t*>(block), size);
    if (length == 0) {
        // Read aside first so that a short file leaves the table whole.
        std::vector<std::uint8_t> raw(size);
        if (readDataFile(file, raw.data(), size) != size) return 0;
        std::copy(raw.begin(), raw.end(), target.begin());
        return 1;
    }
    if (length >= size) return 0;
    std::vector<std::uint8_t> code(length);
    if (readDataFile(file, code.data(), length) != length) return 0;
    return decodeBlock(code, target) ? 1 : 0;
}
