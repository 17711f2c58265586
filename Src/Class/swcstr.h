// The framework string: a length and an owned, NUL-terminated byte buffer of cp932 text.
#pragma once

#include <cstdint>
#include <memory>

// A string that has never held anything has no buffer at all; c_str() still gives "" for it.
// The length counts bytes, not characters, and may cover embedded NULs (assignN pads with them).
class FwString {
  public:
    FwString() = default;
    FwString(const FwString& other);
    FwString(FwString&& other) noexcept;
    FwString& operator=(const FwString& other);
    FwString& operator=(FwString&& other) noexcept;
    ~FwString() = default;

    // A copy of a NUL-terminated text (null counts as "").
    static FwString fromText(const char* text);
    // n zeroed bytes.
    static FwString withLength(std::uint32_t n);

    std::uint32_t length() const { return length_; }

    // The buffer, or "" when there is none.
    const char* c_str() const;
    // The buffer itself; null while the string has never held anything.
    char* getStringBuffer() { return buffer_.get(); }
    const char* getStringPtr() const { return buffer_.get(); }

    // Index accessors. An index at or beyond the length is a programming error: it is reported
    // with the source file and line and the game ends (see reportFwStringIndexError).
    char setAt(std::uint32_t index, char c); // returns the old character
    char getAt(std::uint32_t index) const;
    char* at(std::uint32_t index);

    void assign(const char* text);
    void append(const char* text);
    FwString concat(const char* text) const;

    // Byte-wise comparison of the contents up to the first NUL, as strcmp.
    int compare(const char* text) const;
    bool operator==(const char* text) const { return compare(text) == 0; }
    bool operator<(const char* text) const { return compare(text) < 0; }
    bool operator>(const char* text) const { return compare(text) > 0; }

    // n = 0: assign(text). Otherwise exactly n bytes: at most n of the text, then NULs.
    void assignN(const char* text, std::uint32_t n);
    void appendN(const char* text, std::uint32_t n);
    // Drops the contents: n zeroed bytes.
    void resize(std::uint32_t n);

  private:
    std::uint32_t length_ = 0;
    std::unique_ptr<char[]> buffer_;
};

// Line numbers the index reports name, one per accessor.
inline constexpr int kFwStringSetAtLine = 65;
inline constexpr int kFwStringGetAtLine = 73;
inline constexpr int kFwStringAtLine = 78;

// Shows "Assertion failed" naming Src/Class/swcstr and the line (in a box and on stderr), then ends
// the game through the fatal exit. An out-of-range index means the caller is broken; going on would
// read or write outside the buffer.
[[noreturn]] void reportFwStringIndexError(int line);
