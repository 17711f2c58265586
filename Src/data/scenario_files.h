// The data files a scenario record names, slot by slot, and the check a record from outside the data
// tree (a player's save) passes before it is installed and any of them is opened: the game opens
// only files of the data folder's game/ folder that the tree's manifest lists, each of the kind its
// slot holds, whatever a save carries. A record of the tree itself (a scenario, a prepared game) is
// vouched for by the manifest and is not held to this.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/win/types.h"

enum class ScenarioFile : std::uint8_t {
    MapPicture,
    UnitTypes,
    Armaments,
    Armaments2,
    MoveMap,
    Events,
    Texts
};

// One name field of the record.
struct ScenarioFileSlot {
    ScenarioFile file;
    const char* what; // for the log
    std::uint32_t offset;
    std::uint32_t width;
    // The field holds the file's name without its extension (the map picture's stem).
    bool stem;
    // The extension of the files the slot names (compared without regard to letter case).
    const char* extension;
    // The sizes of the files of the slot's kind, as its reader takes them; any but empty when null.
    bool (*fits)(std::uint64_t size);
};
std::span<const ScenarioFileSlot> scenarioFileSlots();
const ScenarioFileSlot& scenarioFileSlot(ScenarioFile file);

// The name of the file a slot of the record names (cp932): the field up to its terminator, the
// extension added to a stem. The record must be whole (kScenarioRecordSize bytes).
std::string scenarioFileName(std::span<const BYTE> record, ScenarioFile file);
// The same of the record in play.
std::string installedScenarioFileName(ScenarioFile file);
// The files a game of the record reads from the data folder, as the file layer is given them
// (cp932): the file of each slot, and the sea lanes of its movement map. The record must be whole.
std::vector<std::string> scenarioFilesRead(std::span<const BYTE> record);

// The first thing that keeps a record from a player's save out of the game, said for the log (cp932:
// "the unit types: \"../x\" is no plain file name"); empty when it may be installed. It is read
// as untrusted bytes: a record of the wrong size, a country or base count out of the tables'
// bounds, or a name that is not a plain file name (empty, with a control character, a separator or
// ".."), not of its slot's extension, or, where the run has a data folder, not listed in its
// manifest under game/ or of a size no file of its kind has.
std::string firstUnsafeScenarioField(std::span<const BYTE> record);
