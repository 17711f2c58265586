/*
 * Shares loaded bitmap resources by id through a use count: the first acquire loads the bitmap,
 * later acquires reuse it, and the last release deletes it and drops its entry. freeSharedBitmaps,
 * also run at the handle reset stage, deletes every bitmap whatever its count.
 */
#include "shell/shared_bitmaps.h"

#include <map>

#include "platform/gdi/objects.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "shell/startup.h"
#include "shell/state_resets.h"

namespace {

struct SharedBitmap {
    HBITMAP bitmap = nullptr;
    int users = 0;
};

std::map<int, SharedBitmap> gShared;
const StateReset kStateReset(ResetStage::Handles, [] { freeSharedBitmaps(); });

} // namespace

HBITMAP acquireSharedBitmap(int id) {
    SharedBitmap& entry = gShared[id];
    if (entry.users == 0) {
        entry.bitmap = LoadBitmapA(gInstance, MAKEINTRESOURCEA(id));
        if (entry.bitmap == nullptr) {
            // operator[] already made the entry, so a failed load erases it rather than leave a
            // zero-user entry behind.
            gShared.erase(id);
            return nullptr;
        }
    }
    ++entry.users;
    return entry.bitmap;
}

void releaseSharedBitmap(int id) {
    auto it = gShared.find(id);
    // An unknown or already freed id is ignored.
    if (it == gShared.end()) return;
    if (--it->second.users == 0) {
        DeleteObject(it->second.bitmap);
        gShared.erase(it);
    }
}

int sharedBitmapUsers(int id) {
    auto it = gShared.find(id);
    return it == gShared.end() ? 0 : it->second.users;
}

void freeSharedBitmaps() {
    for (auto& [id, entry] : gShared)
        DeleteObject(entry.bitmap);
    gShared.clear();
}
