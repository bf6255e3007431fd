"""Chapter 1's pictures, drawn as SVG in ink on rice paper: map backgrounds, map objects, items,
close-up pages and hint pictures. Called by chapter1.py; the same input always draws the same
pictures (the paper grain comes from a seeded generator)."""
import json
import math
import os
import random

from lantern.art import (BG_PPU, CANDLE, INK, PAPER, RED, SOOT, STONE, WOOD,
                         Registry, box, brush, catch_light, ellipse, glint, glow, grain, line, svg,
                         write)

OBJECTS = Registry("map object")
ITEMS = Registry("item")
PAGES = Registry("page")
HINTS = Registry("puzzle hint")


def lantern(rnd, cx, cy, r, lit=False, mark=False, paper="#ece4d0"):
    body = ""
    if lit:
        body += glow(cx, cy, r * 2.4, CANDLE, 0.55, "lg%d" % rnd.randrange(10 ** 6))
    body += line(rnd, cx, cy - r * 1.9, cx, cy - r * 1.05, max(2, r * 0.08), INK)
    body += ellipse(cx, cy, r * 0.85, r, "#f2d79a" if lit else paper, 0.95, INK, max(2, r * 0.07))
    for k in (-0.45, 0, 0.45):
        body += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="%.1f" opacity="0.5"/>' % (
            cx, cy - r, cx + k * r * 1.6, cy, cx, cy + r, INK, max(1, r * 0.04))
    body += box(rnd, cx - r * 0.35, cy - r * 1.12, r * 0.7, r * 0.18, SOOT, width=2)
    body += box(rnd, cx - r * 0.35, cy + r * 0.94, r * 0.7, r * 0.18, SOOT, width=2)
    if mark:
        for i in range(3):
            body += line(rnd, cx - r * 0.2, cy - r * 0.45 + i * r * 0.4, cx + r * 0.2,
                         cy - r * 0.45 + i * r * 0.4, max(2, r * 0.1), RED, 0.9)
    return body


def figure(rnd, cx, base, h, cloth=SOOT, child=False, hunched=False):
    """A person in ink, standing, seen from the side."""
    head = h * (0.16 if not child else 0.2)
    top = base - h
    lean = h * 0.08 if hunched else 0
    body = ellipse(cx + lean, top + head, head * 0.8, head, "#c9b89a", 1, INK, 3)
    body += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="%s" stroke="%s" stroke-width="4"/>' % (
        cx + lean - head * 0.9, top + head * 2.0, cx, top + head * 1.6, cx + lean + head * 0.9,
        top + head * 2.0, cx + head * 1.2, base - h * 0.32, cx, base - h * 0.28,
        cx - head * 1.2, base - h * 0.32, cloth, INK)
    body += line(rnd, cx - head * 0.4, base - h * 0.32, cx - head * 0.5, base, head * 0.5, INK)
    body += line(rnd, cx + head * 0.4, base - h * 0.32, cx + head * 0.5, base, head * 0.5, INK)
    body += ellipse(cx + lean - head * 0.3, top + head * 0.6, head * 0.85, head * 0.45, INK, 0.9)
    return body


# ------------------------------------------------------------------ map objects
@OBJECTS.kind("door", "door_back", "door_side", "door_inner", "door_front", "door_dark")
def _object_door(kind, W, H, rnd):
    b = ""
    fill = {"door_front": "#4a3a28", "door_dark": "#2a2420", "door_inner": "#5a4a36"}.get(kind, WOOD)
    b += box(rnd, 6, 6, W - 12, H - 8, fill, width=6)
    b += box(rnd, 18, 20, W - 36, H * 0.38, "#000000", width=3, opacity=0.18)
    b += box(rnd, 18, H * 0.5, W - 36, H * 0.42, "#000000", width=3, opacity=0.18)
    b += ellipse(W * 0.78, H * 0.52, 6, 6, "#b89a62", 1, INK, 2)
    if kind == "door_front":
        b += box(rnd, W * 0.3, H * 0.45, W * 0.4, 14, "#3a3430", width=3)
        b += ellipse(W * 0.5, H * 0.5, 10, 12, "#6e6a62", 1, INK, 3)
    if kind == "door_dark":
        b += ellipse(W / 2, H * 0.3, W * 0.2, W * 0.2, RED, 0.5)
    # the lamp's light along the jamb and the lintel, and on the knob
    b += catch_light(rnd, 10, 10, 10, H - 6, 4) + catch_light(rnd, 10, 10, W - 10, 10, 4)
    b += glint(W * 0.78 - 1, H * 0.52 - 1, 3)
    return b


@OBJECTS.kind("door_front_open", "door_inner_open", "small_door_open")
def _object_door_front_open(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, 6, W - 12, H - 8, "#0d0b09", width=6)
    b += '<path d="M%d %d L%d %d L%d %d L%d %d Z" fill="%s" stroke="%s" stroke-width="4"/>' % (
        6, 6, W * 0.28, 20, W * 0.28, H - 14, 6, H - 2, WOOD, INK)
    b += glow(W * 0.6, H * 0.6, W * 0.5, "#8ea0b0", 0.25, "dg")
    return b


@OBJECTS.kind("gate")
def _object_gate(kind, W, H, rnd):
    b = ""
    b += box(rnd, 8, H * 0.12, W - 16, H * 0.88 - 4, "#3a2e22", width=7)
    b += '<path d="M0 %.1f L%d %.1f L%d %.1f L%d %.1f Z" fill="%s" stroke="%s" stroke-width="5"/>' % (
        H * 0.16, W / 2, 4, W, H * 0.16, W / 2, H * 0.1, SOOT, INK)
    b += box(rnd, W * 0.22, H * 0.3, W * 0.56, H * 0.68, "#5a4630", width=5)
    b += lantern(rnd, W * 0.12, H * 0.3, W * 0.07)
    b += lantern(rnd, W * 0.88, H * 0.3, W * 0.07)
    return b


@OBJECTS.kind("matches", "candy")
def _object_matches(kind, W, H, rnd):
    b = ""
    colour = "#b8432e" if kind == "matches" else "#e9e2d0"
    b += box(rnd, W * 0.2, H * 0.45, W * 0.6, H * 0.35, colour, width=4)
    if kind == "matches":
        b += box(rnd, W * 0.3, H * 0.5, W * 0.4, H * 0.12, "#e2c890", width=2)
    else:
        b += '<path d="M%.1f %.1f h%.1f" stroke="#3a6ab0" stroke-width="6"/>' % (W * 0.25, H * 0.6, W * 0.5)
        b += ellipse(W * 0.2, H * 0.62, 10, 14, "#e9e2d0", 1, INK, 3)
        b += ellipse(W * 0.8, H * 0.62, 10, 14, "#e9e2d0", 1, INK, 3)
    b += glow(W / 2, H / 2, W * 0.45, "#fff0c0", 0.25, "sg")
    return b


@OBJECTS.kind("lamp", "lamp_lit")
def _object_lamp(kind, W, H, rnd):
    b = ""
    lit = kind == "lamp_lit"
    if lit:
        b += glow(W / 2, H * 0.4, W * 0.5, CANDLE, 0.7, "lamp")
    b += ellipse(W / 2, H * 0.78, W * 0.32, H * 0.14, "#6a5a40", 1, INK, 4)
    b += ellipse(W / 2, H * 0.45, W * 0.22, H * 0.26, "#c8d0c8" if not lit else "#f4dc9a", 0.7, INK, 4)
    b += box(rnd, W * 0.42, H * 0.14, W * 0.16, H * 0.08, SOOT, width=3)
    if lit:
        b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#ffd070"/>' % (
            W / 2, H * 0.3, W * 0.56, H * 0.45, W / 2, H * 0.55, W * 0.44, H * 0.45, W / 2, H * 0.3)
    return b


@OBJECTS.kind("calendar")
def _object_calendar(kind, W, H, rnd):
    b = ""
    b += box(rnd, 8, 8, W - 16, H - 16, "#e6dcc4", width=4)
    b += box(rnd, 8, 8, W - 16, H * 0.25, RED, width=4)
    for r in range(4):
        for c in range(4):
            b += '<rect x="%.1f" y="%.1f" width="10" height="7" fill="%s" opacity="0.6"/>' % (
                16 + c * (W - 40) / 4, H * 0.38 + r * 14, INK)
    b += line(rnd, W * 0.3, H * 0.62, W * 0.55, H * 0.72, 5, RED)
    return b


@OBJECTS.kind("window", "papercut_window")
def _object_window(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, 6, W - 12, H - 12, "#1c2230" if kind == "window" else "#c8c0a8", width=7)
    for i in range(1, 4):
        b += line(rnd, 6 + i * (W - 12) / 4, 6, 6 + i * (W - 12) / 4, H - 6, 4, INK)
        b += line(rnd, 6, 6 + i * (H - 12) / 4, W - 6, 6 + i * (H - 12) / 4, 4, INK)
    if kind == "window":
        for i in range(5):
            b += lantern(rnd, W * (0.2 + i * 0.14), H * (0.3 + (i % 2) * 0.06), 5, lit=True)
    else:
        for r in range(3):
            for c in range(5):
                b += fish(W * (0.14 + c * 0.18), H * (0.25 + r * 0.25), 10, RED)
    return b


@OBJECTS.kind("bed_look")
def _object_bed_look(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.35, W - 12, H * 0.55, "#6a6050", width=5)
    b += ellipse(W * 0.3, H * 0.4, W * 0.22, H * 0.12, "#d8d0c0", 1, INK, 3)
    return b


@OBJECTS.kind("wick", "flame")
def _object_wick(kind, W, H, rnd):
    b = ""
    if kind == "flame":
        b += glow(W / 2, H * 0.4, W * 0.5, CANDLE, 0.8, "fl")
        b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#ffcf60" stroke="%s" stroke-width="3"/>' % (
            W / 2, H * 0.1, W * 0.72, H * 0.45, W / 2, H * 0.7, W * 0.28, H * 0.45, W / 2, H * 0.1, RED)
    b += line(rnd, W / 2, H * 0.62, W / 2, H * 0.9, 12, SOOT)
    return b


