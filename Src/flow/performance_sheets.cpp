/*
 * Builds the pages of the performance sheet as lists of positioned cp932 texts, then draws them.
 * basicPageTexts picks a layout by the unit's kind byte: above 127 a ship, then aircraft, then
 * submarine, otherwise land. Each layout fills rows 16 pixels apart from the unit-type table and,
 * in troop mode, from the troop's own speed gain and equipment. armamentPageTexts lists the filled
 * weapon slots, and weaponPageTexts shows the rates from sheetHitRates. Each draw function clears
 * the page box, draws the tabs above it and then the texts. Horizontal positions arrive in 8-pixel
 * cells and are multiplied by 8.
 */
#include "flow/performance_sheets.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/country_table.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/drawing.h"
#include "shipyard/design_readout.h"

namespace {

constexpr int kRow = 16;
constexpr std::size_t kNameBytes = 20;
constexpr std::size_t kWeaponNameBytes = 17;
constexpr WORD kFirstOtherArmament = 144;
constexpr DWORD kUnlimitedRange = 65535;

// A printf into a string; the format is UTF-8 source text and becomes cp932 first.
std::string format(const char* utf8, ...) {
    char out[256];
    va_list args;
    va_start(args, utf8);
    std::vsnprintf(out, sizeof out, sj(utf8), args);
    va_end(args);
    return out;
}

// Reads at most bytes + 2 bytes, so the source needs no terminator within its field. It keeps the
// prefix that cp932CutLength allows within the byte limit; null gives an empty string.
std::string cut(const char* cp932, std::size_t bytes) {
    if (cp932 == nullptr) return {};
    const std::string_view text(cp932, strnlen(cp932, bytes + 2));
    return std::string(text.substr(0, cp932CutLength(text, bytes)));
}

// The label in cp932, with blanks up to the value column (in bytes).
std::string padded(const char* utf8, std::size_t column) {
    std::string s = sj(utf8);
    if (s.size() < column) s.append(column - s.size(), ' ');
    return s;
}

// Texts are kept in the order they are put, which is the order drawTexts draws them.
struct Page {
    std::vector<SheetText> texts;
    void put(int x, int y, std::string text, COLORREF colour = kPaletteWhite) {
        texts.push_back({x, y, std::move(text), colour});
    }
};

struct Subject {
    SheetSubject of;
    WORD type = 0;
    BYTE kind = 0;
};

// Kind bytes of 0x80 and above are ships, so a ship whose byte has the aircraft bit set still does
// not count as aircraft.
bool isAircraft(BYTE kind) {
    return kind < 0x80 && (kind & kAircraftKindBit) != 0;
}

// The value is in tenths: 123 prints as "12.3".
std::string speedTenths(const char* utf8Label, WORD tenths, const char* unit) {
    return format("%s%2d.%1d%s", sj(utf8Label), tenths / 10, tenths % 10, sj(unit));
}

std::string speedRow(const Subject& s) {
    WORD speed = 0;
    if (s.of.troopMode) {
        // In troop mode the speed class comes from the kind bits, with the submarine bit tested
        // before the aircraft bit. The troop's speed gain is added to that class's speed.
        const WORD k = (s.kind & kSubmarineKindBit) != 0 ? 2 : (s.kind & kAircraftKindBit) != 0 ? 8 : 4;
        speed = static_cast<WORD>(getUDspMax(s.type, k) + getTDupSpeed(s.of.country, s.of.troop));
    } else {
        speed = getUDspMax(s.type, getUDmaxHi(s.type));
    }
    const char* label = s.of.troopMode ? "速力       " : "最大速力   ";
    if ((s.kind & kAircraftKindBit) != 0 || s.kind == kDivisionKind)
        return speedTenths(label, static_cast<WORD>(static_cast<DWORD>(speed) * 463 / 250), "Km/h");
    return speedTenths(label, speed, "ノット");
}

std::string nameRow(const Subject& s) {
    if (s.of.troopMode) {
        const BYTE* name = pgetTDsName(s.of.country, s.of.troop);
        // The 21-byte zeroed field keeps a 20-byte stored name terminated even when the name fills
        // every byte.
        char field[kNameBytes + 1] = {};
        if (name != nullptr) std::memcpy(field, name, kNameBytes);
        return format("部隊名     ") + cut(field, kNameBytes);
    }
    const std::string kindName = cut(getUnitTypeName(s.kind), kNameBytes);
    // The %5c and %7c blanks bring both labels to the same value column.
    return isAircraft(s.kind) ? format("機種%5c%s", ' ', kindName.c_str())
                              : format("艦種%7c%s", ' ', kindName.c_str());
}

DWORD surfaceRange(WORD type) {
    return compCruiseRange(getUDnFPoint(type), getUDfconv(type, 0x4000));
}
DWORD submergedRange(WORD type) {
    return compCruiseRange(getUDnEPoint(type), getUDeconv(type, 0x4000));
}

std::string rangeValue(DWORD range) {
    return range == kUnlimitedRange ? std::string(sj("∞")) : sheetNumber(range);
}

void rangeRows(Page& page, const Subject& s, int x, int y, std::size_t column) {
    const DWORD r1 = surfaceRange(s.type);
    // Only a non-ship, non-aircraft kind with the submarine bit gets a second, submerged row.
    // submarinePage leaves room for that row, which shipPage does not need.
    const bool submarine = (s.kind & kSubmarineKindBit) != 0 && s.kind < 0x80 && !isAircraft(s.kind);
    std::string first = padded("航続距離", column) + rangeValue(r1) + sj("浬");
    if (!submarine) {
        page.put(x, y, first);
        return;
    }
    page.put(x, y, first + sj("（水上）"));
    // With no submerged fuel points, the surface range is used instead; an unlimited surface range
    // also shows the submerged row as unlimited.
    const DWORD r2 = getUDnEPoint(s.type) == 0 ? r1 : submergedRange(s.type);
    const DWORD shown = r1 == kUnlimitedRange ? kUnlimitedRange : r2;
    page.put(x, y + kRow, padded("   〃   ", column) + rangeValue(shown) + sj("浬（水中）"));
}

std::string evasionRow(const Subject& s, std::size_t column) {
    return padded(isAircraft(s.kind) ? "機動性" : "回避力", column) + format("%2d", getUDavoid(s.type));
}

void searchRows(Page& page, WORD type, int x, int y, std::size_t column) {
    page.put(x, y, padded("対空索敵", column) + format("%3d浬", getUDscAir(type)));
    page.put(x, y + kRow, padded("対水上索敵", column) + format("%3d浬", getUDscWat(type)));
    page.put(x, y + 2 * kRow, padded("対水中索敵", column) + format("%3d浬", getUDscUnd(type)));
}

void specialBlock(Page& page, const Subject& s, int x, int y) {
    page.put(x, y, sj("特殊兵装"));
    BYTE flags = s.of.troopMode ? getTDfScout(s.of.country, s.of.troop) : getUDelect(s.type);
    // Bit 0x02 is cleared first, so it never lists anything or stops the "なし" line.
    flags = static_cast<BYTE>(flags & ~0x02);
    if ((flags & (0x1D | 0xE0)) == 0) {
        page.put(x + 16, y + kRow, sj("なし"));
        return;
    }
    int line = y + kRow;
    // Each item listed takes the next row down, indented 16 pixels under the heading; any of the
    // three bits in 0xE0 gives one line.
    auto add = [&](const std::string& text) {
        page.put(x + 16, line, text);
        line += kRow;
    };
    if ((flags & 0xE0) != 0) add(sj("電波探信儀"));
    if ((flags & 0x10) != 0) add(sj("電波照準儀"));
    if ((flags & 0x08) != 0) add(sj("電波妨害装置"));
    if ((flags & 0x04) != 0) add(sj("怪力線"));
    // The named armament is only looked up in troop mode, from the troop's own equipment.
    if (s.of.troopMode && (flags & 0x01) != 0) {
        char name[kArmamentNameBufferSize] = {};
        getWDsName(getTDnoMissile(s.of.country, s.of.troop), name);
        add(name);
    }
}

// The first matching bit wins in this order; bit 0x02, or a value with none of the tested bits,
// gives an empty label.
const char* carrierText(BYTE carrier) {
    if (carrier == 0) return "なし";
    if ((carrier & 0x80) != 0) return "艦載機";
    if ((carrier & 0x70) != 0) return "水上機";
    if ((carrier & 0x04) != 0) return "特殊水上機";
    if ((carrier & 0x02) != 0) return "";
    if ((carrier & 0x08) != 0) return "兵員";
    return "";
}

std::string capacityRow(WORD type) {
    // Bit 0x08 shows one division in place of the stored count.
    if ((getUDfCarrier(type) & 0x08) != 0) return std::string(sj("搭載容量    ")) + sj("１個師団");
    return std::string(sj("搭載容量    ")) + format("%3d", getUDrCarrier(type));
}

std::string protectionRow(WORD type) {
    constexpr BYTE kLastClass = 15;
    // The class is clamped to 15 before protectionPercent looks up the armour and underwater
    // percentages.
    const BYTE gunEnd = std::min(getUDgunEnd(type), kLastClass);
    return format("防御力%5c装甲%2d％　水中%2d％", ' ', protectionPercent(gunEnd, 0),
                  protectionPercent(gunEnd, 1));
}

const char* defenceText(BYTE defence) {
    return defence == 0 ? "完全防御" : defence == 1 ? "集中防御" : "無";
}

void shipPage(Page& page, const Subject& s, int px, int y, int x) {
    const WORD t = s.type;
    page.put(px, y, nameRow(s));
    page.put(px, y + kRow, speedRow(s));
    rangeRows(page, s, px, y + 2 * kRow, 11);
    page.put(px, y + 3 * kRow, capacityRow(t));
    page.put(px, y + 4 * kRow, std::string(sj("搭載タイプ ")) + sj(carrierText(getUDfCarrier(t))));
    page.put(px, y + 5 * kRow, padded("耐久力", 11) + sheetNumber(getUDendurance(t)));
    page.put(px, y + 6 * kRow, protectionRow(t));
    page.put(px, y + 7 * kRow, std::string(sj("防御方式   ")) + sj(defenceText(getUDdefType(t))));
    page.put(px, y + 8 * kRow, evasionRow(s, 11));
    // px + 256 equals (x + 32) * 8, so the take-off time heads the same column that the search
    // rows fill from the next row down.
    page.put(px + 256, y, format("発艦時間    %2d分", getUDtimeTakeoff(t)));
    searchRows(page, t, (x + 32) * 8, y + kRow, 11);
    specialBlock(page, s, (x + 56) * 8, y);
}

void aircraftPage(Page& page, const Subject& s, int px, int y, int x) {
    const WORD t = s.type;
    page.put(px, y, nameRow(s));
    page.put(px, y + kRow, speedRow(s));
    // Aircraft use a 9-byte label column, and their search rows begin at the top row, since no
    // take-off line sits above them.
    rangeRows(page, s, px, y + 2 * kRow, 9);
    page.put(px, y + 3 * kRow, evasionRow(s, 9));
    page.put(px, y + 4 * kRow, format("耐久力   %2d", getUDendurance(t)));
    page.put(px, y + 5 * kRow, format("上昇速度 %3d秒／4000ｍ", getUDspClass(t, 0)));
    page.put(px, y + 6 * kRow, format("下降速度 %3d秒／4000ｍ", getUDspClass(t, 1)));
    page.put(px, y + 7 * kRow, std::string(sj("最大高度 ")) + sheetNumber(getUDmaxClass(t)) + sj("ｍ"));
    if (getUDbomb(t) != 0) page.put(px, y + 8 * kRow, sj("急降下爆撃可能"));
    searchRows(page, t, (x + 32) * 8, y, 11);
    specialBlock(page, s, (x + 56) * 8, y);
}

void submarinePage(Page& page, const Subject& s, int px, int y, int x) {
    const WORD t = s.type;
    page.put(px, y, nameRow(s));
    if (s.of.troopMode) {
        // Both surface and submerged speeds in troop mode take the same troop gain, on classes 4
        // and 2 respectively.
        const BYTE gain = getTDupSpeed(s.of.country, s.of.troop);
        const WORD surface = static_cast<WORD>(getUDspMax(t, 4) + gain);
        const WORD under = static_cast<WORD>(getUDspMax(t, 2) + gain);
        page.put(px, y + kRow, format("速力%9d.%1dノット（水上）", surface / 10, surface % 10));
        page.put(px, y + 2 * kRow, format("   〃%8d.%1dノット（水中）", under / 10, under % 10));
    } else {
        const WORD surface = getUDspMax(t, getUDmaxHi(t));
        const WORD under = getUDspMax(t, getUDmaxLow(t));
        page.put(px, y + kRow, format("最大速力%5d.%1dノット（水上）", surface / 10, surface % 10));
        page.put(px, y + 2 * kRow, format("   〃%8d.%1dノット（水中）", under / 10, under % 10));
    }
    // Ranges take rows 3 and 4, so capacity starts at row 5.
    rangeRows(page, s, px, y + 3 * kRow, 11);
    page.put(px, y + 5 * kRow, capacityRow(t));
    page.put(px, y + 6 * kRow, std::string(sj("搭載タイプ ")) + sj(carrierText(getUDfCarrier(t))));
    page.put(px, y + 7 * kRow, format("耐久力%5c%3d", ' ', getUDendurance(t)));
    page.put(px, y + 8 * kRow, evasionRow(s, 11));
    const int second = px + 256;
    page.put(second, y, format("発艦時間     %2d分", getUDtimeTakeoff(t)));
    page.put(second, y + kRow, format("浮上速度     %2d秒／10ｍ", getUDspClass(t, 0)));
    page.put(second, y + 2 * kRow, format("潜航速度     %2d秒／10ｍ", getUDspClass(t, 1)));
    page.put(second, y + 3 * kRow, format("最大潜航深度 %3dｍ", getUDmaxClass(t)));
    page.put(second, y + 4 * kRow, std::string(sj("魚雷発射深度 ")) + getClassName(getUDforTube(t)));
    // The second column holds five rows (y to y + 4·16), so the search rows start at y + 80 in
    // that column, with labels padded to 13 to match.
    searchRows(page, t, (x + 32) * 8, y + 80, 13);
    specialBlock(page, s, (x + 56) * 8, y);
}

void landPage(Page& page, const Subject& s, int px, int y, int x) {
    const WORD t = s.type;
    page.put(px, y, nameRow(s));
    page.put(px, y + kRow, speedRow(s));
    // Land units reuse the endurance figure as headcount and the gun-end class as a defence
    // percentage; they get no special-equipment block.
    page.put(px, y + 2 * kRow, format("兵員数%5c%3d", ' ', getUDendurance(t)));
    page.put(px, y + 3 * kRow, format("防御力%5c%2d％", ' ', getUDgunEnd(t)));
    page.put(px, y + 4 * kRow, evasionRow(s, 11));
    searchRows(page, t, (x + 32) * 8, y, 11);
}

Subject subjectOf(const SheetSubject& of) {
    Subject s;
    s.of = of;
    s.type = sheetUnitType(of);
    s.kind = getUDtype(s.type);
    return s;
}

// The caption stands 128 pixels right of the figures. Aircraft get one anti-air column, while
// others get low, middle and high.
void hitHeading(Page& page, int x, int y, bool aircraft) {
    page.put(x * 8 + 128, y, sj("命　中　率　（％）"));
    page.put(x * 8, y + kRow,
             std::string(sj("攻撃     対潜 対艦 対地 ")) + sj(aircraft ? "対空" : "対低 対中 対高"));
}

// A row label is drawn 64 pixels left of the figures. Aircraft rows show only the middle rate as
// their anti-air figure.
void hitRow(Page& page, int x, int y, const char* label, const SheetHitRates& r, bool aircraft) {
    if (label != nullptr) page.put(x * 8 - 64, y, sj(label));
    page.put(x * 8, y,
             aircraft
                 ? format("%4d     %4d  %3d  %3d  %3d", r.attack, r.submarine, r.ship, r.ground, r.middle)
                 : format("%4d     %4d  %3d  %3d  %3d  %3d  %3d", r.attack, r.submarine, r.ship, r.ground,
                          r.low, r.middle, r.high));
}

std::string weaponName(WORD armament) {
    char name[kArmamentNameBufferSize] = {};
    getWDsName(armament, name);
    return cut(name, kWeaponNameBytes);
}

void drawTexts(const std::vector<SheetText>& texts) {
    for (const SheetText& t : texts)
        drawText(t.x, t.y, t.text.c_str(), t.colour);
}

} // namespace

