"""Builders shared by the scene generators, and the one way they write and check their files.

Every file under data/scenes/ and data/templates/ is written by one generator, one per scene family
(FAMILIES below). A generator builds its scenes and templates as plain JSON values from these builders and
from its own tables, and exposes them as `files()`: {path: scene or template}. Its command line is `main()`:

    tools/scenegen/mm.py            # rewrites the family's files
    tools/scenegen/mm.py --check    # exit 1 when a file differs from what the generator writes, or when a
                                    # file under data/scenes or data/templates belongs to no generator
    tools/scenegen/all.py [--check] # the same for every family at once (tools/test runs this)

A new family: write tools/scenegen/<family>.py with `files()` and the two-line `__main__` block the others
have, and add its name to FAMILIES.
"""
import importlib
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "data"
HERE = pathlib.Path(__file__).resolve().parent

FAMILIES = ("arenas", "mm", "survival", "city", "stunt", "career")


# ---- objects and components ---------------------------------------------------------------------------

def obj(name, *components, children=None, **fields):
    """An object: its fields (tag, layer, shown, position, ...) in the order given, then its components
    and children."""
    o = {"name": name}
    o.update(fields)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def component(type_, **fields):
    return {"type": type_, **fields}


def template(name):
    """A field or object that names a template file (data/templates/NAME.json)."""
    return {"template": name}


def pos(x, y, z):
    return [round(x, 3), round(y, 3), round(z, 3)]


# ---- bindings ------------------------------------------------------------------------------------------

def call(target, component_, op, *args):
    """One bound call; `args` are left out when there are none."""
    c = {"target": target, "component": component_, "op": op}
    if args:
        c["args"] = list(args)
    return c


def set_shown(target, shown):
    return call(target, "Object", "SetShown", shown)


def event(time, target, component_, op, *args):
    """An animation event: a bound call at `time` seconds into its state."""
    return {"time": time, **call(target, component_, op, *args)}


# ---- UI ------------------------------------------------------------------------------------------------

def text(t=None, **fields):
    c = {"type": "Text"}
    if t is not None:
        c["text"] = t
    c.update(fields)
    return c


def image(picture=None, **fields):
    c = {"type": "Image"}
    if picture is not None:
        c["picture"] = picture
    c.update(fields)
    return c


def label(name, t=None, **fields):
    """An object that is only a text field."""
    return obj(name, text(t), **fields)


def on_click(*calls, **fields):
    """A Button component; `fields` (such as interactable) come before its calls."""
    return {"type": "Button", **fields, "onClick": list(calls)}


def button(name, caption, *calls, **fields):
    """A button object: the Button, then its caption."""
    return obj(name, on_click(*calls), text(caption), **fields)


def slider(name, value, *calls, lo=None, hi=None):
    """A slider object; the range is written only when given."""
    c = {"type": "Slider"}
    if lo is not None:
        c["minValue"] = lo
    if hi is not None:
        c["maxValue"] = hi
    c["value"] = value
    c["onValueChanged"] = list(calls)
    return obj(name, c)


# ---- animation -----------------------------------------------------------------------------------------

def state(length, *events, loop=None, transitions=None):
    s = {"length": length}
    if loop is not None:
        s["loop"] = loop
    if events:
        s["events"] = list(events)
    if transitions:
        s["transitions"] = list(transitions)
    return s


def when(param, op=None, value=None):
    """A transition condition: a trigger or a true bool by default, else `op` against `value`."""
    c = {"param": param}
    if op is not None:
        c["op"] = op
    if value is not None:
        c["value"] = value
    return c


def transition(to, *conditions, exit_time=None):
    """A transition to state `to` once every condition holds and the exit time, when given, is reached."""
    t = {"to": to}
    if conditions:
        t["conditions"] = list(conditions)
    if exit_time is not None:
        t["exitTime"] = exit_time
    return t


def animator(default=None, states=None, **fields):
    """An Animator; bare when neither a default state nor states are given."""
    c = {"type": "Animator"}
    if default is not None:
        c["defaultState"] = default
    if states is not None:
        c["states"] = states
    c.update(fields)
    return c


# ---- files ---------------------------------------------------------------------------------------------

def scene(name, *objects, map=None):
    """A scene; `map` is its section for the runner's map (map_view below)."""
    s = {"name": name, "objects": list(objects)}
    if map:
        s["map"] = map
    return s


# ---- the runner's map ----------------------------------------------------------------------------------
# A scene's "map" section tells the runner (moxie look --map, the play screen, live play) how to draw it from
# above and what a player reads off the 3D view. The glyphs every scene shares are in data/assets.json.