@OBJECTS.kind("altar")
def _object_altar(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.45, W - 12, H * 0.5, "#4a2a20", width=6)
    b += box(rnd, W * 0.35, 6, W * 0.3, H * 0.4, "#d8ccb0", width=4)
    b += spider(rnd, W / 2, H * 0.22, H * 0.14, lanterns=True)
    for x in (W * 0.15, W * 0.85):
        b += box(rnd, x - 6, H * 0.22, 12, H * 0.22, "#f0ead8", width=2)
        b += glow(x, H * 0.2, 22, CANDLE, 0.7, "c%d" % int(x))
    return b


@OBJECTS.kind("photo")
def _object_photo(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, 6, W - 12, H - 12, "#8a7e68", width=6)
    for i, s in enumerate((1.0, 1.1, 0.7, 0.9)):
        b += figure(rnd, W * (0.2 + i * 0.2), H - 14, (H - 30) * s * 0.8, "#3a3630")
    return b


@OBJECTS.kind("treasure_box")
def _object_treasure_box(kind, W, H, rnd):
    b = ""
    b += box(rnd, 8, H * 0.2, W - 16, H * 0.72, "#6a4a2c", width=5)
    for r in range(BOX_ROWS):
        for c in range(BOX_COLS):
            b += ellipse(W * (0.2 + c * 0.2), H * (0.34 + r * 0.14), 6, 6, "#c8a870", 1, INK, 2)
    return b


@OBJECTS.kind("hoop")
def _object_hoop(kind, W, H, rnd):
    b = ""
    b += ellipse(W / 2, H / 2, W * 0.44, H * 0.44, "#e8e0cc", 1, "#7a5a3a", 8)
    for i in sorted(LIT):
        r, c = divmod(i, BOX_COLS)
        b += '<rect x="%.1f" y="%.1f" width="12" height="12" fill="%s"/>' % (
            W / 2 + (c - BOX_COLS / 2) * 14 + 1, H / 2 + (r - BOX_ROWS / 2) * 16 + 2, RED)
    return b


@OBJECTS.kind("drawing")
def _object_drawing(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, 6, W - 12, H - 12, "#efe6cc", width=3)
    b += box(rnd, W * 0.35, H * 0.3, W * 0.35, H * 0.5, "#8a8070", width=3)
    b += figure(rnd, W * 0.2, H * 0.85, H * 0.5, "#b8432e", child=True)
    b += figure(rnd, W * 0.82, H * 0.85, H * 0.6, "#3a6ab0", child=True)
    return b


@OBJECTS.kind("radio", "old_radio")
def _object_radio(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.25, W - 12, H * 0.7, "#5a4030", width=5)
    b += ellipse(W * 0.3, H * 0.6, W * 0.14, W * 0.14, "#2a2420", 1, INK, 3)
    b += box(rnd, W * 0.55, H * 0.42, W * 0.32, H * 0.16, "#d8c890", width=2)
    b += line(rnd, W * 0.7, H * 0.25, W * 0.9, 4, 3, INK)
    return b


@OBJECTS.kind("hatch", "hatch_cement")
def _object_hatch(kind, W, H, rnd):
    b = ""
    b += box(rnd, 4, H * 0.3, W - 8, H * 0.6, "#4a4a48" if kind == "hatch" else "#9a968a", width=5)
    if kind == "hatch":
        b += ellipse(W / 2, H * 0.6, 12, 8, "#2a2a28", 1, INK, 3)
        b += line(rnd, W * 0.7, H * 0.2, W * 0.95, H * 0.1, 6, INK)
        b += catch_light(rnd, 8, H * 0.3 + 3, W - 8, H * 0.3 + 3, 4)
        b += catch_light(rnd, 8, H * 0.3 + 3, 8, H * 0.88, 3)
        b += glint(W / 2 + 6, H * 0.57, 3)
    else:
        b += grain(rnd, W, H, 40, "#5a5650", 0.5, 3)
    return b


@OBJECTS.kind("power_box", "power_box_open")
def _object_power_box(kind, W, H, rnd):
    b = ""
    b += box(rnd, 8, 8, W - 16, H - 16, "#5a6258", width=5)
    if kind == "power_box":
        for x, y in ((18, 18), (W - 18, 18), (18, H - 18), (W - 18, H - 18)):
            b += ellipse(x, y, 5, 5, "#b8b0a0", 1, INK, 2)
        b += line(rnd, W * 0.4, H * 0.35, W * 0.6, H * 0.55, 6, "#d8c040")
        b += line(rnd, W * 0.6, H * 0.35, W * 0.4, H * 0.55, 6, "#d8c040")
    else:
        b += box(rnd, 18, 18, W - 36, H - 36, "#1c1e1c", width=3)
        for i, c in enumerate(("#b8432e", "#3a6ab0", "#d8c040", "#4a8a4a")):
            b += line(rnd, 24, 30 + i * (H - 60) / 3, W - 24, 40 + i * (H - 60) / 3, 5, c)
    return b


@OBJECTS.kind("well")
def _object_well(kind, W, H, rnd):
    b = ""
    b += ellipse(W / 2, H * 0.45, W * 0.45, H * 0.14, "#6e6a62", 1, INK, 5)
    b += box(rnd, W * 0.05, H * 0.45, W * 0.9, H * 0.5, STONE, width=5)
    b += ellipse(W / 2, H * 0.4, W * 0.36, H * 0.08, "#3e5a58", 1, INK, 3)
    return b


@OBJECTS.kind("grandpa_bed", "grandpa_awake")
def _object_grandpa_bed(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.4, W - 12, H * 0.55, "#5a4a36", width=5)
    b += ellipse(W * 0.22, H * 0.38, W * 0.1, H * 0.12, "#d8d0c0", 1, INK, 3)
    b += ellipse(W * 0.24, H * 0.28, W * 0.06, H * 0.12, "#c9b89a", 1, INK, 3)
    b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="#6a6a70" stroke="%s" stroke-width="4"/>' % (
        W * 0.3, H * 0.42, W * 0.6, H * 0.15, W * 0.92, H * 0.42, INK)
    if kind == "grandpa_awake":
        b += ellipse(W * 0.25, H * 0.26, 4, 3, INK)
        b += line(rnd, W * 0.35, H * 0.38, W * 0.5, H * 0.2, 8, "#c9b89a")
    return b


@OBJECTS.kind("tally")
def _object_tally(kind, W, H, rnd):
    b = ""
    for g in range(9):
        x0, y0 = 10 + (g % 5) * (W - 20) / 5, 20 + (g // 5) * H * 0.45
        for s in range(5 if g < 8 else 2):
            if s == 0:
                b += line(rnd, x0, y0 + 6, x0 + 30, y0 + 6, 3, "#e8e0c8", 0.8)
            elif s == 1:
                b += line(rnd, x0 + 15, y0 + 6, x0 + 15, y0 + 50, 3, "#e8e0c8", 0.8)
            else:
                b += line(rnd, x0 + 4, y0 + 14 + s * 10, x0 + 28, y0 + 14 + s * 10, 3, "#e8e0c8", 0.8)
    return b


@OBJECTS.kind("chain")
def _object_chain(kind, W, H, rnd):
    b = ""
    for i in range(7):
        b += ellipse(W / 2, 14 + i * (H - 40) / 7, 10, 14, "none", 1, "#8a8880", 5)
    b += ellipse(W / 2, H - 20, 22, 16, "none", 1, "#8a8880", 7)
    return b


@OBJECTS.kind("rack")
def _object_rack(kind, W, H, rnd):
    """The iron rack with its four cranks. In the cellar's dark it must be found: a dark board
    behind it, the pale iron outlined in ink, and the lamp's light caught on every crank."""
    b = glow(W / 2, H * 0.4, W * 0.55, CANDLE, 0.35, "rack")
    b += box(rnd, 4, H * 0.12, W - 8, H * 0.56, "#2a2018", width=4)
    for x1, y1, x2, y2, w in ((10, 10, 10, H - 4, 8), (W - 10, 10, W - 10, H - 4, 8),
                              (10, H * 0.2, W - 10, H * 0.2, 6)):
        b += line(rnd, x1, y1, x2, y2, w + 5, INK)
        b += line(rnd, x1, y1, x2, y2, w, "#a8a8a0")
    for i in range(4):
        x = 30 + i * (W - 60) / 3
        b += line(rnd, x, H * 0.2, x, H * 0.55, 11, INK)
        b += line(rnd, x, H * 0.55, x + 18, H * 0.55, 13, INK)
        b += line(rnd, x, H * 0.2, x, H * 0.55, 6, "#dcdcd0")
        b += line(rnd, x, H * 0.55, x + 18, H * 0.55, 8, "#dcdcd0")
        # the lamp's light along the crank's edge, and its glint
        b += line(rnd, x - 2, H * 0.24, x - 2, H * 0.5, 2.5, "#ffe2a0", 0.9, wobble=0.5)
        b += ellipse(x + 18, H * 0.55, 4, 4, "#fff4d0", 0.95)
    return b


@OBJECTS.kind("comb_floor")
def _object_comb_floor(kind, W, H, rnd):
    b = ""
    b += comb(rnd, W, H)
    return b


def square_hole(x, y, w, h):
    return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#0d0b09" stroke="#9a9a90" stroke-width="3"/>' % (
        x, y, w, h)


@OBJECTS.kind("chest")
def _object_chest(kind, W, H, rnd):
    """The bolted box, seen a little from one corner: iron bands, and on every side a square
    hole for a crank."""
    b = ""
    side = W * 0.2
    b += box(rnd, 6, H * 0.15, W - 12 - side, H * 0.8, "#8a6a44", width=6)
    b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#6a5030" stroke="%s" stroke-width="5"/>' % (
        W - 6 - side, H * 0.15, W - 6, H * 0.06, W - 6, H * 0.86, W - 6 - side, H * 0.95, INK)
    b += '<path d="M6 %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#9a7a52" stroke="%s" stroke-width="5"/>' % (
        H * 0.15, side, H * 0.06, W - 6, H * 0.06, W - 6 - side, H * 0.15, INK)
    for x in (0.2, 0.62):
        b += line(rnd, W * x, H * 0.15, W * x, H * 0.95, 8, "#6e6a62")
    front = (W - 12 - side) / 2 + 6
    b += square_hole(front - H * 0.08, H * 0.47, H * 0.16, H * 0.16)
    b += square_hole(W - 6 - side * 0.7, H * 0.45, side * 0.4, H * 0.15)
    b += square_hole(W * 0.45, H * 0.08, W * 0.1, H * 0.045)
    return b


