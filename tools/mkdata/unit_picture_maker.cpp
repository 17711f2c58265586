// "unitgrap.ktq": the unit pictures, one 240 × 92 BMP entry per picture number. Entry n is the
// picture of unit type n for the scenario types (0-524); 525-528 are the improved forms of the four
// aircraft that have pictures of their own, 529-588 the ships designed in the shipyard. Every
// picture is a silhouette drawn from the type's own figures: a ship's length from its building
// cost, its turrets from its gun slots (guns over guns per mount, and calibre), funnels from its
// speed, a flight deck when it carries aircraft, radars from its equipment, rocket launchers and
// the ray projector of a refitted submarine; an aircraft's span from its cost, its engines from
// its fuel burn and its speed (jets and rotorcraft by speed); a division's men, guns and tanks from
// its strength and weapons. Rows without a type get an empty
// entry, which the game treats as no picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas.h"
#include "content_registry.h"
#include "data/unit_types.h"
#include "game_palette.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "unit_sources.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 92;
constexpr int kPictureCount = 589;
constexpr int kFirstOwnPicture = 525; // improved forms of the four aircraft
constexpr int kFirstDesignPicture = 529;
constexpr int kWaterline = 64;

// A picture entry: the shared drawing, plus the shapes of the silhouettes and their backgrounds.
class Picture : public mkdata::Canvas {
  public:
    explicit Picture(const mkdata::PaletteTable& palette) : Canvas(palette, kWidth, kHeight) {}
};

// The figures of one type, read from its record and the armament tables.
struct Figures {
    const mkdata::UnitTables& tables;
    const std::uint8_t* record;

    int u8(std::uint32_t at) const { return record[at]; }
    int u16(std::uint32_t at) const { return record[at] | (record[at + 1] << 8); }
    int kind() const { return u8(unit_field::kKind); }
    int elect() const { return u8(unit_field::kElect); }

    struct Gun {
        int calibre;
        int turrets;
    };
    // Gun slots (table-1 armament), largest calibre first. A slot holds its guns and the guns per
    // mount, so the mounts are the one over the other.
    std::vector<Gun> guns() const {
        std::vector<Gun> out;
        for (std::uint32_t s = 0; s < kWeaponSlotCount; ++s) {
            const std::uint32_t at = unit_field::kWeapons + s * kWeaponSlotSize;
            const int stored = u16(at);
            if (stored == 0 || stored > kGunArmamentCount) continue;
            const std::uint8_t* gun = tables.guns.data() + (stored - 1) * kGunRecordSize;
            const int perMount = std::max(1, u8(at + 2));
            out.push_back({gun[2] | (gun[3] << 8), std::max(1, u8(at + 3) / perMount)});
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const Gun& a, const Gun& b) { return a.calibre > b.calibre; });
        return out;
    }
    // Total count of the weapons of other-armament types in the list.
    int countOf(std::initializer_list<int> types) const {
        int total = 0;
        for (std::uint32_t s = 0; s < kWeaponSlotCount; ++s) {
            const std::uint32_t at = unit_field::kWeapons + s * kWeaponSlotSize;
            const int stored = u16(at);
            if (stored <= kGunArmamentCount || stored > kArmamentCount) continue;
            const int type = tables.others[(stored - 1 - kGunArmamentCount) * kOtherArmamentRecordSize];
            if (std::find(types.begin(), types.end(), type) != types.end()) total += u8(at + 3);
        }
        return total;
    }
};

// Colours of the pictures.
constexpr std::uint32_t kSkyTop = 0x5080C0, kSkyLow = 0xD0E8FF, kSeaTop = 0x3D6AA0, kSeaLow = 0x081840;
constexpr std::uint32_t kHullDark = 0x2D3545, kHull = 0x545C6C, kHullLight = 0x8991A1, kDeck = 0x7E6641;

void seaScene(Picture& p) {
    p.gradient(0, kWaterline, kSkyTop, kSkyLow);
    p.gradient(kWaterline, kHeight, kSeaTop, kSeaLow);
}

void drawTurret(Picture& p, int x, int deck, int calibre, bool facingBow, std::uint8_t body,
                std::uint8_t barrel) {
    const int w = 5 + calibre / 45;
    const int h = 3 + calibre / 120;
    p.fillIndex(x - w / 2, deck - h, w, h, body);
    const int length = 4 + calibre / 22;
    const int y = deck - h + 1;
    if (facingBow)
        p.fillIndex(x + w / 2, y, length, calibre >= 300 ? 2 : 1, barrel);
    else
        p.fillIndex(x - w / 2 - length, y, length, calibre >= 300 ? 2 : 1, barrel);
}

