// The world's source tables (content/world/*.tsv): bases, countries by era, commanders and
// scenarios, read and checked the same way by the world maker and by its tests.
//
// Every table is tab-separated with a header line naming its columns; lines starting with '#' and
// blank lines are skipped.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/scenario_record.h"
#include "tables/source_table.h"

namespace world {

inline constexpr int kCountryCount = ::kMaxCountries;
inline constexpr int kCommanderCount = ::kCommanderCount;
inline constexpr int kMaxBases = ::kMaxBases;
inline constexpr int kNoOwner = ::kNoOwner;
inline constexpr std::size_t kNameBytes = 16;
inline constexpr std::size_t kTitleBytes = 31;

using Table = tables::Table;
// A table whose rows have exactly as many fields as its header names.
bool parseTable(std::string_view text, Table& out, std::string& error);

// The cp932 bytes of a UTF-8 text; false when a character has no cp932 form.
bool toCp932(const std::string& utf8, std::string& out);

struct Date {
    int year = 0, month = 0, day = 0;
};
// "YYYY-MM-DD", a day of the years 1926 to 2180.
bool parseDate(const std::string& s, Date& out);

struct Base {
    int no = 0;
    std::string code, name, nameCp932;
    int x = 0, y = 0;
    bool port = false;
    double lon = 0, lat = 0;
    int owner = kNoOwner, owner42 = kNoOwner, owner43 = kNoOwner, owner44 = kNoOwner;
    std::set<std::string> kinds;

    bool has(std::string_view kind) const { return kinds.count(std::string(kind)) != 0; }
    // The owner at the start of a scenario of the era: the 1941 line until the southern operation,
    // then the lines of mid-1942, spring 1943 and mid-1944.
    int ownerIn(std::string_view era) const {
        if (era == "y42") return owner42;
        if (era == "y43") return owner43;
        if (era == "y44") return owner44;
        return owner;
    }
};

// The caps the game's rules keep a country's figures within: its national power points, technology
// points, morale, and reservists (the monthly step and conscription stop there). A scenario starts
// within them.
inline constexpr long long kMaxCPoints = 999999;
inline constexpr long long kMaxSPoints = ::kMaxSPoints;
inline constexpr long long kMaxMPoints = 99;
inline constexpr long long kMaxReservists = 999999;

struct Country {
    int no = 0;
    std::string era, name, nameCp932;
    int status = 1;
    std::string capital, home;
    int head = 0;
    long long cPoint = 0, sPoint = 0, mPoint = 0, profPoint = 0, maxFPoint = 0, reservist = 0;
    std::array<int, kCountryCount> relations{};
    int status2 = 0;
};

struct Commander {
    int no = 0, country = 0;
    std::string name, nameCp932;
    int status = 0, admiral = 0, type = 0;
    std::array<int, 5> skills{}; // ship, land, air, sabotage, evasion
    int special = 0;
    int ref = -1; // place in the event references' commander list, -1 when none
    std::set<std::string> roles;
};

struct Scenario {
    std::string file, phase, era;
    Date start, second;
    std::string title, intro; // UTF-8; intro with "\n" for line breaks
};

struct World {
    std::vector<Base> bases;
    std::vector<Country> countries; // ten per era
    std::vector<Commander> commanders;
    std::vector<Scenario> scenarios;

    const Base* base(std::string_view code) const {
        for (const auto& b : bases)
            if (b.code == code) return &b;
        return nullptr;
    }
    const Country* country(int no, std::string_view era) const {
        for (const auto& c : countries)
            if (c.no == no && c.era == era) return &c;
        return nullptr;
    }
};

// The building codes of the battle maps run from this code, sixteen of them.
inline constexpr int kFirstBuildingCode = 48;
// Bases within this many degrees of the equator have tropical terrain.
inline constexpr double kTropicsLatitude = 30.0;

// The building kinds the base kinds give, in building order, with their maximum endurance in points:
// the headquarters, the airfield, the port facilities (an empty slot, status 0, of kind
// BuildingKind::None at a base without a port), then capital, key factory, special works, locks,
// factory, battery, radar and fuel tank as the base's kinds give them. At most eight. A city has no
// building of its own.
std::vector<std::pair<BuildingKind, int>> buildingsOf(const Base& b);
// The terrain set of the base's battle map: capitals and key factories 3, locks 2, special works 0,
// else 1 in the tropics and 0 beyond.
int terrainSetOf(const Base& b);
// False, with the base and the building named in error, when the base's terrain set has no map
// code for one of its buildings, so that the battle would delete it.
bool checkBuildingsPlaceable(const Base& b, std::string& error);
const std::set<std::string>& knownBaseKinds();
const std::vector<std::string>& eras();

// Each table's rows, checked; false with the first fault and its line in error.
bool readBases(const Table& t, std::vector<Base>& out, std::string& error);
bool readCountries(const Table& t, const std::vector<Base>& bases, std::vector<Country>& out,
                   std::string& error);
bool readCommanders(const Table& t, std::vector<Commander>& out, std::string& error);
bool readScenarios(const Table& t, std::vector<Scenario>& out, std::string& error);

// Reads and checks the four tables from content/world.
bool readWorld(const std::filesystem::path& contentDir, World& out, std::string& error);

} // namespace world
