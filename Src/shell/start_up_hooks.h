// The hooks through which a lower floor calls a higher one (DEVELOPERS.md, Layers). The lower module
// keeps a function pointer (or a small struct of them) with its setter, constant-initialised with a
// function of its own that does nothing (or null, where it checks), and registers the hook point
// beside it:
//
//     using TacMapPainter = void (*)(int flag);
//     constinit TacMapPainter gTacMapPainterHook = nullptr;
//     const HookPoint kHookPoint(gTacMapPainterHook, "setTacMapPainter");
//
// The higher modules' functions are handed over in one place, handOverHooks (game/hook_hand_over.h),
// which the game's main and every test program call before anything else. A hand-over made by a
// static initialiser of the higher module would be lost wherever the linker leaves that module's
// object out of a program that does not name it; handOverHooks names every function it hands over.
// Such a pointer is configuration, not state: no reset clears it.
//
// A registration keeps the hook's value from before the hand-over, so that a test can see that
// handOverHooks left no hook as it was. It is made while the program starts, by the lower module's
// own object, and so is there wherever the hook is, whatever handOverHooks names.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

class HookPoint {
  public:
    // hook: the lower module's pointer, or its struct or array of pointers, still holding the value it
    // was constant-initialised with; setter: the name of the function that hands it over. file names
    // the registering module (its path below Src/).
    template <typename Hook>
    HookPoint(const Hook& hook, const char* setter, const char* file = __builtin_FILE())
        : HookPoint(&hook, sizeof(Hook), setter, file) {
        static_assert(std::is_trivially_copyable_v<Hook> && sizeof(Hook) % sizeof(void (*)()) == 0,
                      "a hook is a function pointer or a struct or array of them");
    }

  private:
    HookPoint(const void* hook, std::size_t size, const char* setter, const char* file);
};

struct RegisteredHookPoint {
    std::string_view module;
    std::string_view setter;
    // Every function pointer of the hook is set and differs from the one it held before the
    // hand-over.
    bool handedOver;
};

// Every hook point of the program, by module and setter.
std::vector<RegisteredHookPoint> registeredHookPoints();
