#include "shell/start_up_hooks.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "shell/registering_module.h"

namespace {

struct Registration {
    std::string_view module;
    std::string_view setter;
    const void* hook;
    // The hook's bytes as they were when it registered, before any hand-over.
    std::vector<unsigned char> unset;
};

// Filled during static initialisation, in whatever order the linker laid the modules out.
std::vector<Registration>& registrations() {
    static std::vector<Registration> all;
    return all;
}

// Every function pointer of the hook is set (not null) and differs from the one it started with.
bool handedOver(const Registration& r) {
    constexpr std::size_t kSlot = sizeof(void (*)());
    constexpr unsigned char kNull[kSlot]{};
    const auto* now = static_cast<const unsigned char*>(r.hook);
    for (std::size_t at = 0; at < r.unset.size(); at += kSlot)
        if (std::memcmp(now + at, r.unset.data() + at, kSlot) == 0 ||
            std::memcmp(now + at, kNull, kSlot) == 0)
            return false;
    return true;
}

} // namespace

HookPoint::HookPoint(const void* hook, std::size_t size, const char* setter, const char* file) {
    const auto* bytes = static_cast<const unsigned char*>(hook);
    registrations().push_back(
        {registeringModule(file), setter, hook, std::vector<unsigned char>(bytes, bytes + size)});
}

std::vector<RegisteredHookPoint> registeredHookPoints() {
    std::vector<RegisteredHookPoint> points;
    for (const Registration& r : registrations())
        points.push_back({r.module, r.setter, handedOver(r)});
    std::sort(points.begin(), points.end(), [](const RegisteredHookPoint& a, const RegisteredHookPoint& b) {
        return std::tie(a.module, a.setter) < std::tie(b.module, b.setter);
    });
    return points;
}
