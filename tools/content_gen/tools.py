"""The sixteen tools as templates (content/templates/Tool_<Name>.json) and the table holding them
(content/scenes/gameplay/table.json).

Each model is built in the hand's frame: the origin is where the hand grips, +Z points away from
the guard, +Y up. "HoldPoint" carries the pose the item takes under the hand anchor; "Model" is the
item's first child, so hiding it hides the whole tool (a broken item does that).
"""
import math

from common import (LAYER_ITEM, LAYER_TABLE, apply, bounds, box_collider, count_meshes, inherit_layer, mesh, obj,
                    object_points, rot_matrix, write)

BLACK, RUBBER, STEEL, CHROME = "#16161a", "#26262c", "#9aa3ad", "#d4dbe2"
BRASS, GOLD = "#d9a441", "#e6b84a"


def cyl_x(d, length, color, offset, segments=12, **kw):
    return mesh("Cylinder", [d, length, d], color, offset=offset, rotation=[0, 0, 90], segments=segments, **kw)


def cyl_z(d, length, color, offset, segments=12, **kw):
    return mesh("Cylinder", [d, length, d], color, offset=offset, rotation=[90, 0, 0], segments=segments, **kw)


def scanner():
    # Hand-held security wand: rubber grip, a flat paddle with the sensor coil, a status light.
    y = 0
    p = [
        mesh("Cylinder", [0.042, 0.16, 0.042], RUBBER, offset=[0, 0, 0], segments=10),
        mesh("Cylinder", [0.048, 0.02, 0.048], BLACK, offset=[0, -0.085, 0], segments=10),
        mesh("Cylinder", [0.046, 0.012, 0.046], "#f2c230", offset=[0, 0.03, 0], segments=10),
        mesh("Cylinder", [0.046, 0.012, 0.046], "#f2c230", offset=[0, -0.03, 0], segments=10),
        mesh("Box", [0.05, 0.05, 0.03], BLACK, offset=[0, 0.1, 0]),
        mesh("RoundedBox", [0.09, 0.26, 0.026], BLACK, offset=[0, 0.25, 0]),
        mesh("Box", [0.068, 0.2, 0.03], "#f2c230", offset=[0, 0.255, 0]),
        mesh("Box", [0.05, 0.16, 0.032], "#1d1d22", offset=[0, 0.255, 0]),
        mesh("Sphere", [0.016, 0.016, 0.016], "#3dff6a", offset=[0, 0.115, -0.018], emissive="#30ff60", strength=2),
        mesh("Box", [0.02, 0.012, 0.012], "#d02020", offset=[0, 0.06, -0.024]),
    ]
    return p, {"rest": [90, 90, 0], "hold": [30, 0, 0], "mass": 0.4}


def xray_scanner():
    # A hand-held X-ray panel: a screen toward the guard, an emitter grille toward the customer.
    p = [
        mesh("RoundedBox", [0.34, 0.24, 0.045], "#5b6676", offset=[-0.17, 0.0, 0.0]),
        mesh("Box", [0.27, 0.18, 0.006], "#35f2ff", offset=[-0.17, 0.01, -0.024], emissive="#2fd8ff", strength=1.4),
        mesh("Box", [0.12, 0.12, 0.006], "#0e3c52", offset=[-0.2, 0.01, -0.028]),
        mesh("Box", [0.3, 0.2, 0.006], "#2b323c", offset=[-0.17, 0.0, 0.024]),
        mesh("Capsule", [0.04, 0.2, 0.04], RUBBER, offset=[0.0, 0.0, 0.0], segments=10),
        mesh("Capsule", [0.04, 0.2, 0.04], RUBBER, offset=[-0.34, 0.0, 0.0], segments=10),
        mesh("Box", [0.05, 0.02, 0.05], "#f2c230", offset=[-0.17, 0.13, 0]),
        mesh("Sphere", [0.014, 0.014, 0.014], "#ff3030", offset=[-0.05, -0.09, -0.025], emissive="#ff2020",
             strength=2),
        mesh("Sphere", [0.014, 0.014, 0.014], "#3dff6a", offset=[-0.08, -0.09, -0.025], emissive="#30ff60",
             strength=2),
    ]
    for k in range(5):
        p.append(mesh("Box", [0.26, 0.008, 0.004], "#8894a4", offset=[-0.17, -0.07 + k * 0.035, 0.028]))
    return p, {"rest": [90, 0, 0], "hold": [0, 0, 0], "mass": 1.2}


def arc_pieces(radius, thickness, width, color, start_deg, end_deg, n, centre, plane="xy"):
    """Short boxes along an arc in the XY plane (a headband, a shackle)."""
    out = []
    for i in range(n):
        a0 = math.radians(start_deg + (end_deg - start_deg) * i / n)
        a1 = math.radians(start_deg + (end_deg - start_deg) * (i + 1) / n)
        am = (a0 + a1) / 2
        seg = 2 * radius * math.sin(abs(a1 - a0) / 2) + thickness * 0.5
        x, y = centre[0] + radius * math.cos(am), centre[1] + radius * math.sin(am)
        rot = math.degrees(am) - 90  # the segment's long axis (X) along the tangent
        out.append(mesh("Box", [seg, thickness, width], color, offset=[x, y, centre[2]], rotation=[0, 0, rot]))
    return out


