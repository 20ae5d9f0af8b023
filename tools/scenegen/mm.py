#!/usr/bin/env python3
"""Writes the arena shooter's main menu scene, data/scenes/MM.json.

The menu is a canvas of panels; the controller (`MMHandler` on /Menu) switches between its screens by index,
in the order of SCREENS. A screen is a function below that returns its panel. The solo levels and the
arenas (with their entry fees) come from tools/scenegen/arena_levels.json, shared with arenas.py.

    tools/scenegen/mm.py            # rewrites the file
    tools/scenegen/mm.py --check    # exit 1 when the file differs from what this script writes
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the generators

import ads
import menus_rest
import scenegen as sg
import shooter
from scenegen import obj, component, call, label, button, image, text, animator, state

LEVELS_PER_PAGE = 26   # the level screen's `multiplier`: buttons on the page template
LEVEL_PAGES = 4
LEVEL_LIMIT = 100      # level numbers beyond it are hidden: raise it (and LEVEL_PAGES) for more levels

MODES = [("Solo", "Solo"), ("Squad", "Squad"), ("FreeForAll", "Free For All")]  # name, caption; ids 0, 1, 2
LANGUAGES = ["English", "Español", "Français"]                     # flag picture lang_<i>
COUNTRY_FLAGS = 20                                                  # pictures flag_0 ... flag_19
MORE_GAMES_LINK = "https://play.example.com/store/apps/developer?id=Moxie+Games"

# The squad lobby's bot pool: name and country flag (flag_<i>) of each bot it may draw.
BOT_POOL = [("Raven", 3), ("Viper", 7), ("Blaze", 12), ("Ghost", 0), ("Nomad", 15), ("Falcon", 9),
            ("Rook", 4), ("Jinx", 18), ("Talon", 6), ("Saber", 11), ("Onyx", 2), ("Drift", 14),
            ("Hex", 8), ("Comet", 19), ("Mako", 5), ("Quill", 16)]
LOBBY_ROWS = 4  # rows of each team in the lobby

HOME_BUTTONS = [  # name, caption, MMHandler operation
    ("BtnPlay", "Play", "OnBtnPlayClick"),
    ("BtnModes", "Modes", "BtnOnMapClick"),
    ("BtnSettings", "Settings", "BtnOnSettingClick"),
    ("BtnProfile", "Profile", "BtnOnPlayerProfileIconClick"),
    ("BtnRanks", "Ranks", "BtnOnRankClick"),
    ("BtnFreeCoins", "Free Coins", "BtnOnFreeCoinsClick"),
    ("BtnMoreGames", "More Games", "BtnOnMoreGameClick"),
    ("BtnBack", "Back", "BtnOnBackClick"),
]


def menu(op, *args):
    return call("/Menu", "MMHandler", op, *args)


def menu_button(name, caption, *ops):
    return button(name, caption, *[menu(op) for op in ops])


def play():
    return menu_button("BtnPlay", "Play", "OnBtnPlayClick")


def next_(op="TriggerModeSelectionNext"):
    return menu_button("BtnNext", "Next", op)


def back():
    return menu_button("BtnBack", "Back", "BtnOnBackClick")


def home():
    return menu_button("BtnHome", "Home", "BtnHomeClick")


def panel(name, *children, controller=None, shown=False):
    """A panel of the canvas, hidden until its screen opens."""
    components = [controller] if controller else []
    fields = {} if shown else {"shown": False}
    return obj(name, *components, children=children, **fields)


def mark():
    """A selection mark: an image shown on the chosen entry of a list."""
    return obj("Mark", image(), shown=False)


# ---- screens, in MMHandler's screen order -------------------------------------------------------------

SURVIVAL_MENU = "SurvivalMenu"  # the survival games' own menu, reached from the home screen


CAREER_MENU = "CareerMenu"  # the game's front door, which leads to every mode


def home_screen():
    # A shortcut to the survival games beside the way back to the front door, both through the arena loader.
    survival = button("BtnSurvival", "Survival Games",
                      call("/Loader", "ArenaSceneLoader", "LoadLevel", SURVIVAL_MENU))
    career = button("BtnCareer", "Career Menu", call("/Loader", "ArenaSceneLoader", "LoadLevel", CAREER_MENU))
    return panel("Home", *[menu_button(*b) for b in HOME_BUTTONS], survival, career, menus_rest.home_tutorial(),
                 shown=True)


def mode_screen():
    here = "/Canvas/Map"
    names = [name for name, _ in MODES]
    buttons = [obj(name, sg.on_click(call(here, "ModeSelectionHandlerScript", "OnModeSelectWithID", i)),
                   text(caption), children=[mark()])
               for i, (name, caption) in enumerate(MODES)]
    return panel("Map", *buttons, play(), next_(), back(),
                 controller=component("ModeSelectionHandlerScript", modeIsSelected=[f"./{n}/Mark" for n in names]))


def level_button(n):
    """Button n of the page template; the level screen numbers the copies as it builds the pages."""
    return obj(f"L{n}",
               sg.on_click(call(".", "LevelSelectionScreenHandler", "LevelClick", "."), menu("BtnLevelClicklSFX")),
               component("LevelSelectionScreenHandler"),
               children=[obj("Highlight", image("level_button"), shown=False), label("Number", "0")])


def level_screen():
    here = "/Canvas/Levels"
    return panel(
        "Levels",
        panel("PageTemplate", *[level_button(n) for n in range(1, LEVELS_PER_PAGE + 1)]),
        obj("Pages"),
        obj("BtnPreviousPage", sg.on_click(call(here, "LevelSelectionHandler", "BtnOnPreviousScreenClick"),
                                           interactable=False), text("Previous Page")),
        button("BtnNextPage", "Next Page", call(here, "LevelSelectionHandler", "BtnOnNextScreenClick")),
        play(), next_(), back(),
        controller=component("LevelSelectionHandler", screenPrefab="./PageTemplate", screenParentObj="./Pages",
                             screenCount=LEVEL_PAGES, levelLimit=LEVEL_LIMIT, multiplier=LEVELS_PER_PAGE,
                             screenBtns=["./BtnPreviousPage", "./BtnNextPage"], sceneLoader="/Loader",
                             levelBtnSprites=["level_button", "level_button_locked"]))


def settings_screen():
    languages = [obj(f"Lang{i}", sg.on_click(menu("BtnOnLanguageFlagClick", i)), image(f"lang_{i}"), text(name),
                     children=[obj("Selected", image(), shown=False)])
                 for i, name in enumerate(LANGUAGES)]
    return panel(
        "Settings",
        sg.slider("Music", 0.6, menu("SetMusic")),
        sg.slider("Sound", 0.5, menu("SetSound")),
        sg.slider("Sensitivity", 1.0, menu("AdjustSensitivity"), lo=0.1, hi=3.0),
        obj("Languages", children=languages),
        label("LanguageName", LANGUAGES[0]),
        obj("LanguageFlag", image("lang_0")),
        home(),
        controller=ads.medium_banner_while_shown())


# ---- the loadout: the character, weapon and companion stores, and the weapon showroom ------------------

LOADOUT = "/Canvas/Loadout"
STORES = ["Characters", "Weapons", "Companions", "Showroom"]  # the loadout's tabs, one store each
STAGE = "/Stage"
CHARACTER_POSE = 4  # the camera rig's "weaponEquipAnimID" while a character or companion is on view


def tab_button(store):
    """Opens one store of the loadout through the upgrade panel's tabs (highlight, panel, a short lock)."""
    return obj(f"Btn{store}", sg.on_click(call(LOADOUT, "PlayerUpGradationHandlerScript", "OnPanelClickByID",
                                               STORES.index(store))),
               text(store), children=[obj("Highlight", image("tab_highlight"), shown=False)])


