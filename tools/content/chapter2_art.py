"""Chapter 2's pictures, drawn as SVG in ink on rice paper like chapter 1's: map backgrounds in
three layers (far, middle, near), map objects, items, close-up pages and hint pictures. Called by
chapter2.py; the same input always draws the same pictures (the grain comes from seeded
generators). Usable objects carry a pale rim and a faint halo, so that they stand out under the
night lights as well as by lamplight."""
import math
import random

from chapter1_art import OBJECTS as CHAPTER1_OBJECTS, figure, lantern
from lantern.art import (BG_PPU, CANDLE, INK, PAPER, RED, SOOT, STONE, WOOD, Registry, box, brush,
                         catch_light, ellipse, glint, glow, grain, line, svg, write)

OBJECTS = Registry("map object")
ITEMS = Registry("item")
PAGES = Registry("page")
HINTS = Registry("puzzle hint")

RIM = "#f4e6bc"
# The carp of the stage curtain, head (on the left) to tail, as puzzle 25 wants its pieces: the
# tilt of each of the first six pieces in degrees as the game counts them (negative turns
# clockwise: the head's nose goes up, a plate leans towards the tail) and the tail turned over.
CARP_TILTS = [-15, 15, 0, 15, 0, 15]
CARP_TAIL_FLIPPED = True
# The bills of the three tables and the values of the two dishes (puzzle 16).
DISH_FISH, DISH_SMALL = 50, 20
BILLS = [("一桌", "二百三", 230, 3, 4), ("二桌", "一百八", 180, 2, 4), ("头桌", "二百一", 210, 3, 3)]
for _name, _words, _total, _fish, _small in BILLS:
    assert _fish * DISH_FISH + _small * DISH_SMALL == _total, _name


# Brush digits, drawn as strokes (the pictures carry no text): the segments of each digit on a
# cell one unit wide and two high.
SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
            "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg"}
ENDS = {"a": (0, 0, 1, 0), "b": (1, 0, 1, 1), "c": (1, 1, 1, 2), "d": (0, 2, 1, 2),
        "e": (0, 1, 0, 2), "f": (0, 0, 0, 1), "g": (0, 1, 1, 1)}


def digits(rnd, x, y, number, size, colour=INK):
    """The number in brush digits, its top left at (x, y), each digit `size` wide."""
    b = ""
    for i, d in enumerate(str(number)):
        left = x + i * size * 1.6
        for seg in SEGMENTS[d]:
            x1, y1, x2, y2 = ENDS[seg]
            b += line(rnd, left + x1 * size, y + y1 * size, left + x2 * size, y + y2 * size,
                      size * 0.22, colour, 0.95, wobble=size * 0.04, steps=3)
    return b


def halo(W, H, gid):
    """The pale light behind a usable object, fading out before the picture's edges, so that the
    object stands out by night and by day."""
    return ('<defs><radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="%s" stop-opacity="0.45"/>'
            '<stop offset="0.6" stop-color="%s" stop-opacity="0.2"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient></defs>'
            '<rect width="%d" height="%d" fill="url(#%s)"/>' % (gid, RIM, RIM, RIM, W, H, gid))


# ------------------------------------------------------------------ map objects
@OBJECTS.kind("curtain")
def _curtain(kind, W, H, rnd):
    b = box(rnd, 8, 8, W - 16, H - 16, "#7a2a22", width=6)
    for i in range(1, 6):
        b += line(rnd, i * W / 6, 12, i * W / 6 + rnd.uniform(-8, 8), H - 12, 5, "#5a1a16", 0.7)
    b += carp(rnd, W / 2, H * 0.5, W * 0.1, "#e8a040")
    b += line(rnd, 8, 14, W - 8, 14, 14, "#c89a48", 0.9, steps=10)
    return b


def carp(rnd, cx, cy, seg, colour, tilts=CARP_TILTS, flipped=CARP_TAIL_FLIPPED, bare=False):
    """The jointed carp: seven pieces, the head on the left, each tilted about its own middle."""
    b = ""
    x0 = cx - seg * 3.4
    for i in range(7):
        x = x0 + i * seg * 1.12
        tilt = tilts[i] if i < 6 else 0
        g = ""
        if i == 0:
            g += ('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z" '
                  'fill="%s" stroke="%s" stroke-width="3"/>' % (
                      x - seg * 0.6, cy, x - seg * 0.2, cy - seg * 0.75, x + seg * 0.5,
                      cy - seg * 0.6, x + seg * 0.5, cy + seg * 0.6, x - seg * 0.2,
                      cy + seg * 0.75, x - seg * 0.6, cy, colour, INK))
            g += ellipse(x - seg * 0.1, cy - seg * 0.2, seg * 0.12, seg * 0.12, INK)
        elif i < 6:
            # A tall jointed plate with a stripe down its middle, so that its tilt shows.
            h = seg * (0.95 - abs(i - 2) * 0.08)
            g += ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s" '
                  'stroke="%s" stroke-width="3"/>' % (x - seg * 0.42, cy - h, seg * 0.84, h * 2,
                                                     seg * 0.3, colour, INK))
            g += '<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="3"/>' % (
                x, cy - h * 0.85, x, cy + h * 0.85, INK)
            g += ellipse(x, cy - h * 0.9, seg * 0.1, seg * 0.1, RED)
        else:
            sx = -1 if flipped else 1
            g += ('<g transform="translate(%.1f %.1f) scale(%d 1)"><path d="M%.1f 0 L%.1f %.1f '
                  'Q%.1f 0 %.1f %.1f Z" fill="%s" stroke="%s" stroke-width="3"/>'
                  '<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="3"/></g>' % (
                      x, cy, sx, -seg * 0.5, seg * 0.7, -seg * 0.8, seg * 0.3, seg * 0.7,
                      seg * 0.8, colour, INK, seg * 0.2, -seg * 0.55, seg * 0.55, -seg * 0.75, INK))
        if not bare:
            # The picture's y runs down: a turn the game counts clockwise is a positive one here.
            b += '<g transform="rotate(%d %.1f %.1f)">%s</g>' % (-tilt, x, cy, g)
        else:
            b += g
    return b


