"""Street combat in the city that city.py writes: the player's powers (two grappling arms with their ropes,
the arm stretch, the fire and lightning blasts, the kick) with their HUD buttons and named virtual keys,
the hook targets (walls to fly to, crates to pull), explosive barrels, civilians and street fighters, a
gangster spawn volume with its group and boss, and the police car's stop sensor (a child laid into the
City_PoliceCar template, which city_traffic.py writes).

city.py calls extend() on its scene, and templates() on its templates; this module writes no file of its
own.
"""
import city_traffic
import scenegen as sg
from scenegen import obj, component, call, label, image, animator, state

GRAPPLE_LAYER = 8   # walls the player can fly to
PULL_LAYER = 9      # objects the player can pull
ABOVE_GROUND = 1.1  # people's capsules stand a hand above the ground (no contact with it every step)
PLAYER = "/Player"
HUD = "/Canvas/HUD"

# The powers' on-screen controls: (button, label, virtual key, component, operation).
POWERS = [
    ("BtnKick", "Kick", "Kick", "PlayerKickController", "Kick"),
    ("BtnHook", "Hook", "Hook", None, "Stretching"),
    ("BtnFireBlast", "Fire blast", "FireBlast", "PlayerControllerFire", "FireButtonClicked"),
    ("BtnLightning", "Lightning", "Lightning", "PlayerControllerLigthening", "LightButtonClicked"),
]

CLIPS = {"street_die": 1.0, "street_hook": 0.4}

# Where things stand (x, z), on the town's streets (city.py: crossings every 30 m, buildings 20 m wide).
# Against the south faces of the first row of blocks (z -55), off the traffic lanes.
BARRELS = [(8, -55.9), (11, -55.9)]
CRATE = (-15, -55.9)
HOOK_WALL = (18, -55.2)
CIVILIANS = [(-2, -30), (2, -30)]
# Fighters come only when the player walks into their corner, on the town's east edge, off the story's
# and the bank's ways: one street fighter, and further north the gangsters' hideout with their boss.
FIGHTER_CORNER = (60, -45)
FIGHTER_SPOT = (60, -38)
GANGS = (60, 15)
GANG_SPOTS = [(57, 22), (60, 24), (63, 22)]
BOSS_SPOT = (60, 28)


def comp(o, type_):
    return next(c for c in o["components"] if c["type"] == type_)


def p(x, z, y=0):
    return sg.pos(x, y, z)


# ---- the player's powers -------------------------------------------------------------------------------

def arm(side, x):
    """One grappling arm: the hook rests in the hand; shot out, the stretched arm and the fist show."""
    name = f"{side}Arm"
    hook = f"{side}Hook"
    return obj(name,
               component("GrapplingHook", camera="../AimCamera", lineRenderer="./", rb=PLAYER,
                         grapplingHook=f"./Hand/{hook}", arm="./Stretch", hand=f"./Hand/{hook}/Fist",
                         grapplingHookEndPoint=f"./Hand/{hook}", handPos="./Hand", playerBody=PLAYER,
                         grappleLayer=1 << GRAPPLE_LAYER, pullLayer=1 << PULL_LAYER, maxGrappleDistance=60,
                         hookSpeed=8, offset=[0, 1.6, 0.6], hit=f"./Impact",
                         affectCurve={"keys": [[0, 0], [0.5, 1], [1, 0]]}),
               component("LineDrawer"),
               component("GrapplingRope", lr="./", grapplingHook="./", quality=12, damper=14, strength=800,
                         velocity=15, waveCount=3, waveHeight=0.5,
                         affectCurve={"keys": [[0, 0], [0.5, 1], [1, 0]]}),
               children=[
                   obj("Hand", position=[x, 1.4, 0.3], children=[
                       obj(hook, children=[obj("Fist", shown=False)], tag="Hook")]),
                   obj("Stretch", component("ArmStretching", hand=f"../Hand/{hook}", size=1), position=[x, 1.4, 0.3],
                       shown=False),
                   obj("Impact", component("ParticleSystem", playOnAwake=False, loop=False, duration=0.5)),
               ])


def blast(name, tag, **knock):
    """A blast's hit volume in front of the player: shown by its power, it stays. A body of its own keeps
    its contacts from the player's behaviours (a car's handle, the bank's key are not the player's)."""
    return obj(name, component("ParticleSystem", loop=False, duration=1.5),
               component("SphereCollider", isTrigger=True, radius=3, center=[0, 1, 3]),
               component("Rigidbody", isKinematic=True, useGravity=False),
               component("BlastKnockDown", **knock), tag=tag, shown=False)


def effect(name):
    return obj(name, component("ParticleSystem", loop=False, duration=1.5), shown=False)