@OBJECTS.kind("chest_opened")
def _object_chest_opened(kind, W, H, rnd):
    """The bolted box once its bolts are drawn: the lid stands open against the wall and the
    dark inside shows."""
    b = ""
    side = W * 0.2
    b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#7a5a38" stroke="%s" stroke-width="5"/>' % (
        6, H * 0.15, side, H * 0.0 + 4, W - 6, 4, W - 6 - side, H * 0.15, INK)
    b += box(rnd, 6, H * 0.15, W - 12 - side, H * 0.8, "#8a6a44", width=6)
    b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#6a5030" stroke="%s" stroke-width="5"/>' % (
        W - 6 - side, H * 0.15, W - 6, H * 0.06, W - 6, H * 0.86, W - 6 - side, H * 0.95, INK)
    b += box(rnd, 14, H * 0.17, W - 28 - side, H * 0.16, "#0d0b09", width=3)
    for x in (0.2, 0.62):
        b += line(rnd, W * x, H * 0.33, W * x, H * 0.95, 8, "#6e6a62")
    front = (W - 12 - side) / 2 + 6
    b += square_hole(front - H * 0.08, H * 0.47, H * 0.16, H * 0.16)
    b += square_hole(W - 6 - side * 0.7, H * 0.45, side * 0.4, H * 0.15)
    return b


@OBJECTS.kind("small_door")
def _object_small_door(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, 6, W - 12, H - 8, "#7a5e40", width=6)
    b += line(rnd, 6, H * 0.5, W - 6, H * 0.5, 10, "#a09080")
    return b


@OBJECTS.kind("lanterns_unlit")
def _object_lanterns_unlit(kind, W, H, rnd):
    b = ""
    for i in range(4):
        b += lantern(rnd, W * (0.14 + i * 0.24), H * 0.55, H * 0.26, mark=True)
    return b


@OBJECTS.kind("lantern_141")
def _object_lantern_141(kind, W, H, rnd):
    b = ""
    b += lantern(rnd, W / 2, H * 0.55, W * 0.36, lit=False, mark=True, paper="#fbf8ef")
    return b


@OBJECTS.kind("wangbo", "liushen", "xiaochuan")
def _object_wangbo(kind, W, H, rnd):
    b = ""
    if kind == "liushen":
        b += box(rnd, 6, H * 0.35, W * 0.55, H * 0.63, "#6a5038", width=5)
        b += box(rnd, 0, H * 0.22, W * 0.62, H * 0.14, RED, width=4)
        for i in range(3):
            b += ellipse(W * (0.1 + i * 0.16), H * 0.55, 14, 18, "#c8b070", 1, INK, 3)
        b += figure(rnd, W * 0.78, H - 4, H * 0.62, "#6a3a40")
    elif kind == "wangbo":
        b += figure(rnd, W / 2, H - 4, H * 0.94, "#4a4a44", hunched=True)
        b += line(rnd, W * 0.8, H * 0.45, W * 0.9, H - 4, 6, WOOD)
    else:
        b += figure(rnd, W / 2, H - 4, H * 0.94, "#3a6ab0", child=True)
        b += ellipse(W * 0.7, H * 0.5, 8, 8, "#e0c050", 1, INK, 2)
    return b


@OBJECTS.kind("phone_booth")
def _object_phone_booth(kind, W, H, rnd):
    b = ""
    b += box(rnd, 8, 8, W - 16, H - 12, "#a83a2a", width=6)
    b += box(rnd, 22, H * 0.2, W - 44, H * 0.4, "#1c2230", width=4)
    b += box(rnd, W * 0.35, H * 0.3, W * 0.3, H * 0.18, "#2a2a28", width=3)
    return b


@OBJECTS.kind("old_wall", "wall_hole")
def _object_old_wall(kind, W, H, rnd):
    b = ""
    b += box(rnd, 4, 4, W - 8, H - 8, "#8a7a60" if kind == "old_wall" else "#0e0c0a", width=5)
    if kind == "old_wall":
        for r in range(3):
            for c in range(4):
                b += box(rnd, W * 0.25 + c * W * 0.12, H * 0.2 + r * H * 0.2, W * 0.1, H * 0.16,
                         "#7a9a50" if c in (0, 3) else "#c8b050", width=2)
    else:
        b += box(rnd, W * 0.4, H * 0.45, W * 0.2, H * 0.15, "#c8b890", width=2)
    return b


@OBJECTS.kind("stove")
def _object_stove(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.35, W - 12, H * 0.62, "#7a6a58", width=6)
    b += ellipse(W / 2, H * 0.34, W * 0.32, H * 0.1, "#2a2420", 1, INK, 4)
    b += ellipse(W / 2, H * 0.25, W * 0.26, H * 0.14, "#3a3028", 1, INK, 5)
    b += box(rnd, W * 0.35, H * 0.65, W * 0.3, H * 0.22, "#1a100a", width=3)
    b += glow(W / 2, H * 0.78, W * 0.2, "#e07030", 0.6, "st")
    return b


@OBJECTS.kind("cupboard")
def _object_cupboard(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, 6, W - 12, H - 8, WOOD, width=6)
    b += line(rnd, W / 2, 6, W / 2, H - 4, 4, INK)
    b += box(rnd, W * 0.58, H * 0.3, W * 0.2, H * 0.3, "#d8e0d0", width=2, opacity=0.7)
    return b


@OBJECTS.kind("tongs")
def _object_tongs(kind, W, H, rnd):
    b = ""
    b += line(rnd, W * 0.4, 6, W * 0.45, H - 4, 7, "#3a3a38")
    b += line(rnd, W * 0.6, 6, W * 0.55, H - 4, 7, "#3a3a38")
    b += catch_light(rnd, W * 0.4 - 3, 10, W * 0.45 - 3, H - 8, 4)
    b += catch_light(rnd, W * 0.6 + 3, 10, W * 0.55 + 3, H - 8, 4)
    b += glint(W * 0.5, 10, 5) + glint(W * 0.45, H - 8, 4) + glint(W * 0.55, H - 8, 4)
    return b


@OBJECTS.kind("spider_picture")
def _object_spider_picture(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, 6, W - 12, H - 12, "#d8ccb0", width=5)
    b += spider(rnd, W / 2, H / 2, W * 0.22, lanterns=True, lit=True)
    return b


@OBJECTS.kind("chest_locked", "chest_open")
def _object_chest_locked(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.3, W - 12, H * 0.66, "#5a3a24", width=6)
    if kind == "chest_open":
        b += box(rnd, 12, H * 0.34, W - 24, H * 0.2, "#1a120c", width=3)
        b += '<path d="M6 %.1f L%d 4 L%d 4 L%d %.1f Z" fill="#6a4a30" stroke="%s" stroke-width="4"/>' % (
            H * 0.3, 16, W - 16, W - 6, H * 0.3, INK)
    else:
        b += box(rnd, 6, H * 0.1, W - 12, H * 0.22, "#6a4a30", width=5)
        for i in range(3):
            b += ellipse(W * (0.4 + i * 0.1), H * 0.5, 7, 7, "#b89a62", 1, INK, 2)
    return b


@OBJECTS.kind("book", "ledger")
def _object_book(kind, W, H, rnd):
    b = ""
    b += box(rnd, 10, H * 0.4, W - 20, H * 0.5, "#8a6a40" if kind == "book" else "#3a3a4a", width=4)
    b += box(rnd, 14, H * 0.36, W - 28, H * 0.1, "#e8e0c8", width=2)
    return b


@OBJECTS.kind("offering_table")
def _object_offering_table(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.25, W - 12, H * 0.2, "#4a2a20", width=5)
    b += line(rnd, 20, H * 0.45, 20, H - 4, 8, "#4a2a20")
    b += line(rnd, W - 20, H * 0.45, W - 20, H - 4, 8, "#4a2a20")
    b += ellipse(W / 2, H * 0.2, W * 0.1, H * 0.08, "#8a8070", 1, INK, 3)
    b += grain(rnd, W, H * 0.3, 30, "#a09880", 0.6, 2)
    return b


@OBJECTS.kind("bagua")
def _object_bagua(kind, W, H, rnd):
    b = ""
    b += ellipse(W / 2, H / 2, W * 0.45, H * 0.45, "#6a4a2a", 1, INK, 6)
    for i in range(8):
        a = i * math.pi / 4
        b += line(rnd, W / 2 + math.cos(a) * W * 0.25, H / 2 + math.sin(a) * H * 0.25,
                  W / 2 + math.cos(a) * W * 0.4, H / 2 + math.sin(a) * H * 0.4, 6, "#c8a870")
    b += ellipse(W / 2, H / 2, W * 0.16, H * 0.16, "#e8e0cc", 1, INK, 3)
    return b


@OBJECTS.kind("fish_gate", "fish_gate_open")
def _object_fish_gate(kind, W, H, rnd):
    b = ""
    if kind == "fish_gate":
        b += box(rnd, 6, 6, W - 12, H - 8, "#4a3a28", width=7)
        for r in range(3):
            for c in range(5):
                b += fish(W * (0.15 + c * 0.175), H * (0.3 + r * 0.18), 9, "#c8a870")
        b += catch_light(rnd, 12, 12, W - 12, 12, 4) + catch_light(rnd, 12, 12, 12, H - 8, 4)
        b += catch_light(rnd, W - 12, 12, W - 12, H - 8, 4)
    else:
        b += box(rnd, 6, 6, W - 12, H - 8, "#0d0b09", width=7)
        b += glow(W / 2, H * 0.6, W * 0.6, "#8ea0b0", 0.3, "fg")
    return b


@OBJECTS.kind("vegetables")
def _object_vegetables(kind, W, H, rnd):
    b = ""
    for i in range(6):
        x = W * (0.1 + i * 0.16)
        b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#5a8a40" stroke="%s" stroke-width="3"/>' % (
            x, H - 6, x - 22, H * 0.3, x, 8, x + 22, H * 0.3, x, H - 6, INK)
    return b


