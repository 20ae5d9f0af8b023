#!/usr/bin/env python3
"""The career menu family: "CareerMenu", the game's front door (build position 0), from which every mode is
reached: the city story and the bank robbery through the outfit and gun panels, the beat-em-up placeholder,
the arena shooter's menu, the stunt menu and a quick stunt course, the survival games and the endless road.

`gameplay_menu(scene)` is the pause menu the gameplay scenes of the career modes carry (the city scene, the
placeholders): pause, resume, restart and the way home to the career menu, all through MainMenuManagers.
"""
import sys

sys.dont_write_bytecode = True

import ads
import scenegen as sg
from scenegen import obj, component, call, label, text

SCENE = "CareerMenu"
CITY = "GamePlayScene"
BETA_EM = "BetaEmGame"
MANAGERS = "/Managers"

PIECES = [  # category name, operation, item count
    ("Shirt", "Shirt", 4),
    ("Tshirt", "TShirt", 4),
    ("Pant", "Pant", 4),
    ("Shoes", "Shoes", 4),
]
# Item i of every piece: cash price, diamond price (item 0 is owned from the start).
OUTFIT_PRICES = [(0, 0), (300, 0), (1500, 5), (3000, 15)]
PIECE_FIELDS = {  # material, cash price, diamond price fields of a Customization record
    "Shirt": ("shirt", "shirtPrice", "ShirtDiamondPrice"),
    "Tshirt": ("Tshirt", "TshirtPrice", "TshirtDiamondPrice"),
    "Pant": ("pant", "pantPrice", "pantDiamondPrice"),
    "Shoes": ("shoes", "shoesPrice", "shoesDiamondPrice"),
}
HIGHLIGHTS = {"Shirt": "shirtSelectionHilights", "Tshirt": "TshirtSelectionHilights",
              "Pant": "PentSelectionHilights", "Shoes": "ShoesSelectionHilights"}
SLOTS = 6  # the menu character's material slots: shirt 0, pants 2, shoes 3, T-shirt 5

GUNS = [  # name, cash, diamonds, damage, fire rate, ammo, zoom
    ("Pistol", 0, 0, 0.3, 0.4, 0.3, 0.2),
    ("SMG", 600, 0, 0.4, 0.8, 0.6, 0.3),
    ("Shotgun", 2500, 5, 0.8, 0.3, 0.4, 0.2),
    ("Rifle", 5000, 10, 0.6, 0.7, 0.7, 0.6),
    ("Sniper", 9000, 25, 0.95, 0.2, 0.3, 1.0),
]

DAILY_PRIZES = [500, 750, 1000, 1500, 2000, 2500, 5000]  # cash, day 1 to 7

COIN_PACKS = [("Handful", 1000), ("Pile", 5000), ("Chest", 20000)]
DIAMOND_PACKS = [("Few", 10), ("Bag", 50), ("Crate", 200)]
MED_KITS = [("One", 300, 1), ("Three", 800, 3), ("Ten", 2500, 10)]

PROFILE_PICTURES = [f"career_profile_{i}" for i in range(4)]


def material(piece, i):
    return f"outfit_{piece.lower()}_{i}"


def assets():
    materials = {"career_body": {}}
    for piece, _, count in PIECES:
        for i in range(count):
            materials[material(piece, i)] = {}
    return {"clips": {"career_menu_music": {"length": 90.0}, "career_click": {"length": 0.3}},
            "pictures": {name: {} for name in PROFILE_PICTURES + ["career_prize_cash", "career_graphics_chosen",
                                                                   "career_graphics_unchosen"]},
            "materials": materials}


def mgr(op, *args):
    return call(MANAGERS, "MainMenuManager", op, *args)


def managers(op, *args):
    return call(MANAGERS, "MainMenuManagers", op, *args)


def panels(op, *args):
    return call(MANAGERS, "PanelOnOff", op, *args)


def mode(op, *args):
    return call("/Modes", "MyModeSelection", op, *args)


