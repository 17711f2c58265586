/*
 * Keeps the game's unsaved runtime values in one file-local RuntimeState and exposes them through
 * small getters and setters. Many setters range-check through checkRange and keep the old value
 * when the check fails. resetRuntimeState restores every default by assigning a fresh struct, and
 * it is handed to StateReset for the Values stage. Troop queries built on the troop and unit-type
 * accessors turn endurance into damage states, find free name serials and read scouting targets.
 * The rest maps game codes to fixed labels, each passed through sj before it is returned.
 */
#include "data/runtime_state.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "data/data_module.h"
#include "data/game_state.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/error_report.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"

namespace {

// kUnset marks the selection and the special launch country as empty; getSpecialLaunchUnit returns
// 0 while launchCountry still holds it.
constexpr WORD kUnset = 255;
constexpr std::size_t kUnitRefCapacity = 2048;

// Defaults live in the member initialisers, so a field added here with its start value is restored
// by resetRuntimeState with no further change.
struct RuntimeState {
    WORD mapViewPixels[2] = {0, 0};
    // Indexed by view scale, row 0 for scale 0 and row 1 for scale 1; each row is an x, y pair
    // read by getViewPosition and mapToViewPos.
    WORD viewPositions[2][2] = {{0, 28}, {0, 28}};
    BYTE viewMapSize[2] = {0, 0};
    WORD viewScale = 0;
    BYTE viewOrigin[2] = {0, 0};
    BYTE viewMode = 0;
    DWORD userBreak = 0;
    WORD selectedKind = kUnset;
    WORD selectedIndex = kUnset;
    DWORD viewFlag1 = 0;
    DWORD viewFlag2 = 0;
    WORD gameResult = 0;
    // A reset leaves every mark at 0; only clearActionTargetMarks sets them to the free value 8.
    std::array<BYTE, 8> actionMarks{};
    // Only the first unitRefCount entries are valid; later slots keep old keys, and getUnitRef
    // never returns them.
    std::array<WORD, kUnitRefCapacity> unitRefs{};
    WORD unitRefCount = 0;
    DWORD multiSelect = 0;
    WORD launchCountry = kUnset;
    WORD launchTroop = 0;
    WORD launchWeapon = 0;
    WORD announcedSPoint = 0;
    BYTE designByte = 0;
};

RuntimeState gState;
// Hands resetRuntimeState to StateReset for the Values stage.
const StateReset kStateReset(ResetStage::Values, [] { resetRuntimeState(); });

} // namespace

void resetRuntimeState() {
    // Assigning a fresh struct resets every field at once, the 2048 unit references included.
    gState = RuntimeState{};
    resetMainClientSize();
}

namespace {
// The copy accessors move a pair of values through the caller's pointer.
template <typename T> void copyPair(const T* from, T* to) {
    // A null on either side makes the call do nothing, so a getter leaves the caller's buffer
    // untouched and a setter keeps the stored pair.
    if (from != nullptr && to != nullptr) std::copy_n(from, 2, to);
}
} // namespace

void getMapViewPixelSize(WORD* out) {
    copyPair<WORD>(gState.mapViewPixels, out);
}
void setMapViewPixelSize(const WORD* in) {
    copyPair<WORD>(in, gState.mapViewPixels);
}

void getViewPosition(WORD scale, WORD* out) {
    if (checkRange(scale, 2, "ビューサイズ", "getViewPosition"))
        copyPair<WORD>(gState.viewPositions[scale], out);
}

void getViewMapSize(WORD scale, BYTE* out) {
    if (!checkRange(scale, 2, "ビューサイズ", "getViewMapSize") || out == nullptr) return;
    // At scale 1 both dimensions read doubled, e.g. a stored 40 by 30 comes out 80 by 60; scale 0
    // returns them as stored.
    const int factor = scale == 1 ? 2 : 1;
    out[0] = static_cast<BYTE>(gState.viewMapSize[0] * factor);
    out[1] = static_cast<BYTE>(gState.viewMapSize[1] * factor);
}