@OBJECTS.kind("stones", "stones_night")
def _object_stones(kind, W, H, rnd):
    b = ""
    for i, (x, y, r) in enumerate(((0.3, 0.7, 0.3), (0.65, 0.72, 0.28), (0.48, 0.38, 0.24))):
        b += ellipse(W * x, H * y, W * r, H * r * 0.9, "#6e6a62", 1, INK, 5)
    if kind == "stones_night":
        b += ellipse(W * 0.46, H * 0.82, 10, 5, "#c8b070", 0.8)
    return b


@OBJECTS.kind("pond")
def _object_pond(kind, W, H, rnd):
    b = ""
    b += ellipse(W / 2, H / 2, W * 0.48, H * 0.42, "#101418", 1, INK, 5)
    b += line(rnd, W * 0.2, H * 0.4, W * 0.5, H * 0.42, 3, "#6a7a80", 0.6)
    return b


@OBJECTS.kind("iron_gate", "iron_gate_open")
def _object_iron_gate(kind, W, H, rnd):
    b = ""
    if kind == "iron_gate":
        for i in range(7):
            b += line(rnd, 12 + i * (W - 24) / 6, 6, 12 + i * (W - 24) / 6, H - 4, 7, "#3a3a3c")
        b += line(rnd, 8, H * 0.15, W - 8, H * 0.15, 8, "#3a3a3c")
        b += line(rnd, 8, H * 0.6, W - 8, H * 0.6, 8, "#3a3a3c")
        for i in range(6):
            b += ellipse(W * (0.3 + i * 0.08), H * (0.45 + (i % 2) * 0.05), 10, 7, "none", 1, "#7a7a70", 5)
        b += box(rnd, W * 0.42, H * 0.5, W * 0.16, H * 0.14, "#6a5a40", width=4)
        for i in range(7):
            x = 12 + i * (W - 24) / 6 - 3
            b += catch_light(rnd, x, 10, x, H - 8, 2.5)
        b += catch_light(rnd, 10, H * 0.15 - 3, W - 10, H * 0.15 - 3, 2.5)
        b += glint(W * 0.5, H * 0.57, 4)
    else:
        b += line(rnd, 12, 6, 12, H - 4, 8, "#3a3a3c")
        b += '<path d="M14 %.1f L%d %.1f L%d %.1f L14 %.1f" fill="none" stroke="#3a3a3c" stroke-width="7"/>' % (
            H * 0.15, W * 0.3, H * 0.25, W * 0.3, H * 0.7, H * 0.6)
    return b


@OBJECTS.kind("shrine_altar")
def _object_shrine_altar(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.55, W - 12, H * 0.42, "#3a1c18", width=6)
    for r in range(2):
        for c in range(6):
            b += lantern(rnd, W * (0.1 + c * 0.16), H * (0.18 + r * 0.22), 14, lit=True)
    return b


@OBJECTS.kind("keypad_door")
def _object_keypad_door(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, 6, W - 12, H - 8, "#3a2418", width=7)
    b += spider(rnd, W / 2, H * 0.3, W * 0.2, lanterns=True)
    b += box(rnd, W * 0.62, H * 0.5, W * 0.22, H * 0.2, "#202428", width=3)
    for r in range(3):
        for c in range(3):
            b += '<rect x="%.1f" y="%.1f" width="7" height="7" fill="#70c090"/>' % (
                W * 0.65 + c * 11, H * 0.53 + r * 11)
    return b


@OBJECTS.kind("back_table")
def _object_back_table(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.3, W - 12, H * 0.2, "#3a2418", width=5)
    b += line(rnd, 24, H * 0.5, 24, H - 4, 9, "#3a2418")
    b += line(rnd, W - 24, H * 0.5, W - 24, H - 4, 9, "#3a2418")
    b += catch_light(rnd, 10, H * 0.3 + 2, W - 10, H * 0.3 + 2, 5)
    b += catch_light(rnd, 10, H * 0.5 - 3, W - 10, H * 0.5 - 3, 3)
    b += catch_light(rnd, 20, H * 0.52, 20, H - 8, 3) + catch_light(rnd, W - 28, H * 0.52, W - 28, H - 8, 3)
    b += lantern(rnd, W / 2, H * 0.1, 14, paper="#fbf8ef")
    return b


@OBJECTS.kind("camp_bed")
def _object_camp_bed(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, H * 0.3, W - 12, H * 0.35, "#5a6a50", width=5)
    b += box(rnd, W * 0.5, H * 0.25, W * 0.45, H * 0.3, "#c85a6a", width=4)
    b += line(rnd, 16, H * 0.65, 8, H - 4, 6, INK)
    b += line(rnd, W - 16, H * 0.65, W - 8, H - 4, 6, INK)
    return b


@OBJECTS.kind("bowl", "bowl_full")
def _object_bowl(kind, W, H, rnd):
    b = ""
    b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#e8e0d0" stroke="%s" stroke-width="5"/>' % (
        W * 0.15, H * 0.45, W / 2, H * 1.1, W * 0.85, H * 0.45, INK)
    if kind == "bowl_full":
        b += ellipse(W / 2, H * 0.47, W * 0.33, H * 0.07, "#4a2a18", 1)
    return b


@OBJECTS.kind("cup", "cup_full")
def _object_cup(kind, W, H, rnd):
    b = ""
    b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#e8e0d0" stroke="%s" stroke-width="5"/>' % (
        W * 0.3, H * 0.4, W * 0.38, H * 0.85, W * 0.62, H * 0.85, W * 0.7, H * 0.4, INK)
    if kind == "cup_full":
        b += ellipse(W / 2, H * 0.43, W * 0.18, H * 0.05, "#8a7a40", 1)
        b += line(rnd, W * 0.4, H * 0.43, W * 0.6, H * 0.46, 3, "#5a2a18")
    return b


@OBJECTS.kind("cage", "cage_full")
def _object_cage(kind, W, H, rnd):
    b = ""
    b += ellipse(W / 2, H * 0.55, W * 0.3, H * 0.35, "none", 1, "#a08040", 5)
    for i in range(5):
        x = W * (0.26 + i * 0.12)
        b += line(rnd, x, H * 0.25, x, H * 0.88, 3, "#a08040")
    if kind == "cage_full":
        b += ellipse(W / 2, H * 0.7, 14, 7, "#3a2a18", 1)
    return b


@OBJECTS.kind("white_lantern")
def _object_white_lantern(kind, W, H, rnd):
    b = ""
    b += lantern(rnd, W / 2, H * 0.5, W * 0.34, paper="#fbf8ef")
    return b


@OBJECTS.fallback
def _object_fallback(kind, W, H, rnd):
    b = ""
    b += box(rnd, 6, 6, W - 12, H - 12, "#6a5a48", width=5)
    return b


def draw_object(kind, w, h, seed):
    """The picture of one map object of `kind`, w x h world units (100 px each)."""
    W, H = int(round(w * 100)), int(round(h * 100))
    rnd = random.Random(seed)
    b = ""
    b += OBJECTS.draw(kind, W, H, rnd)
    return svg(W, H, b)


def fish(cx, cy, s, colour):
    return ('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f L%.1f %.1f Z" '
            'fill="%s" stroke="%s" stroke-width="1.5"/>' % (
                cx - s, cy, cx, cy - s * 0.7, cx + s, cy, cx, cy + s * 0.7, cx - s, cy,
                cx - s * 1.5, cy - s * 0.5, cx - s * 1.5, cy + s * 0.5, colour, INK))


def spider(rnd, cx, cy, r, lanterns=False, lit=False):
    b = ""
    for side in (-1, 1):
        for k in range(4):
            a = (-0.9 + k * 0.55)
            kx, ky = cx + side * r * 1.1, cy + a * r * 0.9 - r * 0.4
            fx, fy = cx + side * r * 2.0, cy + a * r * 1.3 + r * 0.5
            b += brush(rnd, [(cx, cy), (kx, ky), (fx, fy)], r * 0.18)
            if lanterns:
                b += lantern(rnd, fx, fy + r * 0.35, r * 0.22, lit=lit)
    b += ellipse(cx, cy, r * 0.55, r * 0.7, INK, 0.95)
    b += ellipse(cx, cy - r * 0.8, r * 0.3, r * 0.28, INK, 0.95)
    return b


def comb(rnd, W, H):
    b = box(rnd, W * 0.1, H * 0.2, W * 0.8, H * 0.3, "#b08858", width=3)
    for i in range(12):
        x = W * 0.14 + i * W * 0.06
        b += line(rnd, x, H * 0.5, x, H * 0.85, 3, "#8a6838", wobble=0.4, steps=2)
    return b


# ------------------------------------------------------------------ items (128 px icons)
ITEM_KIND = {6: "matches", 1: "candy", 7: "screwdriver", 8: "handles", 41: "comb", 3: "charm",
             20: "moon", 18: "sun", 19: "key", 14: "seeds", 16: "soup", 27: "liquor",
             10: "greens", 21: "tongs", 12: "cricket", 22: "centipede", 28: "centipede_liquor",
             39: "oil"}


@ITEMS.kind("screwdriver")
def _item_screwdriver(kind, rnd, seed):
    """A screwdriver, not a knife: a round ridged handle, a steel collar, a thin even shaft and
    a flat tip with a square end."""
    b = '<g transform="rotate(-45 64 64)">'
    b += '<rect x="14" y="52" width="46" height="24" rx="11" fill="#b8432e" stroke="%s" stroke-width="4"/>' % INK
    for x in (24, 33, 42, 51):
        b += '<path d="M%d 56 v16" stroke="%s" stroke-width="2.5" opacity="0.55"/>' % (x, INK)
    b += '<rect x="58" y="57" width="8" height="14" fill="#9a9a90" stroke="%s" stroke-width="2.5"/>' % INK
    b += '<rect x="66" y="61" width="38" height="6" fill="#c8c8c0" stroke="%s" stroke-width="2"/>' % INK
    b += '<path d="M104 60 L114 58.5 L114 69.5 L104 68 Z" fill="#d8d8d0" stroke="%s" stroke-width="2"/>' % INK
    b += '</g>'
    return b


