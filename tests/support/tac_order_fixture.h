// The player's tactical orders under test: the small battle at base 0 with a main window of its
// own and a back buffer (the selection frames and redraws go there), the tactical view at origin
// (0, 0) and scale 0, and a player who answers the notices, questions and menus that come up from
// a queue of answers while the texts shown are recorded.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "data/runtime_state.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"
#include "support/battle_setup_fixture.h"

namespace qorv::test {

enum class TacAnswer { Ok, Yes, No, Row0, Row1, Row2, Dismiss };

class TacOrderTest : public BattleSetupTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The answers given, in order, to the windows that come up over the main window; a window with
    // no answer left is acknowledged (notices) or dismissed (menus and questions).
    void answer(std::initializer_list<TacAnswer> answers);
    // The notices and questions shown since the last call ("notice: text", "question: text").
    std::vector<std::string> takeShown();
    // The client point of a map position at view scale 0 and origin (0, 0).
    static LPARAM pointOf(int mx, int my) { return MAKELPARAM(mx * 4, 28 + my * 4); }
    // What the painter would register under the position: a troop or a building (country 10).
    static void showAt(int mx, int my, WORD country, WORD index);
    // A troop of country 0 selected as the order dialog selects it.
    static void select(WORD country, WORD troop) { setSelectedUnit(country, troop); }

    HWND main_ = nullptr;

  private:
    void watch();
    std::deque<TacAnswer> answers_;
    std::size_t logFrom_ = 0;
    bool watching_ = false;
};

} // namespace qorv::test
