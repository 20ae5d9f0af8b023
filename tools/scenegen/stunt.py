#!/usr/bin/env python3
"""The stunt driving family: the course scene "GamePlay" (19 ramp courses), "MegaRamp" (the mega-ramp
courses), the loading scene that a restart goes through, the "EndlessMode" placeholder, and the cars.

A course runs along +Z from its start point, each at its own x (only the selected one is shown, so only
its colliders are there): a road at height 0, ramps that lift the car over gaps in the road, a
checkpoint after the first landing, coins along the road, the finish volume and a car stop behind it, and
a fail volume under the whole course. Each course is a little harder than the one before: its gaps grow
and its ramps steepen.
"""
import math
import sys

sys.dont_write_bytecode = True

import ads
import career
import scenegen as sg
from scenegen import obj, component, call, label, text

LOADING = "StuntLoading"
MENU = "StuntMenu"
DIRECTOR = "/Director"
COURSES = 19
MEGA_COURSES = 15
SPACING = 80.0     # metres between neighbouring courses along x
ROAD_WIDTH = 10.0

CARS = [  # name, price in "Cash", top speed m/s, acceleration m/s², stat bars
    ("Roadster", 0, 30, 8, (0.5, 0.6, 0.5, 0.5)),
    ("Hatch", 1500, 31, 9, (0.6, 0.6, 0.6, 0.55)),
    ("Muscle", 4000, 33, 10, (0.75, 0.5, 0.55, 0.7)),
    ("Rally", 8000, 34, 11, (0.8, 0.8, 0.8, 0.75)),
    ("Super", 15000, 36, 12, (0.95, 0.85, 0.9, 0.95)),
]


def car_template(i):
    return f"Stunt_Car_{i}"


def car_stats():
    return [{"CarModel": sg.template(car_template(i)), "objectName": name, "Acceleration": bars[0],
             "Handling": bars[1], "Grip": bars[2], "TopSpeed": bars[3], "Price": price}
            for i, (name, price, _, _, bars) in enumerate(CARS)]


def car(i):
    name, _, top, accel, _ = CARS[i]
    return obj(name,
               # One collider per car: one contact per volume it drives into.
               component("BoxCollider", size=[2, 1.5, 4.5], center=[0, 0.75, 0]),
               component("Rigidbody", mass=1200),
               component("CarController", isPlayerVehicle=True, followGround=True, maxSpeed=top,
                         acceleration=accel, engineSound="./Engine"),
               component("PlayerDetection", nosParticle=["./Flames"]),
               component("AngleAdjust"),
               component("StuntAutopilot"),
               children=[obj("Flames", component("ParticleSystem", playOnAwake=False), shown=False,
                             position=[0, 0.5, -2.4]),
                         obj("Engine", component("AudioSource", clip="stunt_engine", playOnAwake=False,
                                                 loop=True))],
               tag="Player")


# ---- the courses ----------------------------------------------------------------------------------------

def box(name, centre, size, rotation=None, **fields):
    extra = {"rotation": rotation} if rotation else {}
    return obj(name, component("BoxCollider", size=size), position=sg.pos(*centre), **extra, **fields)


def volume(name, tag, centre, size):
    return obj(name, component("BoxCollider", isTrigger=True, size=size), tag=tag, position=sg.pos(*centre))


def road(name, z0, z1):
    """A road from z0 to z1 whose top is at height 0."""
    return box(name, (0, -0.5, (z0 + z1) / 2), [ROAD_WIDTH, 1, z1 - z0])


def ramp(name, z0, length, angle):
    """A ramp from the road at z0 up `length` metres of slope at `angle` degrees; returns (object, top z,
    top height). Its low end sits a little under the road so that the car meets no lip."""
    a = math.radians(angle)
    top_z, top_y = z0 + length * math.cos(a), length * math.sin(a) - 0.05
    mid = ((z0 + top_z) / 2, (top_y - 0.05) / 2)
    normal = (math.cos(a), -math.sin(a))  # (y, z) of the slope's upward normal
    centre = (0, mid[1] - normal[0] * 0.5, mid[0] - normal[1] * 0.5)
    return box(name, centre, [ROAD_WIDTH, 1, length], rotation=[-angle, 0, 0]), top_z, top_y