@ITEMS.kind("handles")
def _item_handles(kind, rnd, seed):
    b = ""
    for i in range(4):
        x = 24 + i * 26
        b += line(rnd, x, 24, x, 90, 7, "#8a8a80")
        b += line(rnd, x, 90, x + 16, 96, 8, "#8a8a80")
    return b


@ITEMS.kind("comb")
def _item_comb(kind, rnd, seed):
    return comb(rnd, 128, 128)


@ITEMS.kind("charm")
def _item_charm(kind, rnd, seed):
    b = ""
    b += box(rnd, 38, 14, 52, 100, "#e0c050", width=3)
    b += spider(rnd, 64, 56, 9)
    for i in range(3):
        b += line(rnd, 54, 84 + i * 8, 74, 84 + i * 8, 3, RED)
    return b


@ITEMS.kind("moon", "sun")
def _item_moon(kind, rnd, seed):
    b = ""
    b += ellipse(64, 64, 44, 44, "#b08a40", 1, INK, 4)
    if kind == "moon":
        b += '<path d="M64 32 A32 32 0 1 0 64 96 A22 32 0 1 1 64 32 Z" fill="#e8d8a0" stroke="%s" stroke-width="3"/>' % INK
    else:
        b += ellipse(64, 64, 18, 18, "#f0c050", 1, INK, 3)
        for i in range(8):
            a = i * math.pi / 4
            b += line(rnd, 64 + math.cos(a) * 24, 64 + math.sin(a) * 24,
                      64 + math.cos(a) * 36, 64 + math.sin(a) * 36, 4, "#f0c050", wobble=0.5, steps=2)
    return b


@ITEMS.kind("key")
def _item_key(kind, rnd, seed):
    b = ""
    b += ellipse(44, 50, 18, 18, "none", 1, "#c8a050", 8)
    b += line(rnd, 58, 62, 104, 100, 8, "#c8a050", wobble=0.5)
    b += line(rnd, 92, 88, 100, 78, 6, "#c8a050", wobble=0.3, steps=2)
    return b


@ITEMS.kind("seeds")
def _item_seeds(kind, rnd, seed):
    b = ""
    b += box(rnd, 34, 40, 60, 56, "#6a4a30", width=3)
    for i in range(9):
        b += ellipse(44 + (i % 3) * 20, 54 + (i // 3) * 14, 5, 4, "#2a2018", 1)
    return b


@ITEMS.kind("soup")
def _item_soup(kind, rnd, seed):
    b = ""
    b += box(rnd, 40, 30, 48, 72, "#5a4030", width=4)
    b += box(rnd, 52, 18, 24, 14, "#3a2a20", width=3)
    b += ellipse(64, 70, 16, 12, "#2a1810", 0.8)
    return b


@ITEMS.kind("liquor", "centipede_liquor", "oil")
def _item_liquor(kind, rnd, seed):
    b = ""
    colour = {"liquor": "#d8e0d0", "centipede_liquor": "#a89860", "oil": "#8a6a30"}[kind]
    b += box(rnd, 42, 40, 44, 70, colour, width=4, opacity=0.9)
    b += box(rnd, 54, 18, 20, 24, colour, width=3, opacity=0.9)
    if kind == "centipede_liquor":
        b += brush(rnd, [(54, 60), (70, 72), (56, 86), (70, 98)], 6, "#5a2a18")
    return b


@ITEMS.kind("greens")
def _item_greens(kind, rnd, seed):
    b = ""
    b += draw_object("vegetables", 1.28, 1.28, seed).split(">", 1)[1].rsplit("</svg>", 1)[0]
    return b


@ITEMS.kind("tongs")
def _item_tongs(kind, rnd, seed):
    b = ""
    b += line(rnd, 40, 20, 60, 110, 7, "#3a3a38")
    b += line(rnd, 86, 20, 68, 110, 7, "#3a3a38")
    return b


@ITEMS.kind("cricket")
def _item_cricket(kind, rnd, seed):
    b = ""
    b += ellipse(64, 70, 30, 14, "#3a2a18", 1, INK, 3)
    b += ellipse(34, 64, 10, 9, "#2a1c10", 1)
    b += line(rnd, 80, 66, 110, 40, 4, INK)
    b += line(rnd, 70, 70, 100, 100, 4, INK)
    b += line(rnd, 30, 58, 10, 30, 2, INK)
    return b


@ITEMS.kind("centipede")
def _item_centipede(kind, rnd, seed):
    b = ""
    pts = [(20 + i * 9, 64 + math.sin(i * 0.9) * 14) for i in range(11)]
    b += brush(rnd, pts, 14, "#5a2a18")
    for x, y in pts[1:-1]:
        b += line(rnd, x, y - 10, x - 3, y - 20, 2, INK, wobble=0.3, steps=2)
        b += line(rnd, x, y + 10, x - 3, y + 20, 2, INK, wobble=0.3, steps=2)
    return b


def draw_item(kind, seed):
    S = 128
    rnd = random.Random(seed)
    b = ellipse(64, 64, 58, 58, "#2a241e", 0.55)
    if kind in ("matches", "candy"):
        return draw_object(kind, 1.28, 1.28, seed)
    b += ITEMS.draw(kind, rnd, seed)
    return svg(S, S, b)


# ------------------------------------------------------------------ backgrounds
BACKGROUNDS = {
    101: "room", 2: "hall", 3: "room", 4: "yard", 5: "room", 13: "cellar", 14: "tunnel", 15: "cave",
    20: "street", 21: "threshing", 22: "house", 23: "hall", 24: "pond", 25: "path", 26: "shrine",
    27: "house", 28: "backroom",
}


OUTDOOR = ("street", "threshing", "pond", "path", "yard")
UNDER = ("cellar", "tunnel", "cave")
FAR_PPU = 25  # the far layer is soft and far off: a quarter of a background's pixels
NEAR_HEIGHT = 1.8  # world units: the near layer runs along the bottom, below the floor line
NEAR_FACTOR = 1.3  # as fast as the near layer passes (MapDepth): it spans the map times this


def floor_of(player_y, ppu=BG_PPU):
    return (5.4 - (player_y - 1.15)) * ppu


def band_bottom(floor, kind):
    """How far down (in background pixels) the far layer must reach: to the floor line outdoors,
    where the sky meets the hills, else to the foot of the windows and clefts it shows through."""
    if kind in OUTDOOR:
        return floor
    return 70 + floor * 0.38 + 14


def holes(rnd, W, floor, kind):
    """The openings the middle picture leaves in its wall for the far layer to show through:
    windows in a house, clefts in rock. Each is (x, y, w, h)."""
    out = []
    if kind in UNDER:
        x = rnd.uniform(120, 300)
        while x < W - 200:
            y = rnd.uniform(30, 70)
            w, h = rnd.uniform(70, 130), rnd.uniform(110, band_bottom(floor, kind) - y - 10)
            out.append((x, y, w, h))
            x += w + rnd.uniform(420, 800)
    else:
        x = rnd.uniform(140, 260)
        while x < W - 220:
            out.append((x, 70, rnd.uniform(110, 150), floor * 0.38))
            x += rnd.uniform(560, 900)
    return out


def opening_path(x, y, w, h, cleft):
    if not cleft:
        return "M%.1f %.1f h%.1f v%.1f h%.1f Z" % (x, y, w, h, -w)
    # a cleft is narrower at its ends
    return "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (
        x + w / 2, y, x + w * 1.1, y + h / 2, x + w / 2, y + h, x - w * 0.1, y + h / 2, x + w / 2, y)


def draw_background(m, kind, width_units, player_y):
    """The middle layer of map m (the map's own number, or 101 for map 1): the floor, the walls,
    houses and trees the player walks among. Its sky, and the openings in its walls, are left
    clear for the far layer behind it."""
    W, H = int(width_units * BG_PPU), int(10.8 * BG_PPU)
    floor = floor_of(player_y)
    rnd = random.Random(m * 7919)
    outdoor = kind in OUTDOOR
    under = kind in UNDER
    ground = "#7a6a52" if outdoor else ("#4e463c" if under else "#6a563e")
    b = ""
    if outdoor:
        if kind == "yard":
            # the courtyard's wall with its tiled top, the house's back beyond it
            top = floor - 150
            b += box(rnd, 0, top, W, floor - top, "#9a8e76", width=4)
            b += '<path d="M0 %.1f L%d %.1f L%d %.1f L0 %.1f Z" fill="%s"/>' % (
                top - 26, W, top - 26, W, top + 6, top + 6, SOOT)
            x = rnd.uniform(40, 120)
            while x < W:
                b += line(rnd, x, top + 10, x + rnd.uniform(-6, 6), floor, 3, "#5a5040", 0.5)
                x += rnd.uniform(90, 200)
        if kind in ("street", "threshing"):
            x = rnd.uniform(20, 120)
            while x < W - 100:
                hw = rnd.uniform(140, 240)
                hh = rnd.uniform(110, 160)
                b += box(rnd, x, floor - hh, hw, hh, "#b0a68e", width=3)
                b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (
                    x - 14, floor - hh, x + hw / 2, floor - hh - 50, x + hw + 14, floor - hh, SOOT)
                b += box(rnd, x + hw * 0.4, floor - hh * 0.6, hw * 0.2, hh * 0.6, "#3a3026", width=2)
                b += lantern(rnd, x + hw * 0.3, floor - hh * 0.65, 8)
                x += hw + rnd.uniform(140, 420)
        if kind in ("pond", "path"):
            x = rnd.uniform(0, 80)
            while x < W:
                th = rnd.uniform(120, 240)
                b += brush(rnd, [(x, floor), (x + rnd.uniform(-8, 8), floor - th * 0.6),
                                 (x + rnd.uniform(-14, 14), floor - th)], 14, "#3a3a34", 0.8)
                b += ellipse(x, floor - th, rnd.uniform(30, 60), rnd.uniform(20, 40), "#4a5046", 0.7)
                x += rnd.uniform(120, 300)
    elif under:
        # light stone: the dark comes from the map's light, the lantern shows what is there
        clefts = holes(rnd, W, floor, kind)
        b += '<path d="M0 0 H%d V%.1f H0 Z %s" fill="#6a6256" fill-rule="evenodd"/>' % (
            W, floor, " ".join(opening_path(*c, True) for c in clefts))
        for x, y, w, h in clefts:
            b += '<path d="%s" fill="none" stroke="%s" stroke-width="5" opacity="0.8"/>' % (
                opening_path(x, y, w, h, True), INK)
        for _ in range(int(W / 40)):
            x, y = rnd.uniform(0, W), rnd.uniform(0, floor)
            if any(cx - 30 < x < cx + cw + 30 and cy - 20 < y < cy + ch + 20 for cx, cy, cw, ch in clefts):
                continue
            b += ellipse(x, y, rnd.uniform(20, 60), rnd.uniform(12, 40), "#7e7668", 0.8, INK, 1.5)
        if kind == "cave":
            for i in range(int(W / 28)):
                b += lantern(rnd, rnd.uniform(10, W - 10), rnd.uniform(40, floor - 60), rnd.uniform(5, 9),
                             mark=rnd.random() < 0.3)
        if kind == "tunnel":
            x = 80
            while x < W:
                b += line(rnd, x, 0, x + rnd.uniform(-20, 20), floor, 10, "#1a1612", 0.6)
                x += rnd.uniform(200, 320)
    else:
        wall = {"hall": "#8a7a62", "shrine": "#5a3a2c", "backroom": "#4a3a30"}.get(kind, "#9a8a6e")
        windows = holes(rnd, W, floor, kind)
        b += '<path d="M0 0 H%d V%.1f H0 Z %s" fill="%s" fill-rule="evenodd"/>' % (
            W, floor, " ".join(opening_path(*w, False) for w in windows), wall)
        for x, y, w, h in windows:
            # the lattice and the sill of each window
            b += box(rnd, x, y, w, h, "none", width=7)
            b += line(rnd, x + w / 2, y, x + w / 2, y + h, 4, INK)
            b += line(rnd, x, y + h / 2, x + w, y + h / 2, 4, INK)
            b += box(rnd, x - 10, y + h, w + 20, 12, "#3a2a1c", width=3)
        x = 0
        while x < W:
            b += line(rnd, x, 0, x, floor, 12, "#3a2a1c", 0.9)
            x += rnd.uniform(180, 260)
        b += line(rnd, 0, 36, W, 36, 16, "#3a2a1c", 0.9, steps=12)
        if kind in ("hall", "shrine"):
            for i in range(int(W / 160)):
                b += lantern(rnd, 60 + i * 160 + rnd.uniform(-20, 20), 90, 10,
                             lit=kind == "shrine", mark=kind == "shrine")
        if m == 27:
            # the lantern frames that hang on 许婆's inner walls: bamboo ribs, no paper yet
            x = rnd.uniform(80, 140)
            while x < W - 80:
                if not any(wx - 40 < x < wx + ww + 40 for wx, _, ww, _ in windows):
                    b += lantern_frame(rnd, x, 150 + rnd.uniform(-12, 12), rnd.uniform(18, 24))
                x += rnd.uniform(110, 170)
        if m == 101:
            # the nightstand under the matches, the desk under the lamp and the candy, the bed
            for cx, wu, hu in ((-8.5, 1.0, 0.7), (-2.0, 3.2, 0.75), (-11.5, 2.6, 0.8)):
                px = (cx + width_units / 2) * BG_PPU
                b += box(rnd, px - wu * BG_PPU / 2, floor - hu * BG_PPU, wu * BG_PPU, hu * BG_PPU, WOOD, width=3)
    b += '<rect y="%.1f" width="%d" height="%.1f" fill="%s"/>' % (floor, W, H - floor, ground)
    b += line(rnd, 0, floor, W, floor, 5, INK, 0.9, steps=max(6, int(W / 120)))
    b += grain(rnd, W, H, int(W * 0.5), INK, 0.12, 1.6)
    b += grain(rnd, W, H, int(W * 0.2), "#fff6e0", 0.06, 1.2)
    b += edge_shade(W, H)
    return svg(W, H, b)


def edge_shade(W, H):
    """Ink darkening at the top and bottom edges, as on an old scroll."""
    return ('<defs><linearGradient id="edge" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000" stop-opacity="0.45"/>'
            '<stop offset="0.25" stop-color="#000" stop-opacity="0"/><stop offset="0.8" stop-color="#000" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#000" stop-opacity="0.5"/></linearGradient></defs>'
            '<rect width="%d" height="%d" fill="url(#edge)"/>' % (W, H))


def lantern_frame(rnd, cx, cy, r):
    """An unpapered lantern: the hoop top and bottom, the bamboo ribs between, on its cord."""
    b = line(rnd, cx, cy - r * 2.0, cx, cy - r * 1.05, 2.5, INK)
    b += ellipse(cx, cy - r, r * 0.5, r * 0.16, "none", 1, INK, 3)
    b += ellipse(cx, cy + r, r * 0.5, r * 0.16, "none", 1, INK, 3)
    for k in (-0.85, -0.4, 0, 0.4, 0.85):
        b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="2.5"/>' % (
            cx + k * r * 0.5, cy - r, cx + k * r * 1.2, cy, cx + k * r * 0.5, cy + r, "#c8a870")
    return b