@OBJECTS.kind("bill")
def _bill(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H - 12, "#c8342a", width=4)
    for i in range(3):
        b += line(rnd, W * 0.3, H * (0.3 + i * 0.2), W * 0.7, H * (0.3 + i * 0.2), 4, "#f0d080", 0.9)
    return b


@OBJECTS.kind("head_guests")
def _head_guests(kind, W, H, rnd):
    b = figure(rnd, W * 0.3, H - 4, H * 0.8, "#2a3a4a")
    b += figure(rnd, W * 0.72, H - 4, H * 0.84, "#3a3026")
    b += ellipse(W * 0.5, H * 0.45, 10, 6, "#d0b070", 1, INK, 2)
    return b


@OBJECTS.kind("dishes_served")
def _dishes_served(kind, W, H, rnd):
    b = ""
    for i in range(6):
        cx = W * (0.1 + i * 0.16)
        b += ellipse(cx, H * 0.6, W * 0.07, H * 0.25, "#e8e0cc", 1, INK, 3)
        b += ellipse(cx, H * 0.5, W * 0.045, H * 0.16, "#c07a3a" if i % 2 else "#7a9a50", 0.9)
    return b


@OBJECTS.kind("lighter")
def _lighter(kind, W, H, rnd):
    b = box(rnd, W * 0.2, H * 0.15, W * 0.6, H * 0.75, "#b8b8b0", width=3)
    b += box(rnd, W * 0.28, H * 0.45, W * 0.44, H * 0.3, RED, width=2)
    return b


@OBJECTS.kind("lantern_string")
def _lantern_string(kind, W, H, rnd):
    b = '<path d="M0 %.1f Q%.1f %.1f %d %.1f" fill="none" stroke="%s" stroke-width="4"/>' % (
        H * 0.15, W / 2, H * 0.45, W, H * 0.15, INK)
    for i in range(5):
        x = W * (0.1 + i * 0.2)
        y = H * 0.15 + math.sin(math.pi * (0.1 + i * 0.2)) * H * 0.3
        b += lantern(rnd, x, y + H * 0.28, H * 0.2, lit=True, paper="#d84a30")
    return b


@OBJECTS.kind("liushen_apron")
def _liushen(kind, W, H, rnd):
    b = figure(rnd, W / 2, H - 4, H * 0.92, "#6a3a40")
    b += box(rnd, W * 0.3, H * 0.42, W * 0.4, H * 0.3, "#d8d0bc", width=3)
    b += ellipse(W * 0.5, H * 0.4, W * 0.34, H * 0.05, "#e8e0cc", 1, INK, 3)
    return b


@OBJECTS.kind("menu_board")
def _menu_board(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H - 12, "#b8302a", width=6)
    b += digits(rnd, W * 0.3, H * 0.12, 50, W * 0.12, "#f0d890")
    for i in range(4):
        b += line(rnd, W * 0.2, H * (0.35 + i * 0.15), W * 0.8, H * (0.35 + i * 0.15), 6, "#f0d890", 0.8)
    return b


@OBJECTS.kind("carp_lantern", "carp_lantern_open")
def _carp_lantern(kind, W, H, rnd):
    b = ""
    for x in (W * 0.3, W * 0.7):
        b += line(rnd, x, 0, x, H * 0.3, 3, INK)
    if kind == "carp_lantern_open":
        b += glow(W / 2, H * 0.6, W * 0.35, CANDLE, 0.5, "cl")
        b += carp(rnd, W / 2, H * 0.6, W * 0.1, "#e8a040")
    else:
        b += carp(rnd, W / 2, H * 0.6, W * 0.1, "#d89040", tilts=[0, 0, 0, 0, 15, -15],
                  flipped=False)
    return b


@OBJECTS.kind("big_stove")
def _big_stove(kind, W, H, rnd):
    b = box(rnd, 6, H * 0.3, W - 12, H * 0.68, "#8a7a62", width=6)
    for i in range(3):
        cx = W * (0.2 + i * 0.3)
        b += ellipse(cx, H * 0.3, W * 0.12, H * 0.07, "#2a2420", 1, INK, 4)
        b += glow(cx, H * 0.85, W * 0.1, "#e07030", 0.7, "st%d" % i)
    return b


