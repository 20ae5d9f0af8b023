"""The city's pop-ups and offers, laid into the town that city.py writes: the health offer and the death
screen on the player, the grenade offer on its thrower (with the HUD's grenade button), the weapon and
outfit pick-ups with their yes/no pop-up, a special car's entry prompt, the street diamonds and the
currency bar, the HUD gun inventory, the chosen gun and the outfit the player wears (the wear list of the
outfit shop's item indexes), and the ad façade the offers' videos go through.

city.py places reward_panel() on its canvas, calls extend() on its scene and merges templates(), CLIPS,
PICTURES and MATERIALS; this module writes no file of its own.
"""
import ads
import career
import city_traffic
import scenegen as sg
from scenegen import obj, component, call, label, image, text

PLAYER_HEALTH = 500
GUNS = 8            # HUD inventory entries: the gun shop's guns first (same indexes), the bat last (index 7)
GUN_NAMES = [g[0] for g in career.GUNS] + [f"Gun {k + 1}" for k in range(len(career.GUNS), GUNS - 1)] + ["Bat"]
OUTFIT_ITEMS = len(career.OUTFIT_PRICES)  # wear list entries per piece: the outfit shop's item indexes

PICKUPS = [  # object, tag, street position (x, z), map glyph
    ("SMGPickup", "SMG", (-12, -60), "S"),
    ("GunPickup", "Gun", (0, -60), "G"),
    ("ShirtPickup", "Shirt", (12, -60), "T"),
    ("BatPickup", "Bat", (24, -60), "B"),
]
DIAMONDS = [(-30, -50), (-30, -46), (-30, -42), (-30, -38)]
SPECIAL_CAR = (42, -63)

CLIPS = {"city_coin": 0.4}
PICTURES = [f"city_gun_{k}" for k in range(GUNS)]
PIECES = ("shirt", "Tshirt", "pant", "shoes")
MATERIALS = ["city_body", *[f"city_{piece}_{k}" for piece in PIECES for k in range(OUTFIT_ITEMS)]]

POPUP = "/Canvas/PickupPopUp"
PANEL = "/Canvas/RewardPanel"


def p(x, z, y=0):
    return sg.pos(x, y, z)


# ---- the shared reward panel ---------------------------------------------------------------------------

def reward_panel():
    """The director's panel: each offer writes the message and wires the watch button to itself; the
    close button leaves the offer (and lets a stopped game run)."""
    return obj("RewardPanel", component("RewardOfferPanel"), children=[
        label("Message"),
        sg.button("BtnWatch", "Watch"),
        sg.button("BtnClose", "Close", sg.set_shown(PANEL, False)),
    ], shown=False)


# ---- the player -----------------------------------------------------------------------------------------

def wear_list():
    return [{piece: f"city_{piece}_{k}" for piece in PIECES} for k in range(OUTFIT_ITEMS)]


def extend_player(objects):
    player = city_traffic.find(objects, "/Player")
    # The health offer comes at 100 or less: a tough character, so that it means low health.
    next(c for c in player["components"] if c["type"] == "HealthController")["maxHealth"] = PLAYER_HEALTH
    city_traffic.add_components(
        player,
        component("PlayerDiePopUp", deathScreenEffect="/PlayerCamera", _DieText="/Canvas/DieText",
                  healthController="/Player"),
        component("PickupOfferPopup", PopUp=POPUP, Bat="/Player/Bat"),
        component("SelectedWeapon"),
        # On the player, so the body is dressed whichever of its models shows.
        component("PlayerOutfit", player="/Player/Model", playerCustomization=wear_list()),
    )
    city_traffic.add_children(player, obj("Bat", shown=False))
    # Six material slots: shirt 0, pants 2, shoes 3, T-shirt 5.
    city_traffic.add_components(city_traffic.find(objects, "/Player/Model"),
                                component("Renderer", materials=["city_body"] * 6))
    city_traffic.add_components(city_traffic.find(objects, "/Player/Grenades"), component("GrenadeRewardOffer"))
    # The death screen's red filter, off until death.
    city_traffic.add_components(city_traffic.find(objects, "/PlayerCamera"),
                                component("ColorFilter", color=[0.6, 0, 0, 1], fadeAmount=0.7, enabled=False))


# ---- the HUD and the pop-ups ----------------------------------------------------------------------------