def headphone():
    # Over-ear headphones held by the top of the band.
    band_r = 0.095
    p = arc_pieces(band_r, 0.018, 0.035, BLACK, 10, 170, 7, [0, -band_r, 0])
    p += arc_pieces(band_r - 0.012, 0.01, 0.028, "#ff3fb0", 25, 155, 5, [0, -band_r, 0])
    for s in (-1, 1):
        x = s * 0.1
        p += [
            mesh("Box", [0.012, 0.05, 0.016], CHROME, offset=[s * 0.094, -0.11, 0]),
            cyl_x(0.095, 0.04, BLACK, [x, -0.16, 0], segments=14),
            cyl_x(0.07, 0.042, "#ff3fb0", [x + s * 0.002, -0.16, 0], segments=14, emissive="#ff2a9a", strength=0.6),
            cyl_x(0.085, 0.02, "#3a3a44", [x - s * 0.028, -0.16, 0], segments=14),
        ]
    return p, {"rest": [0, 0, 0], "hold": [0, 0, 0], "mass": 0.3}


def face_lock():
    # A steel cage mask with a big padlock at the chin, held by its strap.
    plate = "#6f7782"
    p = [
        mesh("Sphere", [0.19, 0.24, 0.1], plate, offset=[0, 0, 0.02], segments=14),
        mesh("Box", [0.2, 0.03, 0.05], "#40454e", offset=[0, 0.03, -0.03]),
        mesh("Sphere", [0.035, 0.03, 0.02], "#101014", offset=[-0.045, 0.045, -0.025]),
        mesh("Sphere", [0.035, 0.03, 0.02], "#101014", offset=[0.045, 0.045, -0.025]),
        mesh("Box", [0.26, 0.025, 0.015], "#2b1a12", offset=[0, 0.06, 0.06]),
        mesh("Box", [0.26, 0.025, 0.015], "#2b1a12", offset=[0, -0.02, 0.06]),
    ]
    for k in range(5):
        x = -0.05 + k * 0.025
        p.append(mesh("Box", [0.009, 0.1, 0.012], CHROME, offset=[x, -0.045, -0.04]))
    p.append(mesh("Box", [0.12, 0.01, 0.012], CHROME, offset=[0, -0.09, -0.04]))
    p.append(mesh("Box", [0.12, 0.01, 0.012], CHROME, offset=[0, 0.0, -0.04]))
    # The padlock: brass body and a steel shackle.
    p.append(mesh("RoundedBox", [0.07, 0.06, 0.025], GOLD, offset=[0, -0.15, -0.045]))
    p += arc_pieces(0.025, 0.01, 0.01, CHROME, 0, 180, 5, [0, -0.12, -0.045])
    p.append(mesh("Box", [0.008, 0.02, 0.005], "#1a1a1a", offset=[0, -0.155, -0.06]))
    return p, {"rest": [90, 0, 0], "hold": [0, 0, 0], "mass": 0.6}


def horse_mask():
    # A latex horse head, held at the neck opening.
    brown, dark, muzzle = "#8b5a33", "#2a180e", "#b78656"
    p = [
        mesh("Sphere", [0.22, 0.26, 0.26], brown, offset=[0, 0.16, 0], segments=14),
        mesh("Capsule", [0.15, 0.32, 0.17], brown, offset=[0, 0.12, 0.15], rotation=[75, 0, 0], segments=12),
        mesh("Sphere", [0.15, 0.14, 0.15], muzzle, offset=[0, 0.08, 0.29], segments=12),
        mesh("Sphere", [0.03, 0.025, 0.02], "#1a0e08", offset=[-0.035, 0.09, 0.36]),
        mesh("Sphere", [0.03, 0.025, 0.02], "#1a0e08", offset=[0.035, 0.09, 0.36]),
        mesh("Box", [0.1, 0.012, 0.03], "#3a2014", offset=[0, 0.03, 0.33]),
        mesh("Sphere", [0.04, 0.045, 0.04], "#0c0c0c", offset=[-0.1, 0.2, 0.07]),
        mesh("Sphere", [0.04, 0.045, 0.04], "#0c0c0c", offset=[0.1, 0.2, 0.07]),
        mesh("Cone", [0.05, 0.11, 0.035], brown, offset=[-0.06, 0.33, -0.03], rotation=[-10, 0, 15], segments=8),
        mesh("Cone", [0.05, 0.11, 0.035], brown, offset=[0.06, 0.33, -0.03], rotation=[-10, 0, -15], segments=8),
        mesh("Cylinder", [0.2, 0.06, 0.2], brown, offset=[0, 0.02, -0.03], segments=12),
    ]
    for k in range(6):  # mane along the back of the head
        a = math.radians(100 + k * 22)
        p.append(mesh("Box", [0.035, 0.07, 0.05], dark, offset=[0, 0.16 + 0.13 * math.sin(a), 0.13 * math.cos(a)],
                      rotation=[-math.degrees(a) + 90, 0, 0]))
    return p, {"rest": [0, 90, 0], "hold": [0, 0, 0], "mass": 0.5}


