// Deployment scripts: content/scripts/NAME.txt (UTF-8) becomes game/NAME.txt in cp932, the game's
// text, under the same file name (Japanese names stay UTF-8 on disk, as the game's file layer names
// them). A character cp932 cannot hold fails the build instead of turning into '?'.
#include <string>

#include "content_registry.h"
#include "platform/sys/cp932.h"
#include "source_files.h"

namespace {

bool makeDeployScripts(mkdata::ContentContext& ctx) {
    bool ok = true;
    for (const auto& source : mkdata::sourceFiles(ctx, "scripts", ".txt")) {
        mkdata::Bytes text;
        if (!ctx.readSource(source, text)) {
            ok = false;
            continue;
        }
        const std::string utf8(text.begin(), text.end());
        const std::string cp932 = utf8ToCp932(utf8);
        if (cp932ToUtf8(cp932) != utf8) {
            ok = ctx.fail(source.filename().string() + ": a character that cp932 cannot hold");
            continue;
        }
        const mkdata::Bytes bytes(cp932.begin(), cp932.end());
        ok = ctx.writeGameFile(source.filename().string(), bytes) && ok;
    }
    return ok;
}

} // namespace

QORV_CONTENT_MAKER(deployscripts, makeDeployScripts);
