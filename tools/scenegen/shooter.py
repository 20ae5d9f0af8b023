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
