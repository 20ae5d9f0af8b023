#!/usr/bin/env python3
"""Writes the seven arena scenes (data/scenes/Arena_1..7.json) and the arena templates.

The arenas share one frame (router, loader, HUD, screens, player, match UI, match manager); what differs
is the layout each shows for its arena index: enemy waves over spawn points, or designed levels with
placed spawners and triggers. Edit this file, run it, then `moxie check`.

    tools/scenegen/arenas.py            # rewrites the files
    tools/scenegen/arenas.py --check    # exit 1 when a file differs from what this script writes
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "data"
HERE = pathlib.Path(__file__).resolve().parent

ENEMY_TEMPLATES = ["Arena_Enemy_Pistol", "Arena_Enemy_Shotgun", "Arena_Enemy_Assault", "Arena_Enemy_Boss",
                   "Arena_Enemy_Rifle"]
SPAWN_POINT_LAYER = 19
LEVELS = 100


# ---- small builders ---------------------------------------------------------------------------------

def obj(name, *components, children=None, **fields):
    o = {"name": name}
    o.update(fields)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def call(target, component, op, *args):
    c = {"target": target, "component": component, "op": op}
    if args:
        c["args"] = list(args)
    return c


def text(t=None, **kw):
    c = {"type": "Text"}
    if t is not None:
        c["text"] = t
    c.update(kw)
    return c


def label(name, t=None, **fields):
    return obj(name, text(t), **fields)


def button(name, caption, *calls, **fields):
    return obj(name, {"type": "Button", "onClick": list(calls)}, text(caption), **fields)


def ui(op, *args):
    return call("/UI", "UIManagerScript", op, *args)


def slider(name, value, *calls):
    return obj(name, {"type": "Slider", "minValue": 0, "maxValue": 1, "value": value,
                      "onValueChanged": list(calls)})


def pos(x, y, z):
    return [round(x, 3), round(y, 3), round(z, 3)]


# ---- the shared frame ---------------------------------------------------------------------------------

def sound():
    router = json.loads((HERE / "arena_sound.json").read_text())
    return obj("Sound", router, children=[
        obj("BG", {"type": "AudioSource", "playOnAwake": False}, tag="BGSource"),
        obj("Fx", {"type": "AudioSource", "playOnAwake": False, "volume": 0.5}, tag="SFXSource"),
        obj("Dance", {"type": "AudioSource", "playOnAwake": False, "loop": True, "mute": True, "volume": 0.1}),
    ])


def loader():
    return obj("Loader", {"type": "ArenaSceneLoader", "panel": "./LoadingPanel", "overlay": "./Overlay"},
               children=[label("LoadingPanel", "Loading...", shown=False),
                         obj("Overlay", {"type": "Image", "color": [0, 0, 0, 1]})])


def result_texts():
    return [label("H"), label("K"), label("C", "0"), label("T")]


def canvas(n):
    kill_slots = [obj(f"Slot{i}", children=[label("By"), label("Person"), obj("Gun", {"type": "Image"})],
                      shown=False) for i in range(3)]
    return obj("Canvas", {"type": "Canvas"}, tag="MainCanvas", children=[
        label("Title", f"Arena {n}"),
        obj("Clock", text(), {"type": "TimeCalculatorScript", "timerText": "/Canvas/Clock"}),
        obj("SoloUI", children=[
            label("LevelLabel"),
            obj("Counter", text("0/0"), {"type": "Animator"}),
        ]),
        obj("OtherUI", children=[
            label("Cash", "0"),
            obj("KillFeed", {
                "type": "KillGuiHandler",
                "killHolder": [f"./Slot{i}" for i in range(3)],
                "killBy": [f"./Slot{i}/By" for i in range(3)],
                "killPerson": [f"./Slot{i}/Person" for i in range(3)],
                "gunsVectorImage": [f"./Slot{i}/Gun" for i in range(3)],
                "gunsVector": ["gun_pistol", "gun_shotgun", "gun_assault", "gun_rifle"],
            }, children=kill_slots),
        ]),
        obj("PlayerUI", children=[
            obj("Health", {"type": "Image", "fillAmount": 1},
                {"type": "HealthBar", "health": "/Player", "bar": "/Canvas/PlayerUI/Health"}),
            button("BtnFire", "Fire", call("/Player", "CharacterMotor", "Fire")),
            button("BtnPause", "Pause", ui("TriggerScreenWithoutDelay", 0)),
            button("BtnDance", "Dance",
                   call("/Player", "PlayerDanceAnimationHandlerScript", "SetRandomAnimationState"),
                   call("/Player", "PlayerDanceAnimationHandlerScript", "DisableIK"), shown=False),
        ]),
        obj("Controls", children=[obj("Joystick")]),
        obj("Headshot", text("Headshot!"), {"type": "AutoDisabler", "time": 2, "isHeadshotAnim": True},
            {"type": "Animator", "defaultState": "Pop", "states": {"Pop": {"length": 0.5, "events": [
                {"time": 0, "target": "/TimeManager", "component": "TimeManagerScript", "op": "DoSlowMotion"}]}}},
            shown=False),
        obj("Popup", children=[label("Message")], shown=False),
        obj("Popups"),
        obj("DieEffect", {"type": "ColorFilter", "enabled": False, "color": [0.6, 0, 0, 1]}),
        obj("Pause", children=[
            label("Title", "Paused"),
            button("BtnResume", "Resume", ui("TriggerNormalClick"), ui("BtnOnResumeClick")),
            button("BtnRestart", "Restart", ui("TriggerNormalClick"), ui("BtnOnRestartClick")),
            button("BtnMenu", "Main Menu", ui("TriggerBackOnClick"), ui("BtnOnMainClick", "MM")),
            slider("Sensitivity", 1, ui("ToSetPLayerSensitivity")),
            slider("Music", 1, call("/GM", "GameManagerScript", "SetMusic", "/Canvas/Pause/Music")),
            slider("Effects", 1, call("/GM", "GameManagerScript", "SetSound", "/Canvas/Pause/Effects")),
            obj("BtnSound", {"type": "Button", "onClick": [ui("OnSoundClick", True)]}, text("Sound"),
                {"type": "Image", "picture": "sound_on"}),
            obj("BtnAutoFire", {"type": "Button", "onClick": [ui("OnAutoFireClick")]}, text("Auto Fire"),
                {"type": "Image", "picture": "autofire_off"}),
        ], shown=False),
        obj("Complete", {
            "type": "MissionCompleteHandlerScript",
            "headshotTM": "./H", "totalKillTM": "./K", "achievedCoinsTM": "./C", "TimeTag": "./T",
            "btnNext": "./Next", "stars": ["./S0", "./S1", "./S2"],
            "healthBar": "/Canvas/PlayerUI/Health",
            "objToDisableOnStart": ["/Canvas/PlayerUI", "/Canvas/Controls"],
        },
            # The stars come out as the screen opens.
            {"type": "Animator", "defaultState": "Open", "states": {"Open": {"length": 0.1, "events": [
                {"time": 0, "target": "/Canvas/Complete", "component": "MissionCompleteHandlerScript",
                 "op": "EnableStar"}]}}},
            children=[label("Title", "Mission Complete"), *result_texts(),
                     button("Next", "Next", ui("TriggerNextOnClick"), ui("BtnOnNextClick")),
                     button("BtnRestart", "Restart", ui("TriggerNormalClick"), ui("BtnOnRestartClick")),
                     button("BtnMenu", "Main Menu", ui("TriggerBackOnClick"), ui("BtnOnMainClick", "MM")),
                     button("BtnDance", "Dance",
                            call("/Player", "PlayerDanceAnimationHandlerScript", "SetRandomAnimationState"),
                            call("/Player", "PlayerDanceAnimationHandlerScript", "DisableIK")),
                     button("BtnRate", "Rate Us", ui("TriggerNormalClick"), ui("BtnOnRateUSClick")),
                     *[obj(f"S{i}", shown=False) for i in range(3)]], shown=False),
        obj("Failed", {
            "type": "MissionFailedHandlerScript",
            "headshotTM": "./H", "totalKillTM": "./K", "achievedCoinsTM": "./C", "timerTag": "./T",
        }, children=[label("Title", "Mission Failed"), *result_texts(),
                     button("BtnRestart", "Restart", ui("TriggerNormalClick"), ui("BtnOnRestartClick")),
                     button("BtnMenu", "Main Menu", ui("TriggerBackOnClick"), ui("BtnOnMainClick", "MM"))],
            shown=False),
    ])


def player():
    dances = ["Dance_0", "Dance_1", "Dance_2"]
    lengths = [4.0, 5.5, 3.5]
    states = {"Idle": {"length": 1.0, "loop": True},
              "Victory": {"length": 2.5, "events": [
                  {"time": 2.4, "target": "/Player", "component": "PlayerDanceAnimationHandlerScript",
                   "op": "TriggerMissionCompleteScreen"}]}}
    for d, n in zip(dances, lengths):
        states[d] = {"length": n}
    return obj("Player",
               {"type": "CapsuleCollider", "center": [0, 1, 0]},
               # Kinematic, so that the level's trigger volumes see the player.
               {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
               {"type": "HealthController", "maxHealth": 100, "onDead": [
                   call("/Dead", "Object", "SetShown", True),
                   call("/Dead", "PlayerDyingHandlerScript", "TriggerMissionFailedScreen"),
                   call("/Dead", "PlayerDyingHandlerScript", "HideOtherUI")]},
               {"type": "CharacterMotor"},
               {"type": "WeaponHandler"},
               {"type": "Animator", "defaultState": "Idle", "states": states},
               {"type": "GenericAction"},
               {"type": "PlayerDanceAnimationHandlerScript",
                "playerAnimation": "/Player", "shooterManager": "/Player",
                "animationsStatsName": dances, "animationLength": lengths,
                "UIToBeDisable": ["/Canvas/PlayerUI", "/Canvas/Controls"]},
               tag="Player", position=[0, 0, -10])


def match_ui():
    return obj("UI", {
        "type": "UIManagerScript",
        "Screens": ["/Canvas/Pause", "/Canvas/Complete", "/Canvas/Failed"],
        "playerUI": ["/Canvas/PlayerUI"],
        "controllerUI": ["/Canvas/Controls"],
        "otherUI": ["/Canvas/OtherUI"],
        "soloModeUI": ["/Canvas/SoloUI"],
        "playerJoyStick": ["/Canvas/Controls/Joystick"],
        "popupDialog": "/Canvas/Popup",
        "popupText": "/Canvas/Popup/Message",
        "popupStayTime": 3,
        "sensitivityHandler": "/Canvas/Pause/Sensitivity",
        "tpsCamera": "/MainCamera",
        "onOffSprites": ["sound_off", "sound_on"],
        "btnIsMusic": "/Canvas/Pause/BtnSound",
        "autoFireSprites": ["autofire_off", "autofire_on"],
        "btnAutoFireImage": "/Canvas/Pause/BtnAutoFire",
        "touchControlLayer": "/Canvas/Controls",
        "rateUsLink": "https://store.example/moxie",
        "btnDance": "/Canvas/PlayerUI/BtnDance",
        "headshot": "/Canvas/Headshot",
        "dieEffect": "/Canvas/DieEffect",
    })


def manager(layout):
    return obj("GM", {
        "type": "GameManagerScript",
        "Enemies": [{"template": t} for t in ENEMY_TEMPLATES],
        "player": "/Player",
        "FPSPlayerData": ["/Canvas/Controls", "/MainCamera"],
        "playerHandler": "/Player",
        "levelPlacementHolder": [layout] * 7,
        "headshot": "/Canvas/Headshot",
        "enemiesCounter": "/Canvas/SoloUI/Counter",
        "levelsCounters": "/Canvas/SoloUI/LevelLabel",
        "InGameCashCounter": "/Canvas/OtherUI/Cash",
        "weaponPickHolder": "/WeaponPick",
        "weaponPickUp": "/WeaponPick/Pickup",
        "parentPopupTransform": "/Canvas/Popups",
    })


def ground(cover):
    """The arena floor: a walkable grid for the bots, with the cover pieces cut out of it and standing on it
    as solid boxes (they stop shots too)."""
    return obj("Ground", {"type": "NavSurface", "cellSize": 1, "min": [-40, 0, -40], "max": [40, 0, 40],
                          "blocked": [{"center": c, "size": [w, 2, d]} for c, w, d in cover]},
               {"type": "BoxCollider", "size": [80, 1, 80], "center": [0, -0.5, 0]},
               children=[obj(f"Cover{i}", {"type": "BoxCollider", "size": [w, 2, d]}, position=[c[0], 1, c[2]])
                         for i, (c, w, d) in enumerate(cover)])


# ---- layouts --------------------------------------------------------------------------------------------

def spawn_point(name, p):
    return obj(name, {"type": "SphereCollider", "radius": 0.5, "isTrigger": True}, layer=SPAWN_POINT_LAYER,
               position=p)


def turned(n, x, z):
    """A point of the wave plan, turned about the arena's centre by 40 degrees per arena."""
    turn = math.radians(40 * (n - 1))
    return pos(x * math.cos(turn) + z * math.sin(turn), 0, -x * math.sin(turn) + z * math.cos(turn))


