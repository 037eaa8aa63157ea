"""Street life: content/scenes/gameplay/street.json (the cars, their sound zones and the passers-by),
the pedestrian templates (content/templates/Pedestrian_<n>.json) and the clips that move them.

Unlike world.py this is written in world coordinates: the club front is the plane z = -8, the guard
stands at z = -2.65 facing it, and the street lies behind him (+Z): the near pavement up to the kerb
at z = 5, the road to z = 14, the far pavement beyond. Cars drive along X on two lanes; passers-by
walk along the near pavement, well behind the guard, and some cross the road.
The components only switch cars and people on and off; how they move is the clips below.
Run: python3 tools/content_gen/street.py  (after customers.py, whose body parts it borrows)
"""
import copy

from common import LAYER_IGNORE_RAYCAST, LAYER_STREET, count_meshes, inherit_layer, mesh, obj, r, write
from customers import Look, body

ROAD_TOP = -0.15
NEAR_LANE, FAR_LANE = 8.4, 10.6   # clear of the parked cars at z 6.45 and 12.55
ROAD_END = 46.0                   # cars start and end this far out along X, out of sight in the fog

# ---- cars -----------------------------------------------------------------------------------


class Car:
    def __init__(self, name, lane, seconds, parts, length, width):
        self.name, self.lane, self.seconds, self.parts = name, lane, seconds, parts
        self.length, self.width = length, width


def lamps(length, y, width, head=0.0):
    """Head lamps and tail lamps as one strip each: two pieces instead of four."""
    half = length / 2
    return [mesh("Box", [0.06, 0.12, width - 0.3], "#fff3d0", offset=[half + head, y, 0], emissive="#fff0c0",
                 strength=0.9),
            mesh("Box", [0.06, 0.11, width - 0.3], "#d0102a", offset=[-half, y + 0.02, 0], emissive="#ff1030",
                 strength=0.9)]


def axles(front, rear, radius, width):
    """A wheel pair is one cylinder across the car: the middle hides under the body."""
    return [mesh("Cylinder", [radius * 2, width + 0.06, radius * 2], "#111116", offset=[x, radius, 0],
                 rotation=[90, 0, 0], segments=10) for x in (front, rear)]


GLASS = "#182238"


def sedan(name, colour, lane, seconds):
    parts = [mesh("RoundedBox", [4.3, 0.6, 1.8], colour, offset=[0, 0.62, 0]),
             mesh("RoundedBox", [2.3, 0.58, 1.6], colour, offset=[-0.2, 1.18, 0]),
             mesh("Box", [2.1, 0.42, 1.64], GLASS, offset=[-0.2, 1.2, 0])]
    return Car(name, lane, seconds, parts + lamps(4.3, 0.7, 1.8) + axles(1.35, -1.35, 0.34, 1.8), 4.3, 1.8)


def taxi(name, lane, seconds):
    car = sedan(name, "#f2c21b", lane, seconds)
    car.parts.append(mesh("RoundedBox", [0.6, 0.18, 0.3], "#fff7d0", offset=[-0.2, 1.56, 0], emissive="#ffe890",
                          strength=0.8))
    car.parts.append(mesh("Box", [4.32, 0.1, 1.82], "#1b1b20", offset=[0, 0.66, 0]))
    return car


def van(name, lane, seconds):
    parts = [mesh("RoundedBox", [4.9, 1.7, 2.0], "#b9c2c9", offset=[-0.25, 1.25, 0]),
             mesh("RoundedBox", [1.0, 1.0, 1.96], "#b9c2c9", offset=[2.3, 0.9, 0]),
             mesh("Box", [0.5, 0.6, 1.9], GLASS, offset=[2.0, 1.55, 0], rotation=[0, 0, -18]),
             mesh("Box", [3.4, 0.35, 2.02], "#2f6fdf", offset=[-0.7, 1.2, 0])]
    return Car(name, lane, seconds, parts + lamps(5.4, 0.75, 2.0, head=0.25) + axles(1.8, -1.7, 0.38, 2.0), 5.4, 2.0)


