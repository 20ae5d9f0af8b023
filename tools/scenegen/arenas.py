#!/usr/bin/env python3
"""Writes the arena scenes (data/scenes/Arena_1.json ...) and the arena templates (data/templates/Arena_*).

The arenas share one frame (router, loader, HUD, screens, player, match UI, match manager); what differs
is the layout each shows: enemy waves over spawn points, or designed levels with placed spawners and
triggers. Which arena has which layout, and the level table the designed layouts follow, are in
tools/scenegen/arena_levels.json (see shooter.py). Edit, run, then `moxie check`:

    tools/scenegen/arenas.py            # rewrites the files
    tools/scenegen/arenas.py --check    # exit 1 when a file differs from what this script writes
"""
import math
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the generators

import ads
import arena_tutorial
import scenegen as sg
import shooter
from scenegen import obj, component, call, event, label, button, image, text, animator, state, pos, template

SPAWN_POINT_LAYER = 19
ENEMY_LAYER = 9    # the crosshair turns red over it
AIM_MASK = (1 << 0) | (1 << ENEMY_LAYER)  # what the crosshair's ray meets: the ground, cover and enemies


def ui(op, *args):
    return call("/UI", "UIManagerScript", op, *args)


def dance(op):
    return call("/Player", "PlayerDanceAnimationHandlerScript", op)


def slider(name, value, *calls):
    return sg.slider(name, value, *calls, lo=0, hi=1)


def restart_button():
    return button("BtnRestart", "Restart", ui("TriggerNormalClick"), ui("BtnOnRestartClick"))


def menu_button():
    return button("BtnMenu", "Main Menu", ui("TriggerBackOnClick"), ui("BtnOnMainClick", "MM"))


def dance_button(**fields):
    return button("BtnDance", "Dance", dance("SetRandomAnimationState"), dance("DisableIK"), **fields)


# ---- the shared frame ---------------------------------------------------------------------------------

def result_texts():
    return [label("H"), label("K"), label("C", "0"), label("T")]


def kill_feed():
    slots = [obj(f"Slot{i}", children=[label("By"), label("Person"), obj("Gun", image())], shown=False)
             for i in range(3)]
    return obj("KillFeed", component(
        "KillGuiHandler",
        killHolder=[f"./Slot{i}" for i in range(3)],
        killBy=[f"./Slot{i}/By" for i in range(3)],
        killPerson=[f"./Slot{i}/Person" for i in range(3)],
        gunsVectorImage=[f"./Slot{i}/Gun" for i in range(3)],
        gunsVector=["gun_pistol", "gun_shotgun", "gun_assault", "gun_rifle"],
    ), children=slots)


def squad_hud():
    """The squad match's HUD (the match UI's TDMPlayerUI), shown by the squad manager when the match starts:
    the scores, the match clock, the kill feed (squad kills only; out of the other HUD elements, which the
    player's death hides), the respawn count-down (shown by the player's death) and the points pop-up
    (shown and raised by the player's kills)."""
    here = "/Canvas/SquadUI"
    return obj("SquadUI", children=[
        label("TeamAScore", "0"),
        label("TeamBScore", "0"),
        obj("Clock", text(), component("TDMTimeHandlerScript", timerText=f"{here}/Clock",
                                       TDMCompletaionScreen="/Canvas/TDMResults")),
        kill_feed(),
        obj("Respawn", component("TDMPlayerSpawnHandler", timerText="./Count"),
            children=[label("Title", "Respawning in"), label("Count")], shown=False),
        obj("Points", text(), component("TDMKillCalcScipt", damagePointTM=f"{here}/Points"), shown=False),
    ], shown=False)


TEAM_SLOTS = 4  # rows of each team on the squad results screen


def squad_results():
    def team(side):
        rows = [obj(f"Row{i}", children=[obj("Flag", image()), label("Name"), label("Kills"), label("Deaths")],
                    shown=False) for i in range(TEAM_SLOTS)]
        return obj(f"Team{side}", children=[label("Total", "0"), *rows])

    def rows(side, part):
        return [f"./Team{side}/Row{i}{part}" for i in range(TEAM_SLOTS)]

    return obj("TDMResults", component(
        "TDMVictoryDefeatScript",
        taG="./Banner", tagsSprites=["tdm_win", "tdm_loss", "tdm_draw"], dtmManager="/Squad",
        TeamAListHolder=rows("A", ""), TeamBListHolder=rows("B", ""),
        teamAtotalKills="./TeamA/Total", teamBtotalKills="./TeamB/Total",
        teamAPlayersName=rows("A", "/Name"), teamAPlayerskill=rows("A", "/Kills"),
        teamAPlayersDeaths=rows("A", "/Deaths"), TeamAPlayerFlags=rows("A", "/Flag"),
        teamBPlayersName=rows("B", "/Name"), teamBPlayerskill=rows("B", "/Kills"),
        teamBPlayersDeaths=rows("B", "/Deaths"), TeamBPlayerFlags=rows("B", "/Flag"),
        objToDisable=["/Canvas/PlayerUI", "/Canvas/Controls", "/Canvas/SquadUI", "/Canvas/OtherUI"],
        timer="./Timer",
        topKillerFlag="./TopKiller/Flag", topKillerName="./TopKiller/Name", topKillerKills="./TopKiller/Kills",
    ), children=[
        obj("Banner", image()),
        team("A"), team("B"),
        obj("TopKiller", children=[label("Title", "Top Killer"), obj("Flag", image()), label("Name"),
                                   label("Kills")]),
        label("Timer"),
        button("BtnNext", "Next Match", call("/Canvas/TDMResults", "TDMVictoryDefeatScript", "BtnNextTDMMatch")),
    ], shown=False)