void setViewMapSize(const BYTE* in) {
    copyPair<BYTE>(in, gState.viewMapSize);
}
WORD getViewScale() {
    return gState.viewScale;
}

void setViewScale(WORD scale) {
    // Only scales 0 and 1 are stored; any other value keeps the current scale.
    if (checkRange(scale, 2, "ビュースケール", "setViewScale")) gState.viewScale = scale;
}

void getViewOrigin(BYTE* out) {
    copyPair<BYTE>(gState.viewOrigin, out);
}

void setViewOrigin(const BYTE* in) {
    if (in == nullptr) return;
    // Both coordinates are checked before either result is tested, so the origin is stored only as
    // a whole pair with each part below 64.
    const bool xOk = checkRange(in[0], 64, "Ｘ座標", "setViewOrigin");
    const bool yOk = checkRange(in[1], 64, "Ｙ座標", "setViewOrigin");
    if (xOk && yOk) copyPair<BYTE>(in, gState.viewOrigin);
}

BYTE getViewMode() {
    return gState.viewMode;
}

void setViewMode(BYTE mode) {
    if (checkRange(mode, 10, "ビューモード", "setViewMode")) gState.viewMode = mode;
}

DWORD getUserBreak() {
    return gState.userBreak;
}

void setUserBreak(DWORD value) {
    if (checkRange(value, 2, "ユーザブレークフラグにセットする値", "setUserBreak")) gState.userBreak = value;
}

void setSelectedUnit(WORD kind, WORD index) {
    gState.selectedKind = kind;
    gState.selectedIndex = index;
}

void getSelectedUnit(WORD* kind, WORD* index) {
    if (kind != nullptr) *kind = gState.selectedKind;
    if (index != nullptr) *index = gState.selectedIndex;
}

// Turning one linked flag off while the other is off turns the other on: one always stays on.
void setViewFlag1(DWORD value) {
    // For example, with flag 2 at 0, setViewFlag1(0) first sets flag 2 to 1 and then clears flag
    // 1.
    if (value == 0 && gState.viewFlag2 == 0) gState.viewFlag2 = 1;
    gState.viewFlag1 = value;
}

void setViewFlag2(DWORD value) {
    if (value == 0 && gState.viewFlag1 == 0) gState.viewFlag1 = 1;
    gState.viewFlag2 = value;
}

DWORD getViewFlag1() {
    return gState.viewFlag1;
}
DWORD getViewFlag2() {
    return gState.viewFlag2;
}
void setGameResult(WORD code) {
    gState.gameResult = code;
}
WORD getGameResult() {
    return gState.gameResult;
}
DWORD checkMultiSelect() {
    return gState.multiSelect;
}
void setMultiSelect(DWORD value) {
    gState.multiSelect = value;
}
WORD getAnnouncedCDsPoint() {
    return gState.announcedSPoint;
}
void setAnnouncedCDsPoint(WORD value) {
    gState.announcedSPoint = value;
}
void setDesignByte(BYTE value) {
    gState.designByte = value;
}
BYTE getDesignByte() {
    return gState.designByte;
}

int checkNightBattle() {
    // Only step 4 counts as day; any other step, unknown ones included, returns 1.
    return getUDdayStep() == 4 ? 0 : 1;
}

void tickBattleClock(GameDate* date) {
    if (date == nullptr) return;
    // Only one minute is added, so each carry happens at most once: 23:59 becomes minute 60, then
    // 0, hour 24, then 0, and nextDate moves the date on one day.
    int minute = date->minute + 1;
    int hour = date->hour;
    if (minute >= 60) {
        minute -= 60;
        ++hour;
    }
    if (hour >= 24) {
        hour -= 24;
        nextDate(date);
    }
    date->minute = static_cast<BYTE>(minute);
    date->hour = static_cast<BYTE>(hour);
}

WORD getMaxTroop(WORD country) {
    // An out-of-range country returns 0, so any troop loop bounded by this result runs no times.
    if (!checkRange(country, kTroopCountryCount, "国番号", "getMaxTroop")) return 0;
    return kTroopCapacity[country];
}

// ---- action targets ----