@OBJECTS.kind("shop_shut")
def _shop_shut(kind, W, H, rnd):
    b = box(rnd, 6, H * 0.2, W - 12, H * 0.78, "#5a4a38", width=5)
    for i in range(6):
        b += line(rnd, 16 + i * (W - 32) / 5, H * 0.3, 16 + i * (W - 32) / 5, H * 0.95, 4, SOOT)
    b += box(rnd, W * 0.4, H * 0.4, W * 0.2, H * 0.2, RED, width=3)
    b += lantern(rnd, W * 0.12, H * 0.3, H * 0.07, lit=True)
    return b


@OBJECTS.kind("phone_booth_night")
def _phone_booth(kind, W, H, rnd):
    b = box(rnd, 8, 8, W - 16, H - 12, "#8a2a22", width=6)
    b += box(rnd, 22, H * 0.2, W - 44, H * 0.4, "#101420", width=4)
    b += line(rnd, W * 0.5, H * 0.6, W * 0.55, H * 0.95, 3, "#c0b090", 0.8)
    return b


@OBJECTS.kind("well_night")
def _well(kind, W, H, rnd):
    b = ellipse(W / 2, H * 0.45, W * 0.45, H * 0.14, "#7e7a70", 1, INK, 5)
    b += box(rnd, W * 0.05, H * 0.45, W * 0.9, H * 0.5, STONE, width=5)
    b += ellipse(W / 2, H * 0.4, W * 0.36, H * 0.08, "#3e5a68", 1, INK, 3)
    b += box(rnd, W * 0.7, H * 0.15, W * 0.2, H * 0.25, WOOD, width=3)
    return b


@OBJECTS.kind("coal_heap")
def _coal(kind, W, H, rnd):
    b = ""
    for _ in range(14):
        b += ellipse(rnd.uniform(W * 0.15, W * 0.85), rnd.uniform(H * 0.4, H * 0.85),
                     rnd.uniform(10, 22), rnd.uniform(8, 14), "#1a1816", 1, "#5a5650", 2)
    # coal shines where the lantern's light falls on it
    for _ in range(6):
        b += glint(rnd.uniform(W * 0.2, W * 0.8), rnd.uniform(H * 0.4, H * 0.8), rnd.uniform(2.5, 4))
    b += catch_light(rnd, W * 0.2, H * 0.42, W * 0.8, H * 0.4, 3)
    return b


@OBJECTS.kind("back_gate", "back_gate_open")
def _back_gate(kind, W, H, rnd):
    b = box(rnd, 4, 4, W - 8, H - 8, "#3a2e24", width=6)
    if kind == "back_gate_open":
        b += box(rnd, W * 0.15, H * 0.1, W * 0.7, H * 0.88, "#10141c", width=3)
    else:
        b += box(rnd, W * 0.15, H * 0.1, W * 0.7, H * 0.88, WOOD, width=4)
        b += line(rnd, W * 0.1, H * 0.5, W * 0.9, H * 0.5, 10, SOOT)
    return b


@OBJECTS.kind("home_stove", "home_stove_cold")
def _home_stove(kind, W, H, rnd):
    b = box(rnd, 6, H * 0.3, W - 12, H * 0.68, "#9a8a6e", width=6)
    b += ellipse(W * 0.5, H * 0.3, W * 0.22, H * 0.07, "#2a2420", 1, INK, 4)
    b += box(rnd, W * 0.35, H * 0.6, W * 0.3, H * 0.3, "#1a1410", width=4)
    b += ellipse(W * 0.5, H * 0.2, W * 0.14, H * 0.12, "#b07a40", 1, INK, 4)
    if kind == "home_stove_cold":
        b += glow(W * 0.5, H * 0.75, W * 0.15, "#e07030", 0.5, "hs")
    return b


@OBJECTS.kind("kitchen_window", "window_rain")
def _window(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H - 12, "#141a26", width=7)
    b += line(rnd, W / 2, 8, W / 2, H - 8, 5, WOOD)
    b += line(rnd, 8, H / 2, W - 8, H / 2, 5, WOOD)
    for _ in range(12 if kind == "window_rain" else 4):
        x = rnd.uniform(14, W - 14)
        y = rnd.uniform(14, H - 30)
        b += line(rnd, x, y, x - 3, y + 18, 2, "#8aa0b8", 0.6, wobble=0.5, steps=2)
    return b


@OBJECTS.kind("grandpa_chair", "grandpa_pointing", "grandpa_still")
def _grandpa(kind, W, H, rnd):
    b = box(rnd, W * 0.12, H * 0.45, W * 0.76, H * 0.53, "#8a6a40", width=5)
    b += box(rnd, W * 0.14, H * 0.08, W * 0.14, H * 0.7, "#8a6a40", width=4)
    b += figure(rnd, W * 0.5, H * 0.9, H * 0.82, "#5a5a62", hunched=kind == "grandpa_chair")
    if kind == "grandpa_pointing":
        b += line(rnd, W * 0.55, H * 0.48, W * 0.98, H * 0.3, 9, "#c9b89a")
        b += ellipse(W * 0.38, H * 0.62, 10, 10, "#c8a860", 1, INK, 2)
    return b


