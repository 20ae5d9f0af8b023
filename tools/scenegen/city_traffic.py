"""The city's vehicles and street life, laid into the town that city.py writes: the player's way into and
out of cars and bikes (the entry controller, the parked car's and bike's seats, the bike's controls and
camera), the traffic car templates with their seated drivers and drivable copies, the dashboard, the HUD
markers and the vehicle scene manager.

city.py calls extend() on its scene's objects and merges templates() and CLIPS; this module writes no
file of its own.
"""
import scenegen as sg
from scenegen import obj, component, call, label, animator, state

NODE_LAYER = 4      # in the spawner's node mask 22 (layers 1, 2 and 4)
NODE_MASK = 22
# People stand a hand above the ground: a capsule resting on the ground would be a contact every step.
ABOVE_GROUND = 1.1
NODE_HEIGHT = 6.0   # above the cars and people, so that nobody drives or walks through a node's volume
RING = 200.0        # the outer ring road's half side: traffic appears 200 to 250 m from the player
RING_STEP = 25.0    # metres between ring nodes
CLEAR = 320.0       # despawn distance: beyond the spawn ring, so nothing goes the frame it comes
CAPS = {"maxVehicles": 12, "maxPoliceVehicles": 4, "maxHumans": 16, "maxAggresiveHumans": 4}

PICTURES = ["city_marker_goal", "city_marker_car", "city_marker_police"]

CLIPS = {"city_bank_alarm": 3.0, "city_bank_buzzer": 1.0, "city_die_0": 1.0, "city_die_1": 1.0, "city_female_die": 1.0, "city_car_blast": 2.0, "city_taunt": 1.0,
         "city_door_open": 0.6, "city_door_close": 0.5, "city_driver_cry_0": 1.2, "city_driver_cry_1": 1.0}

DRIVE_STATE_LENGTH = 1.0  # seconds of each entry and exit step's animation


def find(objects, path):
    """The object dict at an absolute path of the scene."""
    parts = [p for p in path.split("/") if p]
    level = objects
    found = None
    for part in parts:
        found = next((o for o in level if o["name"] == part), None)
        if found is None:
            raise KeyError(path)
        level = found.setdefault("children", [])
    return found


def add_children(o, *children):
    o.setdefault("children", []).extend(children)


def add_components(o, *components):
    o.setdefault("components", []).extend(components)


# ---- seats ---------------------------------------------------------------------------------------------

def car_parts(handle_side=-1.6):
    """A car's door and seat and the handle volume beside its door, for a car controller on `..`."""
    return [
        obj("Door", position=[-0.9, 0.8, 0.6]),
        obj("Seat", position=[-0.4, 0.5, 0.2]),
        obj("HandleTrigger", component("BoxCollider", isTrigger=True, size=[1.6, 2, 2], center=[0, 1, 0]),
            component("CarComponents_1", handleTrigger="./", rccController="..", door="../Door",
                      sitPoint="../Seat", Particle="../Glow"),
            tag="HandleTrigger", position=[handle_side, 0, 0.4]),
        obj("Glow", component("ParticleSystem")),
    ]


def parked_bike(x, z):
    return obj("ParkedBike",
               component("BoxCollider", size=[0.8, 1.2, 2], center=[0, 0.6, 0]),
               component("Rigidbody", useGravity=False, mass=200),
               component("BikeController"),
               children=[
                   obj("Seat", position=[0, 0.7, -0.1]),
                   obj("Grips", children=[obj("Right", position=[0.35, 1.0, 0.6]),
                                          obj("Left", position=[-0.35, 1.0, 0.6])]),
                   obj("HandleTrigger", component("BoxCollider", isTrigger=True, size=[1.4, 2, 1.6], center=[0, 1, 0]),
                       component("BikeComponentss", handleTrigger="./", sitPoint="../Seat"),
                       component("TransfromForIk", RightHand="../Grips/Right", LeftHand="../Grips/Left"),
                       tag="HandleTrigger", position=[-1.2, 0, 0]),
               ],
               position=sg.pos(x, 0, z))


