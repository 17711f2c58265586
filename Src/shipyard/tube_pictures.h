// The torpedo tubes a submarine's picture shows at its bow and its stern. Its torpedo rooms lie
// inside the hull and are left out of pictures; in their place the picture of a user submarine
// shows the tubes of its fore and aft room, their shape by the room's tube step and their place by
// hull kind. The table is picture data, entry 65 of "hlg_ship.ktq", 26 bytes: the bow shapes of
// tube steps 0-2, the stern shapes of steps 0-2, then for hull kinds 27-31 the bow's x and y and
// the stern's x and y (the top-left cell of each picture).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "shipyard/design_parts.h"

inline constexpr int kTubePicturesEntry = 65;
inline constexpr std::size_t kTubeSteps = 3;
inline constexpr BYTE kFirstSubmarineHull = 27;
inline constexpr std::size_t kSubmarineHulls = 5;
inline constexpr std::size_t kTubePicturesSize = 2 * kTubeSteps + 4 * kSubmarineHulls; // 26
// Rooms whose anchor lies at this x or beyond are the fore room.
inline constexpr BYTE kForeRoomX = 78;

struct TubePicturePlace {
    BYTE x = 0, y = 0;
};

struct TubePictures {
    std::array<BYTE, kTubeSteps> bowShape{}, sternShape{};
    std::array<TubePicturePlace, kSubmarineHulls> bow{}, stern{};
};

// Reads the table; false (and `out` untouched) when it is not 26 bytes, names a shape past the
// shape table or places a picture outside the grid.
[[nodiscard]] bool readTubePictures(std::span<const BYTE> bytes, TubePictures& out);
std::vector<BYTE> writeTubePictures(const TubePictures& table);

// The shape and place of the tubes a torpedo room of tube step `step` shows on hull `hullKind`,
// at the bow when `fore`; none for another hull or a step past the table.
struct TubePicture {
    BYTE shape = 0;
    TubePicturePlace place;
};
std::optional<TubePicture> tubePicture(const TubePictures& table, BYTE hullKind, BYTE step, bool fore);