// Equipment at a mast top (x, y): a search radar's bar, a fire-control radar's dish below it.
void drawMastEquipment(Picture& p, const Figures& f, int x, int y, std::uint8_t c) {
    if ((f.elect() & 0xE0) != 0) p.fillIndex(x - 4, y + 1, 9, 2, c);
    if ((f.elect() & 0x10) != 0) p.ellipse(x - 3, y + 4, 6, 4, c);
}

void drawSurfaceShip(Picture& p, const Figures& f) {
    seaScene(p);
    const std::uint8_t dark = p.colour(kHullDark), hull = p.colour(kHull), light = p.colour(kHullLight);
    const int cost = f.u16(unit_field::kCPoint);
    const int endurance = f.u16(unit_field::kEndurance);
    const int length = std::clamp(90 + static_cast<int>(std::sqrt(double(cost)) * 3.2), 110, 226);
    const int height = std::clamp(5 + endurance / 120, 5, 14);
    const int stern = (kWidth - length) / 2, bow = stern + length;
    const int deck = kWaterline - height;
    const bool transport = f.kind() == kTransportKind;
    const bool carrier = (f.u8(unit_field::kCarrier) & 0x80) != 0;

    // Hull: a raised bow, a straight sheer and a rounded stern, with its reflection below.
    p.trapezoid(stern, deck + 1, kWaterline + 3, bow - length / 6, deck, kWaterline + 4, hull);
    p.trapezoid(bow - length / 6, deck, kWaterline + 4, bow, deck - 3, kWaterline - 2, hull);
    p.fillIndex(stern, kWaterline + 2, length - 4, 2, dark);
    p.line(stern, deck + 1, bow, deck - 3, light);

    if (carrier) {
        // Flight deck over the whole length, the island to starboard aft of amidships.
        p.fillIndex(stern - 2, deck - 7, length + 2, 3, p.colour(kDeck));
        p.fillIndex(stern + 4, deck - 4, length - 12, 4, dark);
        const int island = stern + length * 58 / 100;
        p.fillIndex(island, deck - 17, 10, 10, hull);
        p.fillIndex(island + 3, deck - 23, 4, 6, dark);
        p.line(island + 5, deck - 31, island + 5, deck - 23, dark);
        drawMastEquipment(p, f, island + 5, deck - 31, dark);
        for (const auto& gun : f.guns())
            for (int t = 0; t < std::min(gun.turrets, 4); ++t)
                drawTurret(p, stern + 10 + t * 12, deck - 1, gun.calibre, false, hull, dark);
        return;
    }

    // Superstructure amidships: taller for bigger ships.
    const int middle = stern + length * 50 / 100;
    const int tower = std::clamp(6 + endurance / 45, 7, 30);
    p.fillIndex(middle - length / 10, deck - 6, length / 5, 6, hull);
    p.trapezoid(middle + 2, deck - tower, deck, middle + 12, deck - tower + 4, deck, hull);
    p.fillIndex(middle + 4, deck - tower - 4, 3, 4, dark);
    p.line(middle + 6, deck - tower - 14, middle + 6, deck - tower - 4, dark);
    drawMastEquipment(p, f, middle + 6, deck - tower - 14, dark);
    // Funnels: more for faster ships.
    const int funnels = transport ? 1 : std::clamp(f.u16(unit_field::kSpeedHigh) / 120, 1, 3);
    for (int k = 0; k < funnels; ++k) {
        const int x = middle - 6 - k * 9;
        p.trapezoid(x - 3, deck - 14, deck - 5, x + 3, deck - 13, deck - 5, dark);
    }
    if (transport) {
        // Cargo ship: a forecastle, kingposts and booms over the holds.
        p.fillIndex(bow - length / 6, deck - 4, length / 8, 4, hull);
        for (int x : {stern + length / 5, bow - length / 4}) {
            p.line(x, deck - 20, x, deck, dark);
            p.line(x, deck - 18, x + 12, deck - 4, dark);
        }
        return;
    }
    // Gun turrets: the main calibre split fore and aft, smaller guns along the superstructure.
    const auto guns = f.guns();
    if (guns.empty()) return;
    const int main = std::min(guns.front().turrets, 6);
    const int fore = (main + 1) / 2, aft = main - fore;
    const int spacing = 8 + guns.front().calibre / 40;
    for (int t = 0; t < fore; ++t)
        drawTurret(p, middle + length / 6 + 6 + t * spacing, deck - (t == 1 ? 3 : 0), guns.front().calibre,
                   true, hull, dark);
    for (int t = 0; t < aft; ++t)
        drawTurret(p, middle - length / 6 - 6 - t * spacing, deck - (t == 1 ? 3 : 0), guns.front().calibre,
                   false, hull, dark);
    for (std::size_t g = 1; g < guns.size() && g < 3; ++g) {
        const int side = std::min(guns[g].turrets, 4);
        for (int t = 0; t < side; ++t)
            drawTurret(p, middle - length / 10 + 4 + t * (length / 5) / std::max(1, side), deck - 6,
                       guns[g].calibre, t % 2 == 0, hull, dark);
    }
}

