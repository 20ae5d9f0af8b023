"""The demo level's shooter tutorial, for arenas.py: the gate that decides whether the level being played is
the menu tutorial's demo level, and the lesson's objects (dialogue, hints, the firing-lesson volume, the
target board, the demo enemy, the weapon-switch zone and the blocker).

The lesson runs: the level starts (the tutorial object's start cue), 12 s later the look lesson, its hint's
end and 4 s later the move lesson, walking into the firing-lesson volume the fire lesson, walking on into
the switch zone the weapon-switch lesson, and equipping a weapon in the in-match shop the end, which
releases the level's enemy waves.
"""
import shooter
from scenegen import obj, component, call, image, label, text, animator, state, event, pos
import scenegen as sg

T = "/Tutorial"
TEXTS = ["Drag on the right of the screen to look around",
         "Walk to the glowing marker with the joystick",
         "Tap Fire to shoot the target",
         "Open the Shop and equip a weapon",
         "Well done! Now clear the area of enemies"]
WAVES = "/Layouts/Waves/Solo"  # the demo arena's enemy waves: their first one waits for the tutorial


def demo_arena():
    """The arena scene number (1-based) of the demo level, solo level 0."""
    return shooter.LEVELS[0]["envID"] + 1


def _tutorial(op):
    return T, "TutorialHandlerScript", op


def objects():
    """The gate and the tutorial's root object (hidden until the gate shows it); placed before the level
    manager, which starts the level's waves when it is created."""
    handler = component(
        "TutorialHandlerScript", tutorialText=TEXTS, tutorialDialogue="./Dialogue", desTM="./Dialogue/Text",
        btnFire=["/Canvas/PlayerUI/BtnFire"], lookAreaTutorial="./LookHint", joystickTutorial="./JoystickHint",
        weaponSwitcherTutorial="./SwitchHint", fireTriggerer="./FireVolume", demoEnemy="./DemoEnemy",
        SwitcherT="./SwitchHint/Arrow", blocker="./Blocker", enemies=["/TutorialGate/Release"])
    return [
        obj("TutorialGate", component("TutorialLevelGate", tutorial=T, waves=WAVES, demoLevel=0), children=[
            # Shown at the lesson's end: the held wave comes.
            obj("Release", animator("Go", {"Go": state(0.1, event(0, WAVES, "SoloModeHandlerScript", "SpawnEnemy"))}),
                shown=False)]),
        obj("Tutorial", handler,
            animator("Start", {"Start": state(0.1, event(0, *_tutorial("TriggerLookAreaWithDelay")))}),
            shown=False, children=[
                obj("Dialogue", shown=False, children=[label("Text", "")]),
                obj("LookHint", text("Look: drag on the right of the screen"),
                    animator("Show", {"Show": state(3.0, event(3.0, *_tutorial("TriggerJoyStickTutorialWithDelay")))}),
                    shown=False),
                label("JoystickHint", "Move: the joystick, bottom left", shown=False),
                obj("SwitchHint", text("Shop: top right"), shown=False, children=[obj("Arrow", image())]),
                obj("FireVolume", component("BoxCollider", size=[3, 3, 3], isTrigger=True),
                    component("TriggeringFireTutorial", effect="./Marker", fireBoardAnimation="../Board",
                              tHandler=".."),
                    position=pos(0, 1, -4), shown=False, children=[obj("Marker", image())]),
                obj("Board", component("Animation", clips=["tutorial_board_swing"], playAutomatically=False,
                                       enabled=False), position=pos(3, 1, 2)),
                obj("DemoEnemy", animator("Walk", {"Walk": state(1.0, loop=True)}, bools={"isTrue": True}),
                    tag="Untagged", position=pos(-3, 0, 4)),
                obj("SwitchZone", component("BoxCollider", size=[4, 3, 2], isTrigger=True),
                    component("ObjectEnableOnEnterScript", objectToEnable=["../SwitchCue"]), position=pos(0, 1, 0)),
                obj("SwitchCue", animator("Cue", {"Cue": state(0.1, event(0, *_tutorial("TriggerWeaponSwitcherTutorial")))}),
                    shown=False),
                obj("Blocker", component("BoxCollider", size=[30, 4, 1]), position=pos(0, 2, 6)),
            ]),
    ]
