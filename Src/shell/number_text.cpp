#include "shell/number_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/sys/cp932.h"

void formatNumDigits(std::uint32_t value, int width, char* field, std::uint32_t flags) {
    if (width <= 0 || field == nullptr) return;
    std::memset(field, (flags & kNumZeroFill) != 0 ? '0' : ' ', static_cast<std::size_t>(width));
    if (value == 0) {
        std::memset(field, ' ', static_cast<std::size_t>(width));
        if ((flags & kNumZeroBlank) == 0) field[width - 1] = '0';
        return;
    }
    int pos = width - 1;
    int digits = 0;
    while (value != 0 && pos >= 0) {
        if ((flags & kNumGrouping) != 0 && digits != 0 && digits % 3 == 0) {
            // A separator only where a digit still fits to its left.
            if (pos < 1) break;
            field[pos--] = ',';
        }
        field[pos--] = static_cast<char>('0' + value % 10);
        value /= 10;
        ++digits;
    }
}

void formatNumDigitsNoPad(std::uint32_t value, int width, char* field, std::uint32_t flags) {
    formatNumDigits(value, width, field, flags & ~kNumZeroFill);
}

namespace {

constexpr unsigned char kVoicedMark = 0xDE;     // ﾞ
constexpr unsigned char kSemiVoicedMark = 0xDF; // ﾟ

// Full-width letters for the half-width katakana 0xA1..0xDF, in code order.
constexpr std::array<char32_t, 0xDF - 0xA1 + 1> kKatakana = {
    U'。', U'「', U'」', U'、', U'・', U'ヲ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ャ', U'ュ',
    U'ョ', U'ッ', U'ー', U'ア', U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ', U'ク', U'ケ', U'コ',
    U'サ', U'シ', U'ス', U'セ', U'ソ', U'タ', U'チ', U'ツ', U'テ', U'ト', U'ナ', U'ニ', U'ヌ',
    U'ネ', U'ノ', U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ', U'マ', U'ミ', U'ム', U'メ', U'モ', U'ヤ',
    U'ユ', U'ヨ', U'ラ', U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン', U'゛', U'゜'};

std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The cp932 form of one character, or "" when cp932 has no double-byte form for it.
std::string doubleByteOf(char32_t c) {
    std::string out = utf8ToCp932(utf8Of(c));
    if (out.size() != 2 || !isCp932LeadByte(static_cast<unsigned char>(out[0]))) return {};
    return out;
}

char32_t fullWidthOf(unsigned char c) {
    if (c == 0x20) return U'\u3000';
    if (c >= 0x21 && c <= 0x7E) return 0xFF01 + (c - 0x21);
    if (c >= 0xA1 && c <= 0xDF) return kKatakana[c - 0xA1];
    return 0;
}

// The letter a voiced (ﾞ) or semi-voiced (ﾟ) mark turns letter into, or 0 when there is none.
char32_t markedOf(char32_t letter, unsigned char mark) {
    if (mark == kVoicedMark) {
        if (letter == U'ウ') return U'ヴ';
        // In the rows カ..ト and ハ..ホ the voiced letter follows its plain one; ッ sits inside
        // the range but has no voiced form.
        if ((letter >= U'カ' && letter <= U'ト' && letter != U'ッ') || (letter >= U'ハ' && letter <= U'ホ'))
            return letter + 1;
        return 0;
    }
    if (mark == kSemiVoicedMark && letter >= U'ハ' && letter <= U'ホ') return letter + 2;
    return 0;
}

} // namespace

std::string convertStrFullWidth(std::string_view source) {
    // Single-byte forms are converted once; lookups then cost nothing.
    static const std::array<std::string, 256> singles = [] {
        std::array<std::string, 256> table;
        for (int c = 0; c < 256; ++c)
            if (char32_t wide = fullWidthOf(static_cast<unsigned char>(c)); wide != 0)
                table[static_cast<std::size_t>(c)] = doubleByteOf(wide);
        return table;
    }();

    std::string out;
    out.reserve(source.size() * 2);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const auto c = static_cast<unsigned char>(source[i]);
        if (c == 0) break;
        if (isCp932LeadByte(c)) {
            // A lead byte without its trail byte is a damaged character: dropped.
            if (i + 1 < source.size() && source[i + 1] != '\0') out.append(source.substr(i, 2));
            ++i;
            continue;
        }
        if (c >= 0xA6 && c <= 0xDD && i + 1 < source.size()) {
            const auto next = static_cast<unsigned char>(source[i + 1]);
            if (char32_t marked = markedOf(kKatakana[c - 0xA1], next); marked != 0) {
                if (std::string form = doubleByteOf(marked); !form.empty()) {
                    out += form;
                    ++i;
                    continue;
                }
            }
        }
        out += singles[c];
    }
    return out;
}

std::size_t convertStrFullWidth(std::span<char> target, std::string_view source) {
    if (target.empty()) return 0;
    const std::string full = convertStrFullWidth(source);
    // Every character of the result is two bytes, so an even cut never splits one.
    const std::size_t n = std::min(full.size(), (target.size() - 1) & ~std::size_t{1});
    std::memcpy(target.data(), full.data(), n);
    target[n] = '\0';
    return n;
}
