"""The street in front of the club: content/scenes/gameplay/world.json and the door's clips.

Everything below is built in the club's own frame: the club front is the plane z = 8 facing -Z, the
street toward -Z. The scene turns that whole frame half round about the origin (TURN), so in the
world the club front is the plane z = -8 facing +Z and the customers, who arrive from +X facing -X,
walk forwards. Numbers in comments are in the club's frame unless they say "world".
"""
import math
import random

from common import (LAYER_IGNORE_RAYCAST, LAYER_STREET, box_collider, count_meshes, inherit_layer, mesh, obj,
                    point_light, r, write)

ASPHALT, LANE = "#1a1920", "#d9d6c8"
PAVING, JOINT, KERB = "#4b4652", "#2b2830", "#77737d"
WALL, WALL_DARK, PILASTER = "#3d1733", "#1d0b19", "#52203f"
BRASS, VELVET, CARPET = "#d9a441", "#8e0f2a", "#6e0b20"
PINK, CYAN = "#ff3fb0", "#35f2ff"
WARM = "#ffc36a"

PAVEMENT_TOP = 0.0
ROAD_TOP = -0.15


def ground():
    # Near pavement: z from the kerb (-5) to the club front (8); tiles are joint lines on one slab.
    # Lines and markings are flat sheets: a box's millimetre sides would cost llvmpipe a row of
    # blocks along every line without covering a pixel.
    pave = [mesh("Box", [64, 0.3, 13], PAVING, offset=[0, -0.15, 1.5])]
    for i in range(-16, 17):
        x = i * 1.5
        pave.append(mesh("Plane", [0.035, 0.001, 13], JOINT, offset=[x, 0.004, 1.5]))
    for k in range(1, 9):
        z = -5 + k * 1.5
        pave.append(mesh("Plane", [48, 0.001, 0.035], JOINT, offset=[0, 0.004, z]))
    pavement = obj("Pavement", [0, 0, 0], components=pave + [box_collider([64, 0.3, 13], [0, -0.15, 1.5])])

    kerb = obj("Kerb", [0, 0, 0], components=[
        mesh("Box", [64, 0.19, 0.3], KERB, offset=[0, -0.085, -5.05]),
        mesh("Box", [64, 0.19, 0.3], KERB, offset=[0, -0.085, -14.0]),
        box_collider([64, 0.19, 0.3], [0, -0.085, -5.05]),
    ])

    road = [mesh("Box", [64, 0.3, 9], ASPHALT, offset=[0, ROAD_TOP - 0.15, -9.5])]
    for i in range(-6, 7):  # centre dashes
        road.append(mesh("Plane", [2.6, 0.001, 0.14], LANE, offset=[i * 5.2 + 1.3, ROAD_TOP + 0.009, -9.5]))
    for z in (-5.75, -13.25):  # edge lines
        road.append(mesh("Plane", [64, 0.001, 0.12], LANE, offset=[0, ROAD_TOP + 0.009, z]))
    for k in range(8):  # zebra crossing, left of the club
        road.append(mesh("Plane", [3.0, 0.001, 0.5], "#e8e5da", offset=[-9.5, ROAD_TOP + 0.01, -6.1 - k * 1.0]))
    road_obj = obj("Road", [0, 0, 0], components=road + [box_collider([64, 0.3, 9], [0, ROAD_TOP - 0.15, -9.5])])

    far = [mesh("Box", [90, 0.3, 4.5], PAVING, offset=[0, -0.15, -16.35])]
    for i in range(-14, 15):
        far.append(mesh("Plane", [0.035, 0.001, 4.5], JOINT, offset=[i * 2.0, 0.004, -16.35]))
    far_obj = obj("FarPavement", [0, 0, 0], components=far)
    return [pavement, kerb, road_obj, far_obj]


