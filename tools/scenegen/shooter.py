"""What the arena shooter's main menu (mm.py) and its arenas (arenas.py) share: the arena and level table,
the sound router, the ad hooks and the arena loader. Each scene of the family carries the same copies.

The table is tools/scenegen/arena_levels.json:
- "arenas": one row per arena scene Arena_1, Arena_2, ... in order: its entry fee in the menu's arena screen
  and its layout ("Waves": enemy waves over spawn points; "Designed": the designed levels).
- "levels": the solo levels in order, as the selection holder's level records (`LevelsData`).
- "designed_layouts": which designed layout (arenas.py) a designed arena shows for each level type.
"""
import scenegen as sg
from scenegen import obj, component, label, image

TABLE = "arena_levels.json"
LAYOUTS = ("Waves", "Designed")
LEVEL_FIELDS = ("LevelNo", "envID", "enemiesInLevel", "isRandonEnemies", "levelType")

# The sound router's cue fields: "field" takes one clip "arena_field", "field*n" a list of n clips
# "arena_field_0" ... (data/assets.json defines them).
ROUTER_CLIPS = """
    mmBG btnStoreSFX btnLevelClickSFX btnEnvClickSFX carBlastSound weaponType*5 LWSBG
    pistolReadySFX*2 RifleReadySFX*2 SMGReadySFX*2 ShotgunReadySFX*2 SniperReadySFX*2 RPGReadySFX*1
    weaponSwitchSFX gameplayBG*3 missionCompleteFailedClips*2 desDialogueSFX btnOkAppear btnPause
    ironSightSFX showInventorySFX headshotSFX dieSFX*3 femaleDieSFX*2 femaleScreamingSFX*2
    maleScreamingSFX*2 playerDeadSound btnForwardSFX btnBackSFX btnAddCoinSFX btnNoSFX btnYesSFX
    btnNormalSFX coinSFX starSFX typingSFX timerTik weaponFireSfx*8 changeSFX*2 buttonClicks*3
    hitCompanionMembersVO*2 hitEnemyMembersVO*2 matchWinVO*2 matchLossVO*2 takingLeadVO*2
    losingLeadVO*2 reloadingVO*2 atStartVO*2 atGrenadeThrowVO*2 danceSFX*3 tdmSlam apperingSFX*3
"""


def _table():
    t = sg.read_table(TABLE)
    where = f"tools/scenegen/{TABLE}"
    if not isinstance(t, dict) or not all(isinstance(t.get(k), list) for k in ("arenas", "levels")) \
            or not isinstance(t.get("designed_layouts"), dict):
        sg.fail(f"{where}: expected an object with \"arenas\" and \"levels\" lists and a "
                f"\"designed_layouts\" object")
    for i, a in enumerate(t["arenas"]):
        if not isinstance(a, dict) or not isinstance(a.get("fee"), int) or a.get("layout") not in LAYOUTS:
            sg.fail(f"{where}: /arenas/{i}: an arena is {{\"fee\": whole number, \"layout\": one of "
                    f"{', '.join(LAYOUTS)}}}")
    for i, lv in enumerate(t["levels"]):
        if not isinstance(lv, dict) or tuple(lv) != LEVEL_FIELDS:
            sg.fail(f"{where}: /levels/{i}: a level has the fields {', '.join(LEVEL_FIELDS)}, in that order")
        if not isinstance(lv["envID"], int) or not 0 <= lv["envID"] < len(t["arenas"]):
            sg.fail(f"{where}: /levels/{i}/envID: {lv['envID']!r} is not an arena index "
                    f"(0 to {len(t['arenas']) - 1})")
        if lv["levelType"] not in t["designed_layouts"]:
            sg.fail(f"{where}: /levels/{i}/levelType: {lv['levelType']!r} has no entry in designed_layouts")
    return t


_TABLE = _table()
ARENAS = _TABLE["arenas"]
LEVELS = _TABLE["levels"]
DESIGNED_LAYOUTS = _TABLE["designed_layouts"]


def arena_scene(n):
    """The scene of arena n (1-based)."""
    return f"Arena_{n}"


def arena_scenes():
    return [arena_scene(n) for n in range(1, len(ARENAS) + 1)]


def sound_router():
    router = component("SoundHandlerScript", bgSource="./BG", otherSource="./Fx", danceMusicSource="./Dance")
    for cue in ROUTER_CLIPS.split():
        field, _, count = cue.partition("*")
        router[field] = [f"arena_{field}_{i}" for i in range(int(count))] if count else f"arena_{field}"
    return router


def sound():
    return obj("Sound", sound_router(), children=[
        obj("BG", component("AudioSource", playOnAwake=False), tag="BGSource"),
        obj("Fx", component("AudioSource", playOnAwake=False, volume=0.5), tag="SFXSource"),
        obj("Dance", component("AudioSource", playOnAwake=False, loop=True, mute=True, volume=0.1)),
    ])


def ads():
    return obj("Ads", component("AdsWrapperScript"))


def loader():
    return obj("Loader", component("ArenaSceneLoader", panel="./LoadingPanel", overlay="./Overlay"),
               children=[label("LoadingPanel", "Loading...", shown=False),
                         obj("Overlay", image(color=[0, 0, 0, 1]))])


# ---- the loadout: one table per kind, read by the menu's stores and by the arenas ----------------------

