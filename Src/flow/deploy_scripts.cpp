/*
 * Reads a deployment script field by field and writes the starting forces it describes into the
 * game database. ScriptTokenizer hands readScriptToken one byte at a time, and DeployScript::run
 * groups the fields into eight-field lines. Country keyword lines pick the owner. Other lines open
 * fleets, squadrons, unattached or garrison groups, then create troops, set strength, place them
 * and name commanders. The current country, fleet, squadron and last ship carry from line to line,
 * and each finishCorps/finishFleet closes the group before the next opens. After END_MARK, or at
 * an early end, complete() syncs squadrons to their fleets and resets derived data.
 */
#include "flow/deploy_scripts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shell/error_report.h"
#include "shell/popup_menus.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "strategy/army_buildup.h"
#include "strategy/fleet_organisation.h"
#include "strategy/fleet_reorganisation.h"
#include "strategy/unit_moves.h"

namespace {

// The script menu's rows and their files, in menu order.
struct ScriptEntry {
    const char* item;
    const char* file;
};
// The row order sets the indexes: row 0 is kScriptEasy and row 3 is kScriptSuper, so moving rows
// changes which scripts start untrained.
constexpr ScriptEntry kScripts[kDeployScriptCount] = {
    {"イージー", "easydipl.txt"},
    {"ノーマル", "normdipl.txt"},
    {"ハード", "harddipl.txt"},
    {"スーパー", "supedipl.txt"},
    {"オストレル大和", "オストレル大和.txt"},
    {"オストレルアメリカ", "オストレルアメリカ.txt"},
    {"歪の兆候", "歪の兆候.txt"},
    {"最悪の開戦", "最悪の開戦.txt"},
    {"おまけ", "おまけ.txt"},
    {"演習１", "ensyuu1.txt"},
    {"演習２", "ensyuu2.txt"},
    {"演習３", "ensyuu3.txt"},
    {"演習４", "ensyuu4.txt"},
    {"演習５", "ensyuu5.txt"},
};

} // namespace

// Returns null for any index outside 0 to kDeployScriptCount - 1; otherwise returns the row's file
// name passed through sj.
const char* deployScriptFileName(int index) {
    if (index < 0 || index >= kDeployScriptCount) return nullptr;
    return sj(kScripts[index].file);
}

ScriptTokenizer::ScriptTokenizer(Source source) : source_(std::move(source)) {}

int ScriptTokenizer::next() {
    // Refills only once every buffered byte is used. After a refill returns 0, ended_ makes every
    // later call return -1 without asking the source again.
    if (at_ == size_) {
        if (ended_) return -1;
        // The min guards the index range if the source reports more bytes than the buffer holds; a
        // missing source counts as empty input.
        size_ = source_ ? std::min(source_(buffer_), buffer_.size()) : 0;
        at_ = 0;
        if (size_ == 0) {
            ended_ = true;
            return -1;
        }
    }
    return buffer_[at_++];
}