void clearActionTargetMarks() {
    // 8 is also the value getActionTargetMark returns for slot numbers of 8 or more.
    gState.actionMarks.fill(8);
}

void setActionTargetMark(WORD n) {
    // A taken slot holds its own number, so a mark equal to n means slot n is taken; an n of 8 or
    // more is ignored.
    if (n < 8) gState.actionMarks[n] = static_cast<BYTE>(n);
}

BYTE getActionTargetMark(WORD n) {
    return n < 8 ? gState.actionMarks[n] : 8;
}

namespace {
constexpr BYTE kScouting = 15;
constexpr BYTE kNoTarget = 8;
BYTE scoutingTarget(WORD key) {
    // Keys pack the country into the top 4 bits and the troop into the low 12, the same layout
    // addUnitRef builds.
    const WORD country = key >> 12;
    const WORD troop = key & 0x0FFF;
    // A troop whose action is not scouting gets no target; otherwise its action target is
    // returned, truncated to a byte.
    if (getTDstrAction(country, troop) != kScouting) return kNoTarget;
    return static_cast<BYTE>(getTDstrActionTarget(country, troop));
}
} // namespace

void buildActionTargetList(const WORD* keys, ActionTargetList* list, int count) {
    if (keys == nullptr || list == nullptr) return;
    for (int i = 0; i < count; ++i)
        list->push_back({keys[i], scoutingTarget(keys[i])});
}

BYTE getActionTargetOfList(int i, ActionTargetList* list) {
    if (list == nullptr || i < 0 || static_cast<std::size_t>(i) >= list->size()) return kNoTarget;
    ActionTargetEntry& entry = (*list)[static_cast<std::size_t>(i)];
    // The target is read afresh from the troop, not from the stored entry; the entry is updated
    // only while the troop still scouts, and a troop that stopped keeps its old stored target
    // while 8 is returned.
    const BYTE target = scoutingTarget(entry.key);
    if (target == kNoTarget) return kNoTarget;
    entry.target = target;
    return target;
}

int freeActionTargetList(ActionTargetList* list) {
    if (list == nullptr) return 0;
    // The count returned is the number of entries before clearing; a null list returns 0.
    const int count = static_cast<int>(list->size());
    list->clear();
    return count;
}

// ---- unit reference list ----

void clearUnitRefList() {
    gState.unitRefCount = 0;
}

void addUnitRef(WORD country, WORD index) {
    // Once 2048 keys are held, further adds are dropped without a report.
    if (gState.unitRefCount >= kUnitRefCapacity) return;
    // For example, country 3 and index 5 give 3 * 4096 + 5 = 12293; the index has to stay below
    // 4096 or it spills into the country bits.
    gState.unitRefs[gState.unitRefCount++] = static_cast<WORD>(country * 4096 + index);
}

WORD getUnitRef(WORD i) {
    // Indices at or past the count read as kNoTroopNumber rather than as old entries.
    return i < gState.unitRefCount ? gState.unitRefs[i] : kNoTroopNumber;
}
WORD getUnitRefCount() {
    return gState.unitRefCount;
}

void setSpecialLaunchUnit(WORD country, WORD troop, WORD weapon) {
    gState.launchCountry = country;
    gState.launchTroop = troop;
    gState.launchWeapon = weapon;
}

int getSpecialLaunchUnit(WORD* country, WORD* troop, WORD* weapon) {
    if (country != nullptr) {
        *country = gState.launchCountry;
        // troop and weapon are written only when country is non-null; the return value does not
        // depend on any pointer.
        if (troop != nullptr) *troop = gState.launchTroop;
        if (weapon != nullptr) *weapon = gState.launchWeapon;
    }
    return gState.launchCountry != kUnset ? 1 : 0;
}