def outfit(op, *args):
    return call("/Canvas/Outfit", "PlayerCustomization", op, *args)


def camera(op, *args):
    return call("/MenuCamera", "FocusOnCharcacter", op, *args)


def settings(op, *args):
    return call("/Canvas/Settings", "Sounds_GraphicSetting", op, *args)


def guns(op, *args):
    return call("/Canvas/Guns", "GunsSelection", op, *args)


def shop(op, *args):
    return call("/Canvas/Shop", "MainMenuShop", op, *args)


def daily(op, *args):
    return call("/Canvas/Daily", "DailyRewardCalendar", op, *args)


def back_to_main(panel):
    return [panels("Back"), sg.set_shown(panel, False), sg.set_shown("/Canvas/Main", True)]


def popup(name, message):
    return obj(name, children=[label("Text", message), sg.button("BtnOk", "OK", sg.set_shown("..", False))],
               shown=False)


# ---- panels ----------------------------------------------------------------------------------------------

def main_panel():
    return obj("Main", children=[
        label("Title", "CAREER"),
        sg.button("BtnCity", "City", panels("MainToPlayerSelection")),
        sg.button("BtnOutfit", "Outfit", panels("MainMenuToPlayerCustom")),
        sg.button("BtnGuns", "Guns", panels("MainToWeapon")),
        sg.button("BtnArena", "Arena Shooter", managers("SceneAdCall", "MM")),
        sg.button("BtnStunt", "Stunt Driving", managers("SceneAdCall", "StuntMenu")),
        sg.button("BtnQuickStunt", "Quick Stunt", mgr("PlayGame")),
        sg.button("BtnSurvival", "Survival Games", managers("SceneAdCall", "SurvivalMenu")),
        sg.button("BtnEndless", "Endless Road", managers("SceneAdCall", "EndlessMode")),
        sg.button("BtnDaily", "Daily Reward", mgr("Reward")),
        sg.button("BtnProfile", "Profile", mgr("PlayerProfileSet"), mgr("ProfileReSet")),
        sg.button("BtnShop", "Shop", mgr("Shop"), shop("SelectShop", 0)),
        sg.button("BtnFreeCoins", "Free Coins", managers("WatchRewardedVideo")),
        sg.button("BtnSettings", "Settings", mgr("SettinFun")),
        sg.button("BtnRate", "Rate Us", mgr("RateUsButton")),
        sg.button("BtnMore", "More Games", mgr("MoreGamesButton")),
        sg.button("BtnExit", "Exit", mgr("FromMainToExit")),
    ], shown=False)


def mode_panel():
    return obj("Modes", children=[
        label("Title", "CHOOSE A MODE"),
        sg.button("BtnStory", "City Story", mode("playMode", 1), panels("CareerModeToPlayerSelection")),
        sg.button("BtnBank", "Bank Robbery", mode("playMode", 3), panels("BankModeToPlayerSelection")),
        sg.button("BtnBetaEm", "Beat 'em up", mode("playMode", 2), panels("BetaEmModeToPlayerSelection")),
        sg.button("BtnBack", "Back", *back_to_main("/Canvas/Modes")),
    ], shown=False)


def piece_panel(piece, op, count):
    items = [obj(f"Item{i}", sg.on_click(outfit(op, i)), text(f"{piece} {i + 1}"),
                 children=[obj("Highlight", sg.image(), shown=False)]) for i in range(count)]
    return obj(piece, children=items, shown=False)


