"""Small helpers for writing scene and template JSON by script.

The street, the table, the tools and the hands are mostly repetition (tiles, windows, letters,
fingers); writing them by hand would drift from the layout numbers. After a change run
`python3 tools/content_gen/regenerate.py` and commit the JSON it writes; the test suite runs it with
--check and fails when a generated file differs from what its generator writes.
"""
import json
import math
import os

# VR_CONTENT_OUT sends the files elsewhere (the check writes into a temporary folder).
CONTENT = os.environ.get("VR_CONTENT_OUT") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                            "content")

LAYER_DEFAULT, LAYER_IGNORE_RAYCAST, LAYER_CUSTOMER, LAYER_ITEM, LAYER_TABLE, LAYER_PLAYER, LAYER_STREET = 0, 2, 8, 9, 10, 11, 12


def r(v, nd=3):
    """Rounds numbers (and lists of them) so the files stay readable."""
    if isinstance(v, (list, tuple)):
        return [r(x, nd) for x in v]
    if isinstance(v, float):
        v = round(v, nd)
        return int(v) if v == int(v) else v
    return v


def mesh(shape, size, color, offset=None, rotation=None, emissive=None, strength=None, segments=None, unlit=False):
    m = {"type": "MeshRenderer", "shape": shape, "size": r(size), "color": color}
    if offset is not None and any(abs(x) > 1e-9 for x in offset):
        m["offset"] = r(offset)
    if rotation is not None and any(abs(x) > 1e-9 for x in rotation):
        m["rotation"] = r(rotation)
    if emissive is not None:
        m["emissive"] = emissive
    if strength is not None:
        m["emissiveStrength"] = r(strength)
    if segments is not None:
        m["segments"] = segments
    if unlit:
        m["unlit"] = True
    return m


def box_collider(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": r(size)}
    if center is not None and any(abs(x) > 1e-9 for x in center):
        c["center"] = r(center)
    if trigger:
        c["isTrigger"] = True
    return c


def point_light(color, intensity, rng):
    # Point is the Light's default kind.
    return {"type": "Light", "color": color, "intensity": r(intensity), "range": r(rng)}


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, layer=None, tag=None,
        active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r(position)
    if rotation is not None and any(abs(x) > 1e-9 for x in rotation):
        o["rotation"] = r(rotation)
    if scale is not None:
        o["scale"] = r(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


# ---- geometry, for resting things on the table and sizing colliders -------------------------

def rot_matrix(euler):
    """Euler degrees applied Z, then X, then Y: R = Ry * Rx * Rz."""
    x, y, z = (math.radians(a) for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return matmul(ry, matmul(rx, rz))


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def _unit_samples(shape):
    """Points on the surface of a shape in its unit box (enough to bound it after rotation)."""
    pts = []
    if shape in ("Box", "RoundedBox", "Wedge", "Plane"):
        for x in (-0.5, 0.5):
            for y in (-0.5, 0.5):
                for z in (-0.5, 0.5):
                    pts.append([x, 0 if shape == "Plane" else y, z])
        return pts
    n = 16
    ring = [(0.5 * math.cos(2 * math.pi * i / n), 0.5 * math.sin(2 * math.pi * i / n)) for i in range(n)]
    if shape in ("Cylinder", "Cone"):
        for cx, cz in ring:
            pts.append([cx, -0.5, cz])
            pts.append([0, 0.5, 0] if shape == "Cone" else [cx, 0.5, cz])
    elif shape == "Torus":
        for cx, cz in ring:
            for y in (-0.15, 0.15):
                pts.append([cx, y, cz])
    else:  # Sphere, Capsule, Hemisphere: latitude rings
        for k in range(9):
            a = -math.pi / 2 + math.pi * k / 8
            if shape == "Hemisphere" and a < 0:
                continue
            for cx, cz in ring:
                if shape == "Capsule":
                    # caps a quarter of the height each
                    y = (0.25 if a >= 0 else -0.25) + 0.25 * math.sin(a)
                elif shape == "Hemisphere":
                    y = -0.5 + math.sin(a)
                else:
                    y = 0.5 * math.sin(a)
                pts.append([cx * math.cos(a), y, cz * math.cos(a)])
    return pts


def piece_points(m, parent=None):
    """World-ish points of one MeshRenderer dict, in the frame of the object that carries it."""
    rm = rot_matrix(m.get("rotation", [0, 0, 0]))
    off = m.get("offset", [0, 0, 0])
    size = m["size"]
    out = []
    for p in _unit_samples(m["shape"]):
        q = apply(rm, [p[0] * size[0], p[1] * size[1], p[2] * size[2]])
        out.append([q[i] + off[i] for i in range(3)])
    return out


def object_points(o, frame_rot=None, frame_pos=None):
    """Every sample point of an object's meshes and its children's, in the object's own frame."""
    pts = []
    for c in o.get("components", []):
        if c.get("type") == "MeshRenderer":
            pts += piece_points(c)
    for ch in o.get("children", []):
        rm = rot_matrix(ch.get("rotation", [0, 0, 0]))
        pos = ch.get("position", [0, 0, 0])
        for p in object_points(ch):
            q = apply(rm, p)
            pts.append([q[i] + pos[i] for i in range(3)])
    return pts


def bounds(points):
    lo = [min(p[i] for p in points) for i in range(3)]
    hi = [max(p[i] for p in points) for i in range(3)]
    return lo, hi


# ---- writing --------------------------------------------------------------------------------

def _dump(v, indent):
    pad = "  " * indent
    if isinstance(v, dict):
        flat = json.dumps(v)
        if len(flat) + len(pad) <= 150 and "children" not in v:
            return flat
        items = [pad + "  " + json.dumps(k) + ": " + _dump(val, indent + 1) for k, val in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        flat = json.dumps(v)
        if len(flat) + len(pad) <= 118 and not any(isinstance(x, dict) and "children" in x for x in v):
            return flat
        items = [pad + "  " + _dump(x, indent + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(v)


def write(relpath, doc):
    path = os.path.join(CONTENT, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(_dump(doc, 0) + "\n")
    return path


def inherit_layer(o, layer=0):
    """Children take their parent's layer unless they name one (the loader does not inherit it)."""
    if "layer" in o:
        layer = o["layer"]
    elif layer:
        o["layer"] = layer
        # keep the key order readable: name first
        o2 = {"name": o["name"], "layer": layer}
        o2.update({k: v for k, v in o.items() if k not in ("name", "layer")})
        o.clear()
        o.update(o2)
    for ch in o.get("children", []):
        inherit_layer(ch, layer)
    return o


def count_meshes(o):
    n = sum(1 for c in o.get("components", []) if c.get("type") == "MeshRenderer")
    return n + sum(count_meshes(ch) for ch in o.get("children", []))