def upgrade_panel():
    """The loadout as the upgrade panel with tabs: opening it turns the menu camera on, opens the first tab
    and plays the menu character's change."""
    return component("PlayerUpGradationHandlerScript", panelIDs=[f"./{s}" for s in STORES],
                     highLighter=[f"./Btn{s}/Highlight" for s in STORES], buttons=[f"./Btn{s}" for s in STORES],
                     playerAnim=f"{STAGE}/Player", mmCam=f"{STAGE}/MenuCam")


def stat_bars(names):
    return obj("Bars", children=[obj(n, image(fillAmount=0)) for n in names])


def buy_panels(here, buy_op, component_, price_label="Price"):
    """A store's buy panel (price and buy button), its select panel, its lock mark and its
    not-enough-coins panel."""
    return [
        obj("Buy", children=[label(price_label, "0"), button("BtnBuy", "Buy", call(here, component_, buy_op))],
            shown=False),
        obj("Locked", image(), shown=False),
        obj("NotEnoughCash", text("Not enough coins"), shown=False),
    ]


def character_store():
    here = f"{LOADOUT}/Characters"
    cls = "TPSMMCharacterHandlerScript"
    chars = shooter.CHARACTERS
    return obj("Characters", component(
        cls,
        characterObj=[f"{STAGE}/Player/Looks/{c['name']}" for c in chars],
        bodyMat=[shooter.character_material(i) for i in range(len(chars))],
        playerBody=f"{STAGE}/Player/Body", playerMainAnim=f"{STAGE}/Player", mmPlayercameraAnim=f"{STAGE}/CameraRig",
        tag=f"{LOADOUT}/Title", tagName="CHARACTERS",
        specTM=["./Specs/S0", "./Specs/S1"], specNames=["AGILITY", "POWER"],
        specialitiesFiller=["./Bars/Agility", "./Bars/Power", "./Bars/Recovery"],
        agality=[c["agality"] for c in chars], power=[c["power"] for c in chars],
        recoveryPower=[c["recoveryPower"] for c in chars],
        highlighter=[f"./List/C{i}/Highlight" for i in range(len(chars))],
        btnSelectCharacterText="./Select/BtnSelect",
        characterStatusTag=[c["key"] for c in chars],
        inGameBuyingAmount=[c["price"] for c in chars], btnInGameAmountText="./Buy/Price",
        buyingDataHolder="./Buy", selectionDataHolder="./Select", isLocked="./Locked",
        notEnoughCashPanel="./NotEnoughCash", coinsCounter="/Canvas/TopBar/Coins"),
        children=[
            obj("List", children=[obj(f"C{i}", sg.on_click(call(here, cls, "SelectCharacterByTheirID", i)),
                                      text(c["name"]), children=[obj("Highlight", image(), shown=False)])
                                  for i, c in enumerate(chars)]),
            obj("Specs", children=[label("S0"), label("S1")]),
            stat_bars(["Agility", "Power", "Recovery"]),
            *buy_panels(here, "BtnOnInGameBuy", cls),
            obj("Select", children=[button("BtnSelect", "SELECT", call(here, cls, "OnCharacterSelectClick"))],
                shown=False),
        ])