def draw_far(m, kind, width_units, player_y):
    """The far layer of map m: the sky and the hills over the roofs outdoors, the night seen
    through the windows of a house, the deeper rock behind the clefts below ground. It passes
    slower than the world, so it spans the map's width at a quarter of its pixels."""
    W = int(width_units * FAR_PPU)
    floor = floor_of(player_y, FAR_PPU)
    H = int(math.ceil(band_bottom(floor_of(player_y), kind) * FAR_PPU / BG_PPU))
    rnd = random.Random(m * 104729)
    if kind in OUTDOOR:
        b = ('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b8b4a8"/>'
             '<stop offset="1" stop-color="#8a8272"/></linearGradient></defs>')
        b += '<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)
        for i in range(int(W / 90)):
            cx, cy = rnd.uniform(0, W), rnd.uniform(14, floor * 0.3)
            b += ellipse(cx, cy, rnd.uniform(20, 46), rnd.uniform(4, 8), "#d4d0c4", 0.5)
        for tone, base, amp in (("#8a8a86", 0.55, 0.3), ("#6a6a66", 0.65, 0.18), ("#5a5a54", 0.8, 0.08)):
            pts = ["0 %.1f" % (floor * base)]
            x = 0
            while x < W:
                x += rnd.uniform(30, 80)
                pts.append("%.1f %.1f" % (x, floor * (base - amp * rnd.random())))
            b += '<path d="M%s L%d %.1f L0 %.1f Z" fill="%s" opacity="0.85"/>' % (
                " L".join(pts), W, floor, floor, tone)
        # the far village's roofs along the foot of the hills
        x = rnd.uniform(10, 60)
        while x < W - 30:
            hw = rnd.uniform(24, 50)
            y = floor * 0.8
            b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s" opacity="0.55"/>' % (
                x, y, x + hw / 2, y - hw * 0.35, x + hw, y, SOOT)
            x += hw + rnd.uniform(20, 140)
        b += '<rect y="%.1f" width="%d" height="%.1f" fill="#6a6256"/>' % (floor, W, H - floor)
    elif kind in UNDER:
        b = '<rect width="%d" height="%d" fill="#2a2620"/>' % (W, H)
        for _ in range(int(W / 16)):
            b += ellipse(rnd.uniform(0, W), rnd.uniform(0, floor), rnd.uniform(8, 24), rnd.uniform(5, 16),
                         "#3a342c", 0.9, INK, 1)
        for _ in range(int(W / 60)):
            # a far glint of wet stone, or a lamp left burning deeper in
            b += glow(rnd.uniform(0, W), rnd.uniform(20, floor - 20), rnd.uniform(5, 9), CANDLE, 0.35,
                      "fg%d" % rnd.randrange(10 ** 6))
    else:
        # outside the windows: the neighbours' roofs and a tree against the sky (the map's light
        # makes it day or night)
        b = ('<defs><linearGradient id="out" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a8a8a0"/>'
             '<stop offset="1" stop-color="#8a867a"/></linearGradient></defs>')
        b += '<rect width="%d" height="%d" fill="url(#out)"/>' % (W, H)
        x = rnd.uniform(0, 40)
        while x < W:
            hw, hh = rnd.uniform(50, 90), rnd.uniform(16, 28)
            y = H * 0.85
            b += box(rnd, x, y - hh, hw, hh + floor, "#7a7466", width=2)
            b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (
                x - 6, y - hh, x + hw / 2, y - hh - 20, x + hw + 6, y - hh, SOOT)
            tx = x + hw + rnd.uniform(10, 30)
            b += brush(rnd, [(tx, y + 10), (tx + 2, y - 24), (tx - 3, y - 44)], 6, "#2a2a26", 0.9)
            b += ellipse(tx - 3, y - 48, 18, 12, "#3a4036", 0.9)
            x += hw + rnd.uniform(60, 120)
    b += grain(rnd, W, H, int(W * 0.4), INK, 0.1, 1.0)
    b += edge_shade(W, H)
    return svg(W, H, b)


