"""The pictures of the chapters: SVG drawn in ink on rice paper, the helpers every chapter's art
draws with, and the registry that maps a kind of picture to the function that draws it."""
import json
import math
import os


class Registry:
    """Kinds of picture of one sort (map objects, items, pages, hints) -> the function drawing
    each. A chapter's art registers its kinds with @REGISTRY.kind("name", ...); a kind without a
    function draws with the fallback, when there is one."""

    def __init__(self, what):
        self.what = what
        self.kinds = {}
        self.fallback_function = None

    def kind(self, *names):
        def register(function):
            for name in names:
                assert name not in self.kinds, (self.what, name)
                self.kinds[name] = function
            return function
        return register

    def fallback(self, function):
        self.fallback_function = function
        return function

    def draw(self, kind, *args):
        function = self.kinds.get(kind, self.fallback_function)
        if function is None:
            raise KeyError("no %s picture of kind %r" % (self.what, kind))
        return function(kind, *args)


# Ink, soot, paper, red, candle light, wood and stone.
INK, SOOT, PAPER, PAPER_DARK, RED, CANDLE, WOOD, STONE = (
    "#17140f", "#2b2620", "#d8ccb0", "#a89878", "#8e2b22", "#e8b860", "#5a4630", "#6e6a62")
BG_PPU = 50  # backgrounds are drawn at half resolution: 50 px per world unit
LAMPLIT = "#f0d8a0"  # the lantern's light caught on an edge


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '%s\n</svg>\n' % (w, h, w, h, body))


def write(assets, atlas, name, text, side=None):
    """assets/SpriteAtlas/<atlas>/<name>.svg, with its side file of atlas settings when given."""
    folder = os.path.join(assets, "SpriteAtlas", atlas)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "%s.svg" % name), "w", encoding="utf-8") as f:
        f.write(text)
    if side:
        with open(os.path.join(folder, "%s.json" % name), "w", encoding="utf-8") as f:
            f.write(json.dumps(side) + "\n")


def grain(rnd, w, h, count, colour=INK, opacity=0.08, size=2.0):
    """Scattered flecks and short fibres: the coarse paper under the ink."""
    out = []
    for _ in range(count):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        if rnd.random() < 0.5:
            out.append('<circle cx="%.1f" cy="%.1f" r="%.1f"/>' % (x, y, rnd.uniform(0.4, size)))
        else:
            a = rnd.uniform(0, math.pi)
            l = rnd.uniform(2, 6 * size)
            out.append('<path d="M%.1f %.1f l%.1f %.1f" stroke-width="%.1f"/>'
                       % (x, y, l * math.cos(a), l * math.sin(a), rnd.uniform(0.5, 1.2)))
    return ('<g fill="%s" stroke="%s" opacity="%.2f" stroke-linecap="round">%s</g>'
            % (colour, colour, opacity, "".join(out)))


def brush(rnd, points, width, colour=INK, opacity=0.9):
    """An uneven brush stroke through the points: a ribbon whose width swells and thins."""
    left, right = [], []
    n = len(points)
    for i, (x, y) in enumerate(points):
        x2, y2 = points[min(i + 1, n - 1)]
        x1, y1 = points[max(i - 1, 0)]
        dx, dy = x2 - x1, y2 - y1
        d = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / d, dx / d
        t = i / max(n - 1, 1)
        wv = width * (0.35 + math.sin(math.pi * t) * 0.65) * rnd.uniform(0.8, 1.15) / 2
        left.append((x + nx * wv, y + ny * wv))
        right.append((x - nx * wv, y - ny * wv))
    pts = left + right[::-1]
    d = "M" + " L".join("%.1f %.1f" % p for p in pts) + " Z"
    return '<path d="%s" fill="%s" opacity="%.2f"/>' % (d, colour, opacity)


def line(rnd, x1, y1, x2, y2, width, colour=INK, opacity=0.85, wobble=1.5, steps=6):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        pts.append((x1 + (x2 - x1) * t + rnd.uniform(-wobble, wobble),
                    y1 + (y2 - y1) * t + rnd.uniform(-wobble, wobble)))
    return brush(rnd, pts, width, colour, opacity)


def box(rnd, x, y, w, h, fill, ink=INK, width=4, opacity=1.0):
    """A filled shape with a rough ink outline."""
    body = '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s" opacity="%.2f"/>' % (
        x, y, w, h, fill, opacity)
    for a, b in [((x, y), (x + w, y)), ((x + w, y), (x + w, y + h)), ((x + w, y + h), (x, y + h)),
                 ((x, y + h), (x, y))]:
        body += line(rnd, a[0], a[1], b[0], b[1], width, ink, 0.9, wobble=width * 0.3)
    return body


def ellipse(cx, cy, rx, ry, fill, opacity=1.0, stroke=None, sw=0):
    s = ' stroke="%s" stroke-width="%.1f"' % (stroke, sw) if stroke else ""
    return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="%.2f"%s/>' % (
        cx, cy, rx, ry, fill, opacity, s)


def glow(cx, cy, r, colour=CANDLE, opacity=0.6, gid="g"):
    return ('<defs><radialGradient id="%s"><stop offset="0%%" stop-color="%s" stop-opacity="%.2f"/>'
            '<stop offset="100%%" stop-color="%s" stop-opacity="0"/></radialGradient></defs>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%s)"/>' % (
                gid, colour, opacity, colour, cx, cy, r, gid))


def catch_light(rnd, x1, y1, x2, y2, width=3.0):
    """The lantern's light caught along an edge: what makes a thing the story needs stand out
    from its background in the dark (the content checker measures it)."""
    return line(rnd, x1, y1, x2, y2, width, LAMPLIT, 0.9, wobble=0.6, steps=4)


def glint(cx, cy, r=4.0):
    return '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#fff4d0" opacity="0.95"/>' % (cx, cy, r)
