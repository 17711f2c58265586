#include "tactics/battle_start.h"

#include <initializer_list>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"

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