def canvas(n):
    return obj("Canvas", component("Canvas"), tag="MainCanvas", children=[
        label("Title", f"Arena {n}"),
        obj("Clock", text(), component("TimeCalculatorScript", timerText="/Canvas/Clock")),
        obj("SoloUI", children=[
            label("LevelLabel"),
            obj("Counter", text("0/0"), animator()),
        ]),
        obj("OtherUI", children=[
            label("Cash", "0"),
        ]),
        squad_hud(),
        obj("PlayerUI", children=[
            obj("Health", image(fillAmount=1),
                component("HealthBar", health="/Player", bar="/Canvas/PlayerUI/Health")),
            button("BtnFire", "Fire", call("/Player", "CharacterMotor", "Fire")),
            button("BtnPause", "Pause", ui("TriggerScreenWithoutDelay", 0)),
            dance_button(shown=False),
            *loadout_hud(),
        ]),
        obj("Controls", children=[obj("Joystick"), button("BtnRun", "RUN")]),
        obj("Headshot", text("Headshot!"), component("AutoDisabler", time=2, isHeadshotAnim=True),
            animator("Pop", {"Pop": state(0.5, event(0, "/TimeManager", "TimeManagerScript", "DoSlowMotion"))}),
            shown=False),
        obj("Popup", children=[label("Message")], shown=False),
        obj("Popups"),
        obj("DieEffect", component("ColorFilter", enabled=False, color=[0.6, 0, 0, 1])),
        obj("Pause", ads.medium_banner_while_shown(), children=[
            label("Title", "Paused"),
            button("BtnResume", "Resume", ui("TriggerNormalClick"), ui("BtnOnResumeClick")),
            restart_button(),
            menu_button(),
            slider("Sensitivity", 1, ui("ToSetPLayerSensitivity")),
            slider("Music", 1, call("/GM", "GameManagerScript", "SetMusic", "/Canvas/Pause/Music")),
            slider("Effects", 1, call("/GM", "GameManagerScript", "SetSound", "/Canvas/Pause/Effects")),
            obj("BtnSound", sg.on_click(ui("OnSoundClick", True)), text("Sound"), image("sound_on")),
            obj("BtnAutoFire", sg.on_click(ui("OnAutoFireClick")), text("Auto Fire"), image("autofire_off")),
        ], shown=False),
        obj("Complete", component(
            "MissionCompleteHandlerScript",
            headshotTM="./H", totalKillTM="./K", achievedCoinsTM="./C", TimeTag="./T",
            btnNext="./Next", stars=["./S0", "./S1", "./S2"],
            healthBar="/Canvas/PlayerUI/Health",
            objToDisableOnStart=["/Canvas/PlayerUI", "/Canvas/Controls"],
        ),
            ads.interstitial_when_shown(),
            children=[label("Title", "Mission Complete"), *result_texts(), level_reward(),
                      button("Next", "Next", ui("TriggerNextOnClick"), ui("BtnOnNextClick")),
                      restart_button(),
                      menu_button(),
                      dance_button(),
                      button("BtnRate", "Rate Us", ui("TriggerNormalClick"), ui("BtnOnRateUSClick")),
                      *[obj(f"S{i}", shown=False) for i in range(3)]], shown=False),
        obj("Failed", component(
            "MissionFailedHandlerScript",
            headshotTM="./H", totalKillTM="./K", achievedCoinsTM="./C", timerTag="./T",
        ), ads.interstitial_when_shown(), children=[label("Title", "Mission Failed"), *result_texts(), restart_button(), menu_button()],
            shown=False),
        squad_results(),
        weapon_shop(),
        *([pickup_hud()] if shooter.ARENAS[n - 1]["layout"] == "Designed" else []),
    ])


# The item bundles of the level reward: grenades and med kits.
REWARD_BUNDLES = ["2 Grenades", "2 Med Kits", "1 Grenade + 1 Med Kit", "2 Grenades", "2 Med Kits"]


def level_reward():
    """The completion screen's reward step: the level gate decides, as the screen opens, whether the reward
    panel (a random item bundle, granted as it opens) comes first or the stars come out at once; claiming
    hides the panel and brings the stars out."""
    here = "/Canvas/Complete/Reward"
    bundles = [obj(f"B{i}", text(t), shown=False) for i, t in enumerate(REWARD_BUNDLES)]
    return obj("Reward", component("RewardManagerScript", rewardPanel="./Panel",
                                   missionCompleteScript="/Canvas/Complete"), children=[
        obj("Panel", component("RewardHandlerScript", rewardItems=[f"./Bundles/B{i}" for i in range(len(bundles))],
                               rewadText="./Text", rewardItemText=REWARD_BUNDLES),
            children=[label("Title", "Level Reward"), obj("Bundles", children=bundles), label("Text", ""),
                      button("BtnClaim", "Claim", call(here, "RewardManagerScript", "BtnOnClaimClick"),
                             sg.set_shown(f"{here}/Panel", False))],
            shown=False),
    ])


# ---- the player's loadout: weapons, crosshairs, grenades, med kits, the in-match shop ---------------------

