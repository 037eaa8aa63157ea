"""A look at the customers: writes a copy of content/ with a "Lineup" scene (last in the build order)
showing all six in one state, for a screenshot. Not part of the shipped content.

  python3 tools/content_gen/customer_lineup.py OUT_DIR [--state "Chicken Dance"] [--props HeadPhone,Helmet]
                                                 [--yaw 180]
  VR_CONTENT_DIR=OUT_DIR xvfb-run -a build/velvetrope --scene 4 --screenshot shot.png --at 1.5

"""
import argparse
import json
import os
import shutil

from common import CONTENT


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--state", default="Breathing Idle")
    ap.add_argument("--props", default="")
    ap.add_argument("--yaw", type=float, default=180)
    ap.add_argument("--count", type=int, default=6)
    ap.add_argument("--camera", default="0,1.25,-5.6", help="camera position x,y,z (it looks along +Z)")
    ap.add_argument("--fov", type=float, default=50)
    a = ap.parse_args()

    if os.path.exists(a.out):
        shutil.rmtree(a.out)
    shutil.copytree(CONTENT, a.out)

    # A controller that starts in the state to look at and stays there.
    with open(os.path.join(CONTENT, "animation/controllers/Customer.json")) as f:
        controller = json.load(f)
    controller["name"] = "Lineup"
    controller["defaultState"] = a.state
    controller["transitions"] = []
    with open(os.path.join(a.out, "animation/controllers/Lineup.json"), "w") as f:
        json.dump(controller, f)

    props = [p for p in a.props.split(",") if p]
    for i in range(a.count):
        path = os.path.join(a.out, "templates/Customer_%d.json" % i)
        with open(path) as f:
            doc = json.load(f)

        def visit(o):
            if o["name"] in props:
                o["active"] = True
            for c in o.get("components", []):
                if c["type"] == "Animator" and c.get("controller") == "Customer":
                    c["controller"] = "Lineup"
            for ch in o.get("children", []):
                visit(ch)
        visit(doc["root"])
        with open(path, "w") as f:
            json.dump(doc, f)

    n = a.count
    objects = [
        {"name": "Look", "components": [{"type": "RenderSettings", "ambient": "#5a5070", "skyTop": "#0b0820",
                                          "skyHorizon": "#3a1d4a", "fogColor": "#1a1030", "fogStart": 30, "fogEnd": 60}]},
        {"name": "Moon", "rotation": [45, 30, 0], "components": [{"type": "Light", "lightType": "Directional",
                                                                   "color": "#fff2e0", "intensity": 1.1}]},
        {"name": "Neon", "position": [0, 3, -2], "components": [{"type": "Light", "color": "#ff5fd0",
                                                                  "intensity": 1.2, "range": 10}]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "shape": "Plane", "size": [20, 1, 12],
                                          "color": "#3a3642"}]},
        {"name": "Wall", "position": [0, 2, 1.5], "components": [{"type": "MeshRenderer", "shape": "Box",
                                                                  "size": [20, 4, 0.2], "color": "#2a1b33"}]},
        {"name": "Camera", "position": [float(v) for v in a.camera.split(",")], "rotation": [4, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": a.fov}]},
    ]
    for i in range(n):
        objects.append({"template": "Customer_%d" % i, "name": "C%d" % i,
                        "position": [(i - (n - 1) / 2) * 1.35, 0, 0], "rotation": [0, a.yaw, 0]})
    with open(os.path.join(a.out, "scenes/Lineup.json"), "w") as f:
        json.dump({"name": "Lineup", "objects": objects}, f, indent=1)
    with open(os.path.join(a.out, "scenes/scenes.json")) as f:
        order = json.load(f)
    order["scenes"].append("Lineup")
    with open(os.path.join(a.out, "scenes/scenes.json"), "w") as f:
        json.dump(order, f)
    print("Lineup is build index %d" % (len(order["scenes"]) - 1))


if __name__ == "__main__":
    main()
