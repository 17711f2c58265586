#include "flow/event_references.h"

#include "data/troop_combat.h"

void resolveEventReferences()
{
    // The ray weapon that weapon slot 8 fires.
    resolveTDspecialArmament();
    // The bases, commanders and unit types that the event scripts name come with the event
    // interpreter; until it exists nothing reads them.
}