def extend_player(objects):
    player = city_traffic.find(objects, PLAYER)
    comp(player, "ThirdPersonInput").update(leftHook="./LeftArm", rightHook="./RightArm")
    player["components"] += [
        component("PlayerKickController", kickForce=500),
        component("PlayerControllerFire", fireEffect="./FireEffect", fireSecondStage="./FireSecondStage"),
        component("PlayerControllerLigthening", lightningEffect="./LightningEffect", LightCollider="./LightCollider"),
        component("ControllerReference", leftHand="./LeftArm", rightHand="./RightArm", camera="./AimCamera",
                  dot=f"{HUD}/AimDot"),
    ]
    anim = comp(player, "Animator")
    anim["states"]["Stretch"] = state(0.5)
    anim.setdefault("bools", {}).update({"IsFlying": False, "IsPulling": False, "IsStretching": False})
    anim.setdefault("triggers", {}).update({"Kick": False, "Loco": False})
    player["children"] += [
        # The hooks aim along the player's own line of sight.
        obj("AimCamera", component("Camera", enabled=False), position=[0, 1.6, 0]),
        arm("Left", -0.4), arm("Right", 0.4),
        effect("FireEffect"), blast("FireSecondStage", "Fire", damage=0, force=600),
        effect("LightningEffect"), blast("LightCollider", "Untagged", damage=100, force=800),
    ]
    hub = city_traffic.find(objects, "/ControlHub")
    comp(hub, "ControlHub").update(playerAnimator=PLAYER, getInButton=f"{HUD}/BtnEnterExit")


def power_button(name, caption, key, cls, op):
    target = ("/ControlHub", "ControlHub") if cls is None else (PLAYER, cls)
    b = sg.button(name, caption, call(*target, op))
    b["components"].append(component("KeyPress", key=key, onPress=[call(*target, op)]))
    return b


def extend_hud(objects):
    hud = city_traffic.find(objects, HUD)
    hud["children"] += [obj("AimDot", image(), shown=False),
                        obj("Powers", children=[power_button(*pw) for pw in POWERS])]


# ---- the street ----------------------------------------------------------------------------------------

def ragdoll():
    """Bones that hang kinematic and switched off until the body falls."""
    bone = lambda name, y: obj(name, component("SphereCollider", radius=0.25, enabled=False),
                               component("Rigidbody", isKinematic=True, useGravity=False, drag=2),
                               position=[0, y, 0])
    return obj("Ragdoll", children=[bone("Head", 1.8), bone("Chest", 1.3), bone("Hips", 0.9)])


def body_parts():
    return [
        component("CapsuleCollider", center=[0, ABOVE_GROUND, 0]),
        component("Rigidbody", isKinematic=True, useGravity=False),
        component("AudioSource", playOnAwake=False, clip="street_die"),
    ]


def street_fighter(name, health):
    """A street fighter: runs to the player and fights; kicks hurt it, fire burns it, it falls as a ragdoll."""
    return obj(name, *body_parts(),
               component("NavAgent", speed=3.5, stoppingDistance=1.5),
               component("CivilianAttack", agent="./", isStartFighting=True),
               component("CivilianHealth", agent="./", dieClip="street_die", audio="./", playerRoot="./Ragdoll",
                         Health=health),
               component("KickableObject", onKick=[call("./", "CivilianHealth", "Damage", 25)]),
               component("BurnOnFire", BlastParticle="./Flames"),
               animator("Idle", {"Idle": state(1, loop=True), "Run": state(0.8, loop=True),
                                 "Fight": state(1.2, loop=True), "Death": state(2)},
                        bools={"Run": False, "Fight": False}, triggers={"Death": False}),
               children=[ragdoll(), obj("Flames", component("ParticleSystem"), shown=False)],
               tag="Human")


def civilian(name, x, z):
    """A passer-by standing in the street; the player close by stops it running. Dies with its animation."""
    return obj(name,
               component("CharacterController", center=[0, ABOVE_GROUND, 0]),
               component("Rigidbody", isKinematic=True, useGravity=False),
               component("AudioSource", playOnAwake=False),
               component("NavAgent", speed=1.4, enabled=False),
               component("Civilian", agent="./", dieClip="street_die", audio="./", playerRoot="./Ragdoll",
                         targetSpot=PLAYER, controller="./", maxHealth=50),
               component("KickableObject", onKick=[call("./", "Civilian", "Damage", 25)]),
               animator("Idle", {"Idle": state(1, loop=True), "Death": state(2)},
                        bools={"Run": False, "Fight": False, "Death": False}),
               children=[ragdoll(),
                         obj("Detection", component("SphereCollider", isTrigger=True, radius=3, center=[0, 1, 0]),
                             component("Detection"))],
               tag="Human", position=p(x, z))