def outfit_panel():
    records = []
    for i, (cash, diamonds) in enumerate(OUTFIT_PRICES):
        r = {}
        for piece, _, _ in PIECES:
            mat, price, dprice = PIECE_FIELDS[piece]
            r[mat] = material(piece, i)
            r[price] = cash
            r[dprice] = diamonds
        records.append(r)
    fields = {HIGHLIGHTS[piece]: [f"./Pieces/{piece}/Item{i}/Highlight" for i in range(count)]
              for piece, _, count in PIECES}
    # Each tab turns the menu camera to the state its piece names (AnimStates).
    tabs = [sg.button(f"Btn{piece}", piece, outfit("SelectPanel", i),
                      outfit({"Shirt": "Shirt", "Tshirt": "Customization", "Pant": "Pant", "Shoes": "Shoes"}[piece]),
                      camera("UnFocusONPlayer", ""))
            for i, (piece, _, _) in enumerate(PIECES)]
    return obj("Outfit", component(
        "PlayerCustomization", playerOutfit=records, **fields, buybtn="./BtnBuy", nextbtn="./BtnNext",
        player="/Character", InsufficientPanel="./NotEnough", priceText="./Price", DiamondPriceText="./Price/Diamonds",
        headerTotalPrice="/Canvas/Header/Cash", AnimStates="Normal",
        selectedButton=[f"./Tabs/Btn{piece}" for piece, _, _ in PIECES],
        SelectedPanel=[f"./Pieces/{piece}" for piece, _, _ in PIECES], BtnSelectionPanel="./Tabs",
        weaponSelectionPanel="/Canvas/Guns"),
        children=[
            label("Title", "OUTFIT"),
            # The piece tabs open with "Customize"; leaving the panel (BackBtn) closes them again.
            sg.button("BtnCustomize", "Customize", outfit("Customization"), sg.set_shown("/Canvas/Outfit/Tabs", True),
                      camera("UnFocusONPlayer", "")),
            obj("Tabs", children=tabs, shown=False),
            obj("Pieces", children=[piece_panel(piece, op, count) for piece, op, count in PIECES]),
            # The diamond price shows and hides with the cash price.
            obj("Price", text("0"), children=[label("Diamonds", "0")], shown=False),
            sg.button("BtnBuy", "Buy", outfit("BuyProps"), shown=False),
            sg.button("BtnNext", "Next", outfit("SelectedOutFit"), panels("PlayerCustomizationToWeapon")),
            sg.button("BtnBack", "Back", outfit("BackBtn"), camera("FocusONPlayer", "Normal"),
                      *back_to_main("/Canvas/Outfit")),
            popup("NotEnough", "Not enough cash or diamonds"),
        ], shown=False)


def gun_panel():
    records = [{"gunName": name, "guns": f"/Showroom/Guns/{name}", "Coinprices": cash, "Diamondsprice": dia,
                "bulletDamage": dmg, "fireRate": rate, "ammo": ammo, "zoom": zoom}
               for name, cash, dia, dmg, rate, ammo, zoom in GUNS]

    def bar(name):
        return obj(name, sg.image(fillAmount=0), component("TweenFill", duration=0.5))

    return obj("Guns", component(
        "GunsSelection", GunsLockChecks=records, coinsPriceText="./Prices/Cash", diamondPriceText="./Prices/Diamonds",
        buyBtn="./BtnBuy", NextBtn="./BtnPlay", congratulationPopUp="./Congratulations", insuffBlnc="./NotEnough",
        damage="./Bars/Damage", zoom="./Bars/Zoom", fireRate="./Bars/FireRate", ammo="./Bars/Ammo",
        selectedGun=[f"./List/{g[0]}/Highlight" for g in GUNS]),
        children=[
            label("Title", "GUNS"),
            obj("List", children=[obj(g[0], sg.on_click(guns("SelectGuns", i)), text(g[0]),
                                      children=[obj("Highlight", sg.image(), shown=i == 0)])
                                  for i, g in enumerate(GUNS)]),
            sg.button("BtnPrev", "<", guns("PrevGun")),
            sg.button("BtnNextGun", ">", guns("NextGun")),
            obj("Bars", children=[bar(n) for n in ("Damage", "FireRate", "Ammo", "Zoom")]),
            obj("Prices", children=[label("Cash", "0"), label("Diamonds", "0")]),
            sg.button("BtnBuy", "Buy", guns("BuyGun"), shown=False),
            sg.button("BtnPlay", "Play", guns("SelectGun"), panels("GamePlay")),
            sg.button("BtnBack", "Back", *back_to_main("/Canvas/Guns")),
            popup("Congratulations", "Gun unlocked!"),
            popup("NotEnough", "Not enough cash or diamonds"),
        ], shown=False)