// For example, 999 gives "   999" and 12345 gives "12,345"; values of 100,000 or more run past six
// characters.
std::string sheetNumber(DWORD value) {
    char out[32];
    if (value < 1000)
        std::snprintf(out, sizeof out, "   %3u", static_cast<unsigned>(value));
    else
        std::snprintf(out, sizeof out, "%2u,%03u", static_cast<unsigned>(value / 1000),
                      static_cast<unsigned>(value % 1000));
    return out;
}

WORD sheetUnitType(const SheetSubject& subject) {
    return subject.troopMode ? getTDnoUnit(subject.country, subject.troop) : subject.type;
}

std::vector<SheetText> basicPageTexts(const SheetSubject& subject, int x, int y) {
    Page page;
    const Subject s = subjectOf(subject);
    const int px = x * 8;
    if (s.kind > 127)
        shipPage(page, s, px, y, x);
    else if ((s.kind & kAircraftKindBit) != 0)
        aircraftPage(page, s, px, y, x);
    else if ((s.kind & kSubmarineKindBit) != 0)
        submarinePage(page, s, px, y, x);
    else
        landPage(page, s, px, y, x);
    return page.texts;
}

// Slots store armament + 1, so 0 means empty; a stored 145 gives armament 144.
std::array<WORD, kSheetSlotCount> sheetWeapons(WORD type) {
    std::array<WORD, kSheetSlotCount> weapons{};
    for (WORD slot = 0; slot < kSheetSlotCount; ++slot) {
        const WORD stored = getUDwpNo(type, slot);
        weapons[slot] = stored == 0 ? kNoSheetWeapon : static_cast<WORD>(stored - 1);
    }
    return weapons;
}