HUD = "/Canvas/PlayerUI"
SHOP = "/Canvas/Shop"
PET_SPOTS = [(-1.5, -11), (1.5, -11), (0, -12)]


def weapon_slot_name(i):
    return f"W{i}"


def crosshairs():
    """One crosshair per weapon: child 0 the idle one (its animation takes "isRun"), child 1 the firing one."""
    def crosshair(i):
        return obj(weapon_slot_name(i), children=[
            obj("Idle", image("crosshair_idle"), animator("Idle", {"Idle": state(1.0, loop=True)},
                                                          bools={"isRun": False})),
            obj("Fire", image("crosshair_fire"), shown=False),
        ], shown=False)
    return obj("CrossHairs", children=[crosshair(i) for i in range(len(shooter.WEAPONS))])


def loadout_hud():
    """The player's HUD parts of the loadout: crosshairs, the grenade and med kit buttons, the weapon
    inventory (a button per owned weapon), its sliding panel and the shop's button."""
    here = f"{HUD}/Grenade"
    grenade = obj("Grenade", component("GrenadeHandlerScript", btnGrenade="./BtnGrenade", filler="./Filler",
                                       grenadeCounterTM="./Count", grenadeBlocker="./Blocker"),
                  children=[
                      button("BtnGrenade", "Grenade", call(here, "GrenadeHandlerScript", "OnGrenadeClick"),
                             call("/Player", "GrenadeThrower", "Throw")),
                      obj("Filler", image(fillAmount=1)),
                      label("Count", "3"),
                      obj("Blocker", image(), shown=False),
                  ])
    counter = obj("GrenadeCount", text("3/3"), component("GrenadeCounterLabel", label=f"{HUD}/GrenadeCount", hint=f"{HUD}/GrenadeHint"))
    hint = obj("GrenadeHint", text("Tap the grenade to throw it"), component("AutoDisabler", time=3), shown=False)
    medkit = obj("MedKit", component("MediKitHandlerScript", mediKitText="./Count", healthHandler="/Player",
                                     healthIsFull="./Full"),
                 children=[
                     button("BtnMedKit", "Med Kit", call(f"{HUD}/MedKit", "MediKitHandlerScript", "UseMediKit")),
                     label("Count", "0"),
                     obj("Full", text("Health is full"), component("AutoDisabler", time=2), shown=False),
                 ])
    n = len(shooter.WEAPONS)
    inventory = obj("Inventory", component(
        "InGameInventoryHandlerScript",
        weaponTags=[w["key"] for w in shooter.WEAPONS],
        weaponsLock=[f"./{weapon_slot_name(i)}/Lock" for i in range(n)],
        btnWeapons=[f"./{weapon_slot_name(i)}" for i in range(n)],
        playerHandlerScript="/Player", countTM=f"{HUD}/Coins", dontCash=f"{HUD}/DontCash"),
        children=[obj(weapon_slot_name(i),
                      sg.on_click(call(f"{HUD}/Inventory", "InGameInventoryHandlerScript", "OnWeaponClick", i),
                                  interactable=False),
                      text(w["name"]), children=[obj("Lock", image())])
                  for i, w in enumerate(shooter.WEAPONS)])
    slide = obj("Slide", component("InGameINventoryHandler", resetPos=f"{HUD}/SlideRest", btns=["./BtnHide"]),
                children=[button("BtnHide", "Hide", call(f"{HUD}/Slide", "InGameINventoryHandler", "DisableScreen"))],
                shown=False)
    return [crosshairs(), grenade, counter, hint, medkit, inventory,
            obj("SlideRest"), slide,
            button("BtnSlide", "Weapons", call(f"{HUD}/Slide", "InGameINventoryHandler", "EnableScreen")),
            label("Coins", "0"),
            obj("DontCash", text("Not enough coins"), shown=False),
            button("BtnShop", "Shop", sg.set_shown(SHOP, True))]


SHOP_CALLS = {"pistols": "EquipPistolWeapon", "rifles": "EquipRifleWeapon", "SMGs": "EquipSMGWeapon",
              "shotguns": "EquipShotgunWeapon", "snipers": "EquipSniperWeapon", "RPGs": "EquipRPGWeapon"}
# The shop's per-type fields: ownership keys, buttons, lock marks, prices, match weapon ids, equipped icons.
SHOP_FIELDS = {
    "pistols": ("pistolsTag", "btnPistols", "pistolsLock", "pistolsAmount", "pistolInGameID", "pistolsSprites"),
    "rifles": ("riflesTag", "btnRifles", "riflesLock", "riflesAmount", "rifleInGameID", "riflesSprites"),
    "SMGs": ("smgsTag", "btnSMG", "SMGLock", "smgsAmount", "smgInGameID", "smgSprites"),
    "shotguns": ("shotgunsTag", "btnShotguns", "shotgunLock", "shotgunsAmount", "shotgunInGameID", "shotgunSprites"),
    "snipers": ("snipersTag", "btnSnipers", "sniperLock", "snipersAmount", "sniperInGameID", "snipersSprites"),
    "RPGs": ("rpgsTag", "btnRPG", "rpgLock", "rpgAmount", "rpgInGameID", "rpgsSprites"),
}
SHOP_PAGE_NAMES = ["Pistols", "Rifles", "SMGs", "Shotguns", "Snipers", "RPGs"]


