// The diplomatic acts between two countries and what they settle: the relation both ways, the
// confidence of every third country toward the acting one, and for some acts plans, forces and
// units. The replies of heads of state and the computer's new plans follow only acts of the
// player (country 0).
#pragma once

#include "platform/win/types.h"

// The special date of the player's promise of aid (the asking country in its fifth byte).
inline constexpr WORD kAidPromiseDate = 5;
// Country 6 (ProgressFlag::Country6Peace its readiness for peace) and the event reference of its
// commander.
inline constexpr WORD kCountry6 = 6;
inline constexpr int kCountry6Commander = 1;

// For two countries that made peace or allied: each of them that is a major power marks as
// settled every occupation or destruction plan it had against a base of the other.
void cancelCDplanAgainst(WORD a, WORD b);

// The acts of country a toward country b: 1 when the act took effect, 0 when it failed or was
// refused (the points reserved for it stay spent either way).
int declareWar(HWND window, WORD a, WORD b);
[[nodiscard]] int makePeace(HWND window, WORD a, WORD b);
[[nodiscard]] int makeAlliance(HWND window, WORD a, WORD b);
int cancelAlliance(HWND window, WORD a, WORD b);
[[nodiscard]] int giveAid(HWND window, WORD a, WORD b, DWORD amount);
[[nodiscard]] int recommendSurrender(HWND window, WORD a, WORD b);

// The notice of an act (kind 0 war, 1 peace, 2 alliance, 3 cancelled alliance, 4 aid, 5 surrender
// recommended) toward the country; the particle and the outcome are cp932 texts.
inline constexpr int kActNoticeTemplate = 130;
inline constexpr int kActNoticeOkId = 1228;
void showDeclareWarDialog(HWND parent, WORD country, int kind, const char* particle, const char* outcome);

// Set by the run of the player's acts for a peace or alliance offered to country 6 at war with
// him; the next peace or alliance reads it (and spends it): it then succeeds only under
// ProgressFlag::Country6Peace, without a roll.
void setCountry6ActPending(bool pending);
bool country6ActPending();

// What the acts show and whom they prompt, replaceable so that a test can see what was said and
// asked in what order. Null puts the real ones back.
struct DiplomaticActCalls {
    void (*showPortraitMessage)(HWND parent, int speaker, const char* text);
    void (*showMessageDialog)(HWND parent, const char* heading, const char* text);
    void (*showDeclareWarDialog)(HWND parent, WORD country, int kind, const char* particle,
                                 const char* outcome);
    void (*makeCompOperationPlan)(WORD country);
    int (*launchCompOffensive)(WORD country);
};
void setDiplomaticActCallsForTest(const DiplomaticActCalls* calls);