// The line ";x\ndata,..." gives a first field of "data". The comment swallows its own line feed,
// and the field goes on into the next line.
int readScriptToken(ScriptTokenizer& in, ScriptField& out) {
    std::size_t length = 0;
    bool started = false; // a byte of this field (or its comment) was read
    bool comment = false;
    bool reported = false;
    // Appends whole characters only, and reports the overflow once per call however many later
    // bytes are lost.
    auto keep = [&](std::initializer_list<int> bytes) {
        // out has kScriptFieldMax + 1 bytes, so length never passes kScriptFieldMax and the
        // terminating NUL always fits.
        if (length + bytes.size() > kScriptFieldMax) {
            // Whole characters only: a lead byte without its trail byte would spoil the name.
            if (!reported) showErrorBox(sj("文字列が最大数をこえました"));
            reported = true;
            return;
        }
        for (int b : bytes)
            out[length++] = static_cast<char>(b);
    };
    for (;;) {
        const int c = in.next();
        // started counts comment bytes too, so a file ending in ";note" still returns 1, with an
        // empty field.
        if (c < 0) {
            out[length] = '\0';
            in.setLastFieldEnd(ScriptTokenizer::FieldEnd::Input);
            return started ? 1 : 0;
        }
        started = true;
        // Inside a comment, a separator ends only the comment: the field is not finished, and the
        // next bytes go on filling it.
        if (c == '\n' || c == ',') {
            if (comment) {
                comment = false;
                continue;
            }
            in.setLastFieldEnd(c == ',' ? ScriptTokenizer::FieldEnd::Comma
                                        : ScriptTokenizer::FieldEnd::LineFeed);
            break;
        }
        if (c == '\r' || c == '"') continue;
        if (isCp932LeadByte(static_cast<unsigned char>(c))) {
            const int trail = in.next();
            if (trail < 0) continue; // a lone lead byte at the end of the file is no character
            if (!comment) keep({c, trail});
            continue;
        }
        if (comment) continue;
        // Blanks count only before the first kept byte; "a b" keeps its inner blank.
        if (length == 0 && (c == ' ' || c == '\t')) continue;
        // A ";" after kept bytes is kept as text; only a leading one starts a comment.
        if (length == 0 && c == ';') {
            comment = true;
            continue;
        }
        keep({c});
    }
    out[length] = '\0';
    return 1;
}

namespace {

struct CorpsKindName {
    WORD code;
    const char* name;
};
// Codes 1 to 6 become the squadron kind; startCorps treats 0 as no match.
constexpr CorpsKindName kCorpsKinds[] = {
    {1, "航空戦隊"}, {2, "戦隊１"}, {3, "戦隊２"}, {4, "水雷戦隊"}, {5, "潜水戦隊"}, {6, "輸送戦隊"},
};

constexpr int kCountryKeywordCount = kMaxCountries;
// A keyword's position is its country number: the first line naming the third keyword makes
// country 2 current.
constexpr const char* kCountryKeywords[kCountryKeywordCount] = {
    "日本", "アメリカ", "イギリス", "ドイツ", "ソ連", "オランダ", "オーストラリア", "タイ", "インド", "中国",
};

// Starting training by unit kind and country, for every script but the easiest and the hardest.
constexpr BYTE kShipExperience[kCountryKeywordCount] = {150, 20, 70, 90, 0, 0, 0, 0, 0, 0};
constexpr BYTE kAircraftExperience[kCountryKeywordCount] = {160, 20, 20, 120, 0, 0, 0, 0, 0, 0};
constexpr BYTE kOtherExperience[kCountryKeywordCount] = {70, 20, 40, 180, 0, 0, 0, 0, 0, 0};

// Garrison lines give their training as one of these letters in field 8; "B" sets experience 175.
struct TrainingGrade {
    char grade;
    BYTE experience;
};
constexpr TrainingGrade kTrainingGrades[] = {{'A', 225}, {'B', 175}, {'C', 125}, {'D', 75}, {'E', 25}};

constexpr int kLineFields = 8;
constexpr WORD kStockForTransports = 60;
constexpr WORD kPlaceholderFleets = 8; // "第９艦隊" is fleet number 8

// Remembered for loadDeployScript, which picks the difficulty rule from it; the state reset puts
// it back to the easiest script.
int gScriptIndex = kScriptEasy;
const StateReset kStateReset(ResetStage::Values, [] { gScriptIndex = kScriptEasy; });

bool startsWith(std::string_view text, const char* utf8Prefix) {
    const std::string_view prefix = sj(utf8Prefix);
    return text.substr(0, prefix.size()) == prefix;
}

// Whether a fixed-size name field (not necessarily terminated) begins with the text.
bool nameBeginsWith(const BYTE* name, std::size_t size, std::string_view text) {
    // Matches by prefix: "Abc" finds a name "Abcdef". The callers take the first match in index
    // order.
    if (name == nullptr || text.empty() || text.size() > size) return false;
    return std::memcmp(name, text.data(), text.size()) == 0;
}

// The field is copied so it is NUL-terminated for %s; the message is cut at 255 bytes.
void report(const char* utf8Format, std::string_view field) {
    char text[256];
    const std::string shown(field);
    std::snprintf(text, sizeof text, sj(utf8Format), shown.c_str());
    showErrorBox(text);
}

// A decimal number of the field within [low, high]; false for anything else.
bool readNumber(std::string_view field, unsigned low, unsigned high, unsigned& out) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

class DeployScript {
  public:
    DeployScript(ScriptTokenizer& in, int index, std::string_view name)
        : in_(in), index_(index), name_(name) {}