def weapon_store():
    here = f"{LOADOUT}/Weapons"
    cls = "TPSMMWeaponHandlerScript"
    ws = shooter.WEAPONS
    return obj("Weapons", component(
        cls,
        playerWeaponHandler=f"{STAGE}/Player", mmPlayercameraAnim=f"{STAGE}/CameraRig", playerLookCam=f"{STAGE}/LookCam",
        tag=f"{LOADOUT}/Title", tagName="WEAPONS",
        specTM=["./Specs/S0", "./Specs/S1", "./Specs/S2"], specNames=["DAMAGE", "GRIP", "FIRE RATE"],
        specialitiesFiller=["./Bars/Damage", "./Bars/Grip", "./Bars/FireRate"],
        damage=[w["damage"] for w in ws], grip=[w["grip"] for w in ws], fireRate=[w["fireRate"] for w in ws],
        highLighter=[f"./List/W{i}/Highlight" for i in range(len(ws))],
        btnWeaponSelection=[f"./List/W{i}" for i in range(len(ws))],
        weaponTags=[w["key"] for w in ws], inGameAmount=[w["price"] for w in ws],
        buyingTM=["./Buy/Title", "./Buy/Price"], buyingHolder="./Buy", nextWeaponHolder="./Owned",
        isLocked="./Locked", notEnoughCashPanel="./NotEnoughCash", coinsCounter="/Canvas/TopBar/Coins",
        weaponHolder=[f"{STAGE}/Player/Weapons/W{i}" for i in range(len(ws))]),
        children=[
            obj("List", children=[obj(f"W{i}", sg.on_click(call(here, cls, "OnEquipedWeaponByID", i),
                                                            call(here, cls, "SetWeaponHighLighter", i)),
                                      text(w["name"]), children=[obj("Highlight", image(), shown=False)])
                                  for i, w in enumerate(ws)]),
            obj("Specs", children=[label("S0"), label("S1"), label("S2")]),
            stat_bars(["Damage", "Grip", "FireRate"]),
            obj("Buy", children=[label("Title", "Unlock for"), label("Price", "0"),
                                 button("BtnBuy", "Buy", call(here, cls, "btnOnInGameBuy"))], shown=False),
            obj("Locked", image(), shown=False),
            obj("NotEnoughCash", text("Not enough coins"), shown=False),
            obj("Owned", children=[label("Note", "Owned: pick it in the match's shop")], shown=False),
        ], shown=False)


