"""The main menu's identity and reward panels, for mm.py: the profile panel, the first-visit country panel,
the rank boards with the records that stand in for other players, the free-coins screen with the prize
wheel, and the menu tutorial's objects.

Each function returns an object of the menu's canvas (or a root object); mm.py places them.
"""
from scenegen import obj, component, call, label, button, image, text
import scenegen as sg

COUNTRIES = ["Argentina", "Australia", "Brazil", "Canada", "China", "Egypt", "France", "Germany", "India",
             "Indonesia", "Italy", "Japan", "Mexico", "Nigeria", "Pakistan", "Russia", "Spain", "Turkey",
             "United Kingdom", "United States"]  # flag id i shows flag_i
FIRST_FLAG = 11  # "SelectedFlagID" on a fresh profile

# The boards' other players: (name, flag id, kills, headshots). The player's own entry joins them from the
# profile each time the boards are answered.
BOARD_PLAYERS = [
    ("Ava_Storm", 3, 1840, 610), ("Kenji_77", 11, 1620, 702), ("Lucas.B", 2, 1405, 388),
    ("Noor", 14, 1190, 455), ("Diego_R", 12, 960, 301), ("Mila_K", 7, 744, 290),
    ("Tariq", 5, 512, 120), ("Zoe_Fox", 19, 388, 161), ("Ivan_Grey", 15, 240, 64),
    ("Sana", 8, 135, 77), ("Omar_J", 13, 60, 9), ("Lea", 6, 12, 2),
]
ERROR_MESSAGES = ["Network unavailable. Check your connection and try again.",
                  "The rank boards are empty right now. Try again later."]


def _menu(op, *args):
    return call("/Menu", "MMHandler", op, *args)


def _home():
    return button("BtnHome", "Home", _menu("BtnHomeClick"))


# ---- profile --------------------------------------------------------------------------------------------

def profile_screen():
    """Panel 5: the name field with its counter, the flag chooser, the balance."""
    here = "/Canvas/Profile"
    name_field = obj("Name", component(
        "InputField", characterLimit=20,
        onValueChanged=[call(here, "ProfileScreenHandler", "UpdateTextLength")],
        onEndEdit=[sg.set_shown(f"{here}/Arrow", False)]))
    flags = [obj(f"Flag{i}", sg.on_click(call(here, "ProfileScreenHandler", "BtnOnFlagClick", i)),
                 image(f"flag_{i}"), text(country))
             for i, country in enumerate(COUNTRIES)]
    return obj("Profile", component("ProfileScreenHandler", playerNameIF="./Name", IFLengthCounter="./NameLength",
                                    profileScreen=".", mPlayerIcon="./Icon"),
               shown=False, children=[
                   label("Coins", "0"), obj("Flag", image()), obj("Icon", image()),
                   label("NameTitle", "Your name"), name_field, label("NameLength", "0/20"),
                   obj("Arrow", image(), shown=False),
                   label("FlagTitle", "Your flag"), obj("Flags", children=flags),
                   _home()])


def country_panels():
    """The first-visit country panel and its loading panel: a flag tap closes the panel, shows the loading
    panel (which shows an interstitial and hides) and starts the profile guide (which opens the profile
    panel). The loading panel is the panel's own: the ads' object of a later menu scene gives way to the one
    that survives from the first."""
    here = "/Canvas/Country"
    flags = [obj(f"Country{i}", sg.on_click(call(here, "CountrySelectionScreenHandler", "OnFlagClick", i),
                                            _menu("TriggerMMProfileT")),
                 image(f"flag_{i}"), text(country))
             for i, country in enumerate(COUNTRIES)]
    return [obj("Country", component("CountrySelectionScreenHandler", CountryScreen=".",
                                     Loading="/Canvas/CountryLoading", UserProfile="/Canvas/Profile"),
                shown=False, children=[
                    label("Title", "Choose your country"), *flags,
                    # Keeps the country the panel suggests (the first-run flag).
                    button("BtnCountryOk", "OK", call(here, "CountrySelectionScreenHandler", "OnFlagClick", FIRST_FLAG),
                           _menu("TriggerMMProfileT"))]),
            obj("CountryLoading", component("LoadingAds"), text("Loading..."), shown=False)]


# ---- rank boards ----------------------------------------------------------------------------------------

