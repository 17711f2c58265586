// The movement map derived from the land mask: one flag for each 2 x 2 block of strategic cells,
// set where fleets may sail. Shared by the maker of the movement-map file and the map pictures,
// which draw the hand-opened channels as water.
#pragma once

#include <cstdint>
#include <vector>

#include "content_registry.h"
#include "land_mask.h"

namespace geography {

inline constexpr const char* kPassagesSource = "geography/passages.tsv";
// The movement map's file in the game tree.
inline constexpr const char* kMoveMapFile = "WORLD.MAP";
inline constexpr int kBlockColumns = kMapColumns / 2;
inline constexpr int kBlockRows = kMapRows / 2;

struct Block {
    int x, y;
};

class MoveMap {
  public:
    bool sea(int bx, int by) const { return sea_[index(bx, by)] != 0; }
    void set(int bx, int by, bool sea) { sea_[index(bx, by)] = sea ? 1 : 0; }

    // The file form: 50 bytes a row of blocks, north first, the leftmost block in the highest bit.
    std::vector<std::uint8_t> bytes() const;

    // Keeps only the sea that a ship can reach from the ocean block, moving between blocks that
    // share a side (a leg across a corner needs one of the side blocks open too).
    void keepReachable(Block ocean);

  private:
    static std::size_t index(int bx, int by) { return static_cast<std::size_t>(by * kBlockColumns + bx); }
    std::vector<std::uint8_t> sea_ = std::vector<std::uint8_t>(kBlockColumns * kBlockRows);
};

// Derives the map: a block is sea when at least half of it is water; then the hand settings of
// passages.tsv apply; then sea that the ocean block does not reach becomes land. `opened` gets the
// blocks the settings open. False, with a message through ctx, on a bad settings file.
bool deriveMoveMap(mkdata::ContentContext& ctx, const LandMask& mask, MoveMap& out,
                   std::vector<Block>& opened);

// Reads and parses the land mask source and mends its necks (land_mask.h; a content folder without
// the necks' file has none): the mask every maker draws, sails and walks on, and the one mkdata --mask
// prints for tools/world/place-ports.py. False, with a message through ctx, when either source cannot
// be read or is out of form.
bool readLandMask(mkdata::ContentContext& ctx, LandMask& out);

} // namespace geography