def waves_layout(n):
    """Enemy waves: the player starts on one of the player points; enemies come at the layer-19 points
    within the detector's reach (the far one is out of it), else at the fallback points."""
    def at(x, z):
        return turned(n, x, z)

    near = [(0, 14), (-7, 16), (7, 16), (-12, 8), (12, 8)]
    return obj("Waves", children=[
        obj("Solo", {"type": "SoloModeHandlerScript", "PSpawnHolder": "../PSpawn", "SSpawnHolder": "../SSpawn"}),
        obj("Detector", {"type": "EnemySpawningPointDetector", "radius": 50}, position=at(0, 4)),
        obj("PSpawn", children=[obj(f"P{i}", position=at(x, z)) for i, (x, z) in
                                enumerate([(0, -10), (5, -11), (-5, -11)])]),
        obj("SpawnPoints", children=[spawn_point(f"SP{i}", at(x, z)) for i, (x, z) in enumerate(near)]
            + [spawn_point("Far", at(0, 90))]),
        obj("SSpawn", children=[obj(f"S{i}", position=at(x, z)) for i, (x, z) in
                                enumerate([(0, 12), (-6, 14), (6, 14)])]),
    ], shown=False)


def victory_cue():
    """Shown on the last kill: the player strikes the victory pose, whose end opens the completion screen."""
    return obj("Victory", {"type": "Animator", "defaultState": "Cue", "states": {"Cue": {"length": 0.1, "events": [
        {"time": 0, "target": "/Player", "component": "PlayerDanceAnimationHandlerScript",
         "op": "TriggerVictoryAnimation"}]}}}, shown=False)


