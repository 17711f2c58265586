// The movement map "WORLD.MAP": one bit for each 2 x 2 block of strategic cells, 400 blocks a row,
// 200 rows, the leftmost block in the highest bit; 1 where fleets may sail. It is derived from the
// land mask (content/geography/landmask.txt) and the hand settings of
// content/geography/passages.tsv. The name is provisional until the scenario records name it.
#include <array>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "content_registry.h"
#include "land_mask.h"
#include "source_files.h"

namespace {

constexpr const char* kPassagesSource = "geography/passages.tsv";
constexpr const char* kMoveMapFile = "WORLD.MAP";
constexpr int kBlockColumns = geography::kMapColumns / 2;
constexpr int kBlockRows = geography::kMapRows / 2;
constexpr int kMoveMapBytes = kBlockColumns / 8 * kBlockRows;

struct Block {
    int x, y;
};

class MoveMap {
  public:
    bool at(int bx, int by) const { return sea_[index(bx, by)] != 0; }
    void set(int bx, int by, bool sea) { sea_[index(bx, by)] = sea ? 1 : 0; }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out(kMoveMapBytes);
        for (int by = 0; by < kBlockRows; ++by)
            for (int bx = 0; bx < kBlockColumns; ++bx)
                if (at(bx, by))
                    out[static_cast<std::size_t>(by * (kBlockColumns / 8) + bx / 8)] |= 0x80 >> (bx % 8);
        return out;
    }

    // Keeps only the sea that a ship can reach from the ocean block, moving between blocks that
    // share a side (a leg across a corner needs one of the side blocks open too).
    void keepReachable(Block ocean) {
        std::vector<std::uint8_t> reached(sea_.size());
        std::deque<Block> open{ocean};
        reached[index(ocean.x, ocean.y)] = 1;
        while (!open.empty()) {
            Block b = open.front();
            open.pop_front();
            const Block next[] = {{b.x + 1, b.y}, {b.x - 1, b.y}, {b.x, b.y + 1}, {b.x, b.y - 1}};
            for (Block n : next) {
                if (n.y < 0 || n.y >= kBlockRows) continue;
                n.x = (n.x + kBlockColumns) % kBlockColumns;
                if (!at(n.x, n.y) || reached[index(n.x, n.y)]) continue;
                reached[index(n.x, n.y)] = 1;
                open.push_back(n);
            }
        }
        sea_ = std::move(reached);
    }

  private:
    static std::size_t index(int bx, int by) { return static_cast<std::size_t>(by * kBlockColumns + bx); }
    std::vector<std::uint8_t> sea_ = std::vector<std::uint8_t>(kBlockColumns * kBlockRows);
};

bool toInt(const std::string& text, int limit, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v >= limit) return false;
    out = static_cast<int>(v);
    return true;
}

bool makeMoveMap(mkdata::ContentContext& ctx) {
    mkdata::Bytes text;
    if (!ctx.readSource(geography::kLandMaskSource, text)) return false;
    geography::LandMask mask;
    std::string error;
    if (!geography::parseLandMask(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                  mask, error))
        return ctx.fail(std::string(geography::kLandMaskSource) + ": " + error);

    // A block is sea when at least half of it is water.
    MoveMap map;
    for (int by = 0; by < kBlockRows; ++by)
        for (int bx = 0; bx < kBlockColumns; ++bx) {
            int land = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    land += mask.level(bx * 2 + dx, by * 2 + dy);
            map.set(bx, by, land * 2 <= 4 * geography::kFullLand);
        }

    mkdata::Bytes settings;
    if (!ctx.readSource(kPassagesSource, settings)) return false;
    bool ok = true;
    bool haveOcean = false;
    Block ocean{0, 0};
    int lineNumber = 0;
    for (const auto& line : mkdata::splitLines(settings)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::array<std::string, 3> parts;
        std::size_t start = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            auto tab = line.find('\t', start);
            parts[i] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            start = tab == std::string::npos ? line.size() : tab + 1;
        }
        int x = 0, y = 0;
        const std::string where = std::string(kPassagesSource) + ":" + std::to_string(lineNumber) + ": ";
        if (!toInt(parts[1], geography::kMapColumns, x) || !toInt(parts[2], geography::kMapRows, y)) {
            ok = ctx.fail(where + "expected what, a tab, a cell x below 800, a tab and a cell y below 400");
            continue;
        }
        if (parts[0] == "open")
            map.set(x / 2, y / 2, true);
        else if (parts[0] == "close")
            map.set(x / 2, y / 2, false);
        else if (parts[0] == "ocean" && !haveOcean) {
            ocean = {x / 2, y / 2};
            haveOcean = true;
        } else
            ok = ctx.fail(where + "\"" + parts[0] + "\" is not open, close or one ocean");
    }
    if (!ok) return false;
    if (!haveOcean) return ctx.fail(std::string(kPassagesSource) + ": no ocean block");
    if (!map.at(ocean.x, ocean.y))
        return ctx.fail(std::string(kPassagesSource) + ": the ocean block is land");
    map.keepReachable(ocean);
    return ctx.writeGameFile(kMoveMapFile, map.bytes());
}

} // namespace

QORV_CONTENT_MAKER(movemap, makeMoveMap);
