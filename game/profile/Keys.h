/*
 * Gathers the text of the preference keys as compile-time constants, so code that writes a value
 * and code that reads it cannot drift apart through a typing slip. Being inline, the constants can
 * be included from many source files without duplicate definitions. The text is what identifies a
 * stored value: changing it makes existing profiles lose sight of what they saved, while renaming
 * a constant affects the code alone. Capitals and odd spellings are therefore part of the key.
 */
#pragma once

#include <string_view>

// The profile store's keys, each named once. A constant carries its key's own text; the Preferences
// record's keys sit in `record`, named without their leading underscore ("_sound" is record::sound).
// Per-item keys that scene data lists (characters, companions, weapons, arenas) are not named here.
namespace game::key {

// The arena shooter.
inline constexpr std::string_view v1_0 = "v1.0";
// The shooter's coin balance, which the weapon showroom displays; "coins" further down is a
// different key with its own value.
inline constexpr std::string_view haveCoins = "haveCoins";
inline constexpr std::string_view PlayerKills = "PlayerKills";
inline constexpr std::string_view PlayerHeadshots = "PlayerHeadshots";
inline constexpr std::string_view PlayerName = "PlayerName";
inline constexpr std::string_view playerIconID = "playerIconID";
inline constexpr std::string_view SelectedFlagID = "SelectedFlagID";
inline constexpr std::string_view languageID = "languageID";
// "MMT", "MMTutorial" and "isTDMT" are three separate keys despite their likeness.
inline constexpr std::string_view MMT = "MMT";
inline constexpr std::string_view MMTutorial = "MMTutorial";
inline constexpr std::string_view LevelCount = "LevelCount";
inline constexpr std::string_view isTDMT = "isTDMT";
inline constexpr std::string_view isTDMPlayed = "isTDMPlayed";
inline constexpr std::string_view PlayerKillRank = "PlayerKillRank";
inline constexpr std::string_view PlayerHeadshotRank = "PlayerHeadshotRank";
inline constexpr std::string_view CharacterSelected = "CharacterSelected";
// The numbered keys each hold their own flag. First-run setup sets the first of these four to 1
// and the others to 0, whereas the three companion keys all start at 1.
inline constexpr std::string_view isMoxie_1 = "isMoxie_1";
inline constexpr std::string_view isMoxie_2 = "isMoxie_2";
inline constexpr std::string_view isMoxie_3 = "isMoxie_3";
inline constexpr std::string_view isMoxie_4 = "isMoxie_4";
inline constexpr std::string_view SelectedCompanion = "SelectedCompanion";
inline constexpr std::string_view isCompanion_1 = "isCompanion_1";
inline constexpr std::string_view isCompanion_2 = "isCompanion_2";
inline constexpr std::string_view isCompanion_3 = "isCompanion_3";
// Two separate entries with similar names, EquipWeapon and EquipedWeaponID. First-run setup gives
// both the same number, but the showroom's equip button writes just EquipWeapon, so they can
// differ afterwards.
inline constexpr std::string_view EquipWeapon = "EquipWeapon";
inline constexpr std::string_view EquipedWeaponID = "EquipedWeaponID";
inline constexpr std::string_view WeaponSelected = "WeaponSelected";
inline constexpr std::string_view Pistol_1 = "Pistol_1";
inline constexpr std::string_view isRifle = "isRifle";
inline constexpr std::string_view isShotgun = "isShotgun";
inline constexpr std::string_view isSniper = "isSniper";
inline constexpr std::string_view isRPG = "isRPG";
inline constexpr std::string_view GrenadeCounter = "GrenadeCounter";
inline constexpr std::string_view MediKitCounter = "MediKitCounter";
// Differs from "PlayOnce" in the city group by the first letter alone; the two do not share a
// value.
inline constexpr std::string_view playOnce = "playOnce";
inline constexpr std::string_view sensitivity = "sensitivity";
inline constexpr std::string_view isAutoFire = "isAutoFire";
// An int, set apart from the float under "sound" below; writing one does not change the other.
inline constexpr std::string_view isSound = "isSound";
inline constexpr std::string_view music = "music";
inline constexpr std::string_view sound = "sound";
inline constexpr std::string_view initialStoryData = "initialStoryData";
inline constexpr std::string_view GTutorial = "GTutorial";

// The city missions' keys beside the record.
inline constexpr std::string_view shirtUnLock = "shirtUnLock";
// The capital L here and in shirtUnLock is missing from pantUnlock and shoesUnlock, so these names
// cannot be built from one pattern.
inline constexpr std::string_view TshirtUnLock = "TshirtUnLock";
inline constexpr std::string_view pantUnlock = "pantUnlock";
inline constexpr std::string_view shoesUnlock = "shoesUnlock";
inline constexpr std::string_view playMode = "playMode";
inline constexpr std::string_view CountrySelect = "CountrySelect";
inline constexpr std::string_view PlayOnce = "PlayOnce";
inline constexpr std::string_view ShowAd = "ShowAd";
inline constexpr std::string_view firstPlay = "firstPlay";
inline constexpr std::string_view gameVolume = "gameVolume";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view playerImage = "playerImage";
// The daily-reward calendar's own state: the day of the last claim and the number of claims so far.
inline constexpr std::string_view DailyRewardLastDay = "DailyRewardLastDay";
// Kept beside the day of the last claim; the two describe one state and belong together when
// either is reset.
inline constexpr std::string_view DailyRewardStreak = "DailyRewardStreak";

// SaveData's accessors ("playMode" above is its mode key).
inline constexpr std::string_view coins = "coins";
// Short, general words such as gems, coins and name share one flat store with the other groups, so
// a new key must not reuse them.
inline constexpr std::string_view gems = "gems";
inline constexpr std::string_view selectedPlayer = "selectedPlayer";

// Stunt driving and the candy challenge ("Level" is also SaveData's level key).
inline constexpr std::string_view Cash = "Cash";
inline constexpr std::string_view Car = "Car";
// A prefix, not a complete key: car 3 is stored under "unlockedCar3" and car 12 under
// "unlockedCar12".
inline constexpr std::string_view unlockedCar = "unlockedCar";  // followed by the car index in decimal
// Distinct from "playMode" and from the record's "_Mode".
inline constexpr std::string_view Mode = "Mode";
inline constexpr std::string_view LevelSelected = "LevelSelected";
inline constexpr std::string_view megaLevelSelected = "megaLevelSelected";
inline constexpr std::string_view megaunlockedLevel = "megaunlockedLevel";
inline constexpr std::string_view Graphics = "Graphics";
inline constexpr std::string_view Stearing = "Stearing";
inline constexpr std::string_view BtnControll = "BtnControll";
inline constexpr std::string_view Volume = "Volume";
// Without the prefix this is not "LevelSelected", "LevelCount" or the record's "_levels"; each is
// a value of its own.
inline constexpr std::string_view Level = "Level";

// The Preferences record, in the order it writes itself back.
namespace record {
// The nested namespace lets a constant reuse a name from the outer one: key::sound is "sound",
// while key::record::sound is "_sound", and they address different values.
inline constexpr std::string_view sound = "_sound";
inline constexpr std::string_view soundVolume = "_soundVolume";
inline constexpr std::string_view music = "_music";
inline constexpr std::string_view musicVolume = "_musicVolume";
inline constexpr std::string_view graphicSelection = "_graphicSelection";
// Not every key in the record begins with an underscore. This one, GunsUnlocked, the four clothing
// ids and TotalKill are stored exactly as named, so an underscore must not be added by rule.
inline constexpr std::string_view Guns = "Guns";
inline constexpr std::string_view GunsUnlocked = "GunsUnlocked";
inline constexpr std::string_view levels = "_levels";
inline constexpr std::string_view LevelUnlockCareerMode = "_LevelUnlockCareerMode";
inline constexpr std::string_view Mode = "_Mode";
inline constexpr std::string_view score = "_score";
inline constexpr std::string_view medKit = "_medKit";
inline constexpr std::string_view diamond = "_diamond";
inline constexpr std::string_view shirtID = "shirtID";
inline constexpr std::string_view TshirtID = "TshirtID";
inline constexpr std::string_view PantID = "PantID";
inline constexpr std::string_view shoesID = "shoesID";
// A record value of its own, apart from the stunt keys megaLevelSelected and megaunlockedLevel.
inline constexpr std::string_view megaLevel = "_megaLevel";
inline constexpr std::string_view Greanade = "_Greanade";
inline constexpr std::string_view Weather = "_Weather";
inline constexpr std::string_view TotalKill = "TotalKill";
}  // namespace record

}  // namespace game::key
