// reder: lists, extracts and makes the game's packed data containers, with the game's own reader
// and coder.
//   reder t FILE              list entries: index, method, unpacked size, packed size
//   reder x FILE DIR          extract every entry as DIR/0000.bin, DIR/0001.bin, ...
//   reder c FILE INPUT...     make FILE from the inputs in order, each in its smallest form
// Exit codes: 0 done, 1 a file could not be read or written or is damaged, 2 wrong usage.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "shell/reder_archive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Prints the three command forms to stderr and returns 2, the exit code for wrong usage, so
// callers can return its result directly.
int usage() {
    std::fprintf(stderr, "usage: reder t FILE\n"
                         "       reder x FILE DIR\n"
                         "       reder c FILE INPUT...\n");
    return 2;
}

// Reads the whole file as raw bytes into out, replacing what it held. A file that cannot be
// opened, or a stream error while reading, prints a message naming the path and returns false. An
// empty file gives an empty vector and true.
bool readFile(const std::filesystem::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "reder: cannot open %s\n", path.c_str());
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "reder: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

// Through a temporary file and a rename, so a failure never leaves half a file behind.
bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    // The temporary sits beside the target as PATH.part, so the rename stays in one directory; for
    // example out/0003.bin is first written as out/0003.bin.part.
    std::filesystem::path temp = path;
    temp += ".part";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Each step runs only while the stream is still good, so the one check after them catches
        // a failed open, write or flush alike. The inner scope closes the file before the rename.
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        if (out) out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            std::fprintf(stderr, "reder: cannot write %s\n", path.c_str());
            return false;
        }
    }
    // On failure the temporary is removed with a separate error code, so the rename's error is
    // still there for the message.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        std::fprintf(stderr, "reder: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Maps an entry's packing method code to the word shown in the listing; any other code prints as
// unknown instead of failing.
const char* methodName(std::uint8_t method) {
    switch (method) {
    case kRederByteCode:
        return "bytes";
    case kRederWordCode:
        return "words";
    case kRederStored:
        return "stored";
    default:
        return "unknown";
    }
}

// Shared first step of listing and extracting: loads the file and checks its header, which yields
// the count used to index entries 0 to count-1. Either failure prints its own message, so callers
// just return 1.
bool openContainer(const char* name, Bytes& file, std::uint16_t& count) {
    if (!readFile(name, file)) return false;
    RederError error = parseRederHeader(file, count);
    if (error != RederError::None) {
        std::fprintf(stderr, "reder: %s: %s\n", name, rederErrorText(error));
        return false;
    }
    return true;
}

int list(const char* name) {
    Bytes file;
    std::uint16_t count = 0;
    if (!openContainer(name, file, count)) return 1;
    int status = 0;
    std::printf("%5s  %-7s %10s %10s\n", "entry", "method", "unpacked", "packed");
    // A damaged entry still gets its row, with the reason appended, and the listing goes on; only
    // the exit status records the damage.
    for (int n = 0; n < count; ++n) {
        RederDirEntry entry;
        RederError error = readRederDirEntry(file, n, entry);
        std::printf("%5d  %-7s %10u %10u", n, methodName(entry.method), entry.unpackedSize, entry.packedSize);
        if (error != RederError::None) {
            std::printf("  damaged: %s", rederErrorText(error));
            status = 1;
        }
        std::printf("\n");
    }
    return status;
}

int extract(const char* name, const std::filesystem::path& dir) {
    Bytes file;
    std::uint16_t count = 0;
    if (!openContainer(name, file, count)) return 1;
    std::error_code ec;
    // An existing directory is accepted, and files in it named like entries are replaced by the
    // rename in writeFile.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "reder: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int status = 0;
    for (int n = 0; n < count; ++n) {
        Bytes data;
        // An entry that fails to decode is reported and skipped, which leaves a gap in the
        // numbering (0000.bin and 0002.bin with no 0001.bin). The other entries are still written
        // and the exit code becomes 1.
        RederError error = decodeRederEntry(file, n, data);
        if (error != RederError::None) {
            std::fprintf(stderr, "reder: %s: entry %d: %s\n", name, n, rederErrorText(error));
            status = 1;
            continue;
        }
        char leaf[32];
        // Names come from the entry index, zero-padded to four digits; indexes from 10000 up get
        // five digits.
        std::snprintf(leaf, sizeof leaf, "%04d.bin", n);
        if (!writeFile(dir / leaf, data)) status = 1;
    }
    return status;
}

int create(const char* name, int inputCount, char** inputs) {
    // Every input is read before anything is encoded, so one unreadable input stops the command
    // before FILE is touched. Entries keep the order of the arguments.
    std::vector<Bytes> entries(static_cast<std::size_t>(inputCount));
    for (int i = 0; i < inputCount; ++i)
        if (!readFile(inputs[i], entries[static_cast<std::size_t>(i)])) return 1;
    Bytes file;
    RederError error = encodeRederArchive(entries, file);
    if (error != RederError::None) {
        std::fprintf(stderr, "reder: %s: %s\n", name, rederErrorText(error));
        return 1;
    }
    return writeFile(name, file) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Each command needs its exact argument count: t needs 3, x needs 4, and c needs at least 4,
    // so at least one input. Any other combination, including an unknown command, returns usage's
    // 2.
    if (argc < 3) return usage();
    std::string_view command = argv[1];
    if (command == "t" && argc == 3) return list(argv[2]);
    if (command == "x" && argc == 4) return extract(argv[2], argv[3]);
    if (command == "c" && argc >= 4) return create(argv[2], argc - 3, argv + 3);
    return usage();
}