def _row_template(name):
    medals = [obj(f"Medal{n}", image(), shown=False) for n in (1, 2, 3)]
    glows = [obj(f"Glow{n}", image(), shown=False) for n in (1, 2, 3)]
    return obj(name, component("PlayerStatsSetterScript", playerIDText="./Rank", playerNameText="./Name",
                               playerKillsText="./Count", playerFlagImage="./Flag",
                               icons=[f"./Medal{n}" for n in (1, 2, 3)], flairs=[f"./Glow{n}" for n in (1, 2, 3)]),
               shown=False, children=[label("Rank", "0"), label("Name", ""), obj("Flag", image()),
                                      label("Count", "0"), *medals, *glows])


def _board(page, title, count_title):
    """A board's page: its scrolling list (hidden until answered), loading label and own-entry summary."""
    medals = [obj(f"Medal{n}", image(), shown=False) for n in (1, 2, 3)]
    return obj(page, children=[
        label("Title", title),
        obj("Board", shown=False, children=[
            label("Columns", f"Rank  Name  {count_title}"),
            obj("View", component("ScrollRect"), children=[obj("Content")])]),
        label("Loading", "Loading..."),
        obj("Summary", shown=False, children=[
            label("Name", ""), label("Count", "0"), obj("Flag", image()), label("Rank", "0"),
            *medals, obj("Glow", image(), shown=False)]),
    ], **({} if page == "KillsPage" else {"shown": False}))


def ranks_screen():
    """Panel 9: the kills and headshots boards (one page at a time), refresh, and the network panel."""
    here = "/Canvas/Ranks"
    k, h = "./KillsPage", "./HeadshotsPage"
    boards = component(
        "RankSystemHandler",
        scrollViewKillsRank=f"{k}/Board/View", scrollViewHeadshotRank=f"{h}/Board/View",
        scrollContentKillsRank=f"{k}/Board/View/Content", scrollContentHeadshotRank=f"{h}/Board/View/Content",
        killsRankItem="./Rows/KillsRow", headshotRankItem="./Rows/HeadshotRow",
        killsRankHolder=f"{k}/Board", HeadshotRankHolder=f"{h}/Board",
        loadingKill=f"{k}/Loading", loadingHeadshot=f"{h}/Loading",
        killsName=f"{k}/Summary/Name", killsCount=f"{k}/Summary/Count", killsFlag=f"{k}/Summary/Flag",
        killRankID=f"{k}/Summary/Rank",
        headshotName=f"{h}/Summary/Name", headshotCount=f"{h}/Summary/Count", headshotFlag=f"{h}/Summary/Flag",
        rankID=f"{h}/Summary/Rank",
        killPlayerDataHolder=f"{k}/Summary", headshotPlayerDataHolder=f"{h}/Summary",
        killRanks=[f"{k}/Summary/Medal{n}" for n in (1, 2, 3)],
        headshotRanks=[f"{h}/Summary/Medal{n}" for n in (1, 2, 3)],
        killFlair=f"{k}/Summary/Glow", headshotFlair=f"{h}/Summary/Glow",
        networkUnAvailablePanel="./NetworkUnavailable", errorPanelText="./NetworkUnavailable/Message",
        errorMessages=ERROR_MESSAGES, btnRefresh="./BtnRefresh")
    source = component(
        "RankBoardSource", boards=".", answerDelay=1.0,
        records=[{"playerID": i + 1, "playerName": n, "playerFlagID": f, "playerKills": kills,
                  "playerHeadshots": heads} for i, (n, f, kills, heads) in enumerate(BOARD_PLAYERS)])
    page = f"{here}/KillsPage", f"{here}/HeadshotsPage"
    return obj("Ranks", boards, source, shown=False, children=[
        button("BtnKillsTab", "Kills", sg.set_shown(page[1], False), sg.set_shown(page[0], True)),
        button("BtnHeadshotsTab", "Headshots", sg.set_shown(page[0], False), sg.set_shown(page[1], True)),
        _board("KillsPage", "Most kills", "Kills"),
        _board("HeadshotsPage", "Most headshots", "Headshots"),
        obj("Rows", children=[_row_template("KillsRow"), _row_template("HeadshotRow")]),
        obj("NetworkUnavailable", shown=False, children=[
            label("Message", ERROR_MESSAGES[0]),
            button("BtnOk", "OK", sg.set_shown(f"{here}/NetworkUnavailable", False))]),
        button("BtnRefresh", "Refresh", call(here, "RankSystemHandler", "BtnRefreshUserRanks"),
               call(here, "RankBoardSource", "Fetch")),
        _home(),
    ])


