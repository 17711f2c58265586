/*
 * Stands in for the registry with maps kept in memory for the run. RegCreateKeyExA turns a root
 * and a subkey into a folded path such as "#2\SOFTWARE\..." and hands out a numeric handle for it.
 * The other calls turn that handle back into the path through the open-handle table. Values are
 * keyed by that path and by the folded value name. The game's own key also answers SRCPATH and
 * DSTPATH from the environment whenever nothing has been set under those names.
 */
#include "platform/sys/registry.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/sys/system_info.h"

namespace {

// The Win32 error numbers the calls return.
constexpr LONG kSuccess = 0;
constexpr LONG kFileNotFound = 2;
constexpr LONG kInvalidHandle = 6;
constexpr LONG kInvalidParameter = 87;

struct Value {
    DWORD type;
    std::vector<BYTE> bytes;
};

// keys holds every path created; open maps live handle numbers to their paths. Handles start at
// 0x1000 and step by 4, far below the predefined roots at 0x80000000.
struct Registry {
    std::set<std::string> keys;
    std::map<std::string, std::map<std::string, Value>> values; // key path → folded name → value
    std::map<std::uintptr_t, std::string> open;
    std::uintptr_t nextHandle = 0x1000;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Registry names ignore ASCII case; the second byte of a double-byte character is kept as it is.
std::string folded(std::string_view name) {
    // "Abc" gives "ABC". A lead byte skips the byte after it, so a trail byte in the range a–z
    // stays as it is.
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (isCp932LeadByte(c)) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 32);
        }
    }
    return out;
}

// "root\A\B" with the parts folded; empty parts (doubled or outer backslashes) dropped.
std::string joinKey(const std::string& base, std::string_view subKey) {
    // joinKey("#2", "\Soft\\ware\") gives "#2\SOFT\WARE". A lead byte in the last position has no
    // trail byte and is taken as a single byte.
    std::string path = base;
    std::string part;
    auto flush = [&] {
        if (!part.empty()) path += "\\" + folded(part);
        part.clear();
    };
    for (std::size_t i = 0; i < subKey.size(); ++i) {
        auto c = static_cast<unsigned char>(subKey[i]);
        if (isCp932LeadByte(c) && i + 1 < subKey.size()) {
            part += subKey.substr(i, 2);
            ++i;
        } else if (c == '\\') {
            flush();
        } else {
            part += static_cast<char>(c);
        }
    }
    flush();
    return path;
}

std::optional<std::string> keyPath(HKEY key) {
    auto value = reinterpret_cast<std::uintptr_t>(key);
    // The four predefined roots become "#0" to "#3", so HKEY_LOCAL_MACHINE (0x80000002) is "#2".
    // Any other value must be an open handle; an unknown or closed one gives nullopt, which
    // callers turn into kInvalidHandle.
    if (value >= 0x80000000u && value <= 0x80000003u) return "#" + std::to_string(value - 0x80000000u);
    auto& open = registry().open;
    auto it = open.find(value);
    if (it == open.end()) return std::nullopt;
    return it->second;
}

const std::string& gameKeyPath() {
    static const std::string path = joinKey("#2", platform::gameRegistryKey());
    return path;
}

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::optional<Value> installPathValue(const std::string& path, const std::string& name) {
    // The name arrives folded, so a query for "srcpath" matches here. The value is built anew on
    // each query and never stored, and it ends in a NUL so its size counts the terminator.
    if (path != gameKeyPath()) return std::nullopt;
    std::string text;
    if (name == "SRCPATH")
        text = platform::defaultSrcPath();
    else if (name == "DSTPATH")
        text = platform::defaultDstPath();
    else
        return std::nullopt;
    std::string cp932 = utf8ToCp932(text);
    Value v{REG_SZ, std::vector<BYTE>(cp932.begin(), cp932.end())};
    v.bytes.push_back(0);
    return v;
}

} // namespace

