// The item list that list boxes and combo boxes share: each item a string or, without
// LBS_HASSTRINGS/CBS_HASSTRINGS on an owner-drawn control, a value; kept in order or sorted.
#pragma once

#include <cstddef>
#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

#include "platform/win/types.h"

namespace platform {

// The item index a message carries in wParam.
inline int itemIndexArg(WPARAM wp) {
    return static_cast<int>(static_cast<INT_PTR>(wp));
}

// Whether i names an item of the list.
template <typename Item> bool validItemIndex(const std::vector<Item>& items, int i) {
    return i >= 0 && i < static_cast<int>(items.size());
}

// The item made from an ADDSTRING/INSERTSTRING argument.
template <typename Item> Item makeControlItem(bool strings, LPARAM lp) {
    Item item;
    if (strings)
        item.text = lp ? reinterpret_cast<const char*>(lp) : "";
    else
        item.data = static_cast<UINT_PTR>(lp);
    return item;
}

// Inserts at `at` (past the end, or negative: appended; appended to a sorted list: in its sorted
// place) and moves `current` along. The index it went to.
template <typename Item>
int insertControlItem(std::vector<Item>& items, int& current, int at, Item item, bool sorted) {
    const int count = static_cast<int>(items.size());
    if (at < 0 || at > count) at = count;
    if (at == count && sorted) {
        at = 0;
        while (at < count &&
               std::strcmp(items[static_cast<std::size_t>(at)].text.c_str(), item.text.c_str()) <= 0)
            ++at;
    }
    items.insert(items.begin() + at, std::move(item));
    if (current >= at) ++current;
    return at;
}

// Removes item i (valid) and keeps `current` on the same item, or -1 when it was the one removed.
template <typename Item> void eraseControlItem(std::vector<Item>& items, int& current, int i) {
    items.erase(items.begin() + i);
    if (current == i)
        current = -1;
    else if (current > i)
        --current;
}

// The first item after `start` (from the top when negative), wrapping round, whose string begins
// with the key (or equals it, exact), case-blind; by value for a list without strings. -1 when none.
template <typename Item>
int findControlItem(const std::vector<Item>& items, int start, LPARAM key, bool strings, bool exact) {
    const int count = static_cast<int>(items.size());
    for (int k = 1; k <= count; ++k) {
        const int i = ((start < 0 ? -1 : start) + k) % count;
        const Item& it = items[static_cast<std::size_t>(i)];
        if (!strings) {
            if (it.data == static_cast<UINT_PTR>(key)) return i;
            continue;
        }
        const char* text = key ? reinterpret_cast<const char*>(key) : "";
        if (exact ? strcasecmp(it.text.c_str(), text) == 0
                  : strncasecmp(it.text.c_str(), text, std::strlen(text)) == 0)
            return i;
    }
    return -1;
}

// GETTEXT/GETTEXTLEN of an item: its length (the value's size without strings), the text or value
// copied to `out` when given.
template <typename Item> LRESULT controlItemText(const Item& it, bool strings, LPARAM out) {
    if (!strings) {
        if (out) std::memcpy(reinterpret_cast<void*>(out), &it.data, sizeof it.data);
        return sizeof it.data;
    }
    if (out) std::memcpy(reinterpret_cast<char*>(out), it.text.c_str(), it.text.size() + 1);
    return static_cast<LRESULT>(it.text.size());
}

} // namespace platform
