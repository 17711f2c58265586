#include "data/scenario_files.h"

#include <array>
#include <string_view>

#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/data_manifest.h"

namespace {

constexpr std::array<ScenarioFileSlot, 7> kSlots = {{
    {ScenarioFile::MapPicture, "the map picture", scenario_field::kMapGraphFile, 8, true, ".KTQ", nullptr},
    {ScenarioFile::UnitTypes, "the unit types", scenario_field::kUnitFile, kScenarioShortNameSize, false,
     ".KTQ", [](std::uint64_t size) { return kUnitTypeFileShape.holds(size); }},
    {ScenarioFile::Armaments, "the armaments", scenario_field::kArmFile, kScenarioShortNameSize, false,
     ".KTQ", [](std::uint64_t size) { return kArmamentFileShape.holds(size); }},
    {ScenarioFile::Armaments2, "the second armaments", scenario_field::kArmFile2, kScenarioShortNameSize,
     false, ".KTQ", [](std::uint64_t size) { return kArmamentFile2Shape.holds(size); }},
    {ScenarioFile::MoveMap, "the movement map", scenario_field::kMoveMapFile, kScenarioShortNameSize, false,
     ".MAP", [](std::uint64_t size) { return size == kMoveMapSize; }},
    {ScenarioFile::Events, "the event table", scenario_field::kEventFile, kScenarioLongNameSize, false,
     ".evt", nullptr},
    {ScenarioFile::Texts, "the text table", scenario_field::kTextFile, kScenarioLongNameSize, false, ".msg",
     nullptr},
}};

static_assert([] {
    for (std::size_t i = 0; i < kSlots.size(); ++i)
        if (static_cast<std::size_t>(kSlots[i].file) != i ||
            kSlots[i].offset + kSlots[i].width > kScenarioRecordSize)
            return false;
    return true;
}());

// A name the file layer takes as one file of the folder it is joined to: no separator (a trail byte
// of a double-byte character is none), no control character, no "..", and whole characters.
bool plainFileName(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (isCp932LeadByte(c)) {
            if (++i == name.size()) return false;
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

bool endsWithNoCase(std::string_view name, std::string_view end) {
    if (name.size() <= end.size()) return false;
    const std::string_view tail = name.substr(name.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        auto a = static_cast<unsigned char>(tail[i]);
        auto b = static_cast<unsigned char>(end[i]);
        if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

// The name as the log shows it (cp932, as every text the game logs): control bytes as "\xNN".
std::string shownName(std::string_view name) {
    std::string printable;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            printable += "\\x";
            printable += kHex[b >> 4];
            printable += kHex[b & 15];
        } else {
            printable += c;
        }
    }
    return "\"" + printable + "\"";
}

std::string fieldText(std::span<const BYTE> record, const ScenarioFileSlot& slot) {
    return scenarioNameField(record.data() + slot.offset, slot.width);
}

// Why the slot's name may not be opened; empty when it may.
std::string unsafeName(std::span<const BYTE> record, const ScenarioFileSlot& slot) {
    const std::string field = fieldText(record, slot);
    if (!plainFileName(field)) return shownName(field) + " is no plain file name";
    const std::string file = slot.stem ? field + slot.extension : field;
    if (!endsWithNoCase(file, slot.extension)) return shownName(file) + " is no " + slot.extension + " file";
    std::uint64_t size = 0;
    switch (findListedDataFile("game/" + cp932ToUtf8(file), &size)) {
    case DataFileListing::NoTree:
        return {};
    case DataFileListing::NotListed:
        return shownName(file) + " is no file of the data tree";
    case DataFileListing::Listed:
        break;
    }
    const bool fits = slot.fits != nullptr ? slot.fits(size) : size != 0;
    return fits ? std::string() : shownName(file) + " is not of a size of its kind";
}

} // namespace

std::span<const ScenarioFileSlot> scenarioFileSlots() {
    return kSlots;
}

const ScenarioFileSlot& scenarioFileSlot(ScenarioFile file) {
    return kSlots[static_cast<std::size_t>(file)];
}

std::string scenarioFileName(std::span<const BYTE> record, ScenarioFile file) {
    const ScenarioFileSlot& slot = scenarioFileSlot(file);
    if (record.size() != kScenarioRecordSize) return {};
    const std::string field = fieldText(record, slot);
    return slot.stem ? field + slot.extension : field;
}

std::string installedScenarioFileName(ScenarioFile file) {
    return scenarioFileName(viewSDrecord(), file);
}

std::string firstUnsafeScenarioField(std::span<const BYTE> record) {
    if (record.size() != kScenarioRecordSize) return "the scenario record is cut short";
    if (scenarioRecordCountFault(record) != nullptr) return "the scenario record's counts are out of bounds";
    for (const ScenarioFileSlot& slot : kSlots) {
        const std::string why = unsafeName(record, slot);
        if (!why.empty()) return std::string(slot.what) + ": " + why;
    }
    return {};
}