def weapon_shop():
    """The in-match weapon shop: a page per weapon type, each weapon a button that buys it, then equips it."""
    fields = {}
    pages = []
    for t, page in zip(shooter.WEAPON_TYPES, SHOP_PAGE_NAMES):
        ids = shooter.weapons_of(t)
        tags, btns, locks, amounts, game_ids, icons = SHOP_FIELDS[t]
        path = f"./Pages/{page}"
        fields[tags] = [shooter.WEAPONS[i]["key"] for i in ids]
        fields[btns] = [f"{path}/{weapon_slot_name(i)}" for i in ids]
        fields[locks] = [f"{path}/{weapon_slot_name(i)}/Lock" for i in ids]
        fields[amounts] = [shooter.WEAPONS[i]["price"] for i in ids]
        fields[game_ids] = ids
        fields[icons] = [f"{path}/{weapon_slot_name(i)}/Equipped" for i in ids]
        pages.append(obj(page, animator("Idle", {"Idle": state(1.0, loop=True)}, bools={"isOn": False}),
                         children=[obj(weapon_slot_name(i),
                                       sg.on_click(call(SHOP, "InGAmeWeaponSelectionHandler", SHOP_CALLS[t], k)),
                                       text(shooter.WEAPONS[i]["name"]),
                                       children=[label("Price", str(shooter.WEAPONS[i]["price"])),
                                                 obj("Lock", image()), obj("Equipped", image(), shown=False)])
                                   for k, i in enumerate(ids)], shown=False))
    return obj("Shop", component(
        "InGAmeWeaponSelectionHandler",
        weaponScreens=[f"./Pages/{p}" for p in SHOP_PAGE_NAMES], listNames=SHOP_PAGE_NAMES,
        listNameTM="./ListName", coinsTM="./Coins",
        NotEnoughCashScreen="./NotEnoughCash", btnExit="./BtnExit",
        btnNotEnoughCashBAck="./NotEnoughCash/BtnBack", btnAdOn="./BtnAdOn",
        pistolHandler=f"{HUD}/Slide", **fields),
        children=[
            label("ListName"), label("Coins", "0"),
            obj("Pages", children=pages),
            button("BtnNext", "Next", call(SHOP, "InGAmeWeaponSelectionHandler", "BtnOnNextClick")),
            button("BtnBack", "Back", call(SHOP, "InGAmeWeaponSelectionHandler", "BtnOnBackClick")),
            button("BtnExit", "Exit", sg.set_shown(SHOP, False)),
            button("BtnAdOn", "Free Coins"),
            obj("NotEnoughCash", children=[
                label("Message", "You don't have enough coins"),
                button("BtnBack", "OK", sg.set_shown(f"{SHOP}/NotEnoughCash", False),
                       sg.set_shown(f"{SHOP}/BtnExit", True), sg.set_shown(f"{SHOP}/BtnAdOn", True))],
                shown=False),
        ], shown=False)


def player_loadout():
    """The player's parts of the loadout: its add-ons per character, its body, its weapons and its aim."""
    # The sniper's scope comes with it: while the sniper is in hand the scope camera is the one in use.
    def scope(w):
        return [obj("Scope", component("SniperScopeHandler", TPSCamera="/MainCamera"))] if w["type"] == "snipers" else []
    weapons = [obj(weapon_slot_name(i), component("Weapon", **shooter.match_weapon(w)),
                   shown=i == shooter.START_WEAPON, children=scope(w))
               for i, w in enumerate(shooter.WEAPONS)]
    return [
        obj("AddOns", children=[obj(c["name"], shown=False) for c in shooter.CHARACTERS]),
        obj("Body", component("Renderer", materials=["character_base", shooter.character_material(0)])),
        obj("Weapons", children=weapons),
        obj("Aim", component("TPSCrossHairHandler",
                             crossHairs=[f"{HUD}/CrossHairs/{weapon_slot_name(i)}" for i in range(len(shooter.WEAPONS))],
                             weaponsIdleCrossHairStates=["crosshair_idle"] * len(shooter.WEAPONS),
                             weaponsEnemyCrossHairStates=["crosshair_enemy"] * len(shooter.WEAPONS),
                             mask=AIM_MASK, range=100),
            position=[0, 1.5, 0.6]),
    ]


def pet():
    """The companion: shown by the player's handler when a companion is selected, dressed by itself."""
    return [
        obj("Pet", component("Renderer", materials=["pet_default"]),
            component("PetCompanionHandlerScript", foxMesh="/Pet",
                      foxMat=[shooter.pet_material(i) for i in range(shooter.PET_LOOKS)],
                      petPos=[f"/PetSpots/S{i}" for i in range(len(PET_SPOTS))]),
            tag="Pet", shown=False),
        obj("PetSpots", children=[obj(f"S{i}", position=[x, 0, z]) for i, (x, z) in enumerate(PET_SPOTS)]),
        # The menu's choices go on the player once the scene has started.
        obj("Dresser", animator("Dress", {"Dress": state(0.1,
                                                        event(0, "/Player", "TPS_PlayerHandlerScript", "ReDressPlayer"),
                                                        event(0, "/Player", "TPS_PlayerHandlerScript", "ToSetCompanion"))})),
    ]


