// Fleets and squadrons into and out of port (the return to the home port that ends a unit's
// movement, the arrival at a port, and the sortie that puts a unit in port out at its base's map
// point), supply from a base's stock, troops taken aboard a carrier or stationed at a base, the
// strategic actions of troops, production orders, the flagship of a fleet, fuel evened out in a
// fleet, shipment days, and the bookkeeping the damage code does when a unit is lost or slowed.
#pragma once

#include "platform/win/types.h"

// The unit is deployed and in port at the base (its position holds the base in both halves). No
// existence check: the caller knows the unit is there.
void putFDinPort(WORD country, WORD fleet, WORD base);
void putCpDinPort(WORD country, WORD corps, WORD base);

// The fleet is deployed and in port at the country's home base, and so is each of its squadrons.
void returnFDtoBase(WORD country, WORD fleet);
// The same for one squadron.
void returnCpDtoBase(WORD country, WORD corps);

// Out of port: a fleet in port stands at its base's map point afterwards; every target slot is
// cleared, the long move and heading are 0 and the speed type is cruise; its squadrons leave port
// with it.
void stopFDmove(WORD country, WORD fleet);
// The same for one squadron.
void stopCpDmove(WORD country, WORD corps);

// Into the base's port: 1 when entered, 0 (nothing changed) at the base coded "KPT" unless every
// squadron is a submarine squadron (for a squadron: unless it is one, kind 5), and wherever ships
// cannot stay. A computer country's unit gets computer-thinking bit 64; a fleet's squadrons go in
// with it.
[[nodiscard]] int enterFDport(WORD country, WORD fleet, WORD base);
[[nodiscard]] int enterCpDport(WORD country, WORD corps, WORD base);

// Refills from the base's stock (mode 1) or from an unlimited store (any other mode): fuel, electric
// points and ammunition. One stock unit buys 2 x the type's cruise consumption of fuel or 10
// electric points; a ship whose tank is not full tops up its carried fuel instead, a point a unit
// (the tank follows the carried fuel). A ship fitted with the missile launcher (kMissileLauncherBit)
// gets its rounds (slot 18): 12 for unit kind 0x85, 24 for other ships. The units the
// stock could not give.
WORD supplyTDatBase(WORD country, WORD troop, WORD base, int mode);
// The same for every troop of the squadron (status bit 4 when nothing was short) or of the fleet's
// squadrons (fleet status bit 16 when nothing was short); the sum of what was short.
DWORD supplyCpDatBase(WORD country, WORD corps, WORD base);
DWORD supplyFDatBase(WORD country, WORD fleet, WORD base);

// The troop goes aboard the carrier: no squadron (225), troop type 2, carrier = carrier + 1.
void loadTDonCarrier(WORD country, WORD troop, WORD carrier);
// The troop is stationed at the base: its squadron field names the base, troop type 4, carrier
// field = (the base's first headquarters building) + 1 with bit 15.
void stationTDatBase(WORD country, WORD troop, WORD base);

// The kind of a target that is a base.
inline constexpr WORD kTargetKindBase = 10;
void setTDactionMove(WORD country, WORD troop, WORD base);
// To a base (kind 10): action 1; aboard a unit of any other kind: action 14, target kind << 12 |
// index.
void setTDactionMoveTo(WORD country, WORD troop, WORD kind, WORD index);
void setTDactionScout(WORD country, WORD troop, WORD target);
void setTDactionCover(WORD country, WORD troop);
// An attack on a base by day (night 0) or night: the advance is recorded with the heading from
// the troop's place to the base; base 225 records only the advance's night flag.
void orderTDtoTarget(WORD country, WORD troop, WORD base, int night);
// Actions 4 and 7 take the index (a base) as target, the others kind << 12 | index.
void setTDactionAttack(WORD country, WORD troop, BYTE action, WORD kind, WORD index);
// The same on a flagship: of the squadron (mover with bit 15, its number in the low 12 bits) or of
// the first squadron of the fleet.
void setFlagshipAction(WORD country, WORD mover, BYTE action, WORD kind, WORD index);

// Production orders on line entry `entry`: a ship named `name` (line 0) or `count` aircraft (line
// 1). The days are halved (rounding up) for America once roused (AmericaRoused) and for every computer
// country in game phase 2; the developer key makes a ship order take a day.
void setPLorderShip(WORD country, WORD entry, const BYTE* name, WORD type);
void setPLorderAir(WORD country, WORD entry, WORD type, WORD count);

// The fleet's first squadron in formation order becomes its flagship squadron; the player's fleet
// is laid out again, a computer's rearranged.
void changeFDflagship(WORD country, WORD fleet);
// Evens out the fuel, as range at cruising consumption, among the ships of the fleet's squadrons
// (isFleet 1) or of the squadron; ships of unlimited fuel keep theirs.
void averageFDfuel(WORD country, WORD unit, int isFleet);
// Days for a shipment from the country's home base to the base: 360 miles a day, rounded up.
WORD compSupplyDays(WORD country, WORD base);

// Computer-think bits raised on a loss: the computer side reconsiders the unit's orders.
inline constexpr BYTE kThinkLoss = 16;
inline constexpr BYTE kThinkCarrierLoss = 32;
// Sets the loss bit on the troop's squadron and on that squadron's fleet when it has one.
void markCpDlossThink(WORD country, WORD troop);
// For a troop aboard a carrier: the carrier-loss bit on the carrier's squadron and its fleet.
void markCarrierLossThink(WORD country, WORD troop);
// Recomputes the maximum speed of the troop's squadron after damage; when it changed, a player's
// squadron brought to a stop raises the immobile unit event, and the battle speed is evened out
// over the squadron's fleet (a member that does not move on its own) or the squadron alone.
void updateCpDspeedOnDamage(WORD country, WORD troop);
// The same evening out for an existing squadron (after recomputing its speed), else for the fleet.
void refreshFlCpSpeed(WORD country, WORD fleet, WORD squadron);
