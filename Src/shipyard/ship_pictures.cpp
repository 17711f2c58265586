/*
 * Builds and draws the pictures of user-designed ships from one fixed-size record per user type,
 * kept in work buffer 3. buildShipPicture fills a type's record from the working design, loading
 * the submarine tube table first when the hull needs it. makeShipPicture and drawDesignPreview
 * read that record back later: each loads the hull's design entry for its shape table, blits the
 * hull's picture, then has drawParts blit every recorded part from the part sheet. A record holds
 * the hull kind in byte 0, the 20-byte name from byte 1, then up to 123 {shape, x, y} triplets
 * that end at the first shape byte of 255. DrawIntoBitmap points the shared drawing calls at a
 * bitmap, so the same blit helpers that draw the preview can also compose the notice picture.
 */
#include "shipyard/ship_pictures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Class/window_handles.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/reder_archive.h"
#include "shell/string_table.h"
#include "shell/work_buffers.h"
#include "shipyard/design_hull.h"
#include "shipyard/design_parts.h"
#include "shipyard/design_views.h"
#include "shipyard/tube_pictures.h"
#include "shipyard/working_design.h"

namespace {

// Holds one kShipPictureSize (391-byte) block per user type, in type order.
constexpr WORD kPictureBuffer = 3;
constexpr UINT kPartSheetsFile = 1358;
constexpr int kPreviewLeft = 8;
constexpr int kPreviewTop = 24;
constexpr int kPreviewTitleY = 144;
// Guided torpedo rooms are handled like kTorpedoKind rooms when submarine tubes are chosen.
constexpr BYTE kGuidedTorpedoKind = 24;

// One drawn part as it is stored in the record: its shape row and the grid cell of its top-left
// corner.
struct Triplet {
    BYTE shape, x, y;
};

// Stops at the first triplet whose shape byte is kShipPictureEnd, or after 123 triplets. Triplet i
// starts at 21 + 3i, so triplet 2 is bytes 27-29 and the last (122) ends at byte 389, inside the
// 391-byte record.
std::vector<Triplet> tripletsOf(std::span<const BYTE> record) {
    std::vector<Triplet> out;
    for (std::size_t i = 0; i < kShipPictureTriplets; ++i) {
        const std::size_t at = kShipPictureTripletsAt + 3 * i;
        if (record[at] == kShipPictureEnd) break;
        out.push_back({record[at], record[at + 1], record[at + 2]});
    }
    return out;
}

// The hull's design entry, for its shapes; false when it does not load.
bool loadHull(BYTE hullKind, DesignHull& hull) {
    RederEntry entry;
    // The entry is looked up by hull kind in the file named by string 1359. Callers draw nothing
    // for a hull whose entry is missing or fails readDesignHull.
    if (loadRederEntry(&entry, loadResString(kHullsFile), hullKind) == nullptr) return false;
    return readDesignHull(entry.data, hullKind, hull) == HullEntryError::None;
}

// Draws the record's parts onto the drawing surface with the hull's top-left at (left, top).
void drawParts(std::span<const BYTE> record, const DesignHull& hull, int left, int top) {
    RederEntry sheetEntry;
    // The part sheet is picked by the hull's picture group; with no sheet, no parts are drawn.
    HBITMAP sheet =
        loadRederBitmap(&sheetEntry, loadResString(kPartSheetsFile), hullPictureGroup(record[0]), 0);
    if (sheet == nullptr) return;
    for (const Triplet& t : tripletsOf(record)) {
        // Shape indices past the shape table are skipped, so a stray byte in the record cannot
        // index past hull.shapes.
        if (t.shape >= kShapeRows) continue;
        const PartShapeRow& shape = hull.shapes[t.shape];
        // The shape's picture index is split into a column (p % kPartSheetColumns, times 8) and a
        // row (p / kPartSheetColumns) for the sheet position. The drawn size is the shape's length
        // and upper height in cells, times kCellPixels.
        const int p = shape.upperPicture;
        blitMasked(left + kCellPixels * t.x, top + kCellPixels * t.y, sheet, p % kPartSheetColumns * 8,
                   p / kPartSheetColumns, kCellPixels * shape.length, kCellPixels * shape.upperHeight);
    }
}

// Points the drawing functions at a bitmap for as long as it lives.
class DrawIntoBitmap {
  public:
    // Saves the current drawing DC, then makes a memory DC compatible with it that holds `bitmap`
    // and becomes the drawing DC.
    explicit DrawIntoBitmap(HBITMAP bitmap) : old_(getDrawDC()) {
        dc_ = CreateCompatibleDC(old_);
        previous_ = SelectObject(dc_, bitmap);
        setDrawDC(dc_);
    }
    // Undoes the constructor in reverse order. The drawing DC is restored first, then the DC's
    // original object is reselected, so the bitmap is no longer selected into a DC when the DC is
    // deleted and the caller can use it.
    ~DrawIntoBitmap() {
        setDrawDC(old_);
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    // A copy would restore the DC and delete it a second time.
    DrawIntoBitmap(const DrawIntoBitmap&) = delete;
    DrawIntoBitmap& operator=(const DrawIntoBitmap&) = delete;

  private:
    HDC old_;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

} // namespace

// Only user types kFirstUserType to kFirstUserType + 63 have a record. The offset is (type -
// kFirstUserType) × 391, so the third user type starts at byte 782. Null also comes back when the
// buffer is missing or too small to hold the whole block.
BYTE* shipPictureRecord(WORD type) {
    if (type < kFirstUserType || type >= kFirstUserType + kUserTypes) return nullptr;
    BYTE* buffer = getWorkBuffer(kPictureBuffer);
    const std::size_t at = static_cast<std::size_t>(type - kFirstUserType) * kShipPictureSize;
    if (buffer == nullptr || at + kShipPictureSize > workBufferSize(kPictureBuffer)) return nullptr;
    return buffer + at;
}

void buildShipPictureRecord(std::span<BYTE, kShipPictureSize> record, const TubePictures* tubes) {
    // Filling with 255 first ends the triplet list right after the last part written. With no
    // working design, the whole record stays 255, hull kind included.
    std::fill(record.begin(), record.end(), kShipPictureEnd);
    const WorkingDesign* d = getWorkingDesign();
    if (d == nullptr) return;
    record[0] = d->hullKind;
    // The name is copied as 20 raw bytes, with no terminator added.
    std::copy_n(d->hull.name.begin(), kShipPictureNameSize, record.begin() + kShipPictureNameAt);
    struct Placed {
        Triplet t;
        BYTE z;
    };
    std::vector<Placed> placed;
    const bool submarine = hullClassOf(d->hullKind) == HullClass::Submarine;
    bool foreTubes = false, aftTubes = false;
    for (WORD n = 0; n < kLaidOutParts; ++n) {
        const PlacedPart& p = d->parts()[n];
        // Empty slots and parts whose row lies past the hull's list are left out.
        if (p.empty() || p.row >= d->hull.listRows) continue;
        const PartListRow& row = d->rowOf(p);
        // Parts the preview shows go in with their own anchor z, whatever their kind.
        if ((row.viewFlags & kViewNotInPreview) == 0) {
            placed.push_back({{row.shape, p.x, p.y}, p.z});
            continue;
        }
        // A submarine's torpedo rooms lie inside the hull: the picture shows the tubes of the first
        // room at each end instead.
        const BYTE kind = p.code[1];
        // Parts the preview hides are dropped, unless this is a submarine, a tube table was given
        // and the part is a torpedo room of either kind.
        if (!submarine || tubes == nullptr || (kind != kTorpedoKind && kind != kGuidedTorpedoKind)) continue;
        // The end is chosen by anchor x: x 78 and beyond is the bow, anything lower is the stern.
        const bool fore = p.x >= kForeRoomX;
        bool& shown = fore ? foreTubes : aftTubes;
        if (shown) continue;
        // The room's tube step comes from code byte 4. A step or hull missing from the table gives
        // no picture, and that end stays open for a later room.
        if (const auto t = tubePicture(*tubes, d->hullKind, p.code[4], fore)) {
            placed.push_back({{t->shape, t->place.x, t->place.y}, p.z});
            shown = true;
        }
    }
    // An exchange sort, ascending by z: the parts across the far side are drawn first.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            if (placed[j].z < placed[i].z) std::swap(placed[i], placed[j]);
    // Parts are written in sorted order and drawParts draws in record order, so higher z parts
    // land on top. Past 123 parts, the highest-z ones are dropped.
    for (std::size_t i = 0; i < placed.size() && i < kShipPictureTriplets; ++i) {
        const std::size_t at = kShipPictureTripletsAt + 3 * i;
        record[at] = placed[i].t.shape;
        record[at + 1] = placed[i].t.x;
        record[at + 2] = placed[i].t.y;
    }
}

void buildShipPicture(WORD type) {
    BYTE* record = shipPictureRecord(type);
    if (record == nullptr) return;
    // Only a submarine's picture needs the tube table; without it the tubes are left out.
    TubePictures table;
    // Stays false when the entry is missing or readTubePictures rejects it, and then null is
    // passed so no tubes are drawn.
    bool tubes = false;
    const WorkingDesign* d = getWorkingDesign();
    if (d != nullptr && hullClassOf(d->hullKind) == HullClass::Submarine) {
        RederEntry entry;
        tubes = loadRederEntry(&entry, loadResString(kHullPicturesFile), kTubePicturesEntry) != nullptr &&
                readTubePictures(entry.data, table);
    }
    // The record is rewritten in place inside work buffer 3.
    buildShipPictureRecord(std::span<BYTE, kShipPictureSize>(record, kShipPictureSize),
                           tubes ? &table : nullptr);
}

HBITMAP makeShipPicture(WORD type) {
    const BYTE* record = shipPictureRecord(type);
    // A record whose hull-kind byte is out of range, such as an unbuilt record still full of 255,
    // gives no picture.
    if (record == nullptr || record[0] >= kHullKindCount) return nullptr;
    const std::span<const BYTE> bytes(record, kShipPictureSize);
    DesignHull hull;
    if (!loadHull(record[0], hull)) return nullptr;
    RederEntry hullEntry;
    HBITMAP hullPicture =
        loadRederBitmap(&hullEntry, loadResString(kHullPicturesFile), kNoticePictureEntry + record[0], 0);
    if (hullPicture == nullptr) return nullptr;
    HBITMAP picture =
        createWindowBitmap(mainWindow(), kNoticePictureWidth, kNoticePictureHeight, gGameColors);
    if (picture == nullptr) return nullptr;
    {
        // The inner braces end `target` before the return, so the bitmap is out of the temporary
        // DC and drawing points back at the previous DC when the caller gets it.
        const DrawIntoBitmap target(picture);
        blitBitmap(0, 0, hullPicture, 0, 0, kNoticePictureWidth, kNoticePictureHeight);
        drawParts(bytes, hull, 0, 0);
    }
    return picture;
}

// Draws into whatever the current drawing DC is; the hull picture used here is the entry numbered
// by the hull kind itself.
void drawDesignPreview(WORD type, int preview) {
    const BYTE* record = shipPictureRecord(type);
    if (record == nullptr || record[0] >= kHullKindCount) return;
    const std::span<const BYTE> bytes(record, kShipPictureSize);
    DesignHull hull;
    if (!loadHull(record[0], hull)) return;
    RederEntry hullEntry;
    if (HBITMAP hullPicture = loadRederBitmap(&hullEntry, loadResString(kHullPicturesFile), record[0], 0))
        blitBitmap(kPreviewLeft, kPreviewTop, hullPicture, 0, 0, kHullPictureWidth, kHullViewHeight);
    // The buffer is zeroed beyond the 20 name bytes, so strlen stops by byte 20 even when the name
    // fills its field, and the 16 spare bytes hold the suffix and its terminator.
    char title[kShipPictureNameSize + 16] = {};
    std::memcpy(title, record + kShipPictureNameAt, kShipPictureNameSize);
    std::size_t length = std::strlen(title);
    if (preview == 1) {
        std::strcat(title, sj("完成予想図"));
        length = std::strlen(title);
    }
    // Centres on 8-pixel text columns across 80 columns: a 30-byte title gives (80 - 30) / 2 × 8 =
    // 200.
    drawText(static_cast<int>((80 - static_cast<int>(length)) / 2 * 8), kPreviewTitleY, title, 0x02FFFFFF);
    drawParts(bytes, hull, kPreviewLeft, kPreviewTop);
}
