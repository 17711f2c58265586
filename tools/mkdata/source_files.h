// Finding and reading the sources under content/ the same way on every run.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content_registry.h"

namespace mkdata {

// The regular files directly in contentDir/folder whose names end in suffix, sorted by name so
// the output does not depend on the order the file system lists them. A missing folder gives
// none.
std::vector<std::filesystem::path> sourceFiles(const ContentContext& ctx, std::string_view folder,
                                               std::string_view suffix);

// The bytes of a text source as text.
std::string_view textOf(const Bytes& text);

// The lines of a UTF-8 text source, without line ends (LF or CRLF); a final empty line is dropped.
std::vector<std::string> splitLines(const Bytes& text);

// A path named in a source, relative to content/; false for absolute paths and paths that climb
// out of content/ with "..", which would make the output depend on files outside the repo.
bool isContentRelative(const std::filesystem::path& path);

} // namespace mkdata