def spawner(name, p, **fields):
    return obj(name, {"type": "EnemySpawner", **fields}, position=p)


def designed_levels(levels_env):
    """Designed levels: the placement manager shows one layout per level; the layouts place spawners
    and triggers."""
    layouts = {
        # Four enemies: two at once, two more as the kills come in.
        "Compound": dict(count=4, children=lambda: [
            obj("Start", position=[0, 0, -8]),
            obj("StartZone", {"type": "BoxCollider", "size": [6, 3, 6], "isTrigger": True},
                {"type": "TriggerPopUpOnEnterScript", "message": "Clear the compound!",
                 "objToEnable": "../Alarm", "objToDisable": "../Hint"},
                {"type": "ObjectEnableOnEnterScript", "objectToEnable": ["../Floodlights"]},
                position=[0, 1, -8]),
            obj("Alarm", shown=False),
            obj("Hint"),
            obj("Floodlights", shown=False),
            obj("Gate"),
            victory_cue(),
            obj("Enemies", tag="EnemyContainer", children=[obj("Wave", children=[
                spawner("Gatehouse", [0, 0, 14], isPistol=True, spawnTime=1),
                spawner("Yard", [-8, 0, 12], isShotgun=True, spawnTime=60),
                spawner("Barracks", [8, 0, 16], isAssault=True, isKillBaseEnabler=True,
                        spawnAfterNoOfKills=1, spawnTime=0.5),
                spawner("Tower", [0, 0, 20], isRifle=True, isKillBaseEnabler=True, spawnAfterNoOfKills=2,
                        spawnTime=0.5, health=300),
            ], shown=False)]),
        ], handler={"fpsPlayerPos": "./Start", "enemiesDelay": 2, "objEnableOnStart": ["./Gate"],
                    "objToEnableOnAllKills": ["./Victory"]}),
        # Five enemies: riflemen first, the boss after three kills.
        "Nest": dict(count=5, children=lambda: [
            obj("Start", position=[0, 0, -12]),
            obj("StartZone", {"type": "BoxCollider", "size": [6, 3, 6], "isTrigger": True},
                {"type": "TriggerPopUpOnEnterScript", "message": "Snipers on the roofs!"},
                {"type": "DisableObjOnEnterScript"}, position=[0, 1, -12]),
            victory_cue(),
            obj("Enemies", tag="EnemyContainer", children=[obj("Wave", children=[
                spawner("RoofWest", [-10, 4, 18], isRifle=True, spawnTime=1),
                spawner("RoofEast", [10, 4, 18], isRifle=True, spawnTime=2),
                spawner("Street", [0, 0, 16], isRandom=True, spawnTime=3),
                spawner("Alley", [-6, 0, 14], isPistol=True, isKillBaseEnabler=True, spawnAfterNoOfKills=2,
                        spawnTime=0.5),
                spawner("Keep", [0, 0, 22], isBoss=True, isKillBaseEnabler=True, spawnAfterNoOfKills=3,
                        spawnTime=1, health=600),
            ], shown=False)]),
        ], handler={"fpsPlayerPos": "./Start", "enemiesDelay": 3,
                    "objToEnableOnAllKills": ["./Victory"]}),
    }
    kinds = ["Nest" if t != "None" else "Compound" for t in levels_env]
    children = [obj("Placement", {
        "type": "LevelPlacemenetManager",
        "levels": [f"../{k}" for k in kinds],
        "EnemiesInLevel": [layouts[k]["count"] for k in kinds],
        # No designed level here has a pick-up objective: each is reached once its enemies are dead.
        "isKillBAse": [True] * len(kinds),
    })]
    for name, plan in layouts.items():
        children.append(obj(name, {"type": "LevelHandlerScript", **plan["handler"]}, children=plan["children"](),
                            shown=False))
    return obj("Designed", children=children, shown=False)


