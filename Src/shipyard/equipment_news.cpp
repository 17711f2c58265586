#include "shipyard/equipment_news.h"

#include <string>

#include "Class/window_handles.h"
#include "data/unit_types.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "shell/fatal_error.h"
#include "shell/reder_archive.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shipyard/equipment_tables.h"
#include "shipyard/ship_pictures.h"
#include "strategy/day_step.h"
#include "strategy/event_messages.h"
#include "strategy/storms.h"

namespace {

constexpr UINT kUnitPicturesFile = 1360;

// The technical officer who reports a development.
constexpr int kDevelopSpeaker = 33;

std::function<void(const char*)> gSink;
const StateReset kStateReset(ResetStage::Values, [] { gSink = nullptr; });

bool reached(WORD threshold, WORD now, WORD before) {
    return before < threshold && threshold <= now;
}

void announce(const std::string& utf8) {
    showDevelopNotice(sj(utf8));
}

} // namespace

void setDevelopNoticeSink(std::function<void(const char*)> sink) {
    gSink = std::move(sink);
}

void showDevelopNotice(const char* text) {
    if (gSink) {
        gSink(text);
        return;
    }
    const std::string message =
        std::string(text) + sj("@0が開発されました。@0今後の艦船設計で使用できます。");
    showPortraitMessageEx(mainWindow(), 0, 0, kDevelopSpeaker, message.c_str(), 1);
}

void announceNewEquipment(WORD now, WORD before) {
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
    if (getUDtype(type) == kDivisionKind) return;
    HBITMAP picture = nullptr;
    int width = kUnitPictureWidth;
    int height = kUnitPictureHeight;
    RederEntry entry;
    if (shipPictureRecord(type) != nullptr) {
        // A user type: its hull and parts as designed; the picture is the notice's to free.
        picture = makeShipPicture(type);
        width = kNoticePictureWidth;
        height = kNoticePictureHeight;
    } else {
        picture = loadRederBitmap(&entry, loadResString(kUnitPicturesFile), getUDsNameUser(type), 0);
        // The window fits the picture the sheet holds.
        BITMAP size{};
        if (picture != nullptr && GetObjectA(picture, sizeof size, &size) != 0 && size.bmWidth > 0 &&
            size.bmHeight > 0) {
            width = size.bmWidth;
            height = size.bmHeight;
        }
    }
    window.setPicture(picture, width, height);
    if (runDialog(window, parent, kStormReportTemplate) == -1) abortGameOnError();
    window.setPicture(nullptr, width, height);
    if (shipPictureRecord(type) != nullptr && picture != nullptr) DeleteObject(picture);
}
