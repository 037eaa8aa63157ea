"""The six customers as templates (content/templates/Customer_<n>.json).

Every customer is built on the same rig of joints (empty objects named as customer_clips.JOINTS,
the hip joint at HIP_Y) so that one set of clips moves them all; height comes from the root's
scale, build from the sizes of the pieces. The model faces +Z. Hair is several objects under the
head so the razor can take it off piece by piece; the two brows are objects for the trimmer.
The tool copies hang, switched off, on the joint that wears them.
Run: python3 tools/content_gen/customers.py  (after customer_clips.py)
"""
from common import LAYER_CUSTOMER, count_meshes, inherit_layer, mesh, obj, r, write
from customer_clips import HIP_Y, RAZOR_REST, SCAN_BOTTOM, SCAN_FRONT, SCAN_HALF_WIDTH, SCAN_TOP, TRIMMER_REST

HEAD = "Hips/Spine/Chest/Neck/Head"
CHEST = "Hips/Spine/Chest"

# Head joint frame: the skull's centre sits HEAD_C above the joint.
HEAD_C = 0.13
HEAD_SCALE = 1.25


class Look:
    def __init__(self, **kw):
        self.__dict__.update(kw)


def head(look):
    hs = look.head
    parts = [
        mesh("Sphere", [0.22 * hs, 0.26 * hs, 0.23 * hs], look.skin, offset=[0, HEAD_C, 0], segments=14),
        mesh("Sphere", [0.045, 0.055, 0.05], look.nose_color or look.skin, offset=[0, 0.12, 0.115 * hs], segments=8),
        mesh("Sphere", [0.04, 0.045, 0.02], "#ffffff", offset=[-0.045, 0.15, 0.1 * hs], segments=8),
        mesh("Sphere", [0.04, 0.045, 0.02], "#ffffff", offset=[0.045, 0.15, 0.1 * hs], segments=8),
        mesh("Sphere", [0.022, 0.026, 0.012], look.eyes, offset=[-0.045, 0.148, 0.11 * hs], segments=8),
        mesh("Sphere", [0.022, 0.026, 0.012], look.eyes, offset=[0.045, 0.148, 0.11 * hs], segments=8),
        mesh("Sphere", [0.04, 0.06, 0.04], look.skin, offset=[-0.112 * hs, 0.13, 0], segments=8),
        mesh("Sphere", [0.04, 0.06, 0.04], look.skin, offset=[0.112 * hs, 0.13, 0], segments=8),
    ]
    parts += look.face_extras
    children = [obj("Mouth", position=[0, 0.07, 0.105 * hs],
                    components=[mesh("RoundedBox", [0.065, 0.016, 0.02], look.lips)])]
    for side, x in (("Left", -1), ("Right", 1)):
        children.append(obj("EyeBrow%s" % side, position=[x * 0.047, 0.182, 0.104 * hs], rotation=[0, 0, -x * look.brow_tilt],
                            components=[mesh("RoundedBox", [0.055, 0.014 * look.brow_weight, 0.018], look.brows)]))
    for i, (name, shape, size, offset, rot) in enumerate(look.hair):
        children.append(obj("Hair_%d_%s" % (i, name), components=[mesh(shape, size, look.hair_color, offset=offset,
                                                                         rotation=rot, segments=12)]))
    children += head_props(look)
    return obj("Head", position=[0, 0.05, 0], components=parts, children=children)


