#!/usr/bin/env python3
"""Writes the survival scenes: the menu (data/scenes/SurvivalMenu.json) and its three games,
RedLightGreenLight, CandyChallenge and RaceToTheLine.

Each scene's canvas ends in the same loading panel; the games' result panels lead back to the menu through
it. The runners, bots and candy levels are tables below.

    tools/scenegen/survival.py            # rewrites the files
    tools/scenegen/survival.py --check    # exit 1 when a file differs from what this script writes
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the generators

import scenegen as sg
from scenegen import obj, component, call, label, text, animator, state, event, transition, when

MENU = "SurvivalMenu"
MAIN_MENU = "MM"  # the arena shooter's main menu, whose home screen leads here
CAREER_MENU = "CareerMenu"  # the game's front door, which leads here too

GAMES = [  # the menu's buttons: object name, caption, scene
    ("BtnRedLight", "Red Light, Green Light", "RedLightGreenLight"),
    ("BtnCandy", "Candy Challenge", "CandyChallenge"),
    ("BtnRace", "Race To The Line", "RaceToTheLine"),
]

DOLL_PLAYER_RUN = 12.5                                  # seconds the player's run to the line takes
DOLL_BOTS = [(-6, 14.0), (-4, 14.5), (-2, 15.0), (2, 15.5), (4, 16.0), (6, 16.5)]  # start x, run seconds

CANDY_LEVELS = [  # shape, pieces to break (winObjects), shape pieces (breaking one fails)
    ("Circle", 4, 2),
    ("Triangle", 5, 2),
    ("Star", 6, 3),
    ("Umbrella", 7, 3),
    ("Heart", 8, 4),
]

RACE_BOTS = [-8, -6, -4, -2, 2, 4, 6, 8]                # start x of each bot


# ---- pieces every survival scene shares -----------------------------------------------------------------

def button(name, caption, *calls):
    """A survival button: its caption, then the Button."""
    return obj(name, text(caption), sg.on_click(*calls))


def load(scene):
    return call("/Canvas/Loader", "SceneLoading", "Load_Scene", scene)


def loading_panel():
    return obj("Loader", component("SceneLoading", m_Text="./Percent", LoadingFiller="./Bar"),
               children=[label("Percent", "0%"), obj("Bar", sg.image())], shown=False)


def canvas(*children):
    return obj("Canvas", component("Canvas"), children=[*children, loading_panel()])


def result_panel(name, message, *children):
    """A result panel: its message, its buttons, and the way back to the menu."""
    return obj(name, children=[label("Message", message), *children, button("BtnMenu", "Menu", load(MENU))],
               shown=False)


def sound(clip=None, loop=False):
    """An audio source that plays only when asked."""
    fields = {} if clip is None else {"clip": clip}
    return component("AudioSource", **fields, loop=loop, playOnAwake=False)


def body_box():
    return component("BoxCollider", size=[0.8, 1.8, 0.8], center=[0, 0.9, 0])


def kinematic():
    return component("Rigidbody", isKinematic=True, useGravity=False)


def finish_line(*components, **fields):
    return obj("FinishLine", component("BoxCollider", isTrigger=True, size=[40, 4, 1]), *components, **fields,
               position=[0, 1, 40])


# ---- the menu -------------------------------------------------------------------------------------------

def survival_menu():
    return sg.scene(MENU, canvas(label("Title", "SURVIVAL GAMES"),
                                 *[button(name, caption, load(scene)) for name, caption, scene in GAMES],
                                 button("BtnMainMenu", "Main Menu", load(MAIN_MENU)),
                                 button("BtnCareer", "Career Menu", load(CAREER_MENU))))


# ---- red light, green light -----------------------------------------------------------------------------

def doll_runner(name, x, seconds, *extra, **fields):
    return obj(name,
               animator("Idle", {"Idle": state(1, loop=True)}),
               sound("rlgl_running", loop=True),
               component("TweenPath", duration=seconds, waypoints=[[x, 0, 50]]),
               body_box(),
               kinematic(),
               *extra,
               children=[obj("Body"), obj("RagDoll", shown=False)], **fields)


def red_light_green_light():
    director = "/Director"

    def do(op):
        return call(director, "DollGameManager", op)

    bots = [f"Bot{i}" for i in range(1, len(DOLL_BOTS) + 1)]
    return sg.scene(
        "RedLightGreenLight",
        canvas(
            button("HoldToStart", "HOLD TO START", do("onGameStart")),
            label("Timer", "00:00"),
            obj("Gameplay", children=[
                obj("GreenLight", text("GREEN LIGHT"), component("GreenLightRedLight", thisObject=".",
                                                                 otherObject="../RedLight", greenLight="/Doll/Light")),
                obj("RedLight", text("RED LIGHT"), component("GreenLightRedLight", thisObject=".",
                                                             otherObject="../GreenLight"), shown=False),
                obj("Run", text("RUN"), component("PointerTarget", onPointerDown=[do("run")],
                                                  onPointerUp=[do("Idle")])),
            ], shown=False),
            result_panel("LevelFailed", "ELIMINATED", button("BtnRestart", "Restart", do("restart"))),
            result_panel("LevelCompleted", "YOU SURVIVED", button("BtnRestart", "Play Again", do("restart"))),
        ),
        obj("Director", component(
            "DollGameManager", holdTostart="/Canvas/HoldToStart", gameplayStart="/Canvas/Gameplay",
            mainPlayer="/Player", AiPlayers=[f"/{b}" for b in bots], timerText="/Canvas/Timer",
            playerMain=["/Player/Body"], ragDoll="/Player/RagDoll", winParticle="/WinParticle",
            levelFailed="/Canvas/LevelFailed", levelCompleted="/Canvas/LevelCompleted", dollSound="/DollSong",
            gunShotSound="rlgl_gunShot", dollLaserSound="/DollLaser", playerKill="/PlayerKill")),
        obj("Doll", component("DollManager", dollBack=True, backPosition="/DollPoses/Back",
                              frontPosition="/DollPoses/Front"),
            children=[obj("Light", component("TweenScale", duration=2, **{"from": [1, 1, 1]}, to=[1.5, 1.5, 1.5]))],
            position=[0, 0, 60]),
        obj("DollPoses", children=[obj("Back", rotation=[0, 0, 0]), obj("Front", rotation=[0, 180, 0])]),
        obj("DollSong", sound("rlgl_dollSong")),
        obj("DollLaser", sound("rlgl_dollLaser", loop=True)),
        obj("PlayerKill", sound("rlgl_playerKill")),
        obj("WinParticle", component("ParticleSystem"), shown=False),
        finish_line(component("triggerLine")),
        doll_runner("Player", 0, DOLL_PLAYER_RUN, tag="Player", position=[0, 0, 0], shown=False),
        *[doll_runner(name, x, seconds, component("AiRunning", mainObject=["./Body"], ragDoll="./RagDoll"),
                      tag="AI", position=[x, 0, 0])
          for name, (x, seconds) in zip(bots, DOLL_BOTS)],
        obj("Crowd", component("Renderer", materials=["rlgl_crowd"]),
            component("CrowdAnimation", crowdMaterial="rlgl_crowd",
                      crowdTexture=[f"rlgl_crowd_{i}" for i in range(4)])),
        map=sg.map_view(
            glyphs=[sg.glyph("D", "doll", name="/Doll", heading=True),
                    sg.glyph("=", "finish line", name="/FinishLine", extent=True),
                    sg.glyph(None, None, name="/Crowd", skip=True)],
            watch=[sg.watch_field("light", "DollGameManager.red",
                                  {"true": "RED - stand still", "false": "green - run"}),
                   # The doll's light grows for the last two seconds of green: whoever still runs when it
                   # turns red is shot.
                   sg.watch_field("warning", "/Doll/Light TweenScale.playing",
                                  {"true": "RED IS COMING - stop now", "false": "-"}),
                   sg.watch_field("doll", "DollManager.dollBack",
                                  {"true": "turned away", "false": "looking at the field"}),
                   sg.watch_distance("to the line", "/Player", "/FinishLine", axis="z"),
                   sg.watch_field("eliminated", "DollGameManager.playerDead")],
            controls=sg.controls(primary={"control": "/Canvas/Gameplay/Run", "does": "run", "latch": True}),
            rows=23, cell=3, center=[0, 30]),
    )


# ---- candy challenge ------------------------------------------------------------------------------------

def candy_piece(name, x, z, **fields):
    return obj(name,
               component("BoxCollider", size=[0.9, 0.1, 0.9]),
               kinematic(),
               sound("candy_crack"),
               component("candyBreak", **fields),
               position=[x, 0, z])


def candy_level(i, shape, pieces, shapes):
    """Level i's candy: a row of pieces to break (z 1) over a row of shape pieces (z 0), centred."""
    names = [f"Piece{k}" for k in range(1, pieces + 1)] + [f"Shape{k}" for k in range(1, shapes + 1)]
    return obj(f"Level{i}_{shape}",
               component("candy", winObjects=pieces, allObjects=[f"./{n}" for n in names]),
               children=[candy_piece(f"Piece{k}", k - 1 - pieces / 2, 1) for k in range(1, pieces + 1)]
               + [candy_piece(f"Shape{k}", k - 1 - shapes / 2, 0, failObj=True) for k in range(1, shapes + 1)])