namespace platform {

const char* gameRegistryKey() {
    return sj("SOFTWARE\\Tressolvin\\ヴェルトラの艦隊KORMINE\\1.0");
}

std::string defaultSrcPath() {
    // A non-empty variable is used as given, with only a slash added. canonical fails on a missing
    // folder, so weakly_canonical is tried next, and the raw path is used if both fail.
    if (const char* env = std::getenv("QORV_SRCPATH"); env && *env) return withSlash(env);
    std::filesystem::path exe = executablePath();
    std::filesystem::path data = installedDataFolder(exe);
    if (data.empty()) data = exe.parent_path().parent_path() / "data";
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(data, ec);
    if (ec) real = std::filesystem::weakly_canonical(data, ec);
    return withSlash((ec ? data : real).string());
}

std::string dstFolderName() {
    std::filesystem::path folder;
    if (const char* env = std::getenv("QORV_DSTPATH"); env && *env) {
        folder = env;
    } else {
        std::filesystem::path base;
        // A relative XDG_DATA_HOME is ignored and HOME is used instead.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
            base = xdg;
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            base = std::filesystem::path(home) / ".local" / "share";
        } else {
            // Nowhere of the player's own: a shared temporary folder would lose the saves at the
            // next reboot and hand them to anyone on the machine, so the start is refused instead.
            return {};
        }
        folder = base / "qorv";
    }
    return withSlash(folder.string());
}

std::string defaultDstPath() {
    std::string folder = dstFolderName();
    std::error_code ec;
    // A failure to create the folder is dropped; the path is still returned and the failure only
    // shows when the folder is used.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return folder;
}

void resetRegistry() {
    registry().values.clear();
    registry().keys.clear();
}

} // namespace platform

LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD /*reserved*/, char* /*keyClass*/, DWORD /*options*/,
                     DWORD /*sam*/, void* /*security*/, HKEY* result, DWORD* disposition) {
    if (!result) return kInvalidParameter;
    auto base = keyPath(root);
    if (!base) return kInvalidHandle;
    std::string path = joinKey(*base, subKey ? subKey : "");
    Registry& r = registry();
    // The game's key and the keys above it exist from the start, as after an installation.
    bool existed = r.keys.count(path) > 0 || gameKeyPath().rfind(path, 0) == 0;
    r.keys.insert(path);
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    std::uintptr_t handle = r.nextHandle;
    // Each call gets a new handle, even for the same path, so two open handles can name one key.
    r.nextHandle += 4;
    r.open.emplace(handle, path);
    *result = reinterpret_cast<HKEY>(handle);
    return kSuccess;
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD* /*reserved*/, DWORD* type, BYTE* data, DWORD* size) {
    auto path = keyPath(key);
    if (!path) return kInvalidHandle;
    if (data && !size) return kInvalidParameter;
    std::string valueName = folded(name ? name : "");
    std::optional<Value> value;
    auto& values = registry().values;
    // A value set during the run hides the install path of the same name.
    if (auto k = values.find(*path); k != values.end()) {
        if (auto v = k->second.find(valueName); v != k->second.end()) value = v->second;
    }
    if (!value) value = installPathValue(*path, valueName);
    if (!value) return kFileNotFound;
    if (type) *type = value->type;
    auto needed = static_cast<DWORD>(value->bytes.size());
    // With no buffer, only the type and the needed size are reported.
    if (!data) {
        if (size) *size = needed;
        return kSuccess;
    }
    // A buffer that is too small is left untouched.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value->bytes.data(), needed);
    *size = needed;
    return kSuccess;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD /*reserved*/, DWORD type, const BYTE* data,
                    DWORD size) {
    auto path = keyPath(key);
    if (!path) return kInvalidHandle;
    if (size > 0 && !data) return kInvalidParameter;
    Value value{type, data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>{}};
    // A string stored without its terminator still reads back as a proper string.
    if (type == REG_SZ && (value.bytes.empty() || value.bytes.back() != 0)) value.bytes.push_back(0);
    // A null name stores the value under the empty name. A later set of the same name, in any
    // case, replaces it.
    registry().values[*path][folded(name ? name : "")] = std::move(value);
    return kSuccess;
}

LONG RegCloseKey(HKEY key) {
    auto value = reinterpret_cast<std::uintptr_t>(key);
    // The predefined roots are never in the open table, so closing one always succeeds.
    if (value >= 0x80000000u && value <= 0x80000003u) return kSuccess;
    return registry().open.erase(value) ? kSuccess : kInvalidHandle;
}