def barrel(name, x, z):
    return obj(name,
               component("BoxCollider", size=[0.8, 1.2, 0.8], center=[0, 0.6, 0]),
               # Heavy and slowed hard: a kick nudges it, it does not fly off.
               component("Rigidbody", mass=20, drag=5, useGravity=False, constraints=112),
               component("KickableObject", onKick=[call("./", "BarrelExplotionHandlerScript", "DoDamageExplodeBarrel")]),
               component("BarrelExplotionHandlerScript", health=50, explosion=sg.template("City_BarrelExplosion")),
               tag="Barrel", position=p(x, z, 0.05))


def hook_targets():
    x, z = HOOK_WALL
    cx, cz = CRATE
    return obj("HookTargets", children=[
        obj("Wall", component("BoxCollider", size=[8, 6, 0.2], center=[0, 3, 0]), layer=GRAPPLE_LAYER,
            position=p(x, z)),
        # Tall enough for the hooks' line of sight at 1.6.
        obj("Crate", component("BoxCollider", size=[1, 2, 1], center=[0, 1, 0]),
            component("Rigidbody", mass=2, drag=3, useGravity=False, constraints=112),
            layer=PULL_LAYER, position=p(cx, cz, 0.05)),
    ])


def spawn_volume(name, at, spots, group, boss=None):
    """A volume that brings `group` (one template per spot) and, given (template, spot), a boss."""
    x, z = at
    fields = dict(pos=[f"../{name}Spots/Spot{k}" for k in range(len(spots))],
                  Gangsters=[sg.template(group)] * len(spots), isboss=boss is not None)
    places = [obj(f"Spot{k}", position=p(sx, sz)) for k, (sx, sz) in enumerate(spots)]
    if boss:
        fields.update(Boos=sg.template(boss[0]), BoosPos=f"../{name}Spots/Boss")
        places.append(obj("Boss", position=p(*boss[1])))
    return [obj(name, component("BoxCollider", isTrigger=True, size=[8, 4, 8], center=[0, 2, 0]),
                component("GangsterSpawnVolume", **fields), position=p(x, z)),
            obj(f"{name}Spots", children=places)]


def street():
    # Placed in the scene, not copied: their target is the player, outside any template.
    people = [civilian(f"Civilian{k}", x, z) for k, (x, z) in enumerate(CIVILIANS)]
    return obj("Street", children=[
        *people, *[barrel(f"Barrel{k}", x, z) for k, (x, z) in enumerate(BARRELS)], hook_targets(),
        *spawn_volume("FighterCorner", FIGHTER_CORNER, [FIGHTER_SPOT], "City_StreetFighter"),
        *spawn_volume("Hideout", GANGS, GANG_SPOTS, "City_Gangster", ("City_GangsterBoss", BOSS_SPOT))])


def police_sensor(police_car):
    # A body of its own: the car's record hears only the car's own contacts ("Stop" volumes once).
    police_car["children"].insert(0, obj(
        "StopSensor", component("SphereCollider", isTrigger=True, radius=1.5, center=[0, 0.75, 2]),
        component("Rigidbody", isKinematic=True, useGravity=False),
        component("RaycastDetection", policeCar="..")))


def extend_map(scene):
    m = scene["map"]
    m["glyphs"] = [
        sg.glyph("F", "street fighter", cls="CivilianAttack", character=True, heading=True,
                 when="CivilianHealth.dead == false"),
        sg.glyph("x", "fallen fighter", cls="CivilianHealth", when="CivilianHealth.dead == true"),
        sg.glyph("h", "civilian", cls="Civilian", character=True),
        sg.glyph("*", "hook", tag="Hook"),
        sg.glyph("o", "barrel", cls="BarrelExplotionHandlerScript"),
        sg.glyph("G", "gangster hideout", cls="GangsterSpawnVolume"),
    ] + m.get("glyphs", [])
    m.setdefault("watch", []).append(sg.watch_field("hook", "/Player/RightArm GrapplingHook.isGrappling",
                                                    {"true": "flying", "false": "at rest"}))
    keys = m.setdefault("controls", {}).setdefault("keys", [])
    keys += [{"key": key, "does": caption.lower()} for _, caption, key, _, _ in POWERS]


def extend(scene):
    """Lays street combat into the city scene (a scene dict, changed in place)."""
    objects = scene["objects"]
    extend_player(objects)
    extend_hud(objects)
    objects.append(street())
    extend_map(scene)


def templates(existing):
    """The street's templates; also gives the police car template (in `existing`) its stop sensor."""
    police_sensor(existing["City_PoliceCar"])
    return {
        "City_StreetFighter": street_fighter("StreetFighter", 100),
        "City_Gangster": street_fighter("Gangster", 75),
        "City_GangsterBoss": street_fighter("GangsterBoss", 200),
        "City_BarrelExplosion": obj("BarrelExplosion", component("ParticleSystem", loop=False, duration=2),
                                    component("SphereCollider", isTrigger=True, radius=4, center=[0, 1, 0]),
                                    component("BlastKnockDown", tags=["Human", "Police"], damage=50, force=900)),
    }