# ---- the player ----------------------------------------------------------------------------------------

def extend_player(objects):
    player = find(objects, "/Player")
    add_components(
        player,
        component("DriveVehicle_1", EnterExitBtn="/Canvas/HUD/BtnEnterExit", characterComponents={
            "collider": "/Player", "playerCam": "/PlayerCamera", "rcc_Cam": "/CarCamera",
            "rccUI": "/Canvas/Dashboard", "bikecam": "/BikeCamera", "playerControls": "/Canvas/HUD/Joystick",
            "BikeControls": "/Canvas/BikeControls"}),
        component("PlayerIKpos", player="/Player"),
    )
    add_children(player, obj("Hands", component("SphereCollider", isTrigger=True, radius=0.4, center=[0, 1, 0.4]),
                             component("PlayerHandPos", PlayerIKpos="/Player")))
    anim = next(c for c in player["components"] if c["type"] == "Animator")
    anim["states"]["Drive Car"] = state(DRIVE_STATE_LENGTH)
    anim["states"]["Drive Bike"] = state(DRIVE_STATE_LENGTH)
    anim.setdefault("bools", {}).update({"CarDrive": False, "DriveBike": False})
    anim.setdefault("floats", {}).update({"CarStatus": 0.0, "BikeStatus": 0.0})


def extend_car(objects):
    car = find(objects, "/PlayerCar")
    add_children(car, *car_parts())


def controls():
    bike = "/Canvas/BikeControls"
    drive = "/Canvas/Dashboard"
    return [
        obj("BikeControls", component("BikeControlles", biker="/ParkedBike"), children=[
            sg.button("BtnThrottle", "Throttle", call(bike, "BikeControlles", "BikeAccelForward", 1.0)),
            sg.button("BtnReverse", "Reverse", call(bike, "BikeControlles", "BikeAccelBack", -1.0)),
            sg.button("BtnCoast", "Coast", call(bike, "BikeControlles", "BikeAccelForward", 0.0)),
            sg.button("BtnLeft", "Lean left", call(bike, "BikeControlles", "BikeSteer", -1.0)),
            sg.button("BtnRight", "Lean right", call(bike, "BikeControlles", "BikeSteer", 1.0)),
            sg.button("BtnStraight", "Straight", call(bike, "BikeControlles", "BikeSteer", 0.0)),
        ], shown=False),
        obj("Dashboard", component("Dashboard", speedLabel="./Speed"), children=[
            label("Speed", "0"),
            sg.button("BtnGas", "Gas", call(drive, "Dashboard", "Gas", 1.0), call(drive, "Dashboard", "Brake", 0.0)),
            sg.button("BtnBrake", "Brake", call(drive, "Dashboard", "Gas", 0.0), call(drive, "Dashboard", "Brake", 1.0)),
            sg.button("BtnRelease", "Release", call(drive, "Dashboard", "Gas", 0.0),
                      call(drive, "Dashboard", "Brake", 0.0)),
            sg.button("BtnSteerLeft", "Steer left", call(drive, "Dashboard", "Steer", -1.0)),
            sg.button("BtnSteerRight", "Steer right", call(drive, "Dashboard", "Steer", 1.0)),
            sg.button("BtnSteerStraight", "Steer straight", call(drive, "Dashboard", "Steer", 0.0)),
        ], shown=False),
    ]


def extend_canvas(objects):
    hud = find(objects, "/Canvas/HUD")
    # The enter/exit control holds the key F; the runner holds it with `key down F`.
    add_children(hud, label("BtnEnterExit", "Get in / out (hold F)", shown=False))
    add_children(find(objects, "/Canvas"), *controls())


def extend_sound(objects):
    sound = find(objects, "/Sound")
    sm = next(c for c in sound["components"] if c["type"] == "SoundsManager")
    sm.update(openDoor="city_door_open", closeDoor="city_door_close")


def rigs():
    return [
        obj("BikeCamera", component("BikeChaseCamera", target="/ParkedBike", enabled=False),
            children=[obj("Pivot", children=[obj("Cam", component("Camera", enabled=False))])], tag="BikeCam"),
        obj("HudNavigation", component("HudNavigation", playerController="/Player", playerCamera="/PlayerCamera")),
        obj("VehicleManager", component("VehicleSceneManager"), tag="SceneManager"),
    ]


