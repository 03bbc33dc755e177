"""What the episodes' drawing scripts (content/QL_<n>/draw_art.py) share: a picture written as SVG
text, its gradients made on demand and each once, lit from the top left or the top right, and the
colour helpers. Each script adds its own shapes, in its own ink."""


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(v):
    return "#" + "".join(f"{max(0, min(255, int(round(x)))):02x}" for x in v)


def lighten(c, f):
    return _hex([x + (255 - x) * f for x in _rgb(c)])


def darken(c, f):
    return _hex([x * (1 - f) for x in _rgb(c)])


class SvgBase:
    """One picture: its body, its gradients (made on demand, each once) and its text."""

    def __init__(self, w, h, right_light=False):
        self.w, self.h, self.defs, self.body = w, h, [], []
        self.right = right_light
        self._grads = {}

    def grad(self, c1, c2, vertical=False):
        key = (c1, c2, vertical, self.right)
        if key not in self._grads:
            gid = f"g{len(self._grads)}"
            if vertical:
                x1, y1, x2, y2 = 0, 0, 0, 1
            elif self.right:
                x1, y1, x2, y2 = 1, 0, 0, 1
            else:
                x1, y1, x2, y2 = 0, 0, 1, 1
            self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" '
                             f'y2="{y2}"><stop offset="0" stop-color="{c1}"/>'
                             f'<stop offset="1" stop-color="{c2}"/></linearGradient>')
            self._grads[key] = gid
        return f"url(#{self._grads[key]})"

    def add(self, s):
        self.body.append(s)

    def shadow(self, x, y, w, h, op=0.35):
        """A soft floor shadow under a box, cast away from the light."""
        dx = -6 if self.right else 6
        self.add(f'<ellipse cx="{x + w / 2 + dx:.1f}" cy="{y + h:.1f}" rx="{w / 2:.1f}" '
                 f'ry="{max(3, h / 10):.1f}" fill="#000" opacity="{op}"/>')

    def end(self):
        self.add("</g>")

    def text(self):
        d = "".join(self.defs)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"><defs>{d}</defs>' + "".join(self.body) +
                "</svg>\n")