def player():
    dances = ["Dance_0", "Dance_1", "Dance_2"]
    lengths = [4.0, 5.5, 3.5]
    states = {"Idle": state(1.0, loop=True),
              "Victory": state(2.5, event(2.4, "/Player", "PlayerDanceAnimationHandlerScript",
                                          "TriggerMissionCompleteScreen"))}
    for d, n in zip(dances, lengths):
        states[d] = state(n)
    return obj("Player",
               component("CapsuleCollider", center=[0, 1, 0]),
               # Kinematic, so that the level's trigger volumes see the player.
               component("Rigidbody", isKinematic=True, useGravity=False),
               # The respawn count-down and the points pop-up are squad HUD parts: hidden with it outside
               # squad matches, where these calls change nothing.
               component("HealthController", maxHealth=100, onDead=[
                   sg.set_shown("/Dead", True),
                   call("/Dead", "PlayerDyingHandlerScript", "TriggerMissionFailedScreen"),
                   call("/Dead", "PlayerDyingHandlerScript", "HideOtherUI"),
                   sg.set_shown("/Canvas/SquadUI/Respawn", True)]),
               component("CharacterMotor", healButton=f"{HUD}/MedKit/BtnMedKit",
                         grenadeButton=f"{HUD}/Grenade/BtnGrenade", onKill=[
                   call("/Canvas/SquadUI/Points", "TDMKillCalcScipt", "InCreaseDamagepoint"),
                   sg.set_shown("/Canvas/SquadUI/Points", True)]),
               component("WeaponHandler"),
               component("EquipSlots", slots=[f"/Player/Weapons/{weapon_slot_name(i)}" for i in range(len(shooter.WEAPONS))],
                         current=shooter.START_WEAPON),
               component("GrenadeThrower", counter="/Canvas/PlayerUI/GrenadeCount"),
               component("TPS_PlayerHandlerScript", weaponSwitcherManager="/Player", playerbody="/Player/Body",
                         playerBodyMat=[shooter.character_material(i) for i in range(len(shooter.CHARACTERS))],
                         MoxieAddOn=[f"/Player/AddOns/{c['name']}" for c in shooter.CHARACTERS],
                         foxModel="/Pet", foxPos=[f"/PetSpots/S{i}" for i in range(len(PET_SPOTS))],
                         btnRun="/Canvas/Controls/BtnRun"),
               animator("Idle", states),
               component("GenericAction"),
               component("PlayerDanceAnimationHandlerScript",
                         playerAnimation="/Player", shooterManager="/Player",
                         animationsStatsName=dances, animationLength=lengths,
                         UIToBeDisable=["/Canvas/PlayerUI", "/Canvas/Controls"]),
               tag="Player", position=[0, 0, -10], children=player_loadout())


def match_ui():
    return obj("UI", component(
        "UIManagerScript",
        Screens=["/Canvas/Pause", "/Canvas/Complete", "/Canvas/Failed"],
        playerUI=["/Canvas/PlayerUI"],
        controllerUI=["/Canvas/Controls"],
        otherUI=["/Canvas/OtherUI"],
        soloModeUI=["/Canvas/SoloUI"],
        TDMPlayerUI=["/Canvas/SquadUI"],
        playerJoyStick=["/Canvas/Controls/Joystick"],
        popupDialog="/Canvas/Popup",
        popupText="/Canvas/Popup/Message",
        popupStayTime=3,
        sensitivityHandler="/Canvas/Pause/Sensitivity",
        tpsCamera="/MainCamera",
        onOffSprites=["sound_off", "sound_on"],
        btnIsMusic="/Canvas/Pause/BtnSound",
        autoFireSprites=["autofire_off", "autofire_on"],
        btnAutoFireImage="/Canvas/Pause/BtnAutoFire",
        touchControlLayer="/Canvas/Controls",
        rateUsLink="https://store.example/moxie",
        btnDance="/Canvas/PlayerUI/BtnDance",
        headshot="/Canvas/Headshot",
        dieEffect="/Canvas/DieEffect",
    ))


def manager(layout):
    return obj("GM", component(
        "GameManagerScript",
        Enemies=[template(t) for t in ENEMIES],
        player="/Player",
        FPSPlayerData=["/Canvas/Controls", "/MainCamera"],
        playerHandler="/Player",
        # Indexed by the level's arena (envID): every arena scene holds only its own layout.
        levelPlacementHolder=[layout] * len(shooter.ARENAS),
        TDMEnvDataHolde=["/SquadArena"] * len(shooter.ARENAS),
        TDMManager="/Squad",
        headshot="/Canvas/Headshot",
        enemiesCounter="/Canvas/SoloUI/Counter",
        levelsCounters="/Canvas/SoloUI/LevelLabel",
        InGameCashCounter="/Canvas/OtherUI/Cash",
        weaponPickHolder="/WeaponPick",
        weaponPickUp="/WeaponPick/Pickup",
        parentPopupTransform="/Canvas/Popups",
    ))


def ground(cover):
    """The arena floor: a walkable grid for the bots, with the cover pieces cut out of it and standing on it
    as solid boxes (they stop shots too)."""
    return obj("Ground", component("NavSurface", cellSize=1, min=[-40, 0, -40], max=[40, 0, 40],
                                   blocked=[{"center": c, "size": [w, 2, d]} for c, w, d in cover]),
               component("BoxCollider", size=[80, 1, 80], center=[0, -0.5, 0]),
               children=[obj(f"Cover{i}", component("BoxCollider", size=[w, 2, d]), position=[c[0], 1, c[2]])
                         for i, (c, w, d) in enumerate(cover)])


# ---- layouts --------------------------------------------------------------------------------------------