def daily_panel():
    prizes = [{"amount": amount, "unitName": "Cash", "picture": "career_prize_cash"} for amount in DAILY_PRIZES]
    return obj("Daily", component("DailyRewardCalendar", prizes=prizes, prizeImage="./Prize",
                                  prizeText="./Message", claimButton="./BtnClaim", doubleButton="./BtnDouble"),
               children=[
                   label("Title", "DAILY REWARD"),
                   obj("Avatar", sg.image()),
                   *[label(f"Day{d + 1}", f"Day {d + 1}: {amount}") for d, amount in enumerate(DAILY_PRIZES)],
                   sg.button("BtnClaim", "Claim", daily("Claim")),
                   sg.button("BtnDouble", "Double it", daily("DoubleReward"), mgr("DoubleCoins", 2), shown=False),
                   obj("Prize", sg.image(), shown=False),
                   label("Message", ""),
                   sg.button("BtnClose", "Close", mgr("RewardClose_btn")),
               ], shown=False)


def shop_panel():
    def tab(name, children):
        return obj(name, children=children, shown=False)

    return obj("Shop", component(
        "MainMenuShop", mainShopPanel=".", adIsLoading="./AdLoading",
        shoppanels=["./Coins", "./Diamonds", "./MedKits"],
        selectionOutline=["./Tabs/BtnCoins/Outline", "./Tabs/BtnDiamonds/Outline", "./Tabs/BtnMedKits/Outline"],
        SingleRewardPanel="./Coins/Video", DoubleRewardPanel="./Coins/DoubleVideo",
        coins=[{"RewardName": n, "amount": a} for n, a in COIN_PACKS],
        diamond=[{"RewardName": n, "amount": a} for n, a in DIAMOND_PACKS],
        _MedKits=[{"RewardName": n, "medKitPrice": p, "medKitAmount": a} for n, p, a in MED_KITS]),
        children=[
            obj("Tabs", children=[
                obj(f"Btn{name}", sg.on_click(shop("SelectShop", i)), text(name),
                    children=[obj("Outline", sg.image(), shown=False)])
                for i, name in enumerate(("Coins", "Diamonds", "MedKits"))]),
            tab("Coins", [*[sg.button(f"Btn{n}", f"{a} cash", shop("CoinReward", i)) for i, (n, a) in enumerate(COIN_PACKS)],
                          obj("Video", children=[sg.button("BtnVideo", "Video: +500", shop("RewardedVideo"))]),
                          obj("DoubleVideo", children=[sg.button("BtnVideo", "Video: +1000",
                                                                 shop("DoubleRewardedVideo"))], shown=False)]),
            tab("Diamonds", [*[sg.button(f"Btn{n}", f"{a} diamonds", shop("DaimondReward", i))
                               for i, (n, a) in enumerate(DIAMOND_PACKS)],
                             sg.button("BtnVideo", "Video: +10", shop("RewardedVideoDiamond"))]),
            tab("MedKits", [*[sg.button(f"Btn{n}", f"{a} for {p}", shop("MedKitPlus", i)) for i, (n, p, a) in enumerate(MED_KITS)],
                            sg.button("BtnVideo", "Video: +1", shop("MedKitRewardVideo"))]),
            obj("AdLoading", children=[label("Text", "Loading ad...")], shown=False),
            sg.button("BtnClose", "Close", shop("OffShopScreen")),
        ], shown=False)


