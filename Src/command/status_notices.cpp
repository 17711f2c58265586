/*
 * Sends the strategic list window's pages, and posts to the headquarters window, to say that data
 * they show changed. Each page notice is sent only through sendStrListPage to one page number with
 * its own message. Country and base or fleet numbers travel packed in lParam by pair().
 * notifyStrListAll picks the notice for whichever page is currently shown.
 */
#include "command/status_notices.h"

#include "Class/window_handles.h"
#include "command/strategic_hq_window.h"
#include "command/strategic_list_window.h"
#include "data/list_filters.h"
#include "platform/win/message_queue.h"

namespace {

// The low word goes in bits 0–15 and the high word in bits 16–31: pair(3, 5) gives 0x00050003.
LPARAM pair(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16);
}

} // namespace

void notifyStrListAll() {
    switch (getStrListPage()) {
    case kListPageCountry:
        // The kAny/kAll values ask the page to refresh whatever country or entry it shows.
        notifyStrListCountry(kAnyCountry);
        break;
    case kListPageBase:
        notifyStrListBase(kAnyCountry, kAnyBase);
        break;
    case kListPageFleet:
        notifyStrListFleet(kAnyCountry, kAllFleets, kAllSquadrons);
        break;
    case kListPageSighting:
        notifyStrListSighting();
        break;
    case kListPageShips:
        notifyStrListShips(kAnyCountry, kAnyBase);
        break;
    default:
        break;
    }
}

void notifyStrListCountry(WORD country) {
    // Other countries' changes are dropped here unless the list shows that country.
    if (country != kAnyCountry && country != getStrListCountry()) return;
    sendStrListPage(kListPageCountry, kMsgListCountry, 0, 0);
}

void notifyStrHq() {
    // The notice is posted, so the redraw waits for the headquarters window's queue; it does
    // nothing when no window is registered.
    if (HWND hq = getWindowHandle(kStrHqSlot)) PostMessageA(hq, kMsgStrHqRedraw, 0, 0);
}

void notifyStrListBase(WORD country, WORD base) {
    sendStrListPage(kListPageBase, kMsgListBase, 0, pair(country, base));
}

void notifyStrListFleet(WORD country, WORD fleet, WORD squadron) {
    // The squadron travels in wParam, beside the packed country and fleet.
    sendStrListPage(kListPageFleet, kMsgListFleet, squadron, pair(country, fleet));
}

void notifyStrListSighting() {
    sendStrListPage(kListPageSighting, kMsgListSighting, 0, 0);
}

void notifyStrListShips(WORD country, WORD base) {
    sendStrListPage(kListPageShips, kMsgListShips, 0, pair(country, base));
}

void selectStrListFleet(WORD country, WORD fleet, WORD value) {
    sendStrListPage(kListPageFleet, kMsgListSelectFleet, value, pair(country, fleet));
}

void selectStrListBase(WORD base) {
    // The base goes alone in lParam, with no country.
    sendStrListPage(kListPageBase, kMsgListSelectBase, 0, base);
}

void resetStrListCountry(WORD country) {
    // Posted to the list window itself rather than sent to a page.
    postStrListWindow(kMsgListCountryFell, country, 0);
}