# The weapons, by weapon id (the menu's stores, the in-match shop and the player's equip slots all index
# them so). The stats are the bars the stores show (0 to 1) and make the weapon's numbers in a match
# (`match_weapon`), so a weapon that looks better is better. Slot 9 is also where a picked-up weapon goes.
WEAPON_TYPES = ("pistols", "rifles", "SMGs", "shotguns", "snipers", "RPGs")  # the in-match shop's pages
WEAPONS = [
    # name, type, ownership key, price, damage, grip, fireRate, range, power, pellets, splash radius
    dict(name="Viper Pistol", type="pistols", key="Pistol_1", price=0,
         damage=0.25, grip=1.0, fireRate=0.7, range=0.5, power=0.3, pellets=1, splash=0,
         info="A light sidearm: quick to draw, steady in the hand."),
    dict(name="Ranger Rifle", type="rifles", key="isRifle", price=0,
         damage=0.3, grip=0.85, fireRate=0.8, range=0.7, power=0.45, pellets=1, splash=0,
         info="The all-round assault rifle every recruit starts with."),
    dict(name="Hornet SMG", type="SMGs", key="isSMG", price=400,
         damage=0.26, grip=0.7, fireRate=0.9, range=0.4, power=0.5, pellets=1, splash=0,
         info="Sprays fast at close quarters."),
    dict(name="Brute Shotgun", type="shotguns", key="isShotgun", price=2000,
         damage=0.96, grip=0.35, fireRate=0.2, range=0.2, power=0.7, pellets=6, splash=0,
         info="Six pellets a shot: murderous up close."),
    dict(name="Longshot Sniper", type="snipers", key="isSniper", price=4000,
         damage=1.0, grip=1.0, fireRate=0.1, range=1.0, power=0.75, pellets=1, splash=0,
         info="One shot, one kill, from across the arena."),
    dict(name="Thunder RPG", type="RPGs", key="isRPG", price=8000,
         damage=1.0, grip=0.9, fireRate=0.0, range=0.8, power=1.0, pellets=1, splash=4,
         info="Its rockets hurt everyone near where they land."),
    dict(name="Warden Battle Rifle", type="rifles", key="isRifle_2", price=12000,
         damage=0.45, grip=0.9, fireRate=0.85, range=0.8, power=0.7, pellets=1, splash=0,
         info="Heavier rounds, the same steady rate."),
    dict(name="Wasp SMG", type="SMGs", key="isSMG_2", price=20000,
         damage=0.35, grip=0.65, fireRate=1.0, range=0.45, power=0.75, pellets=1, splash=0,
         info="The fastest gun in the store."),
    dict(name="Reaper Shotgun", type="shotguns", key="isShotgun_2", price=30000,
         damage=1.0, grip=0.45, fireRate=0.4, range=0.3, power=0.9, pellets=8, splash=0,
         info="Eight pellets, and it pumps twice as fast."),
    dict(name="Storm Minigun", type="rifles", key="isMinigun", price=45000,
         damage=0.8, grip=0.9, fireRate=1.0, range=0.7, power=1.0, pellets=1, splash=0,
         info="A wall of lead."),
]
START_WEAPON = 0  # the slot in hand when a match starts


def match_weapon(w):
    """The shooter's numbers of a weapon: damage per shot (shared among its pellets), seconds between
    shots, reach in metres, grip, pellets, blast radius."""
    return dict(damage=max(1, round(100 * w["damage"] / w["pellets"])),
                fireInterval=round(0.6 - 0.5 * w["fireRate"], 3),
                range=round(20 + 180 * w["range"]), grip=w["grip"], pellets=w["pellets"],
                splashRadius=w["splash"])


def weapons_of(type_):
    """The weapon ids of a shop page, in page order."""
    return [i for i, w in enumerate(WEAPONS) if w["type"] == type_]


# The characters, by character id: the character store's tables and the arena's add-ons and body material.
CHARACTERS = [
    dict(name="Moxie", key="isMoxie_1", price=0, agality=0.5, power=0.5, recoveryPower=0.4),
    dict(name="Rook", key="isMoxie_2", price=300, agality=0.6, power=0.7, recoveryPower=0.5),
    dict(name="Vex", key="isMoxie_3", price=5000, agality=0.9, power=0.6, recoveryPower=0.7),
    dict(name="Titan", key="isMoxie_4", price=9000, agality=0.5, power=1.0, recoveryPower=0.9),
]

# The companions, by companion id. The arena's pet has a look of its own for the first PET_LOOKS of them.
COMPANIONS = [
    dict(name="Fox", key="isCompanion_1", price=0, power=0.4, stamina=0.6, agality=0.8),
    dict(name="Wolf", key="isCompanion_2", price=0, power=0.7, stamina=0.6, agality=0.6),
    dict(name="Lynx", key="isCompanion_3", price=0, power=0.5, stamina=0.5, agality=0.9),
    dict(name="Bear", key="isCompanion_4", price=300, power=1.0, stamina=0.9, agality=0.3),
    dict(name="Panther", key="isCompanion_5", price=6000, power=0.8, stamina=0.8, agality=1.0),
]
PET_LOOKS = 3


def character_material(i):
    return f"character_body_{i}"


def pet_material(i):
    return f"pet_{i}"
