// The pictures of user-designed ships: the record each user type keeps of its hull and the places
// of its parts (built from the working design when the design is completed), the 640 × 256
// picture the buildable notice shows, and the preview the weapon sheets draw.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/improved_unit_types.h"
#include "platform/win/types.h"

struct TubePictures;

inline constexpr WORD kUserTypes = 64;
// The string-table names of the hull pictures' file and the hulls' file.
inline constexpr UINT kHullPicturesFile = 1355;
inline constexpr UINT kHullsFile = 1359;
inline constexpr std::size_t kShipPictureSize = 391;
inline constexpr std::size_t kShipPictureNameAt = 1;
inline constexpr std::size_t kShipPictureNameSize = 20;
inline constexpr std::size_t kShipPictureTripletsAt = 21;
inline constexpr std::size_t kShipPictureTriplets = 123;
inline constexpr BYTE kShipPictureEnd = 255;
inline constexpr int kNoticePictureWidth = 640;
inline constexpr int kNoticePictureHeight = 256;
inline constexpr int kUnitPictureWidth = 376;
inline constexpr int kUnitPictureHeight = 232;

// The record of user type `type` (525-588) in work buffer 3, or null for another type or before
// the buffers exist.
BYTE* shipPictureRecord(WORD type);
// Fills the type's record from the working design: the hull kind, the name, then {shape, anchor
// x, anchor y} of every placed part the preview shows, and on a submarine the tubes of its fore
// and aft torpedo rooms (the table of "hlg_ship.ktq"), in order of the parts' anchor z.
void buildShipPicture(WORD type);
// The same into a record of the caller's, the submarine tubes from `tubes` (none when null).
void buildShipPictureRecord(std::span<BYTE, kShipPictureSize> record, const TubePictures* tubes);

// The user type's 640 × 256 picture: the hull's notice picture with the parts of the record drawn
// over it. The caller owns it; null when the record holds no hull or the pictures do not load.
HBITMAP makeShipPicture(WORD type);
// The type's composed picture into the back buffer: the hull at (8, 24), the name (and
// "完成予想図" when `preview` is 1) centred on y 144, the parts over the hull.
void drawDesignPreview(WORD type, int preview = 1);
