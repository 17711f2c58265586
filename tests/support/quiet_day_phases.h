// The strategic day's phase calls replaced by ones that do nothing: no weather, storm, event,
// equipment news, operation's end, monthly events or diplomacy, for the tests that drive the map's
// commands and want the day quiet around them.
#pragma once

#include "game/strategic_mode.h"

namespace qorv::test {

inline const DayPhaseCalls kQuietDayPhases = {
    .updateWeatherMap = [] {},
    .runStormEvents = [](HWND) {},
    .runEventsByTrigger = [](EventTrigger) {},
    .announceNewEquipment = [](WORD, WORD) {},
    .finishOperation = [] {},
    .runMonthlyEvents = [] {},
    .runDiplomacyEventPhase = [] {},
};

} // namespace qorv::test
