/*
 * Tests PtrArray, a growable array of pointer-wide items in which kPtrArrayEmpty marks an empty
 * slot. The cases cover how capacity is rounded and grown, how empty slots are reused, and how
 * items are inserted, compacted, found and sorted. itemsOf reads every slot through the count and
 * index accessors, empty markers included, so each expectation compares the whole contents in
 * order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Class/ptr_array.h"

namespace {

// Walks indexes 0 to count-1 with getPtrArrayAt, so emptied slots show up as kPtrArrayEmpty rather
// than being skipped.
std::vector<PtrArrayItem> itemsOf(PtrArray& a) {
    std::vector<PtrArrayItem> r;
    for (std::uint32_t i = 0; i < a.getPtrArrayCount(); ++i)
        r.push_back(a.getPtrArrayAt(i));
    return r;
}

TEST(PtrArrayTest, InitialCapacityFollowsTheRequestedSize) {
    const struct {
        std::uint32_t size, capacity;
    } cases[] = {{0, 10}, {5, 10}, {9, 10}, {10, 10}, {11, 20}, {19, 20}, {20, 20}, {25, 30}};
    for (const auto& c : cases) {
        PtrArray a(c.size);
        EXPECT_EQ(a.getPtrArrayCapacity(), c.capacity) << "size " << c.size;
        // The requested number of items fits without growing.
        for (std::uint32_t i = 0; i < c.size; ++i)
            ASSERT_EQ(a.addPtrArray(7 + i, 0), static_cast<int>(i));
        EXPECT_EQ(a.getPtrArrayCapacity(), c.capacity) << "size " << c.size;
    }
}

TEST(PtrArrayTest, GrowsByTenKeepingItems) {
    PtrArray a;
    for (PtrArrayItem i = 0; i < 10; ++i)
        ASSERT_EQ(a.addPtrArray(100 + i, 0), static_cast<int>(i));
    EXPECT_EQ(a.getPtrArrayCapacity(), 10u);
    // The eleventh add lands at index 10 and grows the capacity from 10 to 20; the loop below
    // checks that the ten earlier items kept their values and order.
    EXPECT_EQ(a.addPtrArray(110, 0), 10);
    EXPECT_EQ(a.getPtrArrayCapacity(), 20u);
    auto items = itemsOf(a);
    for (PtrArrayItem i = 0; i < 11; ++i)
        EXPECT_EQ(items[i], 100 + i);
}

TEST(PtrArrayTest, PointerWideItemsAreNotTakenForEmptySlots) {
    // A value whose top bit is set, or (where items are wider) whose low 32 bits are all ones, is an
    // ordinary item; only the full-width marker is empty.
    const PtrArrayItem high = PtrArrayItem{1} << (sizeof(PtrArrayItem) * 8 - 1);
    std::vector<PtrArrayItem> ordinary = {high | 5};
    if (sizeof(PtrArrayItem) > 4) ordinary.insert(ordinary.begin(), PtrArrayItem{0xFFFFFFFFu});
    PtrArray a;
    for (PtrArrayItem item : ordinary)
        a.addPtrArray(item, 0);
    a.addPtrArray(kPtrArrayEmpty, 0);
    const int empty = static_cast<int>(ordinary.size());
    // With reuse set, the add fills the marker slot, so its index is the count of ordinary items.
    EXPECT_EQ(a.addPtrArray(9, 1), empty); // the reuse finds the only empty slot
    a.emptyPtrArrayAt(static_cast<std::uint32_t>(empty));
    // Emptying the reused slot again and compacting must drop only that slot; the forward search
    // then finds high | 5 as the last ordinary item.
    a.compactPtrArray();
    EXPECT_EQ(itemsOf(a), ordinary);
    EXPECT_EQ(a.findPtrArray(high | 5, 1), empty - 1);
}

TEST(PtrArrayTest, BadIndexGivesAllOnesAndErrorOne) {
    PtrArray a;
    a.addPtrArray(1, 0);
    // Index 1 equals the count, so it is out of range: the read gives the empty marker and records
    // kPtrArrayBadIndex.
    EXPECT_EQ(a.getPtrArrayAt(1), kPtrArrayEmpty);
    EXPECT_EQ(a.getPtrArrayError(), kPtrArrayBadIndex);
    // Out-of-range empty and insert both return 0 and leave the count at 1.
    EXPECT_EQ(a.emptyPtrArrayAt(5), 0);
    EXPECT_EQ(a.insertPtrArrayAt(1, 9), 0);
    EXPECT_EQ(a.getPtrArrayCount(), 1u);
}

TEST(PtrArrayTest, ReuseFillsTheFirstEmptySlot) {
    PtrArray a;
    for (PtrArrayItem v : {1, 2, 3})
        a.addPtrArray(v, 0);
    a.emptyPtrArrayAt(1);
    // Emptying writes the marker but keeps the count, so the hole at index 1 stays in place.
    EXPECT_EQ(a.getPtrArrayCount(), 3u);
    EXPECT_EQ(a.addPtrArray(9, 0), 3); // without reuse: appended
    EXPECT_EQ(a.addPtrArray(8, 1), 1); // with reuse: the hole
    EXPECT_EQ(itemsOf(a), (std::vector<PtrArrayItem>{1, 8, 3, 9}));
}

TEST(PtrArrayTest, InsertCompactClear) {
    PtrArray a;
    for (PtrArrayItem v = 0; v < 10; ++v)
        a.addPtrArray(v, 0);
    // Inserting into a full array of ten returns 1, grows it, and shifts every item up one: 50 is
    // at 0 and the last item 9 moves to index 10.
    ASSERT_EQ(a.insertPtrArrayAt(0, 50), 1); // full: grows
    EXPECT_EQ(a.getPtrArrayCount(), 11u);
    EXPECT_EQ(a.getPtrArrayAt(0), 50u);
    EXPECT_EQ(a.getPtrArrayAt(10), 9u);
    a.emptyPtrArrayAt(0);
    a.emptyPtrArrayAt(5);
    // Slot 0 held 50 and slot 5 held 4 after the shift; compaction removes both markers and keeps
    // the rest in order.
    a.compactPtrArray();
    EXPECT_EQ(itemsOf(a), (std::vector<PtrArrayItem>{0, 1, 2, 3, 5, 6, 7, 8, 9}));
    // After clearing, the next add goes to index 0 again.
    a.clearPtrArray();
    EXPECT_EQ(a.getPtrArrayCount(), 0u);
    EXPECT_EQ(a.addPtrArray(4, 0), 0);
}

TEST(PtrArrayTest, FindInBothDirections) {
    PtrArray a;
    for (PtrArrayItem v : {4, 5, 4, 6})
        a.addPtrArray(v, 0);
    // Direction 1 searches from the front and finds the first 4 at 0; direction 0 searches from
    // the back and finds the second at 2; an absent value gives -1 either way.
    EXPECT_EQ(a.findPtrArray(4, 1), 0);
    EXPECT_EQ(a.findPtrArray(4, 0), 2);
    EXPECT_EQ(a.findPtrArray(7, 1), -1);
    EXPECT_EQ(a.findPtrArray(7, 0), -1);
}

TEST(PtrArrayTest, SortSwapsWhenCompareIsNegative) {
    PtrArray a;
    for (PtrArrayItem v : {3, 1, 4, 1, 5, 9, 2, 6})
        a.addPtrArray(v, 0);
    int calls = 0;
    // Negative when a < b: the exchange sort then puts the largest first.
    a.sortPtrArray(
        [](PtrArrayItem x, PtrArrayItem y, void* ctx) {
            ++*static_cast<int*>(ctx);
            return x < y ? -1 : x > y ? 1 : 0;
        },
        &calls);
    EXPECT_EQ(itemsOf(a), (std::vector<PtrArrayItem>{9, 6, 5, 4, 3, 2, 1, 1}));
    // With 8 items the exchange sort compares each pair once, 8 × 7 / 2 = 28 calls, however the
    // items start out.
    EXPECT_EQ(calls, 28);
}

} // namespace
