#include "flow/battle_movie_window.h"

#include "platform/gdi/objects.h"
#include "shell/wait_ticks.h"

namespace {

constexpr int kMovieWidth = 160;
constexpr int kMovieHeight = 112;
constexpr int kMovieWaitTicks = 35;

} // namespace

WORD chooseBattleMovie(const BattleMovieRequest& /*request*/) {
    // Missing: the movie table (62 clips) and the clips themselves.
    return kNoBattleMovie;
}

LONG AttackAnimationWindow::showMovie(HWND /*main*/, const BattleMovieRequest& request) {
    // Missing: the movie player (dialog 240 and the clip files); without a clip nothing opens.
    movie_ = request.movie;
    return 0;
}

void AttackAnimationWindow::waitForMovie(WORD n) {
    if (own != nullptr && movie_ != kNoBattleMovie && playing_ == n) waitTicks(kMovieWaitTicks);
}

LONG AttackAnimationWindow::onInitDialog(WindowMessage& /*msg*/) {
    fitWindowToClient(*this, 0, 0, kMovieWidth, kMovieHeight, 0x1003);
    return 1;
}

LONG AttackAnimationWindow::onPaint(WindowMessage& /*msg*/) {
    // Missing: the clip's frames and their strip; until the player exists there is no frame.
    return 0;
}

LONG AttackAnimationWindow::onDestroy(WindowMessage& /*msg*/) {
    if (frame_ != nullptr) DeleteObject(frame_);
    frame_ = nullptr;
    playing_ = 0;
    return 1;
}

LONG AttackAnimationWindow::onMessage(WindowMessage& /*msg*/) {
    return 0;
}
