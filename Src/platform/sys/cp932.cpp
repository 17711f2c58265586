#include "platform/sys/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert cp932");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string convert(std::string_view in, std::string_view replacement)
    {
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
                // EILSEQ or a truncated final character: replace one byte and carry on.
                out.append(replacement);
                ++src;
                --srcLeft;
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
    iconv_t cd_;
};

} // namespace

std::size_t cp932CutLength(std::string_view text, std::size_t maxBytes)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t width = isCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + width > text.size()) width = text.size() - i;
        if (i + width > maxBytes) break;
        i += width;
    }
    return i;
}

std::string cp932ToUtf8(std::string_view cp932)
{
    static Converter converter("UTF-8", "CP932");
    return converter.convert(cp932, "?");
}

std::string utf8ToCp932(std::string_view utf8)
{
    static Converter converter("CP932", "UTF-8");
    return converter.convert(utf8, "?");
}

const char* sj(std::string_view utf8)
{
    // Node-based map: the stored strings never move, so the pointers handed out stay valid.
    static std::map<std::string, std::string, std::less<>> interned;
    auto it = interned.find(utf8);
    if (it == interned.end()) it = interned.emplace(std::string(utf8), utf8ToCp932(utf8)).first;
    return it->second.c_str();
}