def candy_guard():
    """The guard: on "Fire" he draws (the gun shows), shoots (the muzzle flashes with its shot) and the
    player falls, then keeps his aim."""
    guard = "candySquidMan"
    return obj("Guard",
               animator("Idle", {
                   "Idle": state(1, loop=True, transitions=[transition("Draw", when("Fire"))]),
                   "Draw": state(1, event(0.5, ".", guard, "ShowGun"),
                                 transitions=[transition("Shoot", exit_time=1)]),
                   "Shoot": state(0.6, event(0.1, ".", guard, "ShowMuzzle"),
                                  event(0.15, "/Player", "Animator", "SetTrigger", "Shot"),
                                  transitions=[transition("Aim", exit_time=1)]),
                   "Aim": state(1, loop=True),
               }, triggers={"Fire": False}),
               component(guard, gun="./Gun", muzzleFire="./Gun/Muzzle"),
               children=[obj("Gun", children=[obj("Muzzle", sound("candy_gunShot"), shown=False)])])


def candy_player():
    """The player holding the candy; the guard's shot makes him fall."""
    return obj("Player",
               animator("Idle", {"Idle": state(1, loop=True, transitions=[transition("Fall", when("Shot"))]),
                                 "Fall": state(1.2)}, triggers={"Shot": False}),
               tag="Player")