std::vector<SheetText> armamentPageTexts(WORD /*country*/, int x, int y, WORD type) {
    Page page;
    const bool aircraft = isAircraft(getUDtype(type));
    std::string heading = sj("搭載兵器名    弾数／射数 射程距離 装填時間 ");
    if (!aircraft) heading += sj("前方射界 後方射界 側方射界");
    // The country parameter is not read; rows are added only for filled slots, so empty slots
    // leave no gaps.
    page.put((x + 2) * 8, y + 16, heading);
    const int c = x + 2;
    int row = y + 32;
    const auto weapons = sheetWeapons(type);
    for (WORD slot = 0; slot < kSheetSlotCount; ++slot) {
        const WORD w = weapons[slot];
        if (w == kNoSheetWeapon) continue;
        page.put(c * 8 - 16, row, weaponName(w));
        // A navy template of separators and units is drawn first; the numbers below are put into
        // its blanks at fixed pixel offsets.
        page.put(c * 8 + 144, row,
                 aircraft ? format("／%11c浬%7c秒", ' ', ' ')
                          : format("／%11c浬%7c秒%7c％%7c％%7c％", ' ', ' ', ' ', ' ', ' '),
                 kNavy);
        const BYTE rounds = getUDwpGun(type, slot);
        // Weapon type 1, or a stored count of 255, shows unlimited rounds.
        page.put(c * 8 + 120, row,
                 getWDtype(w) == 1 || rounds == 255 ? std::string(sj(" ∞")) : format("%3d", rounds));
        page.put(c * 8 + 160, row, format("%4d", getUDwpNum(type, slot)));
        const BYTE range = getWDrange(w);
        // A range byte of 255 is shown as 4000.
        page.put(c * 8 + 216, row, format("%4d", range == 255 ? 4000 : range));
        page.put(c * 8 + 296, row, format("%3d", getWDcharge(w)));
        if (!aircraft)
            page.put((c + 46) * 8, row,
                     format("%3d%6c%3d%6c%3d", getUDwpRelaNum(type, slot, 0), ' ',
                            getUDwpRelaNum(type, slot, 4), ' ', getUDwpRelaNum(type, slot, 6)));
        row += kRow;
    }
    return page.texts;
}

