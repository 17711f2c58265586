#include "platform/sys/cp932.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <map>

namespace {

class Converter {
  public:
    // fromUtf8: skip a whole UTF-8 sequence when a character has no cp932 form, so that it
    // becomes one "?" and not one per byte.
    Converter(const char* to, const char* from, bool fromUtf8)
        : cd_(iconv_open(to, from)), fromUtf8_(fromUtf8) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            // Without the C library's cp932 tables no text of the game can be shown or stored.
            std::fprintf(stderr, "qorv: the C library cannot convert between %s and %s\n", from, to);
            std::exit(1);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string convert(std::string_view in, std::string_view replacement) {
        std::string out;
        out.reserve(in.size() * 3 / 2 + 4);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[256];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) continue;
                // EILSEQ or a truncated final character: replace one character and carry on.
                out.append(replacement);
                std::size_t skip = fromUtf8_ ? utf8SequenceLength(static_cast<unsigned char>(*src)) : 1;
                if (skip > srcLeft) skip = srcLeft;
                src += skip;
                srcLeft -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        return out;
    }

  private:
    static std::size_t utf8SequenceLength(unsigned char lead) {
        if (lead >= 0xF0 && lead <= 0xF4) return 4;
        if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
        if (lead >= 0xC2 && lead <= 0xDF) return 2;
        return 1;
    }

    iconv_t cd_;
    bool fromUtf8_;
};

} // namespace

std::size_t cp932CutLength(std::string_view text, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t width = isCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + width > text.size()) width = text.size() - i;
        if (i + width > maxBytes) break;
        i += width;
    }
    return i;
}

std::string cp932ToUtf8(std::string_view cp932) {
    static Converter converter("UTF-8", "CP932", false);
    return converter.convert(cp932, "?");
}

std::string utf8ToCp932(std::string_view utf8) {
    static Converter converter("CP932", "UTF-8", true);
    return converter.convert(utf8, "?");
}

const char* sj(std::string_view utf8) {
    // Node-based map: the stored strings never move, so the pointers handed out stay valid.
    static std::map<std::string, std::string, std::less<>> interned;
    auto it = interned.find(utf8);
    if (it == interned.end()) it = interned.emplace(std::string(utf8), utf8ToCp932(utf8)).first;
    return it->second.c_str();
}