def hits_people():
    """The damage a driven car deals to the people it runs into."""
    return component("VechicleHit", collisionMethod="collision", tags=["Human", "Police"],
                     damage={"damage": 100, "hitReaction": True})


def radar():
    return [component("ScreenRect", size=[120, 120]),
            component("MapCanvasController", player="/Player", radarDistance=60, hideOutOfRadius=False,
                      maxRadarDistance=120)]


def marker(sprite):
    return component("MapMarker", markerSprite=sprite)


def extend_route_and_radar(objects):
    player = find(objects, "/Player")
    add_components(player, component("activePlayer", mapLinePoint="./LineAnchor", mapLine="/RouteLine"))
    add_children(player, obj("LineAnchor", position=[0, 0.2, 0]))
    minimap = find(objects, "/Canvas/HUD/MiniMap")
    add_components(minimap, *radar())
    add_children(minimap,
                 obj("Inner", component("InnerMap"), component("ScreenRect", size=[110, 110]),
                     children=[obj("Markers", component("MarkerGroup"))]),
                 obj("Arrow", component("MapArrow")))
    # The story's markers are the route line's objectives and show on the radar.
    for name in ("AtmMarker", "BossMarker", "ClubMarker"):
        add_components(find(objects, f"/Story/Markers/{name}"),
                       component("mapLineHandler", Target="./", mapLineObject="/RouteLine"), marker("city_marker_goal"))
    car = find(objects, "/PlayerCar")
    add_components(car, hits_people(), marker("city_marker_car"))


# ---- the bank robbery (mode 3) -------------------------------------------------------------------------

BANK = "/Bank"


def volume(name, tag, x, z, size=(4, 4, 4), shown=True, *comps):
    return obj(name, component("BoxCollider", isTrigger=True, size=list(size), center=[0, size[1] / 2, 0]), *comps,
               tag=tag, position=sg.pos(x, 0, z), shown=shown)


def goal(name, x, z, shown=True):
    """A marker the route line and the radar point at."""
    return obj(name, component("mapLineHandler", Target="./", mapLineObject="/RouteLine"), marker("city_marker_goal"),
               position=sg.pos(x, 0, z), shown=shown)


def bank_car(name, x, z, shown=True):
    return obj(name,
               component("BoxCollider", size=[2, 1.5, 4.5], center=[0, 0.75, 0]),
               component("Rigidbody", useGravity=False, mass=1200),
               component("CarController", isPlayerVehicle=True),
               hits_people(), marker("city_marker_car"),
               children=car_parts(), tag="PlayerCar", position=sg.pos(x, 0, z), shown=shown)


def bank_missions():
    atm = "/Canvas/ATM"
    return obj("Missions", component(
        "LevelsDesign", PlayerCar=f"{BANK}/Getaway", arrowsOnATM=f"{BANK}/LaptopIndicator",
        AtmHackObjects={
            "imageFillerATM_Hack": f"{atm}/Filler/Bar", "progressText": f"{atm}/Filler/Percent",
            "ATM_Instruction": f"{BANK}/BankCanvas/LaptopInstruction", "FillerObject": f"{atm}/Filler",
            "conversationText": f"{atm}/StealCon/Line",
            "ATM_HackText": "The locker system is open. Find the key!",
            "ATM_StealCon": f"{atm}/StealCon", "money": f"{BANK}/Laptop/Screen",
            "HackAmountText": f"{atm}/HackAmount", "Indication": f"{BANK}/LaptopIndicator",
            "carPos": f"{BANK}/Spots/CarPos", "policePos": [f"{BANK}/Spots/Police0", f"{BANK}/Spots/Police1"],
            "AtmBoxTrigger": f"{BANK}/Laptop", "policeAlerttring": "The alarm is on! Get the key!",
            "policeAlertText": f"{atm}/PoliceAlert/Text", "policeAlertObjective": f"{atm}/PoliceAlert",
            "TrigeerCollider": f"{BANK}/Laptop/Collider"}))