void mapToViewPos(const WORD* position, std::int32_t* x, std::int32_t* y) {
    if (position == nullptr) return;
    const WORD scale = gState.viewScale;
    // The view origin is stored in steps of 8 map units; the int16 cast keeps positions left of or
    // above the origin negative.
    const auto dx = static_cast<std::int16_t>(position[0] - gState.viewOrigin[0] * 8);
    const auto dy = static_cast<std::int16_t>(position[1] - gState.viewOrigin[1] * 8);
    const int pixels = scale == 0 ? 4 : 2;
    const int half = scale == 0 ? 16 : 8;
    const WORD* view = gState.viewPositions[scale == 0 ? 0 : 1];
    // Example at scale 0 with origin x 2, position x 20 and view x 0: dx = 20 - 16 = 4, so x = 0 +
    // 4 * 4 - 16 = 0. At scale 1 each map unit is 2 pixels and the corner sits 8 back.
    if (x != nullptr) *x = view[0] + pixels * dx - half;
    if (y != nullptr) *y = view[1] + pixels * dy - half;
}

// ---- name serials ----

WORD lowestFreeNameSerial(std::span<const WORD> heldSerials, WORD limit) {
    constexpr std::size_t kSerials = kLargestTroopBlock;
    std::array<bool, kSerials> held{};
    for (WORD s : heldSerials) {
        // Two spaces (no serial) and damaged values fall outside the table and mark nothing.
        if (s < kSerials) held[s] = true;
    }
    // A held serial s marks slot s, and the answer is the first unmarked slot plus 1: held {0, 1,
    // 3} with limit 10 returns 3, and if all of the first 10 are held it returns 11.
    const WORD searched = std::min<WORD>(limit, kSerials);
    for (WORD s = 0; s < searched; ++s) {
        if (!held[s]) return static_cast<WORD>(s + 1);
    }
    return static_cast<WORD>(searched + 1);
}

WORD searchTDfreeNameNo(WORD country) {
    const WORD limit = getMaxTroop(country);
    std::vector<WORD> serials;
    // The block read directly where it can be: the same fields as the accessors below give.
    const std::span<const BYTE> block = troopBlockInRange(country);
    // The direct read is taken only when the block covers exactly limit records; any other size
    // falls back to the per-troop accessors.
    if (block.size() == static_cast<std::size_t>(limit) * kTroopRecordSize) {
        for (std::size_t at = 0; at < block.size(); at += kTroopRecordSize) {
            const BYTE* record = block.data() + at;
            // A record counts when its low status bit is set and its unit type is kDivisionKind;
            // its serial is the little-endian word in the last two bytes of the name field.
            if ((record[troop_field::kStatus] & 0x01) == 0 || getUDtype(unitOf(record)) != kDivisionKind)
                continue;
            serials.push_back(loadLe16(record + troop_field::kName + kTroopNameSize - 2));
        }
        return lowestFreeNameSerial(serials, limit);
    }
    for (WORD t = 0; t < limit; ++t) {
        if (checkTDexistence(country, t) != 1 || getUDtype(getTDnoUnit(country, t)) != kDivisionKind)
            continue;
        // The accessor path reads the serial at byte 18 of the name and skips troops whose name
        // pointer is null.
        if (const BYTE* name = pgetTDsName(country, t)) serials.push_back(loadLe16(name + 18));
    }
    return lowestFreeNameSerial(serials, limit);
}

// ---- damage ----

int classifyDamage(std::uint32_t current, std::uint32_t maximum) {
    // The quarter test comes before the zero test, so a section at 0 of a positive maximum reads
    // as heavy damage.
    if (current == maximum) return 0;
    // With maximum 100: 100 gives 0, 19 gives 3, 60 gives 2 and 80 gives 1; a current above the
    // maximum also gives 1.
    if (current < maximum / 4) return 3;
    if (current < 3 * maximum / 4) return 2;
    if (current == 0) return 4;
    return 1;
}

namespace {
std::uint32_t lowestHullEndurance(WORD country, WORD troop) {
    static constexpr WORD kHullSections[] = {1, 0, 2, 3};
    // The search starts at the largest uint32, so the first section always replaces it; the result
    // is the minimum over the four hull sections.
    std::uint32_t lowest = 0xFFFFFFFF;
    for (WORD s : kHullSections)
        lowest = std::min<std::uint32_t>(lowest, getTDendurance(country, troop, s));
    return lowest;
}
} // namespace

