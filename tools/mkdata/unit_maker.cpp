// The scenarios' unit-type file and the two armament files, from the tables in content/units/.
// The unit-type file holds rows 0-524 only: the rows after them are the game's own.
#include "content_registry.h"
#include "unit_sources.h"

namespace {

bool makeUnitFiles(mkdata::ContentContext& ctx) {
    mkdata::UnitTables tables;
    if (!mkdata::readUnitTables(ctx, tables)) return false;
    bool ok = ctx.writeGameFile(mkdata::kUnitTypeFileName, tables.units);
    ok = ctx.writeGameFile(mkdata::kArmamentFileName, tables.guns) && ok;
    return ctx.writeGameFile(mkdata::kArmamentFile2Name, tables.others) && ok;
}

} // namespace

QORV_CONTENT_MAKER(units, makeUnitFiles);