def bank_canvas():
    holder = f"{BANK}/Holder"
    return obj("BankCanvas", component("Canvas"), children=[
        obj("Start", children=[label("Title", "The bank job"),
                               sg.button("BtnStart", "Start the robbery",
                                         call(holder, "BankRobbery", "OpenObjectivePanel"),
                                         sg.set_shown(f"{BANK}/BankCanvas/Start", False))]),
        obj("Objective", children=[label("Text")], shown=False),
        obj("LaptopInstruction", children=[sg.button("BtnHack", "Hack the locker system",
                                                     call(f"{BANK}/Missions", "LevelsDesign", "StealATM"))],
            shown=False),
        obj("Fade", component("Image", picture="city_fade"), shown=False),
    ])


def bank():
    """The bank robbery's chain: the car at the start, the door where it stops, the laptop, the key, the
    locker and the money, their cut scenes, markers and music, and the police spots outside."""
    def cut(name):
        return obj(name, component("Camera", enabled=False), shown=False)

    def music(name):
        return obj(name, component("AudioSource", clip="city_music", loop=True), shown=False)

    door = volume("Door", "Untagged", -30, -28, (8, 4, 4), True,
                  component("LevelModes", LDscript=f"{BANK}/Missions", SelectGameMode="carStop"))
    laptop = volume("Laptop", "Untagged", -30, -18, (6, 4, 6), True,
                    component("LevelModes", LDscript=f"{BANK}/Missions", SelectGameMode="ATM"))
    laptop["children"] = [obj("Screen", shown=False), obj("Collider")]
    lockers = [
        obj("LockerClosed", position=sg.pos(-52, 0, -30)),
        obj("LockerOpened", position=sg.pos(-52, 0, -30), shown=False, children=[
            volume("LockerIn", "LockerIn", -3, 0, (3, 4, 3)), obj("Money", position=[-3, 0, 0])]),
    ]
    holder = component(
        "BankRobbery", CutScene1="../CutScene1", CutsceneLap="../CutsceneLap", CutsceneKey="../CutsceneKey",
        CutsceneLocker="../CutsceneLocker", Objective="../BankCanvas/Objective", Key="../Key", Locker="../Locker",
        LockerIn="../LockerOpened/LockerIn", LockerClosed="../LockerClosed", LockerOpened="../LockerOpened",
        civillians="../Civilians", civillians2="../CiviliansBefore", money="../LockerOpened/Money",
        moneyparticle="../MoneyGrab", bag="../Bag", fade="../BankCanvas/Fade", RobberyBg="../RobberyMusic",
        EscapeBg="../EscapeMusic", PlayerCar="../Getaway", PlayerCarStop="../CarStopSign",
        BankIndicator="../BankIndicator", LaptopIndicator="../LaptopIndicator", KeyIndicator="../KeyIndicator",
        Robbery="../Alarm", bankAlarm="city_bank_alarm", bankbuzzer="city_bank_buzzer",
        objText="../BankCanvas/Objective/Text")
    return [
        obj("Holder", holder),
        bank_canvas(),
        cut("CutScene1"), cut("CutsceneLap"), cut("CutsceneKey"), cut("CutsceneLocker"),
        bank_car("RobberyCar", -30, -50),
        door, laptop,
        volume("Key", "Key", -40, -30, (3, 4, 3), False),
        volume("Locker", "Locker", -47, -30, (3, 4, 3), False),
        *lockers,
        obj("Civilians", shown=False), obj("CiviliansBefore"),
        obj("MoneyGrab", component("ParticleSystem"), shown=False), obj("Bag", shown=False),
        music("RobberyMusic"), music("EscapeMusic"),
        bank_car("Getaway", -45, -25),
        obj("CarStopSign", position=sg.pos(-30, 0, -28)),
        goal("BankIndicator", -30, -28), goal("LaptopIndicator", -30, -18, False), goal("KeyIndicator", -40, -30, False),
        obj("Alarm", component("AudioSource", playOnAwake=False)),
        bank_missions(),
        obj("Spots", children=[obj("CarPos", position=sg.pos(-30, 0, -34)),
                               obj("Police0", position=sg.pos(-30, 0, 0)), obj("Police1", position=sg.pos(-60, 0, -30))]),
    ]