def head_props(look):
    hs = look.head
    w = 0.23 * hs
    props = [
        obj("HeadPhone", active=False, components=[
            mesh("RoundedBox", [w + 0.06, 0.035, 0.05], "#1b1b22", offset=[0, HEAD_C + 0.14 * hs, 0]),
            mesh("Cylinder", [0.11, 0.05, 0.11], "#ff3d9a", offset=[-w / 2 - 0.02, HEAD_C, 0], rotation=[0, 0, 90],
                 emissive="#ff2a8a", strength=0.5),
            mesh("Cylinder", [0.11, 0.05, 0.11], "#ff3d9a", offset=[w / 2 + 0.02, HEAD_C, 0], rotation=[0, 0, 90],
                 emissive="#ff2a8a", strength=0.5)]),
        obj("FaceLock", active=False, components=[
            mesh("RoundedBox", [w + 0.02, 0.07, 0.06], "#8c96a3", offset=[0, 0.08, 0.06 * hs]),
            mesh("RoundedBox", [0.07, 0.07, 0.035], "#e0b23c", offset=[0, 0.06, 0.13 * hs]),
            mesh("Torus", [0.055, 0.09, 0.055], "#c9d1da", offset=[0, 0.1, 0.13 * hs], rotation=[90, 0, 0])]),
        obj("HorseMask", active=False, components=[
            # A long face tipped forward over the guest's own, a dark muzzle, two ears up.
            mesh("Capsule", [0.27 * hs, 0.46 * hs, 0.29 * hs], "#9a6238", offset=[0, 0.12, 0.05], rotation=[40, 0, 0],
                 segments=12),
            mesh("Sphere", [0.2, 0.15, 0.17], "#4a2a16", offset=[0, 0.0, 0.22 * hs], segments=10),
            mesh("Cone", [0.06, 0.13, 0.04], "#6b3f20", offset=[-0.07, HEAD_C + 0.17 * hs, -0.03], rotation=[-10, 0, 15]),
            mesh("Cone", [0.06, 0.13, 0.04], "#6b3f20", offset=[0.07, HEAD_C + 0.17 * hs, -0.03], rotation=[-10, 0, -15]),
            ]),
        obj("DrunkMeter", active=False, components=[
            mesh("RoundedBox", [0.07, 0.14, 0.04], "#2f6fdf", offset=[0.02, 0.03, 0.2 * hs], rotation=[-60, 0, 0]),
            mesh("Cylinder", [0.02, 0.06, 0.02], "#f4f4f4", offset=[0.01, 0.07, 0.14 * hs], rotation=[-80, 0, 0]),
            mesh("Box", [0.05, 0.03, 0.005], "#7dff5a", offset=[0.02, 0.02, 0.235 * hs], rotation=[-60, 0, 0],
                 emissive="#60ff40", strength=1.5)]),
        obj("FeverCheck", active=False, components=[
            mesh("Cylinder", [0.012, 0.12, 0.012], "#f7f7f7", offset=[0.03, 0.065, 0.17 * hs], rotation=[-75, 25, 0]),
            mesh("Sphere", [0.02, 0.02, 0.02], "#ff3030", offset=[0.058, 0.05, 0.225 * hs], emissive="#ff2020",
                 strength=1.2)]),
        obj("Helmet", active=False, components=[
            # The red motorbike helmet from the table: a shell round the whole head and a dark visor over
            # the eyes (two pieces: a customer has a budget of meshes).
            mesh("Sphere", [w + 0.1, 0.41 * hs, 0.33 * hs], "#d02030", offset=[0, HEAD_C + 0.07, -0.015], segments=16),
            mesh("Sphere", [w * 0.82, 0.1, 0.07], "#141a28", offset=[0, HEAD_C + 0.02, 0.13 * hs], segments=12)]),
        obj("Razor", active=False, position=RAZOR_REST, rotation=[-20, 0, 0], components=[
            mesh("RoundedBox", [0.035, 0.1, 0.02], "#3c7bd9", offset=[0, 0.05, 0]),
            mesh("Box", [0.06, 0.012, 0.025], "#d4dbe2", offset=[0, 0, 0]),
            {"type": "Animator", "controller": "CustomerRazor"}]),
        obj("Trimmer", active=False, position=TRIMMER_REST, components=[
            mesh("RoundedBox", [0.12, 0.035, 0.035], "#2a2a30", offset=[0.07, 0, 0], rotation=[0, 0, 10]),
            mesh("Box", [0.02, 0.03, 0.03], "#d4dbe2", offset=[0, 0, 0]),
            {"type": "Animator", "controller": "CustomerTrimmer"}]),
        # Hair falls from the top of the head; eyebrow bits fly toward the guard.
        obj("HairCutParticle", active=False, position=[0, HEAD_C + 0.14, 0], rotation=[-90, 0, 0], components=[
            {"type": "ParticleSystem", "burstCount": 24, "startLifetime": 0.9, "startSpeed": 1.2, "spreadAngle": 70,
             "startSize": 0.03, "endSize": 0.02, "startColor": look.hair_color, "endColor": look.hair_color + "00",
             "gravity": 5, "additive": False, "maxParticles": 60}]),
        obj("EyeBrowsCutParticle", active=False, position=[0, 0.18, 0.13], components=[
            {"type": "ParticleSystem", "burstCount": 14, "startLifetime": 0.7, "startSpeed": 0.8, "spreadAngle": 60,
             "startSize": 0.02, "endSize": 0.01, "startColor": look.brows, "endColor": look.brows + "00",
             "gravity": 4, "additive": False, "maxParticles": 40}]),
    ]
    return props