    // A country line and END_MARK close the open fleet and squadron before anything else, so their
    // derived values are computed under the country that built them. Lines of a country the
    // scenario lacks are read through and dropped.
    int run() {
        for (;;) {
            if (readScriptToken(in_, fields_[0]) == 0) return endWithoutMark();
            const std::string_view first = fields_[0].data();
            if (first.empty() && in_.lastFieldEnd() == ScriptTokenizer::FieldEnd::LineFeed)
                continue; // a blank line
            if (const int country = countryKeyword(first); country >= 0) {
                finishAll();
                if (!readFields()) return endWithoutMark();
                enterCountry(static_cast<WORD>(country), first);
                continue;
            }
            if (first == "END_MARK") {
                finishAll();
                complete();
                return 1;
            }
            if (!readFields()) return endWithoutMark();
            if (skipCountry_) continue;
            // These three keywords end the current fleet. Later lines with an empty first field
            // stay unattached or in the garrison until another fleet name comes.
            if (first == sj("未所属") || first == sj("未配備") || first == sj("守備隊")) {
                // Squadrons of the following lines stand outside any fleet; garrisons hold a base.
                finishAll();
                garrison_ = first == sj("守備隊");
                skipFleet_ = false;
            } else if (!first.empty()) {
                startFleet(first);
            }
            if (skipFleet_) continue;
            applyLine();
        }
    }

  private:
    std::string_view field(int n) const { return fields_[static_cast<std::size_t>(n)].data(); }

    // Fields 2 to 8 of the line. A line cut short at its line feed has the missing fields empty and
    // one with more fields loses the extra ones, each reported, so that a wrong line never shifts
    // the fields of the lines after it. false when the input ends inside the line.
    bool readFields() {
        using End = ScriptTokenizer::FieldEnd;
        bool cut = false;
        for (int n = 1; n < kLineFields; ++n) {
            ScriptField& f = fields_[static_cast<std::size_t>(n)];
            if (cut || in_.lastFieldEnd() == End::LineFeed) {
                cut = true;
                f[0] = '\0';
                continue;
            }
            // A field ended by the end of input cannot be followed by more on this line, so the
            // line counts as unfinished.
            if (in_.lastFieldEnd() == End::Input || readScriptToken(in_, f) == 0) return false;
        }
        if (cut) {
            report("項目が足りない行 %s\n", field(0));
        } else if (in_.lastFieldEnd() == End::Comma) {
            report("項目が多すぎる行 %s\n", field(0));
            ScriptField extra{};
            while (in_.lastFieldEnd() == End::Comma && readScriptToken(in_, extra) == 1) {
            }
        }
        return true;
    }

    static int countryKeyword(std::string_view text) {
        for (int c = 0; c < kCountryKeywordCount; ++c) {
            if (text == sj(kCountryKeywords[c])) return c;
        }
        return -1;
    }

    void enterCountry(WORD country, std::string_view keyword) {
        country_ = country;
        garrison_ = false;
        skipFleet_ = false;
        skipCorps_ = false;
        // Countries past the scenario's count are skipped until the next country keyword.
        skipCountry_ = country >= getSDnumCountry();
        if (skipCountry_) report("シナリオにない国 %s\n", keyword);
    }

