#include "tactics/battle_start.h"

#include <initializer_list>

#include "battleui/tactical_result_log.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "shell/random.h"
#include "strategy/game_date.h"
#include "tactics/tactical_map.h"
#include "tactics/tactical_troop_table.h"

void startTacticalBattle(WORD map, WORD weather, WORD night) {
    loadTacMap(map);
    setUDweather(static_cast<BYTE>(weather));
    clearTTT();
    clearTacResultLog();
    GameDate now{};
    getUDdate(&now);
    now.hour = night != 0 ? 22 : 10;
    now.minute = 0;
    setUDdate(&now);
    const int r = getRandomRange(0, 9);
    const WORD chosen = r < 4 ? 149 : r < 8 ? 150 : 151;
    for (WORD flag : {149, 150, 151})
        resetUDfGlobal(flag);
    setUDfGlobal(chosen);
}

std::uint32_t getTacMusicTrack() {
    if (checkUDfGlobal(92)) return 9;
    const BYTE selected = getUDselBase(); // base + 1, 0 at sea
    if (selected == 0) return 8;
    const WORD base = static_cast<WORD>(selected - 1);
    // A scenario of fewer countries has no capital to ask for the others (asking would report them).
    for (WORD country : {0, 1, 2, 4, 3})
        if (country < getSDnumCountry() && getCDnoCapital(country) == base) return 9;
    return searchBdDkind(base, 2) == 8 ? 10 : 11;
}
