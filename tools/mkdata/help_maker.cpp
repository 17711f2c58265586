// The manual that WinHelp opens: the HTML pages of content/help, copied to help/ of the data tree
// under their own names (help/qorvwin.html for "QorvWin.hlp", help/handbook.html for the guide).
#include <algorithm>
#include <filesystem>
#include <vector>

#include "content_registry.h"

namespace {

bool makeHelp(mkdata::ContentContext& ctx) {
    namespace fs = std::filesystem;
    std::vector<fs::path> pages;
    std::error_code ec;
    for (fs::directory_iterator it(ctx.contentDir() / "help", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".html") pages.push_back(it->path());
    if (ec) return ctx.fail("cannot read help/: " + ec.message());
    std::sort(pages.begin(), pages.end());
    bool ok = true;
    for (const auto& page : pages) {
        mkdata::Bytes bytes;
        ok = ctx.readSource(page, bytes) &&
             ctx.writeFile(ctx.outputDir() / "help" / page.filename(), bytes) && ok;
    }
    return ok;
}

} // namespace

QORV_CONTENT_MAKER(help, makeHelp);