def canvas():
    return obj("Canvas", component("Canvas"), children=[
        obj("Splash", component("splashScreen", mainMenu="/Canvas/Main", start=True),
            children=[label("Title", "MOXIE")]),
        obj("Header", component("TotalScore", CashText="./Cash", DiamondText="./Diamonds"),
            children=[label("Cash", "0"), label("Diamonds", "0")]),
        obj("Country", component("CountrySelectionScreenHandler", CountryScreen=".", Loading="/Canvas/Main"),
            children=[label("Title", "Choose your country"),
                      *[sg.button(f"Flag{i}", name, call("..", "CountrySelectionScreenHandler", "OnFlagClick", i),
                                  managers("SaveProfile"))
                        for i, name in enumerate(("North", "South", "East", "West"))]], shown=False),
        main_panel(),
        mode_panel(),
        outfit_panel(),
        gun_panel(),
        daily_panel(),
        obj("ProfilePanel", children=[label("Name", ""), obj("Picture", sg.image()),
                                      sg.button("BtnClose", "Close", sg.set_shown("/Canvas/ProfilePanel", False))],
            shown=False),
        obj("Settings", component("Sounds_GraphicSetting", MusicOn="./Music/On", MusicOff="./Music/Off",
                                  SoundOn="./Sound/On", SoundOff="./Sound/Off",
                                  GraphicsBtn=["./Graphics/Low", "./Graphics/Medium", "./Graphics/High"],
                                  GraphicSelection="career_graphics_chosen",
                                  GraphicUnSelection="career_graphics_unchosen"), children=[
            label("Title", "SETTINGS"),
            sg.slider("Volume", 1.0, mgr("GameVolume")),
            *[obj(name, children=[sg.button("BtnOn", f"{name} on", settings(op, 1)),
                                  sg.button("BtnOff", f"{name} off", settings(op, 0)),
                                  label("On", f"{name}: on"), label("Off", f"{name}: off")])
              for name, op in (("Music", "MusicON_OFF"), ("Sound", "SoundOn_Off"))],
            obj("Graphics", children=[obj(name, sg.on_click(settings("ChangeGraphics", i)), text(name), sg.image())
                                      for i, name in enumerate(("Low", "Medium", "High"))]),
            sg.button("BtnClose", "Close", mgr("SettingOff"))], shown=False),
        obj("Exit", children=[label("Text", "Leave the game?"), sg.button("BtnYes", "Yes", mgr("ExitYes")),
                              sg.button("BtnNo", "No", mgr("FromExitToMain"))], shown=False),
        shop_panel(),
        obj("LoadingDialog", children=[label("Text", "Loading..."), obj("Bar", sg.image(fillAmount=0))], shown=False),
        obj("SceneLoading", component("SceneLoading", m_Text="./Percent", LoadingFiller="./Bar"),
            children=[label("Percent", "0%"), obj("Bar", sg.image(fillAmount=0))], shown=False),
        obj("FakeLoading", component("FakeLoadingScene", filBar="./Bar", sceneName=CITY),
            children=[label("Text", "Loading the city..."), obj("Bar", sg.image(fillAmount=0))], shown=False),
        obj("FakeLoading1", component("FakeLoadingScene", filBar="./Bar", sceneName=BETA_EM),
            children=[label("Text", "Loading..."), obj("Bar", sg.image(fillAmount=0))], shown=False),
    ])