void drawSubmarine(Picture& p, const Figures& f) {
    seaScene(p);
    const std::uint8_t dark = p.colour(kHullDark), hull = p.colour(kHull);
    const int cost = f.u16(unit_field::kCPoint);
    const bool fortress = f.kind() == 0x26;
    const int length = std::clamp(80 + static_cast<int>(std::sqrt(double(cost)) * 3.5), 100, 228);
    const int girth = fortress ? 18 : 8 + cost / 150;
    const int stern = (kWidth - length) / 2;
    // A long hull riding low: most of it under water, drawn darker there.
    p.ellipse(stern, kWaterline - girth / 3, length, girth, hull);
    p.ellipse(stern + 4, kWaterline + 1, length - 8, girth * 2 / 3 - 1, dark);
    const int sail = stern + length * 55 / 100;
    p.trapezoid(sail - 8, kWaterline - girth / 3 - 10, kWaterline - 2, sail + 8, kWaterline - girth / 3 - 7,
                kWaterline - 2, hull);
    p.line(sail - 2, kWaterline - girth / 3 - 18, sail - 2, kWaterline - girth / 3 - 10, dark);
    drawMastEquipment(p, f, sail - 2, kWaterline - girth / 3 - 18, dark);
    // A refit shows: rocket launchers on the after deck, the ray projector's dish on the sail.
    if (f.countOf({5, 13, 21}) > 0) {
        const int x = stern + length * 18 / 100;
        p.fillIndex(x, kWaterline - girth / 3 - 6, 14, 5, hull);
        p.line(x + 2, kWaterline - girth / 3 - 6, x + 10, kWaterline - girth / 3 - 11, dark);
    }
    if ((f.elect() & 0x04) != 0) p.ellipse(sail - 10, kWaterline - girth / 3 - 16, 7, 7, dark);
    // Aircraft hangar of the carrying boats, a deck gun when it has one.
    if (f.u8(unit_field::kCarrier) != 0)
        p.ellipse(sail + 10, kWaterline - girth / 3 - 7, std::min(length / 4, 40), 9, hull);
    for (const auto& gun : f.guns())
        drawTurret(p, stern + length * 30 / 100, kWaterline - girth / 3, gun.calibre, true, hull, dark);
}