# ---- free coins and the prize wheel ----------------------------------------------------------------------

REWARDED_COINS = 2000
WHEEL_PIECES = [("50 coins", 50, 30), ("100 coins", 100, 25), ("250 coins", 250, 20), ("500 coins", 500, 12),
                ("1000 coins", 1000, 8), ("2500 coins", 2500, 5)]  # label, amount, chance in percent


def free_coins_screen():
    """Panel 6: coins for a rewarded video, and the prize wheel (a free spin, then one per video)."""
    here = "/Canvas/FreeCoins"
    wheel = f"{here}/Wheel"
    return obj("FreeCoins", component("RewardedCashScreenScript", rewardedAmount=REWARDED_COINS,
                                      coinCashTM="/Canvas/TopBar/Coins", btnNotAvailable="./NotAvailable"),
               shown=False, children=[
                   label("Offer", f"Watch a video for {REWARDED_COINS} coins"),
                   button("BtnWatchVideo", "Watch Video", _menu("BtnAdCoinSFX"),
                          call(here, "RewardedCashScreenScript", "BtnOnWatchVideoClick")),
                   label("NotAvailable", "No video right now", shown=False),
                   obj("Wheel", component(
                       "DemoWHEELS", uiSpinButton="./BtnSpin", uiSpinButtonText="./BtnSpin", pickerWheel="./Spinner",
                       spinButton="./BtnSpin", claimButton="./BtnClaim", noThanksBtn="./BtnNoThanks",
                       RewardIcon="./RewardIcon", coinsParticles="./CoinsParticles", spinnerObj="./Spinner",
                       rewardText="./Won", CoinText="./WonTitle"),
                       children=[
                           label("Title", "Prize wheel: the first spin is free, then one spin per video"),
                           obj("Spinner", component("PickerWheel", spinDuration=3.0, wheelPieces=[
                               {"Label": name, "Amount": amount, "Chance": chance}
                               for name, amount, chance in WHEEL_PIECES])),
                           label("Pieces", " | ".join(name for name, _, _ in WHEEL_PIECES)),
                           button("BtnSpin", "Spin"),
                           label("WonTitle", "Won"), label("Won", "0"),
                           obj("RewardIcon", image(), shown=False),
                           obj("CoinsParticles", image(), shown=False),
                           button("BtnClaim", "Claim", call(wheel, "DemoWHEELS", "claimBtn")),
                           button("BtnNoThanks", "No Thanks", _menu("BtnHomeClick")),
                       ]),
                   _home()])


# ---- the menu tutorial ---------------------------------------------------------------------------------

def menu_tutorial():
    """The tutorial's progress object (a root object: it survives scene loads while the tutorial runs)."""
    return obj("MMTutorial", component("MMTutorial"))


def tutorial_hint():
    """Shown by the menu while the tutorial is pending."""
    return obj("Tutorial", shown=False, children=[label("Hint", "New here? Start with the tutorial battle")])


def home_tutorial():
    """A child of the home panel: on a first visit, the tutorial battle in place of the normal battle; after
    the weapon step, the solo level list in place of the home panel."""
    here = "/Canvas/Home/TutorialSteps"
    return obj("TutorialSteps", component(
        "MMTutorialHandlerScript", btnBattleTutorial=f"{here}/Pointer", btnStore=None,
        btnOrgBattle="/Canvas/Home/BtnPlay", btnTutorialBattle=f"{here}/BtnTutorialBattle",
        MMScreen=["/Canvas/Home"], EnvSelectionScreen=["/Canvas/Levels"]),
        children=[
            label("Pointer", "Tap Tutorial Battle", shown=False),
            button("BtnTutorialBattle", "Tutorial Battle", _menu("BtnOnWeaponStoreClick"), shown=False),
        ])


def weapon_tutorial():
    """A child of the loadout panel: on a first visit only its "Continue" step, which leads on to the level
    list."""
    here = "/Canvas/Loadout/TutorialStep"
    return obj("TutorialStep", component("MMWeaponSelectionTutorialHandler", btnNext=f"{here}/BtnContinue",
                                         btnBack="/Canvas/Loadout/BtnBack"),
               children=[button("BtnContinue", "Continue",
                                call(here, "MMWeaponSelectionTutorialHandler", "ChangeSceneIDFOrTutorial"),
                                _menu("BtnHomeClick"), shown=False)])
