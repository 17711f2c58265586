// The sources of the ship-design data set (content/design/): the hulls, the gun calibres, the
// cells of the other parts by picture group, and the figures of the parameter table, read and
// checked through the content context.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "content_registry.h"
#include "shipyard/design_parts.h"
#include "shipyard/tube_pictures.h"

namespace mkdata {

struct HullSource {
    int kind = 0;
    std::string name; // cp932
    int length = 0, beam = 0, deck = 0, fore = 0, rake = 0, cut = 0;
    std::array<int, 4> durability{};
    int fuel = 0, weight = 0, limit = 0, cost = 0, hangar = 0;
    std::array<int, 3> search{};
    int transFuel = 0;
    // Calibre grades of the centre-line turrets and of the paired side mounts; first > last for none.
    int mainFirst = 1, mainLast = 0, sideFirst = 1, sideLast = 0;
};

struct GunSource {
    int grade = 0;
    int length = 0, width = 0, height = 0, barrel = 0;
    int weight = 0, cost = 0, rate = 0;
};

struct PartCells {
    int length = 0, high = 0, wide = 0, limit = 255;
};

// Where a submarine's picture shows its bow and stern tubes: the top-left cell of each picture.
struct TubeSource {
    int bowX = 0, bowY = 0, sternX = 0, sternY = 0;
};

struct DesignSources {
    std::array<HullSource, kHullKindCount> hulls;
    std::array<TubeSource, kSubmarineHulls> tubes; // hull kinds 27-31
    std::vector<GunSource> guns;                   // by grade, 17
    // family -> picture group -> cells
    std::map<std::string, std::map<int, PartCells>> parts;
    std::map<std::string, std::vector<int>> figures;

    // The cells of a family in a group; null when the group has none.
    const PartCells* cells(const std::string& family, int group) const;
    // A figure list; every name the maker asks for is checked to be there when reading.
    const std::vector<int>& figure(const std::string& name) const { return figures.at(name); }
};

inline constexpr int kGunGrades = 17;

// The part classes of the hull masks. The plan mask (y, x): the main deck's row, the hull below
// it (forward and aft of the middle, so that a submarine's bow torpedo room tells itself from its
// stern room) and the row right under the deck. The side mask (z, x): the hull's breadth, its
// centre band and its outermost rows. A part row's class bits name the classes it may stand on.
inline constexpr BYTE kClassInnerFore = 0x01;
inline constexpr BYTE kClassInnerAft = 0x04;
inline constexpr BYTE kClassDeck = 0x08;
inline constexpr BYTE kClassUnderDeck = 0x10;
inline constexpr BYTE kClassCentre = 0x20;
inline constexpr BYTE kClassBeam = 0x40;
inline constexpr BYTE kClassEdge = 0x80;
inline constexpr BYTE kClassInside = kClassInnerFore | kClassInnerAft;

// Reads content/design/{hulls,guns,parts,figures,tubes}.tsv. False, with every problem reported
// through ctx, when a source is missing or out of form.
bool readDesignSources(ContentContext& ctx, DesignSources& out);

} // namespace mkdata