void drawAircraft(Picture& p, const Figures& f, bool improved) {
    p.gradient(0, kHeight, 0x628FC9, 0xBED9F6);
    // A few fixed clouds.
    const std::uint8_t cloud = p.colour(0xF0F0F0);
    p.ellipse(12, 8, 40, 10, cloud);
    p.ellipse(170, 70, 56, 12, cloud);
    const std::uint32_t paint = improved ? 0x375F26 : 0x545C6C;
    const std::uint8_t body = p.colour(paint), dark = p.colour(kHullDark), light = p.colour(kHullLight);
    const int cost = f.u16(unit_field::kCPoint);
    // Speeds are tenths of a knot: jets fly above about 420 knots, rotorcraft below about 100.
    const int speed = f.u16(unit_field::kSpeedHigh);
    const int burn = f.u8(unit_field::kFConv + 1); // fuel burnt at cruise: the engines' size
    const bool jet = speed >= 4200;
    const bool rotor = speed < 1000;
    // Seen from above: the fuselage along x, the wings across.
    const int length = std::clamp(70 + cost * 4 / 5, 80, 200);
    const int span = std::clamp(50 + cost / 2 + burn * 4, 56, 88);
    const int nose = (kWidth + length) / 2, tail = nose - length;
    const int cy = kHeight / 2;
    p.ellipse(tail, cy - 5, length, 11, body);
    if (rotor) {
        // Rotorcraft: two rotor discs' blades instead of wings.
        for (int r : {nose - length / 3, tail + length / 3}) {
            p.line(r - 30, cy - 24, r + 30, cy + 24, dark);
            p.line(r - 30, cy + 24, r + 30, cy - 24, dark);
        }
        return;
    }
    const int wingRoot = nose - length * 45 / 100;
    const int chord = std::max(10, span / 5);
    const int sweep = jet ? span / 4 : 2;
    // Wings and tailplane as trapezoids from root to tip, both sides.
    for (int side : {-1, 1}) {
        const int tip = cy + side * span / 2;
        for (int y = std::min(cy, tip); y <= std::max(cy, tip); ++y) {
            const double t = double(std::abs(y - cy)) / (span / 2);
            const int lead = wingRoot - static_cast<int>(t * sweep);
            const int width = chord - static_cast<int>(t * chord / 2);
            p.fillIndex(lead - width, y, width, 1, body);
        }
        const int tailTip = cy + side * span / 5;
        for (int y = std::min(cy, tailTip); y <= std::max(cy, tailTip); ++y)
            p.fillIndex(tail + 2, y, 10 - std::abs(y - cy) / 3, 1, body);
    }
    // Engines: on the nose of single-engine aircraft, along the wings for the bigger ones.
    const int engines = jet ? 2 : burn >= 6 ? 4 : burn >= 3 ? 2 : 1;
    if (engines == 1) {
        if (!jet) p.fillIndex(nose, cy - 8, 2, 17, dark); // propeller disc edge-on from above
    } else {
        for (int k = 0; k < engines; ++k) {
            const int side = k % 2 == 0 ? -1 : 1;
            const int out = (k / 2 + 1) * span / (engines + 2);
            p.ellipse(wingRoot - chord - 2, cy + side * out - 3, chord + (jet ? 10 : 4), 6, dark);
            if (!jet) p.fillIndex(wingRoot + 2, cy + side * out - 6, 2, 12, dark);
        }
    }
    // Cockpit, and the keel line of the aircraft that alight on water.
    p.ellipse(nose - length / 4, cy - 2, 10, 5, light);
    if (classifyUDairKind(static_cast<BYTE>(f.kind())) == 1) p.line(tail + 10, cy, nose - 6, cy, dark);
}

void drawDivision(Picture& p, const Figures& f) {
    p.gradient(0, 56, kSkyTop, kSkyLow);
    p.gradient(56, kHeight, 0x769E52, 0x594124);
    const std::uint8_t body = p.colour(0x3D3D3D), dark = p.colour(0x1F1F1F);
    // Men: one figure for every fifty of the division's full strength.
    const int men = std::clamp(f.u16(unit_field::kEndurance) / 50, 3, 14);
    for (int k = 0; k < men; ++k) {
        const int x = 12 + k * (216 / men);
        const int y = 80 - (k % 2) * 6;
        p.ellipse(x, y - 16, 5, 5, body);
        p.fillIndex(x, y - 11, 5, 8, body);
        p.fillIndex(x, y - 3, 2, 4, body);
        p.fillIndex(x + 3, y - 3, 2, 4, body);
        p.line(x + 5, y - 12, x + 9, y - 20, dark);
    }
    // Tanks for the tank guns, field guns for the rest of the artillery.
    const int tanks = std::min(4, (f.countOf({26}) + 39) / 40);
    for (int k = 0; k < tanks; ++k) {
        const int x = 20 + k * 52;
        p.fillIndex(x, 54, 40, 8, dark);
        p.fillIndex(x + 8, 47, 20, 7, body);
        p.fillIndex(x + 28, 49, 18, 2, dark);
        p.ellipse(x - 2, 58, 44, 7, dark);
    }
    const int fieldGuns = std::min(3, (f.countOf({1}) + 19) / 20);
    for (int k = 0; k < fieldGuns; ++k) {
        const int x = 150 + k * 28;
        p.ellipse(x, 56, 8, 8, dark);
        p.line(x + 4, 58, x + 22, 48, body);
        p.line(x + 4, 60, x - 6, 64, body);
    }
}