int compTDendurance(WORD country, WORD troop, WORD section) {
    const WORD type = getTDnoUnit(country, troop);
    std::uint32_t current = 0;
    std::uint32_t maximum = getUDendurance(type);
    if (isSurfaceKind(getUDtype(type))) {
        // Section 65535 asks for the weakest hull section, measured against the type's full
        // endurance.
        if (section == 65535) {
            current = lowestHullEndurance(country, troop);
        } else if (section >= 5) {
            // Sections 5 and up are gun slots: section 7 reads slot 2, and its full endurance is
            // that gun's endurance times its gun count on the type.
            const WORD slot = static_cast<WORD>(section - 5);
            current = getTDendurance(country, troop, section);
            maximum = static_cast<std::uint32_t>(getUDgunEndurance(type, slot)) * getUDwpGun(type, slot);
        } else {
            current = getTDendurance(country, troop, section);
        }
    } else {
        // Non-surface kinds have one endurance value, so the section argument is ignored.
        current = getTDendurance(country, troop, 0);
    }
    return classifyDamage(current, maximum);
}

WORD compTDminEndurance(WORD country, WORD troop) {
    if (isSurfaceKind(getUDtype(getTDnoUnit(country, troop))))
        return static_cast<WORD>(lowestHullEndurance(country, troop));
    return getTDendurance(country, troop, 0);
}

const char* damageStateLabel(int state, COLORREF* colour, int flag) {
    struct StateLabel {
        std::string_view text;
        COLORREF colour;
    };
    static constexpr StateLabel kLabels[] = {
        {"正常", 0x02FFFFFF}, {"小破", 0x0214CC14}, {"中破", 0x020066CC},
        {"大破", 0x021414C8}, {"破壊", 0x02000000},
    };
    // A state outside 0 to 4 takes the nearest row's label and colour.
    const StateLabel& label = kLabels[std::clamp(state, 0, 4)];
    if (colour != nullptr) *colour = label.colour;
    // With a non-zero flag, an intact state gets a different label but keeps the colour of state
    // 0.
    if (state == 0 && flag != 0) return sj("損害なし");
    return sj(label.text);
}

const char* getDamageStateName(WORD country, WORD troop, WORD section, COLORREF* colour, int flag) {
    return damageStateLabel(compTDendurance(country, troop, section), colour, flag);
}

// ---- labels ----

