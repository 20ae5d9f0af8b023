#!/usr/bin/env python3
"""Writes the city: the town scene GamePlayScene (story missions, mode 1, and the bank robbery's frame,
mode 3), the templates its director and mission scripts copy (City_*), and the placeholder BetaEmGame (the
beat-em-up) that the mode menus name beside it; the stunt family writes GamePlay.

The town is a grid of blocks: BLOCKS × BLOCKS buildings (static boxes, cut out of the walkable surface)
with streets between them and a road node at every crossing, for the traffic to come. The story's spots
(ATM, boss meeting, the exit-and-enter door, the car stop, the club) stand on the streets.

    tools/scenegen/city.py            # rewrites the files
    tools/scenegen/city.py --check    # exit 1 when a file differs from what this script writes
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the generators

import career
import city_popups
import city_street
import city_traffic
import scenegen as sg
from scenegen import obj, component, call, label, text, image, animator, state, event, template

SCENE = "GamePlayScene"
BLOCKS = 4          # buildings per side
BLOCK = 30.0        # metres from one street crossing to the next
BUILDING = 20.0     # a building's side; the rest of a block is street
HALF = BLOCKS * BLOCK / 2

DIRECTOR = "/Director"
MISSIONS = "/Story/Missions"

# Clips and pictures the city's scene data names; the scene carries them in its own assets section.
CLIPS = {
    "city_music": 60, "city_boss_call_0": 2, "city_boss_call_1": 2, "city_boss_call_2": 2,
    "city_opening_0": 2, "city_opening_1": 2, "city_opening_2": 2, "city_bro_0": 2, "city_bro_1": 2,
    "city_intro_0": 2, "city_intro_1": 2, "city_story_0": 3, "city_story_1": 3, "city_after_hack": 2,
    **{f"city_suspect_{i}": 3 for i in range(5)}, "city_boss_last": 3,
}
PICTURES = ["city_fade", *[f"city_suspect_{i}" for i in range(5)], "city_star", "city_star_lit"]

# Conversation slots of the director (1 opening, 3 boss's call, 4 boss intro, 5 boss story, 6 brother).
CONVERSATIONS = [
    ("Unused0", [], []),
    ("Opening", ["Another quiet night in this town...", "Quiet? Your phone says otherwise, brother.",
                 "Keep your eyes open. Something is coming."],
     ["city_opening_0", "city_opening_1", "city_opening_2"]),
    ("Unused2", [], []),
    ("BossCall", ["Listen carefully. I need cash, fast.", "There is an ATM down the street. Hack it.",
                  "Do it and we will talk business."],
     ["city_boss_call_0", "city_boss_call_1", "city_boss_call_2"]),
    ("BossIntro", ["So you are the one who robbed the ATM.", "Sit down. I have a story for you."],
     ["city_intro_0", "city_intro_1"]),
    ("BossStory", ["Five men took everything from me.", "Their club is across town. Finish them."],
     ["city_story_0", "city_story_1"]),
    ("BrotherCall", ["Brother, the police are everywhere!", "Meet the boss before they find you."],
     ["city_bro_0", "city_bro_1"]),
]

STAGES = [  # object, the objective line (shown by the stage record itself when Level_1 is set)
    ("Stage0", "", False),
    ("Stage1", "Go to the ATM and hack it", True),
    ("Stage2", "Kill the club boss and his gangsters", True),
]

LINEUP_START = 6    # seconds into stage 2 when the boss names the first gangster
LINEUP_STEP = 4     # seconds between two names

SPOTS = {  # name: street position (x, z)
    "Start": (-HALF + BLOCK, -HALF),
    "ATM": (0, -BLOCK),
    "Boss": (BLOCK, BLOCK),
    "Door": (-BLOCK, 0),
    "DoorOut": (-BLOCK, BLOCK),
    "CarStop": (BLOCK, -BLOCK),
    "Club": (-BLOCK, HALF),
    "SecondScene": (0, 0),
}


def p(x, z, y=0):
    return sg.pos(x, y, z)


# ---- the town -------------------------------------------------------------------------------------------

def building_centres():
    first = -HALF + BLOCK / 2
    return [(first + i * BLOCK, first + j * BLOCK) for i in range(BLOCKS) for j in range(BLOCKS)]


def town():
    blocks = [obj(f"Building{k}", component("BoxCollider", size=[BUILDING, 12, BUILDING]), position=p(x, z, 6))
              for k, (x, z) in enumerate(building_centres())]
    crossings = [(-HALF + i * BLOCK, -HALF + j * BLOCK) for i in range(BLOCKS + 1) for j in range(BLOCKS + 1)]
    nodes = [obj(f"Node{k}", position=p(x, z)) for k, (x, z) in enumerate(crossings)]
    return obj("Town", children=[
        obj("Ground", component("NavSurface", cellSize=2, min=[-HALF - 10, 0, -HALF - 10], max=[HALF + 10, 0, HALF + 10],
                                blocked=[{"center": p(x, z), "size": [BUILDING, 2, BUILDING]}
                                         for x, z in building_centres()]),
            component("BoxCollider", size=[2 * HALF + 20, 1, 2 * HALF + 20], center=[0, -0.5, 0])),
        obj("Blocks", children=blocks),
        obj("Roads", children=nodes),
    ])


# ---- the player, the car and their cameras --------------------------------------------------------------

def player():
    x, z = SPOTS["Start"]
    return obj("Player",
               component("CapsuleCollider", center=[0, 1, 0]),
               # Kinematic, so that the mission spots see the player.
               component("Rigidbody", isKinematic=True, useGravity=False),
               component("HealthController", maxHealth=100),
               # The kit walks the character; the shooter motor only aims and fires.
               component("ThirdPersonInput", moveAxis="Joystick"),
               component("ThirdPersonCharacter", moveSpeed=3, sprintSpeed=6),
               component("CharacterMotor", moveSpeed=0, runSpeed=0),
               animator("Idle", {"Idle": state(1, loop=True)}, bools={"PhoneCall": False, "AtmRobe": False}),
               children=[
                   obj("Model"),
                   obj("PosedModel", animator("Idle", {"Idle": state(1, loop=True), "Phone Call 1": state(3),
                                                       "Typing": state(1, loop=True)},
                                              bools={"Typing": False}), shown=False),
                   obj("Grenades", component("GrenadeThrower", counter="/Canvas/HUD/Grenades")),
               ],
               tag="Player", position=p(x, z))


def car():
    x, z = SPOTS["Start"]
    return obj("PlayerCar",
               # One collider per car: one contact per trigger it drives into.
               component("BoxCollider", size=[2, 1.5, 4.5], center=[0, 0.75, 0]),
               component("Rigidbody", useGravity=False, mass=1200),
               component("CarController", isPlayerVehicle=True),
               tag="PlayerCar", position=p(x + 6, z))


def cameras():
    return [
        obj("PlayerCamera", component("Camera"), component("ThirdPersonCamera"), tag="MainCamera",
            position=[0, 3, -6]),
        obj("CarCamera", component("ChaseCamera", target="/PlayerCar", pivot="./Pivot", camera="./Pivot/Cam"),
            animator("Idle", {"Idle": state(1, loop=True), "CameraAnim": state(2), "CameraAnim 0": state(2)}),
            children=[obj("Pivot", children=[obj("Cam", component("Camera", enabled=False))])]),
        obj("ControlHub", component("ControlHub", onFootPlayer="/Player", vehicle="/PlayerCar")),
    ]


# ---- the HUD and the screens ----------------------------------------------------------------------------

def director_call(op, *args):
    return call(DIRECTOR, "GameManager", op, *args)


def canvas():
    return obj("Canvas", component("Canvas"), children=[
        obj("HUD", children=[
            obj("Joystick"),
            sg.button("BtnFire", "Fire", call("/Player", "CharacterMotor", "Fire")),
            obj("Grenades", text("3/3"), component("GrenadeCounter", label="./")),
            obj("CrossHair", image()),
            # Through the router's slot: after a trip home the router kept from before serves this scene.
            obj("BtnPause", sg.on_click(call(".", "ClickSound", "PauseAll")), text("Pause"), component("ClickSound")),
            obj("MiniMap", image()),
            obj("Stars", children=[obj(f"Star{i}", image("city_star")) for i in range(5)]),
            obj("Navigation", children=[
                label("BossMeetSign", "BOSS >", shown=False),
                label("ClubBossSign", "CLUB >", shown=False),
            ]),
        ]),
        obj("CarHUD", children=[label("Speed", "0")], shown=False),
        obj("Objective", children=[label("Text")], shown=False),
        obj("PhoneCall", children=[
            label("Title"), label("Description"),
            # The call panel hides itself and its first two children at the end of a call: answering shows
            # them again, so that the next call plays.
            sg.button("BtnAccept", "Accept",
                      sg.set_shown("/Canvas/Conversation/CallPanel", True),
                      sg.set_shown("/Canvas/Conversation/CallPanel/Caller", True),
                      sg.set_shown("/Canvas/Conversation/CallPanel/Line", True),
                      sg.set_shown("/Canvas/PhoneCall", False),
                      director_call("acceptCall")),
            sg.button("BtnDecline", "Decline", director_call("declineCall")),
        ], shown=False),
        obj("Conversation", children=[
            label("Text"),
            obj("Portraits", children=[obj("Player", image(), shown=False), obj("Friend", image(), shown=False)]),
            label("ChitChats", "...", shown=False),
            obj("Culprits", children=[
                obj("Frame", children=[obj("Portrait", image())]),
                label("Name"),
            ], shown=False),
            # Shown by answering a call only: the screen's other uses (conversations, the line-up) play no call.
            obj("CallPanel", component("callConversation", conversationText="./Line"),
                children=[obj("Caller", image()), label("Line")], shown=False),
        ], shown=False),
        obj("Fade", image("city_fade"), animator("ImageFadeOut", {"ImageFadeIn": state(1), "ImageFadeOut": state(1)})),
        label("BangAlert", "BANG! Watch your back", shown=False),
        # The offers' shared panel (city_popups.py).
        city_popups.reward_panel(),
        obj("ATM", children=[
            obj("Instruction", children=[sg.button("BtnSteal", "Hack the ATM",
                                                   call(MISSIONS, "LevelsDesign", "StealATM"))], shown=False),
            obj("Filler", children=[obj("Bar", image(fillAmount=0)), label("Percent", "0%")], shown=False),
            obj("StealCon", children=[label("Line")], shown=False),
            label("HackAmount", shown=False),
            obj("PoliceAlert", animator("Alert", {"Alert": state(6, event(5, DIRECTOR, "GameManager", "Activatecall"))}),
                children=[label("Text")], shown=False),
        ]),
        obj("ClubObjective", children=[label("Text")], shown=False),
        obj("Clock", text("05:00"), component("Timer", timerText="./", dialogue=[
            "One minute left!", "Finish them before they get away."],
            betaEmGame="/Canvas/TimeUp", GangstergamePlay="/Story/Levels/Group2",
            dialogueText="/Canvas/Warning/Text", dialogueObject="/Canvas/Warning"), shown=False),
        obj("Warning", children=[label("Text")], shown=False),
        label("TimeUp", "TIME IS UP", shown=False),
        label("MissionComplete", shown=False),
    ])


# ---- the director ---------------------------------------------------------------------------------------

def conversation(slot):
    name, lines, clips = CONVERSATIONS[slot]
    return {"ConvName": name, "levelText": lines, "voiceClips": clips, "voiceSource": "/Voices/Conversation"}


def director():
    story = "/Story"
    return obj("Director", component(
        "GameManager",
        pauseBtn="/Canvas/HUD/BtnPause", crossHair="/Canvas/HUD/CrossHair", rewardPannel="/Canvas/RewardPanel",
        watchRewardBtn="/Canvas/RewardPanel/BtnWatch", RewardAndGrenade="/Canvas/RewardPanel/Message",
        grenadeCounter="/Canvas/HUD/Grenades", MiniMap="/Canvas/HUD/MiniMap",
        BossMeetNavigateSign="/Canvas/HUD/Navigation/BossMeetSign",
        KillClubBossNavigateSign="/Canvas/HUD/Navigation/ClubBossSign",
        policeAlertStar=[f"/Canvas/HUD/Stars/Star{i}" for i in range(5)], policeAlertStarBlinked="city_star_lit",
        hudNavigationCanvas="/Canvas/HUD/Navigation", carCam="/CarCamera", playerCam="/PlayerCamera",
        missionCompleteText="/Canvas/MissionComplete",
        bossTelePhonicAudio=CONVERSATIONS[3][2], teleBossAuidoSource="/Voices/Phone",
        FadingImageAnim="/Canvas/Fade", bangDialogueAlert="/Canvas/BangAlert", _Player="/Player",
        playerCanvas="/Canvas/HUD", playerCarCanvas="/Canvas/CarHUD", _playerCam="/PlayerCamera",
        _playerTpos_1="/Player/Model", _playerTpos_2="/Player/PosedModel", _playerVehicleCam="/CarCamera",
        _BroAnim=f"{story}/BrotherMeet/Brother", _BroCam=f"{story}/BrotherMeet/Camera", _PlayerCar="/PlayerCar",
        playerAnim="/Player",
        phoneAllTitle=["BOSS CALLING", "BROTHER CALLING", "UNKNOWN NUMBER"],
        phoneAllLevels=["The boss wants a word with you", "Your brother sounds worried",
                        "Someone is watching the club"],
        firstCutSceneCam=template("City_FirstCutSceneCam"), phoneCallPanel="/Canvas/PhoneCall",
        phoneCallTitle="/Canvas/PhoneCall/Title", phoneCallDescription="/Canvas/PhoneCall/Description",
        conversationScreen="/Canvas/Conversation", conversationScreenText="/Canvas/Conversation/Text",
        conversationScreenCharacterImages=["/Canvas/Conversation/Portraits/Player",
                                           "/Canvas/Conversation/Portraits/Friend"],
        Sceneconversation=[conversation(i) for i in range(len(CONVERSATIONS))],
        CulpritImage="/Canvas/Conversation/Culprits/Frame/Portrait",
        sprites=[f"city_suspect_{i}" for i in range(5)], Name_text="/Canvas/Conversation/Culprits/Name",
        CulpritImagesObject="/Canvas/Conversation/Culprits", PlayerChitChats="/Canvas/Conversation/ChitChats",
        countDown=True,
        allLevels=[f"{story}/Levels/Group{i}" for i in range(len(STAGES))],
        _LevelStats=[f"{story}/Stages/{name}" for name, _, _ in STAGES],
        ObjectivePanel="/Canvas/Objective", ObjectiveText="/Canvas/Objective/Text",
        police=[template("City_Police"), template("City_Police")], policeCutScene=template("City_PoliceCutScene"),
        Disabl_EnableObjects=["/Canvas/HUD", "/Canvas/Objective"],
        playerPosForSecondScene=f"{story}/Spots/SecondScene", brotherMeetScene=f"{story}/BrotherMeet",
        onFootCameraRig="/PlayerCamera", _DisableControllers=["/Canvas/HUD/Joystick", "/Canvas/HUD/BtnFire"],
    ))


# ---- the story (mode 1) ---------------------------------------------------------------------------------

def spot(name):
    x, z = SPOTS[name]
    return obj(name, position=p(x, z))


def trigger(name, mode, where, **fields):
    x, z = SPOTS[where]
    return obj(name, component("BoxCollider", isTrigger=True, size=[6, 4, 6], center=[0, 2, 0]),
               component("LevelModes", LDscript=MISSIONS, SelectGameMode=mode, **fields), position=p(x, z))


def stage(name, objective, level_1):
    fields = {"missionObject": objective, "Level_1": level_1,
              "PlayerspawnPoints": "/Story/Spots/Start", "DisableObject": [f"./Props"]}
    if name == "Stage2":
        fields["scenesTime"] = [1]
        fields["PlayerspawnPoints"] = "/Story/Spots/Club"
    extra = []
    if name == "Stage2":
        # The club fight is on the clock from the moment its stage opens; then the boss names the five
        # gangsters one by one, and his last words send the player in.
        lineup = "/Story/LineUp"
        extra = [animator("Open", {"Open": state(
            LINEUP_START + 5 * LINEUP_STEP + 4,
            event(0, "/Canvas/Clock", "Object", "SetShown", True),
            event(0, "/Canvas/Clock", "Timer", "StartTimer", 300.0),
            *[event(LINEUP_START + k * LINEUP_STEP, lineup, "TellAboutEnemies", "IdentifyIt") for k in range(5)],
            event(LINEUP_START + 5 * LINEUP_STEP, lineup, "TellAboutEnemies", "DeactivateConversation"),
            event(LINEUP_START + 5 * LINEUP_STEP + 1, lineup, "BossLastDialogue", "IdentifyIt"))})]
    return obj(name, component("LevelStats", **fields), *extra, children=[obj("Props", shown=False)], shown=False)


def missions():
    return obj("Missions", component(
        "LevelsDesign", PlayerCar="/PlayerCar", arrowsOnATM="/Story/Markers/AtmArrows",
        AtmHackObjects={
            "imageFillerATM_Hack": "/Canvas/ATM/Filler/Bar", "progressText": "/Canvas/ATM/Filler/Percent",
            "ATM_Instruction": "/Canvas/ATM/Instruction", "FillerObject": "/Canvas/ATM/Filler",
            "conversationText": "/Canvas/ATM/StealCon/Line",
            "ATM_HackText": "Grab the cash and get out before the police arrive!",
            "ATM_StealCon": "/Canvas/ATM/StealCon", "money": "/Story/ATMBox/Money",
            "HackAmountText": "/Canvas/ATM/HackAmount", "Indication": "/Story/Markers/AtmMarker",
            "carPos": "/Story/Spots/CarStop", "policePos": ["/Story/Spots/Police0", "/Story/Spots/Police1"],
            "AudioClipAfterHack": "city_after_hack", "AtmBoxTrigger": "/Story/ATMBox",
            "policeAlerttring": "The police are after you! Lose them!",
            "policeAlertText": "/Canvas/ATM/PoliceAlert/Text", "policeAlertObjective": "/Canvas/ATM/PoliceAlert",
            "TrigeerCollider": "/Story/ATMBox/Collider"},
        bossLevelObjects={
            "cutScene": "/Story/BossMeeting", "cutScene_2": template("City_BossStoryCutScene"),
            "AudioForIntro": CONVERSATIONS[4][2], "AudioForStoryDialogue": CONVERSATIONS[5][2],
            "voiceSource": "/Voices/Boss", "Indication": "/Story/Markers/BossMarker",
            "carPos": "/Story/Spots/BossCar"},
        club_level={
            "playerPos": "/Story/Spots/Club", "objectiveAfterCS": "/Canvas/ClubObjective",
            "objectiveText": "/Canvas/ClubObjective/Text",
            "objectiveDialogue": "Find the club boss and his five gangsters", "Indication": "/Story/Markers/ClubMarker",
            "carPos": "/Story/Spots/ClubCar"}))


def opening_cut_scene():
    shots = ["Shot0", "Shot1", "Shot2"]
    return obj("OpeningCutScene",
               animator(None, {s: state(3) for s in shots}),
               component("CutSceneCamMovement", anim="./", AnimName=shots, animDelay=[2, 3, 2]),
               component("CutSceneConversation"))


def story():
    x, z = SPOTS["ATM"]
    bx, bz = SPOTS["Boss"]
    spots = [spot(n) for n in ("Start", "SecondScene", "Club")] + [
        obj("BossCar", position=p(bx + 6, bz)), obj("ClubCar", position=p(SPOTS["Club"][0] + 6, SPOTS["Club"][1])),
        obj("Police0", position=p(x + 20, z)), obj("Police1", position=p(x - 20, z)),
        obj("DoorOut", component("PlayerPosForEnterExit", playerPos="./"), position=p(*SPOTS["DoorOut"])),
        obj("CarStop", position=p(*SPOTS["CarStop"]))]
    return obj("Story", children=[
        opening_cut_scene(),
        obj("Stages", children=[stage(*s) for s in STAGES]),
        obj("Levels", children=[obj(f"Group{i}") for i in range(len(STAGES))]),
        obj("Spots", children=spots),
        obj("Markers", children=[obj("AtmArrows"), obj("AtmMarker"), obj("BossMarker"), obj("ClubMarker")]),
        obj("Triggers", children=[
            trigger("ATM", "ATM", "ATM"),
            trigger("Boss", "bossLevel", "Boss"),
            trigger("Door", "PlayerExit_In", "Door", AddPlayerPos="/Story/Spots/DoorOut"),
            trigger("CarStop", "carStop", "CarStop"),
        ]),
        obj("ATMBox", children=[obj("Money", shown=False), obj("Collider")], position=p(x + 3, z)),
        obj("BossMeeting", shown=False),
        obj("BrotherMeet", children=[
            obj("Brother", animator("Idle", {"Idle": state(1, loop=True)}, bools={"PhoneCall": False})),
            obj("Camera")], shown=False),
        missions(),
        obj("LineUp", component("TellAboutEnemies", audioClip=[f"city_suspect_{i}" for i in range(5)]),
            component("BossLastDialogue", audioClip=["city_boss_last"])),
    ], shown=False)


def voices():
    return obj("Voices", children=[obj(n, component("AudioSource", playOnAwake=False))
                                   for n in ("Conversation", "Phone", "Boss")])


def sound():
    return obj("Sound", component("SoundsManager", musicSource="./Music", soundSource="./Fx",
                                  musicBGgp=["city_music"]),
               children=[obj("Music", component("AudioSource", playOnAwake=False, loop=True)),
                         obj("Fx", component("AudioSource", playOnAwake=False))])


def assets():
    clips = {**CLIPS, **city_traffic.CLIPS, **city_street.CLIPS, **city_popups.CLIPS}
    return {"clips": {name: {"length": length} for name, length in clips.items()},
            "pictures": {name: {} for name in PICTURES + city_traffic.PICTURES + city_popups.PICTURES},
            "materials": {name: {} for name in city_popups.MATERIALS}}


def city_map():
    return sg.map_view(
        glyphs=[sg.glyph("!", "mission spot", cls="LevelModes"),
                sg.glyph("c", "your car", tag="PlayerCar", heading=True),
                sg.glyph(None, None, name="/Town/Ground", skip=True)],
        watch=[sg.watch_field("objective", "/Canvas/Objective/Text Text.text"),
               sg.watch_field("phone", "GameManager.countDown", {"true": "ringing soon", "false": "quiet"}),
               sg.watch_field("ATM hack", "/Canvas/ATM/Filler/Percent Text.text"),
               sg.watch_field("driving", "ControlHub.driving")],
        controls=sg.controls(move="ThirdPersonInput.moveAxis",
                             primary={"key": "CharacterMotor.fireKey", "does": "fire"}),
        rows=25, cell=6, follow="/Player")


def city_scene():
    s = sg.scene(
        SCENE,
        sound(),
        obj("Ads", component("AdsWrapperScript")),
        obj("Listener", component("AudioListener")),
        voices(),
        obj("ModeScene", component("EnableGameScene", EnableObjects=["/Story"], EnableObjectsBank=["/Bank"])),
        director(),
        town(),
        player(),
        car(),
        *cameras(),
        canvas(),
        career.gameplay_menu(SCENE),  # pause, resume, restart and home to the career menu
        story(),
        # The bank robbery's own objects join here; until then mode 3 opens the town with the director only.
        obj("Bank", shown=False),
        map=city_map(),
    )
    city_traffic.extend(s["objects"], SPOTS)
    city_street.extend(s)
    city_popups.extend(s)
    return {"name": s["name"], "assets": assets(), "objects": s["objects"], "map": s["map"]}


# ---- templates ------------------------------------------------------------------------------------------

def templates():
    made = {
        "City_FirstCutSceneCam": obj("FirstCutSceneCam", component("Camera"),
                                     animator("Pan", {"Pan": state(6)})),
        "City_PoliceCutScene": obj("PoliceCutScene", component("Camera"), animator("Arrive", {"Arrive": state(14)})),
        "City_BossStoryCutScene": obj("BossStoryCutScene", component("Camera"), animator("Story", {"Story": state(40)})),
        "City_Police": obj("Police", component("CapsuleCollider", center=[0, 1, 0]),
                           component("Rigidbody", isKinematic=True, useGravity=False),
                           component("HealthController", maxHealth=100), tag="Police"),
        **city_traffic.templates(),
        **city_popups.templates(),
    }
    return {**made, **city_street.templates(made)}


# ---- the scenes beside it -------------------------------------------------------------------------------

def placeholder(name, caption, beta):
    return sg.scene(name,
                    obj("ModeScene", component("EnableGameScene", BetaM=beta)),
                    obj("Canvas", component("Canvas"), children=[label("Title", caption)]),
                    career.gameplay_menu(name))


def files():
    out = {sg.scene_path(SCENE): city_scene(),
           sg.scene_path("BetaEmGame"): placeholder("BetaEmGame", "Beat 'em up", True)}
    for name, root in templates().items():
        out[sg.template_path(name)] = root
    return out


if __name__ == "__main__":
    sys.exit(sg.main(("city",)))