@OBJECTS.kind("torches_far")
def _torches(kind, W, H, rnd):
    b = ""
    for i in range(7):
        x, y = W * (0.1 + i * 0.13), H * (0.7 - i * 0.07)
        b += glow(x, y, 26, "#f09040", 0.8, "tf%d" % i)
        b += ellipse(x, y, 5, 7, "#ffd080", 1)
    return b


@OBJECTS.kind("door_lantern_142")
def _door_lantern(kind, W, H, rnd):
    b = box(rnd, W * 0.2, H * 0.3, W * 0.6, H * 0.68, "#3a3026", width=5)
    b += line(rnd, W * 0.5, 0, W * 0.5, H * 0.08, 3, INK)
    b += lantern(rnd, W * 0.5, H * 0.18, H * 0.1, lit=True, mark=True)
    return b


@OBJECTS.kind("carved_stone")
def _carved_stone(kind, W, H, rnd):
    b = ellipse(W / 2, H * 0.6, W * 0.45, H * 0.38, STONE, 1, INK, 5)
    b += line(rnd, W * 0.35, H * 0.45, W * 0.65, H * 0.45, 6, INK)
    b += line(rnd, W * 0.5, H * 0.35, W * 0.5, H * 0.8, 6, INK)
    b += line(rnd, W * 0.38, H * 0.68, W * 0.62, H * 0.68, 5, INK)
    return b


@OBJECTS.kind("society_board")
def _society_board(kind, W, H, rnd):
    b = box(rnd, 8, 8, W - 16, H - 16, "#6a4a2c", width=5)
    b += line(rnd, W * 0.2, H * 0.22, W * 0.8, H * 0.22, 9, RED)
    for i in range(5):
        b += line(rnd, W * 0.2, H * (0.42 + i * 0.1), W * (0.5 + 0.06 * (i % 3)), H * (0.42 + i * 0.1),
                  4, "#e8dcc0", 0.8)
    return b


@OBJECTS.kind("lanterns_new")
def _lanterns_new(kind, W, H, rnd):
    b = line(rnd, 0, 10, W, 10, 5, INK)
    for i in range(5):
        b += lantern(rnd, W * (0.1 + i * 0.2), H * 0.55, H * 0.25, lit=True)
    return b


@OBJECTS.kind("carved_door")
def _carved_door(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H - 12, "#4a3222", width=7)
    cell = (W - 60) / 4
    for r in range(4):
        for c in range(4):
            b += box(rnd, 30 + c * cell, H * 0.2 + r * cell, cell - 6, cell - 6, "#6a4a30", width=3)
    b += ellipse(W / 2, H * 0.2 + 2 * cell - 3, cell * 0.3, cell * 0.3, "#20160e", 1, "#c8a060", 3)
    return b


@OBJECTS.kind("burnt_lantern")
def _burnt_lantern(kind, W, H, rnd):
    b = ""
    for k in (-0.35, 0, 0.35):
        b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="4"/>' % (
            W / 2, H * 0.15, W / 2 + k * W, H * 0.5, W / 2, H * 0.85, INK)
    b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#d8ccb0" opacity="0.8"/>' % (
        W * 0.35, H * 0.55, W * 0.55, H * 0.5, W * 0.45, H * 0.7)
    b += line(rnd, W * 0.4, H * 0.58, W * 0.52, H * 0.58, 3, INK)
    b += line(rnd, W * 0.46, H * 0.54, W * 0.46, H * 0.68, 3, INK)
    return b


@OBJECTS.kind("straw_mat")
def _straw_mat(kind, W, H, rnd):
    b = box(rnd, 6, H * 0.3, W - 12, H * 0.6, "#b0985a", width=4)
    for i in range(12):
        b += line(rnd, 12 + i * (W - 24) / 11, H * 0.32, 12 + i * (W - 24) / 11, H * 0.88, 2, "#7a6a3a", 0.7)
    b += box(rnd, W * 0.7, H * 0.05, W * 0.08, H * 0.7, "#b02a22", width=3)
    return b


@OBJECTS.kind("candle_stand")
def _candle(kind, W, H, rnd):
    b = glow(W / 2, H * 0.18, W * 0.5, CANDLE, 0.8, "cs")
    b += box(rnd, W * 0.38, H * 0.25, W * 0.24, H * 0.5, "#e8e0c8", width=3)
    b += ellipse(W / 2, H * 0.18, W * 0.08, H * 0.06, "#ffd070", 1)
    b += box(rnd, W * 0.2, H * 0.75, W * 0.6, H * 0.22, WOOD, width=3)
    return b


@OBJECTS.kind("scroll")
def _scroll(kind, W, H, rnd):
    b = box(rnd, 10, 20, W - 20, H - 40, "#d8ccb0", width=5)
    b += line(rnd, 0, 18, W, 18, 14, WOOD) + line(rnd, 0, H - 18, W, H - 18, 14, WOOD)
    for r in range(3):
        y = 50 + r * (H - 100) / 3
        b += box(rnd, 24, y, W - 48, (H - 100) / 3 - 10, "#c8bca0", width=2)
    b += brush(rnd, [(30, 90), (80, 80), (130, 95), (W - 30, 85)], 14, "#4a6a80", 0.7)
    b += ellipse(W / 2, H * 0.47, 18, 22, INK, 0.9)
    for side in (-1, 1):
        for k in range(4):
            b += line(rnd, W / 2, H * 0.47, W / 2 + side * 60, H * 0.47 + (k - 1.5) * 24, 4, INK)
    return b