def building(name, x, width, height, color, rng, sign=None, z=-18.6):
    """A building front facing the street (+Z), its face at z; windows lit at random."""
    parts = [
        mesh("Box", [width, height, 6], color, offset=[0, height / 2, -3]),
        mesh("Box", [width + 0.3, 0.4, 0.5], "#15131c", offset=[0, height + 0.1, 0.1]),
        # Shop front on the ground floor.
        mesh("Box", [width - 1.2, 2.4, 0.08], "#131622", offset=[0, 1.5, 0.03]),
    ]
    if sign:
        parts.append(mesh("Box", [width * 0.6, 0.55, 0.12], sign, offset=[0, 3.2, 0.08], emissive=sign, strength=1.6))
        parts.append(mesh("Box", [width - 1.3, 2.2, 0.02], "#2a3040", offset=[0, 1.5, 0.08], emissive=sign,
                          strength=0.18))
    cols = max(2, int((width - 1.5) // 2.3))
    step = (width - 1.5) / cols
    y = 5.0
    while y + 1.0 < height - 0.8:
        for c in range(cols):
            wx = -width / 2 + 0.75 + step * (c + 0.5)
            if rng.random() < 0.62:
                # Dim, warm and uneven: full-strength glow washes out to white.
                tint, glow = rng.choice([("#8a6a3a", "#ffb050"), ("#7a5630", "#ff9a40"), ("#8c7a52", "#ffd890"),
                                         ("#3e5a72", "#80c8ff")])
                parts.append(mesh("Box", [1.1, 1.5, 0.06], tint, offset=[wx, y, 0.02], emissive=glow,
                                  strength=round(rng.uniform(0.25, 0.55), 2)))
            else:
                parts.append(mesh("Box", [1.1, 1.5, 0.06], "#0e111a", offset=[wx, y, 0.02]))
        y += 2.9
    return obj(name, [x, 0, z], components=parts)


def far_buildings():
    rng = random.Random(11)
    specs = [  # centre x, width, height, colour, sign colour
        (-36, 10, 13, "#2b2f47", None),
        (-25.5, 11, 9.5, "#3c2a40", "#37e0ff"),
        (-14.5, 11, 16, "#243a3d", None),
        (-3.5, 11, 11.5, "#43322c", "#ff8a3d"),
        (7.5, 11, 14.5, "#30294d", None),
        (18.5, 11, 10, "#3a2838", "#7dff6a"),
        (29.5, 11, 17, "#26304a", None),
    ]
    row = [building(f"Building_{i + 1}", x, w, h, c, rng, s) for i, (x, w, h, c, s) in enumerate(specs)]
    # A darker skyline farther back, mostly for the silhouette against the sky.
    sky = []
    for i, (x, w, h) in enumerate([(-40, 14, 30), (-20, 12, 38), (2, 16, 26), (24, 12, 42), (44, 14, 31)]):
        sky.append(mesh("Box", [w, h, 8], "#17152a", offset=[x, h / 2, -40]))
        for k in range(5):
            wy = rng.uniform(8, h - 3)
            wx = x + rng.uniform(-w / 2 + 1, w / 2 - 1)
            sky.append(mesh("Box", [0.9, 1.2, 0.1], "#6a5030", offset=[wx, wy, -35.95], emissive="#ffb850",
                            strength=0.5))
    row.append(obj("Skyline", [0, 0, 0], components=sky))
    return obj("FarBuildings", [0, 0, 0], children=row)


def street_lamp(name, x, z, facing_road_positive):
    # Arm reaches over the road: toward -Z on the near pavement, +Z on the far one.
    yaw = 180 if facing_road_positive else 0
    parts = [
        mesh("Cylinder", [0.32, 0.35, 0.32], "#23222a", offset=[0, 0.175, 0], segments=10),
        mesh("Cylinder", [0.13, 5.2, 0.13], "#2c2b34", offset=[0, 2.6, 0], segments=10),
        mesh("Box", [0.09, 0.09, 1.3], "#2c2b34", offset=[0, 5.15, -0.6]),
        mesh("Box", [0.42, 0.16, 0.62], "#1f1e25", offset=[0, 5.1, -1.25]),
        mesh("Box", [0.34, 0.03, 0.5], WARM, offset=[0, 5.01, -1.25], emissive=WARM, strength=3.0),
    ]
    lamp_light = obj("Light", [0, 4.6, -1.25], components=[point_light([1.0, 0.72, 0.42], 2.4, 12)])
    return obj(name, [x, 0, z], [0, yaw, 0], components=parts, children=[lamp_light])


def car(name, x, z, yaw, body, rng_seed):
    rng = random.Random(rng_seed)
    glass = "#1a2640"
    y0 = ROAD_TOP
    parts = [
        mesh("RoundedBox", [4.2, 0.62, 1.8], body, offset=[0, 0.62, 0]),
        mesh("RoundedBox", [2.3, 0.62, 1.62], body, offset=[-0.25, 1.2, 0]),
        mesh("Box", [2.1, 0.46, 1.66], glass, offset=[-0.25, 1.22, 0]),
        mesh("Wedge", [1.62, 0.5, 0.55], glass, offset=[0.98, 1.16, 0], rotation=[0, 90, 0]),
        mesh("Box", [4.3, 0.16, 1.84], "#1b1b20", offset=[0, 0.36, 0]),
    ]
    for wx in (-1.35, 1.35):
        for wz in (-0.82, 0.82):
            parts.append(mesh("Cylinder", [0.66, 0.26, 0.66], "#101014", offset=[wx, 0.33, wz], rotation=[90, 0, 0],
                              segments=12))
            parts.append(mesh("Cylinder", [0.36, 0.27, 0.36], "#9a9aa6", offset=[wx, 0.33, wz], rotation=[90, 0, 0],
                              segments=8))
    for s in (-0.6, 0.6):
        parts.append(mesh("Box", [0.05, 0.13, 0.34], "#fff3d0", offset=[2.1, 0.7, s], emissive="#fff0c0",
                          strength=0.4 + rng.random() * 0.2))
        parts.append(mesh("Box", [0.05, 0.12, 0.3], "#d0102a", offset=[-2.1, 0.72, s], emissive="#ff1030",
                          strength=0.8))
    return obj(name, [x, y0, z], [0, yaw, 0], components=parts)


def street_props():
    # A hydrant and two bins near the kerb, off the customers' paths.
    hydrant = obj("Hydrant", [-6.5, 0, -3.9], components=[
        mesh("Cylinder", [0.26, 0.6, 0.26], "#c81e2a", offset=[0, 0.3, 0], segments=10),
        mesh("Hemisphere", [0.28, 0.14, 0.28], "#c81e2a", offset=[0, 0.67, 0], segments=10),
        mesh("Cylinder", [0.12, 0.12, 0.46], "#d9a441", offset=[0, 0.42, 0], rotation=[0, 0, 90], segments=8),
        mesh("Cylinder", [0.34, 0.05, 0.34], "#8a141d", offset=[0, 0.03, 0], segments=10),
    ], children=[])
    bins = []
    for i, bx in enumerate((-11.2, -10.5)):
        bins.append(obj(f"Bin_{i + 1}", [bx, 0, 7.4], components=[
            mesh("Box", [0.6, 1.0, 0.6], "#2f4a3a", offset=[0, 0.5, 0]),
            mesh("Box", [0.66, 0.08, 0.66], "#23382c", offset=[0, 1.04, 0]),
            box_collider([0.6, 1.1, 0.6], [0, 0.55, 0]),
        ]))
    return [hydrant] + bins


def street():
    children = ground()
    children.append(far_buildings())
    children += [
        street_lamp("StreetLamp_1", -8.0, -4.45, False),
        street_lamp("StreetLamp_2", 9.0, -4.45, False),
        street_lamp("StreetLamp_3", -17.0, -14.7, True),
        street_lamp("StreetLamp_4", 1.5, -14.7, True),
        street_lamp("StreetLamp_5", 19.0, -14.7, True),
        car("ParkedCar_1", -13.0, -6.45, 0, "#7b1f3a", 1),
        car("ParkedCar_2", 14.5, -6.45, 0, "#1f6a78", 2),
        car("ParkedCar_3", -3.5, -12.55, 180, "#e0b429", 3),
    ]
    children += street_props()
    return obj("Street", [0, 0, 0], layer=LAYER_STREET, children=children)


# ---- the club ------------------------------------------------------------------------------

def letter_strokes(ch, cx, h, w, s):
    """Box strokes (size, offset, z-rotation) of one neon letter centred at cx."""
    out = []
    if ch == "V":
        ang = math.degrees(math.atan((w / 2 - s / 2) / h))
        length = math.hypot(w / 2, h)
        out.append(([s, length, s], [cx - w / 4, 0], ang))
        out.append(([s, length, s], [cx + w / 4, 0], -ang))
    elif ch == "E":
        out.append(([s, h, s], [cx - w / 2 + s / 2, 0], 0))
        out.append(([w, s, s], [cx, h / 2 - s / 2], 0))
        out.append(([w * 0.8, s, s], [cx - w * 0.1, 0], 0))
        out.append(([w, s, s], [cx, -h / 2 + s / 2], 0))
    elif ch == "L":
        out.append(([s, h, s], [cx - w / 2 + s / 2, 0], 0))
        out.append(([w, s, s], [cx, -h / 2 + s / 2], 0))
    elif ch == "T":
        out.append(([w, s, s], [cx, h / 2 - s / 2], 0))
        out.append(([s, h, s], [cx, 0], 0))
    return out


def neon_sign():
    # Faces the street (-Z); the letters stand proud of a dark board.
    parts = [mesh("Box", [6.2, 1.6, 0.12], "#14070f", offset=[0, 0, 0])]
    for y in (0.76, -0.76):
        parts.append(mesh("Box", [6.2, 0.06, 0.06], CYAN, offset=[0, y, -0.1], emissive="#10c8ff", strength=1.3))
    for x in (-3.07, 3.07):
        parts.append(mesh("Box", [0.06, 1.58, 0.06], CYAN, offset=[x, 0, -0.1], emissive="#10c8ff", strength=1.3))
    h, w, s, adv = 0.95, 0.62, 0.12, 0.9
    word = "VELVET"
    start = -(adv * (len(word) - 1)) / 2
    for i, ch in enumerate(word):
        for size, (ox, oy), rz in letter_strokes(ch, start + i * adv, h, w, s):
            parts.append(mesh("Box", size, PINK, offset=[ox, oy + 0.06, -0.12], rotation=[0, 0, rz],
                              emissive="#ff1a8c", strength=1.3))
    # Brackets holding it off the wall.
    for x in (-2.4, 2.4):
        parts.append(mesh("Box", [0.08, 0.08, 0.3], "#333038", offset=[x, 0.5, 0.2]))
    glow = obj("SignLight", [0, -0.9, -1.4], components=[point_light([1.0, 0.28, 0.68], 2.6, 10)])
    return obj("NeonSign", [3, 4.6, 7.88], components=parts, children=[glow])


def club_walls():
    # Front face in the plane z = 8; 0.4 thick. The door opening is x 2.2..3.8, 2.6 high.
    walls = []
    for name, cx, cy, w, h in [("WallLeft", -5.9, 3.5, 16.2, 7.0), ("WallRight", 8.9, 3.5, 10.2, 7.0),
                               ("WallOverDoor", 3.0, 4.8, 1.6, 4.4)]:
        walls.append(obj(name, [cx, cy, 8.2], components=[mesh("Box", [w, h, 0.4], WALL),
                                                         box_collider([w, h, 0.4])]))
    # The rest of the building, behind the lobby: only its roof ever shows (from the opening shot's
    # height), so it is a thin lid over the front walls rather than solid blocks the walls hide.
    roof_y, lid = 7.0, 0.1
    body = [mesh("Box", [w, lid, d], WALL_DARK, offset=[x, roof_y - lid / 2, z])
            for w, d, x, z in ((14.5, 12, -6.75, 14.4), (8.5, 12, 9.75, 14.4), (5.0, 7.6, 3.0, 16.6),
                               (5.0, 4.4, 3.0, 10.6))]
    walls.append(obj("ClubBody", [0, 0, 0], components=body))
    return walls


def facade():
    # Decorations on the wall's face (local z 0 is the face, the street is toward -Z).
    p = []
    for cx, w in ((-5.9, 16.2), (8.9, 10.2)):
        p.append(mesh("Box", [w, 0.6, 0.1], WALL_DARK, offset=[cx, 0.3, -0.05]))
    p.append(mesh("Box", [28.6, 0.45, 0.6], WALL_DARK, offset=[0, 6.95, -0.25]))
    p.append(mesh("Box", [28.0, 0.05, 0.05], PINK, offset=[0, 6.68, -0.52], emissive=PINK, strength=2.0))
    for x in (-13.75, -9.5, -5.0, 9.5, 13.75):
        p.append(mesh("Box", [0.5, 6.3, 0.16], PILASTER, offset=[x, 3.5, -0.08]))
    # Brass door frame.
    for x in (2.14, 3.86):
        p.append(mesh("Box", [0.12, 2.72, 0.18], BRASS, offset=[x, 1.36, -0.08]))
    p.append(mesh("Box", [1.84, 0.12, 0.18], BRASS, offset=[3, 2.66, -0.08]))
    # Awning over the door with a warm strip under it.
    p.append(mesh("Wedge", [2.8, 0.35, 1.3], VELVET, offset=[3, 3.05, -0.65], rotation=[0, 180, 0]))
    p.append(mesh("Box", [2.6, 0.03, 0.05], WARM, offset=[3, 2.86, -1.22], emissive=WARM, strength=2.5))
    # Tall windows with lit blinds.
    for x in (-8.0, -3.2, 7.2, 11.6):
        p.append(mesh("Box", [1.5, 3.0, 0.08], WALL_DARK, offset=[x, 2.9, -0.04]))
        p.append(mesh("Box", [1.3, 2.8, 0.04], "#7a2fa0", offset=[x, 2.9, -0.08], emissive="#c040ff", strength=0.55))
        for k in range(5):
            p.append(mesh("Box", [1.3, 0.04, 0.05], "#26102c", offset=[x, 1.7 + k * 0.6, -0.1]))
    # A poster board beside the door.
    p.append(mesh("Box", [1.0, 1.4, 0.06], BRASS, offset=[0.9, 1.65, -0.03]))
    p.append(mesh("Box", [0.88, 1.28, 0.04], "#2a0f3c", offset=[0.9, 1.65, -0.07], emissive="#ff3fb0", strength=0.25))
    p.append(mesh("Sphere", [0.45, 0.45, 0.04], CYAN, offset=[0.9, 1.85, -0.095], emissive=CYAN, strength=0.8))
    door_light = obj("DoorLight", [3, 2.4, -0.9], components=[point_light([0.35, 0.9, 1.0], 1.2, 6)])
    return obj("Facade", [0, 0, 8], components=p, children=[door_light])


def lobby():
    # Seen through the open door: a short red-lit lobby. Walls stop the player walking off into the void.
    parts = [
        # The floor reaches back to the club front through the doorway, or the sky shows in the seam.
        mesh("Box", [5, 0.1, 4.6], "#1a0a14", offset=[0, -0.05, 2.3]),
        mesh("Box", [5, 3.4, 0.2], "#5a0718", offset=[0, 1.7, 4.5], emissive="#ff1040", strength=0.12),
        mesh("Box", [5, 0.2, 4.2], "#120610", offset=[0, 3.3, 2.5]),
    ]
    for k in range(9):  # curtain folds
        parts.append(mesh("Cylinder", [0.3, 3.2, 0.3], VELVET, offset=[-2.0 + k * 0.5, 1.6, 4.3], segments=8))
    walls = []
    for name, x in (("LobbyWallLeft", -2.6), ("LobbyWallRight", 2.6)):
        walls.append(obj(name, [x, 1.7, 2.5], components=[mesh("Box", [0.2, 3.4, 4.2], "#2a0c1c"),
                                                         box_collider([0.2, 3.4, 4.2])]))
    walls.append(obj("LobbyBack", [0, 1.7, 4.6], components=[box_collider([5, 3.4, 0.2])]))
    walls.append(obj("LobbyFloor", [0, -0.05, 2.5], components=[box_collider([5, 0.1, 4.2])]))
    glow = obj("LobbyLight", [0, 2.7, 2.4], components=[point_light([1.0, 0.2, 0.45], 2.2, 7)])
    return obj("Lobby", [3, 0, 8], components=parts, children=walls + [glow])


def neighbours():
    rng = random.Random(5)
    left = building("NeighbourLeft", -24, 20, 11, "#2a2536", rng, "#35f2ff", z=8)
    right = building("NeighbourRight", 24, 20, 9, "#34282a", rng, None, z=8)
    # They face -Z: turn them round about their own origin.
    for b in (left, right):
        b["rotation"] = [0, 180, 0]
        b.setdefault("components", []).append(box_collider([20, 11, 0.4], [0, 5.5, -0.2]))
    return [left, right]


# The approved customers' walk, in the club's frame: from the guard's table to the club's entry trigger.
READY_SPOT = (0.0, 4.5)  # world (0, -4.5)
CLUB_ENTRY = (3.0, 8.8)  # world (-3, -8.8)


def lane_frame():
    dx, dz = CLUB_ENTRY[0] - READY_SPOT[0], CLUB_ENTRY[1] - READY_SPOT[1]
    n = math.hypot(dx, dz)
    along = (dx / n, dz / n)
    return along, (along[1], -along[0])  # direction of the walk, its right-hand side


def rope_posts():
    # Two short lines of posts funnel the walk to the door. They start past the queue's path
    # (z 3.8..5.2 here) and stay off the line from the guard to the door, so the wide side is on +X.
    lines = [[(0.05, 6.1), (0.7, 6.95), (1.3, 7.75)], [(2.4, 5.75), (3.15, 6.75), (3.9, 7.75)]]
    posts, rope = [], []
    n = 0
    for line in lines:
        for (x, z) in line:
            n += 1
            posts.append(obj(f"Post_{n}", [x, 0, z], components=[
                mesh("Cylinder", [0.32, 0.05, 0.32], BRASS, offset=[0, 0.025, 0], segments=12),
                mesh("Cylinder", [0.06, 0.92, 0.06], BRASS, offset=[0, 0.5, 0], segments=8),
                mesh("Torus", [0.12, 0.08, 0.12], BRASS, offset=[0, 0.86, 0], segments=10),
                mesh("Sphere", [0.11, 0.11, 0.11], BRASS, offset=[0, 0.97, 0], segments=10),
            ]))
        for (ax, az), (bx, bz) in zip(line, line[1:]):
            # Sags in the middle: two capsules meeting low.
            top = 0.86
            mid = [(ax + bx) / 2, top - 0.22, (az + bz) / 2]
            for a, b in (([ax, top, az], mid), (mid, [bx, top, bz])):
                rope.append(capsule_between(a, b, 0.05, VELVET))
    # The carpet runs along the walk, a little toward the wide side, from past the queue into the doorway.
    along, side = lane_frame()
    yaw = math.degrees(math.atan2(along[0], along[1]))
    near_z, far_z, width, shift = 5.7, 8.35, 1.7, 0.2
    length = (far_z - near_z) / along[1]
    s = (near_z - READY_SPOT[1]) / along[1] + length / 2
    cx = READY_SPOT[0] + along[0] * s + side[0] * shift
    cz = READY_SPOT[1] + along[1] * s + side[1] * shift
    carpet = [mesh("Box", [width, 0.012, length], CARPET, offset=[cx, 0.006, cz], rotation=[0, yaw, 0])]
    for k in (-1, 1):
        ex, ez = cx + side[0] * k * (width / 2 + 0.02), cz + side[1] * k * (width / 2 + 0.02)
        carpet.append(mesh("Box", [0.05, 0.014, length], BRASS, offset=[ex, 0.007, ez], rotation=[0, yaw, 0]))
    return obj("VelvetRope", [0, 0, 0], components=rope + carpet, children=posts)


def capsule_between(a, b, thickness, color):
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(x * x for x in d))
    d = [x / length for x in d]
    pitch = math.degrees(math.acos(max(-1, min(1, d[1]))))
    yaw = math.degrees(math.atan2(d[0], d[2]))
    centre = [(a[i] + b[i]) / 2 for i in range(3)]
    return mesh("Capsule", [thickness, length + thickness, thickness], color, offset=centre, rotation=[pitch, yaw, 0],
                segments=8)


def club_door():
    # Two leaves hinged at the jambs (x 2.2 and 3.8), swinging into the club.
    leaves = []
    for name, hinge, sign in (("DoorLeafLeft", -0.8, 1), ("DoorLeafRight", 0.8, -1)):
        cx = sign * 0.4
        parts = [
            mesh("Box", [0.78, 2.56, 0.06], "#4a0616", offset=[cx, 1.29, 0]),
            mesh("Box", [0.62, 2.2, 0.02], VELVET, offset=[cx, 1.3, -0.035]),
            mesh("Cylinder", [0.26, 0.03, 0.26], BRASS, offset=[cx, 1.75, -0.045], rotation=[90, 0, 0], segments=14),
            mesh("Cylinder", [0.2, 0.035, 0.2], "#ff6fc8", offset=[cx, 1.75, -0.05], rotation=[90, 0, 0],
                 emissive="#ff3fb0", strength=1.2, segments=14),
            mesh("Capsule", [0.035, 0.5, 0.035], BRASS, offset=[sign * 0.7, 1.1, -0.07], segments=8),
            mesh("Box", [0.78, 0.22, 0.065], BRASS, offset=[cx, 0.12, 0]),
        ]
        leaves.append(obj(name, [hinge, 0, 0.05], components=parts))
    trigger = obj("DoorTrigger", [0, 1, 0.8], layer=LAYER_IGNORE_RAYCAST,
                  components=[box_collider([1.6, 2.0, 0.8], trigger=True)])
    return obj("ClubDoor", [3, 0, 8], layer=LAYER_STREET, components=[{"type": "Animator", "controller": "ClubDoor"}],
               children=leaves + [trigger])


def club():
    children = club_walls() + [facade(), neon_sign(), lobby(), rope_posts()] + neighbours()
    return obj("Club", [0, 0, 0], layer=LAYER_STREET, children=children)


def environment():
    settings = {"type": "RenderSettings", "ambient": [0.2, 0.17, 0.32], "fogColor": [0.1, 0.06, 0.19],
                "fogStart": 22, "fogEnd": 95, "skyTop": [0.015, 0.015, 0.07], "skyHorizon": [0.3, 0.1, 0.36]}
    moon_light = {"type": "Light", "lightType": "Directional", "color": [0.58, 0.64, 1.0], "intensity": 0.5}
    moon = obj("Moon", [0, 20, 0], [38, 155, 0], components=[moon_light])
    disc = obj("MoonDisc", [-30, 48, -75], components=[
        mesh("Sphere", [7, 7, 7], "#e8ecff", emissive="#dfe6ff", strength=0.9, unlit=True, segments=16)])
    return obj("Environment", [0, 0, 0], components=[settings], children=[moon, disc])


def door_clips():
    open_angle = 100
    closed = {"tracks": [{"path": "DoorLeafLeft", "rotation": [[0, 0, 0, 0]]},
                         {"path": "DoorLeafRight", "rotation": [[0, 0, 0, 0]]}]}
    # Positive yaw turns a leaf's +X toward -Z; the left leaf spans +X from its hinge, so it opens
    # inward (toward +Z) with a negative yaw, the right one with a positive yaw.
    opening = {"length": 0.7, "loop": False, "tracks": [
        {"path": "DoorLeafLeft", "rotation": [[0, 0, 0, 0], [0.45, 0, -open_angle - 6, 0], [0.7, 0, -open_angle, 0]]},
        {"path": "DoorLeafRight", "rotation": [[0, 0, 0, 0], [0.45, 0, open_angle + 6, 0], [0.7, 0, open_angle, 0]]},
    ]}
    closing = {"length": 0.9, "loop": False, "tracks": [
        {"path": "DoorLeafLeft", "rotation": [[0, 0, -open_angle, 0], [0.75, 0, 3, 0], [0.9, 0, 0, 0]]},
        {"path": "DoorLeafRight", "rotation": [[0, 0, open_angle, 0], [0.75, 0, -3, 0], [0.9, 0, 0, 0]]},
    ]}
    write("animation/clips/ClubDoorClosed.json", dict(closed, length=1.0))
    write("animation/clips/ClubDoorOpen.json", opening)
    write("animation/clips/ClubDoorClose.json", closing)
    controller = {"name": "ClubDoor", "defaultState": "Closed", "states": [
        {"name": "Closed", "clip": "ClubDoorClosed"},
        {"name": "CasinoDoorOpen", "clip": "ClubDoorOpen"},
        {"name": "CasinoDoorClose", "clip": "ClubDoorClose"},
    ], "transitions": []}
    write("animation/controllers/ClubDoor.json", controller)


TURN = 180  # yaw of the club's frame in the world


def turned(o):
    """Places a root object of the club's frame in the world: half a turn about the origin."""
    x, y, z = o.get("position", [0, 0, 0])
    rx, ry, rz = o.get("rotation", [0, 0, 0])
    out = {k: v for k, v in o.items() if k not in ("position", "rotation", "children", "components")}
    out["position"] = r([-x if x else 0, y, -z if z else 0])
    out["rotation"] = r([rx, (ry + TURN) % 360, rz])
    for k in ("components", "children"):
        if k in o:
            out[k] = o[k]
    return out


def main():
    objects = [turned(inherit_layer(o)) for o in (environment(), street(), club(), club_door())]
    write("scenes/gameplay/world.json", {"objects": objects})
    door_clips()
    return sum(count_meshes(o) for o in objects)


if __name__ == "__main__":
    print("world meshes:", main())
