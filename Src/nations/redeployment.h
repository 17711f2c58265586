// The computer countries' redistribution of their forces among their own bases.
#pragma once

#include <vector>

#include "platform/win/types.h"

// What a base holds of the country's based units, what it may be sent, and what it can spare. A
// base that does not qualify (not in play, nobody's, or held by a country not allied with the
// country) keeps every field 0.
struct BaseQuota {
    WORD army;
    WORD air;
    WORD air1;
    // Bit 0: the base qualifies and has no storm; bit 1: it has stock; bit 2: it has transport.
    WORD usable;
    // 0xF0: it serves as an airport, 0x0F: as a port (fair or cloudy weather only).
    WORD access;
    WORD armyQuota;
    WORD armyCap;
    WORD airQuota;
    WORD airCap;
    WORD air1Quota;
    WORD air1Cap;
    WORD armySurplus;
    WORD airSurplus;
    WORD air1Surplus;
};
inline constexpr WORD kQuotaUsable = 0x01;
inline constexpr WORD kQuotaStock = 0x02;
inline constexpr WORD kQuotaTrans = 0x04;
inline constexpr WORD kQuotaAirport = 0xF0;
inline constexpr WORD kQuotaPort = 0x0F;

// The quotas of every base (one row a base) as the country sees them today.
std::vector<BaseQuota> makeBaseQuotas(WORD country);

// The country's strategy day: divisions and air units beyond a base's quota move on to neighbouring
// bases with room, and squadrons lying in port move on along the sea network. Always 1.
int redeployCompForces(WORD country);
