// The output side of the list queries: the caller's array and the count so far.
#pragma once

#include <cstddef>
#include <span>

// Appends stop once a given array is full, while an empty array only counts.
template <typename T> class ListOut {
  public:
    explicit ListOut(std::span<T> out) : out_(out) {}
    // False when the array is full: the query stops there.
    bool add(T value) {
        if (out_.empty()) {
            ++count_;
            return true;
        }
        if (count_ >= out_.size()) return false;
        out_[count_++] = value;
        return true;
    }
    bool full() const { return !out_.empty() && count_ >= out_.size(); }
    int count() const { return static_cast<int>(count_); }
    std::span<T> written() const { return out_.first(out_.empty() ? 0 : count_); }

  private:
    std::span<T> out_;
    std::size_t count_ = 0;
};