def gun_inventory():
    inv = "/Canvas/HUD/Guns"
    slots = [obj(f"Gun{k}", sg.on_click(call(inv, "WeaponSelectionInventory", "SelectGun", k), interactable=False),
                 text(GUN_NAMES[k]),
                 children=[obj("Picture", image(f"city_gun_{k}")), label("Lock", "locked"),
                           label("Selected", "selected")])
             for k in range(GUNS)]
    return obj("Guns", component(
        "WeaponSelectionInventory", gunIconImages=f"{inv}/Icon", icons=PICTURES,
        selectedGuns=[f"{inv}/Gun{k}/Selected" for k in range(GUNS)],
        lockedGuns=[f"{inv}/Gun{k}/Lock" for k in range(GUNS)],
        InventoryGunImages=[f"{inv}/Gun{k}/Picture" for k in range(GUNS)],
        GunSelectionButton=[f"{inv}/Gun{k}" for k in range(GUNS)], PlayerPos="/Player"),
        children=[obj("Icon", image(PICTURES[0])), *slots])


def hud():
    return [
        sg.button("BtnGrenade", "Grenade", call("/Player/Grenades", "GrenadeThrower", "Throw")),
        obj("Currency", component("CoinAndDiamondBars", coinText="./Cash", diamondText="./Diamonds"),
            children=[label("Cash", "0"), label("Diamonds", "0")]),
        gun_inventory(),
    ]


def pickup_popup():
    player = "/Player"
    return obj("PickupPopUp", children=[
        label("Text", "Take it?"),
        sg.button("BtnYes", "Yes", call(player, "PickupOfferPopup", "YesBtn")),
        sg.button("BtnYesVideo", "Watch and take", call(player, "PickupOfferPopup", "YesBtnRewarded")),
        sg.button("BtnNo", "No", call(player, "PickupOfferPopup", "NoBtn")),
    ], shown=False)


def car_entry_prompt():
    volume = "/SpecialCar/EntryVolume"
    return obj("CarEntry", children=[
        label("Text", "Watch a video to drive this car"),
        sg.button("BtnOk", "Watch to drive", call(volume, "CarEntryPrompt", "OkBtnReward")),
        sg.button("BtnClose", "Not now", sg.set_shown("/Canvas/CarEntry", False)),
    ], shown=False)


def extend_canvas(objects):
    canvas = city_traffic.find(objects, "/Canvas")
    city_traffic.add_children(city_traffic.find(objects, "/Canvas/HUD"), *hud())
    city_traffic.add_children(canvas, pickup_popup(), car_entry_prompt(), label("DieText", "YOU ARE DEAD", shown=False))


# ---- the street -----------------------------------------------------------------------------------------

def pickups():
    return obj("Pickups", children=[
        obj(name, component("BoxCollider", isTrigger=True, size=[2, 2, 2], center=[0, 1, 0]), tag=tag, position=p(x, z))
        for name, tag, (x, z), _ in PICKUPS])


def diamonds():
    return obj("Diamonds", children=[
        obj(f"Diamond{k}", children=[obj("Gem", component("BoxCollider", isTrigger=True, size=[1.5, 2, 1.5],
                                                          center=[0, 1, 0]),
                                         component("DiamondsInc", DiamondExplode=sg.template("City_DiamondExplode")))],
            position=p(x, z))
        for k, (x, z) in enumerate(DIAMONDS)])


def special_car():
    x, z = SPECIAL_CAR
    return obj("SpecialCar", component("BoxCollider", size=[2, 1.5, 4.5], center=[0, 0.75, 0]), children=[
        obj("EntryVolume", component("BoxCollider", isTrigger=True, size=[4, 2, 3], center=[0, 1, 0]),
            component("CarEntryPrompt", EnterCar="/Canvas/CarEntry"), position=[0, 0, 3]),
    ], position=p(x, z))


def extend(scene):
    objects = scene["objects"]
    extend_player(objects)
    extend_canvas(objects)
    sounds = city_traffic.find(objects, "/CitySounds")
    next(c for c in sounds["components"] if c["type"] == "SoundHandlerScript")["coinSFX"] = "city_coin"
    objects.extend([ads.mediation(), pickups(), diamonds(), special_car()])
    scene["map"].setdefault("glyphs", []).extend([
        *[sg.glyph(char, f"{tag} pick-up", tag=tag) for _, tag, _, char in PICKUPS],
        sg.glyph("*", "diamond", cls="DiamondsInc"),
        sg.glyph("$", "car behind a video", cls="CarEntryPrompt"),
    ])


def templates():
    return {"City_DiamondExplode": obj("DiamondExplode", component("ParticleSystem", loop=False, duration=0.5))}