def extend(objects, spots):
    """Lays the vehicles into the city scene's objects (a list of object dicts, changed in place)."""
    extend_player(objects)
    extend_car(objects)
    extend_canvas(objects)
    extend_sound(objects)
    extend_roads(objects)
    extend_route_and_radar(objects)
    add_children(find(objects, BANK), *bank())
    add_components(find(objects, "/Player"), component("BankTriggerWatcher"))
    # The spawner rides with the player, so the spawn rings follow whichever body the player is in.
    add_children(find(objects, "/Player"), spawner(), police_stop())
    bx, bz = spots["Start"]
    # A traffic car waiting at the kerb near the start, with its driver at the wheel.
    waiting = {"template": "City_TrafficCar", "name": "WaitingCar", "position": sg.pos(bx - 18, 0.5, bz)}
    police = obj("PoliceSettings", component("ActivatePolice", player="/Player", policeCar=sg.template("City_PoliceCar")))
    route = obj("RouteLine", component("LineDrawer"), component("Mapline"))
    objects.extend([parked_bike(bx - 6, bz), waiting, route, *rigs(), street_life(spots), police, city_sounds(),
                    *bystanders(spots)])


# ---- roads and street life ----------------------------------------------------------------------------

def node(name, x, z, mode, prev, nxt, lane=3.0):
    return obj(name, component("SphereCollider", isTrigger=True, radius=1.0),
               component("RoadNode", previousNode=prev, nextNode=nxt, laneWidth=lane, mode=mode),
               layer=NODE_LAYER, position=sg.pos(x, NODE_HEIGHT, z))


def chain(prefix, points, mode, closed=False):
    """Road nodes along points, each linked to its neighbours (a closed chain links the ends)."""
    n = len(points)
    out = []
    for k, (x, z) in enumerate(points):
        prev = f"../{prefix}{(k - 1) % n}" if (k > 0 or closed) else None
        nxt = f"../{prefix}{(k + 1) % n}" if (k < n - 1 or closed) else None
        out.append(node(f"{prefix}{k}", x, z, mode, prev, nxt))
    return out


def extend_roads(objects):
    """Links the town's crossings into two-way streets (one chain per row), adds one-way nodes along
    the columns, and an outer ring road with its own ground, where the traffic appears."""
    roads = find(objects, "/Town/Roads")
    crossings = roads.pop("children")
    xs = sorted({c["position"][0] for c in crossings})
    zs = sorted({c["position"][2] for c in crossings})
    streets = []
    for j, z in enumerate(zs):
        streets.append(obj(f"Row{j}", children=chain("N", [(x, z) for x in xs], "TwoWay")))
    for i, x in enumerate(xs):
        mids = [(x, (zs[j] + zs[j + 1]) / 2) for j in range(len(zs) - 1)]
        streets.append(obj(f"Column{i}", children=chain("N", mids, "OneWay")))
    r = RING
    side = int(2 * r / RING_STEP)
    ring = ([(-r + k * RING_STEP, -r) for k in range(side)] + [(r, -r + k * RING_STEP) for k in range(side)] +
            [(r - k * RING_STEP, r) for k in range(side)] + [(-r, r - k * RING_STEP) for k in range(side)])
    streets.append(obj("Ring", children=chain("N", ring, "TwoWay", closed=True)))
    roads["children"] = streets
    town = find(objects, "/Town")
    add_children(town, obj("OuterGround", component("BoxCollider", size=[2 * r + 60, 1, 2 * r + 60], center=[0, -0.5, 0]),
                           position=sg.pos(0, -0.01, 0)))


def waypoint_areas(spots):
    areas = []
    for k, name in enumerate(["Start", "ATM", "Boss", "Club"]):
        x, z = spots[name]
        areas.append(obj(f"Area{k}", component("WaypointArea"), children=[
            obj("W0", position=sg.pos(x - 4, 0, z)), obj("W1", position=sg.pos(x + 4, 0, z)),
            obj("W2", position=sg.pos(x, 0, z + 4))]))
    return areas


