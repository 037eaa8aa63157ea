"""First-person hands: content/templates/Hands_0.json (bare skin, a watch) and Hands_1.json (black
leather gloves with a cuff).

The template's root sits at the camera; each arm hangs at (+-0.25, -0.3, 0.45) in front of it. The
right hand grips (fingers curled round "HandAnchor", which shares the camera's axes: +Z forward);
the left hand rests open. Joint objects (Arm, Hand, finger bases) carry names the hands' clips can
animate.
"""
from common import LAYER_PLAYER, count_meshes, inherit_layer, mesh, obj, write

SLEEVE, SHIRT = "#17161d", "#e8e4dc"


def finger(name, base, length, thick, color, curl, side, knuckle=None):
    """A finger of two capsules: the base segment forward, the tip segment bent by `curl` degrees."""
    seg = length / 2
    tip = obj(f"{name}Tip", [0, 0, seg], [0, -side * curl, 0], components=[
        mesh("Capsule", [thick * 0.92, seg + thick, thick * 0.92], color, offset=[0, 0, seg / 2], rotation=[90, 0, 0],
             segments=8)])
    parts = [mesh("Capsule", [thick, seg + thick, thick], color, offset=[0, 0, seg / 2], rotation=[90, 0, 0],
                  segments=8)]
    if knuckle:
        parts.append(mesh("Sphere", [thick * 0.9, thick * 0.5, thick * 0.9], knuckle, offset=[side * thick * 0.35,
                                                                                          0, 0.004], segments=8))
    return obj(name, base, [0, -side * curl * 0.8, 0], components=parts, children=[tip])


def arm(side, skin, style):
    """side +1 right, -1 left. The palm faces inward (-side X); fingers stacked top to bottom."""
    grip = side > 0
    curl = 80 if grip else 18
    glove = style == "glove"
    hand_color = "#18181c" if glove else skin
    knuckle = "#2a2a30" if glove else None
    fingers = []
    lengths = [0.078, 0.085, 0.08, 0.066]
    for k, (fname, length) in enumerate(zip(["Index", "Middle", "Ring", "Little"], lengths)):
        y = 0.026 - k * 0.017
        fingers.append(finger(fname, [side * 0.006, y, 0.09], length, 0.019, hand_color, curl, side, knuckle))
    thumb = obj("Thumb", [-side * 0.012, 0.03, 0.03], [-35, -side * 35, 0], components=[
        mesh("Capsule", [0.022, 0.07, 0.022], hand_color, offset=[0, 0, 0.03], rotation=[90, 0, 0], segments=8)])
    palm = [mesh("RoundedBox", [0.032, 0.082, 0.1], hand_color, offset=[0, 0.002, 0.045])]
    if glove:
        palm.append(mesh("Box", [0.034, 0.05, 0.04], "#2a2a30", offset=[side * 0.001, 0.0, 0.06]))
        palm.append(mesh("Sphere", [0.012, 0.012, 0.012], "#9aa3ad", offset=[side * 0.017, 0.025, 0.005], segments=8))
    hand_children = fingers + [thumb]
    if grip:
        hand_children.append(obj("HandAnchor", [-side * 0.03, 0.0, 0.09]))
    hand = obj("RightHand" if side > 0 else "LeftHand", [0, 0, 0], [0, 0, -side * 8], components=palm,
               children=hand_children)

    fore = hand_color if glove else skin
    forearm = [
        mesh("Capsule", [0.062, 0.2, 0.058], fore, offset=[0, 0, -0.08], rotation=[90, 0, 0], segments=10),
        mesh("Capsule", [0.1, 0.26, 0.095], SLEEVE, offset=[0, 0, -0.29], rotation=[90, 0, 0], segments=10),
        mesh("Cylinder", [0.085, 0.05, 0.082], SHIRT, offset=[0, 0, -0.165], rotation=[90, 0, 0], segments=10),
    ]
    if glove:
        # Flared leather cuff with a red stitch line.
        forearm.append(mesh("Cylinder", [0.074, 0.07, 0.07], "#101014", offset=[0, 0, -0.045], rotation=[90, 0, 0],
                            segments=10))
        forearm.append(mesh("Cylinder", [0.076, 0.008, 0.072], "#b0102a", offset=[0, 0, -0.07], rotation=[90, 0, 0],
                            segments=10))
    elif side < 0:
        # Watch on the left wrist.
        forearm.append(mesh("Cylinder", [0.066, 0.02, 0.062], "#2a2118", offset=[0, 0, -0.025], rotation=[90, 0, 0],
                            segments=10))
        forearm.append(mesh("Cylinder", [0.036, 0.012, 0.036], "#d9a441", offset=[0, 0.03, -0.025], segments=12))
        forearm.append(mesh("Cylinder", [0.03, 0.013, 0.03], "#101820", offset=[0, 0.031, -0.025], segments=12,
                            emissive="#35f2ff", strength=0.3))
    name = "RightArm" if side > 0 else "LeftArm"
    # Forearms come in from the lower corners, turned a little toward the middle.
    return obj(name, [side * 0.25, -0.3, 0.45], [-6, -side * 12, 0], components=forearm, children=[hand])


def hands(index, skin, style):
    root = obj(f"Hands_{index}", [0, 0, 0], layer=LAYER_PLAYER, children=[arm(1, skin, style), arm(-1, skin, style)])
    inherit_layer(root)
    write(f"templates/Hands_{index}.json", {"name": f"Hands_{index}", "root": root})
    return count_meshes(root)


if __name__ == "__main__":
    print("Hands_0 meshes:", hands(0, "#d9a07a", "bare"))
    print("Hands_1 meshes:", hands(1, "#d9a07a", "glove"))
