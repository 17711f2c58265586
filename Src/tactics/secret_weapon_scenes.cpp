/*
 * Chooses and speaks the scene lines of the player's special weapons over the course of one shot,
 * keeping the weapon of the shot under way in gCurrent. showEnemyWeaponReaction reads gCurrent
 * without changing it. showEnemyShockReaction reads it and clears it, so the shock line follows at
 * most once per firing scene. The Values reset stage also clears it.
 */
#include "tactics/secret_weapon_scenes.h"

#include "data/battle_movies.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "shell/state_resets.h"
#include "tactics/battle_movie_window.h"
#include "tactics/battle_scenes.h"

namespace {

// The super-heavy calibres (millimetres) and the flag each one's first firing sets.
struct HeavyCalibre {
    WORD calibre;
    ProgressFlag flag;
};
// Ordered by rising calibre. passesCalibreTest depends on this order, since it marks entries 0
// through i and so every smaller calibre.
constexpr HeavyCalibre kHeavyCalibres[] = {{460, ProgressFlag::Calibre460Fired},
                                           {508, ProgressFlag::Calibre508Fired},
                                           {560, ProgressFlag::Calibre560Fired},
                                           {610, ProgressFlag::Calibre610Fired},
                                           {800, ProgressFlag::Calibre800Fired}};
// A target country value that isEnemy treats as no country at all.
constexpr WORD kNoCountry = 0xFFFF;

SpecialWeapon gCurrent = SpecialWeapon::None;
const StateReset kStateReset(ResetStage::Values, [] { gCurrent = SpecialWeapon::None; });

// A calibre passes the first time it fires; it marks itself and every smaller heavy calibre, so a
// smaller gun fired later says nothing.
bool passesCalibreTest(WORD calibre) {
    // A calibre not in the table never passes. A first 560 shot sets the flags for 460, 508 and
    // 560. A later 508 shot then finds its flag set and fails, while an 800 shot still passes.
    for (std::size_t i = 0; i < std::size(kHeavyCalibres); ++i) {
        if (kHeavyCalibres[i].calibre != calibre) continue;
        if (checkUDfGlobal(kHeavyCalibres[i].flag) != 0) return false;
        for (std::size_t j = 0; j <= i; ++j)
            setUDfGlobal(kHeavyCalibres[j].flag);
        return true;
    }
    return false;
}

bool isEnemy(WORD country) {
    // The player is country 0, so only countries from 1 up, other than the building country and
    // kNoCountry, are enemies.
    return country != 0 && country != kBuildingCountry && country != kNoCountry;
}

} // namespace

SpecialWeapon getCurrentSpecialWeapon() {
    return gCurrent;
}

void showSpecialWeaponFiring(WORD country, WORD troop, WORD armament) {
    // Cleared before any check, so a shot that plays no scene never carries the weapon of an
    // earlier shot.
    gCurrent = SpecialWeapon::None;
    if (country != 0) return;
    const BYTE type = getWDtype(armament);
    const WORD group = getAttackKindGroup(type);
    const char* line = nullptr;
    // The rocket and ray scenes each play once per set of progress flags. The flag is set as the
    // scene is chosen, so a second rocket shot returns here with gCurrent still None.
    if (group == kAttackGroupRocket) {
        if (checkUDfGlobal(ProgressFlag::RocketScene) != 0) return;
        gCurrent = SpecialWeapon::Rocket;
        setUDfGlobal(ProgressFlag::RocketScene);
        line = "「この機会に噴進弾の実践テストを行うとしよう。」「発射用～意！！」";
    } else if (group == kAttackGroupRay) {
        if (checkUDfGlobal(ProgressFlag::RayScene) != 0) return;
        gCurrent = SpecialWeapon::Ray;
        setUDfGlobal(ProgressFlag::RayScene);
        line = "「怪力線照射装置の性能を試すいい機会だ。」@0「これがあれば、いかなる敵も恐るるに足りん。」";
    } else if (type == kArmamentGun && passesCalibreTest(getWDcentimeter(armament))) {
        if (checkUDfGlobal(ProgressFlag::FirstGunScene) == 0) {
            gCurrent = SpecialWeapon::FirstGun;
            setUDfGlobal(ProgressFlag::FirstGunScene);
            line = "「撃ち方始めっ！！」";
        } else if (checkUDfGlobal(ProgressFlag::SecondGunScene) == 0) {
            gCurrent = SpecialWeapon::SecondGun;
            setUDfGlobal(ProgressFlag::SecondGunScene);
            line = "「撃てーっ！！」";
        }
    }
    // The firing troop's admiral of country 0 speaks the line.
    if (line != nullptr) speakSceneLine(0, getTDadmiral(0, troop), line);
}