    // ---- fleets and squadrons ----

    void finishCorps() {
        // Derived speed and scouting figures are computed once, when the squadron holds all its
        // troops.
        if (corps_ != kNoSquadron) {
            compCpDmaxSpeed(country_, corps_);
            compCpDstrScout(country_, corps_);
        }
        corps_ = kNoSquadron;
        troopSlot_ = 0;
        // Clearing the last ship keeps carried lines from boarding a ship of the squadron just
        // closed.
        lastShip_ = kNoTroopNumber;
    }

    void finishFleet() {
        if (fleet_ != kNoFleet) {
            compFDmaxSpeed(country_, fleet_);
            refreshFDstrScout(country_, fleet_);
            if (country_ != 0) arrangeFDcorps(country_, fleet_);
        }
        fleet_ = kNoFleet;
        corpsSlot_ = 0;
    }

    void finishAll() {
        finishCorps();
        finishFleet();
        skipCorps_ = false;
    }

    void startFleet(std::string_view name) {
        finishAll();
        skipFleet_ = false;
        garrison_ = false;
        // Only the first kMajorPowerCount countries may have fleets; until the next fleet or group
        // line, this fleet's lines are skipped.
        if (country_ >= kMajorPowerCount) {
            report("艦隊を持てない国の艦隊 %s\n", name);
            skipFleet_ = true;
            return;
        }
        // While getFDnullNo(0) is below 8, empty country-0 fleets are made and recorded so
        // dropPlaceholders can remove them later; a failed creation stops the loop.
        const bool ninth = country_ == 0 && startsWith(name, "第９艦隊");
        if (ninth) {
            // Empty fleets stand in for the numbers before it, so that it becomes fleet 8.
            while (getFDnullNo(0) < kPlaceholderFleets) {
                const WORD placeholder = newFleetData(0);
                if (placeholder == kNoFleet) break;
                placeholders_.push_back(placeholder);
            }
        }
        const WORD fleet = newFleetData(country_);
        if (fleet == kNoFleet) {
            report("艦隊を作成できない %s\n", name);
            skipFleet_ = true;
            return;
        }
        // The buffer is zeroed and one byte longer than the cut length, so the name handed to
        // setFDsName is always terminated.
        std::array<char, kFleetNameBytes + 1> kept{};
        const std::size_t length = cp932CutLength(name, kFleetNameBytes);
        std::memcpy(kept.data(), name.data(), length);
        setFDsName(country_, fleet, kept.data());
        fleet_ = fleet;
        if (country_ == 0 && (startsWith(name, "ヴェルトラ艦隊") || (ninth && getUDphase() == 4)))
            dropPlaceholders();
    }

    // Only the stand-ins made here go, and only while nothing joined them.
    void dropPlaceholders() {
        for (WORD placeholder : placeholders_) {
            std::array<WORD, kSquadronListCapacity> squadrons{};
            if (checkFDexistence(0, placeholder) == 1 &&
                getCpDlistSubordFor(0, placeholder, squadrons, 0) == 0)
                killFleetData(0, placeholder);
        }
        placeholders_.clear();
    }