def street_life(spots):
    return obj("StreetLife", component(
        "AIContoller", **CAPS,
        AIVehicles=[sg.template("City_TrafficCar")],
        AIHumans=[sg.template("City_Pedestrian"), sg.template("City_PedestrianFemale")],
        AggresiveHumans=[sg.template("City_Fighter")],
        AggresiveHumansWaypointAreas=[f"./Areas/Area{k}" for k in range(4)]),
        children=[obj("Areas", children=waypoint_areas(spots))])


def police_stop():
    # Police cars that reach this volume around the player stop and let their officers out.
    return obj("PoliceStop", component("SphereCollider", isTrigger=True, radius=12, center=[0, 1, 0]), tag="carStop")


def city_sounds():
    return obj("CitySounds", component("SoundHandlerScript", otherSource="./Fx", dieSFX=["city_die_0", "city_die_1"],
                                       femaleDieSFX=["city_female_die"], carBlastSound="city_car_blast",
                                       hitEnemyMembersVO=["city_taunt"]),
               children=[obj("Fx", component("AudioSource", playOnAwake=False))])


def bystanders(spots):
    """People standing about near the start (no spawner counts them)."""
    x, z = spots["Start"]
    return [{"template": "City_Pedestrian" if k % 2 == 0 else "City_PedestrianFemale", "name": f"Bystander{k}",
             "position": sg.pos(x - 8 + 2 * k, 0, z - 6)} for k in range(10)]


def spawner():
    return obj("Spawner", component("CreateAI", nodeMask=NODE_MASK))


# ---- templates -----------------------------------------------------------------------------------------

def drivable_car():
    return obj("DrivableCar",
               component("BoxCollider", size=[2, 1.5, 4.5], center=[0, 0.75, 0]),
               component("Rigidbody", useGravity=False, mass=1200),
               component("CarController", isPlayerVehicle=True),
               component("DoorAndSitPosInAI", door="./Door", sitPos="./Seat"),
               hits_people(),
               children=car_parts(), tag="PlayerCar", shown=False)


def traffic_car():
    cries = ["city_driver_cry_0", "city_driver_cry_1"]
    parts = car_parts()
    handle = next(p for p in parts if p["name"] == "HandleTrigger")
    handle["components"][1].update(AI_Car=True, AI_Car_Object="/", rccController="../DrivableCar",
                                   driver="../Driver", deathSoundClips=cries)
    return obj("TrafficCar",
               component("BoxCollider", size=[2, 1.5, 4.5], center=[0, 0.75, 0]),
               component("Rigidbody", isKinematic=True, useGravity=False),
               component("TrafficCarDriver"),
               component("HealthController", maxHealth=300,
                         onDead=[{"component": "BlastCarAndKillCivilians", "op": "CarDamage"}]),
               component("BlastCarAndKillCivilians", carDestroyerObject=sg.template("City_CarWreck")),
               component("CarDamageScripts", DamageCar=sg.template("City_CarWreck"), mainParent="/"),
               component("DestroyAIOnDistance", clearDistance=CLEAR, root="/", body="/", isVehicle=True),
               children=[*parts,
                         obj("Driver", component("CapsuleCollider", center=[0, 1, 0], enabled=False),
                             component("Rigidbody", isKinematic=True, useGravity=False),
                             component("AudioSource", playOnAwake=False)),
                         drivable_car()],
               tag="Vehicle")


def death(op):
    """A health controller whose death calls the death handler on the same object."""
    return component("HealthController", maxHealth=100,
                     onDead=[{"component": "BlastCarAndKillCivilians", "op": op}])