def companion_store():
    here = f"{LOADOUT}/Companions"
    cls = "TPSMMCompanionHandlerScript"
    cs = shooter.COMPANIONS
    return obj("Companions", component(
        cls,
        foxModel=f"{STAGE}/Fox", foxBody=f"{STAGE}/Fox", companionMat=[shooter.pet_material(i) for i in range(len(cs))],
        foxAnim=f"{STAGE}/Fox", mmPlayercameraAnim=f"{STAGE}/CameraRig",
        tag=f"{LOADOUT}/Title", tagName="COMPANIONS",
        specTM=["./Specs/S0", "./Specs/S1", "./Specs/S2"], specText=["POWER", "STAMINA", "AGILITY"],
        fillers=["./Bars/Power", "./Bars/Stamina", "./Bars/Agility"],
        power=[c["power"] for c in cs], stamina=[c["stamina"] for c in cs], agality=[c["agality"] for c in cs],
        highLighter=[f"./List/P{i}/Highlight" for i in range(len(cs))],
        companionTags=[c["key"] for c in cs], companionInGameAmount=[c["price"] for c in cs],
        inGameCashTM="./Buy/Price", companionBuyingHolder="./Buy", companionNextHolder="./Select",
        isLocked="./Locked", notEnoughCashPanel="./NotEnoughCash", coinsCounter="/Canvas/TopBar/Coins",
        selectTM="./Select/BtnSelect"),
        children=[
            obj("List", children=[obj(f"P{i}", sg.on_click(call(here, cls, "ChangeCompanionByID", i)),
                                      text(c["name"]), children=[obj("Highlight", image(), shown=False)])
                                  for i, c in enumerate(cs)]),
            obj("Specs", children=[label("S0"), label("S1"), label("S2")]),
            stat_bars(["Power", "Stamina", "Agility"]),
            *buy_panels(here, "BtnOnBuyInGame", cls),
            obj("Select", children=[button("BtnSelect", "Select", call(here, cls, "BtnSelect"))], shown=False),
        ], shown=False)


def showroom():
    """The weapon showroom: the ten weapons paged one by one, with four bars, a test fire and a buy button."""
    here = f"{LOADOUT}/Showroom"
    cls = "WeaponSelectionHandler"
    ws = shooter.WEAPONS
    return obj("Showroom", component(
        cls,
        weaponModels=[f"{STAGE}/Showroom/M{i}" for i in range(len(ws))],
        weaponPower=[w["power"] for w in ws], weaponDamage=[w["damage"] for w in ws],
        weaponRange=[w["range"] for w in ws], weaponGrip=[w["grip"] for w in ws],
        powerBar="./Bars/Power", damageBar="./Bars/Damage", rangeBar="./Bars/Range", gripBar="./Bars/Grip",
        weaponsAmountInGame=[w["price"] for w in ws], weaponInGameAmountTM="./Price",
        weaponsTag=[w["key"] for w in ws], weaponsName=[w["name"] for w in ws], weaponsInfo=[w["info"] for w in ws],
        weaponName="./Name", weaponInfo="./Info", lockedData=["./Locked"], unlockData=["./Unlocked"],
        btnNext="./BtnNext", btnBack="./BtnBack", btnBuyInGame="./BtnBuy",
        coinsCounter="/Canvas/TopBar/Coins", dialogueNotEnoughCash="./NotEnoughCash",
        selectedWeaponInGameID=1, loadingScreen="/Loader/LoadingPanel", objToDisable=[f"{STAGE}/Showroom"]),
        children=[
            label("Name"), label("Info"), label("Price", "0"),
            stat_bars(["Power", "Damage", "Range", "Grip"]),
            obj("BtnBack", sg.on_click(call(here, cls, "OnBtnBackClick"), call(here, cls, "TriggerBtnBackSFX"),
                                       interactable=False), text("Previous")),
            button("BtnNext", "Next Weapon", call(here, cls, "OnBtnNextClick")),
            button("BtnBuy", "Buy", call(here, cls, "BtnOnBuyClick")),
            button("BtnEquip", "Equip", call(here, cls, "BtnOnEquipClick"), call(here, cls, "TriggerBtnEquipedSFX")),
            button("BtnTestFire", "Test Fire", call(here, cls, "WeaponFireTesterClick")),
            obj("Locked", image(), shown=False),
            obj("Unlocked", image(), shown=False),
            obj("NotEnoughCash", text(), shown=False),
        ], shown=False)