    // Field 2: a new squadron of the named kind, in the current fleet when there is one. A
    // squadron that cannot be made takes its lines with it: none of their units is created.
    void startCorps(std::string_view kindName) {
        finishCorps();
        // skipCorps_ stays set on every failure below, so the lines up to the next squadron make
        // no units.
        skipCorps_ = true;
        WORD kind = 0;
        for (const CorpsKindName& k : kCorpsKinds) {
            if (kindName == sj(k.name)) kind = k.code;
        }
        if (kind == 0) {
            report("戦隊種類がない %s\n", kindName);
            return;
        }
        if (country_ >= kMajorPowerCount) {
            report("戦隊を持てない国の戦隊 %s\n", kindName);
            return;
        }
        // Without a fleet the squadron is made unattached, and no slot limit applies.
        if (fleet_ != kNoFleet && corpsSlot_ >= kFleetSlots) {
            report("艦隊に入りきらない戦隊 %s\n", kindName);
            return;
        }
        const WORD corps = newCorpsData(country_, fleet_ != kNoFleet ? fleet_ : kCorpsOutsideFleet);
        if (corps == kNoSquadron) {
            report("戦隊を作成できない %s\n", kindName);
            return;
        }
        // A full fleet's line was refused above.
        if (fleet_ != kNoFleet) (void)joinCpDtoFleet(nullptr, country_, fleet_, corps, corpsSlot_++);
        setCpDkind(country_, corps, kind);
        corps_ = corps;
        skipCorps_ = false;
    }

    // ---- the fields of a line ----

    void applyLine() {
        // A line with a squadron kind first opens that squadron; its other fields then apply to
        // the new one.
        if (!field(1).empty()) startCorps(field(1));
        if (skipCorps_) return;

        // Field 3 sets the squadron's sequence number (0 to 255); it is ignored while no squadron
        // is open.
        if (!field(2).empty() && corps_ != kNoSquadron) {
            unsigned number = 0;
            if (readNumber(field(2), 0, 255, number))
                setCpDseqNo(country_, corps_, static_cast<BYTE>(number));
            else
                report("数値の指定ミス %s\n", field(2));
        }

        WORD troop = kNoTroopNumber;
        if (field(3).empty()) {
            // An empty type with an empty name carries nothing: the line only places or commands.
            if (!field(4).empty()) troop = carriedUnit(field(4));
        } else {
            troop = unitOfLine(field(3), field(4));
        }

        // Strength, place and command are applied in this order, after the troop has been made and
        // joined.
        if (troop != kNoTroopNumber && !field(5).empty()) setStrength(troop, field(5));
        if (!field(6).empty()) placeAt(field(6), troop);
        // A "0" in field 8 means nothing is set.
        if (!field(7).empty() && field(7) != "0") commandOrTrain(field(7), troop);
    }

    BYTE startingExperience(WORD type) const {
        // The easiest and the hardest scripts start every troop at 0. Otherwise the country and
        // kind choose the value: a country-0 ship starts at 150, a country-3 aircraft at 120. The
        // country check keeps the table index in range.
        if (index_ == kScriptEasy || index_ == kScriptSuper || country_ >= kCountryKeywordCount) return 0;
        const BYTE kind = getUDtype(type);
        if (isShipKind(kind)) return kShipExperience[country_];
        if (isAircraftKind(kind)) return kAircraftExperience[country_];
        return kOtherExperience[country_];
    }

    WORD findType(std::string_view text, bool carried) const {
        // Returns the first existing type whose name begins with the text and that belongs to the
        // current country; carried lookups also take any aircraft type. kUnitTypeCount means none.
        for (WORD type = 0; type < kScenarioUnitTypes; ++type) {
            if (checkUDexistence(type) == 0) continue;
            if (!nameBeginsWith(pgetUDsName(type), kUnitNameSize, text)) continue;
            if (getUDfCountry(type) == country_ || (carried && isAircraftKind(getUDtype(type)))) return type;
        }
        return kUnitTypeCount;
    }