def drunk_meter():
    # A breathalyser: yellow body, display toward the guard, white mouthpiece on top.
    p = [
        mesh("RoundedBox", [0.07, 0.17, 0.032], "#f2c230", offset=[0, 0.02, 0]),
        mesh("Box", [0.052, 0.04, 0.005], "#5dff9a", offset=[0, 0.06, -0.017], emissive="#3dff80", strength=1.6),
        mesh("Box", [0.056, 0.044, 0.004], "#101014", offset=[0, 0.06, -0.015]),
        mesh("Cylinder", [0.016, 0.015, 0.016], "#d02020", offset=[-0.015, 0.01, -0.018], rotation=[90, 0, 0],
             segments=8),
        mesh("Cylinder", [0.016, 0.015, 0.016], "#20a040", offset=[0.015, 0.01, -0.018], rotation=[90, 0, 0],
             segments=8),
        mesh("Box", [0.07, 0.05, 0.036], RUBBER, offset=[0, -0.045, 0]),
        mesh("Cylinder", [0.02, 0.06, 0.02], "#f4f4f4", offset=[0, 0.13, 0], segments=10),
        mesh("Cylinder", [0.026, 0.012, 0.026], "#c9c9c9", offset=[0, 0.105, 0], segments=10),
        mesh("Box", [0.03, 0.003, 0.004], "#101014", offset=[0, -0.015, -0.017]),
        mesh("Box", [0.03, 0.003, 0.004], "#101014", offset=[0, -0.025, -0.017]),
        mesh("Torus", [0.02, 0.01, 0.02], BLACK, offset=[0, -0.075, 0], rotation=[0, 0, 90], segments=8),
    ]
    return p, {"rest": [90, 0, 0], "hold": [0, 0, 0], "mass": 0.2}


def fever_checker():
    # An infrared thermometer gun: white body pointing forward, a handle, a display facing back.
    white, blue = "#eef1f5", "#2a7fd8"
    p = [
        mesh("RoundedBox", [0.045, 0.06, 0.16], white, offset=[0, 0.07, 0.04]),
        mesh("RoundedBox", [0.038, 0.11, 0.045], white, offset=[0, 0.0, 0], rotation=[-15, 0, 0]),
        mesh("Box", [0.042, 0.07, 0.02], blue, offset=[0, 0.0, -0.015], rotation=[-15, 0, 0]),
        mesh("Box", [0.012, 0.03, 0.012], blue, offset=[0, 0.03, 0.03]),
        cyl_z(0.035, 0.02, blue, [0, 0.07, 0.125], segments=12),
        cyl_z(0.022, 0.022, "#24102a", [0, 0.07, 0.127], segments=10, emissive="#ff2050", strength=0.8),
        mesh("Box", [0.034, 0.026, 0.004], "#35f2ff", offset=[0, 0.08, -0.041], emissive="#2fd8ff", strength=1.4),
        mesh("Box", [0.014, 0.008, 0.004], blue, offset=[0, 0.055, -0.041]),
        mesh("Box", [0.04, 0.006, 0.05], blue, offset=[0, -0.03, 0.0], rotation=[-15, 0, 0]),
        mesh("Box", [0.04, 0.006, 0.05], blue, offset=[0, -0.045, -0.004], rotation=[-15, 0, 0]),
        mesh("Sphere", [0.008, 0.008, 0.008], "#ff2020", offset=[0, 0.095, 0.125], emissive="#ff2020", strength=2),
    ]
    return p, {"rest": [0, 0, 90], "hold": [0, 0, 0], "mass": 0.25}


def helmet():
    # A motorbike helmet: red shell, white stripe, dark visor, held at the chin bar.
    red = "#d02030"
    p = [
        mesh("Sphere", [0.26, 0.27, 0.3], red, offset=[0, 0.16, 0], segments=16),
        mesh("Box", [0.04, 0.012, 0.12], "#f4f4f4", offset=[0, 0.291, -0.01]),
        mesh("Sphere", [0.22, 0.12, 0.08], "#141a28", offset=[0, 0.17, 0.12], segments=12),
        mesh("Box", [0.2, 0.05, 0.06], red, offset=[0, 0.06, 0.12]),
        mesh("Cylinder", [0.2, 0.03, 0.26], "#202024", offset=[0, 0.03, 0], segments=14),
        mesh("Box", [0.24, 0.012, 0.012], CHROME, offset=[0, 0.24, 0.12]),
        mesh("Box", [0.015, 0.012, 0.1], "#f4f4f4", offset=[-0.04, 0.284, -0.02]),
        mesh("Box", [0.015, 0.012, 0.1], "#f4f4f4", offset=[0.04, 0.284, -0.02]),
        cyl_x(0.03, 0.262, "#2a2a30", [0, 0.17, 0.03], segments=10),
        mesh("Box", [0.06, 0.012, 0.02], "#2a2a30", offset=[0, 0.08, 0.15]),
        mesh("Box", [0.06, 0.012, 0.02], "#2a2a30", offset=[0, 0.1, 0.15]),
        mesh("Box", [0.16, 0.03, 0.03], "#3a3a40", offset=[0, 0.045, -0.12]),
    ]
    return p, {"rest": [0, 0, 0], "hold": [0, 0, 0], "mass": 1.4}