def spawn_point(name, p):
    return obj(name, component("SphereCollider", radius=0.5, isTrigger=True), layer=SPAWN_POINT_LAYER,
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
        obj("Solo", component("SoloModeHandlerScript", PSpawnHolder="../PSpawn", SSpawnHolder="../SSpawn")),
        obj("Detector", component("EnemySpawningPointDetector", radius=50), position=at(0, 4)),
        obj("PSpawn", children=[obj(f"P{i}", position=at(x, z)) for i, (x, z) in
                                enumerate([(0, -10), (5, -11), (-5, -11)])]),
        obj("SpawnPoints", children=[spawn_point(f"SP{i}", at(x, z)) for i, (x, z) in enumerate(near)]
            + [spawn_point("Far", at(0, 90))]),
        obj("SSpawn", children=[obj(f"S{i}", position=at(x, z)) for i, (x, z) in
                                enumerate([(0, 12), (-6, 14), (6, 14)])]),
    ], shown=False)


def victory_cue():
    """Shown on the last kill: the player strikes the victory pose, whose end opens the completion screen."""
    return obj("Victory", animator("Cue", {"Cue": state(0.1, event(0, "/Player", "PlayerDanceAnimationHandlerScript",
                                                                   "TriggerVictoryAnimation"))}), shown=False)


def spawner(name, p, **fields):
    return obj(name, component("EnemySpawner", **fields), position=p)


def start_zone(p, *components):
    return obj("StartZone", component("BoxCollider", size=[6, 3, 6], isTrigger=True), *components, position=p)


# The designed layouts, by name (arena_levels.json's "designed_layouts" picks one per level type): how many
# enemies the level counts, its level handler's fields, and its objects.
DESIGNED = {
    # Four enemies: two at once, two more as the kills come in.
    "Compound": dict(count=4, handler={"fpsPlayerPos": "./Start", "enemiesDelay": 2,
                                       "objEnableOnStart": ["./Gate"], "objToEnableOnAllKills": ["./Victory"]},
                     children=lambda: [
        obj("Start", position=[0, 0, -8]),
        start_zone([0, 1, -8],
                   component("TriggerPopUpOnEnterScript", message="Clear the compound!",
                             objToEnable="../Alarm", objToDisable="../Hint"),
                   component("ObjectEnableOnEnterScript", objectToEnable=["../Floodlights"])),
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
    ]),
    # Five enemies: riflemen first, the boss after three kills.
    "Nest": dict(count=5, handler={"fpsPlayerPos": "./Start", "enemiesDelay": 3,
                                   "objToEnableOnAllKills": ["./Victory"]},
                 children=lambda: [
        obj("Start", position=[0, 0, -12]),
        start_zone([0, 1, -12],
                   component("TriggerPopUpOnEnterScript", message="Snipers on the roofs!"),
                   component("DisableObjOnEnterScript")),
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
    ]),
    # Three enemies and a bomb to pick up: the level ends once both are done.
    "Depot": dict(count=3, objective=True,
                  # No victory pose on the last kill: the placement manager ends the level once the bomb is
                  # collected too.
                  handler={"fpsPlayerPos": "./Start", "enemiesDelay": 2},
                  children=lambda: [
        obj("Start", position=[0, 0, -8]),
        bomb_pick([6, 0, 2]),
        obj("Enemies", tag="EnemyContainer", children=[obj("Wave", children=[
            spawner("Gate", [0, 0, 14], isPistol=True, spawnTime=1),
            spawner("Crates", [-8, 0, 12], isAssault=True, spawnTime=2),
            spawner("Office", [8, 0, 16], isRifle=True, isKillBaseEnabler=True, spawnAfterNoOfKills=2,
                    spawnTime=0.5),
        ], shown=False)]),
    ]),
}

PICKUP_HUD = "/Canvas/PickUp"


def bomb_pick(at):
    """The hold-to-pick objective: in its volume the hold button and gauge show; a full gauge reaches the
    objective of the designed level being played."""
    return obj("Bomb", component("BoxCollider", size=[3, 3, 3], isTrigger=True),
               component("PlayerPickUpItemScript", objToPick="./Crate", filler=f"{PICKUP_HUD}/Gauge",
                         btnPressButton=f"{PICKUP_HUD}/BtnHold", effect="./Glow", bombIcon=f"{PICKUP_HUD}/BombIcon",
                         messageOnPickup="Bomb collected! Clear the depot.", levelID=-1),
               children=[obj("Crate", shown=False), obj("Glow")], tag="Pickup", position=at)


def pickup_hud():
    here = "/Layouts/Designed/Depot/Bomb"
    return obj("PickUp", children=[
        obj("BtnHold", text("HOLD"), component("PointerTarget",
                                                onPointerDown=[call(here, "PlayerPickUpItemScript", "OnButtonDown")],
                                                onPointerUp=[call(here, "PlayerPickUpItemScript", "OnButtonUp")]),
            shown=False),
        obj("Gauge", image(fillAmount=0), shown=False),
        obj("BombIcon", image(), shown=False),
    ])


