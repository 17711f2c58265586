// The scenarios' event tables and text tables: for every scenario of content/world/scenarios.tsv,
// content/events/<stem>.evs assembled (tools/tables/event_assembler.h) into game/<stem>.evt and
// game/<stem>.msg, the text table opening with the scenario's title and introduction. A scenario
// without its source, or a source with an error, stops the build.
#include <filesystem>
#include <string>
#include <vector>

#include "content_registry.h"
#include "tables/event_assembler.h"
#include "tables/world_tables.h"

namespace {

bool makeEventScripts(mkdata::ContentContext& ctx) {
    world::World w;
    std::string error;
    if (!world::readWorld(ctx.contentDir(), w, error)) return ctx.fail(error);
    evasm::Names names;
    if (!evasm::loadNames(ctx.contentDir(), names, error)) return ctx.fail(error);
    bool ok = true;
    for (const world::Scenario& s : w.scenarios) {
        const std::string stem = std::filesystem::path(s.file).stem().string();
        const std::filesystem::path source = ctx.contentDir() / "events" / (stem + ".evs");
        std::vector<std::string> first;
        if (!evasm::scenarioTexts(ctx.contentDir(), source, first, error)) {
            ok = ctx.fail(error);
            continue;
        }
        evasm::Output out;
        std::vector<std::string> errors;
        if (!evasm::assemble(source, evasm::diskReader(), names, first, out, errors)) {
            for (const std::string& e : errors)
                ctx.fail(e);
            ok = false;
            continue;
        }
        ok = ctx.writeGameFile(stem + ".evt", out.events) && ok;
        ok = ctx.writeGameFile(stem + ".msg", out.texts) && ok;
    }
    return ok;
}

} // namespace

QORV_CONTENT_MAKER(eventscripts, makeEventScripts);