@OBJECTS.fallback
def _fallback(kind, W, H, rnd):
    """The kinds chapter 1 draws already (its doors) are drawn as chapter 1 draws them."""
    return CHAPTER1_OBJECTS.draw(kind, W, H, rnd)


def draw_object(kind, w, h, seed, usable=False):
    """One map object of `kind`, w x h world units (100 px each); a usable one carries the rim
    and the halo."""
    W, H = int(round(w * 100)), int(round(h * 100))
    rnd = random.Random(seed)
    body = OBJECTS.draw(kind, W, H, rnd)
    if usable:
        body = halo(W, H, "h%d" % seed) + body
    return svg(W, H, body)


# ------------------------------------------------------------------ items
ITEM_KIND = {33: "dishes", 34: "fish", 24: "lighter", 25: "kettle", 26: "kettle_full",
             23: "coal", 31: "mirror"}


@ITEMS.kind("dishes")
def _item_dishes(kind, rnd):
    b = ""
    for i, (x, y) in enumerate(((44, 76), (84, 76), (64, 50))):
        b += ellipse(x, y, 24, 12, "#e8e0cc", 1, INK, 3)
        b += ellipse(x, y - 3, 14, 6, "#7a9a50" if i % 2 else "#c07a3a", 1)
    return b


@ITEMS.kind("fish")
def _item_fish(kind, rnd):
    b = ellipse(64, 76, 52, 20, "#e8e0cc", 1, INK, 3)
    b += ('<path d="M24 72 Q60 44 96 70 L112 58 L112 86 L96 74 Q60 98 24 72 Z" fill="#d07a3a" '
          'stroke="%s" stroke-width="3"/>' % INK)
    b += ellipse(38, 68, 4, 4, INK)
    return b


@ITEMS.kind("lighter")
def _item_lighter(kind, rnd):
    return box(rnd, 44, 30, 40, 70, "#b8b8b0", width=3) + box(rnd, 50, 56, 28, 26, RED, width=2)


@ITEMS.kind("kettle", "kettle_full")
def _item_kettle(kind, rnd):
    b = ellipse(64, 78, 40, 30, "#b07a40", 1, INK, 4)
    b += '<path d="M96 70 L118 50" stroke="%s" stroke-width="10"/>' % INK
    b += '<path d="M36 50 Q64 16 92 50" fill="none" stroke="%s" stroke-width="6"/>' % INK
    if kind == "kettle_full":
        b += ellipse(64, 56, 22, 6, "#6a9ac0", 1, INK, 2)
    return b


@ITEMS.kind("coal")
def _item_coal(kind, rnd):
    b = ""
    for x, y, r in ((48, 74, 22), (80, 70, 20), (64, 48, 18)):
        b += ellipse(x, y, r, r * 0.8, "#1a1816", 1, "#6a6660", 3)
    return b


@ITEMS.kind("mirror")
def _item_mirror(kind, rnd):
    b = ellipse(64, 64, 44, 44, "#b89a52", 1, INK, 5)
    b += ellipse(64, 64, 34, 34, "#8a7038", 1, INK, 2)
    for r in range(4):
        for c in range(4):
            b += '<rect x="%d" y="%d" width="14" height="14" fill="none" stroke="%s" stroke-width="2"/>' % (
                36 + c * 14, 36 + r * 14, INK)
    return b


def draw_item(kind, seed):
    rnd = random.Random(seed)
    return svg(128, 128, ellipse(64, 64, 58, 58, "#2a241e", 0.55) + ITEMS.draw(kind, rnd))


# ------------------------------------------------------------------ backgrounds
BACKGROUNDS = {30: "stage", 31: "shed", 32: "lane", 33: "yard", 34: "kitchen", 35: "room",
               36: "hillpath", 41: "backhall", 42: "chamber"}
OUTDOOR = {"stage", "lane", "yard", "hillpath"}


def far_layer(rnd, kind, W, floor):
    """The far layer: mountains under a night sky outdoors, a back wall inside."""
    b = ""
    if kind in OUTDOOR:
        b += '<rect width="%d" height="%.1f" fill="#4a4c58"/>' % (W, floor)
        b += ellipse(W * 0.8, floor * 0.18, 34, 34, "#e8e0c0", 0.85)
        for tone, base, amp in (("#3a3c46", 0.5, 0.35), ("#2e3038", 0.62, 0.2)):
            pts, x = ["0 %.1f" % (floor * base)], 0
            while x < W:
                x += rnd.uniform(70, 180)
                pts.append("%.1f %.1f" % (x, floor * (base - amp * rnd.random())))
            b += '<path d="M%s L%d %.1f L0 %.1f Z" fill="%s"/>' % (" L".join(pts), W, floor, floor, tone)
        if kind == "hillpath":
            for _ in range(int(W / 6)):
                x, y = rnd.uniform(0, W), rnd.uniform(0, floor)
                b += line(rnd, x, y, x - 8, y + 40, 2, "#9ab0c8", 0.35, wobble=0.3, steps=2)
    else:
        wall = {"shed": "#6a5440", "kitchen": "#5a4a38", "room": "#5e5040", "backhall": "#4a2e24",
                "chamber": "#6a5038"}[kind]
        b += '<rect width="%d" height="%.1f" fill="%s"/>' % (W, floor, wall)
        x = 0
        while x < W:
            b += line(rnd, x, 0, x, floor, 14, "#2a1e14", 0.85)
            x += rnd.uniform(180, 280)
        b += line(rnd, 0, 30, W, 30, 18, "#2a1e14", 0.9, steps=12)
    return b


