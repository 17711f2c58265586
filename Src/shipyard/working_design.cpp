/*
 * Holds the single working ship design the shipyard edits, and builds it from the design
 * containers. loadDesignHull reads a hull entry, its shape patterns, the parameter block and the
 * hull, part and outline pictures, and checks each against the sizes it expects. Only then does it
 * install the design and set its colours, part views and equipment to their starting state. A file
 * that fails a check is reported and ends the game, so a half-built design is never installed.
 * beginWorkingDesign installs a design from a given hull and patterns without reading files; the
 * other functions act on the installed design and do nothing, or give a blank, when there is none.
 */
#include "shipyard/working_design.h"

#include <algorithm>
#include <string>

#include "data/ship_designs.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "shell/error_report.h"
#include "shell/fatal_error.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shipyard/design_views.h"
#include "shipyard/ship_pictures.h"

namespace {

// The one design in use; each begin or load replaces it, and the state reset drops it so its view
// bitmaps are deleted.
std::unique_ptr<WorkingDesign> gDesign;
// The design's views are bitmaps: given back while the platform holds them.
const StateReset kStateReset(ResetStage::Handles, [] { gDesign.reset(); });

constexpr UINT kPartMasksFile = 1354;
constexpr UINT kParametersFile = 1356;
constexpr UINT kPatternsFile = 1357;

// A design file that cannot serve the design: say which and why, then the game ends.
[[noreturn]] void failDesignFile(UINT file, const std::string& why) {
    const std::string text = std::string(loadResString(file)) + ": " + why + "\n";
    showErrorMessage(text.c_str());
    abortGameOnError();
}

// Entry n of a design container, through the design's picture cache; the bytes are copied out
// and the cache slot given back.
std::vector<BYTE> loadDesignEntry(WorkingDesign& design, UINT file, int n) {
    // Loading appends the entry to the picture cache, so the new entry is looked up as the last
    // slot.
    const std::uint8_t* data = loadRederListEntry(&design.pictures, -1, loadResString(file), n);
    const int slot = static_cast<int>(design.pictures.items.getPtrArrayCount()) - 1;
    RederEntry* entry = getRederListEntry(&design.pictures, slot);
    if (data == nullptr || entry == nullptr) failDesignFile(file, sj("エントリを読めません"));
    // The bytes are copied out because the slot and its storage are given back on the next line.
    std::vector<BYTE> bytes = entry->data;
    releaseRederListEntry(&design.pictures, slot);
    return bytes;
}

PackedDIBPtr loadDesignPicture(WorkingDesign& design, UINT file, int n, int width, int height, int bitCount) {
    const std::vector<BYTE> bytes = loadDesignEntry(design, file, n);
    PackedDIBPtr dib;
    if (readDIB(bytes, dib) != DIBError::None) failDesignFile(file, sj("絵が壊れています"));
    const auto& h = dib->header();
    // A negative biHeight marks a top-down picture, so the height is compared by its magnitude;
    // the width and bit count must match exactly.
    if (h.biWidth != width || (h.biHeight < 0 ? -h.biHeight : h.biHeight) != height ||
        h.biBitCount != bitCount)
        failDesignFile(file, sj("絵の大きさが違います"));
    return dib;
}

std::vector<ShapePattern> readPatterns(std::span<const BYTE> bytes) {
    std::vector<ShapePattern> patterns;
    // Only whole records are read: bytes for two and a half patterns give two patterns, and the
    // short tail is ignored.
    for (std::size_t at = 0; at + kShapePatternSize <= bytes.size(); at += kShapePatternSize)
        patterns.push_back(readShapePattern(bytes.subspan(at).first<kShapePatternSize>()));
    return patterns;
}

void startDesign(WorkingDesign& design) {
    design.hullKind = static_cast<BYTE>(design.hull.hullKind);
    design.partView.fill(1);
    for (BYTE kind = 0; kind < kPartKinds; ++kind)
        design.partColours[kind] = defaultPartColour(kind);
    clearDesignEquipment();
}

} // namespace

WorkingDesign::~WorkingDesign() {
    if (upperView != nullptr) DeleteObject(upperView);
    if (lowerView != nullptr) DeleteObject(lowerView);
}

WorkingDesign* getWorkingDesign() {
    return gDesign.get();
}

WorkingDesign& beginWorkingDesign(const DesignHull& hull, std::vector<ShapePattern> patterns) {
    // The old design is freed before the new one is made, so its bitmaps are deleted first.
    gDesign.reset();
    gDesign = std::make_unique<WorkingDesign>();
    gDesign->hull = hull;
    gDesign->patterns = std::move(patterns);
    startDesign(*gDesign);
    return *gDesign;
}

void freeWorkingDesign() {
    gDesign.reset();
}