def arm(look, side):
    x = -1 if side == "Left" else 1
    w = look.width
    hand = obj("%sHand" % side, position=[0, -0.25, 0], components=[
        mesh("Sphere", [0.075, 0.1, 0.055], look.skin, offset=[0, -0.04, 0], segments=10)])
    forearm = obj("%sForearm" % side, position=[0, -0.27, 0], components=[
        mesh("Capsule", [0.085 * w, 0.27, 0.085 * w], look.forearm, offset=[0, -0.12, 0], segments=10)],
        children=[hand])
    upper = obj("%sUpperArm" % side, position=[x * 0.04, 0, 0], components=[
        mesh("Capsule", [0.105 * w, 0.31, 0.105 * w], look.sleeve, offset=[0, -0.13, 0], segments=10)],
        children=[forearm])
    return obj("%sShoulder" % side, position=[x * 0.17 * look.shoulders, 0.25, 0], children=[upper])


def leg(look, side):
    x = -1 if side == "Left" else 1
    w = look.width
    foot = obj("%sFoot" % side, position=[0, -0.42, 0], components=[
        mesh("RoundedBox", [0.105 * w, 0.075, 0.25], look.shoes, offset=[0, -0.03, 0.05])] + look.shoe_extras)
    shin = obj("%sShin" % side, position=[0, -0.42, 0], components=[
        mesh("Capsule", [0.115 * w, 0.46, 0.115 * w], look.shin, offset=[0, -0.2, 0], segments=10)], children=[foot])
    return obj("%sThigh" % side, position=[x * 0.095 * w, -0.05, 0], components=[
        mesh("Capsule", [0.15 * w, 0.48, 0.15 * w], look.thigh, offset=[0, -0.2, 0], segments=10)], children=[shin])


def body(look):
    w, b = look.width, look.belly
    # Heads a size up: a stylised look, and faces that read from behind the table.
    neck = obj("Neck", position=[0, 0.27, 0], scale=[HEAD_SCALE] * 3, components=[
        mesh("Cylinder", [0.09 * w, 0.12, 0.09 * w], look.skin, offset=[0, 0.03, 0], segments=10)],
        children=[head(look)])
    chest_parts = [mesh("RoundedBox", [0.38 * w * look.shoulders, 0.34, 0.22 * w], look.top, offset=[0, 0.12, 0])]
    chest_parts += look.chest_extras
    rocket = obj("RocketBag", active=False, position=[0, 0.12, -0.2 * w], components=[
        mesh("RoundedBox", [0.3, 0.36, 0.14], "#c0392b", offset=[0, 0, -0.03]),
        mesh("Cylinder", [0.1, 0.34, 0.1], "#bdc3c7", offset=[-0.09, -0.02, -0.12], segments=10),
        mesh("Cylinder", [0.1, 0.34, 0.1], "#bdc3c7", offset=[0.09, -0.02, -0.12], segments=10),
        mesh("Cone", [0.11, 0.12, 0.11], "#333338", offset=[0, -0.25, -0.12], rotation=[180, 0, 0], segments=10)],
        children=[obj("HoldPos", position=[0, 0, -0.12])])
    chest = obj("Chest", position=[0, 0.22, 0], components=chest_parts,
                children=[neck, arm(look, "Left"), arm(look, "Right"), rocket])
    spine = obj("Spine", position=[0, 0.08, 0], components=[
        mesh("RoundedBox", [(0.33 + b) * w, 0.26, (0.2 + b) * w], look.belly_color, offset=[0, 0.09, b * 0.35])],
        children=[chest])
    hips = obj("Hips", position=[0, HIP_Y, 0], components=[
        mesh("RoundedBox", [0.34 * w, 0.18, 0.22 * w], look.pelvis, offset=[0, -0.02, 0])] + look.hip_extras,
        children=[spine, leg(look, "Left"), leg(look, "Right")])
    return hips