def course(i, x, mega=False):
    """Course i: a run-up, two jumps over gaps, the checkpoint after the first landing, coins, the finish
    and the car stop behind it, and the fail volume under it all."""
    gap = (14 + i * 0.8) if mega else (6 + i * 0.4)
    angle = (16 + i * 0.3) if mega else (10 + i * 0.25)
    length = 14 if mega else 10
    parts, coins = [], []
    z0, ramp_z = -12.0, 60.0
    for k in range(2):
        parts.append(road(f"Road{k}", z0, ramp_z + 0.5))
        r, top_z, _ = ramp(f"Ramp{k}", ramp_z, length, angle)
        parts.append(r)
        z0 = top_z + gap
        if k == 0:
            # Tall, so that a car still in the air passes through it.
            parts.append(volume("Checkpoint", "checkpoint", (0, 5, z0 + 45), [ROAD_WIDTH, 10, 1]))
        coins += [z0 + 50 + 3 * c for c in range(3)]
        ramp_z = z0 + 70
    end = z0 + 100
    parts += [road("Road2", z0, end),
              obj("Coins", children=[volume(f"Coin{c}", "Coin", (0, 0.8, cz), [1.5, 1.5, 1.5])
                                     for c, cz in enumerate(coins)]),
              volume("Finish", "LevelComplete", (0, 5, z0 + 65), [ROAD_WIDTH, 10, 1]),
              volume("CarStop", "carStop", (0, 2, z0 + 85), [ROAD_WIDTH, 4, 1]),
              volume("Fail", "GameFail", (0, -12, (end - 30) / 2), [ROAD_WIDTH + 60, 2, end + 60])]
    return obj(f"Level{i + 1}", children=parts, position=sg.pos(x, 0, 0), shown=False)


# ---- the UI --------------------------------------------------------------------------------------------

def do(op, *args):
    return call(DIRECTOR, "GameManagers", op, *args)


def pointer(name, caption, down, up=None, *components):
    fields = {"onPointerDown": [down]}
    if up:
        fields["onPointerUp"] = [up]
    return obj(name, text(caption), component("PointerTarget", **fields), *components)


def pedal(name, caption, input_):
    """A dashboard button of the vehicle package: held, it holds its input full on the player's car."""
    return obj(name, text(caption), component("DashboardButton", input=input_))


def canvas(scene):
    nos = call("/Canvas/Dashboard/Nitro", "noscontroller", "mouseDown")
    nos_up = call("/Canvas/Dashboard/Nitro", "noscontroller", "mouseUp")
    return obj("Canvas", component("Canvas"), children=[
        obj("Dashboard", children=[
            pedal("Gas", "GAS", "Gas"), pedal("Left", "LEFT", "SteerLeft"), pedal("Right", "RIGHT", "SteerRight"),
            obj("Nitro", text("NITRO"), component("PointerTarget", onPointerDown=[nos], onPointerUp=[nos_up]),
                component("noscontroller", _img="./Tank", _gas="../Gas"),
                children=[obj("Tank", sg.image(fillAmount=1))]),
            pointer("Brake", "BRAKE", do("applyBrake"), do("releaseBrake")),
            pointer("Drift", "DRIFT", do("rightDrift")),
        ]),
        obj("InPlay", children=[label("Coins", "0"), sg.button("BtnPause", "Pause", do("Pause"))]),
        obj("Pause", children=[label("Title", "PAUSED"), sg.button("BtnResume", "Resume", do("Resume")),
                               sg.button("BtnRestart", "Restart", do("Restart")),
                               sg.button("BtnMenu", "Menu", do("MainMenu"))], shown=False),
        obj("Revive", children=[
            label("Title", "REVIVE?"), obj("Ring", sg.image(fillAmount=1)), label("CountDown", "10"),
            sg.button("BtnRevive", "Revive", do("reviveVideoCall")),
            sg.button("BtnWatchVideo", "Watch video to revive", do("reviveRewardedVideo"), shown=False),
        ], shown=False),
        obj("Failed", children=[label("Title", "LEVEL FAILED"), sg.button("BtnRestart", "Restart", do("Restart")),
                                sg.button("BtnMenu", "Menu", do("MainMenu"))], shown=False),
        obj("Complete", children=[label("Title", "LEVEL COMPLETE"), label("Score", "0"),
                                  obj("Cars", component("levelCompleteCars",
                                                        allCars=[f"./{c[0]}" for c in CARS]),
                                      children=[label(c[0], c[0], shown=False) for c in CARS]),
                                  sg.button("BtnNext", "Next", do("NextBtn")),
                                  sg.button("BtnRestart", "Restart", do("Restart")),
                                  sg.button("BtnMenu", "Menu", do("MainMenu"))], shown=False),
        # Until the career menus' manager exists, "main menu" leads to the stunt menu.
        obj("FakeLoadingHome", component("FakeLoadingScene", filBar="./Bar", sceneName=MENU),
            children=[obj("Bar", sg.image(fillAmount=0))], shown=False),
        obj("FakeLoadingGame", component("FakeLoadingScene", filBar="./Bar", sceneName=scene),
            children=[obj("Bar", sg.image(fillAmount=0))], shown=False),
        sg.slider("Volume", 1, do("soundSettiing")),
    ])


