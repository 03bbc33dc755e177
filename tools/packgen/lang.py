"""The small content language the generated packs are written in.

A `Pack` collects classes in the order they are defined (the pack's file keeps that order, so a
table that only moves code keeps its output byte for byte). `shape` is a drawn box, `deco` one that
takes no taps, `loc` a localized text, `place` a child placement, `rng` a state range.
"""
import json


def rng(a, b=None):
    """The state range a..b as the format writes it ("3-9"), or the single state a."""
    return a if b is None or a == b else f"{a}-{b}"


class Picture:
    """What a table passes in place of a fill colour for a class drawn by pictures: {state: name},
    each picture shown from its state (a number or a label) on. The art is
    content/<Module>/art/<Class>/<name>.svg, drawn at the class's size."""

    def __init__(self, by_state):
        self.by_state = {str(k): v for k, v in by_state.items()}


def picture(name="1", **more):
    """Picture("1") draws every state with art/<Class>/1.svg; more states by keyword or a dict:
    picture("dark", a2="lit") or picture({"1": "dark", "a2": "lit"})."""
    if isinstance(name, dict):
        return Picture(dict(name, **more))
    return Picture(dict({"1": name}, **more))


def place(name, klass, x=0, y=0, **kw):
    """A child placement of class `klass` at (x, y) of its parent."""
    p = {"name": name, "class": klass, "x": x, "y": y}
    p.update(kw)
    return p


class Pack:
    """The classes of one generated file."""

    def __init__(self):
        self.classes = []
        self._names = set()

    def cls(self, name, **kw):
        assert name not in self._names, name
        self._names.add(name)
        c = {"name": name}
        c.update(kw)
        self.classes.append(c)
        return name

    def get(self, name):
        return next(c for c in self.classes if c["name"] == name)

    def shape(self, name, w, h, fill, text=None, stroke=None, size=14, color="#1e1a14", bold=True,
              states=None, texts=None, **kw):
        """A drawn object: a box with its name written on it, or, when `fill` is a Picture, its
        pictures (no fill, outline or printed name)."""
        if isinstance(fill, Picture):
            c = {"size": [w, h], "pictures": fill.by_state, "showName": False,
                 "textStyle": {"size": size, "color": color, "bold": bold}}
            stroke = None
        else:
            c = {"size": [w, h], "fill": fill, "showName": False,
                 "textStyle": {"size": size, "color": color, "bold": bold}}
        if stroke:
            c["stroke"] = stroke
        if states:
            c["states"] = states
            c.setdefault("scripts", {})["1"] = "stop"
        if text is not None:
            c["texts"] = {"1": text}
        if texts:
            c["texts"] = texts
        c.update(kw)
        return self.cls(name, **c)

    def deco(self, name, w, h, fill, text=None, **kw):
        """Scenery that takes no taps."""
        return self.shape(name, w, h, fill, text, input="none", **kw)

    def loc(self, name, english, w, h, size=16, color="#ffffff", align="center", bold=False):
        """A localized text clip (one state per language)."""
        return self.cls(name, localized={"english": english}, size=[w, h],
                        textStyle={"size": size, "color": color, "align": align, "bold": bold})

    def stop_at_labels(self, name):
        """Each labelled state of the class stops the clip until code binds its own script."""
        c = self.get(name)
        for state, label in c.get("labels", {}).items():
            if state not in c["scripts"] and label not in c["scripts"]:
                c["scripts"][label] = "stop"

    def render(self, header, indent=None):
        """The file's text: the header comment lines, then the classes. One class a line by
        default (small diffs in review); `indent` writes the hand-written packs' layout."""
        lines = "".join(f"// {h}\n" for h in header.splitlines())
        if indent is None:
            body = "[\n" + ",\n".join(json.dumps(c, ensure_ascii=False)
                                      for c in self.classes) + "\n]\n"
        else:
            body = json.dumps(self.classes, ensure_ascii=False, indent=indent) + "\n"
        return lines + body
