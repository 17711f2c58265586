/*
 * Tells the player what a rise in technology points has opened and shows the notice for a newly
 * buildable unit type. announceNewEquipment checks the gun calibre and barrel grid, the machine
 * guns, torpedoes and single items, then the engines through announceEquipmentByTech. Each row
 * whose threshold was crossed goes through showDevelopNotice, which passes the cp932 text to the
 * sink when one is set, or else shows the technical officer's message. showNewShipTypeNotice gives
 * BuildableNoticeWindow a picture and its size, runs the dialog, then takes the picture back. The
 * dialog sizes itself from that picture and paints it.
 */
#include "shipyard/equipment_news.h"

#include <string>

#include "Class/window_handles.h"
#include "data/commander_table.h"
#include "data/runtime_state.h"
#include "data/unit_types.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/palette.h"
#include "shell/reder_archive.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shipyard/equipment_tables.h"
#include "shipyard/ship_pictures.h"
#include "strategy/event_messages.h"
#include "strategy/storms.h"
#include "strategy/window_places.h"

namespace {

// The resource string id whose text names the unit-picture archive file.
constexpr UINT kUnitPicturesFile = 1360;

// The technical officer who reports a development.
constexpr int kDevelopSpeaker = 33;

std::function<void(const char*)> gSink;
// The sink is cleared at the Values reset stage, so one set earlier does not outlast a reset.
const StateReset kStateReset(ResetStage::Values, [] { gSink = nullptr; });

// The test is half-open: with before 10 and now 20, thresholds 11 to 20 count, while 10 and 21 do
// not. Threshold 0 never counts, and nothing counts when now ≤ before.
bool reached(WORD threshold, WORD now, WORD before) {
    return before < threshold && threshold <= now;
}

void announce(const std::string& utf8) {
    // The UTF-8 names from the tables are converted to cp932 before the notice gets them.
    showDevelopNotice(sj(utf8));
}

} // namespace

void setDevelopNoticeSink(std::function<void(const char*)> sink) {
    gSink = std::move(sink);
}

void showDevelopNotice(const char* text) {
    // The sink gets the bare item text, without the sentence the game appends.
    if (gSink) {
        gSink(text);
        return;
    }
    const std::string message =
        std::string(text) + sj("@0が開発されました。@0今後の艦船設計で使用できます。");
    showPortraitMessageEx(mainWindow(), 0, 0, kDevelopSpeaker, message.c_str(), 1);
}

void announceNewEquipment(WORD now, WORD before) {
    // All 17 × 5 calibre and barrel pairs are checked; each name is calibre, then barrel, then the
    // gun suffix.
    for (int c = 0; c < kGunCalibres; ++c)
        for (int b = 0; b < kGunBarrels; ++b)
            if (reached(gunThreshold(c, b), now, before))
                announce(std::string(kGunCalibreRows[static_cast<std::size_t>(c)].name) +
                         kGunBarrelRows[static_cast<std::size_t>(b)].name + "砲");
    for (const TechRow& row : kMachineGunRows)
        if (reached(row.threshold, now, before)) announce(std::string(row.name) + "機銃");
    for (const TechRow& row : kTorpedoRows)
        if (reached(row.threshold, now, before)) announce(std::string(row.name) + "魚雷");
    for (const TechRow& row : kSingleItemRows)
        if (reached(row.threshold, now, before)) announce(row.name);
    announceEquipmentByTech(now, before);
}

void announceEquipmentByTech(WORD now, WORD before) {
    for (const auto& family : kEngineRows)
        for (const TechRow& row : family)
            if (reached(row.threshold, now, before)) announce(row.name);
}