# The stunt mode's sounds: menu and level music, the settings' click, the engine.
CLIPS = {"stunt_menu_music": 90.0, "stunt_music_0": 120.0, "stunt_music_1": 120.0, "stunt_click": 0.3,
         "stunt_engine": 2.0}


def with_assets(scene):
    return {"name": scene["name"], "assets": {"clips": {n: {"length": l} for n, l in CLIPS.items()}},
            **{k: v for k, v in scene.items() if k != "name"}}


def sound():
    """The career and stunt modes' sound router; the first one a run meets survives the scene loads."""
    return obj("Sound", component("SoundsManager", musicSource="./Music", soundSource="./Fx",
                                  musicBGmm="stunt_menu_music", musicBGgp=["stunt_music_0", "stunt_music_1"],
                                  soundBackScene="stunt_click", soundNextScene="stunt_click"),
               children=[obj("Music", component("AudioSource", playOnAwake=False, loop=True)),
                         obj("Fx", component("AudioSource", playOnAwake=False))])


def course_scene(name, count, mega):
    xs = [i * SPACING for i in range(count)]
    return with_assets(sg.scene(
        name,
        ads.mediation(),
        sound(),
        obj("ModeScene", component("EnableGameScene", BetaM=False)),
        obj("Director", component(
            "GameManagers", carsStatsValue=car_stats(),
            Levels=[f"/Courses/Level{i + 1}" for i in range(count)],
            startPosition=[f"/Starts/Start{i + 1}" for i in range(count)], EndlessPosition="/Starts/Endless",
            levelCompletePanel="/Canvas/Complete", levelFailedPanel="/Canvas/Failed", PausePanel="/Canvas/Pause",
            revivePanel="/Canvas/Revive", dashboard="/Canvas/Dashboard", inPlayScreen="/Canvas/InPlay",
            reviveSimpleBtn="/Canvas/Revive/BtnRevive", reviveWatchVideo="/Canvas/Revive/BtnWatchVideo",
            completeScore="/Canvas/Complete/Score", countDown="/Canvas/Revive/CountDown",
            gameCoins="/Canvas/InPlay/Coins", reviveFilled="/Canvas/Revive/Ring", idleSound="/IdleSound",
            volumeSlider="/Canvas/Volume", endingPointOff="/EndingPoint", endingCutScene="/EndingCutScene",
            FakeLoadingHome="/Canvas/FakeLoadingHome", FakeLoadingGame="/Canvas/FakeLoadingGame",
            loadingScene=LOADING, simpleLevels=not mega, _rightTurnBtn="/Canvas/Dashboard/Right"),
            # carNos pushes along the director's backward axis, which faces down the courses.
            rotation=[0, 180, 0]),
        obj("Effects", component("ParticleManager", LevelParticles="./Finish", CoinParticles="./Coin",
                                 checkpointparticles="./Checkpoint", endingScenePosition="/EndingSpot",
                                 endingCutScene="/EndingCutScene"),
            children=[obj("Finish", component("ParticleSystem", playOnAwake=False), shown=False),
                      obj("Coin", component("ParticleSystem", playOnAwake=False),
                          component("AudioSource", playOnAwake=False)),
                      obj("Checkpoint", component("ParticleSystem", playOnAwake=False),
                          component("AudioSource", playOnAwake=False))]),
        obj("CarCamera", component("ChaseCamera", pivot="./Pivot", camera="./Pivot/Cam"),
            sg.animator("Idle", {"Idle": sg.state(1, loop=True), "zoomIn": sg.state(0.5), "zoomOut": sg.state(0.5)}),
            children=[obj("Pivot", children=[obj("Cam", component("Camera"))])], tag="MainCamera"),
        obj("IdleSound", component("AudioSource", loop=True)),
        obj("Sky", component("SkyBoxes", skyBoxes=["stunt_sky_day", "stunt_sky_dusk", "stunt_sky_night"])),
        obj("Reload", component("Reload")),
        obj("EndingPoint"),
        obj("EndingSpot", position=[0, 0, 0]),
        obj("EndingCutScene", component("Camera", enabled=False), shown=False),
        obj("Courses", children=[course(i, x, mega) for i, x in enumerate(xs)]),
        obj("Starts", children=[obj(f"Start{i + 1}", position=sg.pos(x, 0.05, 0)) for i, x in enumerate(xs)]
            + [obj("Endless", position=[0, 0.05, -200])]),
        canvas(name),
        map=sg.map_view(
            glyphs=[sg.glyph("C", "car", cls="PlayerDetection", heading=True),
                    sg.glyph("$", "coin", tag="Coin"),
                    sg.glyph("+", "checkpoint", tag="checkpoint", extent=True),
                    sg.glyph("F", "finish", tag="LevelComplete", extent=True),
                    sg.glyph(None, None, tag="GameFail", skip=True),
                    sg.glyph(None, None, tag="carStop", skip=True)],
            watch=[sg.watch_field("coins", "PlayerDetection.coins"),
                   sg.watch_field("revives", "GameManagers.reviveCount"),
                   sg.watch_field("offer open", "GameManagers.reviveOn"),
                   sg.watch_field("finished", "PlayerDetection.completed")],
            controls=sg.controls(primary={"control": "/Canvas/Dashboard/Nitro", "does": "nitro"}),
            rows=30, cols=40, cell=4),
    ))


