"""First-person hands, one template per model: content/templates/Hands_0.json (bare skin, a watch),
Hands_1.json (black leather gloves with a cuff), Hands_2.json (dark skin, a rolled-up white shirt
sleeve) and Hands_3.json (light skin, bright fingerless gloves, a red bomber sleeve).

The template's root sits at the camera; each arm hangs at (+-0.25, -0.3, 0.45) in front of it. The
right hand grips (fingers curled round "HandAnchor", which shares the camera's axes: +Z forward);
the left hand rests open. Joint objects (Arm, Hand, finger bases) carry names the hands' clips can
animate; every model has the same joints, so the gameplay scene can swap them under one animator.
"""
from dataclasses import dataclass

from common import LAYER_PLAYER, count_meshes, inherit_layer, mesh, obj, write

SLEEVE, SHIRT = "#17161d", "#e8e4dc"


@dataclass
class Look:
    skin: str
    hand: str = ""           # palm and finger bases; "" = bare skin
    tips: str = ""           # finger tips; "" = same as the bases (fingerless gloves show skin)
    knuckle: str = None      # knuckle pads over the finger bases
    leather: bool = False    # the black glove's seam patch, stud and flared cuff
    sleeve: str = "jacket"   # "jacket": dark jacket over a white cuff; "rolled": shirt rolled up; "bomber"
    watch: bool = False      # on the left wrist

    @property
    def hand_color(self):
        return self.hand or self.skin


LOOKS = [
    Look(skin="#d9a07a", watch=True),
    Look(skin="#d9a07a", hand="#18181c", knuckle="#2a2a30", leather=True),
    Look(skin="#6b4330", sleeve="rolled"),
    Look(skin="#f2c9a8", hand="#2fe07c", tips="#f2c9a8", knuckle="#ffe14a", sleeve="bomber"),
]

BOMBER, BOMBER_RIB = "#b3202a", "#22181c"


def finger(name, base, length, thick, color, curl, side, knuckle=None, tip_color=None):
    """A finger of two capsules: the base segment forward, the tip segment bent by `curl` degrees."""
    seg = length / 2
    tip = obj(f"{name}Tip", [0, 0, seg], [0, -side * curl, 0], components=[
        mesh("Capsule", [thick * 0.92, seg + thick, thick * 0.92], tip_color or color, offset=[0, 0, seg / 2],
             rotation=[90, 0, 0],
             segments=8)])
    parts = [mesh("Capsule", [thick, seg + thick, thick], color, offset=[0, 0, seg / 2], rotation=[90, 0, 0],
                  segments=8)]
    if knuckle:
        parts.append(mesh("Sphere", [thick * 0.9, thick * 0.5, thick * 0.9], knuckle, offset=[side * thick * 0.35,
                                                                                          0, 0.004], segments=8))
    return obj(name, base, [0, -side * curl * 0.8, 0], components=parts, children=[tip])


def sleeve(look):
    """What covers the forearm behind the wrist, by the look's sleeve style."""
    if look.sleeve == "rolled":
        # Bare forearm up to a white shirt sleeve rolled into a thick band below the elbow.
        return [
            mesh("Capsule", [0.066, 0.2, 0.062], look.skin, offset=[0, 0, -0.2], rotation=[90, 0, 0], segments=10),
            mesh("Cylinder", [0.098, 0.06, 0.094], SHIRT, offset=[0, 0, -0.3], rotation=[90, 0, 0], segments=10),
            mesh("Cylinder", [0.1, 0.012, 0.096], "#c9c4ba", offset=[0, 0, -0.275], rotation=[90, 0, 0], segments=10),
            mesh("Capsule", [0.094, 0.2, 0.09], SHIRT, offset=[0, 0, -0.4], rotation=[90, 0, 0], segments=10),
        ]
    if look.sleeve == "bomber":
        # A puffy red sleeve gathered into a dark ribbed cuff.
        return [
            mesh("Capsule", [0.11, 0.27, 0.105], BOMBER, offset=[0, 0, -0.3], rotation=[90, 0, 0], segments=10),
            mesh("Cylinder", [0.082, 0.06, 0.079], BOMBER_RIB, offset=[0, 0, -0.16], rotation=[90, 0, 0],
                 segments=10),
            mesh("Cylinder", [0.084, 0.008, 0.081], "#ff8a1f", offset=[0, 0, -0.15], rotation=[90, 0, 0],
                 segments=10),
        ]
    return [
        mesh("Capsule", [0.1, 0.26, 0.095], SLEEVE, offset=[0, 0, -0.29], rotation=[90, 0, 0], segments=10),
        mesh("Cylinder", [0.085, 0.05, 0.082], SHIRT, offset=[0, 0, -0.165], rotation=[90, 0, 0], segments=10),
    ]