mkdata::Bytes drawType(const mkdata::PaletteTable& palette, const Figures& f, bool improved) {
    Picture p(palette);
    const int kind = f.kind();
    if ((kind & 0x80) != 0)
        drawSurfaceShip(p, f);
    else if ((kind & 0x20) != 0)
        drawSubmarine(p, f);
    else if ((kind & 0x40) != 0)
        drawAircraft(p, f, improved);
    else
        drawDivision(p, f);
    return p.bmp();
}

// A designed ship has no record until the player draws it: its picture is a warship of the size
// class its slot number gives, so that neighbouring designs look different.
std::array<std::uint8_t, kUnitRecordSize> designRecord(const mkdata::UnitTables& tables, int n) {
    std::array<std::uint8_t, kUnitRecordSize> record{};
    record[unit_field::kKind] = 0x80;
    const int size = n % 5;
    const int cost = 300 + size * 300, endurance = 150 + size * 220, speed = 360 - size * 20;
    record[unit_field::kCPoint] = static_cast<std::uint8_t>(cost);
    record[unit_field::kCPoint + 1] = static_cast<std::uint8_t>(cost >> 8);
    record[unit_field::kEndurance] = static_cast<std::uint8_t>(endurance);
    record[unit_field::kEndurance + 1] = static_cast<std::uint8_t>(endurance >> 8);
    record[unit_field::kSpeedHigh] = static_cast<std::uint8_t>(speed);
    record[unit_field::kSpeedHigh + 1] = static_cast<std::uint8_t>(speed >> 8);
    // The largest gun of the tables that suits the size, in 2 to 4 twin turrets.
    const int wanted = 127 + size * 80;
    int best = -1;
    for (int g = 0; g < kGunArmamentCount; ++g) {
        const std::uint8_t* gun = tables.guns.data() + g * kGunRecordSize;
        const int calibre = gun[2] | (gun[3] << 8);
        if (gun[0] == 1 && calibre <= wanted &&
            (best < 0 || calibre > (tables.guns[best * kGunRecordSize + 2] |
                                    (tables.guns[best * kGunRecordSize + 3] << 8))))
            best = g;
    }
    if (best >= 0) {
        record[unit_field::kWeapons] = static_cast<std::uint8_t>(best + 1);
        record[unit_field::kWeapons + 2] = 2; // twin mounts
        record[unit_field::kWeapons + 3] = static_cast<std::uint8_t>(2 * (2 + n % 3));
    }
    return record;
}

// The scenario type an own-picture row stands for: the type of that name.
int typeNamed(const mkdata::UnitTables& tables, const char* cp932) {
    const std::size_t length = std::char_traits<char>::length(cp932);
    for (int t = 0; t < kScenarioUnitTypes; ++t) {
        const std::uint8_t* record = tables.units.data() + t * kUnitRecordSize;
        if (record[0] != 0 && std::memcmp(cp932, record + unit_field::kName, length) == 0) return t;
    }
    return -1;
}

} // namespace

namespace {
bool makeUnitPictures(mkdata::ContentContext& ctx) {
    mkdata::PaletteTable palette;
    if (!mkdata::readGamePalette(ctx, palette)) return false;
    mkdata::UnitTables tables;
    if (!mkdata::readUnitTables(ctx, tables)) return false;

    std::vector<mkdata::Bytes> entries(kPictureCount);
    for (int t = 0; t < kScenarioUnitTypes; ++t) {
        const std::uint8_t* record = tables.units.data() + t * kUnitRecordSize;
        if (record[unit_field::kKind] != 0) entries[t] = drawType(palette, Figures{tables, record}, false);
    }
    const char* ownPictures[] = {"２式飛行艇", "１００式司偵", "９６式陸攻１１型", "紫電１１型"};
    for (int k = 0; k < 4; ++k) {
        const int source = typeNamed(tables, utf8ToCp932(ownPictures[k]).c_str());
        if (source < 0) return ctx.fail(std::string("no unit type is named ") + ownPictures[k]);
        entries[kFirstOwnPicture + k] =
            drawType(palette, Figures{tables, tables.units.data() + source * kUnitRecordSize}, true);
    }
    for (int n = kFirstDesignPicture; n < kPictureCount; ++n) {
        const auto record = designRecord(tables, n);
        entries[n] = drawType(palette, Figures{tables, record.data()}, false);
    }
    return ctx.writeRederContainer(ctx.gameDir() / "unitgrap.ktq", entries);
}

} // namespace

QORV_CONTENT_MAKER(unitpictures, makeUnitPictures);