namespace {
struct KindLabel {
    BYTE kind;
    std::string_view text;
};
constexpr KindLabel kUnitTypeNames[] = {
    {0x80, "戦艦"},         {0x81, "航空戦艦"},       {0x82, "正規空母"},       {0x83, "軽空母"},
    {0x84, "水上機母艦"},   {0x85, "重巡洋艦"},       {0x86, "軽巡洋艦"},       {0x87, "駆逐艦"},
    {0x88, "防空駆逐艦"},   {0x89, "原子力戦艦"},     {0x8A, "原子力航空戦艦"}, {0x8B, "原子力空母"},
    {0x8C, "原子力巡洋艦"}, {0x8D, "イージス巡洋艦"}, {0x8E, "イージス駆逐艦"}, {0x8F, "氷山空母"},
    {0x90, "輸送艦"},       {0x91, "イージス戦艦"},   {0x20, "潜水艦"},         {0x21, "特殊潜水艦"},
    {0x22, "潜水輸送艦"},   {0x23, "潜水支援艦"},     {0x24, "潜水補給艦"},     {0x25, "原子力潜水艦"},
    {0x26, "海中要塞"},     {0x40, "艦上戦闘機"},     {0x41, "艦上爆撃機"},     {0x42, "艦上攻撃機"},
    {0x43, "艦上偵察機"},   {0x44, "艦上雷撃機"},     {0x45, "戦闘機"},         {0x46, "襲撃機"},
    {0x47, "偵察機"},       {0x48, "爆撃機"},         {0x49, "局地戦闘機"},     {0x4A, "超重飛行艇"},
    {0x4B, "飛行艇"},       {0x4C, "戦略爆撃機"},     {0x4D, "対潜哨戒機"},     {0x4E, "水上戦闘機"},
    {0x4F, "水上攻撃機"},   {0x50, "水上爆撃機"},     {0x51, "水上偵察機"},     {0x52, "陸上攻撃機"},
    {0x53, "陸上爆撃機"},   {0x54, "攻撃機"},         {0x55, "特殊爆撃機"},     {0x56, "哨戒飛行艇"},
    {0x57, "陸上偵察機"},   {0x58, "空中戦車"},       {0x59, "夜間戦闘機"},     {0x5A, "円盤機"},
    {0x5B, "原子力爆撃機"}, {0x5C, "重要撃機"},       {0x01, "陸上部隊"},
};
static_assert(std::size(kUnitTypeNames) == 55);

constexpr std::string_view kCountryNames[10] = {"日本",     "アメリカ",       "イギリス", "ドイツ", "ソ連",
                                                "オランダ", "オーストラリア", "タイ",     "インド", "中国"};
constexpr std::string_view kTroopTypeNames[3] = {"旗艦", "従属部隊", "独航部隊"};
constexpr std::string_view kOpeTypeNames[21] = {
    "未定",     "攻撃行動", "上陸行動", "待機",     "攻撃行動", "攻撃行動", "帰還",
    "哨戒",     "護衛",     "対潜攻撃", "攻撃なし", "浮上航行", "潜航航行", "通常行動",
    "拠点防衛", "",         "",         "攻撃行動", "制空",     "自動爆撃", "帰還"};
constexpr std::string_view kClassNames[11] = {"超深度", "深深度", "浅深度", "潜深度", "  ０ｍ", "超低空",
                                              "  低空", "  中空", "  高空", "高高空", "超高空"};
constexpr std::string_view kMoveNames[6] = {"通常移動", "索敵移動", "隠密移動",
                                            "高速移動", "誘致移動", "訓練移動"};
constexpr std::string_view kSpeedNames[4] = {"全速", "巡航", "微速", "停止"};

// The message speakers, in the order of the portrait strip. Five rows are roles, not persons.
constexpr std::string_view kSpeakerNames[41] = {
    "鷹野　宗一郎",
    "篠原　周平",
    "三柳　清彦",
    "葛城　亮造",
    "瀬尾　恭介",
    "宇佐見　隆景",
    "桐生　正臣",
    "日向　源太",
    "相良　孝之",
    "真壁　英輔",
    "ハロルド・ウィンスレイ",
    "エドガー・ブラムフィールド",
    "ナイジェル・コートランド",
    "ルートヴィヒ・ヴァイスバッハ",
    "グリゴリー・ザヴォロフ",
    "ピーテル・ファン・ホーレン",
    "アーチボルド・キルモア",
    "プラチャー・スリワン",
    "ラーマン・デサイ",
    "周　鴻遠",
    "雨宮　秀樹",
    "志摩　忠顕",
    "南条　和久",
    "氷室　重光",
    "緒方　信篤",
    "早瀬　晃",
    "長官",
    "九条　弘道",
    "久世　達馬",
    "秋津　貞臣",
    "戸隠　修",
    "若狭　慎吾",
    "有馬　兼継",
    "海軍参謀",
    "陸軍参謀",
    "セオドア・ランスフォード",
    "エリオット・マーシュデン",
    "側近Ａ",
    "白石　鷹雄",
    "藤堂　明義",
    "側近Ｂ",
};
} // namespace

const char* getUnitTypeName(BYTE kind) {
    // A linear search over the 55 rows; a kind that is not listed is reported and gives null.
    for (const KindLabel& row : kUnitTypeNames) {
        if (row.kind == kind) return sj(row.text);
    }
    showErrorMessage(sj("該当する兵器タイプがありません(getUnitTypeName)\n"));
    return nullptr;
}

const char* getCountryName(WORD country) {
    // A country code of 10 or more gives null without a report.
    return country < 10 ? sj(kCountryNames[country]) : nullptr;
}

const char* getTroopTypeName(WORD role) {
    if (role < 3) return sj(kTroopTypeNames[role]);
    showErrorMessage(sj("該当する部隊タイプがありません(getTroopTypeName)\n"));
    return nullptr;
}