def candy_challenge():
    def do(op):
        return call("/Director", "CandyManager", op)

    levels = [candy_level(i, *lv) for i, lv in enumerate(CANDY_LEVELS)]
    hand = [f"Candy{i}" for i in range(len(CANDY_LEVELS))]   # the candy in the hand, one per level
    return sg.scene(
        "CandyChallenge",
        canvas(
            button("TouchToStart", "TOUCH TO START", do("onGameStart")),
            label("Timer", "00:00"),
            result_panel("LevelCompleted", "LEVEL COMPLETED", button("BtnNext", "Next Level", do("nextLevel"))),
            result_panel("LevelFailed", "ELIMINATED", button("BtnRestart", "Restart", do("restart"))),
        ),
        obj("Director", component(
            "CandyManager", touchToGameStart="/Canvas/TouchToStart", gameplayStart="/Gameplay",
            squidMan_Anim="/Guard", cameraAnimation="/Camera", _jarCap="/Gameplay/Jar/Lid",
            timerText="/Canvas/Timer", playerHandCandies=[f"/Gameplay/Hand/{h}" for h in hand],
            levels=[f"/Gameplay/Candies/{lv['name']}" for lv in levels],
            levelCompletedDialogue="/Canvas/LevelCompleted", levelFailedDialogue="/Canvas/LevelFailed",
            levelCompleteParticles="/Confetti", candyJar="/Gameplay/Jar")),
        obj("Camera", animator(), tag="MainCamera"),
        candy_guard(),
        candy_player(),
        obj("Gameplay", children=[
            obj("Jar", animator(), children=[obj("Lid", animator(enabled=False), component("jarCap", cap="."))]),
            obj("Hand", children=[obj(h) for h in hand]),
            obj("Candies", children=levels),
        ], shown=False),
        obj("Confetti", component("ParticleSystem"), shown=False),
        map=sg.map_view(
            glyphs=[sg.glyph("o", "piece to break", cls="candyBreak",
                             when=["candyBreak.failObj == false", "candyBreak.oneTime == false"], control=True),
                    sg.glyph("X", "the shape: leave it", cls="candyBreak",
                             when=["candyBreak.failObj == true", "candyBreak.oneTime == false"]),
                    sg.glyph(".", "broken off", cls="candyBreak"),
                    sg.glyph(None, None, tag="Player", skip=True),
                    sg.glyph(None, None, name="/Guard", skip=True)],
            watch=[sg.watch_count("pieces left", "candyBreak",
                                  ["candyBreak.failObj == false", "candyBreak.oneTime == false"]),
                   sg.watch_field("guard", "/Guard Animator.state")],
            rows=9, cols=41, cell=0.5, center=[-0.5, 0.5]),
    )