def designed_levels():
    """Designed levels: the placement manager shows one layout per level; the layouts place spawners
    and triggers."""
    kinds = [shooter.DESIGNED_LAYOUTS[lv["levelType"]] for lv in shooter.LEVELS]
    unknown = sorted(set(kinds) - set(DESIGNED))
    if unknown:
        sg.fail(f"tools/scenegen/{shooter.TABLE}: /designed_layouts: no designed layout named "
                f"{', '.join(unknown)} in arenas.py (known: {', '.join(DESIGNED)})")
    children = [obj("Placement", component(
        "LevelPlacemenetManager",
        levels=[f"../{k}" for k in kinds],
        EnemiesInLevel=[DESIGNED[k]["count"] for k in kinds],
        # A level with a pick-up objective is reached when the pick is made; the others once their enemies
        # are dead.
        isKillBAse=[not DESIGNED[k].get("objective", False) for k in kinds],
    ))]
    for name, plan in DESIGNED.items():
        children.append(obj(name, component("LevelHandlerScript", **plan["handler"]), children=plan["children"](),
                            shown=False))
    return obj("Designed", children=children, shown=False)


# ---- the squad match ------------------------------------------------------------------------------------

# The squad bots' templates, by team: team A's members are the player's mates (the player is member 1, so
# they are 0, 2 and 3), team B's are 0 to 3.
TEAM_A_MEMBERS = [0, 2, 3]
TEAM_B_MEMBERS = [0, 1, 2, 3]


def team_a_template(member):
    return f"Arena_TeamA_{member}"


def team_b_template(member):
    return f"Arena_TeamB_{member}"


def squad_manager():
    """The squad match objects (the match manager's TDMManager), shown only in a squad match: the members'
    records, the scores and the respawns. The respawn lists are by member index, so team A's has no
    template at the player's index 1."""
    return obj("Squad", component(
        "DTMManagerScript",
        OwnPlayer="/Player",
        objToDisable=["/Canvas/SoloUI", "/Canvas/Clock"],
        objToEnable=["/Canvas/SquadUI"],
        TDMEnemies=[template(team_b_template(m)) for m in TEAM_B_MEMBERS],
        companionMembers=[template(team_a_template(m)) if m in TEAM_A_MEMBERS else None for m in range(4)],
        teamAT="/Canvas/SquadUI/TeamAScore",
        teamBT="/Canvas/SquadUI/TeamBScore",
        TDMCompletaionScreen="/Canvas/TDMResults",
    ), shown=False)


def squad_arena(at):
    """The arena's squad data (the match manager's TDMEnvDataHolde entry): both teams' spawn points, team A
    on the player's side and team B across the arena, and the bots each side starts with. As it shows, the
    player gets the 500 health the squad HUD counts from (each respawn refills to that too)."""
    team_a = [(-6, -13), (-2, -14), (2, -14), (6, -13)]
    team_b = [(-8, 16), (-3, 18), (3, 18), (8, 16)]
    return obj("SquadArena",
               component("TDMGamePlayHnadlerScript",
                         teamAPlayerPos=[f"./TeamA/A{i}" for i in range(len(team_a))],
                         teamBPlayerPos=[f"./TeamB/B{i}" for i in range(len(team_b))],
                         playerCompanion=[template(team_a_template(m)) for m in TEAM_A_MEMBERS],
                         teamBCompanion=[template(team_b_template(m)) for m in TEAM_B_MEMBERS]),
               animator("Start", {"Start": state(0.1, event(0, "/Player", "HealthController", "SetHealth", 500))}),
               children=[
                   obj("TeamA", children=[obj(f"A{i}", position=at(x, z)) for i, (x, z) in enumerate(team_a)]),
                   obj("TeamB", children=[obj(f"B{i}", position=at(x, z)) for i, (x, z) in enumerate(team_b)]),
               ], shown=False)


# ---- scenes ---------------------------------------------------------------------------------------------

def arena(n):
    if shooter.ARENAS[n - 1]["layout"] == "Designed":
        layout, path = designed_levels(), "/Layouts/Designed"
        cover = [([-14, 0, 4], 2, 8), ([14, 0, 4], 2, 8)]

        def at(x, z):  # the designed levels' cover stands where their plan puts it, unturned
            return pos(x, 0, z)
    else:
        layout, path = waves_layout(n), "/Layouts/Waves"
        cover = [(turned(n, x, z), 2, 2) for x, z in [(-15, 2), (15, 2)]]

        def at(x, z):
            return turned(n, x, z)
    return sg.scene(
        shooter.arena_scene(n),
        shooter.sound(),
        shooter.ads(),
        shooter.loader(),
        obj("Listener", component("AudioListener")),
        obj("MainCamera", component("Camera"), component("ThirdPersonCamera"), tag="MainCamera",
            position=[0, 3, -14]),
        obj("SniperCam", component("Camera", enabled=False, fieldOfView=20), tag="SniperCam", position=[0, 1.6, -10]),
        canvas(n),
        player(),
        *(arena_tutorial.objects() if n == arena_tutorial.demo_arena() else []),
        obj("Dead", component("PlayerDyingHandlerScript"), shown=False),
        *pet(),
        match_ui(),
        obj("TimeManager", component("TimeManagerScript", UIM="/UI", player="/Player", isTime=True)),
        obj("FloatingText", component("FloatingTextController", popupText=template("Arena_FloatingText"))),
        obj("WeaponPick", children=[obj("Pickup", shown=False)]),
        ground(cover),
        obj("Layouts", children=[layout]),
        squad_manager(),
        squad_arena(at),
        manager(path),
        map=arena_map(shooter.ARENAS[n - 1]["layout"] == "Designed"),
    )


