/*
 * Cuts cp932 text to a byte budget without splitting a double-byte character. breakTextLine walks
 * lead and trail bytes to choose the break. withoutPadding strips trailing half-width or
 * full-width blanks, stepping the same way. nameFieldText chains the two over a fixed-width field,
 * and cutTextToLimit leaves the choice of cut to cp932CutLength and only writes the terminator.
 */
#include "shell/text_cutting.h"

#include <cstring>
#include <string_view>

#include "platform/sys/cp932.h"

int breakTextLine(const char* text, int limit) {
    if (text == nullptr || limit <= 0) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // Start of the most recent blank run, recorded only where a run begins: for "AB  C" with limit
    // 5 the blanks sit at 2 and 3, so the break is 2.
    int lastBlankRun = -1;
    bool inBlanks = false;
    int i = 0;
    while (i < limit) {
        const unsigned char c = bytes[i];
        if (c == 0) return i;
        int width = 1;
        bool blank = c == ' ';
        if (isCp932LeadByte(c)) {
            if (i + 1 >= limit) { // the limit splits this character: it is left out whole
                return lastBlankRun >= 0 ? lastBlankRun : i;
            }
            if (bytes[i + 1] == 0) return i + 1;
            width = 2;
            // Only the pair 0x81 0x40 counts as a double-byte blank; its trail byte is never
            // tested as a space on its own.
            blank = c == 0x81 && bytes[i + 1] == 0x40;
        }
        if (blank && !inBlanks) lastBlankRun = i;
        inBlanks = blank;
        i += width;
    }
    return lastBlankRun >= 0 ? lastBlankRun : limit;
}

std::string_view withoutPadding(std::string_view text) {
    std::size_t kept = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool pair = isCp932LeadByte(c) && i + 1 < text.size();
        const bool blank = pair ? c == 0x81 && static_cast<unsigned char>(text[i + 1]) == 0x40 : c == ' ';
        i += pair ? 2 : 1;
        // kept moves past each non-blank character, so blanks inside the text stay and only the
        // trailing run goes; an all-blank text gives an empty view.
        if (!blank) kept = i;
    }
    return text.substr(0, kept);
}

std::string nameFieldText(const BYTE* field, int size) {
    if (field == nullptr) return {};
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(
        withoutPadding(std::string_view(text, static_cast<std::size_t>(breakTextLine(text, size)))));
}

int cutTextToLimit(char* text, int limit) {
    if (text == nullptr) return 0;
    if (limit <= 0) {
        text[0] = 0;
        return 0;
    }
    // The byte past the limit counts too: it tells whether a lead byte in the last place has its
    // trail byte, in which case the character is left out whole.
    const std::size_t length = strnlen(text, static_cast<std::size_t>(limit) + 1);
    const auto cut =
        static_cast<int>(cp932CutLength(std::string_view(text, length), static_cast<std::size_t>(limit)));
    text[cut] = 0;
    return cut;
}
