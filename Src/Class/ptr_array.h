// A growable array of pointer-sized items. An empty slot holds all ones of the item's full width
// (no pointer can be that value); the buffer grows in steps of 10 slots. The last error tells why an
// operation failed.
#pragma once

#include <cstdint>
#include <memory>

using PtrArrayItem = std::uintptr_t;
inline constexpr PtrArrayItem kPtrArrayEmpty = ~PtrArrayItem{0};

enum PtrArrayError : std::uint32_t {
    kPtrArrayOk = 0,
    kPtrArrayBadIndex = 1,
    kPtrArrayGrowFailed = 2,
    kPtrArrayAllocFailed = 5,
};

// compare(a, b, context) < 0 swaps the two items while sorting.
using PtrArrayCompare = int (*)(PtrArrayItem a, PtrArrayItem b, void* context);

class PtrArray {
  public:
    PtrArray();
    // Capacity: the size rounded up to a multiple of 10, at least 10.
    explicit PtrArray(std::uint32_t size);
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;
    virtual ~PtrArray();

    // Reuse 1: into the first empty slot below count if any; else appended. Index, or -1.
    int addPtrArray(PtrArrayItem item, int reuse);
    // The item, or all ones (error 1) when i >= count.
    PtrArrayItem getPtrArrayAt(std::uint32_t i);
    std::uint32_t getPtrArrayCount() const { return count_; }
    // Empties slot i (count unchanged): 1, or 0 (error 1).
    int emptyPtrArrayAt(std::uint32_t i);
    // Puts item at i < count, moving the rest up: 1, or 0 (error 1 bad index, 5 allocation).
    int insertPtrArrayAt(std::uint32_t i, PtrArrayItem item);
    // Moves the non-empty items, in order, to the front; count becomes their number.
    void compactPtrArray();
    void clearPtrArray();
    // Index of the first (forward 1) or last slot holding item, or -1.
    int findPtrArray(PtrArrayItem item, int forward) const;
    void sortPtrArray(PtrArrayCompare compare, void* context);

    std::uint32_t getPtrArrayCapacity() const { return capacity_; }
    std::uint32_t getPtrArrayError() const { return error_; }

  private:
    bool grow();

    std::uint32_t capacity_ = 0;
    std::uint32_t count_ = 0;
    std::unique_ptr<PtrArrayItem[]> items_;
    std::uint32_t error_ = kPtrArrayOk;
};
