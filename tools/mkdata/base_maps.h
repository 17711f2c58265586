// The battle maps of the bases: content/geography/basemaps.txt gives each base's land and water,
// and the rules here give every cell its terrain code in the base's terrain set, place the base's
// buildings and choose the entry cells. Everything but the coastline is drawn from a seed made of
// the base's code, so the same sources give the same maps.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content_registry.h"
#include "tables/base_land_table.h"
#include "tables/terrain_tables.h"

namespace mkdata {

using tables::BaseLand;
using tables::kBaseMapCells;
using tables::kBaseMapSide;
using tables::kBaseMapsSource;
using tables::parseBaseLand;

// What the map maker knows of a base.
struct BaseMapRequest {
    std::string code;
    int set = 0;
    BaseLand land;
    // The land of each of the four strategic cells the map covers, in fifteenths, in the order
    // top left, top right, bottom left, bottom right.
    std::array<int, 4> quarterLevels{};
    // Where the place itself lies on the map, in cells (may lie off the map).
    double placeX = 0, placeY = 0;
    // Kinds of the base's standing buildings.
    std::vector<BuildingKind> buildingKinds;
};

// The map entry (the tactical map block) of one base. False with a message when the buildings
// cannot all be placed.
bool makeBaseMap(const BaseMapRequest& request, const tables::TerrainSetDesign& design, Bytes& out,
                 std::string& error);

// The entry cell of ships arriving with heading d on the open sea: one cell in from the edge
// behind the heading (low byte x, high byte y).
int openSeaEntryCell(int heading);

} // namespace mkdata