def draw_near(m, kind, width_units):
    """The near layer of map m: what stands between the player and the eye, below the floor
    line (grass and stones outdoors, jars and a bench's end indoors, rocks below ground), dark
    against the floor. It passes faster than the world, so it spans the map's width times the
    near factor; mostly clear, so it hides nothing."""
    W, H = int(math.ceil(width_units * NEAR_FACTOR) * BG_PPU), int(NEAR_HEIGHT * BG_PPU)
    rnd = random.Random(m * 15485863)
    b = ""
    x = rnd.uniform(30, 200)
    while x < W - 40:
        if kind in OUTDOOR:
            for k in range(rnd.randint(4, 8)):
                gx = x + rnd.uniform(-30, 30)
                tall = rnd.uniform(36, 80)
                b += brush(rnd, [(gx, H), (gx + rnd.uniform(-8, 8), H - tall * 0.5),
                                 (gx + rnd.uniform(-26, 26), H - tall)], 7, "#1f2418", 0.9)
            if rnd.random() < 0.5:
                b += ellipse(x + rnd.uniform(20, 60), H - 8, rnd.uniform(26, 50), rnd.uniform(14, 26), SOOT, 0.95, INK, 3)
            if kind in ("street", "threshing", "yard") and rnd.random() < 0.35:
                b += box(rnd, x + 50, H - 86, 16, 86, "#2a2218", width=3)
        elif kind in UNDER:
            b += '<path d="M%.1f %d L%.1f %.1f L%.1f %.1f L%.1f %d Z" fill="%s" stroke="%s" stroke-width="3"/>' % (
                x - 40, H, x - 12, H - rnd.uniform(40, 80), x + 14, H - rnd.uniform(30, 66), x + 46, H, SOOT, INK)
            b += ellipse(x + 70, H - 6, rnd.uniform(30, 50), rnd.uniform(12, 22), "#1e1a16", 0.95, INK, 2)
        else:
            choice = rnd.random()
            if choice < 0.45:
                # a jar with a cloth over its mouth
                b += ellipse(x, H - 38, 30, 36, "#2a2018", 0.95, INK, 3)
                b += ellipse(x, H - 72, 22, 7, "#3a2a1c", 1, INK, 2)
            elif choice < 0.8:
                # the end of a bench
                b += box(rnd, x - 60, H - 62, 120, 14, "#2a2018", width=3)
                b += line(rnd, x - 48, H - 50, x - 52, H, 8, "#1a1410")
                b += line(rnd, x + 48, H - 50, x + 52, H, 8, "#1a1410")
            else:
                # a basket of kindling
                b += box(rnd, x - 34, H - 50, 68, 50, "#3a2e1e", width=3)
                for k in range(5):
                    b += line(rnd, x - 26 + k * 12, H - 50, x - 30 + k * 14, H - 80, 4, "#2a2018")
        x += rnd.uniform(380, 900)
    return svg(W, H, b)


# ------------------------------------------------------------------ pages and hints
def inner(text):
    return text.split(">", 1)[1].rsplit("</svg>", 1)[0]


def size_of(text):
    head = text.split(">", 1)[0]
    w = float(head.split('width="')[1].split('"')[0])
    h = float(head.split('height="')[1].split('"')[0])
    return w, h


def placed(text, cx, cy, box_size):
    """A drawn picture scaled into a square of box_size centred on (cx, cy)."""
    w, h = size_of(text)
    s = box_size / max(w, h)
    return '<g transform="translate(%.1f %.1f) scale(%.3f)">%s</g>' % (
        cx - w * s / 2, cy - h * s / 2, s, inner(text))


def picture(name, seed=1):
    if name in ITEM_KIND.values() and name not in ("matches", "candy", "tongs"):
        return draw_item(name, seed)
    return draw_object(name, 1.6, 1.6, seed)


def paper(rnd, W, H, tone=PAPER):
    b = '<rect width="%d" height="%d" fill="%s"/>' % (W, H, tone)
    b += grain(rnd, W, H, int(W * H / 900), INK, 0.1, 1.6)
    return b


