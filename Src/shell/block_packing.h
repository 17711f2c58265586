// Packed blocks: a table block saved as its run-length code behind a length field, or raw when
// coding gains nothing (length 0). The block's size is known to both sides and never stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/win/types.h"

// Width of the length field in front of the packed bytes: u16 for most blocks, u32 for troop blocks
// (and for troop blocks of older saves, u16 again).
enum class BlockLength : std::uint8_t { U16 = 2, U32 = 4 };

constexpr std::uint32_t blockLengthBytes(BlockLength width) {
    return static_cast<std::uint32_t>(width);
}

// Writes the block to an open file (byte-form code, or a zero length field and the raw block) in
// one write. Blocks whose code would not fit a u16 length go raw. 1 on success; 0 when size is 0
// or block is null. Write failures are the plain file functions' (their box, retry or end).
[[nodiscard]] int saveBlock(HANDLE file, const void* block, std::uint32_t size, BlockLength width);

// Reads a block written by saveBlock into block (size bytes). 1 on success. 0 when the stored block
// is damaged: a length that no packed form of this block can have, a short read, a code that does
// not give exactly size bytes. On 0 the block keeps what it held before.
[[nodiscard]] int loadBlock(HANDLE file, void* block, std::uint32_t size, BlockLength width);

// Bytes saveBlock would write for this block: the length field plus the packed length, or plus
// size when packing gains nothing. Used by the save's free-space check.
std::uint32_t packedBlockSize(const void* block, std::uint32_t size, BlockLength width);

// In-memory forms, for tools and tests.
// The framed block: length field (little-endian) then the packed bytes or the raw block.
std::vector<std::uint8_t> packBlock(std::span<const std::uint8_t> block, BlockLength width);

// Parses one framed block from the start of bytes into block (whose size is the block size).
// Returns the number of bytes of `bytes` the framed block took, or 0 when it is damaged or
// truncated; on 0 block is left unchanged.
[[nodiscard]] std::size_t unpackBlock(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> block,
                                      BlockLength width);