SheetHitRates sheetHitRates(WORD w, WORD k, WORD type, WORD country) {
    // Index 2 feeds the submarine rate, 0 the ship rate and 1 the ground rate; 3 to 5 give low,
    // middle and high, matching the field order of the return.
    DWORD a = getWDgunAttPower(w, k);
    DWORD s = getWDgunHitPower(w, 2, k);
    DWORD n = getWDgunHitPower(w, 0, k);
    DWORD g = getWDgunHitPower(w, 1, k);
    DWORD l = getWDgunHitPower(w, 3, k);
    DWORD m = getWDgunHitPower(w, 4, k);
    DWORD h = getWDgunHitPower(w, 5, k);
    const BYTE kind = getUDtype(type);
    // Applies to kinds with bit 0x80 or 0x20. The country's fuze factor multiplies only the three
    // air rates.
    if ((kind & 0xA0) != 0) {
        // Proximity fuzes help against aircraft only.
        if ((k != 2 && getWDtype(w) == 4) || (k == 2 && w < kFirstOtherArmament)) {
            const DWORD vt = getCDvtFactor(country);
            l *= vt;
            m *= vt;
            h *= vt;
        }
        if ((getUDelect(type) & 0x10) != 0)
            for (DWORD* v : {&s, &n, &g, &l, &m, &h})
                *v = *v * 15 / 10;
    } else if (isAircraft(kind) && getUDbomb(type) != 0) {
        const BYTE wt = getWDtype(w);
        // For dive-bombing aircraft with these weapon types and attack below 51, ground rates are
        // multiplied by 4 and ship rates by 8; for example, a ship rate of 10 becomes 80.
        if ((wt == 11 || wt == 17 || wt == 22 || wt == 23) && a < 51) {
            g *= 4;
            n *= 8;
        }
    }
    // Rates are capped at 100; attack is only narrowed to WORD.
    auto capped = [](DWORD v) { return static_cast<WORD>(std::min<DWORD>(v, 100)); };
    return {static_cast<WORD>(a), capped(s), capped(n), capped(g), capped(l), capped(m), capped(h)};
}

