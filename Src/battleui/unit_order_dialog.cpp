#include "battleui/unit_order_dialog.h"

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"

void makeCpDindependent(WORD country, WORD squadron) {
    const WORD fleet = getCpDnoFleet(country, squadron);
    const BYTE move = getFDfMove(country, fleet);
    if (move == 4 || move == 5 || move == 7) {
        for (const WORD troop : listTroopsOf(country, squadron, 0))
            if (checkTDstatusMove(country, troop) != 0 || checkTDstatusTurn(country, troop) != 0)
                resetFDfTroop(country, fleet);
    }
    setCpDindepend(country, squadron);
    compFDmaxSpeed(country, fleet);
    adjustTacFlCpSpeed(country, fleet, 1);
    adjustTacFlCpSpeed(country, squadron, 0);
    setCpDfDirection(country, squadron, getCpDfDirection(country, getFDnoFlagship(country, fleet)));
}