def career_menu():
    return {"name": SCENE, "assets": assets(), "objects": [
        obj("Profile", component("BoolChecking", isFirstTime=True)),
        ads.mediation(),
        obj("Modes", component("MyModeSelection"), component("ModeSelection", ModeId=0), component("Menu")),
        # The menu's music and router sounds go through the sound router, so the settings switches reach
        # them; when a router kept from an earlier scene is there, this one hands it its clips and goes.
        obj("Sound", component("SoundsManager", musicSource="./Music", soundSource="./Fx",
                               musicBGmm="career_menu_music", soundBackScene="career_click",
                               soundNextScene="career_click"),
            children=[obj("Music", component("AudioSource", playOnAwake=False, loop=True)),
                      obj("Fx", component("AudioSource", playOnAwake=False))]),
        obj("Audio", children=[obj("Click", component("AudioSource", clip="career_click", playOnAwake=False))]),
        obj("Managers",
            component("MainMenuManagers", isMainMenu=True, Loading="/Canvas/SceneLoading",
                      CountrySelection="/Canvas/Country", MainMenu="/Canvas/Main"),
            component("MainMenuManager", playerName="/Canvas/ProfilePanel/Name",
                      PlayerImage="/Canvas/ProfilePanel/Picture", dailyRewardImage="/Canvas/Daily/Avatar",
                      RateUsURL="market://details?id=com.moxie.game", MoreGameURL="market://dev?id=moxie",
                      allImagesForPlayer=PROFILE_PICTURES, playerProfilePanel="/Canvas/ProfilePanel",
                      DailyRewardPanel="/Canvas/Daily", LoadingDailog="/Canvas/LoadingDialog",
                      LoadingFiller="/Canvas/LoadingDialog/Bar", mainMenuPanel="/Canvas/Main",
                      ExitPanel="/Canvas/Exit", SettingPanel="/Canvas/Settings", Mode_levelSelectionPanel="/Canvas/Modes",
                      CharacterSelection="/Canvas/Outfit", shopPanel="/Canvas/Shop",
                      MusicVolume="/Canvas/Settings/Volume", myAudio="/Audio/Click", MenuSound="/Sound/Music"),
            component("PanelOnOff", MainMenus="/Canvas/Main", PlayerCustomization="/Canvas/Outfit",
                      ModeSelection="/Canvas/Modes", WeaponSelection="/Canvas/Guns",
                      FakeLoading="/Canvas/FakeLoading", FakeLoading1="/Canvas/FakeLoading1")),
        # The menu camera: the outfit tabs turn it to their piece, leaving the outfit back to normal.
        obj("MenuCamera", component("Camera"), sg.animator("Normal", {
            state: sg.state(1, loop=True) for state in ("Normal", "Customization", "Shirt", "Pant", "Shoes")}),
            component("FocusOnCharcacter", characterSelectionPanel="/Canvas/Outfit/Pieces"),
            tag="MainCamera", position=[0, 1.6, -4]),
        obj("Character", component("Renderer", materials=[
            material("Shirt", 0), "career_body", material("Pant", 0), material("Shoes", 0), "career_body",
            material("Tshirt", 0)])),
        obj("Showroom", children=[obj("Guns", children=[obj(g[0], shown=False) for g in GUNS])]),
        canvas(),
    ]}


# ---- the pause menu of the career modes' gameplay scenes ---------------------------------------------------

def gameplay_menu(scene):
    """Pause, resume, restart (a fresh load of `scene`) and home (the career menu)."""
    here = "/CareerPause"

    def m(op):
        return call(here, "MainMenuManagers", op)

    return obj("CareerPause", component("Canvas"),
               component("MainMenuManagers", isMainMenu=False, FakeLoadingGame="./Restarting",
                         FakeLoadingHome="./GoingHome"),
               children=[
                   sg.button("BtnMenu", "Menu", m("Pause"), m("AdLoadingInPause"), sg.set_shown("../Paused", True)),
                   obj("Paused", children=[
                       label("Title", "PAUSED"),
                       sg.button("BtnResume", "Resume", m("Resume"), sg.set_shown("..", False)),
                       # While a loading screen runs, the menu stays shut: one load at a time.
                       sg.button("BtnRestart", "Restart", m("RestartGame"), sg.set_shown("..", False),
                                 sg.set_shown("../../BtnMenu", False)),
                       sg.button("BtnHome", "Home", m("Home"), sg.set_shown("..", False),
                                 sg.set_shown("../../BtnMenu", False))], shown=False),
                   obj("Restarting", component("FakeLoadingScene", filBar="./Bar", sceneName=scene),
                       children=[label("Text", "Loading..."), obj("Bar", sg.image(fillAmount=0))], shown=False),
                   obj("GoingHome", component("FakeLoadingScene", filBar="./Bar", sceneName=SCENE),
                       children=[label("Text", "Loading..."), obj("Bar", sg.image(fillAmount=0))], shown=False),
               ])


def files():
    return {sg.scene_path(SCENE): career_menu()}


if __name__ == "__main__":
    sys.exit(sg.main(("career",)))