std::vector<SheetText> weaponPageTexts(WORD country, int x, int y, WORD type, int pageId) {
    Page page;
    const bool aircraft = isAircraft(getUDtype(type));
    const auto weapons = sheetWeapons(type);
    const int hx = x + 24;
    // Aircraft list every filled slot with shell 0, with the heading one row higher than for other
    // kinds.
    if (aircraft) {
        hitHeading(page, hx, y, true);
        int row = y + 32;
        for (WORD w : weapons) {
            if (w == kNoSheetWeapon) continue;
            hitRow(page, hx, row, nullptr, sheetHitRates(w, 0, type, country), true);
            row += kRow;
        }
        return page.texts;
    }
    hitHeading(page, hx, y + 16, false);
    // The page id picks a slot; page 1132 shows slot 2. Ids outside the seven slots show nothing
    // in this branch.
    const int slot = pageId - kSheetFirstWeaponPage;
    const WORD shown =
        slot >= 0 && slot < kSheetSlotCount ? weapons[static_cast<std::size_t>(slot)] : kNoSheetWeapon;
    // An armament below 144 gets one row per shell kind; otherwise every armament at or above 144
    // is listed with shell 1.
    if (shown != kNoSheetWeapon && shown < kFirstOtherArmament) {
        page.put(x * 8, y + 48, weaponName(shown));
        hitRow(page, hx, y + 48, "徹甲弾", sheetHitRates(shown, 0, type, country), false);
        hitRow(page, hx, y + 64, "通常弾", sheetHitRates(shown, 1, type, country), false);
        hitRow(page, hx, y + 80, "対空弾", sheetHitRates(shown, 2, type, country), false);
        return page.texts;
    }
    int row = y + 48;
    for (WORD w : weapons) {
        if (w == kNoSheetWeapon || w < kFirstOtherArmament) continue;
        page.put(x * 8, row, weaponName(w));
        hitRow(page, hx, row, nullptr, sheetHitRates(w, 1, type, country), false);
        row += kRow;
    }
    return page.texts;
}

