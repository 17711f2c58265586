/*
 * Keeps every major power's block back to back in one ModuleTable, power c's block starting at c ×
 * blockSize, and moves those blocks to and from a file as packed u16-length blocks. It also holds
 * the u16 scouted-by bit field and the speed and scouting arithmetic that fleets and squadrons
 * share.
 */
#include "data/force_records.h"

#include <algorithm>
#include <vector>

#include "shell/block_packing.h"

int loadPowerBlocks(ModuleTable& table, HANDLE file, std::uint32_t blockSize) {
    if (!table.allocated()) return 0;
    // The copy starts as the current bytes and each block is read into its place in it; the table
    // is written only after all five blocks read, so an early return leaves it untouched.
    std::vector<BYTE> blocks(table.bytes().begin(), table.bytes().end());
    for (WORD c = 0; c < kMajorPowerCount; ++c)
        if (loadBlock(file, blocks.data() + c * blockSize, blockSize, BlockLength::U16) == 0) return 0;
    std::ranges::copy(blocks, table.data());
    return 1;
}

int savePowerBlocks(const ModuleTable& table, HANDLE file, std::uint32_t blockSize) {
    if (!table.allocated()) return 0;
    // Saving stops at the first block that fails, with the earlier blocks already written to the
    // file.
    for (WORD c = 0; c < kMajorPowerCount; ++c)
        if (saveBlock(file, table.data() + c * blockSize, blockSize, BlockLength::U16) == 0) return 0;
    return 1;
}

std::uint32_t sizePowerBlocks(const ModuleTable& table, std::uint32_t blockSize) {
    if (!table.allocated()) return 0;
    std::uint32_t total = 0;
    for (WORD c = 0; c < kMajorPowerCount; ++c)
        total += packedBlockSize(table.data() + c * blockSize, blockSize, BlockLength::U16);
    return total;
}

void snapPowerBlock(ModuleTable& table, WORD country, int mode, int restore, std::uint32_t blockSize) {
    if (!table.allocated()) return;
    // Only mode 1 is limited to one power's block, by its offset and size; other modes act on the
    // whole snapshot.
    if (mode != 1)
        table.snap(mode, restore);
    else if (country < kMajorPowerCount)
        table.snap(1, 0, country * blockSize, blockSize);
    else
        table.snap(0, 0);
}

namespace {

WORD observerBit(WORD observer) {
    // Observers 16 and up map to no bit, so setting or clearing them leaves the field as it was
    // and testing them gives false.
    return observer < 16 ? static_cast<WORD>(1u << observer) : 0;
}

} // namespace

void setObserverBit(BYTE* field, WORD observer, bool on) {
    const WORD bits = loadLe16(field);
    storeLe16(field, static_cast<WORD>(on ? bits | observerBit(observer) : bits & ~observerBit(observer)));
}

bool observerBitSet(const BYTE* field, WORD observer) {
    return (loadLe16(field) & observerBit(observer)) != 0;
}

WORD speedOfType(WORD maxSpeed, BYTE type) {
    switch (type) {
    case 1:
        // Cruise keeps six tenths and slow a quarter, both rounded down: a maximum of 30 gives 18
        // at cruise and 7 at slow.
        return static_cast<WORD>(maxSpeed * 6 / 10);
    case 2:
        return static_cast<WORD>(maxSpeed / 4);
    case 3:
        return 0;
    default:
        return maxSpeed;
    }
}

std::uint32_t speedOfStateBits(std::uint32_t speed, WORD bits) {
    // The bits are tested from 0x4000 down, so a word holding both 0x4000 and 0x1000 gives the
    // cruise share, not 0.
    if ((bits & 0x4000) != 0) return speed * 6 / 10;
    if ((bits & 0x2000) != 0) return speed / 4;
    if ((bits & 0x1000) != 0) return 0;
    return speed;
}

WORD cruiseSpeedOf(WORD speed, BYTE method) {
    // A day's distance is worked in a 16-bit value, as the movement code expects.
    const auto d = static_cast<WORD>(speed * 24);
    int v = d;
    switch (method) {
    case 0:
        v = d * 6 / 10;
        break;
    case 1:
    case 2:
        v = d * 3 / 10;
        break;
    case 4:
        v = d * 7 / 10;
        break;
    case 5:
        v = d / 10;
        break;
    default:
        break;
    }
    return static_cast<WORD>(v / 10);
}

WORD scoutOfMove(WORD strength, BYTE method) {
    // Method 1 doubles the strength, methods 2 to 5 halve it rounding down, and 0, 6 or any other
    // value leave it as it is.
    switch (method) {
    case 1:
        return static_cast<WORD>(strength * 2);
    case 2:
    case 3:
    case 4:
    case 5:
        return static_cast<WORD>(strength / 2);
    default:
        return strength;
    }
}