# ---- scenes ---------------------------------------------------------------------------------------------

def level_types():
    mm = json.loads((DATA / "scenes" / "MM.json").read_text())

    def find(o):
        if isinstance(o, dict):
            if o.get("type") == "MMStatsHolder":
                return o
            for v in o.values():
                r = find(v)
                if r:
                    return r
        if isinstance(o, list):
            for v in o:
                r = find(v)
                if r:
                    return r
        return None

    return [lv.get("levelType", "None") for lv in find(mm)["LevelsData"]]


DESIGNED_ARENAS = {3}


def arena(n):
    if n in DESIGNED_ARENAS:
        layout, path = designed_levels(level_types()), "/Layouts/Designed"
        cover = [([-14, 0, 4], 2, 8), ([14, 0, 4], 2, 8)]
    else:
        layout, path = waves_layout(n), "/Layouts/Waves"
        cover = [(turned(n, x, z), 2, 2) for x, z in [(-15, 2), (15, 2)]]
    return {"name": f"Arena_{n}", "objects": [
        sound(),
        obj("Ads", {"type": "AdsWrapperScript"}),
        loader(),
        obj("Listener", {"type": "AudioListener"}),
        obj("MainCamera", {"type": "Camera"}, {"type": "ThirdPersonCamera"}, tag="MainCamera",
            position=[0, 3, -14]),
        canvas(n),
        player(),
        obj("Dead", {"type": "PlayerDyingHandlerScript"}, shown=False),
        match_ui(),
        obj("TimeManager", {"type": "TimeManagerScript", "UIM": "/UI", "player": "/Player", "isTime": True}),
        obj("FloatingText", {"type": "FloatingTextController", "popupText": {"template": "Arena_FloatingText"}}),
        obj("WeaponPick", children=[obj("Pickup", shown=False)]),
        ground(cover),
        obj("Layouts", children=[layout]),
        manager(path),
    ]}


