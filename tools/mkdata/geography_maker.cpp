// The movement map "WORLD.MAP": one bit for each 2 x 2 block of strategic cells, 400 blocks a row,
// 200 rows, the leftmost block in the highest bit; 1 where fleets may sail. It is derived from the
// land mask (content/geography/landmask.txt) and the hand settings of
// content/geography/passages.tsv. The name is provisional until the scenario records name it.
#include <string>
#include <vector>

#include "content_registry.h"
#include "land_mask.h"
#include "move_map.h"

namespace {

bool makeMoveMap(mkdata::ContentContext& ctx) {
    geography::LandMask mask;
    if (!geography::readLandMask(ctx, mask)) return false;
    geography::MoveMap map;
    std::vector<geography::Block> opened;
    if (!geography::deriveMoveMap(ctx, mask, map, opened)) return false;
    return ctx.writeGameFile(geography::kMoveMapFile, map.bytes());
}

} // namespace

QORV_CONTENT_MAKER(movemap, makeMoveMap);
