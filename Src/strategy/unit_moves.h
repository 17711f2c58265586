// Fleets and squadrons into and out of port (the return to the home port that ends a unit's
// movement, and the sortie that puts a unit in port out at its base's map point), troops taken
// aboard a carrier, and the bookkeeping the damage code does when a unit is lost or slowed.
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

// The troop goes aboard the carrier: no squadron (225), troop type 2, carrier = carrier + 1.
void loadTDonCarrier(WORD country, WORD troop, WORD carrier);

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