def enemy(name, ai, health_bar=True):
    return {"name": name, "tag": "Enemy", "components": [
        {"type": "CapsuleCollider", "center": [0, 1, 0]},
        {"type": "HealthController", "maxHealth": 100, "onDead": [
            {"target": "/", "component": "EnemyWrapperScript", "op": "DropEnemyGun"}]},
        {"type": "AIShooter", **ai},
        {"type": "NavAgent", "speed": ai.get("moveSpeed", 3), "radius": 0.4},
        {"type": "AIWeaponHandler"},
        {"type": "TPS_EnemyHandlerScript", "isSolo": True, "hCanvas": "/HB", "coinEffect": "/Coin",
         "enemyHealthBar": "/HB/Bar", "heads": ["/Heads/A", "/Heads/B"], "smokes": ["/Smoke/A", "/Smoke/B"]},
        {"type": "EnemyWrapperScript", "HBCanvas": "/HB", "hBar": "/HB/Bar", "Enemy": "/", "enemyWeapon": "/Gun"},
    ], "children": [
        {"name": "Head", "tag": "Enemy", "position": [0, 2.25, 0],
         "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "EnemyHeadshot"}]},
        {"name": "Heads", "children": [{"name": "A", "shown": False}, {"name": "B", "shown": False}]},
        {"name": "HB", "components": [{"type": "LookAtPlayerScript", "HB": "/HB"}],
         "children": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": 1}]}]},
        {"name": "Coin", "shown": False},
        {"name": "Gun", "position": [0.4, 1.2, 0.4], "components": [
            {"type": "BoxCollider", "size": [0.1, 0.2, 0.6]}, {"type": "Rigidbody", "isKinematic": True}]},
        {"name": "Smoke", "children": [{"name": "A", "shown": False}, {"name": "B", "shown": False}]},
    ]}


def templates():
    base = dict(fireInterval=1.5, firstShotDelay=1.0, stopDistance=10, attackRange=30, moveSpeed=3)
    out = {
        "Arena_Enemy_Pistol": enemy("Arena_Enemy_Pistol", {**base, "damage": 3}),
        "Arena_Enemy_Shotgun": enemy("Arena_Enemy_Shotgun", {**base, "damage": 5, "fireInterval": 2.0,
                                                             "stopDistance": 6, "attackRange": 15}),
        "Arena_Enemy_Assault": enemy("Arena_Enemy_Assault", {**base, "damage": 2, "fireInterval": 0.6}),
        "Arena_Enemy_Boss": enemy("Arena_Enemy_Boss", {**base, "damage": 6, "fireInterval": 1.2,
                                                       "moveSpeed": 2}),
        "Arena_Enemy_Rifle": enemy("Arena_Enemy_Rifle", {**base, "damage": 4, "fireInterval": 2.5,
                                                         "stopDistance": 18, "attackRange": 45}),
        "Arena_FloatingText": {"name": "Arena_FloatingText", "components": [
            {"type": "FloatingText", "animator": "/", "damageText": "/"},
            {"type": "Text"},
            {"type": "Animator", "defaultState": "Rise", "states": {"Rise": {"length": 1.0}}}]},
    }
    return out


def files():
    out = {DATA / "scenes" / f"Arena_{n}.json": arena(n) for n in range(1, 8)}
    for name, t in templates().items():
        out[DATA / "templates" / f"{name}.json"] = t
    return {p: json.dumps(v, indent=1) + "\n" for p, v in out.items()}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, content in files().items():
        old = path.read_text() if path.exists() else None
        if old == content:
            continue
        if check:
            stale.append(path.relative_to(ROOT))
        else:
            path.write_text(content)
            print(f"wrote {path.relative_to(ROOT)}")
    if stale:
        print("out of date (run tools/scenegen/arenas.py): " + ", ".join(map(str, stale)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