void loadDesignHull(BYTE hullKind) {
    if (hullKind >= kHullKindCount) failDesignFile(kHullsFile, sj("船体番号が範囲外です"));
    // The previous design is dropped before any file is read, so after a load no earlier design
    // remains.
    gDesign.reset();
    auto design = std::make_unique<WorkingDesign>();

    const std::vector<BYTE> entry = loadDesignEntry(*design, kHullsFile, hullKind);
    const HullEntryError error = readDesignHull(entry, hullKind, design->hull);
    if (error != HullEntryError::None) failDesignFile(kHullsFile, hullEntryErrorText(error));

    const BYTE group = hullPictureGroup(hullKind);
    const std::vector<BYTE> patterns = loadDesignEntry(*design, kPatternsFile, group);
    // The entry must hold whole records and at least as many as the hull uses; with shapesUsed 3,
    // an entry of exactly two records fails.
    if (patterns.size() % kShapePatternSize != 0 ||
        patterns.size() / kShapePatternSize < design->hull.shapesUsed())
        failDesignFile(kPatternsFile, sj("形のデータが足りません"));
    design->patterns = readPatterns(patterns);

    design->parameters = loadDesignEntry(*design, kParametersFile, 0);
    if (design->parameters.size() != kDesignParameterSize)
        failDesignFile(kParametersFile, sj("大きさが違います"));

    design->hullPicture =
        loadDesignPicture(*design, kHullPicturesFile, hullKind, kHullPictureWidth, kHullPictureHeight, 8);
    // Group 0's mask sheets are 800 rows high and every other group's are 400; the outline mask is
    // the entry kOutlineMaskEntryStep past the part mask.
    const int sheetHeight = group == 0 ? 800 : 400;
    design->partMask = loadDesignPicture(*design, kPartMasksFile, group, kPartSheetWidth, sheetHeight, 1);
    design->outlineMask = loadDesignPicture(*design, kPartMasksFile, group + kOutlineMaskEntryStep,
                                            kPartSheetWidth, sheetHeight, 1);
    design->commonSheet =
        loadRederListBitmap(&design->pictures, -1, loadResString(kHullPicturesFile), kCommonSheetEntry);
    if (design->commonSheet == nullptr) failDesignFile(kHullPicturesFile, sj("共通の絵を読めません"));
    createDesignViews(*design);

    // The design is installed only after every check has passed and its views exist; startDesign
    // comes after the move because clearDesignEquipment works through gDesign.
    gDesign = std::move(design);
    startDesign(*gDesign);
}

void resetDesignColours() {
    if (!gDesign) return;
    for (BYTE kind = 0; kind < kPartKinds; ++kind)
        gDesign->partColours[kind] = defaultPartColour(kind);
}

void setDesignPartView(WORD firstKind, WORD lastKind, BYTE shown) {
    if (!gDesign) return;
    // The range is inclusive and is cut off at kPartKinds; a firstKind above lastKind changes
    // nothing.
    for (WORD kind = firstKind; kind <= lastKind && kind < kPartKinds; ++kind)
        gDesign->partView[kind] = shown;
}

void clearDesignEquipment() {
    if (!gDesign) return;
    for (EquipmentSlotRow& row : gDesign->equipment) {
        row.code = blankPartCode();
        row.count = 0;
    }
}

PartCode getDesignPattern(WORD slot) {
    if (!gDesign || slot >= kEquipmentSlots) return blankPartCode();
    return gDesign->equipment[slot].code;
}

const EquipmentSlotRow* getDesignSlotPattern(const PartCode& code) {
    // The slot is found from the code alone, before the check that a design exists.
    const WORD slot = getDesignSlot(code, kFieldSlot);
    if (!gDesign || slot >= kEquipmentSlots) return nullptr;
    return &gDesign->equipment[slot];
}

int enterDesignParts(WORD record, std::span<const BYTE, kPlacedPartsSize> bytes) {
    if (!gDesign) return 0;
    PlacedParts parts = readPlacedParts(bytes);
    // dropUnsoundParts gives the number of parts removed; the remaining parts replace the
    // design's, and a notice appears only when that number is above zero.
    const int dropped = dropUnsoundParts(gDesign->hull, parts);
    gDesign->parts() = parts;
    if (dropped > 0) {
        const std::string text = sj("艦船設計") + std::to_string(record) + sj("の壊れた部品") +
                                 std::to_string(dropped) + sj("個を外しました") + "\n";
        showErrorMessage(text.c_str());
    }
    return dropped;
}

int enterShipDesignParts(WORD record) {
    std::array<BYTE, kPlacedPartsSize> bytes{};
    // A record with no design returns 0 and leaves the working design unchanged.
    if (getShipDesign(record) == nullptr) return 0;
    copyShipDesignParts(record, bytes.data());
    return enterDesignParts(record, bytes);
}