# ---- the stunt menu ------------------------------------------------------------------------------------

def menu_call(op, *args):
    return call("/Menu", "MainMenus", op, *args)


def garage_call(op, *args):
    return call("/Canvas/Garage", "CarsManager", op, *args)


def marker_pair(name, select_op):
    """A setting's button and its selected / unselected markers."""
    return obj(name, children=[sg.button("Btn", name, menu_call(select_op)), label("Selected", "[x]", shown=False),
                               label("Unselected", "[ ]")])


def level_list(name, count, mega):
    path = f"/Canvas/Levels/{name}"
    lm = call(path, "LevelManager", "selectLevel")
    return obj(name, component("LevelManager", levels=[f"./Level{i + 1}" for i in range(count)],
                               lockImages=[f"./Level{i + 1}/Lock" for i in range(count)],
                               selected=[f"./Level{i + 1}/Selected" for i in range(count)],
                               loadingPanel="/Canvas/Loading", megaLevels=mega),
               children=[obj(f"Level{i + 1}", sg.on_click({**lm, "args": [i]}), text(f"{'Mega ' if mega else ''}Level {i + 1}"),
                             children=[label("Lock", "locked"), label("Selected", "selected", shown=False)])
                         for i in range(count)]
               + [sg.button("BtnPlay", "Play", call(path, "LevelManager", "gotoGameplay"))],
               shown=not mega)


def switch(name, caption, op):
    """A settings switch: its on and off buttons and the state markers the settings panel shows."""
    target = call("/Canvas/Settings", "Sounds_GraphicSetting", op)
    return obj(name, children=[sg.button("BtnOn", f"{caption} on", {**target, "args": [1]}),
                               sg.button("BtnOff", f"{caption} off", {**target, "args": [0]}),
                               label("On", f"{caption}: on"), label("Off", f"{caption}: off")])


