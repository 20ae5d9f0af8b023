#!/usr/bin/env python3
"""Writes the scene_loader fuzz target's template fan-out and cycle inputs (seeds and regression inputs).

Each input is the scene text, then NUL-separated template texts that the target registers as "T0", "T1", ….

    fuzz/scene_loader_seeds.py        (run from anywhere; rewrites the files it owns)
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = os.path.join(HERE, "corpus", "scene_loader")
REGRESSIONS = os.path.join(HERE, "corpus", "regressions", "scene_loader")


def text(obj):
    return json.dumps(obj, separators=(", ", ": "))


def fan_out(depth, scene_objects):
    """T0 … T(depth): each template holds two copies of the next, so T0 makes 2^(depth+1) - 1 objects."""
    templates = [text({"name": f"T{i}", "children": [{"template": f"T{i + 1}"}, {"template": f"T{i + 1}"}]})
                 for i in range(depth)]
    templates.append(text({"name": "Leaf", "components": [{"type": "FuzzProbe"}]}))
    return [text({"name": "Fan", "objects": scene_objects})] + templates


def spawner(template):
    return {"name": "Spawner", "components": [{"type": "FuzzProbe", "mode": "Spawn", "spawn": {"template": template},
                                               "target": "/Pool"}]}


FILES = {
    # The input: about 2 KB of templates that would make 2^21 - 1 objects (1.7 GB, 19 s).
    (REGRESSIONS, "fan_out_depth20.bin"): fan_out(20, [{"template": "T0"}]),
    # T0 alone is under the cap; the templates built for it take the load over it.
    (REGRESSIONS, "fan_out_shared_budget.bin"): fan_out(15, [{"template": "T0"}]),
    # Building T0 and one copy fit; the scene's second copy passes the cap.
    (REGRESSIONS, "fan_out_copies.bin"): fan_out(14, [{"template": "T0"}, {"template": "T0"}]),
    (REGRESSIONS, "template_cycle.bin"): [
        text({"name": "Cycle", "objects": [{"name": "A"}, {"template": "T0"}]}),
        text({"name": "T0", "children": [{"template": "T1"}]}),
        text({"name": "T1", "children": [{"template": "T0"}]}),
    ],
    # Seeds: a chain past the cap beside copies that fit, and cycles inline and through a template field.
    (SEEDS, "fan_out_cap.bin"): fan_out(17, [{"name": "Pool"}, spawner("T12"), {"template": "T9", "name": "Fits"},
                                             {"template": "T0", "name": "TooMany"}]),
    (SEEDS, "fan_out_fits.bin"): fan_out(10, [{"name": "Pool"}, spawner("T6"), {"template": "T3", "name": "Fits"}]),
    (SEEDS, "template_cycles.bin"): [
        text({"name": "Cycles", "objects": [{"name": "Pool"}, spawner("T2"), {"template": "T0"}]}),
        text({"name": "A", "children": [{"name": "In", "children": [{"template": "T1"}]}]}),
        text({"name": "B", "children": [{"template": "T0"}]}),
        text({"name": "Gun", "components": [{"type": "FuzzProbe", "spawn": {"template": "T2"}}]}),
    ],
}


def main():
    for (folder, name), parts in FILES.items():
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write("\0".join(parts).encode())


if __name__ == "__main__":
    main()