def map_view(glyphs=(), watch=(), controls=None, **view):
    """`view`: rows, cols, cell (metres a row), center [x, z] or follow PATH, offset [x, z]. `glyphs` come
    before the shared ones (glyph() below); `watch` is a list of watched facts; `controls` from controls()."""
    m = dict(view)
    if glyphs:
        m["glyphs"] = list(glyphs)
    if watch:
        m["watch"] = list(watch)
    if controls:
        m["controls"] = controls
    return m


def glyph(char, what, tag=None, cls=None, name=None, when=None, **flags):
    """Draws the objects of a tag, a class or a path as one character; `when` is "CLASS.FIELD OP VALUE"
    or a list of them; flags: heading, extent, character, control, skip."""
    g = {}
    for key, value in (("tag", tag), ("class", cls), ("name", name)):
        if value is not None:
            g[key] = value
    if when is not None:
        g["when"] = when
    if char is not None:
        g["glyph"] = char
    if what:
        g["what"] = what
    g.update(flags)
    return g


def watch_field(label, field, values=None):
    """A registered field, `[PATH] CLASS.FIELD`; `values` names what its values mean."""
    w = {"label": label, "field": field}
    if values:
        w["values"] = values
    return w


def watch_distance(label, a, b, axis=None):
    w = {"label": label, "distance": [a, b]}
    if axis:
        w["axis"] = axis
    return w


def watch_count(label, what, when=None):
    """Shown objects of a class (or `tag:NAME`) for which every `when` holds."""
    w = {"label": label, "count": what}
    if when:
        w["when"] = when
    return w


def controls(move=None, primary=None, keys=()):
    """`move`: the movement axis (a name, or CLASS.FIELD holding it); `primary`: what space does in live
    play, {"key": …} or {"control": PATH} with "does" (and "latch": true to toggle); `keys`: others to
    list, [{"key"|"axis": NAME, "does": …}]."""
    c = {}
    if move:
        c["move"] = move
    if primary:
        c["primary"] = primary
    if keys:
        c["keys"] = list(keys)
    return c


def scene_path(name):
    return DATA / "scenes" / f"{name}.json"


def template_path(name):
    return DATA / "templates" / f"{name}.json"


def read_table(name):
    """A data table beside the generators (tools/scenegen/NAME), with the file and place named on a fault."""
    path = HERE / name
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except OSError as e:
        fail(f"{path.relative_to(ROOT)}: cannot read: {e.strerror}")
    except json.JSONDecodeError as e:
        fail(f"{path.relative_to(ROOT)}:{e.lineno}:{e.colno}: {e.msg}")


def fail(message):
    """Stops the generator with a message instead of a traceback (bad table data)."""
    raise SystemExit(message)


def render(family, value):
    """The file text: the value with the generator's name first, indent 1, UTF-8 as is."""
    return json.dumps({"generated_by": f"tools/scenegen/{family}.py", **value}, indent=1,
                      ensure_ascii=False) + "\n"


def claims():
    """{path: (family, text)} for every file every family writes."""
    out = {}
    for family in FAMILIES:
        for path, value in importlib.import_module(family).files().items():
            if path in out:
                fail(f"{path.relative_to(ROOT)} is written by both {out[path][0]}.py and {family}.py")
            out[path] = (family, render(family, value))
    return out


def main(families, argv=None):
    """Writes (or with --check, compares) the files of `families`; either way, names the files under
    data/scenes and data/templates that no generator writes."""
    argv = sys.argv[1:] if argv is None else argv
    if argv not in ([], ["--check"]):
        print(f"usage: {pathlib.Path(sys.argv[0]).name} [--check]", file=sys.stderr)
        return 2
    check = argv == ["--check"]
    owned = claims()
    status = 0
    for path, (family, content) in owned.items():
        if family not in families:
            continue
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == content:
            continue
        if check:
            print(f"{path.relative_to(ROOT)}: differs from what tools/scenegen/{family}.py writes (run it)",
                  file=sys.stderr)
            status = 1
        else:
            path.write_text(content, encoding="utf-8")
            print(f"wrote {path.relative_to(ROOT)}")
    for folder in ("scenes", "templates"):
        for path in sorted((DATA / folder).glob("*")):
            if path not in owned:
                print(f"{path.relative_to(ROOT)}: written by no generator in tools/scenegen (hand-kept scenes are "
                      f"for test fixtures)", file=sys.stderr)
                status = 1
    return status