void showNewShipTypeNotice(BuildableNoticeWindow& window, HWND parent, WORD type) {
    // Division types get no notice.
    if (getUDtype(type) == kDivisionKind) return;
    HBITMAP picture = nullptr;
    int width = kUnitPictureWidth;
    int height = kUnitPictureHeight;
    RederEntry entry;
    // A type with a ship-picture record gets its picture built from its design and uses the fixed
    // notice size. Any other type loads its picture from the archive by name and takes its size
    // from the bitmap.
    if (shipPictureRecord(type) != nullptr) {
        // A user type: its hull and parts as designed; the picture is the notice's to free.
        picture = makeShipPicture(type);
        width = kNoticePictureWidth;
        height = kNoticePictureHeight;
    } else {
        picture = loadRederBitmap(&entry, loadResString(kUnitPicturesFile), getUDsNameUser(type), 0);
        // The window fits the picture the sheet holds.
        BITMAP size{};
        // The default unit-picture size stays when loading fails or the size reads as empty.
        if (picture != nullptr && GetObjectA(picture, sizeof size, &size) != 0 && size.bmWidth > 0 &&
            size.bmHeight > 0) {
            width = size.bmWidth;
            height = size.bmHeight;
        }
    }
    window.setPicture(picture, width, height);
    // A failed dialog (-1) ends the game.
    if (runDialog(window, parent, kStormReportTemplate) == -1) abortGameOnError();
    // The picture is detached from the window before the built picture is deleted, so the window
    // never keeps a deleted handle.
    window.setPicture(nullptr, width, height);
    if (shipPictureRecord(type) != nullptr && picture != nullptr) DeleteObject(picture);
}

void showBuildableNotice(HWND window, WORD type) {
    BuildableNoticeWindow notice(type);
    showNewShipTypeNotice(notice, window, type);
}

void BuildableNoticeWindow::setPicture(HBITMAP picture, int width, int height) {
    picture_ = picture;
    pictureWidth_ = width;
    pictureHeight_ = height;
}

LONG BuildableNoticeWindow::onInitDialog(WindowMessage&) {
    // The picture with an 8-pixel margin and a 1-pixel border, then the speaker's name and framed
    // portrait (80 pixels from 32 under the picture) beside the two text lines, inside the frames.
    // A small picture keeps the unit picture's width, so that the two lines have their room.
    // It opens over the main window below its command bar, leaving the bars free.
    fitBelowHeader(*this, std::max(pictureWidth_, 376) + 34, pictureHeight_ + 16 + 32 + kPortraitSize + 12);
    return 1;
}

LONG BuildableNoticeWindow::onPaint(WindowMessage&) {
    const PalettePaint scope(own);
    RECT r{};
    GetClientRect(own, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    fillRectTiled(0, 0, w, h, 0);
    drawBevelFrame(7, 7, w - 8, h - 8, kPanelDark, 0x02FFFFFF);
    // The picture is centred, inside a 1-pixel white border drawn from y = 15 around the picture
    // at y = 16.
    const int x = (w - pictureWidth_) / 2;
    fillBox(x - 1, 15, pictureWidth_ + 2, pictureHeight_ + 2, 0x02FFFFFF);
    if (picture_ != nullptr) blitBitmap(x, 16, picture_, 0, 0, pictureWidth_, pictureHeight_);
    const int bottom = 16 + pictureHeight_;
    // The technical officer speaks of ships, the air staff of aircraft.
    const bool aircraft = isAircraftKind(getUDtype(type_));
    const WORD speaker = aircraft ? 24 : 33;
    if (const char* who = getSpeakerName(speaker)) drawText(8, bottom + 8, who, 0x02FFFFFF);
    drowADgraph(16, bottom + 32, speaker, 1);
    const BYTE* name = pgetUDsName(type_);
    const char* unitClass = getUnitTypeName(getUDtype(type_));
    char line[96] = {};
    // The name is printed only up to kUnitNameSize bytes, because it may have no terminator. A
    // null class prints as empty, and a null name leaves the line blank.
    if (name != nullptr)
        std::snprintf(line, sizeof line, "%s  %.*s", unitClass != nullptr ? unitClass : "",
                      static_cast<int>(kUnitNameSize), name);
    drawText(104, bottom + 32, line, 0x02FFFFFF);
    drawText(104, bottom + 48, sj(aircraft ? "が開発されました。" : "が建造可能になりました。"), 0x02FFFFFF);
    return 1;
}

// Any left click closes the notice with result 1, as acknowledge does.
LONG BuildableNoticeWindow::onLButtonDown(WindowMessage&) {
    closeWindow(*this, 1);
    return 1;
}

void BuildableNoticeWindow::acknowledge() {
    closeWindow(*this, 1);
}