def loadout_screen():
    return panel("Loadout", label("Title", "Loadout"), *[tab_button(s) for s in STORES],
                 character_store(), weapon_store(), companion_store(), showroom(), play(),
                 next_("BtnTriggerModeSelectionScreen"),
                 menu_button("BtnSquadMatch", "Squad Match", "TryMultiplayerMode"), back(),
                 menus_rest.weapon_tutorial(), controller=upgrade_panel())


def stage():
    """The menu stage: the menu character (its looks, body and weapons), the camera rig, the companion and
    the showroom's weapon models."""
    ws = shooter.WEAPONS
    return obj("Stage", children=[
        obj("Player",
            animator("Idle", {"Idle": state(1.0, loop=True), "Change": state(0.5, transitions=[
                sg.transition("Idle", exit_time=1)])},
                anyState=[sg.transition("Change", sg.when("isChange"))], triggers={"isChange": False}),
            component("EquipSlots", slots=[f"{STAGE}/Player/Weapons/W{i}" for i in range(len(ws))], current=1),
            children=[
                obj("Looks", children=[obj(c["name"], shown=False) for c in shooter.CHARACTERS]),
                obj("Body", component("Renderer", materials=["character_base", shooter.character_material(0)])),
                obj("Weapons", children=[obj(f"W{i}", shown=False) for i in range(len(ws))]),
            ]),
        obj("MenuCam", component("Camera", enabled=False), position=[0, 1.5, -4]),
        obj("CameraRig", animator("Idle", {"Idle": state(1.0, loop=True)}, ints={"weaponEquipAnimID": 0})),
        obj("LookCam", animator("Idle", {"Idle": state(1.0, loop=True)}, ints={"weaponEquipAnimID": 0})),
        obj("Fox", component("Renderer", materials=["pet_default"]),
            animator("Idle", {"Idle": state(1.0, loop=True)}, triggers={"isChange": False, "isIdle": False}),
            shown=False),
        obj("Showroom", children=[obj(f"M{i}", component("Animation", clips=["showroom_fire"], playAutomatically=False),
                                      shown=False) for i in range(len(ws))]),
    ])


def profile_screen():
    return menus_rest.profile_screen()


def free_coins_screen():
    return menus_rest.free_coins_screen()


def arena_screen():
    here = "/Canvas/Arenas"
    arenas = [obj(f"Arena{n}", sg.on_click(call(here, "EnvSelectionScript", "BtnOnEnvClick", n - 1)),
                  text(f"Arena {n}"), children=[label("Fee", str(a["fee"])), mark()])
              for n, a in enumerate(shooter.ARENAS, start=1)]
    names = [a["name"] for a in arenas]
    return panel(
        "Arenas", *arenas,
        panel("NotEnoughCoins", label("Message", "Not enough coins"),
              button("BtnOk", "OK", sg.set_shown(f"{here}/NotEnoughCoins", False))),
        play(), next_(), back(),
        controller=component("EnvSelectionScript", btnEnv=[f"./{n}" for n in names],
                             isSelectedImg=[f"./{n}/Mark" for n in names],
                             envAmount=[a["fee"] for a in shooter.ARENAS], notEnoughCoins="./NotEnoughCoins",
                             playAmount=0, coinText="/Canvas/TopBar/Coins"))


