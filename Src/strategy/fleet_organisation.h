// Fleet and squadron organisation: putting squadrons into fleets and ships into squadrons, taking
// them out again, flagships, member order and formation places, and the upkeep after a squadron's
// or a fleet's membership changed. Country first; fleets, squadrons and troops are record numbers
// of that country. Bad numbers are reported by the table accessors and change nothing.
#pragma once

#include <array>

#include "platform/win/types.h"

// Formation places in tactical map units (8 to a cell), relative to the fleet's flagship ship:
// the first ship of the squadron in fleet slot s stands at (x[s], y[s]), each further ship 8 units
// behind the one before.
inline constexpr int kFleetSlots = 6;
inline constexpr std::array<BYTE, kFleetSlots> kFleetSlotX{24, 32, 16, 40, 4, 52};
inline constexpr std::array<BYTE, kFleetSlots> kFleetSlotY{8, 8, 0, 0, 16, 16};
// A squadron's flagship stands at (24, 8) and its members in line behind it; a ship joined into a
// slot stands at (28, 8 + 8 * slot) until the squadron is renumbered.
inline constexpr BYTE kCorpsLineX = 24;
inline constexpr BYTE kJoinedShipX = 28;
inline constexpr BYTE kCorpsLineY = 8;
inline constexpr BYTE kLineStep = 8;

// A formation place as the troop fields hold it: x in the low byte, y in the high byte.
inline constexpr WORD formationPlace(BYTE x, BYTE y) {
    return static_cast<WORD>(x | y << 8);
}

// Puts a squadron into a fleet at slot 0-5 (0 makes it the flagship squadron when it has ships),
// lays its ships out and moves it into the home port. 1, or 0 for a slot past 5 (nothing changed).
[[nodiscard]] int joinCpDtoFleet(HWND owner, WORD country, WORD fleet, WORD corps, WORD slot);
// The squadron joins the fleet after its last squadron and takes over the fleet's position and
// orders; a fleet that already has six squadrons is left alone.
void appendCpDtoFleet(WORD country, WORD corps, WORD fleet);
// The squadron leaves its fleet where the fleet lies, keeping its heading and speed type but none
// of its targets; the fleet's other squadrons close up. relay 1 also re-lays the fleet. A fleet
// left without squadrons is kept, with no flagship squadron.
void inheritFleetOrders(WORD country, WORD corps, int relay);

// Puts a ship into a squadron at slot 0-5 (0 makes it the flagship). 1, or 0 for a slot past 5.
[[nodiscard]] int joinTDtoCorps(HWND owner, WORD country, WORD corps, WORD troop, WORD slot);
// The ship leaves its squadron (type 3) and the squadron closes up.
void leaveTDfromCorps(WORD country, WORD troop);
// A transport goes back into the country's stock: everything it carries goes ashore at the base
// where its squadron lies, the stock of the country's transport type rises by one (an unlimited
// stock stays so), the ship is deleted and its squadron closes up.
void disposeTDship(WORD country, WORD troop);
// The ship becomes its squadron's flagship and the previous one an ordinary member. 1.
int setCorpsFlagship(WORD country, WORD troop);
// Numbers the squadron's ships 0, 1, 2 ... in their order; the first becomes the flagship at the
// head of the line, the others stand behind it.
void renumberCorpsMembers(WORD country, WORD corps);
// Numbers an existing fleet's squadrons 0, 1, 2 ... in their order, makes the first the flagship
// squadron and lays every ship out by its squadron's slot.
void resetFleetRelation(WORD country, WORD fleet);

// After a squadron's ships changed: a squadron left without ships is deleted (0), with its fleet
// when that is left empty, and a fleet that lost its flagship squadron gets another; otherwise
// the squadron keeps a flagship among its ships and its speed and scouting are brought up to date
// with its fleet's (1).
int refreshCorpsData(WORD country, WORD corps);
// True when the squadron lists no ship but troops are its members all the same (an air group's
// aircraft; a stationed troop's field names its base, a type-3 troop's none). Such a squadron is
// no ship squadron's business: refreshCorpsData would delete it and leave them naming none.
bool heldByOtherTroops(WORD country, WORD corps);
// A fleet without squadrons is deleted (0); otherwise its speed and scouting are brought up to
// date (1).
int refreshFleetData(WORD country, WORD fleet);

// The organisation dialog's upkeep while it is open, which deletes nothing: a fleet with squadrons
// has its speed and scouting brought up to date (1), an empty one is left alone (0); a squadron is
// brought up to date as refreshCorpsData does, but one left without ships stays (and hands its
// fleet's flagship role on to the fleet's first other squadron).
int recalcFleetData(WORD country, WORD fleet);
int recalcCorpsData(WORD country, WORD corps);
// 0 when another existing fleet of the country bears exactly that name (its 16 bytes compared, the
// name padded with zeros), else 1.
int checkFleetNameFree(WORD country, WORD fleet, const char* name);

// In a battle a fleet whose flagship squadron is dropped closes up on the next one at once. The
// battle's movement lies above these rules (tactics/tactical_movement.h): its step (country, fleet,
// mode 1) is handed over as the program starts.
void setFleetCloseUp(void (*closeUp)(WORD country, WORD fleet, int mode));
