/*
 * Draws the requirement of a design request from the player's technology points and scores a
 * designed record against it. Each figure is picked at random from an evenly spaced list through
 * getRandomRange. RequestRecord keeps every field in its 57-byte array at fixed offsets, with u16
 * fields stored little-endian. Scoring closes each requirement group it matches by clearing that
 * group's open byte, so a group counts once and the requirement itself changes. The name tables
 * turn grade, kind and protection bytes into text.
 */
#include "data/design_requirements.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "data/game_state.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"

namespace {

// The name follows the kind byte; the groups start at 21 = 1 + 20, and seven 4-byte groups end at
// 49, where aircraft begins.
constexpr std::size_t kNameAt = 1;
constexpr std::size_t kGroupsAt = 21;
constexpr std::size_t kGroupSize = 4;

// Below 1200 points the first battleship set is drawn, from 1200 to 1799 the carrier set, and from
// 1800 the second battleship set.
constexpr WORD kSecondSetPoints = 1200;
constexpr WORD kThirdSetPoints = 1800;

// Indexed by score 0-7; scores 0-2 are below the passing score and earn nothing.
constexpr std::array<WORD, kRequestHighestScore + 1> kRewards = {0, 0, 0, 5000, 10000, 12000, 14000, 20000};
constexpr int kRocketBonusLow = 2000;
constexpr int kRocketBonusHigh = 3000;

template <typename T> T pick(std::initializer_list<T> list) {
    // The index drawn runs from 0 to size - 1.
    return list.begin()[getRandomRange(0, static_cast<int>(list.size()) - 1)];
}

// A value of lo, lo + step, … up to hi (step may be negative), drawn as an index into that list.
WORD pickStep(int lo, int hi, int step) {
    // For example, pickStep(20000, 12000, -2000) gives n = (12000 - 20000) / -2000 + 1 = 5, that
    // is, one of 20000, 18000, 16000, 14000 or 12000.
    const int n = (hi - lo) / step + 1;
    return static_cast<WORD>(lo + step * getRandomRange(0, n - 1));
}

RequestGroup asked(BYTE kind, BYTE grade, BYTE count) {
    // An open byte of 1 lets scoreDesignRequest match the group.
    return RequestGroup{kind, grade, count, 1};
}

// The battleship sets: two gun groups, the first of the grades given, and a group of anti-aircraft
// guns.
void drawBattleship(RequestRecord& r, std::initializer_list<BYTE> mainGrades,
                    std::initializer_list<BYTE> protections) {
    r.setKind(kRequestBattleshipKind);
    const BYTE mainGrade = pick(mainGrades);
    r.setGroup(0, asked(0, mainGrade, pick<BYTE>({8, 9, 10, 12})));
    const BYTE secondGrade = static_cast<BYTE>(pickStep(11, 16, 1));
    r.setGroup(1, asked(0, secondGrade, pick<BYTE>({8, 9, 10, 12})));
    r.setGroup(2, asked(2, kRequestNone, static_cast<BYTE>(pickStep(16, 32, 4))));
    r.setProtection(pick(protections));
    r.setSpeed(pickStep(270, 370, 20));
    r.setRange(pickStep(8000, 15000, 1000));
    r.setCost(pickStep(20000, 12000, -2000));
}

void drawCarrier(RequestRecord& r) {
    r.setKind(kRequestCarrierKind);
    r.setGroup(0, asked(2, kRequestNone, static_cast<BYTE>(pickStep(12, 24, 4))));
    r.setGroup(1, asked(3, kRequestNone, static_cast<BYTE>(pickStep(16, 56, 8))));
    r.setAircraft(static_cast<BYTE>(pickStep(70, 90, 10)));
    // Steps from 11 down to 7: n = (7 - 11) / -1 + 1 = 5 values.
    r.setProtection(static_cast<BYTE>(pickStep(11, 7, -1)));
    r.setSpeed(pickStep(310, 360, 10));
    r.setRange(pickStep(10000, 15000, 1000));
    r.setCost(pickStep(12000, 6000, -1000));
}

bool asksFor(WORD wanted) {
    return wanted != kRequestNoFigure;
}

constexpr std::array<const char*, 17> kGradeNames = {
    "80.0cm", "61.0cm", "56.0cm", "50.8cm", "46.0cm", "43.2cm", "40.6cm", "38.1cm", "35.6cm",
    "30.5cm", "25.4cm", "20.3cm", "15.5cm", "15.2cm", "14.0cm", "12.7cm", "10.0cm"};
constexpr std::array<const char*, 8> kKindNames = {"砲兵装", "砲兵装", "高角砲", "機銃",
                                                   "魚雷",   "爆雷",   "噴進弾", "怪力線"};
constexpr std::array<const char*, 16> kProtectionNames = {
    "無防御",   "61cm防御", "56cm防御", "51cm防御", "46cm防御", "43cm防御", "41cm防御", "38cm防御",
    "36cm防御", "31cm防御", "25cm防御", "20cm防御", "15cm防御", "14cm防御", "12cm防御", "10cm防御"};

template <std::size_t N> const char* nameAt(const std::array<const char*, N>& names, BYTE n) {
    // A byte past the table gives an empty string rather than reading past the array.
    return n < N ? names[n] : "";
}

} // namespace

RequestRecord::RequestRecord() {
    // Every byte starts at 255, then the name is zeroed so that name() reads empty.
    bytes_.fill(kRequestNone);
    std::fill_n(bytes_.begin() + kNameAt, kRequestNameSize, BYTE{0});
}