def sports(name, lane, seconds):
    parts = [mesh("RoundedBox", [4.4, 0.45, 1.9], "#d81f3c", offset=[0, 0.48, 0]),
             mesh("Wedge", [1.7, 0.42, 1.3], GLASS, offset=[-0.3, 0.92, 0], rotation=[0, 90, 0]),
             mesh("Box", [0.3, 0.06, 1.7], "#1b1b20", offset=[-2.05, 0.95, 0])]
    return Car(name, lane, seconds, parts + lamps(4.4, 0.55, 1.9) + axles(1.4, -1.4, 0.31, 1.9), 4.4, 1.9)


def pickup(name, lane, seconds):
    parts = [mesh("RoundedBox", [4.8, 0.7, 1.9], "#3c8f4a", offset=[0, 0.8, 0]),
             mesh("RoundedBox", [1.7, 0.72, 1.8], "#3c8f4a", offset=[0.7, 1.5, 0]),
             mesh("Box", [1.5, 0.5, 1.84], GLASS, offset=[0.75, 1.52, 0]),
             mesh("Box", [2.0, 0.08, 1.7], "#24552c", offset=[-1.3, 1.16, 0])]
    return Car(name, lane, seconds, parts + lamps(4.8, 0.85, 1.9) + axles(1.55, -1.5, 0.4, 1.9), 4.8, 1.9)


CARS = [
    sedan("Car_Sedan", "#4b6bd6", NEAR_LANE, 6.4),
    taxi("Car_Taxi", FAR_LANE, 6.0),
    van("Car_Van", NEAR_LANE, 7.4),
    sports("Car_Sports", FAR_LANE, 4.8),
    pickup("Car_Pickup", NEAR_LANE, 6.8),
]


def drive_clip(car):
    # Near lane heads +X, far lane -X, both from one road end to the other.
    east = car.lane == NEAR_LANE
    x0, x1 = (-ROAD_END, ROAD_END) if east else (ROAD_END, -ROAD_END)
    y = ROAD_TOP
    track = {"path": "", "position": [[0, x0, y, car.lane], r([car.seconds, x1, y, car.lane])],
             "rotation": [[0, 0, 0 if east else 180, 0]]}
    return {"length": car.seconds, "loop": False, "tracks": [track]}


