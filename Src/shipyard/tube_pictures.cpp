/*
 * Converts the 26-byte tube table to and from TubePictures, and looks up the tube picture of one
 * torpedo room. readTubePictures checks the length and every shape and place, fills a local table
 * and assigns `out` only once all checks pass. writeTubePictures lays the same bytes out with no
 * checks, and tubePicture maps a hull kind onto the table's row.
 */
#include "shipyard/tube_pictures.h"

namespace {

// Byte 6: the six shape bytes (3 bow, 3 stern) come before the places.
constexpr std::size_t kPlacesAt = 2 * kTubeSteps;

} // namespace

bool readTubePictures(std::span<const BYTE> bytes, TubePictures& out) {
    if (bytes.size() != kTubePicturesSize) return false;
    TubePictures t;
    for (std::size_t s = 0; s < kTubeSteps; ++s) {
        t.bowShape[s] = bytes[s];
        t.sternShape[s] = bytes[kTubeSteps + s];
        if (t.bowShape[s] >= kShapeRows || t.sternShape[s] >= kShapeRows) return false;
    }
    for (std::size_t h = 0; h < kSubmarineHulls; ++h) {
        // Hull h takes four bytes from 6 + 4h: hull kind 29 is h = 2, bytes 14-17.
        const std::size_t at = kPlacesAt + 4 * h;
        t.bow[h] = {bytes[at], bytes[at + 1]};
        t.stern[h] = {bytes[at + 2], bytes[at + 3]};
        for (const TubePicturePlace& p : {t.bow[h], t.stern[h]})
            if (p.x >= kGridLength || p.y >= kGridRows) return false;
    }
    out = t;
    return true;
}

std::vector<BYTE> writeTubePictures(const TubePictures& table) {
    std::vector<BYTE> bytes(kTubePicturesSize);
    for (std::size_t s = 0; s < kTubeSteps; ++s) {
        bytes[s] = table.bowShape[s];
        bytes[kTubeSteps + s] = table.sternShape[s];
    }
    for (std::size_t h = 0; h < kSubmarineHulls; ++h) {
        const std::size_t at = kPlacesAt + 4 * h;
        bytes[at] = table.bow[h].x;
        bytes[at + 1] = table.bow[h].y;
        bytes[at + 2] = table.stern[h].x;
        bytes[at + 3] = table.stern[h].y;
    }
    return bytes;
}

std::optional<TubePicture> tubePicture(const TubePictures& table, BYTE hullKind, BYTE step, bool fore) {
    if (hullKind < kFirstSubmarineHull || hullKind >= kFirstSubmarineHull + kSubmarineHulls ||
        step >= kTubeSteps)
        return std::nullopt;
    // Hull kinds 27-31 map to rows 0-4.
    const std::size_t h = hullKind - kFirstSubmarineHull;
    if (fore) return TubePicture{table.bowShape[step], table.bow[h]};
    return TubePicture{table.sternShape[step], table.stern[h]};
}