def pedestrian(name, female):
    return obj(name,
               component("CapsuleCollider", center=[0, ABOVE_GROUND, 0]),
               component("Rigidbody", isKinematic=True, useGravity=False),
               component("NavAgent", speed=1.4),
               component("PedestrianController"),
               component("HitDetection"),
               death("killCivilian"),
               component("BlastCarAndKillCivilians", isHuman=True, isfemale=female,
                         civilianKillObject=[sg.template("City_Body")]),
               component("DestroyAIOnDistance", clearDistance=CLEAR, root="/", body="/", isHuman=True),
               tag="Human")


def fighter():
    return obj("Fighter",
               component("CapsuleCollider", center=[0, ABOVE_GROUND, 0]),
               component("Rigidbody", isKinematic=True, useGravity=False),
               death("killCivilian"),
               component("BlastCarAndKillCivilians", isHuman=True, civilianKillObject=[sg.template("City_Body")]),
               # A brawler that picks on the player only close by, and hits softly.
               component("StreetFighterAI", sightRange=8, damage=2, hitInterval=1.5),
               component("DestroyAIOnDistance", clearDistance=CLEAR, root="/", body="/", isAggressive=True),
               tag="Human")


def officer(name, driver):
    return obj(name,
               component("CapsuleCollider", center=[0, ABOVE_GROUND, 0]),
               component("Rigidbody", isKinematic=True, useGravity=False),
               death("killPolice"),
               component("BlastCarAndKillCivilians", isHuman=True, isPolice=True),
               component("AIShooter", damage=3, fireInterval=2.0, enabled=False),
               component("BehaviourTreeController", enabled=False),
               component("ShooterManager", enabled=False),
               component("HeadTracking", enabled=False),
               component("Ragdoll", enabled=False),
               component("NavAgent", enabled=False),
               animator("Drive Car", {"Drive Car": state(0.5)}, bools={"CarDrive": False}, floats={"CarStatus": 0.0}),
               component("DriveVehicleForAI", carComponents="..", driverSide=driver, reduceSize=True, animator="./",
                         characterComponents={
                             "rigidbody": "./", "collider": "./", "behaviourTree": "./", "aiShooter": "./",
                             "shooterManager": "./", "headTracking": "./", "ragdoll": "./", "navAgent": "./",
                             "shootingBody": "./Body", "shootingAnimator": "./Body", "seatedBody": "./Seated",
                             "seatedAnimator": "./Seated"}),
               children=[obj("Body", animator("Idle", {"Idle": state(1, loop=True)}), shown=False),
                         obj("Seated", animator("Sit", {"Sit": state(1, loop=True)}))],
               tag="Police")


def police_car():
    return obj("PoliceCar",
               component("BoxCollider", size=[2, 1.5, 4.5], center=[0, 0.75, 0]),
               component("Rigidbody", isKinematic=True, useGravity=False),
               component("PursuitDriver", speed=14, stopDistance=4),
               component("PoliceAIEnterExit", exitPos_1="./ExitLeft", exitPos_2="./ExitRight",
                         sitPosForDriver="./SeatDriver", sittPosForPassenger="./SeatPassenger",
                         doorLeftDriver="./DoorLeft", doorRightPassenger="./DoorRight",
                         AiVehicle=["./Officer0", "./Officer1"]),
               component("BlastCarAndKillCivilians", carDestroyerObject=sg.template("City_CarWreck")),
               marker("city_marker_police"),
               children=[obj("SeatDriver", position=[-0.4, 0.5, 0.2]), obj("SeatPassenger", position=[0.4, 0.5, 0.2]),
                         obj("DoorLeft", position=[-0.9, 0.8, 0.6]), obj("DoorRight", position=[0.9, 0.8, 0.6]),
                         obj("ExitLeft", position=[-2.0, 0, 0.4]), obj("ExitRight", position=[2.0, 0, 0.4]),
                         officer("Officer0", True), officer("Officer1", False)],
               tag="Vehicle")


def templates():
    return {"City_PoliceCar": police_car(), "City_Body": obj("Body"),
            "City_CarWreck": obj("CarWreck", component("ParticleSystem")),"City_TrafficCar": traffic_car(), "City_Pedestrian": pedestrian("Pedestrian", False),
            "City_PedestrianFemale": pedestrian("PedestrianFemale", True), "City_Fighter": fighter()}
