// What the fleet and corps tables share: one block per major power kept in one table and saved
// as packed blocks, the scouted-by bits, and the movement rules that fleets and squadrons apply
// alike.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/country_table.h"
#include "data/data_module.h"
#include "platform/win/types.h"

// Every power's block behind a u16 packed length (0: the raw block follows). load reads all five
// aside and installs them only when each was sound (1); a damaged or short file changes nothing.
[[nodiscard]] int loadPowerBlocks(ModuleTable& table, HANDLE file, std::uint32_t blockSize);
[[nodiscard]] int savePowerBlocks(const ModuleTable& table, HANDLE file, std::uint32_t blockSize);
std::uint32_t sizePowerBlocks(const ModuleTable& table, std::uint32_t blockSize);
// mode 1 copies one power's block; a minor power has none, so any earlier copy is dropped. Any
// other mode drops the copy, first putting it back where it came from when restore is 1.
void snapPowerBlock(ModuleTable& table, WORD country, int mode, int restore, std::uint32_t blockSize);

// The status bit of a fleet or corps record in use.
inline constexpr BYTE kForceExists = 0x01;

// The scouted-by field (u16 at field): one bit per observing country; numbers past the field
// have no bit.
void setObserverBit(BYTE* field, WORD observer, bool on);
bool observerBitSet(const BYTE* field, WORD observer);

// The share of a maximum speed that a speed type allows (0 full, 1 cruise, 2 slow, 3 stop), the
// cells a day that a move method makes of a speed, and the scouting strength a move method
// leaves.
WORD speedOfType(WORD maxSpeed, BYTE type);
// The same shares by the speed-state bits of a battle speed word: the first of 0x4000 (cruise),
// 0x2000 (slow) and 0x1000 (stop) present decides; none leaves the speed whole.
std::uint32_t speedOfStateBits(std::uint32_t speed, WORD bits);
WORD cruiseSpeedOf(WORD speed, BYTE method);
WORD scoutOfMove(WORD strength, BYTE method);

// Accessor generators for the field tables of both modules. Each expands over the record that
// the including file's recordAt(country, number, accessor) gives (null after a range report).
// A field read and written whole:
#define QORV_FORCE_PLAIN_PAIR(getter, setter, T, offset)                                                     \
    T getter(WORD country, WORD number) {                                                                    \
        const BYTE* r = recordAt(country, number, #getter);                                                  \
        return r != nullptr ? loadLe<T>(r + (offset)) : T{0};                                                \
    }                                                                                                        \
    void setter(WORD country, WORD number, T value) {                                                        \
        if (BYTE* r = recordAt(country, number, #setter)) storeLe<T>(r + (offset), value);                   \
    }
// A byte field whose setter refuses a value from bound up, reporting "<kind>(<setter>)\n":
#define QORV_FORCE_BOUNDED_PAIR(getter, setter, offset, bound, kind)                                         \
    BYTE getter(WORD country, WORD number) {                                                                 \
        const BYTE* r = recordAt(country, number, #getter);                                                  \
        return r != nullptr ? r[offset] : BYTE{0};                                                           \
    }                                                                                                        \
    void setter(WORD country, WORD number, WORD value) {                                                     \
        BYTE* r = recordAt(country, number, #setter);                                                        \
        if (r != nullptr && checkRange(value, bound, kind, #setter)) r[offset] = static_cast<BYTE>(value);   \
    }
// One line of a bounded-field walk: gives the getter's name when the stored value is past the
// bound the setter keeps (a value only a damaged file can bring):
#define QORV_FORCE_BOUND_BROKEN(getter, setter, offset, bound, kind)                                         \
    if (getter(country, number) >= (bound)) return #getter;
// A bit field: get, set bits, clear bits:
#define QORV_FORCE_BIT_FIELD(getter, bsetter, bresetter, offset)                                             \
    BYTE getter(WORD country, WORD number) {                                                                 \
        const BYTE* r = recordAt(country, number, #getter);                                                  \
        return r != nullptr ? r[offset] : BYTE{0};                                                           \
    }                                                                                                        \
    void bsetter(WORD country, WORD number, BYTE bits) {                                                     \
        if (BYTE* r = recordAt(country, number, #bsetter)) r[offset] |= bits;                                \
    }                                                                                                        \
    void bresetter(WORD country, WORD number, BYTE bits) {                                                   \
        if (BYTE* r = recordAt(country, number, #bresetter)) r[offset] &= static_cast<BYTE>(~bits);          \
    }
// A test of the status byte (byte 0): 1 when any bit of mask is set:
#define QORV_FORCE_STATUS_TEST(name, mask)                                                                   \
    BYTE name(WORD country, WORD number) {                                                                   \
        const BYTE* r = recordAt(country, number, #name);                                                    \
        return r != nullptr && (r[0] & (mask)) != 0 ? 1 : 0;                                                 \
    }