def arm(side, look):
    """side +1 right, -1 left. The palm faces inward (-side X); fingers stacked top to bottom."""
    grip = side > 0
    curl = 80 if grip else 18
    glove = look.leather
    hand_color = look.hand_color
    knuckle = look.knuckle
    fingers = []
    lengths = [0.078, 0.085, 0.08, 0.066]
    for k, (fname, length) in enumerate(zip(["Index", "Middle", "Ring", "Little"], lengths)):
        y = 0.026 - k * 0.017
        fingers.append(finger(fname, [side * 0.006, y, 0.09], length, 0.019, hand_color, curl, side, knuckle,
                              look.tips or None))
    thumb = obj("Thumb", [-side * 0.012, 0.03, 0.03], [-35, -side * 35, 0], components=[
        mesh("Capsule", [0.022, 0.07, 0.022], look.tips or hand_color, offset=[0, 0, 0.03], rotation=[90, 0, 0], segments=8)])
    palm = [mesh("RoundedBox", [0.032, 0.082, 0.1], hand_color, offset=[0, 0.002, 0.045])]
    if glove:
        palm.append(mesh("Box", [0.034, 0.05, 0.04], "#2a2a30", offset=[side * 0.001, 0.0, 0.06]))
        palm.append(mesh("Sphere", [0.012, 0.012, 0.012], "#9aa3ad", offset=[side * 0.017, 0.025, 0.005], segments=8))
    hand_children = fingers + [thumb]
    if grip:
        hand_children.append(obj("HandAnchor", [-side * 0.03, 0.0, 0.09]))
    hand = obj("RightHand" if side > 0 else "LeftHand", [0, 0, 0], [0, 0, -side * 8], components=palm,
               children=hand_children)

    fore = hand_color if glove else look.skin
    forearm = [mesh("Capsule", [0.062, 0.2, 0.058], fore, offset=[0, 0, -0.08], rotation=[90, 0, 0], segments=10)]
    forearm += sleeve(look)
    if look.hand and not glove:
        # The fingerless glove's wrist strap.
        forearm.append(mesh("Cylinder", [0.066, 0.03, 0.062], look.hand, offset=[0, 0, -0.012], rotation=[90, 0, 0],
                            segments=10))
    if glove:
        # Flared leather cuff with a red stitch line.
        forearm.append(mesh("Cylinder", [0.074, 0.07, 0.07], "#101014", offset=[0, 0, -0.045], rotation=[90, 0, 0],
                            segments=10))
        forearm.append(mesh("Cylinder", [0.076, 0.008, 0.072], "#b0102a", offset=[0, 0, -0.07], rotation=[90, 0, 0],
                            segments=10))
    elif side < 0 and look.watch:
        # Watch on the left wrist.
        forearm.append(mesh("Cylinder", [0.066, 0.02, 0.062], "#2a2118", offset=[0, 0, -0.025], rotation=[90, 0, 0],
                            segments=10))
        forearm.append(mesh("Cylinder", [0.036, 0.012, 0.036], "#d9a441", offset=[0, 0.03, -0.025], segments=12))
        forearm.append(mesh("Cylinder", [0.03, 0.013, 0.03], "#101820", offset=[0, 0.031, -0.025], segments=12,
                            emissive="#35f2ff", strength=0.3))
    name = "RightArm" if side > 0 else "LeftArm"
    # Forearms come in from the lower corners, turned a little toward the middle.
    return obj(name, [side * 0.25, -0.3, 0.45], [-6, -side * 12, 0], components=forearm, children=[hand])


def hands(index, look):
    root = obj(f"Hands_{index}", [0, 0, 0], layer=LAYER_PLAYER, children=[arm(1, look), arm(-1, look)])
    inherit_layer(root)
    write(f"templates/Hands_{index}.json", {"name": f"Hands_{index}", "root": root})
    return count_meshes(root)


if __name__ == "__main__":
    for i, look in enumerate(LOOKS):
        print(f"Hands_{i} meshes:", hands(i, look))