std::string_view RequestRecord::name() const {
    const char* at = reinterpret_cast<const char*>(bytes_.data() + kNameAt);
    std::size_t n = 0;
    // The name ends at the first zero or after 20 bytes, so a full-length name has no terminator.
    while (n < kRequestNameSize && at[n] != 0)
        ++n;
    return {at, n};
}

void RequestRecord::setName(std::string_view cp932) {
    std::fill_n(bytes_.begin() + kNameAt, kRequestNameSize, BYTE{0});
    // A longer input is cut to 20 bytes, and a shorter one leaves zeros after it.
    std::memcpy(bytes_.data() + kNameAt, cp932.data(), std::min(cp932.size(), kRequestNameSize));
}

RequestGroup RequestRecord::group(int k) const {
    // A group number outside 0-6 reads as a group of all 255 (none), and setGroup ignores it.
    if (k < 0 || k >= kRequestGroups) return {};
    const BYTE* g = bytes_.data() + kGroupsAt + kGroupSize * static_cast<std::size_t>(k);
    return RequestGroup{g[0], g[1], g[2], g[3]};
}

void RequestRecord::setGroup(int k, const RequestGroup& group) {
    if (k < 0 || k >= kRequestGroups) return;
    BYTE* g = bytes_.data() + kGroupsAt + kGroupSize * static_cast<std::size_t>(k);
    g[0] = group.kind;
    g[1] = group.grade;
    g[2] = group.count;
    g[3] = group.open;
}

WORD RequestRecord::word(std::size_t at) const {
    return static_cast<WORD>(bytes_[at] | (bytes_[at + 1] << 8));
}

void RequestRecord::setWord(std::size_t at, WORD v) {
    bytes_[at] = static_cast<BYTE>(v & 0xFF);
    bytes_[at + 1] = static_cast<BYTE>(v >> 8);
}

int generateRequest(DesignRequirement& request, WORD techPoints) {
    // RequestsEnded is tested before PlanRenewed; either one returns before the request is
    // touched.
    if (checkUDfGlobal(ProgressFlag::RequestsEnded) == 1) return kRequestSeriesEnded;
    if (checkUDfGlobal(ProgressFlag::PlanRenewed) == 1) return kRequestPlanRenewed;
    // Both records, the score and the reward are reset before anything is drawn.
    request.requirement = RequestRecord{};
    request.designed = RequestRecord{};
    request.score = 0;
    request.reward = 0;
    RequestRecord& r = request.requirement;
    if (techPoints < kSecondSetPoints) {
        request.classText = "新型戦艦";
        r.setName(sj("ザクセン級"));
        drawBattleship(r, {2, 3}, {4, 3, 2});
        setUDfGlobal(kRequestSetFlags[0]);
    } else if (techPoints < kThirdSetPoints) {
        request.classText = "新型空母";
        r.setName(sj("ノルトマルク級"));
        drawCarrier(r);
        setUDfGlobal(kRequestSetFlags[1]);
    } else {
        request.classText = "新型戦艦";
        r.setName(sj("オストマルク級"));
        drawBattleship(r, {1, 2}, {3, 2, 1});
        setUDfGlobal(kRequestSetFlags[2]);
    }
    return kRequestMade;
}

void scoreDesignRequest(DesignRequirement& request) {
    RequestRecord& want = request.requirement;
    const RequestRecord& got = request.designed;
    int score = 0;
    if (want.aircraft() != kRequestNone && got.aircraft() >= want.aircraft()) ++score;
    // A lower protection setting is the heavier protection; 0 is none at all.
    if (want.protection() != kRequestNone && got.protection() != 0 && got.protection() <= want.protection())
        ++score;
    if (asksFor(want.speed()) && got.speed() >= want.speed()) ++score;
    if (asksFor(want.range()) && got.range() >= want.range()) ++score;
    // Cost is scored without the "asked" test that speed and range have; every set draws a cost.
    if (got.cost() <= want.cost()) ++score;
    bool rockets = false;
    for (int w = 0; w < kRequestGroups; ++w)
        rockets = rockets || want.group(w).kind == kRequestRocketKind;
    for (int k = 0; k < kRequestGroups; ++k) {
        const RequestGroup g = got.group(k);
        if (g.kind == kRequestNone) continue;
        for (int w = 0; w < kRequestGroups; ++w) {
            RequestGroup need = want.group(w);
            if (need.kind == kRequestNone || need.open == 0 || need.kind != g.kind) continue;
            // A lower grade number is the larger calibre (grade 0 is "80.0cm"), so a gun of the
            // asked grade or heavier meets it.
            const bool gradeMet = need.grade == kRequestNone || g.grade <= need.grade;
            // The first open group of the same kind that this group meets is closed, so two
            // designed groups never fill the same requirement group.
            if (!gradeMet || g.count < need.count) continue;
            need.open = 0;
            want.setGroup(w, need);
            ++score;
            break;
        }
    }
    // Five figures plus seven groups could reach 12 points; the score is capped at 7.
    request.score = static_cast<BYTE>(std::min(score, kRequestHighestScore));
    int reward = kRewards[request.score];
    // For example, a score of 4 with rockets asked earns 10000 plus 2000-3000.
    if (rockets) reward += getRandomRange(kRocketBonusLow, kRocketBonusHigh);
    request.reward = static_cast<WORD>(reward);
    // After a failing score, the next generateRequest returns kRequestSeriesEnded.
    if (request.score < kRequestPassingScore) setUDfGlobal(ProgressFlag::RequestsEnded);
}

const char* requestGradeName(BYTE grade) {
    return nameAt(kGradeNames, grade);
}

const char* requestKindName(BYTE kind) {
    return nameAt(kKindNames, kind);
}

const char* requestProtectionName(BYTE protection) {
    return nameAt(kProtectionNames, protection);
}