def customer(index, look):
    height = 2.0 * look.height
    scan = [
        obj("MinPosition", position=[-SCAN_HALF_WIDTH, SCAN_BOTTOM, SCAN_FRONT]),
        obj("MaxPosition", position=[SCAN_HALF_WIDTH, SCAN_TOP, SCAN_FRONT],
            components=[{"type": "Animator", "enabled": False, "controller": "ScannerCarrier"},
                        {"type": "StopScanner", "scannerAnim": "MaxPosition"}]),
    ]
    male = look.male
    hair_paths = ["%s/Hair_%d_%s" % (HEAD, i, h[0]) for i, h in enumerate(look.hair)]
    comp = {
        "type": "Customer",
        "hurtSounds": ["voice_male_pain", "cry"] if male else ["voice_female_pain", "cry"],
        "ohNoSound": "voice_male_surprised" if male else "voice_female_surprised",
        "isMale": male,
        "isFemale": not male,
        "headPhone": HEAD + "/HeadPhone",
        "facelock": HEAD + "/FaceLock",
        "horseMask": HEAD + "/HorseMask",
        "drunkMeter": HEAD + "/DrunkMeter",
        "helmet": HEAD + "/Helmet",
        "rocketBag": CHEST + "/RocketBag",
        "rocketBagHoldPos": CHEST + "/RocketBag/HoldPos",
        "feverCheck": HEAD + "/FeverCheck",
        "minPosition": "MinPosition",
        "maxPosition": "MaxPosition",
        "stopScanner": "MaxPosition",
        "Razor": HEAD + "/Razor",
        "hairCutParticle": HEAD + "/HairCutParticle",
        "razorAnim": HEAD + "/Razor",
        "razorCutSound": "cut",
        "hairPartsToRemove": hair_paths,
        "trimmer": HEAD + "/Trimmer",
        "eyeBrowsCutParticle": HEAD + "/EyeBrowsCutParticle",
        "trimmerAnim": HEAD + "/Trimmer",
        "trimmerCutSound": "cut",
        "eyeBrowPartsToRemove": [HEAD + "/EyeBrowLeft", HEAD + "/EyeBrowRight"],
    }
    root = obj("Customer_%d" % index, tag="Customer", layer=LAYER_CUSTOMER, scale=[look.height] * 3, components=[
        {"type": "CapsuleCollider", "radius": r(0.26 * look.width + look.belly * 0.5), "height": 2.0,
         "center": [0, 1.0, 0]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "Animator", "controller": "Customer", "cullingMode": "CullUpdateTransforms"},
        comp,
    ], children=[body(look)] + scan)
    inherit_layer(root)
    n = count_meshes(root)
    assert n <= 60, "Customer_%d has %d meshes" % (index, n)
    write("templates/Customer_%d.json" % index, {"name": "Customer_%d" % index, "root": root})
    return n, height


def front(width):
    """Depth of the chest's front face for a build, where shirt fronts and ties lie."""
    return 0.11 * width + 0.006