    // Fields 4 and 5 of a unit line: an aircraft stock entry, or a troop.
    WORD unitOfLine(std::string_view typeName, std::string_view troopName) {
        const WORD type = findType(typeName, false);
        if (type == kUnitTypeCount) {
            report("兵器型名がない %s\n", typeName);
            lastShip_ = kNoTroopNumber; // what it would have carried has nothing to board
            return kNoTroopNumber;
        }
        // An aircraft type on a line with no squadron, outside a garrison, sets the country's
        // stock count from field 5 instead of making a troop.
        if (corps_ == kNoSquadron && isAircraftKind(getUDtype(type)) && !garrison_) {
            unsigned count = 0;
            if (readNumber(troopName, 0, 0xFFFF, count))
                setPNnum(country_, type, static_cast<WORD>(count));
            else
                report("数値の指定ミス %s\n", troopName);
            return kNoTroopNumber;
        }
        if (corps_ != kNoSquadron && troopSlot_ >= kFleetSlots) {
            report("戦隊に入りきらない %s\n", typeName);
            lastShip_ = kNoTroopNumber;
            return kNoTroopNumber;
        }
        // The troop is made outside any squadron, then joined to a slot or marked unattached or at
        // base.
        const WORD troop = newTroopData(country_, kNoSquadron, type);
        if (troop == kNoTroopNumber) {
            report("部隊を作成できない %s\n", typeName);
            lastShip_ = kNoTroopNumber;
            return kNoTroopNumber;
        }
        setTDexp(country_, troop, startingExperience(type));
        setTDnum(country_, troop, 1);
        if (corps_ != kNoSquadron) {
            // A full squadron's line was refused above.
            (void)joinTDtoCorps(nullptr, country_, corps_, troop, troopSlot_++);
        } else if (garrison_) {
            setTDtype(country_, troop, kAtBaseType);
            // Until the line names its base the garrison holds the home base, never a stray number.
            setTDnoCorps(country_, troop, getCDnoBase(country_));
        } else {
            setTDtype(country_, troop, kNoSquadronType);
        }
        // Divisions always get a generated name; troop names from the script apply only outside
        // garrisons.
        if (getUDtype(type) == kDivisionKind)
            nameTDdivision(country_, troop);
        else if (!garrison_ && !troopName.empty())
            nameTroop(troop, troopName);
        // Only a successfully made troop becomes the target for carried lines; every failure above
        // clears it.
        lastShip_ = troop;
        return troop;
    }

    // A line without a type: the unit named in field 5 goes aboard the line's last ship.
    WORD carriedUnit(std::string_view typeName) {
        if (lastShip_ == kNoTroopNumber) {
            report("搭載する艦がない %s\n", typeName);
            return kNoTroopNumber;
        }
        const WORD type = findType(typeName, true);
        if (type == kUnitTypeCount) {
            report("兵器型名がない %s\n", typeName);
            return kNoTroopNumber;
        }
        // The carried troop is made aboard and loaded on the last ship. It takes no slot in the
        // squadron, so any number can follow one ship.
        const WORD troop = newTroopData(country_, kAboardCorps, type);
        if (troop == kNoTroopNumber) {
            report("部隊を作成できない %s\n", typeName);
            return kNoTroopNumber;
        }
        setTDexp(country_, troop, startingExperience(type));
        loadTDonCarrier(country_, troop, lastShip_);
        setTDfCarry(country_, troop);
        if (getUDtype(type) == kDivisionKind) nameTDdivision(country_, troop);
        return troop;
    }

    void nameTroop(WORD troop, std::string_view text) {
        std::array<BYTE, kTroopNameSize> name{};
        // At most kTroopNameSize bytes, cut by cp932CutLength; the zeroed array fills the rest.
        const std::size_t length = cp932CutLength(text, kTroopNameSize);
        std::memcpy(name.data(), text.data(), length);
        setTDsName(country_, troop, name.data());
    }

    void setStrength(WORD troop, std::string_view text) {
        const WORD type = getTDnoUnit(country_, troop);
        // For divisions the field's text is ignored: one unit at kDivisionMen.
        if (getUDtype(type) == kDivisionKind) {
            setTDendurance(country_, troop, 0, static_cast<WORD>(kDivisionMen));
            setTDnum(country_, troop, 1);
            return;
        }
        unsigned strength = 0;
        if (!readNumber(text, 1, 255, strength)) {
            report("数値の指定ミス %s\n", text);
            return;
        }
        setTDnum(country_, troop, static_cast<BYTE>(strength));
        // Endurance is the type's figure times the strength, widened before multiplying and
        // capped: 1000 times 100 gives 65535.
        const std::uint32_t endurance = static_cast<std::uint32_t>(getUDendurance(type)) * strength;
        setTDendurance(country_, troop, 0, static_cast<WORD>(std::min<std::uint32_t>(endurance, 0xFFFF)));
    }