const char* getOpeTypeName(WORD order) {
    if (order < 21) return sj(kOpeTypeNames[order]);
    showErrorMessage(sj("該当する命令タイプがありません(getOpeTypeName)\n"));
    return nullptr;
}

const char* getSpeedTypeName(WORD speedBits, int flag) {
    if ((speedBits & 0x8000) != 0) return sj("全速");
    // The bits are tested from the highest down, so 0x8000 wins over the others; with flag 1,
    // exactly 0x4000 gets a different label than 0x4000 with lower bits also set.
    if ((speedBits & 0x4000) != 0) return sj(flag == 1 && speedBits == 0x4000 ? "通常" : "巡航");
    if ((speedBits & 0x2000) != 0) return sj("微速");
    return sj("停止");
}

const char* getClassName(WORD altitudeClass) {
    if (altitudeClass < 11) return sj(kClassNames[altitudeClass]);
    showErrorMessage(sj("高度が範囲外です(getClassName)\n"));
    return nullptr;
}

// Callers pass codes of the tables; an unknown code still gets a label rather than a wild read.
const char* pgetMoveName(WORD method) {
    return sj(kMoveNames[method < 6 ? method : 0]);
}
const char* pgetSpeedName(WORD speed) {
    return sj(kSpeedNames[speed < 4 ? speed : 3]);
}

const char* getSpeakerName(WORD n) {
    return n < 41 ? sj(kSpeakerNames[n]) : nullptr;
}

const char* getEraName() {
    // The flags are tested from the third restart down, so the latest restart that is set decides
    // the label; with none set, the last label is returned.
    if (checkUDfGlobal(ProgressFlag::ThirdRestart) == 1) return sj("昭和");
    if (checkUDfGlobal(ProgressFlag::SecondRestart) == 1) return sj("正和");
    if (checkUDfGlobal(ProgressFlag::FirstRestart) == 1) return sj("紹和");
    return sj("照和");
}

const char* getWDclassLabel(WORD armament) {
    // Armament numbers below 144 are labelled by compWDgunHead alone, 2 giving one label and any
    // other value the other; numbers from 144 up go by getWDtype.
    if (armament < 144) return sj(compWDgunHead(armament) == 2 ? "高角" : "主砲");
    switch (getWDtype(armament)) {
    case 0:
        return sj("なし");
    case 1:
    case 15:
    case 16:
    case 26:
    case 28:
        return sj("砲");
    case 2:
        return sj("対空");
    case 3:
    case 12:
    case 18:
    case 19:
    case 20:
        return sj("魚雷");
    case 4:
    case 10:
        return sj("機銃");
    case 5:
    case 6:
    case 7:
    case 13:
    case 21:
        return sj("噴進");
    case 8:
        return sj("怪力");
    case 9:
        return sj("爆雷");
    case 11:
    case 17:
    case 22:
    case 23:
    case 29:
        return sj("爆弾");
    case 14:
        return sj("高射");
    case 24:
        return sj("増槽");
    case 25:
        return sj("光線");
    default:
        // An unknown type gives an empty string, not null, and no report.
        return "";
    }
}

const char* getTDgunHeadName(WORD country, WORD troop) {
    // The full name of an aircraft's armament is built into one shared buffer, as callers expect.
    static char nameBuffer[64];
    const BYTE slot = getTDkGunHead(country, troop, 0);
    // An empty gun slot and a slot whose weapon number is 0 both give the same label.
    if (slot == 0) return sj("なし");
    const WORD type = getTDnoUnit(country, troop);
    const WORD weapon = getUDwpNo(type, slot);
    if (weapon == 0) return sj("なし");
    // Weapon slots hold the armament number + 1.
    const WORD armament = static_cast<WORD>(weapon - 1);
    if (isAircraftKind(getUDtype(type))) {
        // Only aircraft kinds get the full armament name; other kinds get the class label from
        // getWDclassLabel.
        getWDsName(armament, nameBuffer);
        return nameBuffer;
    }
    return getWDclassLabel(armament);
}
