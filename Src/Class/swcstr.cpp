#include "Class/swcstr.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Class/window_handles.h"
#include "platform/win/message_box.h"
#include "shell/fatal_error.h"

namespace {

std::size_t textLength(const char* text) {
    return text != nullptr ? std::strlen(text) : 0;
}

// length + 1 zeroed bytes, so that the terminator and any padding are already in place.
std::unique_ptr<char[]> zeroedBuffer(std::uint32_t length) {
    return std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
}

std::uint32_t checkedLength(std::size_t n) {
    // Lengths are 32-bit; a longer text cannot be held and means something upstream is broken.
    if (n >= UINT32_MAX) abortGameOnError();
    return static_cast<std::uint32_t>(n);
}

} // namespace

void reportFwStringIndexError(int line) {
    const std::string text =
        "Assertion failed: index < length\nFile: Src/Class/swcstr\nLine: " + std::to_string(line);
    // Also on stderr, where a developer running from a terminal (or a death test) sees it.
    std::fprintf(stderr, "%s\n", text.c_str());
    MessageBoxA(mainWindow(), text.c_str(), "Assertion", MB_OK | MB_ICONHAND);
    abortGameOnError();
}

FwString::FwString(const FwString& other) {
    if (other.buffer_ == nullptr) return;
    length_ = other.length_;
    buffer_ = zeroedBuffer(length_);
    std::memcpy(buffer_.get(), other.buffer_.get(), length_);
}

FwString::FwString(FwString&& other) noexcept : length_(other.length_), buffer_(std::move(other.buffer_)) {
    other.length_ = 0;
}

FwString& FwString::operator=(const FwString& other) {
    if (this != &other) {
        FwString copy(other);
        *this = std::move(copy);
    }
    return *this;
}

FwString& FwString::operator=(FwString&& other) noexcept {
    if (this != &other) {
        length_ = other.length_;
        buffer_ = std::move(other.buffer_);
        other.length_ = 0;
    }
    return *this;
}

FwString FwString::fromText(const char* text) {
    FwString s;
    s.assign(text);
    return s;
}

FwString FwString::withLength(std::uint32_t n) {
    FwString s;
    s.resize(n);
    return s;
}

const char* FwString::c_str() const {
    return buffer_ != nullptr ? buffer_.get() : "";
}

char FwString::setAt(std::uint32_t index, char c) {
    if (index >= length_) reportFwStringIndexError(kFwStringSetAtLine);
    const char old = buffer_[index];
    buffer_[index] = c;
    return old;
}

char FwString::getAt(std::uint32_t index) const {
    if (index >= length_) reportFwStringIndexError(kFwStringGetAtLine);
    return buffer_[index];
}

char* FwString::at(std::uint32_t index) {
    if (index >= length_) reportFwStringIndexError(kFwStringAtLine);
    return &buffer_[index];
}

void FwString::assign(const char* text) {
    // Copy first: text may point into this string's own buffer.
    const std::uint32_t n = checkedLength(textLength(text));
    auto fresh = zeroedBuffer(n);
    if (n != 0) std::memcpy(fresh.get(), text, n);
    buffer_ = std::move(fresh);
    length_ = n;
}

void FwString::append(const char* text) {
    const std::size_t added = textLength(text);
    const std::uint32_t n = checkedLength(static_cast<std::size_t>(length_) + added);
    auto fresh = zeroedBuffer(n);
    if (length_ != 0) std::memcpy(fresh.get(), buffer_.get(), length_);
    if (added != 0) std::memcpy(fresh.get() + length_, text, added);
    buffer_ = std::move(fresh);
    length_ = n;
}

FwString FwString::concat(const char* text) const {
    FwString result(*this);
    result.append(text);
    return result;
}

int FwString::compare(const char* text) const {
    return std::strcmp(c_str(), text != nullptr ? text : "");
}

void FwString::assignN(const char* text, std::uint32_t n) {
    if (n == 0) {
        assign(text);
        return;
    }
    // Copy out before resizing: text may point into this string's own buffer.
    const std::size_t take = text != nullptr ? strnlen(text, n) : 0;
    auto fresh = zeroedBuffer(n);
    if (take != 0) std::memcpy(fresh.get(), text, take);
    buffer_ = std::move(fresh);
    length_ = n;
}

void FwString::appendN(const char* text, std::uint32_t n) {
    FwString part;
    part.assignN(text, n);
    // append takes a text, so the padding NULs of part stop there: at most n bytes of text arrive.
    append(part.c_str());
}

void FwString::resize(std::uint32_t n) {
    buffer_ = zeroedBuffer(n);
    length_ = n;
}