    void placeAt(std::string_view where, WORD troop) {
        // SALLY sends the open fleet, or else the open squadron, to its base and stops its
        // movement; a garrison troop is untouched.
        if (where == "SALLY") {
            if (fleet_ != kNoFleet) {
                returnFDtoBase(country_, fleet_);
                stopFDmove(country_, fleet_);
            } else if (corps_ != kNoSquadron) {
                returnCpDtoBase(country_, corps_);
                stopCpDmove(country_, corps_);
            }
            return;
        }
        WORD base = kMaxBases;
        for (WORD b = 0; b < getSDnumBase() && b < kMaxBases; ++b) {
            if (nameBeginsWith(pgetBDnameBase(b), kBaseNameBytes, where)) {
                base = b;
                break;
            }
        }
        if (base == kMaxBases) {
            report("停泊基地名がない %s\n", where);
            return;
        }
        if (fleet_ != kNoFleet) {
            putFDinPort(country_, fleet_, base);
        } else if (corps_ != kNoSquadron) {
            putCpDinPort(country_, corps_, base);
        } else if (garrison_ && troop != kNoTroopNumber) {
            setTDnoCorps(country_, troop, base);
        }
    }

    void commandOrTrain(std::string_view text, WORD troop) {
        // In a garrison the field is a training grade. An unknown letter is reported and still
        // sets experience 0, overriding the starting value.
        if (garrison_) {
            if (troop == kNoTroopNumber) return;
            BYTE experience = 0;
            bool found = false;
            for (const TrainingGrade& g : kTrainingGrades) {
                if (text.size() == 1 && text[0] == g.grade) {
                    experience = g.experience;
                    found = true;
                }
            }
            if (!found) report("練度の指定ミス %s\n", text);
            setTDexp(country_, troop, experience);
            return;
        }
        for (WORD no = 0; no < kCommanderCount; ++no) {
            if (nameBeginsWith(pgetADname(no), kCommanderNameSize, text)) {
                // The commander is stored as one above its table index. A name matched outside a
                // fleet is accepted silently and sets nothing.
                if (fleet_ != kNoFleet) setFDnoAdmiral(country_, fleet_, static_cast<WORD>(no + 1));
                return;
            }
        }
        report("司令官名がない %s\n", text);
    }

    // ---- after the last line ----

    int endWithoutMark() {
        // The early end still finishes the open groups and completes the database, so a cut script
        // leaves consistent forces.
        report("END_MARKがない %s\n", name_);
        finishAll();
        complete();
        return 0;
    }

    void complete() {
        // Stand-ins nobody replaced would stay as empty fleets.
        dropPlaceholders();
        // Only countries that can own squadrons are scanned, and no more than the scenario has.
        const WORD powers = std::min<WORD>(kMajorPowerCount, getSDnumCountry());
        for (WORD country = 0; country < powers; ++country) {
            for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
                if (checkCpDexistence(country, corps) == 0) continue;
                const WORD fleet = getCpDnoFleet(country, corps);
                // Unattached squadrons keep their own position and port state.
                if (fleet >= kFleetsPerCountry) continue;
                DWORD position = 0;
                getFDposition(country, fleet, &position);
                setCpDposition(country, corps, &position);
                if (checkFDstay(country, fleet) == 1)
                    bsetCpDstatus(country, corps, kCorpsInPort);
                else
                    bresetCpDstatus(country, corps, kCorpsInPort);
            }
        }
        if (getSDnumCountry() > 0) {
            for (WORD fleet = 0; fleet < kFleetsPerCountry; ++fleet) {
                if (checkFDexistence(0, fleet) == 1) resetFleetRelation(0, fleet);
            }
        }
        initUDfUnits();
        for (WORD base = 0; base < getSDnumBase() && base < kMaxBases; ++base) {
            if (checkBDexistence(base) == 1) compBDstrScout(base);
        }
        // A new set of forces leaves the campaign's phase as it is.
        resetProgressFlagsButPhase();
        // Country 0 gets 60 units of stock of the type searchUDkind144 finds, when one exists.
        const WORD transport = searchUDkind144(0);
        if (transport < kScenarioUnitTypes) setPNnum(0, transport, kStockForTransports);
        setGameSpeed(0);
    }