def lobby_screen():
    """The squad lobby: both teams' rows fill one by one, then Start shows; the count-down starts the match
    by itself."""
    here = "/Canvas/Lobby"

    def team(side):
        return obj(f"Team{side}", children=[obj(f"Row{i}", children=[obj("Flag", image()), label("Name")],
                                                shown=False) for i in range(LOBBY_ROWS)])

    def rows(side, part=""):
        return [f"./Team{side}/Row{i}{part}" for i in range(LOBBY_ROWS)]

    return panel(
        "Lobby", label("Teams", "Squad lobby"), team("A"), team("B"), label("CountDown"),
        obj("BtnStartMatch", sg.on_click(call(here, "TDMPlayersHandlerScript", "BtnStartOnClick")),
            text("Start Match"), shown=False),
        home(),
        controller=component(
            "TDMPlayersHandlerScript",
            flages=[f"flag_{i}" for i in range(COUNTRY_FLAGS)],
            BOTS=[{"playerID": i, "playerName": name, "playerFlagSprite": f"flag_{flag}"}
                  for i, (name, flag) in enumerate(BOT_POOL)],
            teamAPlayerDataHolder=rows("A"), teamAPlayerFlags=rows("A", "/Flag"), teamAPlayersName=rows("A", "/Name"),
            teamBPlayerDataHolder=rows("B"), teamBPlayerFlags=rows("B", "/Flag"), teamBPlayersName=rows("B", "/Name"),
            btnStart="./BtnStartMatch", countDown="./CountDown"))


def ranks_screen():
    return menus_rest.ranks_screen()


def exit_screen():
    return panel("Exit", label("Question", "Quit the game?"),
                 menu_button("BtnYes", "Yes", "BtnYesSFX", "OnExitPanelClick"),
                 menu_button("BtnNo", "No", "BtnNoSFX", "BtnHomeClick"))


SCREENS = [home_screen, mode_screen, level_screen, settings_screen, loadout_screen, profile_screen,
           free_coins_screen, arena_screen, lobby_screen, ranks_screen, exit_screen]


# ---- the scene ----------------------------------------------------------------------------------------

def top_bar():
    return obj("TopBar", children=[label("Coins", "0"), label("Name", ""), obj("Flag", image()),
                                   label("Kills", "0"), label("Headshots", "0")])


def canvas(screens):
    return obj("Canvas", component("Canvas"), children=[
        obj("Logo", image()),
        top_bar(),
        *screens,
        *menus_rest.country_panels(),
        menus_rest.tutorial_hint(),
    ])


def controller(screens):
    languages = "/Canvas/Settings/Languages"
    return obj("Menu", component(
        "MMHandler",
        screen=[f"/Canvas/{s['name']}" for s in screens],
        logo="/Canvas/Logo",
        coinsCounter="/Canvas/TopBar/Coins",
        coinTextProfile="/Canvas/Profile/Coins",
        playerKills="/Canvas/TopBar/Kills",
        playerHeadshots="/Canvas/TopBar/Headshots",
        playerNameTag="/Canvas/TopBar/Name",
        flagsSprites=[f"flag_{i}" for i in range(COUNTRY_FLAGS)],
        selectedPlayerFlag="/Canvas/TopBar/Flag",
        profileFlag="/Canvas/Profile/Flag",
        btnFlags=[f"{languages}/Lang{i}" for i in range(len(LANGUAGES))],
        selectedImage=[f"{languages}/Lang{i}/Selected" for i in range(len(LANGUAGES))],
        flagsName=list(LANGUAGES),
        flagsSprites_=[f"lang_{i}" for i in range(len(LANGUAGES))],
        flagNameT="/Canvas/Settings/LanguageName",
        mmFlagImage="/Canvas/Settings/LanguageFlag",
        CountrySelectionScreen="/Canvas/Country",
        arrow="/Canvas/Profile/Arrow",
        mmTutorial=["/Canvas/Tutorial"],
        moreGameLink=MORE_GAMES_LINK,
        LSH="/Canvas/Levels",
    ))


def main_menu():
    screens = [s() for s in SCREENS]
    return sg.scene(
        "MM",
        obj("Profile", component("GameplayStatistic", isCleared=False)),
        obj("Holder", component("MMStatsHolder", envSceneName=shooter.arena_scenes(),
                                LevelsData=[dict(lv) for lv in shooter.LEVELS])),
        # Before the canvas: the home screen's tutorial step asks for it when the scene opens.
        menus_rest.menu_tutorial(),
        shooter.sound(),
        shooter.ads(),
        ads.mediation(),
        shooter.loader(),
        stage(),
        canvas(screens),
        controller(screens),
        ads.menu_placement(),
    )


def files():
    return {sg.scene_path("MM"): main_menu()}


if __name__ == "__main__":
    sys.exit(sg.main(["mm"]))