# ---- race to the line -----------------------------------------------------------------------------------

def blood():
    return obj("Blood", component("ParticleSystem", playOnAwake=False, loop=False, duration=1))


def race_runner(name, body, walker, *children, **fields):
    return obj(name, animator(), sound("race_hit"), body_box(), body, walker, children=[blood(), *children],
               **fields)


def race_to_the_line():
    def do(op):
        return call("/Director", "Gameplay", op)

    bots = [f"Bot{i}" for i in range(1, len(RACE_BOTS) + 1)]
    restart = button("BtnRestart", "Restart", do("Restart"))
    return sg.scene(
        "RaceToTheLine",
        canvas(
            label("Timer", "01 : 00"),
            label("Players", "PLAYERS 0"),
            label("Position", "Position 1"),
            label("Count", "3"),
            label("GreenLight", "GREEN LIGHT"),
            label("RedLight", "RED LIGHT", shown=False),
            obj("Walk", text("WALK"), component("PointerTarget",
                                                onPointerDown=[call("/Player", "Getkill", "StartWalk")],
                                                onPointerUp=[call("/Player", "Getkill", "StopWalk")]), shown=False),
            result_panel("LevelComplete", "YOU MADE IT", label("Position", "Position 1"), restart),
            result_panel("LevelFailed", "ELIMINATED", restart),
        ),
        obj("Director", component(
            "Gameplay", totaltime=60, timer="/Canvas/Timer", Totalplayers="/Canvas/Players",
            Position="/Canvas/Position", completePosition="/Canvas/LevelComplete/Position",
            CounterText="/Canvas/Count", characters=[f"/{b}" for b in bots], position=1,
            LevelComplete="/Canvas/LevelComplete", LevelFailed="/Canvas/LevelFailed",
            OnStart=[sg.set_shown("/Canvas/Walk", True)])),
        obj("Doll", sound(),
            component("Doll", Dollsound="race_dollSong", headrotate="race_headRotate", Searching="race_searching",
                      DollHead="/Doll/Head", Redlight="/Canvas/RedLight", GreenLight="/Canvas/GreenLight"),
            children=[obj("Head", animator())], position=[0, 0, 50]),
        finish_line(tag="FinishLine"),
        race_runner("Player", component("Rigidbody", useGravity=False, drag=10, constraints=112),
                    component("Getkill", Blood="./Blood", walkSpeed=3), tag="Player"),
        *[race_runner(name, kinematic(), component("CharacterAi", Blood="./Blood", text="./Number", walkSpeed=8),
                      label("Number", "000"), position=[x, 0, 0])
          for name, x in zip(bots, RACE_BOTS)],
        map=sg.map_view(
            glyphs=[sg.glyph("D", "doll", name="/Doll", heading=True),
                    sg.glyph("b", "bot", cls="CharacterAi", character=True)],
            watch=[sg.watch_field("doll can see", "Doll.canKill",
                                  {"true": "yes - stand still", "false": "no - walk"}),
                   sg.watch_distance("to the line", "/Player", "/FinishLine", axis="z"),
                   sg.watch_field("out", "Getkill.dead")],
            controls=sg.controls(primary={"control": "/Canvas/Walk", "does": "walk", "latch": True}),
            rows=23, cell=3, center=[0, 22]),
    )


def files():
    scenes = [survival_menu(), red_light_green_light(), candy_challenge(), race_to_the_line()]
    return {sg.scene_path(s["name"]): s for s in scenes}


if __name__ == "__main__":
    sys.exit(sg.main(["survival"]))
