// The hooks through which a lower floor calls a higher one (DEVELOPERS.md, Layers). The lower module
// keeps a function pointer (or a small struct of them) with its setter; the higher module hands its
// function over beside it, while the program starts (static initialisation, as the state resets
// register), so that every program, the game and each test program alike, has it set before any of
// its code runs:
//
//     const StartUpHook kTacMapPainter([] { setTacMapPainter(drawTacMap); });
//
// The lower module keeps its pointer constant-initialised (null, or a function of its own), so that
// no initialisation of its own runs after the hand-over and undoes it. Such a pointer is
// configuration, not state: no reset clears it.
#pragma once

struct StartUpHook {
    explicit StartUpHook(void (*handOver)()) { handOver(); }
};
