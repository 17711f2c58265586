/*
 * Adapts the content context to the shared table reader: each source is read as bytes and handed
 * over as text, and its messages go to ctx.fail.
 */
#include "unit_sources.h"

#include "source_files.h"

namespace mkdata {

bool readUnitTables(ContentContext& ctx, UnitTables& out) {
    const tables::UnitSources sources{
        [&](const char* path, std::string& text) {
            Bytes bytes;
            // On a failed read, text is left untouched and false goes back to the table reader.
            if (!ctx.readSource(path, bytes)) return false;
            text.assign(textOf(bytes));
            return true;
        },
        [&](const std::string& message) { ctx.fail(message); },
    };
    return tables::readUnitTables(sources, out);
}

} // namespace mkdata
