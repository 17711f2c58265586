/*
 * Implements PtrArray over one heap buffer of capacity_ slots, of which the first count_ are in
 * use. Every slot at or beyond count_, and every emptied slot, holds kPtrArrayEmpty, so growing,
 * compacting and clearing can rely on new slots already being empty. Allocation uses nothrow new,
 * so a failed allocation is recorded in error_ rather than thrown. Emptying a slot keeps count_;
 * only compactPtrArray and clearPtrArray lower it.
 */
#include "Class/ptr_array.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Null when the allocation fails; otherwise every slot is marked empty.
std::unique_ptr<PtrArrayItem[]> newSlots(std::uint32_t capacity) {
    std::unique_ptr<PtrArrayItem[]> slots(new (std::nothrow) PtrArrayItem[capacity]);
    if (slots) std::fill_n(slots.get(), capacity, kPtrArrayEmpty);
    return slots;
}

} // namespace

PtrArray::PtrArray() : PtrArray(0) {}

PtrArray::PtrArray(std::uint32_t size) {
    // Room for at least the requested size, in whole steps of 10, never fewer than 10 slots.
    std::uint32_t capacity =
        size <= 10 ? 10 : (size > UINT32_MAX - 9 ? UINT32_MAX / 10 * 10 : (size + 9) / 10 * 10);
    items_ = newSlots(capacity);
    // On failure the buffer is null and capacity_ stays 0.
    if (items_)
        capacity_ = capacity;
    else
        error_ = kPtrArrayAllocFailed;
}

PtrArray::~PtrArray() = default;

bool PtrArray::grow() {
    // Refuses to wrap past UINT32_MAX. Only the count_ used slots are copied; the ten new ones
    // come from newSlots already empty, and the move frees the old buffer.
    if (capacity_ > UINT32_MAX - 10) return false;
    auto bigger = newSlots(capacity_ + 10);
    if (!bigger) return false;
    std::copy_n(items_.get(), count_, bigger.get());
    items_ = std::move(bigger);
    capacity_ += 10;
    return true;
}

int PtrArray::addPtrArray(PtrArrayItem item, int reuse) {
    // Any reuse value other than 1 always appends.
    if (reuse == 1) {
        for (std::uint32_t i = 0; i < count_; ++i) {
            if (items_[i] == kPtrArrayEmpty) {
                items_[i] = item;
                return static_cast<int>(i);
            }
        }
    }
    if (count_ == capacity_ && !grow()) {
        error_ = kPtrArrayGrowFailed;
        return -1;
    }
    items_[count_] = item;
    return static_cast<int>(count_++);
}

PtrArrayItem PtrArray::getPtrArrayAt(std::uint32_t i) {
    if (i >= count_) {
        error_ = kPtrArrayBadIndex;
        return kPtrArrayEmpty;
    }
    return items_[i];
}

int PtrArray::emptyPtrArrayAt(std::uint32_t i) {
    if (i >= count_) {
        error_ = kPtrArrayBadIndex;
        return 0;
    }
    items_[i] = kPtrArrayEmpty;
    return 1;
}

int PtrArray::insertPtrArrayAt(std::uint32_t i, PtrArrayItem item) {
    if (i >= count_) {
        error_ = kPtrArrayBadIndex;
        return 0;
    }
    if (count_ == capacity_ && !grow()) {
        error_ = kPtrArrayAllocFailed;
        return 0;
    }
    // Shifts slots i .. count_-1 up by one, from the top down so nothing is overwritten. Because i
    // equal to count_ is rejected, this never appends.
    std::copy_backward(items_.get() + i, items_.get() + count_, items_.get() + count_ + 1);
    items_[i] = item;
    ++count_;
    return 1;
}

void PtrArray::compactPtrArray() {
    // Uses the same capacity, so compaction never resizes the buffer; on failure the array is left
    // as it was.
    auto fresh = newSlots(capacity_);
    if (!fresh) {
        error_ = kPtrArrayAllocFailed;
        return;
    }
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count_; ++i)
        if (items_[i] != kPtrArrayEmpty) fresh[kept++] = items_[i];
    items_ = std::move(fresh);
    count_ = kept;
}

void PtrArray::clearPtrArray() {
    if (items_) std::fill_n(items_.get(), capacity_, kPtrArrayEmpty);
    count_ = 0;
}

int PtrArray::findPtrArray(PtrArrayItem item, int forward) const {
    if (forward == 1) {
        for (std::uint32_t i = 0; i < count_; ++i)
            if (items_[i] == item) return static_cast<int>(i);
    } else {
        // Counts down from count_-1 to 0 without unsigned wrap. With count_ 0 neither loop runs
        // and the result is -1. Any forward value other than 1 searches backward.
        for (std::uint32_t i = count_; i-- > 0;)
            if (items_[i] == item) return static_cast<int>(i);
    }
    return -1;
}

void PtrArray::sortPtrArray(PtrArrayCompare compare, void* context) {
    if (count_ < 2 || compare == nullptr) return;
    // Compares each slot with every later one, empty slots included, and swaps them when compare
    // is below 0. With a compare that is negative when a < b, [1, 3, 2] becomes [3, 2, 1].
    for (std::uint32_t i = 0; i + 1 < count_; ++i)
        for (std::uint32_t j = i + 1; j < count_; ++j)
            if (compare(items_[i], items_[j], context) < 0) std::swap(items_[i], items_[j]);
}
