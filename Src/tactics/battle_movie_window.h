// The battle movie beside a shot on the tactical view: the attack record that describes the shot,
// the choice of its two clips (the attacker firing, then the target struck) and the small window
// that plays them one after the other.
#pragma once

#include <array>
#include <string>

#include "Class/window_object.h"
#include "platform/media/mci.h"
#include "platform/win/types.h"

// The clips "AviFile/Ta000.avi" to "AviFile/Ta061.AVI"; the id past them stands for none.
inline constexpr WORD kBattleMovieCount = 62;
inline constexpr WORD kNoBattleMovie = kBattleMovieCount;
// A target troop's marker bit, not part of its number.
inline constexpr WORD kTroopMarkerBit = 0x8000;

struct MovieEntry {
    DWORD id;
    const char* path;
};
const std::array<MovieEntry, kBattleMovieCount>& battleMovieTable();

// 1 when the table has the id and its file exists as written or in the install source's "game/"
// folder; pathOut gets the path found. 0 otherwise.
int findBattleMovie(WORD id, std::string& pathOut);

// One shot as the movie choice sees it.
struct BattleMovieRequest {
    WORD attackerCountry = 0; // 10: a base
    WORD attackerTroop = 0;   // or the base's building slot
    WORD targetCountry = 0;   // 10: a base
    WORD targetTroop = 0;     // or the building slot; bit 15 is a marker, not part of the number
    WORD armamentType = 0;    // the attack kind
    WORD special = 0;         // 1 when a strong hit struck
    DWORD hit = 0;
    DWORD targetDestroyed = 0;
    // The two clips (chooseBattleMovie), kNoBattleMovie for none.
    DWORD attackerMovie = kNoBattleMovie;
    DWORD targetMovie = kNoBattleMovie;
};

// Fills the two clips for the shot from both sides' unit classes, the attack kind, the target's
// depth and the outcome. With "RealFightMode" at "詳細" every hit has its clips; otherwise only a
// shot that destroys its target.
void chooseBattleMovie(BattleMovieRequest& request);

// The window the clips play in (a 160 x 112 client over the main window: a caption strip with the
// side's flag and name, the clip below it), made on the heap for one shot by the attack animation,
// which also closes and deletes it.
class AttackAnimationWindow : public WindowObject {
  public:
    AttackAnimationWindow() = default;

    // Opens the window with the attacker's clip; 0 without opening when either side has no clip or
    // a clip's file is missing.
    LONG showMovie(HWND main, const BattleMovieRequest& request);
    // Waits, 35 ticks at a time, while the window plays part n (1 the attacker's, 2 the target's
    // clip), at most about twelve seconds; returns at once otherwise.
    void waitForMovie(WORD n);
    // 0 done (or never opened), 1 the attacker's clip, 2 the target's.
    WORD stage() const { return stage_; }

    LONG onInitDialog(WindowMessage& msg) override;
    LONG onPaint(WindowMessage& msg) override;
    LONG onDestroy(WindowMessage& msg) override;
    LONG onMessage(WindowMessage& msg) override;

  private:
    void playMovie(DWORD id);
    void closeMovie();

    BattleMovieRequest request_{};
    MCIDEVICEID device_ = 0;
    WORD stage_ = 0;
};
