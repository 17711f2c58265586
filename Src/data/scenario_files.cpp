#include "data/scenario_files.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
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

// Equal but for the letter case of ASCII letters, as the file layer matches names on disk.
bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

bool endsWithNoCase(std::string_view name, std::string_view end) {
    return name.size() > end.size() && equalNoCase(name.substr(name.size() - end.size()), end);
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

// The scenario records of the data tree's own scenarios (the game/*.scn files its manifest lists),
// read when first asked for: a file is of a slot's kind when one of them names it in that slot.
class TreeScenarios {
  public:
    const std::vector<std::vector<BYTE>>& records() {
        if (!read_) {
            read_ = true;
            // A scenario that cannot be read names nothing; it is reported when a game starts from it.
            QuietDiskErrors quiet;
            for (const std::string& name : listedDataFilesIn("game/", ".scn")) {
                std::vector<BYTE> record(kScenarioRecordSize);
                if (loadWholeFile(utf8ToCp932(name).c_str(), record.data(), kScenarioRecordSize) ==
                    kScenarioRecordSize)
                    records_.push_back(std::move(record));
            }
        }
        return records_;
    }

  private:
    bool read_ = false;
    std::vector<std::vector<BYTE>> records_;
};

// Whether a scenario of the tree names the file in the slot.
bool namedByTreeScenario(TreeScenarios& tree, const ScenarioFileSlot& slot, std::string_view file) {
    for (const std::vector<BYTE>& record : tree.records())
        if (equalNoCase(scenarioFileName(record, slot.file), file)) return true;
    return false;
}

// Why the slot's name may not be opened; empty when it may.
std::string unsafeName(std::span<const BYTE> record, const ScenarioFileSlot& slot, TreeScenarios& tree) {
    const std::string field = fieldText(record, slot);
    if (!plainFileName(field)) return shownName(field) + " is no plain file name";
    const std::string file = slot.stem ? field + slot.extension : field;
    if (!endsWithNoCase(file, slot.extension)) return shownName(file) + " is no " + slot.extension + " file";
    std::uint64_t size = 0;
    switch (findListedGameFile(file, &size)) {
    case DataFileListing::NoTree:
        return {};
    case DataFileListing::NotListed:
        return shownName(file) + " is no file of the data tree";
    case DataFileListing::Listed:
        break;
    }
    const bool fits = slot.fits != nullptr ? slot.fits(size) : size != 0;
    if (!fits) return shownName(file) + " is not of a size of its kind";
    // A table of another kind may happen to have a size this kind can have (the aircraft
    // directions fit the unit types): the kind is told by the tree's own scenarios.
    if (!namedByTreeScenario(tree, slot, file)) return shownName(file) + " is no file of its kind";
    return {};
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

std::vector<std::string> scenarioFilesRead(std::span<const BYTE> record) {
    std::vector<std::string> names;
    if (record.size() != kScenarioRecordSize) return names;
    for (const ScenarioFileSlot& slot : kSlots)
        names.push_back(scenarioFileName(record, slot.file));
    names.push_back(movTableFileName(scenarioFileName(record, ScenarioFile::MoveMap).c_str()));
    return names;
}

std::string firstUnsafeScenarioField(std::span<const BYTE> record) {
    if (record.size() != kScenarioRecordSize) return "the scenario record is cut short";
    if (scenarioRecordCountFault(record) != nullptr) return "the scenario record's counts are out of bounds";
    TreeScenarios tree;
    for (const ScenarioFileSlot& slot : kSlots) {
        const std::string why = unsafeName(record, slot, tree);
        if (!why.empty()) return std::string(slot.what) + ": " + why;
    }
    return {};
}