def boxing_glove():
    # A red glove on the right hand: fist forward, white cuff round the wrist.
    red = "#d81f2a"
    p = [
        mesh("Sphere", [0.12, 0.13, 0.16], red, offset=[0, 0.01, 0.1], segments=14),
        mesh("Sphere", [0.1, 0.09, 0.1], red, offset=[0, 0.02, 0.04], segments=12),
        mesh("Capsule", [0.045, 0.11, 0.045], red, offset=[-0.05, 0.03, 0.09], rotation=[70, 0, 10], segments=10),
        cyl_z(0.1, 0.08, "#f2f2f2", [0, 0, -0.02], segments=14),
        cyl_z(0.105, 0.012, red, [0, 0, -0.045], segments=14),
        mesh("Box", [0.012, 0.012, 0.06], "#f2f2f2", offset=[0, 0.06, 0.03]),
        mesh("Box", [0.04, 0.008, 0.012], "#f2f2f2", offset=[0, 0.062, 0.015]),
        mesh("Box", [0.04, 0.008, 0.012], "#f2f2f2", offset=[0, 0.062, 0.04]),
        mesh("Box", [0.124, 0.006, 0.01], "#a0141c", offset=[0, 0.01, 0.17]),
        mesh("Sphere", [0.05, 0.04, 0.05], "#f2f2f2", offset=[0, -0.045, 0.09], segments=10),
    ]
    return p, {"rest": [0, 0, -90], "hold": [0, 0, 0], "mass": 0.35}


def knuckle():
    # Brass knuckles: four finger rings over a palm bar.
    p = []
    for k in range(4):
        x = -0.039 + k * 0.026
        p.append(mesh("Torus", [0.03, 0.04, 0.03], GOLD, offset=[x, 0.0, 0], rotation=[90, 0, 0], segments=10))
    p.append(mesh("Box", [0.11, 0.012, 0.014], GOLD, offset=[0, -0.018, 0]))
    p.append(mesh("Capsule", [0.022, 0.1, 0.02], GOLD, offset=[0, -0.045, 0], rotation=[0, 0, 90], segments=10))
    for x in (-0.04, 0.04):
        p.append(mesh("Box", [0.01, 0.03, 0.012], GOLD, offset=[x, -0.032, 0]))
    for k in range(3):
        x = -0.026 + k * 0.026
        p.append(mesh("Sphere", [0.012, 0.012, 0.012], BRASS, offset=[x, 0.017, 0]))
    return p, {"rest": [90, 0, 0], "hold": [0, 0, 0], "mass": 0.25}


def baseball_bat():
    # A wooden bat, grip tape at the handle, held near the knob, pointing up.
    wood, tape = "#c98f4f", "#18181c"
    p = [
        mesh("Cylinder", [0.042, 0.016, 0.042], wood, offset=[0, -0.085, 0], segments=12),
        mesh("Cylinder", [0.028, 0.2, 0.028], tape, offset=[0, 0.02, 0], segments=10),
        mesh("Cylinder", [0.03, 0.16, 0.03], wood, offset=[0, 0.2, 0], segments=10),
        mesh("Cone", [0.05, 0.2, 0.05], wood, offset=[0, 0.36, 0], segments=12),
        mesh("Cylinder", [0.045, 0.12, 0.045], wood, offset=[0, 0.4, 0], segments=12),
        mesh("Cylinder", [0.058, 0.14, 0.058], wood, offset=[0, 0.52, 0], segments=12),
        mesh("Cylinder", [0.066, 0.2, 0.066], wood, offset=[0, 0.68, 0], segments=12),
        mesh("Hemisphere", [0.066, 0.03, 0.066], wood, offset=[0, 0.795, 0], segments=12),
        mesh("Cylinder", [0.067, 0.02, 0.067], "#8a4f22", offset=[0, 0.62, 0], segments=12),
        mesh("Box", [0.01, 0.08, 0.03], "#1a1a20", offset=[0.032, 0.7, 0]),
        mesh("Cylinder", [0.031, 0.012, 0.031], "#c81e2a", offset=[0, 0.125, 0], segments=10),
    ]
    return p, {"rest": [0, 0, 90], "hold": [25, 0, 0], "mass": 0.9}


def razor():
    # A barber's straight razor, open: ivory handle in the hand, steel blade forward.
    ivory = "#efe3c4"
    p = [
        mesh("RoundedBox", [0.016, 0.022, 0.13], ivory, offset=[0, 0, 0]),
        mesh("Box", [0.018, 0.006, 0.12], "#b8a47a", offset=[0, 0.0, 0.0]),
        cyl_x(0.012, 0.02, CHROME, [0, 0, 0.06], segments=8),
        cyl_x(0.012, 0.02, CHROME, [0, 0, -0.058], segments=8),
        mesh("Box", [0.003, 0.024, 0.13], CHROME, offset=[0, 0.008, 0.125], rotation=[-8, 0, 0]),
        mesh("Box", [0.004, 0.006, 0.13], "#7e8894", offset=[0, 0.021, 0.125], rotation=[-8, 0, 0]),
        mesh("Box", [0.005, 0.014, 0.02], STEEL, offset=[0, 0.004, 0.068]),
        mesh("Box", [0.006, 0.008, 0.03], STEEL, offset=[0, 0.012, 0.082]),
        mesh("Sphere", [0.008, 0.008, 0.008], BRASS, offset=[0.009, 0, 0.058]),
        mesh("Sphere", [0.008, 0.008, 0.008], BRASS, offset=[-0.009, 0, 0.058]),
    ]
    return p, {"rest": [0, 0, 90], "hold": [0, 0, 0], "mass": 0.1}


