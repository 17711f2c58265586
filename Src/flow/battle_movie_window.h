// The battle movie beside a shot on the tactical view: the request that describes the shot, the
// choice of the clip for it and the small window that plays it. The clips and their player are not
// made yet, so no clip is ever chosen and the window never opens; the attack animation already
// goes through these calls so that it needs no change when they come.
#pragma once

#include "Class/window_object.h"
#include "platform/win/types.h"

// The clip number that stands for none.
inline constexpr WORD kNoBattleMovie = 0xFFFF;

// One shot as the movie choice sees it.
struct BattleMovieRequest {
    WORD attackerCountry = 0;
    WORD attackerTroop = 0;
    WORD targetCountry = 0;
    WORD targetTroop = 0;
    WORD armamentType = 0;
    WORD special = 0; // 1 when a special hit struck
    DWORD hit = 0;
    DWORD targetDestroyed = 0;
    // The clip chosen for the shot (chooseBattleMovie), kNoBattleMovie for none.
    WORD movie = kNoBattleMovie;
};

// The clip for the shot, from both sides' unit categories, their operation and position and the
// terrain. Missing: the movie table and its clips; until they exist the answer is always
// kNoBattleMovie.
WORD chooseBattleMovie(const BattleMovieRequest& request);

// The window a shot's clip plays in (a 160 x 112 client over the main window), made on the heap for
// one shot by the attack animation, which also closes and deletes it.
class AttackAnimationWindow : public WindowObject {
  public:
    AttackAnimationWindow() = default;

    // Opens the window over the main window with the request's clip; 0 without opening when there
    // is no clip for both sides (or its file is missing), as now always.
    LONG showMovie(HWND main, const BattleMovieRequest& request);
    // Waits 35 ticks while part n of the clip is the one playing; returns at once otherwise.
    void waitForMovie(WORD n);

    LONG onInitDialog(WindowMessage& msg) override;
    LONG onPaint(WindowMessage& msg) override;
    LONG onDestroy(WindowMessage& msg) override;
    LONG onMessage(WindowMessage& msg) override;

  private:
    // None on construction; the movie player keeps its state here.
    WORD movie_ = kNoBattleMovie; // the clip shown
    WORD playing_ = 0;            // the part of the clip on screen, 0 none
    HBITMAP frame_ = nullptr;     // the frame being shown
};
