// The event assembler (tools/tables/event_assembler.h has the syntax):
//
//     evasm [-C CONTENT_DIR] SOURCE.evs EVENTS.evt TEXTS.msg    assembles a scenario's events
//     evasm -d [-C CONTENT_DIR] EVENTS.evt [TEXTS.msg]           lists an event file as source
//     evasm -e SOURCE.ens STREAM.bin                             assembles an ending sequence
//     evasm -r ROLL.txt ROLL.bin                                 makes the staff roll
//
// (tools/tables/ending_assembler.h has the ending syntax.)
// The content folder gives the names of bases, commanders, unit types and the scenario's title
// and introduction; without -C it is the nearest folder above the source that holds
// world/bases.tsv. Errors name the file, the line and the reason; nothing is written then.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tables/ending_assembler.h"
#include "tables/event_assembler.h"

namespace {

namespace fs = std::filesystem;

int usage() {
    std::fprintf(stderr, "usage: evasm [-C CONTENT_DIR] SOURCE.evs EVENTS.evt TEXTS.msg\n"
                         "       evasm -d [-C CONTENT_DIR] EVENTS.evt [TEXTS.msg]\n"
                         "       evasm -e SOURCE.ens STREAM.bin\n"
                         "       evasm -r ROLL.txt ROLL.bin\n");
    return 2;
}

std::optional<fs::path> contentAbove(const fs::path& file) {
    std::error_code ec;
    for (fs::path dir = fs::absolute(file, ec).parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "world" / "bases.tsv", ec)) return dir;
        if (fs::exists(dir / "content" / "world" / "bases.tsv", ec)) return dir / "content";
        if (dir == dir.parent_path()) break;
    }
    return std::nullopt;
}

bool readBytes(const fs::path& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Through a temporary file and a rename, so that a failed run leaves no half-written file.
bool writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

int list(const std::vector<std::string>& args, const std::optional<fs::path>& content) {
    if (args.empty() || args.size() > 2) return usage();
    std::vector<std::uint8_t> events, texts;
    if (!readBytes(args[0], events)) {
        std::fprintf(stderr, "evasm: %s cannot be read\n", args[0].c_str());
        return 1;
    }
    if (args.size() == 2 && !readBytes(args[1], texts)) {
        std::fprintf(stderr, "evasm: %s cannot be read\n", args[1].c_str());
        return 1;
    }
    evasm::Names names;
    const auto dir = content ? content : contentAbove(args[0]);
    std::string error;
    if (dir && !evasm::loadNames(*dir, names, error)) {
        std::fprintf(stderr, "evasm: %s\n", error.c_str());
        return 1;
    }
    std::string out;
    if (!evasm::disassemble(events, args.size() == 2 ? &texts : nullptr, names, out, error)) {
        std::fprintf(stderr, "evasm: %s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int build(const std::vector<std::string>& args, const std::optional<fs::path>& content) {
    if (args.size() != 3) return usage();
    const fs::path source = args[0];
    const auto dir = content ? content : contentAbove(source);
    if (!dir) {
        std::fprintf(stderr, "evasm: no content folder above %s (give one with -C)\n", args[0].c_str());
        return 2;
    }
    evasm::Names names;
    std::vector<std::string> first;
    std::string error;
    if (!evasm::loadNames(*dir, names, error) || !evasm::scenarioTexts(*dir, source, first, error)) {
        std::fprintf(stderr, "evasm: %s\n", error.c_str());
        return 1;
    }
    evasm::Output out;
    std::vector<std::string> errors;
    if (!evasm::assemble(source, evasm::diskReader(), names, first, out, errors)) {
        for (const auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    if (!writeBytes(args[1], out.events) || !writeBytes(args[2], out.texts)) {
        std::fprintf(stderr, "evasm: cannot write %s or %s\n", args[1].c_str(), args[2].c_str());
        return 1;
    }
    return 0;
}

// An ending sequence (roll false) or the staff roll (roll true).
int buildEnding(const std::vector<std::string>& args, bool roll) {
    if (args.size() != 2) return usage();
    std::vector<std::uint8_t> source;
    if (!readBytes(args[0], source)) {
        std::fprintf(stderr, "evasm: %s cannot be read\n", args[0].c_str());
        return 1;
    }
    const std::string_view text(reinterpret_cast<const char*>(source.data()), source.size());
    std::vector<std::uint8_t> out;
    std::string error;
    if (!(roll ? endasm::assembleStaffRoll(text, out, error) : endasm::assembleEnding(text, out, error))) {
        std::fprintf(stderr, "%s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    if (!writeBytes(args[1], out)) {
        std::fprintf(stderr, "evasm: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool listing = false;
    int ending = 0; // 1 a sequence, 2 the staff roll
    std::optional<fs::path> content;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-d") {
            listing = true;
        } else if (a == "-e" || a == "-r") {
            ending = a == "-e" ? 1 : 2;
        } else if (a == "-C") {
            if (++i >= argc) return usage();
            content = argv[i];
        } else {
            args.emplace_back(a);
        }
    }
    if (ending != 0) return buildEnding(args, ending == 2);
    return listing ? list(args, content) : build(args, content);
}