def trimmer():
    # An electric hair clipper: black body, silver blade head with teeth at the top.
    p = [
        mesh("RoundedBox", [0.05, 0.16, 0.038], BLACK, offset=[0, 0, 0]),
        mesh("RoundedBox", [0.052, 0.05, 0.04], "#9aa3ad", offset=[0, 0.06, 0]),
        mesh("Box", [0.058, 0.02, 0.028], CHROME, offset=[0, 0.093, 0]),
        mesh("Box", [0.02, 0.035, 0.006], "#ff3fb0", offset=[0, 0.0, -0.021], emissive="#ff2a9a", strength=1.0),
        mesh("Sphere", [0.01, 0.01, 0.01], "#3dff6a", offset=[0, -0.04, -0.02], emissive="#30ff60", strength=2),
        mesh("Cylinder", [0.012, 0.03, 0.012], RUBBER, offset=[0, -0.093, 0], segments=8),
    ]
    for k in range(7):
        x = -0.024 + k * 0.008
        p.append(mesh("Box", [0.004, 0.012, 0.008], CHROME, offset=[x, 0.108, -0.006]))
    return p, {"rest": [90, 0, 0], "hold": [0, 0, 0], "mass": 0.3}


def jet_bag():
    # A rocket backpack: two thrusters either side of a body, straps on the back (-Z), held by the top handle.
    body, tank, red = "#c5ccd6", "#9aa3ad", "#d02030"
    p = [
        mesh("RoundedBox", [0.26, 0.36, 0.15], body, offset=[0, -0.22, 0]),
        mesh("Box", [0.262, 0.05, 0.152], "#f2c230", offset=[0, -0.14, 0]),
        mesh("Box", [0.262, 0.02, 0.152], BLACK, offset=[0, -0.15, 0]),
        mesh("Box", [0.12, 0.08, 0.02], "#1e2430", offset=[0, -0.25, 0.08]),
        mesh("Sphere", [0.02, 0.02, 0.02], "#3dff6a", offset=[0.03, -0.25, 0.092], emissive="#30ff60", strength=2),
        mesh("Capsule", [0.025, 0.1, 0.025], BLACK, offset=[0, 0.0, 0], rotation=[0, 0, 90], segments=8),
        mesh("Box", [0.015, 0.04, 0.02], BLACK, offset=[-0.045, -0.02, 0]),
        mesh("Box", [0.015, 0.04, 0.02], BLACK, offset=[0.045, -0.02, 0]),
    ]
    for s in (-1, 1):
        x = s * 0.17
        p += [
            mesh("Cylinder", [0.1, 0.32, 0.1], tank, offset=[x, -0.24, 0], segments=12),
            mesh("Cone", [0.1, 0.09, 0.1], red, offset=[x, -0.035, 0], segments=12),
            mesh("Cone", [0.09, 0.07, 0.09], "#3a3a42", offset=[x, -0.43, 0], rotation=[180, 0, 0], segments=12),
            mesh("Cylinder", [0.05, 0.01, 0.05], "#ff8a2a", offset=[x, -0.466, 0], emissive="#ff7020", strength=1.5,
                 segments=10),
            mesh("Box", [0.01, 0.09, 0.07], red, offset=[x + s * 0.06, -0.36, 0]),
            mesh("Box", [0.04, 0.3, 0.015], BLACK, offset=[s * 0.07, -0.22, -0.085]),
        ]
    return p, {"rest": [0, 0, 0], "hold": [0, 0, 0], "mass": 6.0}


def stamp(color, mark):
    # A rubber stamp: a round knob and neck to hold, a block with the ink pad underneath.
    p = [
        mesh("Sphere", [0.05, 0.045, 0.05], color, offset=[0, 0.03, 0], segments=12),
        mesh("Cylinder", [0.026, 0.06, 0.026], "#2a2a30", offset=[0, -0.015, 0], segments=10),
        mesh("Cylinder", [0.05, 0.012, 0.05], color, offset=[0, -0.05, 0], segments=12),
        mesh("RoundedBox", [0.1, 0.03, 0.07], "#2a2a30", offset=[0, -0.07, 0]),
        mesh("Box", [0.096, 0.01, 0.066], color, offset=[0, -0.09, 0], emissive=color, strength=0.35),
        mesh("Cylinder", [0.03, 0.012, 0.03], "#f4f4f4", offset=[0, -0.02, 0], segments=10),
        mesh("Torus", [0.05, 0.02, 0.05], "#2a2a30", offset=[0, 0.012, 0], segments=12),
        mesh("Box", [0.104, 0.006, 0.074], "#1a1a20", offset=[0, -0.0555, 0]),
    ]
    if mark == "tick":
        p.append(mesh("Box", [0.02, 0.004, 0.008], "#f4f4f4", offset=[-0.022, -0.054, 0.005], rotation=[0, -45, 0]))
        p.append(mesh("Box", [0.04, 0.004, 0.008], "#f4f4f4", offset=[0.006, -0.054, 0.0], rotation=[0, 50, 0]))
    else:
        p.append(mesh("Box", [0.045, 0.004, 0.008], "#f4f4f4", offset=[0, -0.054, 0], rotation=[0, 45, 0]))
        p.append(mesh("Box", [0.045, 0.004, 0.008], "#f4f4f4", offset=[0, -0.054, 0], rotation=[0, -45, 0]))
    return p, {"rest": [0, 0, 0], "hold": [0, 0, 0], "mass": 0.3}


