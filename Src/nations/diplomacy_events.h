// What other countries do on their own initiative: surrender demands on the player, gifts of
// aircraft from trusting allies, requests for aid and the reminders of a promise, alliances
// cancelled and wars declared, and the computer powers' aid to third countries.
#pragma once

#include "platform/win/types.h"

// The dialogs and their buttons.
inline constexpr int kSurrenderDemandTemplate = 151;
inline constexpr int kSurrenderAcceptButton = 1239;
inline constexpr int kSurrenderRefuseButton = 1240;
inline constexpr int kAircraftGiftTemplate = 152;
inline constexpr int kAircraftGiftOkButton = 1240;
inline constexpr int kAidRequestTemplate = 153;
inline constexpr int kAidPromiseButton = 1241;
inline constexpr int kAidRefuseButton = 1242;
inline constexpr int kAidCloseButton = 1243;
inline constexpr int kRelationNewsTemplate = 154;
inline constexpr int kRelationNewsOkButton = 1242;

// The aid dialog's modes.
enum AidRequestMode : int { kAidAsked = 0, kAidReminded = 1, kAidTrustLost = 2 };
// The relation news' modes.
enum RelationNewsMode : int { kAllianceCancelled = 0, kWarDeclared = 1 };

// A country at war with the player demands his surrender when he is weak (morale 10 or less, 3
// or fewer bases, or 10 or fewer troops); yielding sets the game result of surrender.
void runSurrenderDemand(WORD country);
// An ally gives the player 1-7 aircraft of a type of its make he may use, cut to fit his stock's
// limit; nothing when the stock is full or the ally makes no such type.
void giveAircraftGift(WORD country);
// A poor ally asks for aid now and then; a promise is kept in the promise date, a refusal costs
// a point of its confidence.
void requestAid(WORD country);
// A country cancels its alliance with the player or declares war on him by its confidence and a
// roll; mode 1 declares war on any relation but war.
void runAllianceBreakOrWar(WORD country, int mode);
// A computer power gives aid to a third country, which may become its ally.
void runCompAid(WORD country);

// The dialogs, replaceable so that a test can see what was shown and give the answers. Null puts
// the real ones back.
struct DiplomacyEventDialogs {
    // 1 to surrender.
    int (*showSurrenderDemand)(HWND parent, WORD country);
    void (*showAircraftGift)(HWND parent, WORD country, WORD type, WORD count);
    // 1 when the player promised (mode kAidAsked only).
    int (*showAidRequest)(HWND parent, WORD country, int mode);
    void (*showRelationNews)(HWND parent, WORD country, int mode);
};
void setDiplomacyEventDialogsForTest(const DiplomacyEventDialogs* dialogs);

int showSurrenderDemand(HWND parent, WORD country);
void showAircraftGift(HWND parent, WORD country, WORD type, WORD count);
int showAidRequest(HWND parent, WORD country, int mode);
void showRelationNews(HWND parent, WORD country, int mode);