def middle_layer(rnd, kind, W, floor):
    """The middle layer: the props that tell the place's story."""
    b = ""
    if kind == "stage":
        # The stage stands left of the three tables (at x -8, 0 and 8), the curtain at x -16.
        sx, sw = W * 0.05, W * 0.22
        b += box(rnd, sx, floor - 260, sw, 180, "#6a3a26", width=5)
        b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (
            sx - 30, floor - 260, sx + sw / 2, floor - 340, sx + sw + 30, floor - 260, SOOT)
        b += box(rnd, sx - 10, floor - 80, sw + 20, 80, "#4a2e20", width=4)
        for cx in (W * 0.32, W * 0.5, W * 0.68):
            b += box(rnd, cx - 55, floor - 50, 110, 16, "#5a3a22", width=3)
            b += line(rnd, cx - 45, floor - 36, cx - 45, floor, 6, INK)
            b += line(rnd, cx + 45, floor - 36, cx + 45, floor, 6, INK)
            for k in (-1, 1):
                b += figure(rnd, cx + k * 75, floor, 100, "#2a2a30")
    elif kind in ("lane", "yard"):
        x = rnd.uniform(30, 120)
        while x < W - 120:
            hw, hh = rnd.uniform(150, 240), rnd.uniform(120, 170)
            b += box(rnd, x, floor - hh, hw, hh, "#5a5448", width=3)
            b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (
                x - 14, floor - hh, x + hw / 2, floor - hh - 50, x + hw + 14, floor - hh, SOOT)
            b += box(rnd, x + hw * 0.4, floor - hh * 0.6, hw * 0.2, hh * 0.6, "#1a1612", width=2)
            b += lantern(rnd, x + hw * 0.3, floor - hh * 0.65, 9, lit=True)
            x += hw + rnd.uniform(160, 380)
    elif kind == "hillpath":
        x = rnd.uniform(0, 60)
        while x < W:
            th = rnd.uniform(140, 260)
            b += brush(rnd, [(x, floor), (x + rnd.uniform(-8, 8), floor - th * 0.6),
                             (x + rnd.uniform(-14, 14), floor - th)], 14, "#1e2220", 0.9)
            b += ellipse(x, floor - th, rnd.uniform(30, 60), rnd.uniform(20, 40), "#262e2a", 0.85)
            x += rnd.uniform(140, 300)
    elif kind == "shed":
        for i in range(int(W / 220)):
            cx = 120 + i * 220
            b += ellipse(cx, floor - 70, 70, 16, "#2a2420", 1, INK, 4)
            b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="#e8e0d0" stroke-width="10" opacity="0.18"/>' % (
                cx, floor - 90, cx + 30, floor - 200, cx - 10, floor - 300)
        b += line(rnd, 0, floor - 330, W, floor - 330, 20, "#2a1e14", 0.95, steps=14)
    elif kind in ("backhall", "chamber"):
        for i in range(int(W / 170)):
            x = 80 + i * 170 + rnd.uniform(-20, 20)
            b += lantern(rnd, x, 110, 11, lit=kind == "backhall" or i % 3 == 0, paper="#ece4d0")
        if kind == "chamber":
            b += spider_shadow(rnd, W * 0.55, floor * 0.35, 60)
    else:
        b += box(rnd, W * 0.1, floor - 120, 120, 120, WOOD, width=4)
        b += box(rnd, W * 0.75, floor - 180, 90, 180, "#4a3a2a", width=4)
    return b


def spider_shadow(rnd, cx, cy, r, colour="#4a382a"):
    """Eight legs on the wall, barely darker than it: a shadow, not a creature."""
    b = ""
    for side in (-1, 1):
        for k in range(4):
            a = -0.9 + k * 0.55
            b += brush(rnd, [(cx, cy), (cx + side * r * 1.1, cy + a * r * 0.9 - r * 0.4),
                             (cx + side * r * 2.0, cy + a * r * 1.3 + r * 0.5)], r * 0.16, colour)
    return b + ellipse(cx, cy, r * 0.55, r * 0.7, colour)