    ScriptTokenizer& in_;
    int index_;
    std::string_view name_;
    std::array<ScriptField, kLineFields> fields_{};
    WORD country_ = 0;
    WORD fleet_ = kNoFleet;
    WORD corps_ = kNoSquadron;
    bool garrison_ = false;
    WORD troopSlot_ = 0;
    WORD corpsSlot_ = 0;
    WORD lastShip_ = kNoTroopNumber;
    std::vector<WORD> placeholders_;
    bool skipCountry_ = false; // a country the scenario does not have
    bool skipFleet_ = false;   // a fleet that could not be made, with its lines
    bool skipCorps_ = false;   // a squadron that could not be made, with its lines
};

bool scriptExists(const char* name) {
    if (existFile(name)) return true;
    // Falls back to the game folder under the source path when the bare name does not exist.
    const std::string inData = joinDataPath(joinDataPath(getSrcPath(), "game"), name);
    return existFile(inData.c_str()) == 1;
}

} // namespace

// Runs the grammar on any byte source, keeping the index for the difficulty rule and the file name
// for the messages.
int applyDeployScript(ScriptTokenizer& in, int index) {
    const char* name = deployScriptFileName(index);
    DeployScript script(in, index, name ? name : "");
    return script.run();
}

int loadDeployScript(const char* fileName) {
    // A null name or a file that will not open returns 0 without a report; runDeployScript checks
    // existence first so that case is reported.
    if (fileName == nullptr) return 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (openDataFile(&file, fileName, 0) != 1) return 0;
    ScriptTokenizer in([file](std::span<BYTE> buffer) {
        return static_cast<std::size_t>(readDataFile(file, buffer.data(), static_cast<DWORD>(buffer.size())));
    });
    // The tokenizer reads from the file, so the handle must stay open until run() returns.
    DeployScript script(in, gScriptIndex, fileName);
    const int result = script.run();
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    return result;
}

int runDeployScript(int index) {
    const char* name = deployScriptFileName(index);
    if (name == nullptr) return 0;
    // A missing script is reported here: the disk error box would offer only to end the game.
    if (!scriptExists(name)) {
        report("スクリプトファイルがない %s\n", name);
        return 0;
    }
    // Stored before loading so loadDeployScript picks this script's difficulty rule.
    gScriptIndex = index;
    return loadDeployScript(name);
}

void chooseDeployScript(HWND window) {
    // The menu takes its rows as one string, each row ended by a NUL, in kScripts order.
    std::string items;
    for (const ScriptEntry& entry : kScripts) {
        items += sj(entry.item);
        items += '\0';
    }
    SelectMenuDesc desc{};
    desc.x = 160;
    desc.y = 64;
    desc.count = kDeployScriptCount;
    desc.itemWidth = 12;
    desc.items = items.c_str();
    // A cancelled or out-of-range choice leaves the database untouched.
    const int picked = selectMenu(window, &desc, nullptr);
    // A script that cannot be found or read to its end is reported by the reader.
    if (picked >= 0 && picked < kDeployScriptCount) (void)runDeployScript(picked);
}