def stunt_menu():
    garage = "/Canvas/Garage"
    return with_assets(sg.scene(
        MENU,
        ads.mediation(),
        sound(),
        obj("CashData", component("GamePlayDataManager")),
        obj("Menu", component(
            "MainMenus", mainMenu="/Canvas/Main", carSelection="/Canvas/Garage", modeSelection="/Canvas/Modes",
            LevelSelection="/Canvas/Levels", exitPanel="/Canvas/Exit", settingPanel="/Canvas/Settings",
            loadingPanelInGame="/Canvas/Loading",
            controlBtnSelect="/Canvas/Settings/Buttons/Selected", controlBtnUnselect="/Canvas/Settings/Buttons/Unselected",
            stearingBtnSelect="/Canvas/Settings/Steering/Selected",
            stearingBtnUnselect="/Canvas/Settings/Steering/Unselected",
            lowSelect="/Canvas/Settings/Low/Selected", lowUnselect="/Canvas/Settings/Low/Unselected",
            mediumSelect="/Canvas/Settings/Medium/Selected", mediumUnselect="/Canvas/Settings/Medium/Unselected",
            highSelect="/Canvas/Settings/High/Selected", highUnselect="/Canvas/Settings/High/Unselected",
            addCash=False, careerMenuScene=career.SCENE)),
        obj("Showroom", children=[obj("CarPoint", position=[0, 0.05, 5]), obj("Cars"),
                                  box("Floor", (0, -0.5, 5), [20, 1, 20]),
                                  # The garage camera circles the car on show, faster under a finger.
                                  obj("Camera", component("Camera"),
                                      component("CameraRotate", vehicleRoot="/Showroom/CarPoint"),
                                      tag="MainCamera", position=[0, 2, -2], rotation=[10, 0, 0])]),
        obj("Canvas", component("Canvas"), children=[
            obj("Cash", component("cashUpdate", CashText="."), text("0")),
            obj("Main", children=[
                label("Title", "STUNT DRIVING"),
                sg.button("BtnPlay", "Play", menu_call("goToNextBackScreen", 2)),
                sg.button("BtnGarage", "Garage", menu_call("goToNextBackScreen", 1)),
                sg.button("BtnSettings", "Settings", menu_call("panelOpen", "Setting")),
                sg.button("BtnFreeCoins", "Free coins", menu_call("freeCoinsVideo")),
                sg.button("BtnRate", "Rate us", menu_call("RateUs")),
                sg.button("BtnMore", "More games", menu_call("Morelink")),
                sg.button("BtnCareer", "Career Menu", menu_call("BackToCareer")),
                sg.button("BtnExit", "Exit", menu_call("panelOpen", "Exit")),
            ]),
            obj("Garage", component(
                "CarsManager", _mainMenu="/Menu", carsStatsValue=car_stats(), Acceleration="./Bars/Acceleration",
                Handling="./Bars/Handling", Grip="./Bars/Grip", TopSpeed="./Bars/TopSpeed", Price="./Selection/PricePanel/Price",
                buyButton="./Selection/BtnBuy", nextButton="./Selection/BtnNext", carShowRoom="./ShowRoom",
                selectionScreen="./Selection", carSuccessed="./ShowRoom/Success", dontEnoughCash="./NotEnough",
                carPoint="/Showroom/CarPoint", parentObject="/Showroom/Cars", BuyTutorial="./Selection/BuyHint",
                instantiateParticles=sg.template("Stunt_ChangeCar"), particlePosition="/Showroom/CarPoint"),
                children=[
                    obj("Bars", children=[obj(n, sg.image(fillAmount=0)) for n in ("Acceleration", "Handling", "Grip", "TopSpeed")]),
                    obj("Selection", children=[
                        sg.button("BtnPrevious", "<", garage_call("carSelectionBtn", -1)),
                        sg.button("BtnNextCar", ">", garage_call("carSelectionBtn", 1)),
                        obj("PricePanel", children=[label("Price", "Price : 0")]),
                        sg.button("BtnBuy", "Buy", garage_call("carBuy")),
                        sg.button("BtnNext", "Next", garage_call("changeScreen", 2)),
                        label("BuyHint", "Buy your first car"),
                        sg.button("BtnBack", "Back", garage_call("changeScreen", 0)),
                    ]),
                    obj("ShowRoom", children=[label("Success", "Car unlocked!")], shown=False),
                    obj("NotEnough", children=[label("Text", "Not enough cash"),
                                               sg.button("BtnOk", "OK", sg.set_shown("..", False))], shown=False),
                ], shown=False),
            obj("Modes", children=[
                sg.button("BtnCareer", "Levels", menu_call("goToNextBackScreen", 3)),
                sg.button("BtnMegaRamp", "Mega ramp", menu_call("MegaRampMode"), menu_call("goToNextBackScreen", 3),
                          sg.set_shown("/Canvas/Levels/Normal", False), sg.set_shown("/Canvas/Levels/Mega", True)),
                sg.button("BtnEndless", "Endless", menu_call("EndlessMode")),
                sg.button("BtnBack", "Back", menu_call("goToNextBackScreen", 0)),
            ], shown=False),
            obj("Levels", children=[level_list("Normal", COURSES, False), level_list("Mega", MEGA_COURSES, True),
                                    sg.button("BtnBack", "Back", menu_call("goToNextBackScreen", 2),
                                              sg.set_shown("/Canvas/Levels/Mega", False),
                                              sg.set_shown("/Canvas/Levels/Normal", True))], shown=False),
            # The graphics levels here are the stunt menu's own; the panel's music and sound switches are
            # the settings panel's.
            obj("Settings", component("Sounds_GraphicSetting", MusicOn="./Music/On", MusicOff="./Music/Off",
                                      SoundOn="./Sound/On", SoundOff="./Sound/Off"), children=[
                switch("Music", "Music", "MusicON_OFF"), switch("Sound", "Sound", "SoundOn_Off"),
                marker_pair("Low", "LowGraphics"), marker_pair("Medium", "MediumGraphics"),
                marker_pair("High", "HighGraphics"), marker_pair("Buttons", "buttonActive"),
                marker_pair("Steering", "steeringActive"),
                sg.button("BtnClose", "Close", sg.set_shown("/Canvas/Settings", False))], shown=False),
            obj("Exit", children=[label("Text", "Leave the game?"), sg.button("BtnYes", "Yes", menu_call("exit", 1)),
                                  sg.button("BtnNo", "No", menu_call("exit", 2))], shown=False),
            obj("Loading", children=[label("Text", "Loading...")], shown=False),
        ]),
    ))