# Table rows: the far row (toward the customer) holds the bulky things, tall ones at the ends so the
# guard sees the customer over them; the near row the flat ones. Left to right as the guard sees them
# (he faces -Z, so his left is +X); the stamps, used on every customer, at his right hand.
TOOLS = {
    "Scanner": scanner, "XrayScanner": xray_scanner, "Headphone": headphone, "FaceLock": face_lock,
    "HorseMask": horse_mask, "DrunkMeter": drunk_meter, "FeverChecker": fever_checker, "Helmet": helmet,
    "BoxingGlove": boxing_glove, "Knucle": knuckle, "BaseballBat": baseball_bat, "Razor": razor,
    "Trimmer": trimmer, "JetBag": jet_bag, "ApprovalStamp": lambda: stamp("#22c04a", "tick"),
    "RejectionStamp": lambda: stamp("#e0202a", "cross"),
}
FAR_ROW = ["JetBag", "Helmet", "Headphone", "XrayScanner", "FaceLock", "HorseMask"]
NEAR_ROW = ["BaseballBat", "BoxingGlove", "Knucle", "Scanner", "FeverChecker", "DrunkMeter", "Razor", "Trimmer",
            "RejectionStamp", "ApprovalStamp"]

# The Features value each item carries.
FEATURES = {
    "Scanner": "Scanner", "XrayScanner": "XrayScanner", "Headphone": "Headphone", "FaceLock": "Facelock",
    "HorseMask": "HorseMask", "DrunkMeter": "DrunkMeter", "FeverChecker": "FeverChecker", "Helmet": "Helmet",
    "BoxingGlove": "BoxingGlove", "Knucle": "Knucle", "BaseballBat": "BaseballBat", "Razor": "Razor",
    "Trimmer": "HaireMachine", "JetBag": "JetBag", "ApprovalStamp": "ApprovalStamp",
    "RejectionStamp": "RejectionStamp",
}


def voices(tool_type, picked, used, **fields):
    """A tool component with the first customer's picked-up and used voice lines (by mood)."""
    c = {"type": tool_type, "pickedResponse_Male": f"voice_male_{picked}",
         "pickedResponse_Female": f"voice_female_{picked}", "UsedResponse_Male": f"voice_male_{used}",
         "UsedResponse_Female": f"voice_female_{used}"}
    c.update(fields)
    return c


SCAN_CLEAN = ["Clean! Just keys and a phone.", "Nothing on them. Smooth as a dance floor.",
              "All clear: one lip balm, no trouble.", "No metal, no problem. Looking sharp!"]
SCAN_FOUND = ["Beep! Three forks in the jacket.", "A bottle of hot sauce in the sock?!",
              "Metal found: a rubber duck with a bell.", "Suspicious: forty coins taped to the belt."]
XRAY_CLEAN = ["X-ray: bones all in order.", "X-ray: a healthy skeleton, ready to dance.",
              "X-ray: nothing inside but good vibes."]
XRAY_FOUND = ["X-ray: a whole pizza in the stomach!", "X-ray: swallowed the club's last ticket.",
              "X-ray: a spare phone where no phone should be."]


def scanner_tool(picked, used, clean, found):
    return [voices("BodyScanner", picked, used, soundRepeater=".", beam="Beam", positiveMessageArrayAfterUsing=clean,
                   negativeMessageArrayAfterUsing=found),
            {"type": "SoundRepeater", "audioSource": "Hum", "targetObject": "Model"}]


# The tool components beside each Item (the tool's own move on the customer).
TOOL_COMPONENTS = {
    "Scanner": scanner_tool("neutral", "neutral", SCAN_CLEAN, SCAN_FOUND),
    "XrayScanner": scanner_tool("neutral", "surprised", XRAY_CLEAN, XRAY_FOUND),
    "Headphone": [voices("HeadPhone", "happy", "happy")],
    "FaceLock": [voices("FaceLock", "surprised", "angry")],
    "HorseMask": [voices("HorseFace", "surprised", "angry")],
    "DrunkMeter": [voices("DrunkMeter", "neutral", "sad")],
    "FeverChecker": [voices("FeverChck", "neutral", "neutral")],
    "Helmet": [voices("Helmet", "surprised", "happy")],
    "BoxingGlove": [voices("Boxing", "surprised", "pain")],
    "Knucle": [voices("Boxing", "angry", "pain")],
    "BaseballBat": [voices("BaseBallBat", "angry", "pain")],
    "Razor": [voices("Razor", "surprised", "angry")],
    "Trimmer": [voices("Trimmer", "surprised", "angry", inHandLoop="Buzz", pickSound="trimmer_on",
                       dropSound="trimmer_off")],
    "JetBag": [voices("RocketBag", "surprised", "happy", particles="Exhaust", ease="InOutQuad", whoosh="whoosh",
                      rocketEngine="engine", rocketflashed="flash")],
    "ApprovalStamp": [{"type": "ApproveCustomer"}],
    "RejectionStamp": [{"type": "RejectCustomer"}],
}


