#include "game/hook_hand_over.h"

#include "battleui/tactical_result_window.h"
#include "command/fleet_info_window.h"
#include "command/strategic_result_window.h"
#include "command/strategic_side_windows.h"
#include "flow/event_table.h"
#include "flow/game_end.h"
#include "flow/weapon_detail.h"
#include "nations/computer_phases.h"
#include "shell/weapon_sheets.h"
#include "strategy/fleet_organisation.h"
#include "strategy/map_geometry.h"
#include "strategy/story_calls.h"
#include "strategy/strategic_map_view.h"
#include "strategy/strategic_result_log.h"
#include "strategy/unit_settings.h"
#include "tactics/battle_aftermath.h"
#include "tactics/tactical_movement.h"
#include "tactics/tactical_painter.h"
#include "tactics/tactical_result_log.h"

void handOverHooks() {
    // The map views' geometry repaints the battle view through its painter after a scroll.
    setTacMapPainter(drawTacMap);
    // The organisation rules close a fleet up on its new flagship squadron through the battle's step.
    setFleetCloseUp(procTacMove);
    // The war record and the battle log keep their windows on their newest entries.
    setStrResultView({
        .scrollBar = getStrResultScrollBar,
        .isEntryShown = isStrResultEntryShown,
        .repaint = repaintStrResultWindow,
    });
    setTacResultView({.scrollBar = getTacResultScrollBar, .isRecordShown = isTacResultRecordShown});
    // The map view opens the strategic side windows, and the map's unit settings the fleet
    // information window.
    setStrSideWindowOpeners(
        {.hq = openStrHq, .info = openStrInfo, .result = openStrResult, .list = openStrList});
    setFleetInfoOpener(openFleetInfoFromMap);
    // The lists of every subsystem open the weapon sheets.
    setWeaponSheetOpeners({
        .showSheet = openTroopSheet,
        .openDetail = openTypeDetail,
        .openDetailOfUnit = openTroopDetailOf,
        .openAbilityDetail = openTroopAbility,
    });
    // The subsystems below the story run the event table's triggers and have the war judged.
    setEventRunner(runTriggerScripts);
    setGameEndJudge(judgeByTheWar);
    // The battle's aftermath settles the computer powers' plans on a base that changed hands.
    setBasePlanSettlers({.changedHands = cancelCDplanOnBase, .destroyed = clearCDplanOnBase});
}
