// Naming and testing units for the fleet windows, and the single re-organisation steps the fleet
// information window applies: a ship into another squadron, two ships or two squadrons swapped, a
// squadron into or out of a fleet, a new flagship, a fleet or squadron dissolved, a ship removed,
// a carried unit put ashore. The window checks limits and asks the player first; these apply the
// change and bring the speed and scouting of every fleet and squadron they touch up to date.
// Country first (0-4); a result of 1 means the change was made. Bad numbers are reported by the
// table accessors and change nothing.
#pragma once

#include "platform/win/types.h"

// The squadron class a ship's unit type must share with a squadron (or with another ship) to join
// it (or to be swapped with it): 1 to 6, 5 for any submarine, 0 for kinds that form no squadron.
BYTE getUDcorpsKind(WORD type);

// The building (0-7) of the base that takes the troop when it goes ashore: divisions the
// headquarters, seaplanes the port, other aircraft the airfield; 8 when none (ships never).
WORD searchBdDforUnit(WORD country, WORD troop, WORD base);

// Makes the troop its squadron's flagship by exchanging sequence numbers and types with the old
// one (formation places stay). 0 when it already is the flagship (nothing changes), else 1.
int swapCorpsFlagship(WORD country, WORD corps, WORD troop);
// The key of the flagship ship of the fleet's flagship squadron.
WORD getFleetFlagshipKey(WORD country, WORD fleet);
// The troop's top unit: country << 12 | fleet when its squadron is in a fleet, else
// country << 12 | 0x100 | squadron.
WORD getTDtopUnitKey(WORD country, WORD troop);
// 1 when the troop is its fleet's flagship ship, its squadron's flagship, either.
int checkTDfleetFlagship(WORD country, WORD troop);
int checkTDcorpsFlagship(WORD country, WORD troop);
int checkTDanyFlagship(WORD country, WORD troop);
// 1 unless the fleet already has six squadrons, the squadron six ships.
int checkFleetHasRoom(WORD country, WORD fleet);
int checkCorpsHasRoom(WORD country, WORD corps);

// Stores a formation place: in the troop record for a squadron in no fleet, else in the fleet
// relation table. 1.
int setTDformationPos(WORD country, WORD troop, BYTE x, BYTE y);
// The ship joins the squadron after its last ship. 1.
int moveTDtoCorps(WORD country, WORD troop, WORD corps);
// The squadron joins the fleet after its last squadron. 1.
int moveCpDtoFleet(WORD country, WORD corps, WORD fleet);
// The ship becomes its squadron's flagship and, in a fleet, its squadron the fleet's. 1.
int makeFleetFlagship(WORD country, WORD troop);
// At the country's home base a transport goes back into the stock and any other ship puts what it
// carries ashore and stays in the reserve; anywhere else the ship is deleted (the next ship takes
// over a flagship's role) and the squadron closes up. 1.
int removeTDship(WORD country, WORD troop);
// The squadron leaves its fleet; the fleet's flagship role stays with the ship that held it. 1.
int detachCpDfromFleet(WORD country, WORD corps);
// Exchanges the two ships' places (squadron, fleet place, sequence number, type, flagship role).
// 0 when their squadron classes differ (nothing changes), else 1.
[[nodiscard]] int swapTDships(WORD country1, WORD troop1, WORD country2, WORD troop2);
// Exchanges the squadrons' fleets; a squadron in no fleet takes the other's place at the end of
// its fleet. A fleet's flagship role goes with its flagship ship. 1.
int swapCpDbetweenFleets(WORD country1, WORD corps1, WORD country2, WORD corps2);
// Every squadron leaves the fleet, which is deleted. 1.
int dissolveFleet(WORD country, WORD fleet);
// Every ship of the squadron is removed (removeTDship) and the empty squadron deleted. 1.
int dissolveCorps(WORD country, WORD corps);
int deleteCorps(WORD country, WORD corps);
// The carried unit is stationed in the base's fitting building, or deleted when there is none. 1.
int unloadTDtoBase(WORD country, WORD troop, WORD base);
// Deletes the troop and what it carries. 1.
int deleteTroop(WORD country, WORD troop);

// A one-line modal notice at (x, y) of the main window's client area (-1 centres), white on dark
// blue; and the yes/no question of the same look (1 for yes).
void showOrgNotice(HWND owner, int x, int y, const char* text);
int confirmOrgAction(HWND owner, int x, int y, const char* text);