def extra_children(name):
    """Sound emitters and effects that ride with a tool, after its Model and HoldPoint."""
    if name in ("Scanner", "XrayScanner"):
        # The beeping, on its own source so stopping it leaves the item's throw and drop sounds alone;
        # the beam, a thin glowing fan across the sensor face, shows while the scan sweeps.
        at = [0, 0.255, 0] if name == "Scanner" else [-0.17, 0.0, 0.0]
        span = [0.006, 0.22, 0.36] if name == "Scanner" else [0.3, 0.006, 0.4]
        glow = "#3dfcff" if name == "Scanner" else "#7dff9a"
        beam = obj("Beam", at, active=False, components=[
            mesh("Box", span, glow, emissive=glow, strength=2.2, unlit=True),
            mesh("Box", [span[0] * 2.5, span[1] * 0.35, span[2] * 0.35], "#ffffff", emissive="#ffffff", strength=2,
                 unlit=True)])
        return [obj("Hum", [0, 0.2, 0], components=[{"type": "AudioSource", "clipName": "scanner_beep",
                                                       "volume": 0.7}]), beam]
    if name == "Trimmer":
        return [obj("Buzz", [0, 0.05, 0], active=False, components=[
            {"type": "AudioSource", "clipName": "trimmer_buzz", "loop": True, "playOnAwake": True,
             "volume": 0.45}])]
    if name == "JetBag":
        # Exhaust from both nozzles, shown from the strap-on to the landing.
        flame = {"type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionRate": 90,
                 "startLifetime": 0.45, "startSpeed": 2.2, "spreadAngle": 18, "startSize": 0.09, "endSize": 0.22,
                 "startColor": "#ffd04a", "endColor": "#ff3a1000", "gravity": -1, "additive": True,
                 "maxParticles": 90}
        smoke = {"type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionRate": 30,
                 "startLifetime": 1.2, "startSpeed": 1.2, "spreadAngle": 35, "startSize": 0.12, "endSize": 0.5,
                 "startColor": "#9a9aa4c0", "endColor": "#55555a00", "gravity": -0.6, "additive": False,
                 "maxParticles": 60}
        nozzles = [obj(f"Nozzle_{i}", [x, -0.48, 0], [180, 0, 0], components=[flame, smoke])
                   for i, x in enumerate((-0.09, 0.09))]
        return [obj("Exhaust", [0, 0, 0], active=False, children=nozzles)]
    return []
# The rocket bag is the one pick that asks for an interstitial.
AD_ON_PICK = {"JetBag"}
HOLD_TIME = 0.25  # seconds from the table into the hand
# Bulky tools ride smaller, lower and further out to the right in the hand, so that the customer's
# face and the crosshair stay in view: (offset from the grip in the camera's axes, scale).
HELD_SMALLER = {
    "Helmet": ([0.06, -0.08, 0.05], 0.6),
    "HorseMask": ([0.06, -0.1, 0.05], 0.55),
    "XrayScanner": ([0.05, -0.06, 0.03], 0.75),
}
# Long tools tip forward, away from the eye, and lean out to the right instead of standing up
# beside the customer's face (degrees, added to the tool's own hold pose).
HELD_TILT = {"BaseballBat": [40, 0, -30]}


def item(name):
    return {"type": "Item", "t": HOLD_TIME, "showAdOnPickingItem": name in AD_ON_PICK,
            "features": FEATURES[name], "throwFx": "throw", "HitAiFx": "hit", "DropSoundFx": "drop",
            "isDestroy": False, "holdPosition": "HoldPoint"}


TABLE_TOP = 0.95
TABLE_CENTRE = [0, 0, -3.45]  # the guard stands behind it at z -2.65, the customer before it at -4.5
ROW_Z = {"far": -0.17, "near": 0.19}  # local to the table centre


def hold_point(name, info):
    at, scale = HELD_SMALLER.get(name, ([0, 0, 0], 1))
    tilt = HELD_TILT.get(name, [0, 0, 0])
    pose = [info["hold"][i] + tilt[i] for i in range(3)]
    return obj("HoldPoint", at, pose, scale=[scale] * 3 if scale != 1 else None)


def template(name):
    parts, info = TOOLS[name]()
    model = obj("Model", [0, 0, 0], components=parts)
    lo, hi = bounds(object_points(model))
    centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
    size = [max(0.02, hi[i] - lo[i]) for i in range(3)]
    root = obj(f"Tool_{name}", [0, 0, 0], tag="Item", layer=LAYER_ITEM, components=[
        {"type": "Rigidbody", "mass": info["mass"], "isKinematic": True, "useGravity": False},
        box_collider(size, centre),
        {"type": "Outline", "enabled": False, "outlineColor": [1, 0.85, 0.2], "outlineWidth": 0.008},
        item(name),
    ] + TOOL_COMPONENTS[name], children=[model, hold_point(name, info)] + extra_children(name))
    inherit_layer(root)
    write(f"templates/Tool_{name}.json", {"name": f"Tool_{name}", "root": root})
    return model, info


def rest_footprint(model, rest):
    """Bounds of the model turned to its resting rotation (in the table's frame, origin at the grip)."""
    m = rot_matrix(rest)
    return bounds([apply(m, p) for p in object_points(model)])


