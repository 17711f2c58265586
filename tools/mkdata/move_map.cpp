/*
 * Builds the block-level sea map from the land mask. Each block covers 2 × 2 mask cells and is sea
 * by how much land they hold; the passages source then opens, closes or names the one ocean block.
 * A flood from that ocean keeps only the sea it reaches, and bytes() packs the result one bit a
 * block. readLandMask reads the mask and, where a necks table exists, mends it.
 */
#include "move_map.h"

#include <array>
#include <deque>
#include <filesystem>
#include <string>

#include "source_files.h"
#include "tables/source_table.h"

namespace geography {

std::vector<std::uint8_t> MoveMap::bytes() const {
    // Block bx of row by sets bit 0x80 >> (bx % 8) of byte by * (kBlockColumns / 8) + bx / 8, so
    // block 9 sets 0x40 in its row's second byte.
    std::vector<std::uint8_t> out(kBlockColumns / 8 * kBlockRows);
    for (int by = 0; by < kBlockRows; ++by)
        for (int bx = 0; bx < kBlockColumns; ++bx)
            if (sea(bx, by))
                out[static_cast<std::size_t>(by * (kBlockColumns / 8) + bx / 8)] |= 0x80 >> (bx % 8);
    return out;
}

// A breadth-first flood over the four neighbours that wraps west to east but stops at the top and
// bottom rows; sea it never reaches, such as a lake, becomes land.
void MoveMap::keepReachable(Block ocean) {
    std::vector<std::uint8_t> reached(sea_.size());
    std::deque<Block> open{ocean};
    reached[index(ocean.x, ocean.y)] = 1;
    while (!open.empty()) {
        const Block b = open.front();
        open.pop_front();
        const Block next[] = {{b.x + 1, b.y}, {b.x - 1, b.y}, {b.x, b.y + 1}, {b.x, b.y - 1}};
        for (Block n : next) {
            if (n.y < 0 || n.y >= kBlockRows) continue;
            n.x = (n.x + kBlockColumns) % kBlockColumns;
            if (!sea(n.x, n.y) || reached[index(n.x, n.y)]) continue;
            reached[index(n.x, n.y)] = 1;
            open.push_back(n);
        }
    }
    // Reached holds 1 only for reached sea blocks, so it can stand as the new sea map.
    sea_ = std::move(reached);
}

bool deriveMoveMap(mkdata::ContentContext& ctx, const LandMask& mask, MoveMap& out,
                   std::vector<Block>& opened) {
    out = MoveMap{};
    opened.clear();
    for (int by = 0; by < kBlockRows; ++by)
        for (int bx = 0; bx < kBlockColumns; ++bx) {
            int land = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    land += mask.level(bx * 2 + dx, by * 2 + dy);
            // Each cell holds 0 to kFullLand, so a block is sea while its four cells sum to at
            // most two full cells: two land cells and two water cells stay sea.
            out.set(bx, by, land * 2 <= 4 * kFullLand);
        }

    mkdata::Bytes settings;
    if (!ctx.readSource(kPassagesSource, settings)) return false;
    bool ok = true;
    bool haveOcean = false;
    Block ocean{0, 0};
    for (const tables::SourceLine& line : tables::rowLines(mkdata::textOf(settings))) {
        // what, x, y: a field a line lacks is empty.
        const auto fields = tables::splitFields(line.text);
        std::array<std::string, 3> parts;
        for (std::size_t i = 0; i < parts.size() && i < fields.size(); ++i)
            parts[i] = fields[i];
        int x = 0, y = 0;
        const std::string where = std::string(kPassagesSource) + ":" + std::to_string(line.number) + ": ";
        if (!tables::parseIndex(parts[1], kMapColumns, x) || !tables::parseIndex(parts[2], kMapRows, y)) {
            ok = ctx.fail(where + "expected what, a tab, a cell x below 800, a tab and a cell y below 400");
            continue;
        }
        // Lines apply in order, so a later line on the same block wins; opened records each forced
        // opening.
        if (parts[0] == "open") {
            out.set(x / 2, y / 2, true);
            opened.push_back({x / 2, y / 2});
        } else if (parts[0] == "close") {
            out.set(x / 2, y / 2, false);
        } else if (parts[0] == "ocean" && !haveOcean) {
            ocean = {x / 2, y / 2};
            haveOcean = true;
        } else {
            ok = ctx.fail(where + "\"" + parts[0] + "\" is not open, close or the one ocean");
        }
    }
    // Every bad line is reported before the map is refused.
    if (!ok) return false;
    if (!haveOcean) return ctx.fail(std::string(kPassagesSource) + ": no ocean block");
    if (!out.sea(ocean.x, ocean.y))
        return ctx.fail(std::string(kPassagesSource) + ": the ocean block is land");
    // The flood runs after the edits, so an opened passage joins the ocean.
    out.keepReachable(ocean);
    return true;
}

bool readLandMask(mkdata::ContentContext& ctx, LandMask& out) {
    mkdata::Bytes text;
    if (!ctx.readSource(kLandMaskSource, text)) return false;
    std::string error;
    if (!parseLandMask(mkdata::textOf(text), out, error))
        return ctx.fail(std::string(kLandMaskSource) + ": " + error);
    // A made-up world of a test may have no necks to mend.
    if (!std::filesystem::exists(ctx.contentDir() / kNecksSource)) return true;
    mkdata::Bytes table;
    if (!ctx.readSource(kNecksSource, table)) return false;
    return mendNecks(mkdata::textOf(table), out, error) || ctx.fail(error);
}

} // namespace geography