def arrow(rnd, x1, y, x2):
    return (line(rnd, x1, y, x2, y, 10, RED, 0.9) +
            '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (x2, y - 22, x2 + 30, y, x2, y + 22, RED))


def pictogram(rnd, left, right, W=960, H=540):
    """Hint picture: the things on the left go to the thing on the right."""
    b = paper(rnd, W, H, "#cfc2a4")
    n = len(left)
    size = min(260, 480 / n)
    for i, name in enumerate(left):
        b += placed(picture(name, i + 3), 60 + size / 2 + i * (size + 10), H / 2, size)
    b += arrow(rnd, 60 + n * (size + 10) + 10, H / 2, 640)
    b += placed(picture(right, 9), 800, H / 2, 280)
    return b


def grid(rnd, rows, cols, cell, x0, y0, fill_of):
    b = ""
    for r in range(rows):
        for c in range(cols):
            f = fill_of(r, c)
            b += box(rnd, x0 + c * cell, y0 + r * cell, cell - 8, cell - 8, f or "#e8dcc0", width=3)
    return b


def dots(cx, cy, n, r=9, colour=INK):
    return "".join(ellipse(cx - (n - 1) * r * 1.3 + i * r * 2.6, cy, r, r, colour, 0.9) for i in range(n))


BUBBLES = [[0, 1, 2, 2, 0], [0, 0, 0, 1, 2], [1, 0, 0, 3, 0]]


def box_layout():
    """Rows and columns of the treasure box's buttons as its puzzle template lays them out. The
    hoop, the box on the map and the puzzle's hint picture draw that grid, so that the clue shows
    the buttons where the player finds them; the buttons must run in reading order."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with open(os.path.join(root, "assets/Prefabs/MiniGame/MiniGame1.json"), encoding="utf-8") as f:
        template = json.load(f)
    buttons = next(c for c in template["children"] if c["name"] == "Buttons")["children"]
    xs = sorted({b["position"][0] for b in buttons})
    ys = sorted({b["position"][1] for b in buttons}, reverse=True)
    assert len(xs) * len(ys) == len(buttons), "the box's buttons do not fill a grid"
    for i, b in enumerate(buttons):
        assert b["position"][:2] == [xs[i % len(xs)], ys[i // len(xs)]], b["name"]
    return len(ys), len(xs)


BOX_ROWS, BOX_COLS = box_layout()
# The buttons that open the box, numbered in reading order from the top left.
LIT = {1, 3, 4, 6, 9, 14}


def box_grid(rnd, cell, cx, cy):
    """The box's buttons as squares centred on (cx, cy), the opening ones stitched red."""
    x0, y0 = cx - (BOX_COLS * cell - 8) / 2, cy - (BOX_ROWS * cell - 8) / 2
    return grid(rnd, BOX_ROWS, BOX_COLS, cell, x0, y0,
                lambda r, c: RED if r * BOX_COLS + c in LIT else None)
GREEN, YELLOW = "#6a9a48", "#d0b44a"


def fish_board(rnd, x0, y0, cell, colour=RED):
    b = ""
    for r in range(3):
        for c in range(5):
            cx, cy = x0 + c * cell, y0 + r * cell
            b += fish(cx, cy, cell * 0.28, colour)
            for k in range(BUBBLES[r][c]):
                b += ellipse(cx + cell * 0.38, cy - cell * 0.18 - k * cell * 0.14, cell * 0.05, cell * 0.05,
                             "none", 1, INK, 3)
    return b


# 许婆's recipe in the order of the pot's ingredients (puzzle 9 lays its shelves out the same way):
# the salt crossed out, the datura seeds kept in her chest, rush pith, night vine, cinnabar and
# jujube kernels.
HERBS = ["salt", "boxed", "rush", "vine", "cinnabar", "jujube"]


def herb(rnd, name, cx, cy):
    """One herb of the recipe as the recipe draws it, in a square of 300 centred on (cx, cy)."""
    b = ""
    if name == "salt":
        b += ellipse(cx, cy + 40, 90, 50, "#f4f4f0", 1, INK, 4)
        b += line(rnd, cx - 120, cy - 120, cx + 120, cy + 120, 16, RED)
        b += line(rnd, cx + 120, cy - 120, cx - 120, cy + 120, 16, RED)
    elif name == "boxed":
        b += box(rnd, cx - 90, cy - 60, 180, 130, "#5a3a24", width=6)
        b += ellipse(cx, cy + 110, 14, 14, RED, 1)
    elif name == "rush":
        for k in range(7):
            b += line(rnd, cx - 60 + k * 20, cy + 110, cx - 40 + k * 14, cy - 110, 6, "#6a7a40")
    elif name == "vine":
        b += brush(rnd, [(cx - 110, cy + 90), (cx - 30, cy - 40), (cx + 40, cy + 40), (cx + 110, cy - 90)], 18, "#5a4a30")
        for k in range(4):
            b += ellipse(cx - 80 + k * 55, cy - 10 + (k % 2) * 40, 26, 14, "#5a7a40", 1, INK, 2)
    elif name == "cinnabar":
        for k in range(9):
            b += ellipse(cx - 60 + (k % 3) * 60, cy - 50 + (k // 3) * 50, 22, 18, "#c0392b", 1, INK, 2)
    else:
        for k in range(12):
            b += ellipse(cx - 75 + (k % 4) * 50, cy - 60 + (k // 4) * 60, 16, 11, "#8a5a30", 1, INK, 2)
    return b


@PAGES.kind(3)
def _page_3(p, W, H, rnd):
    b = ""
    b += box(rnd, 80, 640, 1040, 220, WOOD, width=8)
    b += ellipse(600, 620, 260, 50, "#6a5a40", 1, INK, 8)
    b += ellipse(600, 430, 170, 210, "#c8d0c8", 0.35, INK, 8)
    b += box(rnd, 520, 190, 160, 50, SOOT, width=6)
    return b


@PAGES.kind(4)
def _page_4(p, W, H, rnd):
    b = ""
    b += ellipse(600, 450, 420, 420, "#ece4d0", 1, "#7a5a3a", 26)
    b += box_grid(rnd, 130, 600, 450)
    return b


@PAGES.kind(5)
def _page_5(p, W, H, rnd):
    b = ""
    b += box(rnd, 380, 160, 520, 560, "#b0a088", width=8)
    b += grid(rnd, 3, 4, 110, 420, 300, lambda r, c: GREEN if c in (0, 3) else YELLOW)
    b += placed(draw_object("xiaochuan", 1.0, 1.7, 2), 220, 560, 360)
    b += placed(draw_object("xiaochuan", 1.0, 1.7, 5), 1030, 580, 300)
    return b


@PAGES.kind(6)
def _page_6(p, W, H, rnd):
    b = ""
    b += box(rnd, 120, 110, 960, 680, "#e8dcc0", width=10)
    b += fish_board(rnd, 250, 260, 175)
    return b


@PAGES.kind(7)
def _page_7(p, W, H, rnd):
    b = ""
    for i, name in enumerate(HERBS):
        cx, cy = 200 + (i % 3) * 400, 260 + (i // 3) * 380
        b += box(rnd, cx - 150, cy - 150, 300, 300, "#e8dcc0", width=4)
        b += herb(rnd, name, cx, cy)
    return b


@PAGES.kind(8)
def _page_8(p, W, H, rnd):
    b = ""
    for r in range(9):
        y = 140 + r * 75
        for c, x in enumerate((140, 380, 620, 860)):
            colour = RED if (c == 3 and r == 8) else INK
            b += line(rnd, x, y, x + (60 if c == 3 else 180), y, 9 if c == 3 else 6, colour, 0.8)
    b += line(rnd, 100, 800, 1100, 800, 4, INK)
    b += ellipse(900, 740, 40, 40, RED, 0.6)
    return b


@PAGES.kind(9)
def _page_9(p, W, H, rnd):
    b = ""
    b += box(rnd, 60, 560, 1080, 260, "#3a2418", width=8)
    b += glow(600, 330, 320, "#8ea0b0", 0.12, "p9")
    return b


def draw_page(p):
    W, H = 1200, 900
    rnd = random.Random(p * 31)
    b = paper(rnd, W, H, "#2a241e" if p in (3, 9) else PAPER)
    b += PAGES.draw(p, W, H, rnd)
    return svg(W, H, b)


STORY_PICTOS = [
    (["matches"], "lamp"), (["hoop"], "treasure_box"), (["screwdriver"], "power_box"),
    (["power_box_open"], "hatch"), (["handles"], "chest"), (["small_door_open"], "lanterns_unlit"),
    (["charm"], "grandpa_awake"), (["candy"], "xiaochuan"), (["sun", "moon"], "bagua"),
    (["comb"], "old_wall"), (["key"], "door_inner"), (["chest_locked"], "xiaochuan"),
    (["book"], "stove"), (["papercut_window"], "fish_gate"), (["greens", "tongs"], "stones_night"),
    (["centipede", "liquor"], "stove"), (["moon", "sun"], "iron_gate"), (["charm"], "keypad_door"),
    (["bowl_full", "cup_full", "cage_full"], "white_lantern"),
]


def draw_story_tip(k):
    rnd = random.Random(1000 + k)
    left, right = STORY_PICTOS[k - 1]
    body = pictogram(rnd, left, right)
    if k == 17:
        body += lantern(rnd, 120, 90, 30) + lantern(rnd, 200, 90, 30)
    return svg(960, 540, body)


@HINTS.kind(1)
def _hint_1(k, b, W, H, rnd):
    b += box_grid(rnd, 120, W / 2, H / 2)
    return b


@HINTS.kind(2)
def _hint_2(k, b, W, H, rnd):
    b = pictogram(rnd, ["treasure_box"], "screwdriver")
    return b


@HINTS.kind(3)
def _hint_3(k, b, W, H, rnd):
    b = pictogram(rnd, ["handles"], "chest")
    return b


@HINTS.kind(4)
def _hint_4(k, b, W, H, rnd):
    for i in range(4):
        b += placed(draw_item("handles", i), 140 + i * 230, 200, 160)
        b += dots(140 + i * 230, 400, i + 1)
    return b


@HINTS.kind(5)
def _hint_5(k, b, W, H, rnd):
    b += grid(rnd, 4, 4, 100, 260, 70, lambda r, c: "#5a6258")
    b += arrow(rnd, 120, 110, 230)
    for r in range(4):
        b += lantern(rnd, 720, 115 + r * 100, 22, lit=True)
    return b


@HINTS.kind(6)
def _hint_6(k, b, W, H, rnd):
    for i, name in enumerate(("lantern", "lantern", "moon", "sun")):
        cx = 150 + i * 220
        if name == "lantern":
            b += lantern(rnd, cx, 270, 70)
        else:
            b += placed(draw_item(name, i), cx, 270, 200)
    return b


@HINTS.kind(7)
def _hint_7(k, b, W, H, rnd):
    b += placed(draw_item("charm", 1), 160, 270, 260)
    for i, n in enumerate((1, 4, 1)):
        b += box(rnd, 360 + i * 190, 170, 160, 200, "#202428", width=4)
        b += dots(440 + i * 190, 270, n, 12, "#70c090")
    return b


@HINTS.kind(8)
def _hint_8(k, b, W, H, rnd):
    """The greens go on the bare ground before the crack between the night stones."""
    b += placed(picture("greens", 3), 190, H / 2, 260)
    b += arrow(rnd, 340, H / 2, 520)
    ground = H * 0.72
    b += '<rect x="540" y="%.1f" width="380" height="%.1f" fill="#7a6a52"/>' % (ground, H - ground - 40)
    b += line(rnd, 540, ground, 920, ground, 5, INK)
    b += '<path d="M600 %.1f Q610 %.1f 700 %.1f L712 %.1f Z" fill="#6e6a62" stroke="%s" stroke-width="5"/>' % (
        ground, ground - 200, ground - 215, ground, INK)
    b += '<path d="M724 %.1f L736 %.1f Q830 %.1f 860 %.1f Z" fill="#6e6a62" stroke="%s" stroke-width="5"/>' % (
        ground, ground - 205, ground - 190, ground, INK)
    b += '<path d="M700 %.1f L712 %.1f L724 %.1f L736 %.1f Z" fill="#0d0b09"/>' % (
        ground - 215, ground, ground, ground - 205)
    b += ellipse(718, ground + 30, 70, 18, "none", 1, RED, 5)
    return b


@HINTS.kind(9)
def _hint_9(k, b, W, H, rnd):
    b = pictogram(rnd, ["tongs"], "centipede")
    return b


@HINTS.kind(10)
def _hint_10(k, b, W, H, rnd):
    # The seeds from the chest and the recipe's four herbs go into the pot; the salt does not.
    b += placed(draw_item("seeds", 14), 100, 300, 100)
    for i, name in enumerate(HERBS[2:]):
        x = 210 + i * 105
        b += box(rnd, x - 48, 252, 96, 96, "#e8dcc0", width=3)
        b += '<g transform="translate(%d 300) scale(0.3)">%s</g>' % (x, herb(rnd, name, 0, 0))
    b += arrow(rnd, 590, 300, 640)
    b += placed(picture("stove", 9), 800, 300, 280)
    b += box(rnd, 52, 62, 96, 96, "#e8dcc0", width=3)
    b += '<g transform="translate(100 110) scale(0.3)">%s</g>' % herb(rnd, "salt", 0, 0)
    return b


@HINTS.kind(11)
def _hint_11(k, b, W, H, rnd):
    b = pictogram(rnd, ["centipede", "liquor"], "stove")
    return b


@HINTS.kind(12)
def _hint_12(k, b, W, H, rnd):
    b = pictogram(rnd, ["comb"], "old_wall")
    return b


@HINTS.kind(13)
def _hint_13(k, b, W, H, rnd):
    b += grid(rnd, 3, 4, 130, 220, 80, lambda r, c: GREEN if c in (0, 3) else YELLOW)
    return b


@HINTS.kind(14)
def _hint_14(k, b, W, H, rnd):
    b += placed(draw_item("sun", 1), 160, 270, 200) + arrow(rnd, 280, 270, 380)
    b += placed(draw_item("moon", 2), 560, 270, 200) + arrow(rnd, 680, 270, 760)
    b += placed(draw_object("bagua", 1.6, 1.6, 3), 880, 270, 140)
    return b


@HINTS.kind(15)
def _hint_15(k, b, W, H, rnd):
    b = pictogram(rnd, ["bagua"], "book")
    return b


@HINTS.kind(16)
def _hint_16(k, b, W, H, rnd):
    for i, creature in enumerate(("toad", "toad", "scorpion")):
        cx = 200 + i * 280
        b += ellipse(cx, 270, 120, 120, "#6a4a2c", 1, INK, 6)
        if creature == "toad":
            b += ellipse(cx, 280, 60, 44, "#5a6a3a", 1, INK, 4)
            b += ellipse(cx - 30, 240, 14, 14, "#5a6a3a", 1, INK, 3) + ellipse(cx + 30, 240, 14, 14, "#5a6a3a", 1, INK, 3)
        else:
            b += brush(rnd, [(cx - 50, 300), (cx, 290), (cx + 40, 260), (cx + 30, 210), (cx + 5, 200)], 22, "#6a3a20")
            b += line(rnd, cx - 50, 300, cx - 80, 260, 8, "#6a3a20") + line(rnd, cx - 50, 300, cx - 80, 330, 8, "#6a3a20")
    return b


@HINTS.kind(17)
def _hint_17(k, b, W, H, rnd):
    b += fish_board(rnd, 180, 130, 150, "#c8a870")
    return b


def draw_puzzle_tip(k):
    W, H = 960, 540
    rnd = random.Random(2000 + k)
    b = paper(rnd, W, H, "#cfc2a4")
    b = HINTS.draw(k, b, W, H, rnd)
    return svg(W, H, b)


def draw_spell():
    """The charm as puzzle 2 shows it in the opened box: the item's own picture (item 3, the
    same strokes), on the card the puzzle lays it out on."""
    W, H, s = 110, 190, 1.8
    body = ITEMS.draw("charm", random.Random(3), 3)
    return svg(W, H, '<g transform="translate(%.1f %.1f) scale(%.2f)">%s</g>' % (
        W / 2 - 64 * s, H / 2 - 64 * s, s, body))


def draw_all(assets, objects, widths, story_tips, puzzle_tips):
    write(assets, "MiniGame2", "Spell", draw_spell())
    for index, (kind, w, h) in objects.items():
        write(assets, "MapEvent", str(index), draw_object(kind, w, h, index))
    for number, kind in ITEM_KIND.items():
        write(assets, "Item", str(number), draw_item(kind, number))
    for p in range(3, 10):
        write(assets, "Page", str(p), draw_page(p))
    for k in range(1, len(story_tips) + 1):
        write(assets, "Tips", str(k), draw_story_tip(k))
    for k in range(1, len(puzzle_tips) + 1):
        write(assets, "MiniGameTips", str(k), draw_puzzle_tip(k))
    for m, (width, y) in widths.items():
        kind = BACKGROUNDS[m]
        write(assets, "Map", str(m), draw_background(m, kind, width, y), side={"pixelsPerUnit": BG_PPU})
        write(assets, "Map", "%d-far" % m, draw_far(m, kind, width, y), side={"pixelsPerUnit": FAR_PPU})
        write(assets, "Map", "%d-near" % m, draw_near(m, kind, width), side={"pixelsPerUnit": BG_PPU})