def loading_scene():
    return sg.scene(LOADING, obj("Canvas", component("Canvas"), children=[
        obj("Loading", component("LoadScene", ProgressText="./Progress", loadingslider="./Slider",
                                 ContinueButton="./BtnContinue", Loadingtext="./Text"),
            children=[label("Progress", "0 %"), sg.slider("Slider", 0), label("Text", "Loading..."),
                      sg.button("BtnContinue", "Continue", call("..", "LoadScene", "ContinueLoadScene"),
                                shown=False)])]))


def endless_scene():
    return sg.scene("EndlessMode", obj("Canvas", component("Canvas"), children=[label("Title", "Endless road")]),
                    career.gameplay_menu("EndlessMode"))


def files():
    out = {sg.scene_path("GamePlay"): course_scene("GamePlay", COURSES, False),
           sg.scene_path("MegaRamp"): course_scene("MegaRamp", MEGA_COURSES, True),
           sg.scene_path(LOADING): loading_scene(),
           sg.scene_path(MENU): stunt_menu(),
           sg.template_path("Stunt_ChangeCar"): obj("ChangeCar", component("ParticleSystem")),
           sg.scene_path("EndlessMode"): endless_scene()}
    for i in range(len(CARS)):
        out[sg.template_path(car_template(i))] = car(i)
    return out


if __name__ == "__main__":
    sys.exit(sg.main(("stunt",)))
