// The ini reader and writer on arbitrary file contents: nothing crashes, a written value reads back
// exactly, and the write keeps every other section of a file within the bounds of what is read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/sys/profile.h"

namespace {

std::string scratchIni() {
    static const std::string path = "/tmp/qorv-profile-fuzz-" + std::to_string(::getpid()) + ".ini";
    return path;
}

std::string sectionList(const char* ini) {
    char buffer[4096];
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, ini);
    return std::string(buffer, n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchIni();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const char* ini = path.c_str();
    char value[80];
    GetPrivateProfileStringA("Enviroment", "GameSpeed", "default", value, sizeof value, ini);
    if (std::strlen(value) >= sizeof value) std::abort();
    GetPrivateProfileIntA("WINDOW", "MAINPOSX", 7, ini);

    const std::string before = sectionList(ini);
    if (!WritePrivateProfileStringA("Enviroment", "GameSpeed", "fast", ini)) std::abort();
    GetPrivateProfileStringA("Enviroment", "GameSpeed", "", value, sizeof value, ini);
    if (std::strcmp(value, "fast") != 0) std::abort();
    // The write may add its section at the end, never lose one, in a file well within the bounds of
    // what is read (a longer one keeps only what lies within half of them).
    const std::string after = sectionList(ini);
    const bool small = size < 16 * 1024 && std::count(data, data + size, '\n') < 256;
    if (small && after.compare(0, before.size(), before) != 0) std::abort();
    ::unlink(ini);
    return 0;
}