def near_layer(rnd, kind, W, H, floor):
    """The near layer: dark shapes along the bottom edge, closer than the player."""
    b = ""
    x = rnd.uniform(0, 200)
    while x < W:
        if kind in OUTDOOR:
            h = rnd.uniform(40, 90)
            b += brush(rnd, [(x, H), (x + rnd.uniform(-10, 10), H - h * 0.6), (x + rnd.uniform(-20, 20), H - h)],
                       18, "#0e0e0c", 0.85)
        else:
            b += box(rnd, x, H - rnd.uniform(30, 60), rnd.uniform(60, 140), 60, "#120e0a", width=2, opacity=0.85)
        x += rnd.uniform(260, 520)
    return b


def draw_background(m, kind, width_units, player_y):
    W, H = int(width_units * BG_PPU), int(10.8 * BG_PPU)
    floor = (5.4 - (player_y - 1.15)) * BG_PPU
    rnd = random.Random(m * 7919 + 2)
    b = far_layer(rnd, kind, W, floor)
    b += middle_layer(rnd, kind, W, floor)
    ground = "#3e3428" if kind in OUTDOOR else "#4a3c2c"
    b += '<rect y="%.1f" width="%d" height="%.1f" fill="%s"/>' % (floor, W, H - floor, ground)
    b += line(rnd, 0, floor, W, floor, 5, INK, 0.9, steps=max(6, int(W / 120)))
    b += near_layer(rnd, kind, W, H, floor)
    b += grain(rnd, W, H, int(W * 0.5), INK, 0.12, 1.6)
    b += grain(rnd, W, H, int(W * 0.2), "#fff6e0", 0.06, 1.2)
    b += ('<defs><linearGradient id="edge" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000" stop-opacity="0.45"/>'
          '<stop offset="0.25" stop-color="#000" stop-opacity="0"/><stop offset="0.8" stop-color="#000" stop-opacity="0"/>'
          '<stop offset="1" stop-color="#000" stop-opacity="0.5"/></linearGradient></defs>'
          '<rect width="%d" height="%d" fill="url(#edge)"/>' % (W, H))
    return svg(W, H, b)


# ------------------------------------------------------------------ pages
def paper(rnd, W, H, tone=PAPER):
    return ('<rect width="%d" height="%d" fill="%s"/>' % (W, H, tone) +
            grain(rnd, W, H, int(W * H / 900), INK, 0.1, 1.6))


@PAGES.kind(10)
def _page_menu(p, W, H, rnd):
    """The menu board: a whole fish 50, a small dish 20; the tables' bills 230, 180, 210 (the
    head table marked with a lantern)."""
    b = box(rnd, 200, 60, W - 400, H - 120, "#b8302a", width=8)
    gold = "#f4dc98"
    b += placed(draw_item("fish", 1), 330, 160, 120) + digits(rnd, 430, 125, DISH_FISH, 36, gold)
    b += placed(draw_item("dishes", 2), 660, 160, 120) + digits(rnd, 760, 125, DISH_SMALL, 36, gold)
    b += line(rnd, 240, 260, W - 240, 260, 6, gold, 0.7)
    for i, (_name, _words, total, _fish, _small) in enumerate(BILLS):
        y = 310 + i * 170
        b += box(rnd, 300, y, 150, 110, "#5a3a22", width=4)
        if i == 2:
            b += lantern(rnd, 375, y + 52, 26, lit=True)
        else:
            for k in range(i + 1):
                b += ellipse(345 + k * 60 - (i * 30), y + 55, 16, 16, gold)
        b += digits(rnd, 560, y + 5, total, 50, gold)
    return b


@PAGES.kind(11)
def _page_curtain(p, W, H, rnd):
    b = box(rnd, 60, 60, W - 120, H - 120, "#7a2a22", width=8)
    for i in range(1, 8):
        b += line(rnd, 60 + i * (W - 120) / 8, 70, 60 + i * (W - 120) / 8, H - 70, 6, "#5a1a16", 0.6)
    b += carp(rnd, W / 2, H / 2, 80, "#e8a040")
    return b


def draw_page(p):
    W, H = 1200, 900
    rnd = random.Random(p * 31)
    return svg(W, H, paper(rnd, W, H, "#2a241e") + PAGES.draw(p, W, H, rnd))


# ------------------------------------------------------------------ hints
def placed(body_svg, cx, cy, size):
    head = body_svg.split(">", 1)[0]
    w = float(head.split('width="')[1].split('"')[0])
    h = float(head.split('height="')[1].split('"')[0])
    s = size / max(w, h)
    inner = body_svg.split(">", 1)[1].rsplit("</svg>", 1)[0]
    return '<g transform="translate(%.1f %.1f) scale(%.3f)">%s</g>' % (cx - w * s / 2, cy - h * s / 2, s, inner)


