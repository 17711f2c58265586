// The requirements of a foreign power's request for a ship design and their scoring: the
// requirement record a request draws by the player's technology, the record of the design made for
// it, and the points and reward that design earns. Plain records and rules; the request's windows
// and its flow live with the ship design mode.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/win/types.h"

inline constexpr std::size_t kRequestRecordSize = 57;
inline constexpr std::size_t kRequestNameSize = 20;
inline constexpr int kRequestGroups = 7;
// An unset byte field of a requirement ("none", "any grade").
inline constexpr BYTE kRequestNone = 255;
// An unset figure of a requirement.
inline constexpr WORD kRequestNoFigure = 65535;
inline constexpr int kRequestHighestScore = 7;
// Scores below this fail the request.
inline constexpr int kRequestPassingScore = 3;
// The unit kinds of the classes asked for.
inline constexpr BYTE kRequestBattleshipKind = 128;
inline constexpr BYTE kRequestCarrierKind = 130;
// The rocket kind of an armament group, which the requester pays extra for.
inline constexpr BYTE kRequestRocketKind = 6;

// The answers of a request drawn: one made, the series ended, or a plan renewed in its place.
inline constexpr int kRequestMade = 0;
inline constexpr int kRequestSeriesEnded = 2;
inline constexpr int kRequestPlanRenewed = 3;

// One armament group: kind (255 none), grade (255 any), least count, and whether it is still open
// (non-zero); in a result the group's kind, grade and count, the last byte unused.
struct RequestGroup {
    BYTE kind = kRequestNone;
    BYTE grade = kRequestNone;
    BYTE count = kRequestNone;
    BYTE open = kRequestNone;
};

// The 57-byte record of a requirement or a result: +0 unit kind, +1 name (20 bytes), +21 + 4k
// group k, +49 aircraft, +50 protection, +51 speed (tenths of a knot), +53 range, +55 cost (u16
// little-endian). A new record has every byte 255 and its name zeroed.
class RequestRecord {
  public:
    RequestRecord();

    BYTE kind() const { return bytes_[0]; }
    void setKind(BYTE kind) { bytes_[0] = kind; }
    // The name as cp932 bytes, at most 20, without the trailing zeros.
    std::string_view name() const;
    void setName(std::string_view cp932);
    RequestGroup group(int k) const;
    void setGroup(int k, const RequestGroup& group);
    BYTE aircraft() const { return bytes_[49]; }
    void setAircraft(BYTE n) { bytes_[49] = n; }
    BYTE protection() const { return bytes_[50]; }
    void setProtection(BYTE p) { bytes_[50] = p; }
    WORD speed() const { return word(51); }
    void setSpeed(WORD v) { setWord(51, v); }
    WORD range() const { return word(53); }
    void setRange(WORD v) { setWord(53, v); }
    WORD cost() const { return word(55); }
    void setCost(WORD v) { setWord(55, v); }

    std::span<const BYTE, kRequestRecordSize> bytes() const { return bytes_; }

  private:
    WORD word(std::size_t at) const;
    void setWord(std::size_t at, WORD v);

    std::array<BYTE, kRequestRecordSize> bytes_{};
};

// A request: what is asked, the design made for it, and what that design earned.
class DesignRequirement {
  public:
    virtual ~DesignRequirement() = default;

    BYTE score = 0;
    WORD reward = 0;
    // "新型戦艦" or "新型空母" (UTF-8); null while nothing is asked.
    const char* classText = nullptr;
    RequestRecord requirement;
    // The design made for it.
    RequestRecord designed;
};

// Draws a request for the player's technology points into the requirement: kRequestSeriesEnded with
// RequestsEnded set, kRequestPlanRenewed with PlanRenewed set (nothing drawn either way); else the
// set of the points' band is drawn, its flag set, and kRequestMade.
int generateRequest(DesignRequirement& request, WORD techPoints);

// Scores the result against the requirement (closing the requirement groups it matches), at most
// 7, and works out the reward; a score below 3 sets RequestsEnded.
void scoreDesignRequest(DesignRequirement& request);

// The calibre of gun grade 0-16 ("46.0cm"), the armament kind 0-7 and the protection setting 0-15
// by name (UTF-8); empty out of range.
const char* requestGradeName(BYTE grade);
const char* requestKindName(BYTE kind);
const char* requestProtectionName(BYTE protection);