def table():
    wood, felt, cloth = "#141014", "#1b3a2a", "#7a0c22"
    parts = [
        # A wooden rim around the felt rather than a slab under it: the slab's hidden top would be
        # rasterised over most of the guard's view for nothing.
        mesh("Box", [2.8, 0.05, 0.04], wood, offset=[0, 0.92, -0.355]),
        mesh("Box", [2.8, 0.05, 0.04], wood, offset=[0, 0.92, 0.355]),
        mesh("Box", [0.04, 0.05, 0.67], wood, offset=[-1.38, 0.92, 0]),
        mesh("Box", [0.04, 0.05, 0.67], wood, offset=[1.38, 0.92, 0]),
        mesh("Box", [2.72, 0.005, 0.67], felt, offset=[0, 0.9475, 0]),
        mesh("Box", [2.82, 0.03, 0.02], BRASS, offset=[0, 0.93, -0.385]),
        mesh("Box", [2.82, 0.03, 0.02], BRASS, offset=[0, 0.93, 0.385]),
        mesh("Box", [0.02, 0.03, 0.79], BRASS, offset=[-1.41, 0.93, 0]),
        mesh("Box", [0.02, 0.03, 0.79], BRASS, offset=[1.41, 0.93, 0]),
        # Cloth hanging on the customer's side (-Z) and the two ends.
        mesh("Box", [2.8, 0.56, 0.02], cloth, offset=[0, 0.615, -0.385]),
        mesh("Box", [2.8, 0.035, 0.025], GOLD, offset=[0, 0.34, -0.386]),
        mesh("Box", [0.02, 0.56, 0.75], cloth, offset=[-1.4, 0.615, 0]),
        mesh("Box", [0.02, 0.56, 0.75], cloth, offset=[1.4, 0.615, 0]),
        mesh("Box", [0.12, 0.12, 0.005], GOLD, offset=[0, 0.66, -0.397], rotation=[0, 0, 45]),
    ]
    for x in (-1.33, 1.33):
        for z in (-0.32, 0.32):
            parts.append(mesh("Box", [0.06, 0.9, 0.06], wood, offset=[x, 0.45, z]))
    return obj("Table", [0, 0, 0], layer=LAYER_TABLE, components=parts + [box_collider([2.8, 0.95, 0.75],
                                                                                      [0, 0.475, 0])])


# World points of the rocket flight: a hop up off the customer's spot, a swing out along the club front
# by one of three ways while still in the guard's view, then straight up past the roof into the sky.
FLIGHT_FIRST = [0, 1.4, -6.6]
FLIGHT_SECOND = [[-3.2, 2.7, -7.1], [0, 3.3, -7.2], [3.2, 2.7, -7.1]]
FLIGHT_THIRD = [0, 60, -14]


def rocket_flight():
    local = lambda p: [p[i] - TABLE_CENTRE[i] for i in range(3)]
    seconds = [obj(f"Second_{i}", local(p)) for i, p in enumerate(FLIGHT_SECOND)]
    return obj("RocketFlight", [0, 0, 0], components=[{
        "type": "RocketFlightPath", "rocketBag": "Equipments/Tool_JetBag",
        "firstPosition": "Equipments/RocketFlight/First",
        "secondPositions": [f"Equipments/RocketFlight/Second_{i}" for i in range(len(seconds))],
        "thirdPosition": "Equipments/RocketFlight/Third"}],
        children=[obj("First", local(FLIGHT_FIRST))] + seconds + [obj("Third", local(FLIGHT_THIRD))])


def main():
    models = {name: template(name) for name in TOOLS}
    children = [table()]
    slots, instances = [], []
    for row, names in (("far", FAR_ROW), ("near", NEAR_ROW)):
        foot = [rest_footprint(models[n][0], models[n][1]["rest"]) for n in names]
        widths = [hi[0] - lo[0] for lo, hi in foot]
        gap = (2.62 - sum(widths)) / (len(names) - 1)
        if gap < 0.02:
            raise SystemExit(f"{row} row does not fit on the table: {sum(widths):.2f} m")
        # Left to right for the guard is +X to -X.
        x = 1.31
        for name, (lo, hi), w in zip(names, foot, widths):
            depth = hi[2] - lo[2]
            if depth > 0.37:
                raise SystemExit(f"{name} is {depth:.2f} m deep, more than a row")
            cx = x - w / 2
            x -= w + gap
            rest = models[name][1]["rest"]
            # Grip position so the turned model's box sits centred on the slot, on the table top.
            pos = [round(v, 3) for v in
                   (cx - (lo[0] + hi[0]) / 2, TABLE_TOP - lo[1] + 0.002, ROW_Z[row] - (lo[2] + hi[2]) / 2)]
            # A template cannot point at the scene: the slot tells its item where it lies.
            slots.append(obj(f"Slot_{name}", pos, rest,
                             components=[{"type": "ItemTableSlot", "item": f"Equipments/Tool_{name}"}]))
            instances.append({"template": f"Tool_{name}", "position": pos,
                              "rotation": rest})
    equipments = obj("Equipments", TABLE_CENTRE, active=False,
                     children=children + instances + slots + [rocket_flight()])
    write("scenes/gameplay/table.json", {"objects": [equipments]})
    return sum(count_meshes(m) for m, _ in models.values()) + count_meshes(equipments), models


if __name__ == "__main__":
    n, models = main()
    for name, (m, _) in models.items():
        print(f"{name:15s} {count_meshes(m):3d} pieces")
    print("table + tools meshes:", n)
