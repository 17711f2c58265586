// Script lines of the organisation and embark dialogs from the strategic map, whose view has the
// player's home base in its middle (the opening screen's window place): the base's supply dialog,
// its fleet list and 編成, a fleet founded and filled, and 乗船／下船 with a division embarked.
#pragma once

#include <string>

namespace qorv::test::organisation {

// The loaded map settles; the base at the view's middle opens its supply dialog; 乗船／下船.
inline const std::string kEmbarkOpened =
    "wait 2000\nclick 448 358\nwait 800\nshot supply.png\nclick 270 275\n"
    "wait 800\nshot embark.png\n";
// The combo's list and its transport squadron; the division ashore and →; the second ship and ←;
// 決定; 乗船／下船 again.
inline const std::string kEmbarkMoves =
    "click 583 261\nwait 500\nclick 502 281\nwait 500\nshot chosen.png\n"
    "click 209 282\nwait 500\nclick 378 310\nwait 500\nshot aboard.png\n"
    "click 439 300\nwait 500\nclick 378 346\nwait 500\nshot ashore.png\n"
    "click 525 396\nwait 800\nclick 270 275\nwait 800\nshot reopened.png\n";

// The supply dialog's 隻 opened and closed once (which turns the fleet orders on), then again: the
// list with its 新規艦隊 line; that line and 編成.
inline const std::string kOrganisationOpened =
    "wait 2000\nclick 448 358\nwait 800\nclick 186 236\nwait 800\n"
    "click 321 232\nwait 500\nclick 186 236\nwait 800\n"
    "shot list_before.png\nclick 225 259\nwait 400\nclick 301 407\n"
    "wait 800\nshot organisation.png\n";
// The combo's 新規艦隊; the proposed name (in use) and the notice's 確認; the field emptied and a
// free name typed, 決定; the transports and →; the 戦隊 tab; 決定; 隻 again.
inline const std::string kFleetFounded =
    "click 833 278\nwait 500\nclick 679 297\nwait 800\nshot name.png\n"
    "click 630 362\nwait 800\nclick 725 333\nwait 800\nclick 611 330\n"
    "key End\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\n"
    "key BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\n"
    "text 呉艦隊\nwait 300\nshot named.png\nclick 630 362\nwait 800\n"
    "shot founded.png\nclick 428 300\nwait 400\nclick 619 299\nwait 500\n"
    "shot moved.png\nclick 441 246\nwait 800\nshot squadrons.png\n"
    "click 765 412\nwait 800\nclick 186 236\nwait 800\nshot list_after.png\n";

// The founding of the run above up to the first move.
inline const std::string kFleetFoundedOnly = kFleetFounded.substr(0, kFleetFounded.find("click 428 300"));

// Both free squadrons (each in turn the first free row) and →; the fleet's second row dragged onto
// its first; that row and 情報, the member dialog closed; 戦隊; the right combo's squadron; the left
// squadron's first ship and →; 決定.
inline const std::string kSquadronMoves =
    "click 428 300\nwait 400\nclick 619 299\nwait 500\nshot moved_one.png\n"
    "click 428 300\nwait 400\nclick 619 299\nwait 500\nshot moved_two.png\n"
    "drag 700 318 700 300\nwait 500\nshot dragged.png\nclick 700 300\n"
    "wait 300\nclick 619 390\nwait 800\nshot members.png\nclick 533 225\n"
    "wait 500\nshot members_closed.png\nclick 441 246\nwait 800\n"
    "shot squadrons.png\nclick 833 278\nwait 500\nclick 740 297\nwait 500\n"
    "shot other_squadron.png\nclick 450 300\nwait 300\nclick 619 299\n"
    "wait 500\nshot ship_moved.png\nclick 765 412\nwait 800\n";

} // namespace qorv::test::organisation