void drawSheetTabs(int x, int y, int pageId) {
    const int px = x * 8;
    auto tab = [&](int at, const char* caption, bool shown) {
        // A one-pixel shadow in the panel fill colour is drawn first. The caption is then drawn
        // over it, white for the page shown and panel black otherwise.
        drawText(at + 1, y + 1, sj(caption), kPanelFill);
        drawText(at, y, sj(caption), shown ? kPaletteWhite : kPanelBlack);
    };
    tab(px, "基本性能", pageId == kSheetBasicPage);
    // Every weapon page id is at least kSheetArmamentPage, so the armament tab stays lit on those
    // pages.
    tab(px + 80, "搭載兵器", pageId >= kSheetArmamentPage);
}

void drawBasicPage(int x, int y, WORD country, WORD troop, WORD type, int troopMode) {
    fillBox(x * 8, y, kSheetPageWidth, kSheetPageHeight, kPanelBlack);
    drawSheetTabs(x + 9, y - 32, kSheetBasicPage);
    // Only a troopMode value of exactly 1 selects troop mode.
    drawTexts(basicPageTexts({country, troop, type, troopMode == 1}, x, y));
}

void drawArmamentPage(WORD country, int x, int y, WORD type) {
    fillBox(x * 8, y, kSheetPageWidth, kSheetPageHeight, kPanelBlack);
    drawSheetTabs(x + 9, y - 32, kSheetArmamentPage);
    drawTexts(armamentPageTexts(country, x, y, type));
}

void drawWeaponPage(WORD country, int x, int y, WORD type, int pageId) {
    if (isAircraft(getUDtype(type)))
        fillBox(x * 8 + 128, y, 440, kSheetPageHeight, kPanelBlack);
    else
        fillBox(x * 8, y, kSheetPageWidth, kSheetPageHeight, kPanelBlack);
    // Tabs sit 9 cells right of the page and 32 pixels above it, outside the cleared box.
    drawSheetTabs(x + 9, y - 32, pageId);
    drawTexts(weaponPageTexts(country, x, y, type, pageId));
}
