#include "command/fleet_organisation.h"

// Re-picking the flagship and recomputing speed and scouting, and deleting a squadron left empty,
// wait for the organisation operations: until then every squadron is kept as it is.
int refreshCorpsData(WORD, WORD) {
    return 1;
}