LOOKS = [
    # Marco: tall and slim, black leather jacket over a white tee, jeans, a dark quiff.
    Look(male=True, height=0.95, width=0.92, shoulders=1.08, belly=0.0, head=1.0,
         skin="#c99a74", nose_color=None, eyes="#2a1a10", lips="#9c5a48", brows="#2a1a10", brow_tilt=-6, brow_weight=1.2,
         hair_color="#3a2414",
         hair=[("Quiff", "RoundedBox", [0.2, 0.09, 0.14], [0, 0.27, 0.05], [-15, 0, 0]),
               ("Crown", "Hemisphere", [0.23, 0.08, 0.22], [0, 0.225, -0.015], [0, 0, 0]),
               ("Back", "RoundedBox", [0.22, 0.15, 0.06], [0, 0.15, -0.1], [0, 0, 0]),
               ("Sides", "RoundedBox", [0.235, 0.07, 0.1], [0, 0.19, -0.02], [0, 0, 0])],
         face_extras=[], top="#1e1d24", sleeve="#1e1d24", forearm="#1e1d24", belly_color="#f2f2f2",
         chest_extras=[mesh("Box", [0.14, 0.26, 0.02], "#f2f2f2", offset=[0, 0.13, front(0.92)]),
                       mesh("Box", [0.3, 0.05, 0.24], "#2b2a33", offset=[0, 0.28, 0])],
         pelvis="#3b5a8c", thigh="#3b5a8c", shin="#3b5a8c", shoes="#f4f4f4",
         shoe_extras=[], hip_extras=[]),
    # Bella: short, a red party dress, long blonde hair, black heels.
    Look(male=False, height=0.82, width=0.86, shoulders=0.9, belly=0.0, head=1.02,
         skin="#f3d2bd", nose_color=None, eyes="#2d6db5", lips="#d4223b", brows="#a07a30", brow_tilt=8, brow_weight=0.8,
         hair_color="#f2cf63",
         hair=[("Cap", "Hemisphere", [0.25, 0.12, 0.25], [0, 0.21, -0.01], [0, 0, 0]),
               ("Back", "RoundedBox", [0.25, 0.34, 0.08], [0, 0.08, -0.1], [0, 0, 0]),
               ("LockLeft", "Capsule", [0.06, 0.28, 0.06], [-0.12, 0.08, 0.04], [0, 0, 5]),
               ("LockRight", "Capsule", [0.06, 0.28, 0.06], [0.12, 0.08, 0.04], [0, 0, -5])],
         face_extras=[],
         top="#d7263d", sleeve="#f3d2bd", forearm="#f3d2bd", belly_color="#d7263d",
         chest_extras=[mesh("Box", [0.04, 0.04, 0.01], "#ffe27a", offset=[0, 0.24, front(0.86)])],
         pelvis="#d7263d", thigh="#f3d2bd", shin="#f3d2bd", shoes="#141414",
         shoe_extras=[mesh("Box", [0.03, 0.08, 0.03], "#141414", offset=[0, -0.06, -0.06])],
         hip_extras=[mesh("Cone", [0.5, 0.6, 0.42], "#d7263d", offset=[0, -0.16, 0], segments=14)]),
    # Duke: big and broad, a yellow tee with a gold chain, olive cargos, an afro and a beard.
    Look(male=True, height=0.9, width=1.28, shoulders=1.15, belly=0.1, head=1.05,
         skin="#6b4226", nose_color="#5a3620", eyes="#1a0f08", lips="#4a2818", brows="#140c06", brow_tilt=-10,
         brow_weight=1.5, hair_color="#1b120c",
         hair=[("Top", "Sphere", [0.3, 0.22, 0.28], [0, 0.26, -0.02], [0, 0, 0]),
               ("Left", "Sphere", [0.14, 0.18, 0.2], [-0.12, 0.2, -0.03], [0, 0, 0]),
               ("Right", "Sphere", [0.14, 0.18, 0.2], [0.12, 0.2, -0.03], [0, 0, 0]),
               ("Back", "Sphere", [0.24, 0.2, 0.12], [0, 0.17, -0.1], [0, 0, 0])],
         face_extras=[mesh("RoundedBox", [0.2, 0.08, 0.1], "#1b120c", offset=[0, 0.045, 0.075])],
         top="#f5c518", sleeve="#f5c518", forearm="#6b4226", belly_color="#f5c518",
         chest_extras=[mesh("Torus", [0.2, 0.1, 0.2], "#e6b84a", offset=[0, 0.25, 0.06], rotation=[60, 0, 0])],
         pelvis="#556b2f", thigh="#556b2f", shin="#556b2f", shoes="#5a3a1e",
         shoe_extras=[], hip_extras=[mesh("Box", [0.06, 0.1, 0.06], "#4a5e28", offset=[-0.19, -0.14, 0.02])]),
    # Ivy: tall, a purple crop top and a black mini skirt, white boots, a high bun, gold hoops.
    Look(male=False, height=0.93, width=0.88, shoulders=0.95, belly=0.0, head=0.98,
         skin="#8d5a3b", nose_color=None, eyes="#1d0f06", lips="#b02a6a", brows="#120906", brow_tilt=10, brow_weight=0.9,
         hair_color="#120a08",
         hair=[("Cap", "Hemisphere", [0.235, 0.11, 0.24], [0, 0.215, -0.01], [0, 0, 0]),
               ("Bun", "Sphere", [0.13, 0.12, 0.13], [0, 0.34, -0.03], [0, 0, 0]),
               ("Fringe", "RoundedBox", [0.18, 0.05, 0.05], [0, 0.24, 0.09], [-20, 0, 0])],
         face_extras=[mesh("Torus", [0.06, 0.1, 0.06], "#e6b84a", offset=[-0.12, 0.06, 0], rotation=[0, 0, 90]),
                      mesh("Torus", [0.06, 0.1, 0.06], "#e6b84a", offset=[0.12, 0.06, 0], rotation=[0, 0, 90])],
         top="#7b2ff7", sleeve="#8d5a3b", forearm="#8d5a3b", belly_color="#8d5a3b",
         chest_extras=[], pelvis="#1c1c1c", thigh="#8d5a3b", shin="#f4f4f4", shoes="#f4f4f4",
         shoe_extras=[], hip_extras=[mesh("Cone", [0.42, 0.42, 0.34], "#1c1c1c", offset=[0, -0.1, 0], segments=14)]),
    # Gus: short and round, a sky-blue shirt with a red tie, brown trousers, a green mohawk.
    Look(male=True, height=0.8, width=1.18, shoulders=1.0, belly=0.14, head=1.08,
         skin="#f0c0a0", nose_color="#e89a80", eyes="#2a2a2a", lips="#b0604c", brows="#6a5a48", brow_tilt=-4,
         brow_weight=1.6, hair_color="#39d353",
         hair=[("Spike0", "Cone", [0.05, 0.12, 0.07], [0, 0.28, 0.07], [20, 0, 0]),
               ("Spike1", "Cone", [0.05, 0.14, 0.07], [0, 0.29, 0.01], [0, 0, 0]),
               ("Spike2", "Cone", [0.05, 0.14, 0.07], [0, 0.285, -0.05], [-20, 0, 0]),
               ("Spike3", "Cone", [0.05, 0.12, 0.07], [0, 0.25, -0.1], [-45, 0, 0])],
         face_extras=[mesh("RoundedBox", [0.11, 0.025, 0.03], "#6a5a48", offset=[0, 0.095, 0.115])],
         top="#6fa8dc", sleeve="#6fa8dc", forearm="#6fa8dc", belly_color="#6fa8dc",
         chest_extras=[mesh("Box", [0.045, 0.22, 0.02], "#c0392b", offset=[0, 0.14, front(1.18) + 0.005]),
                       mesh("Box", [0.14, 0.05, 0.23], "#f4f4f4", offset=[0, 0.28, 0.005])],
         pelvis="#6b4f3a", thigh="#6b4f3a", shin="#6b4f3a", shoes="#3a2618", shoe_extras=[],
         hip_extras=[mesh("Box", [0.4, 0.04, 0.3], "#2b1d14", offset=[0, 0.06, 0.03])]),
    # Rosa: a hot-pink blazer over a white top, cream trousers, orange pigtails.
    Look(male=False, height=0.87, width=1.02, shoulders=1.0, belly=0.03, head=1.0,
         skin="#d7a97e", nose_color=None, eyes="#3a5a20", lips="#c23b5a", brows="#b0441c", brow_tilt=6, brow_weight=1.0,
         hair_color="#e8612c",
         hair=[("Cap", "Hemisphere", [0.24, 0.11, 0.24], [0, 0.215, -0.01], [0, 0, 0]),
               ("TailLeft", "Capsule", [0.08, 0.24, 0.08], [-0.16, 0.14, -0.04], [0, 0, -35]),
               ("TailRight", "Capsule", [0.08, 0.24, 0.08], [0.16, 0.14, -0.04], [0, 0, 35]),
               ("Fringe", "RoundedBox", [0.21, 0.05, 0.05], [0, 0.235, 0.09], [-15, 0, 0])],
         face_extras=[mesh("Sphere", [0.03, 0.02, 0.01], "#e87a7a", offset=[-0.07, 0.1, 0.1]),
                      mesh("Sphere", [0.03, 0.02, 0.01], "#e87a7a", offset=[0.07, 0.1, 0.1])],
         top="#ff5fa2", sleeve="#ff5fa2", forearm="#ff5fa2", belly_color="#ff5fa2",
         chest_extras=[mesh("Box", [0.12, 0.24, 0.02], "#fafafa", offset=[0, 0.13, front(1.02)])],
         pelvis="#f1e8d6", thigh="#f1e8d6", shin="#f1e8d6", shoes="#ff5fa2", shoe_extras=[],
         hip_extras=[]),
]


def main():
    for i, look in enumerate(LOOKS):
        n, height = customer(i, look)
        print("Customer_%d: %d meshes, %.2f m" % (i, n, height))


if __name__ == "__main__":
    main()