void showEnemyWeaponReaction(WORD targetCountry, WORD targetTroop) {
    // A troop number carrying kTroopMarkerBit gets no reaction here. FirstGun and SecondGun have
    // no line at this stage, and gCurrent is left for showEnemyShockReaction.
    if (!isEnemy(targetCountry) || (targetTroop & kTroopMarkerBit) != 0) return;
    const char* line = nullptr;
    if (gCurrent == SpecialWeapon::Rocket)
        line = "「何だ？　あの飛行物体は？」@0「・・・！！」@0「ロケットかっ！？」";
    else if (gCurrent == SpecialWeapon::Ray)
        line = "「何だ？　あの光は？」";
    if (line != nullptr) speakSceneLine(targetCountry, getTDadmiral(targetCountry, targetTroop), line);
}

void showEnemyShockReaction(WORD targetCountry, WORD targetTroop, WORD hit) {
    // Copied and cleared before the enemy test, so even a shot at the player, a building or no
    // country ends the current weapon.
    const SpecialWeapon current = gCurrent;
    gCurrent = SpecialWeapon::None;
    if (!isEnemy(targetCountry) || current == SpecialWeapon::None) return;
    // Unlike showEnemyWeaponReaction, a marked troop still reacts here; the marker bit is stripped
    // to find its unit and admiral.
    const WORD troop = static_cast<WORD>(targetTroop & ~kTroopMarkerBit);
    const char* line = nullptr;
    switch (current) {
    case SpecialWeapon::FirstGun:
        // hit equal to 1 picks the struck line; any other value picks the near-miss line.
        line = hit == 1 ? "「グワアァッ！！　なんて衝撃だっ！！この世の物とは思えんぞ！！」"
                        : "「何という巨大な衝撃波だ・・・あんなもんを食らったらひとたまりもないぞっ！」";
        setSceneCountry(SceneSlot::FirstGun, targetCountry);
        break;
    case SpecialWeapon::SecondGun:
        line = hit == 1 ? "「なんてこった！」「あんなバケモノ相手に勝てる訳がない！」"
                        : "「畜生！！　ジャップがあんな戦艦持ってるなんて聞いちゃいねえぞ！情報部の奴等は何や"
                          "ってんだ！？」";
        setSceneCountry(SceneSlot::SecondGun, targetCountry);
        break;
    case SpecialWeapon::Rocket:
        // The rocket's scene slot and line go only to a ship kind. Any other kind returns with
        // nothing recorded, and gCurrent is already cleared.
        if (!isShipKind(getUDtype(getTDnoUnit(targetCountry, troop)))) return;
        setSceneCountry(SceneSlot::Rocket, targetCountry);
        line = "「なぜ日本軍の科学力のほうが我々より勝っているのだ？」「・・　なぜ・・・」";
        break;
    case SpecialWeapon::Ray:
        setSceneCountry(SceneSlot::Ray, targetCountry);
        line = "「！！」@0「何だ！？　一体何が起こったのだ！？」@0「・・・日本軍の新兵器か！？」";
        break;
    case SpecialWeapon::None:
        return;
    }
    speakSceneLine(targetCountry, getTDadmiral(targetCountry, troop), line);
}
