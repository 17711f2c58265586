// Text tables from UTF-8 sources: content/texts/NAME.texts becomes game/NAME, line k giving text
// k. In a line, "\n" stands for a line break and "\\" for a backslash. Every text must be
// representable in cp932: a character that is not fails the build instead of turning into '?'.
#include <string>
#include <vector>

#include "content_registry.h"
#include "data/text_table.h"
#include "platform/sys/cp932.h"
#include "source_files.h"

namespace {

bool unescape(const std::string& line, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            out.push_back(line[i]);
            continue;
        }
        if (i + 1 >= line.size()) return false;
        char c = line[++i];
        if (c == 'n')
            out.push_back('\n');
        else if (c == '\\')
            out.push_back('\\');
        else
            return false;
    }
    return true;
}

bool makeTextTables(mkdata::ContentContext& ctx) {
    constexpr std::string_view kSuffix = ".texts";
    bool ok = true;
    for (const auto& source : mkdata::sourceFiles(ctx, "texts", kSuffix)) {
        mkdata::Bytes text;
        if (!ctx.readSource(source, text)) {
            ok = false;
            continue;
        }
        std::vector<std::string> texts;
        bool sourceOk = true;
        int lineNumber = 0;
        for (const auto& line : mkdata::splitLines(text)) {
            ++lineNumber;
            const std::string where = source.filename().string() + ":" + std::to_string(lineNumber);
            std::string utf8;
            if (!unescape(line, utf8)) {
                sourceOk = ctx.fail(where + ": only \\n and \\\\ are escapes");
                continue;
            }
            std::string cp932 = utf8ToCp932(utf8);
            if (cp932ToUtf8(cp932) != utf8) {
                sourceOk = ctx.fail(where + ": text has characters outside cp932");
                continue;
            }
            texts.push_back(std::move(cp932));
        }
        std::vector<std::uint8_t> file;
        if (sourceOk && !encodeTextTable(texts, file))
            sourceOk = ctx.fail(source.filename().string() + ": more texts than a table holds (64 KB)");
        std::string name = source.filename().string();
        name.resize(name.size() - kSuffix.size());
        ok = sourceOk && ctx.writeGameFile(name, file) && ok;
    }
    return ok;
}

} // namespace

QORV_CONTENT_MAKER(texts, makeTextTables);
