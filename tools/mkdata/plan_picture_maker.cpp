// "PLAN.KTQ": the plan room, 640 × 400 in the game palette, the background of the national screens
// (the staffs' proposals, the cooperation request, diplomacy, national affairs). A dark panelled wall
// holding a framed chart of the western Pacific, drawn from the strategic map's own land mask: a pale
// sea, tan land with a darker coast, a graticule every ten degrees, and a few red pins on the
// islands. The screens lay their panels over the chart's left two thirds (x 32 to 448); the right
// third stays open sea and islands so that the room shows round them.
#include <cmath>
#include <cstdint>

#include "canvas.h"
#include "content_registry.h"
#include "land_mask.h"
#include "move_map.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// The chart inside its frame, and the longitudes and latitudes it spans.
constexpr int kChartLeft = 24, kChartTop = 24, kChartRight = 616, kChartBottom = 376;
constexpr double kWest = 95.0, kEast = 190.0, kNorth = 50.0;

constexpr std::uint32_t kWallTop = 0x2A1C14, kWallLow = 0x140C08, kPanelLine = 0x3A281C,
                        kFrameLight = 0x8C6A40, kFrameDark = 0x3C2810, kFrame = 0x6A4E2C, kSea = 0xB8C8C8,
                        kSeaDeep = 0x98B0B8, kLand = 0xC8B080, kCoast = 0x6A5030, kGrid = 0x7890A0,
                        kPin = 0xC81414, kPinHead = 0xF0E8D0;

// Land in the chart's pixel (x, y), 0..1: the mask's levels around the map position, mixed by
// distance, so that the coasts come out smooth at the chart's scale.
double landAt(const geography::LandMask& mask, double mapX, double mapY) {
    const int x0 = static_cast<int>(std::floor(mapX)), y0 = static_cast<int>(std::floor(mapY));
    const double fx = mapX - x0, fy = mapY - y0;
    const double top = mask.landFraction(x0, y0) * (1 - fx) + mask.landFraction(x0 + 1, y0) * fx;
    const double bottom = mask.landFraction(x0, y0 + 1) * (1 - fx) + mask.landFraction(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

void wall(mkdata::Canvas& p) {
    p.gradient(0, kHeight, kWallTop, kWallLow);
    for (int x = 0; x < kWidth; x += 80)
        p.fill(x, 0, 1, kHeight, kPanelLine);
    p.fill(0, kHeight - 6, kWidth, 6, kFrameDark); // the skirting below the chart
}

void chart(mkdata::Canvas& p, const geography::LandMask& mask) {
    const geography::MapPosition nw = mask.toMap(kWest, kNorth);
    const double columnsPerPixel =
        (kEast - kWest) * geography::kMapColumns / 360.0 / (kChartRight - kChartLeft);
    auto mapX = [&](int x) { return nw.x + (x - kChartLeft) * columnsPerPixel; };
    auto mapY = [&](int y) { return nw.y + (y - kChartTop) * columnsPerPixel; };

    for (int y = kChartTop; y < kChartBottom; ++y)
        for (int x = kChartLeft; x < kChartRight; ++x) {
            const double land = landAt(mask, mapX(x), mapY(y));
            if (land >= 0.5) {
                const bool coast =
                    landAt(mask, mapX(x - 1), mapY(y)) < 0.5 || landAt(mask, mapX(x + 1), mapY(y)) < 0.5 ||
                    landAt(mask, mapX(x), mapY(y - 1)) < 0.5 || landAt(mask, mapX(x), mapY(y + 1)) < 0.5;
                p.set(x, y, coast ? kCoast : kLand);
            } else {
                // Shallow water near land is lighter.
                p.set(x, y, land > 0.15 ? kSea : kSeaDeep);
            }
        }

    // The graticule: meridians and parallels every ten degrees, dotted over the sea.
    for (double lon = 100; lon < kEast; lon += 10) {
        const int x = kChartLeft + static_cast<int>((mask.toMap(lon, 0).x - nw.x) / columnsPerPixel);
        for (int y = kChartTop; y < kChartBottom; y += 2)
            if (landAt(mask, mapX(x), mapY(y)) < 0.5) p.set(x, y, kGrid);
    }
    for (double lat = -40; lat <= kNorth; lat += 10) {
        const int y = kChartTop + static_cast<int>((mask.toMap(kWest, lat).y - nw.y) / columnsPerPixel);
        if (y <= kChartTop || y >= kChartBottom) continue;
        for (int x = kChartLeft; x < kChartRight; x += 2)
            if (landAt(mask, mapX(x), mapY(y)) < 0.5) p.set(x, y, kGrid);
    }

    // Pins on a few of the places the staffs plan for: Tokyo, Manila, Guam, Wake, Midway, Hawaii,
    // Singapore, Rabaul.
    constexpr double kPins[][2] = {{139.7, 35.7}, {121.0, 14.6}, {144.8, 13.4}, {166.6, 19.3},
                                   {182.6, 28.2}, {202.0, 21.3}, {103.8, 1.3},  {152.2, -4.2}};
    for (const auto& pin : kPins) {
        if (pin[0] >= kEast) continue;
        const geography::MapPosition at = mask.toMap(pin[0], pin[1]);
        const int x = kChartLeft + static_cast<int>((at.x - nw.x) / columnsPerPixel);
        const int y = kChartTop + static_cast<int>((at.y - nw.y) / columnsPerPixel);
        p.ellipse(x - 3, y - 3, 7, 7, p.colour(kPin));
        p.set(x - 1, y - 1, kPinHead);
    }

    // The frame: a wide moulding with a light inner and a dark outer edge.
    p.fill(kChartLeft - 10, kChartTop - 10, kChartRight - kChartLeft + 20, 10, kFrame);
    p.fill(kChartLeft - 10, kChartBottom, kChartRight - kChartLeft + 20, 10, kFrame);
    p.fill(kChartLeft - 10, kChartTop, 10, kChartBottom - kChartTop, kFrame);
    p.fill(kChartRight, kChartTop, 10, kChartBottom - kChartTop, kFrame);
    p.bevel(kChartLeft - 10, kChartTop - 10, kChartRight - kChartLeft + 20, kChartBottom - kChartTop + 20,
            kFrameLight, kFrameDark);
    p.bevel(kChartLeft - 1, kChartTop - 1, kChartRight - kChartLeft + 2, kChartBottom - kChartTop + 2,
            kFrameDark, kFrameLight);
}

bool makePlanPicture(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette{};
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    geography::LandMask mask;
    if (!geography::readLandMask(ctx, mask)) return false;
    mkdata::Canvas p(palette, kWidth, kHeight);
    wall(p);
    chart(p, mask);
    return ctx.writeGameFile("PLAN.KTQ", p.bmp());
}

} // namespace

QORV_CONTENT_MAKER(plan, makePlanPicture);
