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

constexpr const char* kMoveMapFile = "WORLD.MAP";

bool makeMoveMap(mkdata::ContentContext& ctx) {
    mkdata::Bytes text;
    if (!ctx.readSource(geography::kLandMaskSource, text)) return false;
    geography::LandMask mask;
    std::string error;
    if (!geography::parseLandMask(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                  mask, error))
        return ctx.fail(std::string(geography::kLandMaskSource) + ": " + error);
    geography::MoveMap map;
    std::vector<geography::Block> opened;
    if (!geography::deriveMoveMap(ctx, mask, map, opened)) return false;
    return ctx.writeGameFile(kMoveMapFile, map.bytes());
}

} // namespace

QORV_CONTENT_MAKER(movemap, makeMoveMap);