def car_object(car):
    east = car.lane == NEAR_LANE
    return obj(car.name, position=[-ROAD_END if east else ROAD_END, ROAD_TOP, car.lane],
               rotation=[0, 0 if east else 180, 0], tag="Traffic", layer=LAYER_IGNORE_RAYCAST, active=False,
               components=car.parts + [
                   {"type": "BoxCollider", "size": r([car.length, 1.2, car.width]), "center": [0, 0.8, 0]},
                   {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                   {"type": "Animator", "controller": car.name},
                   {"type": "RestartAnimationOnEnable"},
                   # Off the road once the drive is over, before the next beat picks again.
                   {"type": "TurnoffAfterDelay", "delayTime": r(car.seconds + 0.1)},
               ])


def sound_zone(name, lane, x):
    # Sounds as a car comes level with the guard, a little before it passes behind him.
    return obj(name, position=[x, 0.6, lane], layer=LAYER_IGNORE_RAYCAST, components=[
        {"type": "BoxCollider", "size": [1.0, 2.0, 2.2], "isTrigger": True},
        {"type": "AudioSource", "clipName": "car_pass", "volume": 0.7},
        {"type": "TrafficSoundOnTrigger", "trafficSoundSource": "StreetLife/TrafficSounds/" + name,
         "trafficSounds": ["car_pass", "car_pass_low", "car_pass_horn"]},
    ])


def traffic():
    cars = [car_object(c) for c in CARS]
    # The draw never takes the last entry, so the first car is listed again to close the array.
    paths = ["StreetLife/Traffic/" + c.name for c in CARS] + ["StreetLife/Traffic/" + CARS[0].name]
    return obj("Traffic", components=[{"type": "TrafficController", "trafficCars": paths}], children=cars)


def traffic_sounds():
    return obj("TrafficSounds", children=[sound_zone("NearLaneZone", NEAR_LANE, -9.0),
                                          sound_zone("FarLaneZone", FAR_LANE, 9.0)])


# ---- passers-by -----------------------------------------------------------------------------

WALK_SPEED = 1.45         # metres a second, a brisk evening walk
START = [-31.0, 0.0, 2.6]  # where every passer-by appears: the far end of the near pavement
FAR_PAVEMENT = 16.2
KERB_NEAR, KERB_FAR = 5.2, 13.85
STAY = 38.0               # they are switched off a second after this


def look(**kw):
    base = dict(male=True, height=0.9, width=1.0, shoulders=1.0, belly=0.0, head=1.0, nose_color=None,
                brow_tilt=0, brow_weight=1.0, face_extras=[], chest_extras=[], shoe_extras=[], hip_extras=[])
    base.update(kw)
    return Look(**base)


# Street clothes in colours the queue does not wear: coats, a hoodie, a tracksuit.
LOOKS = [
    look(height=0.92, skin="#e0b090", eyes="#222222", lips="#a05a50", brows="#5a4030", hair_color="#5a4030",
         hair=[("Cap", "Hemisphere", [0.24, 0.1, 0.24], [0, 0.215, -0.01], [0, 0, 0])],
         top="#8a6a45", sleeve="#8a6a45", forearm="#8a6a45", belly_color="#8a6a45",
         chest_extras=[mesh("Box", [0.1, 0.3, 0.02], "#6e5234", offset=[0, 0.1, 0.11])],
         pelvis="#34343c", thigh="#34343c", shin="#34343c", shoes="#1c1410"),
    look(male=False, height=0.85, width=0.9, skin="#c08860", eyes="#222222", lips="#a03050", brows="#2a1810",
         hair_color="#2a1810",
         hair=[("Cap", "Hemisphere", [0.24, 0.11, 0.24], [0, 0.215, -0.01], [0, 0, 0]),
               ("Tail", "Capsule", [0.08, 0.26, 0.08], [0, 0.12, -0.13], [20, 0, 0])],
         top="#2e8b7a", sleeve="#2e8b7a", forearm="#2e8b7a", belly_color="#2e8b7a",
         pelvis="#e4dccc", thigh="#e4dccc", shin="#e4dccc", shoes="#f4f4f4"),
    look(height=0.88, width=1.1, belly=0.06, skin="#f1c9a8", eyes="#333355", lips="#b06050", brows="#aaaaaa",
         hair_color="#c8c8c8",
         hair=[("Crown", "Hemisphere", [0.22, 0.06, 0.22], [0, 0.22, -0.02], [0, 0, 0])],
         top="#4a4f63", sleeve="#4a4f63", forearm="#4a4f63", belly_color="#4a4f63",
         chest_extras=[mesh("Box", [0.34, 0.05, 0.24], "#b03030", offset=[0, 0.28, 0])],
         pelvis="#2a2a30", thigh="#2a2a30", shin="#2a2a30", shoes="#101010"),
    look(male=False, height=0.8, width=0.95, skin="#7a4a30", eyes="#111111", lips="#6a2a20", brows="#111111",
         hair_color="#111111",
         hair=[("Puff", "Sphere", [0.28, 0.2, 0.28], [0, 0.24, -0.02], [0, 0, 0])],
         top="#ff8c1a", sleeve="#ff8c1a", forearm="#ff8c1a", belly_color="#ff8c1a",
         pelvis="#3a3a8c", thigh="#3a3a8c", shin="#3a3a8c", shoes="#ff8c1a"),
]


def strip_props(o):
    """The customers' tool copies are switched-off children; a passer-by never wears them."""
    o = copy.deepcopy(o)
    o["children"] = [strip_props(ch) for ch in o.get("children", []) if ch.get("active", True)]
    if not o["children"]:
        del o["children"]
    return o


class Route:
    """Legs walked from the start point, as (dx, dz) steps at walking pace, turning on the spot."""

    def __init__(self, *legs):
        self.legs = legs


ROUTES = [
    # Along the near pavement, behind the guard, and on out of sight.
    Route((55.0, 0.0)),
    # To the zebra crossing, over the road, then on along the far pavement.
    Route((40.5, 0.0), (0.0, FAR_PAVEMENT - START[2]), (1.0, 0.0)),
    # Crosses early, then walks back the way it came on the far side.
    Route((21.0, 0.0), (0.0, FAR_PAVEMENT - START[2]), (-18.0, 0.0)),
    # Crosses just left of the guard's back, between the parked cars, and heads on.
    Route((29.0, 0.0), (0.0, FAR_PAVEMENT - START[2]), (12.0, 0.0)),
]

TURN_TIME = 0.35


def heading(dx, dz):
    # The figures face +Z; yaw 90 faces +X.
    if abs(dx) > abs(dz):
        return 90 if dx > 0 else -90
    return 0 if dz > 0 else 180


def route_clip(route):
    t, x, z = 0.0, 0.0, 0.0
    pos, rot = [[0, 0, 0, 0]], []
    yaw = heading(*route.legs[0])
    rot.append([0, 0, yaw, 0])
    for i, (dx, dz) in enumerate(route.legs):
        new = heading(dx, dz)
        if i and new != yaw:
            rot.append(r([t, 0, yaw, 0]))
            t += TURN_TIME
            rot.append(r([t, 0, new, 0]))
            pos.append(r([t, x, road_height(z), z]))
            yaw = new
        if dz:
            # Down off the kerb onto the road and up again on the far side.
            assert dz > 0 and not dx, "routes cross the road straight, toward the far side"
            for edge in (KERB_NEAR - START[2], KERB_FAR - START[2]):
                if z < edge < z + dz:
                    te = t + (edge - z) / WALK_SPEED
                    pos.append(r([te - 0.15, x, road_height(edge - 0.2), edge - 0.2]))
                    pos.append(r([te + 0.15, x, road_height(edge + 0.2), edge + 0.2]))
        t += (abs(dx) + abs(dz)) / WALK_SPEED
        x, z = x + dx, z + dz
        pos.append(r([t, x, road_height(z), z]))
    assert t <= STAY + 2, "a route outlasts the stay: %.1f s" % t
    return {"length": r(t), "loop": False, "tracks": [{"path": "Walker", "position": pos, "rotation": rot}]}


def road_height(z_rel):
    z = START[2] + z_rel
    return ROAD_TOP if KERB_NEAR < z < KERB_FAR else 0.0


def pedestrian(index, lk):
    figure = strip_props(body(lk))
    walker = obj("Walker", scale=[lk.height] * 3, components=[
        {"type": "Animator", "controller": "PedestrianWalk", "applyRootMotion": False,
         "cullingMode": "CullUpdateTransforms"}], children=[figure])
    root = obj("Pedestrian_%d" % index, layer=LAYER_STREET, components=[
        {"type": "Animator", "controller": "PedestrianRoute_%d" % index},
        {"type": "RestartAnimationOnEnable"},
        {"type": "TurnOfPedestrian", "TurnOffAfterDelaytime": STAY},
    ], children=[walker])
    inherit_layer(root)
    n = count_meshes(root)
    assert n <= 40, "Pedestrian_%d has %d meshes" % (index, n)
    write("templates/Pedestrian_%d.json" % index, {"name": "Pedestrian_%d" % index, "root": root})
    return n


def pedestrians():
    names = ["Pedestrian_%d" % i for i in range(len(LOOKS))]
    walkers = [{"template": n, "name": n, "active": False} for n in names]
    paths = ["StreetLife/Pedestrians/" + n for n in names]
    # As with the cars, the last entry is never drawn: it repeats the first.
    paths.append(paths[0])
    return obj("Pedestrians", components=[
        {"type": "PedestrianController", "defualtStartPos": "StreetLife/Pedestrians/StartPoint", "pedestirans": paths}],
        children=[obj("StartPoint", position=START)] + walkers)


def controller(name, state, clip):
    return {"name": name, "defaultState": state, "states": [{"name": state, "clip": clip}], "transitions": []}


def main():
    for car in CARS:
        write("animation/clips/%s.json" % car.name, drive_clip(car))
        write("animation/controllers/%s.json" % car.name, controller(car.name, "Drive", car.name))
    write("animation/controllers/PedestrianWalk.json", controller("PedestrianWalk", "Walk", "CustomerWalk"))
    meshes = []
    for i, (lk, route) in enumerate(zip(LOOKS, ROUTES)):
        write("animation/clips/PedestrianRoute_%d.json" % i, route_clip(route))
        write("animation/controllers/PedestrianRoute_%d.json" % i,
              controller("PedestrianRoute_%d" % i, "Route", "PedestrianRoute_%d" % i))
        meshes.append(pedestrian(i, lk))
    street = obj("StreetLife", children=[traffic(), traffic_sounds(), pedestrians()])
    write("scenes/gameplay/street.json", {"objects": [street]})
    print("car meshes:", [len(c.parts) for c in CARS], "pedestrian meshes:", meshes)


if __name__ == "__main__":
    main()