def arena_map(designed):
    """The arena from above, its centre fixed so that the player is seen to move."""
    alive = (sg.watch_field("enemies left", "LevelPlacemenetManager.enemyInSelectedLevel") if designed
             else sg.watch_field("enemies alive", "SoloModeHandlerScript.aliveEnemies"))
    return sg.map_view(
        watch=[alive,
               sg.watch_field("kills", "GameManagerScript.totalKilledEnemies"),
               sg.watch_count("enemies on the field", "tag:Enemy")],
        controls=sg.controls(move="CharacterMotor.joystickAxis",
                             primary={"key": "CharacterMotor.fireKey", "does": "fire"},
                             keys=[{"key": "Escape", "does": "back"}]),
        center=[0, 0])


# ---- templates ------------------------------------------------------------------------------------------

def pair(name):
    """Two hidden effect slots, A and B."""
    return obj(name, children=[obj("A", shown=False), obj("B", shown=False)])


def bot(name, ai, tag="Enemy", solo=True, member=None, over_head=()):
    """A bot: the shooter's character with the game's bot component. `member` is its squad marker component,
    `over_head` what it shows beside its health bar."""
    head = [component("SphereCollider", radius=0.25)] + ([component("EnemyHeadshot")] if tag == "Enemy" else [])
    # A solo enemy's gun is a body that falls when it dies; a squad bot's stays where it was dropped.
    gun = [component("BoxCollider", size=[0.1, 0.2, 0.6])] + ([component("Rigidbody", isKinematic=True)] if solo else [])
    layer = {"layer": ENEMY_LAYER} if tag == "Enemy" else {}
    return obj(name,
               component("CapsuleCollider", center=[0, 1, 0]),
               component("HealthController", maxHealth=100,
                         onDead=[call("/", "EnemyWrapperScript", "DropEnemyGun")]),
               component("AIShooter", **ai),
               component("NavAgent", speed=ai.get("moveSpeed", 3), radius=0.4),
               component("AIWeaponHandler"),
               component("TPS_EnemyHandlerScript", isSolo=solo, hCanvas="/HB", coinEffect="/Coin",
                         enemyHealthBar="/HB/Bar", heads=["/Heads/A", "/Heads/B"], smokes=["/Smoke/A", "/Smoke/B"]),
               component("EnemyWrapperScript", HBCanvas="/HB", hBar="/HB/Bar", Enemy="/", enemyWeapon="/Gun"),
               *([member] if member else []),
               tag=tag, **layer,
               children=[
                   obj("Head", *head, tag=tag, position=[0, 2.25, 0], **layer),
                   pair("Heads"),
                   obj("HB", component("LookAtPlayerScript", HB="/HB"),
                       children=[obj("Bar", image(fillAmount=1)), *over_head]),
                   obj("Coin", shown=False),
                   obj("Gun", *gun, position=[0.4, 1.2, 0.4]),
                   pair("Smoke"),
               ])


def enemy(name, ai):
    return bot(name, ai)


# The squad bots: team B hunts the player and the player's mates, team A hunts team B; a mate shows its
# name and flag over its head.
SQUAD_AI = dict(fireInterval=1.5, firstShotDelay=1.0, stopDistance=10, attackRange=30, moveSpeed=3)
TEAM_A_AI = dict(SQUAD_AI, damage=15, targetTags=["Enemy"])
TEAM_B_AI = dict(SQUAD_AI, damage=12, fireInterval=1.2, targetTags=["Player", "CompanionAI"])


def team_a_bot(member):
    return bot(team_a_template(member), TEAM_A_AI, tag="CompanionAI", solo=False,
               member=component("PlayerCompanionHandlerScript", companionID=member, companionFlag="/HB/Flag",
                                companionName="/HB/Name"),
               over_head=[label("Name"), obj("Flag", image())])


def team_b_bot(member):
    return bot(team_b_template(member), TEAM_B_AI, solo=False,
               member=component("TDM_EnemyController", companionID=member))


# The enemy templates, in the order of the match manager's `Enemies` list: the shooter's fields over
# the common base.
BASE_AI = dict(fireInterval=1.5, firstShotDelay=1.0, stopDistance=10, attackRange=30, moveSpeed=3)
ENEMIES = {
    "Arena_Enemy_Pistol": dict(damage=3),
    "Arena_Enemy_Shotgun": dict(damage=5, fireInterval=2.0, stopDistance=6, attackRange=15),
    "Arena_Enemy_Assault": dict(damage=2, fireInterval=0.6),
    "Arena_Enemy_Boss": dict(damage=6, fireInterval=1.2, moveSpeed=2),
    "Arena_Enemy_Rifle": dict(damage=4, fireInterval=2.5, stopDistance=18, attackRange=45),
}


def templates():
    out = {name: enemy(name, {**BASE_AI, **ai}) for name, ai in ENEMIES.items()}
    out.update({team_a_template(m): team_a_bot(m) for m in TEAM_A_MEMBERS})
    out.update({team_b_template(m): team_b_bot(m) for m in TEAM_B_MEMBERS})
    # The animator comes first: the floating text reads its state's length when it is enabled.
    out["Arena_FloatingText"] = obj("Arena_FloatingText",
                                    animator("Rise", {"Rise": state(1.0)}),
                                    component("FloatingText", animator="/", damageText="/"),
                                    text())
    return out


def files():
    out = {sg.scene_path(shooter.arena_scene(n)): arena(n) for n in range(1, len(shooter.ARENAS) + 1)}
    out.update({sg.template_path(name): t for name, t in templates().items()})
    return out


if __name__ == "__main__":
    sys.exit(sg.main(["arenas"]))