def arrow(rnd, x1, y, x2):
    return (line(rnd, x1, y, x2, y, 10, RED, 0.9) +
            '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (x2, y - 22, x2 + 30, y, x2, y + 22, RED))


def obj(kind, w=1.6, h=1.6, seed=3):
    return draw_object(kind, w, h, seed)


def pictogram(rnd, left, right, W=960, H=540):
    """The things on the left go to the thing on the right."""
    b = paper(rnd, W, H, "#cfc2a4")
    size = min(260, 480 / len(left))
    for i, picture in enumerate(left):
        b += placed(picture, 60 + size / 2 + i * (size + 10), H / 2, size)
    b += arrow(rnd, 60 + len(left) * (size + 10) + 10, H / 2, 640)
    b += placed(right, 800, H / 2, 280)
    return b


STORY_PICTOS = [
    ([obj("liushen_apron", 1.2, 2.3)], draw_item("dishes", 1)),
    ([draw_item("dishes", 2)], obj("bill", 0.6, 0.55)),
    ([obj("liushen_apron", 1.2, 2.3)], obj("carp_lantern", 3.0, 1.2)),
    ([obj("curtain", 3.6, 3.4)], obj("carp_lantern", 3.0, 1.2)),
    ([obj("curtain", 3.6, 3.4)], draw_item("fish", 3)),
    ([draw_item("fish", 4), draw_item("dishes", 5)], obj("menu_board", 1.4, 1.8)),
    ([obj("dishes_served", 1.8, 0.45)], obj("liushen_apron", 1.2, 2.3)),
    ([draw_item("kettle_full", 6), draw_item("coal", 7), draw_item("lighter", 8)], obj("home_stove", 2.4, 1.6)),
    ([obj("kitchen_window", 1.8, 1.4)], obj("grandpa_pointing", 1.6, 2.0)),
    ([draw_item("mirror", 9)], obj("carved_door", 2.2, 3.2)),
    ([obj("burnt_lantern", 1.0, 1.3)], obj("scroll", 2.6, 3.6)),
]


def draw_story_tip(k, first):
    rnd = random.Random(1000 + k)
    left, right = STORY_PICTOS[k - first]
    return svg(960, 540, pictogram(rnd, left, right))


@HINTS.kind(16)
def _hint_tables(number, row, b, W, H, rnd):
    if row == 0:
        return pictogram(rnd, [draw_item("dishes", 1)], obj("bill", 0.6, 0.55))
    for i, (_name, _words, total, fish_n, small_n) in enumerate(BILLS):
        y = 110 + i * 150
        b += digits(rnd, 90, y - 30, total, 34, RED)
        for j in range(fish_n):
            b += placed(draw_item("fish", j), 380 + j * 90, y, 80)
        for j in range(small_n):
            b += placed(draw_item("dishes", j), 650 + j * 75, y, 66)
    return b


@HINTS.kind(25)
def _hint_carp(number, row, b, W, H, rnd):
    if row == 0:
        return pictogram(rnd, [obj("curtain", 3.6, 3.4)], obj("carp_lantern", 3.0, 1.2))
    return b + carp(rnd, W / 2, H / 2, 64, "#e8a040")


@HINTS.kind(17)
def _hint_kettle(number, row, b, W, H, rnd):
    steps = [draw_item("kettle", 1), obj("well_night", 1.8, 1.3), draw_item("coal", 2),
             draw_item("lighter", 3), draw_item("kettle_full", 4)]
    for i, picture in enumerate(steps):
        b += placed(picture, 110 + i * 185, H / 2, 140)
        if i < len(steps) - 1:
            b += arrow(rnd, 170 + i * 185, H / 2, 200 + i * 185)
    return b


@HINTS.kind(24)
def _hint_door(number, row, b, W, H, rnd):
    return pictogram(rnd, [draw_item("mirror", 1)], obj("carved_door", 2.2, 3.2))


@HINTS.kind(18)
def _hint_boards(number, row, b, W, H, rnd):
    cell = 70
    for r in range(5):
        for c in range(7):
            wall = r in (0, 4) or c in (0, 6)
            b += box(rnd, 235 + c * cell, 95 + r * cell, cell - 6, cell - 6,
                     SOOT if wall else "#e8dcc0", width=3)
    b += glow(235 + 5 * cell + 32, 95 + 2 * cell + 32, 40, CANDLE, 0.9, "t")
    b += lantern(rnd, 235 + 3 * cell + 32, 95 + 2 * cell + 36, 20)
    b += arrow(rnd, 235 + 3 * cell + 60, 95 + 2 * cell + 32, 235 + 4 * cell + 20)
    return b


def draw_puzzle_tip(k, number, row):
    W, H = 960, 540
    rnd = random.Random(2000 + k)
    return svg(W, H, HINTS.draw(number, row, paper(rnd, W, H, "#cfc2a4"), W, H, rnd))


def draw_all(assets, objects, usable, widths, first_story, story_tips, first_puzzle, puzzle_tips):
    for index, (kind, w, h) in objects.items():
        write(assets, "MapEvent", str(index), draw_object(kind, w, h, index, index in usable))
    for number, kind in ITEM_KIND.items():
        write(assets, "Item", str(number), draw_item(kind, number))
    for p in (10, 11):
        write(assets, "Page", str(p), draw_page(p))
    for k in range(first_story, first_story + len(story_tips)):
        write(assets, "Tips", str(k), draw_story_tip(k, first_story))
    rows = {}
    for k, (number, _cond, _caption) in enumerate(puzzle_tips, first_puzzle):
        rows[number] = rows.get(number, -1) + 1
        write(assets, "MiniGameTips", str(k), draw_puzzle_tip(k, number, rows[number]))
    for m, (width, y) in widths.items():
        write(assets, "Map", str(m), draw_background(m, BACKGROUNDS[m], width, y),
              side={"pixelsPerUnit": BG_PPU})
