"""Chapter 3's pictures, the silk mill at dawn, drawn as SVG in ink on rice paper like chapters 1
and 2: map backgrounds in three layers (far, middle, near), map objects, items, close-up pages and
hint pictures. Called by chapter3.py; the same input always draws the same pictures (the grain
comes from seeded generators). Usable objects carry chapter 2's pale rim and halo; lamps glow."""
import math
import random

from chapter1_art import figure, lantern
from chapter2_art import OBJECTS as CHAPTER2_OBJECTS, arrow, halo, paper, pictogram, placed
from lantern.art import (BG_PPU, CANDLE, INK, PAPER, RED, SOOT, STONE, WOOD, Registry, box, brush,
                         catch_light, glint,
                         ellipse, glow, grain, line, svg, write)

OBJECTS = Registry("map object")
ITEMS = Registry("item")
PAGES = Registry("page")
HINTS = Registry("puzzle hint")

RUST, STEEL, SILK_RED, LAMP = "#8a4a2a", "#6a6e70", "#a8302a", "#ffc458"

# Puzzle 19's board, row by row from the top left: 1 where a lamp must be lit. Its dark cells
# spell puzzle 20's combination in lamp digits, columns 0-2, 4-6 and 8-10.
PATTERN = [[0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0],
           [1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1],
           [0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0],
           [1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0],
           [0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0]]
COMBINATION = (3, 4, 5)
# The same digits drawn dark on three columns and five rows (1 = dark).
LAMP_DIGITS = {3: ["111", "001", "111", "001", "111"], 4: ["101", "101", "111", "001", "001"],
               5: ["111", "100", "111", "001", "111"]}
for _i, _d in enumerate(COMBINATION):
    for _r in range(5):
        assert [1 - v for v in PATTERN[_r][4 * _i:4 * _i + 3]] == [int(c) for c in LAMP_DIGITS[_d][_r]]
    assert all(PATTERN[_r][4 * _i + 3] == 1 for _r in range(5) if _i < 2)
# Puzzle 21's chart: the lever positions from the top clockwise (0 leans anticlockwise, 1 points
# straight out, 2 leans clockwise), marked with one, two and three dots.
LEVERS = (2, 2, 1, 0)
# Puzzle 22's rings, outer to inner, in the puzzle's units: their pieces sit this far from the
# centre (the middle ring's eight petals at 22.5° + 45° k, the inner ring's lantern at 45°).
RING_RADII = (2.09, 1.41, 0.76)


# ------------------------------------------------------------------ map objects
@OBJECTS.kind("sluice")
def _sluice(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H * 0.55, "#6a6a64", width=5)
    for i in range(3):
        b += box(rnd, 20 + i * (W - 40) / 3, 16, (W - 40) / 3 - 12, H * 0.4, "#3a3c3a", width=3)
    b += brush(rnd, [(W * 0.5, H * 0.55), (W * 0.48, H * 0.8), (W * 0.45, H - 4)], W * 0.3,
               "#a8c0cc", 0.55)
    return b


@OBJECTS.kind("tyre_tracks")
def _tracks(kind, W, H, rnd):
    b = ""
    for y in (H * 0.3, H * 0.75):
        b += line(rnd, 4, y, W - 4, y + rnd.uniform(-4, 4), 10, "#2a2018", 0.8, steps=10)
        for x in range(10, W - 10, 18):
            b += line(rnd, x, y - 5, x + 6, y + 5, 3, "#1a140e", 0.7, steps=2)
    return b


@OBJECTS.kind("road_sign")
def _road_sign(kind, W, H, rnd):
    b = line(rnd, W / 2, H * 0.35, W / 2, H, 10, STEEL, 0.95)
    b += box(rnd, 8, 12, W - 16, H * 0.32, "#2a5a8a", width=4)
    b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#f0ece0"/>' % (
        W - 30, H * 0.2, W - 16, H * 0.28 - 4, W - 30, H * 0.34)
    for i in range(3):
        b += line(rnd, 22, 30 + i * 18, W * 0.6, 30 + i * 18, 5, "#f0ece0", 0.8, steps=3)
    return b


@OBJECTS.kind("van", "van_open")
def _van(kind, W, H, rnd):
    b = box(rnd, 10, H * 0.18, W - 20, H * 0.62, "#dcd8cc", width=5)
    b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#dcd8cc" stroke="%s" stroke-width="4"/>' % (
        W - 10, H * 0.18, W - 10, H * 0.5, W - 60, H * 0.18, INK)
    b += box(rnd, W * 0.62, H * 0.24, W * 0.22, H * 0.2, "#5a6a74", width=3)
    for x in (W * 0.22, W * 0.78):
        b += ellipse(x, H * 0.84, 30, 30, "#1a1814", 1, INK, 4) + ellipse(x, H * 0.84, 12, 12, STEEL)
    b += line(rnd, 30, H * 0.52, W * 0.55, H * 0.52, 14, RED, 0.85, steps=8)
    if kind == "van_open":
        b += box(rnd, W * 0.36, H * 0.2, W * 0.22, H * 0.6, "#2a2620", width=4)
    return b


@OBJECTS.kind("mill_sign")
def _mill_sign(kind, W, H, rnd):
    b = line(rnd, 6, H / 2, W - 6, H / 2, H * 0.7, RUST, 0.9, steps=10)
    for i in range(5):
        x = W * 0.12 + i * W * 0.18
        b += box(rnd, x, H * 0.25, W * 0.12, H * 0.5, "#c8482a", width=3)
    return b


@OBJECTS.kind("mill_gate")
def _mill_gate(kind, W, H, rnd):
    b = box(rnd, 0, 0, 40, H, "#7a7670", width=4) + box(rnd, W - 40, 0, 40, H, "#7a7670", width=4)
    for x in range(60, W - 50, 36):
        b += line(rnd, x, 20, x + rnd.uniform(-3, 3), H - 6, 6, RUST, 0.9)
    b += line(rnd, 50, H * 0.3, W - 50, H * 0.3, 8, RUST) + line(rnd, 50, H * 0.75, W - 50, H * 0.75, 8, RUST)
    return b


@OBJECTS.kind("door_wood", "door_office")
def _door(kind, W, H, rnd):
    tone = "#6a4a30" if kind == "door_wood" else "#5a6a6a"
    b = box(rnd, 6, 6, W - 12, H - 6, tone, width=5)
    b += box(rnd, 22, 24, W - 44, H * 0.35, "#3a2e22", width=3)
    b += ellipse(W - 26, H * 0.55, 6, 6, "#d8c088")
    if kind == "door_office":
        b += box(rnd, W * 0.3, H * 0.12, W * 0.4, 18, PAPER, width=2)
    return b


@OBJECTS.kind("signal_board")
def _signal_board(kind, W, H, rnd):
    b = box(rnd, 4, 4, W - 8, H - 8, "#3a3a34", width=5)
    cw, ch_ = (W - 40) / 11, (H - 50) / 5
    for r in range(5):
        for c in range(11):
            b += ellipse(20 + c * cw + cw / 2, 20 + r * ch_ + ch_ / 2, cw * 0.3, ch_ * 0.3, "#5a5444",
                         1, INK, 2)
    b += box(rnd, W * 0.35, H - 26, W * 0.3, 16, "#2a2620", width=2)
    return b


@OBJECTS.kind("bell")
def _bell(kind, W, H, rnd):
    b = line(rnd, W / 2, 0, W / 2, H * 0.25, 5, INK)
    b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#8a7a4a" stroke="%s" stroke-width="4"/>' % (
        W * 0.2, H * 0.85, W * 0.2, H * 0.2, W / 2, H * 0.22, W * 0.8, H * 0.85, W / 2, H * 0.95,
        W * 0.2, H * 0.85, INK)
    return b + line(rnd, W / 2, H * 0.85, W / 2 + 4, H - 4, 8, SILK_RED, 0.9)


@OBJECTS.kind("cold_door", "cold_door_ajar")
def _cold_door(kind, W, H, rnd):
    b = box(rnd, 4, 4, W - 8, H - 4, "#8a9094", width=6)
    for y in (H * 0.3, H * 0.6):
        b += line(rnd, 10, y, W - 10, y, 10, "#5a6064", 0.9)
    b += box(rnd, W * 0.72, H * 0.42, 26, 40, "#2a2a2a", width=3)
    if kind == "cold_door_ajar":
        b += glow(W * 0.5, H * 0.5, W * 0.45, "#e8f0ff", 0.7, "cd")
        b += box(rnd, W * 0.46, 10, W * 0.1, H - 14, "#f0f4ff", width=2, opacity=0.85)
        b += ellipse(W * 0.72 + 13, H * 0.42 + 12, 6, 6, "#80ff80")
    else:
        b += ellipse(W * 0.72 + 13, H * 0.42 + 12, 6, 6, "#3a1a1a")
    return b


@OBJECTS.kind("power_box")
def _power_box(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H - 12, "#7a7e70", width=5)
    b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (
        W * 0.55, H * 0.25, W * 0.4, H * 0.55, W * 0.55, H * 0.55, W * 0.42, H * 0.8, LAMP)
    return b


@OBJECTS.kind("gate_desk", "office_desk", "foreman_desk")
def _desk(kind, W, H, rnd):
    b = box(rnd, 4, H * 0.25, W - 8, 18, WOOD, width=4)
    b += box(rnd, 14, H * 0.25 + 18, W * 0.3, H * 0.75 - 22, "#5a4028", width=3)
    b += line(rnd, W - 20, H * 0.25 + 18, W - 20, H - 2, 8, INK)
    if kind == "gate_desk":
        b += box(rnd, 24, H * 0.5, W * 0.3 - 20, 16, "#3a2a1a", width=2)
        b += box(rnd, W * 0.6, H * 0.05, 36, H * 0.2, "#d8d0b8", width=3)
        # The desk the fuse lies on catches the lamp's light along its top and its drawer.
        b += catch_light(rnd, 8, H * 0.25 + 2, W - 8, H * 0.25 + 2, 4)
        b += catch_light(rnd, 26, H * 0.5 + 2, W * 0.3, H * 0.5 + 2, 3)
        b += glint(W * 0.6 + 30, H * 0.08)
    elif kind == "office_desk":
        b += box(rnd, W * 0.55, H * 0.02, 50, H * 0.23, PAPER, width=3)
        b += ellipse(W * 0.55 + 36, H * 0.12, 8, 8, RED)
    else:
        b += box(rnd, W * 0.45, H * 0.12, W * 0.4, H * 0.13, PAPER, width=3)
    return b


@OBJECTS.kind("signal_chart", "paper_cut")
def _chart(kind, W, H, rnd):
    b = box(rnd, 4, 4, W - 8, H - 8, "#d8c89a" if kind == "signal_chart" else "#e8d8c0", width=3)
    if kind == "signal_chart":
        cw, ch_ = (W - 24) / 11, (H - 24) / 5
        for r, row in enumerate(PATTERN):
            for c, lit in enumerate(row):
                b += ellipse(12 + c * cw + cw / 2, 12 + r * ch_ + ch_ / 2, cw * 0.32, ch_ * 0.32,
                             LAMP if lit else "none", 1, INK, 1.5)
    else:
        b += ellipse(W / 2, H / 2, W * 0.38, H * 0.38, "none", 1, SILK_RED, 8)
        b += ellipse(W / 2, H / 2, W * 0.2, H * 0.2, "none", 1, SILK_RED, 6)
    return b


@OBJECTS.kind("duty_book")
def _duty_book(kind, W, H, rnd):
    b = box(rnd, 8, H * 0.35, W - 16, H * 0.2, "#3a4a5a", width=3)
    b += box(rnd, 6, H * 0.55, W - 12, H * 0.45 - 4, WOOD, width=3)
    return b


@OBJECTS.kind("strongbox")
def _strongbox(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H - 10, "#5a5c58", width=6)
    b += ellipse(W * 0.6, H * 0.45, W * 0.12, W * 0.12, "#3a3a38", 1, INK, 3)
    for _ in range(14):
        b += ellipse(rnd.uniform(14, W - 14), rnd.uniform(14, H - 14), rnd.uniform(6, 16),
                     rnd.uniform(4, 10), RUST, 0.75)
    return b


@OBJECTS.kind("disc_key", "van_key")
def _key(kind, W, H, rnd):
    b = line(rnd, W / 2, 0, W / 2, H * 0.25, 3, INK)
    b += ellipse(W / 2, H * 0.35, W * 0.2, W * 0.2, "none", 1, "#d8b048", 6)
    b += line(rnd, W / 2, H * 0.45, W / 2, H * 0.85, 7, "#d8b048", 0.95)
    b += line(rnd, W / 2, H * 0.75, W * 0.75, H * 0.75, 5, "#d8b048") + line(rnd, W / 2, H * 0.85, W * 0.7, H * 0.85, 5, "#d8b048")
    if kind == "disc_key":
        b += box(rnd, W * 0.05, H * 0.5, W * 0.35, H * 0.2, PAPER, width=2)
    else:
        b += lantern(rnd, W * 0.25, H * 0.6, W * 0.14, paper="#e8483a")
    return b


@OBJECTS.kind("shift_disc", "paper_rings")
def _disc(kind, W, H, rnd):
    cx, cy, r = W / 2, H / 2, min(W, H) * 0.45
    if kind == "shift_disc":
        b = ellipse(cx, cy, r, r, "#8a8270", 1, INK, 6)
        b += '<path d="M%.1f %.1f l8 18 l-16 -12 h20 l-16 12 Z" fill="%s"/>' % (cx, cy - r * 0.85, RED)
        for i in range(4):
            a = math.radians(i * 90 - 90)
            b += line(rnd, cx + math.cos(a) * r * 0.2, cy + math.sin(a) * r * 0.2,
                      cx + math.cos(a) * r * 0.7, cy + math.sin(a) * r * 0.7, 12, INK)
        return b + ellipse(cx, cy, r * 0.15, r * 0.15, STEEL, 1, INK, 3)
    b = line(rnd, cx, cy + r, cx, H, 8, WOOD)
    for k, rr in enumerate((r, r * 0.68, r * 0.36)):
        b += ellipse(cx, cy, rr, rr, "none", 1, SILK_RED, 10 - k * 2)
        for j in range(8 if k == 1 else 4):
            a = math.radians(j * (45 if k == 1 else 90))
            b += ellipse(cx + math.cos(a) * rr, cy + math.sin(a) * rr, 8, 8, "#f0d8c0")
    return b


@OBJECTS.kind("reeling_machine")
def _reeling(kind, W, H, rnd):
    b = box(rnd, 6, H * 0.4, W - 12, H * 0.2, "#5a5448", width=4)
    for i in range(5):
        x = 30 + i * (W - 60) / 4
        b += ellipse(x, H * 0.3, 22, 22, "#7a7060", 1, INK, 3)
        b += line(rnd, x, H * 0.3, x + rnd.uniform(-6, 6), H * 0.4, 2, "#f0ece0", 0.8, steps=3)
    for x in (20, W - 20):
        b += line(rnd, x, H * 0.6, x, H - 2, 10, INK)
    b += line(rnd, W * 0.3, H * 0.32, W * 0.42, H * 0.75, 2, "#f4f0e4", 0.9, steps=4)
    return b


@OBJECTS.kind("loft_hatch")
def _hatch(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H * 0.4, "#4a3422", width=4)
    b += line(rnd, 6, H * 0.4 + 10, W - 6, H * 0.4 + 10, 6, "#1a120c", 0.8)
    return b + line(rnd, W * 0.7, H * 0.4 + 6, W * 0.72, H - 6, 3, "#c8b888", 0.9, steps=5)


@OBJECTS.kind("ladder", "ladder_top")
def _ladder(kind, W, H, rnd):
    b = line(rnd, W * 0.2, 0, W * 0.25, H, 9, WOOD) + line(rnd, W * 0.8, 0, W * 0.75, H, 9, WOOD)
    for y in range(20, int(H), 36):
        b += line(rnd, W * 0.22, y, W * 0.78, y, 7, WOOD)
        # Each rung catches the lamp's light: the way up is found in the dark.
        b += catch_light(rnd, W * 0.24, y - 3, W * 0.76, y - 3, 3)
    b += catch_light(rnd, W * 0.2, 4, W * 0.25, H - 4, 3) + catch_light(rnd, W * 0.8, 4, W * 0.75, H - 4, 3)
    if kind == "ladder_top":
        b = box(rnd, 0, H * 0.6, W, H * 0.4, "#1a120c", width=3) + b
    return b


@OBJECTS.kind("silk_hanging")
def _silk(kind, W, H, rnd):
    b = line(rnd, 0, 8, W, 8, 6, WOOD, 0.95, steps=10)
    for i in range(6):
        x = 14 + i * (W - 28) / 6
        tone = (SILK_RED, "#c8584a", "#7a2a3a", "#d8a040", SILK_RED, "#8a3a2a")[i]
        b += brush(rnd, [(x, 10), (x + rnd.uniform(-6, 6), H * 0.5), (x + rnd.uniform(-12, 12), H - 10)],
                   (W - 28) / 7, tone, 0.85)
    return b


@OBJECTS.kind("dye_vat")
def _vat(kind, W, H, rnd):
    b = '<path d="M10 12 L%.1f 12 L%.1f %.1f L24 %.1f Z" fill="#5a4434" stroke="%s" stroke-width="5"/>' % (
        W - 10, W - 24, H - 4, H - 4, INK)
    return b + ellipse(W / 2, 14, W / 2 - 12, 10, "#5a0e12")


@OBJECTS.kind("mats")
def _mats(kind, W, H, rnd):
    b = ""
    for i in range(3):
        b += box(rnd, 6 + i * W / 3, H * 0.3, W / 3 - 12, H * 0.6, "#b8a070", width=2)
        for y in range(int(H * 0.35), int(H * 0.9), 6):
            b += line(rnd, 10 + i * W / 3, y, i * W / 3 + W / 3 - 16, y, 1, "#8a7448", 0.5, steps=2)
    return b + line(rnd, W * 0.45, H * 0.5, W * 0.58, H * 0.45, 4, SILK_RED, 0.95, steps=4)


@OBJECTS.kind("tally_wall")
def _tally(kind, W, H, rnd):
    b = box(rnd, 4, 4, W - 8, H - 8, "#6a5a44", width=2, opacity=0.6)
    for i in range(28):
        x = 14 + (i % 14) * (W - 28) / 14
        y = 16 + (i // 14) * H * 0.4
        b += line(rnd, x, y, x + 2, y + H * 0.28, 3, "#2a1e14", 0.9, steps=2)
    return b


@OBJECTS.kind("loft_lamp")
def _loft_lamp(kind, W, H, rnd):
    b = glow(W / 2, H * 0.6, W * 0.5, CANDLE, 0.8, "ll")
    b += line(rnd, W / 2, 0, W / 2, H * 0.35, 3, INK)
    return b + ellipse(W / 2, H * 0.6, W * 0.16, H * 0.2, "#ffe8a8", 1, INK, 3)


@OBJECTS.kind("marbles")
def _marbles(kind, W, H, rnd):
    b = ""
    for i, tone in enumerate(("#4a9a6a", "#4a6aba", "#9ad0c0", "#3a8aa0", "#6ab04a")):
        x, y = 12 + i * (W - 24) / 5 + 6, H * 0.6 + rnd.uniform(-6, 6)
        b += ellipse(x, y, 9, 9, tone, 1, INK, 2) + ellipse(x - 3, y - 3, 3, 3, "#ffffff", 0.8)
    return b


@OBJECTS.kind("maze_toy")
def _maze(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H - 12, "#c8b060", width=4)
    for _ in range(8):
        x, y = rnd.uniform(16, W - 30), rnd.uniform(16, H - 20)
        b += line(rnd, x, y, x + rnd.choice((0, 24)), y + rnd.choice((0, 16)), 4, RUST, 0.9, steps=2)
    return b + ellipse(20, 22, 6, 6, "#4a6aba")


@OBJECTS.kind("toolbox")
def _toolbox(kind, W, H, rnd):
    b = box(rnd, 6, H * 0.3, W - 12, H * 0.7 - 4, "#a83a2a", width=4)
    return b + line(rnd, W * 0.3, H * 0.3, W * 0.5, H * 0.08, 5, INK) + line(rnd, W * 0.5, H * 0.08, W * 0.7, H * 0.3, 5, INK)


@OBJECTS.kind("mirror_string")
def _mirror(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H * 0.3, "#8a9aa4", width=3)
    return b + line(rnd, W / 2, H * 0.36, W / 2 + 6, H - 6, 4, SILK_RED, 0.95, steps=4)


@OBJECTS.kind("van_seats")
def _seats(kind, W, H, rnd):
    b = ""
    for x in (W * 0.08, W * 0.32):
        b += box(rnd, x, H * 0.2, W * 0.14, H * 0.55, "#4a4440", width=4)
        b += box(rnd, x - 10, H * 0.7, W * 0.2, H * 0.12, "#4a4440", width=4)
    b += box(rnd, W * 0.55, H * 0.78, W * 0.42, H * 0.14, "#8a7a58", width=3)
    for i in range(4):
        b += line(rnd, W * 0.56 + i * W * 0.1, H * 0.8, W * 0.6 + i * W * 0.1, H * 0.9, 2, "#5a4a30", 0.7)
    return b


@OBJECTS.kind("van_door_inside")
def _van_door(kind, W, H, rnd):
    b = box(rnd, 6, 6, W - 12, H - 10, "#c8c4b8", width=5)
    b += box(rnd, 16, 18, W - 32, H * 0.3, "#6a7a84", width=3)
    return b + line(rnd, W * 0.6, H * 0.55, W * 0.85, H * 0.55, 8, INK)


@OBJECTS.fallback
def _fallback(kind, W, H, rnd):
    return CHAPTER2_OBJECTS.draw(kind, W, H, rnd)


def draw_object(kind, w, h, seed, usable=False):
    W, H = int(round(w * 100)), int(round(h * 100))
    rnd = random.Random(seed)
    body = OBJECTS.draw(kind, W, H, rnd)
    if usable:
        body = halo(W, H, "h%d" % seed) + body
    return svg(W, H, body)


# ------------------------------------------------------------------ items
ITEM_KIND = {36: "fuse", 37: "half_photo", 38: "photo", 42: "disc_key", 43: "seating",
             44: "van_key", 50: "marbles", 56: "relay"}


def photo_half(rnd, x, y, s, boy):
    b = box(rnd, x, y, s, s * 1.2, "#d8ccb0", width=3)
    b += box(rnd, x + s * 0.08, y + s * 0.1, s * 0.84, s * 0.84, "#5a5a54", width=2)
    if boy:
        b += figure(rnd, x + s * 0.5, y + s * 0.9, s * 0.6, "#2a2a30", child=True)
        b += line(rnd, x + s * 0.62, y + s * 0.55, x + s * 0.75, y + s * 0.25, 2, INK)
        b += ellipse(x + s * 0.76, y + s * 0.22, s * 0.1, s * 0.12, RED)
    else:
        b += ellipse(x + s * 0.5, y + s * 0.65, s * 0.28, s * 0.16, "#e8e0d0", 1, INK, 2)
        b += ellipse(x + s * 0.32, y + s * 0.6, s * 0.08, s * 0.08, "#e8c8a8")
    return b


@ITEMS.kind("fuse")
def _item_fuse(kind, rnd):
    b = box(rnd, 34, 50, 60, 28, "#e8e0c8", width=3)
    return b + line(rnd, 20, 64, 34, 64, 6, STEEL) + line(rnd, 94, 64, 108, 64, 6, STEEL)


@ITEMS.kind("half_photo", "photo")
def _item_photo(kind, rnd):
    if kind == "half_photo":
        return photo_half(rnd, 34, 24, 60, boy=False)
    return photo_half(rnd, 8, 24, 56, boy=True) + photo_half(rnd, 64, 24, 56, boy=False)


@ITEMS.kind("disc_key", "van_key")
def _item_key(kind, rnd):
    return placed(draw_object(kind, 0.6, 1.0, 5), 64, 64, 100)


@ITEMS.kind("seating")
def _item_seating(kind, rnd):
    b = box(rnd, 24, 16, 80, 96, PAPER, width=3)
    b += ellipse(64, 60, 24, 16, "none", 1, INK, 3)
    for k in range(6):
        a = math.radians(k * 60)
        b += ellipse(64 + math.cos(a) * 34, 60 + math.sin(a) * 26, 5, 5, RED if k == 4 else INK)
    return b


@ITEMS.kind("marbles")
def _item_marbles(kind, rnd):
    return placed(draw_object("marbles", 0.8, 0.4, 6), 64, 64, 110)


@ITEMS.kind("relay")
def _item_relay(kind, rnd):
    b = box(rnd, 30, 36, 68, 52, "#3a3a36", width=3)
    for x in (42, 58, 74, 90):
        b += line(rnd, x - 4, 88, x - 4, 104, 4, "#d8b048")
    return b + '<path d="M70 44 L56 62 L66 62 L58 80 L78 58 L68 58 Z" fill="%s"/>' % LAMP


def draw_item(kind, seed):
    rnd = random.Random(seed)
    return svg(128, 128, ellipse(64, 64, 58, 58, "#2a241e", 0.55) + ITEMS.draw(kind, rnd))


# ------------------------------------------------------------------ backgrounds
BACKGROUNDS = {60: "dam", 61: "gate", 62: "millyard", 63: "gatehouse", 64: "office",
               65: "workshop", 66: "dyeroom", 67: "loft", 68: "van"}
OUTDOOR = {"dam", "gate", "millyard"}
WALLS = {"gatehouse": "#7a7058", "office": "#6e6a5a", "workshop": "#70685a", "dyeroom": "#6a4a3e",
         "loft": "#4a3a2a", "van": "#5a5650"}


def far_layer(rnd, kind, W, floor):
    """The far layer: hills in the dawn mist outdoors, a back wall with its windows inside."""
    b = ""
    if kind in OUTDOOR:
        b += ('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5a6478"/>'
              '<stop offset="1" stop-color="#c8c0b0"/></linearGradient></defs>'
              '<rect width="%d" height="%.1f" fill="url(#sky)"/>' % (W, floor))
        b += glow(W * 0.15, floor * 0.55, 160, "#f8e0b0", 0.5, "sun")
        for tone, base, amp in (("#6a7080", 0.55, 0.3), ("#4e5460", 0.7, 0.18)):
            pts, x = ["0 %.1f" % (floor * base)], 0
            while x < W:
                x += rnd.uniform(80, 200)
                pts.append("%.1f %.1f" % (x, floor * (base - amp * rnd.random())))
            b += '<path d="M%s L%d %.1f L0 %.1f Z" fill="%s"/>' % (" L".join(pts), W, floor, floor, tone)
        if kind == "millyard":
            # The mill's brick chimney over the roofs, its red star faded.
            cx = W * 0.62
            b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#6a4a3a"/>' % (
                cx - 40, floor, cx - 24, floor * 0.08, cx + 24, floor * 0.08, cx + 40, floor)
            for y in range(int(floor * 0.12), int(floor), 26):
                b += line(rnd, cx - 34, y, cx + 34, y, 2, "#4a3026", 0.5, steps=3)
            b += '<path d="M%.1f %.1f l9 20 l-22 -13 h26 l-22 13 Z" fill="%s" opacity="0.6"/>' % (
                cx, floor * 0.16, RED)
        return b
    wall = WALLS[kind]
    b += '<rect width="%d" height="%.1f" fill="%s"/>' % (W, floor, wall)
    if kind == "van":
        b += box(rnd, W * 0.55, floor * 0.2, W * 0.4, floor * 0.3, "#a8b0b4", width=6)
        b += glow(W * 0.75, floor * 0.35, W * 0.2, "#f8f0e0", 0.5, "ws")
        return b
    step = 260 if kind != "loft" else 200
    x = rnd.uniform(80, 160)
    while x < W - 120:
        if kind == "loft":
            b += line(rnd, x, 0, x + 80, floor * 0.45, 16, "#1e140c", 0.9)
        else:
            b += box(rnd, x, floor * 0.18, 110, floor * 0.3, "#b8b8a8", width=4)
            b += glow(x + 55, floor * 0.33, 90, "#f8f0d8", 0.35, "w%d" % int(x))
            b += line(rnd, x + 55, floor * 0.18, x + 55, floor * 0.48, 4, INK, 0.8)
            b += line(rnd, x, floor * 0.33, x + 110, floor * 0.33, 4, INK, 0.8)
        x += step + rnd.uniform(60, 200)
    b += line(rnd, 0, 26, W, 26, 16, "#2a2218", 0.9, steps=12)
    return b


def middle_layer(rnd, kind, W, floor):
    """The middle layer: the props that tell the place's story."""
    b = ""
    if kind == "dam":
        b += box(rnd, W * 0.6, floor - 330, W * 0.4, 330, "#6a6a64", width=6)
        for i in range(4):
            b += line(rnd, W * 0.62, floor - 290 + i * 70, W - 10, floor - 290 + i * 70, 4, SOOT, 0.6)
        b += brush(rnd, [(W * 0.78, floor - 330), (W * 0.76, floor - 160), (W * 0.72, floor)], 60,
                   "#b8ccd8", 0.55)
        x = 20
        while x < W * 0.55:
            b += ellipse(x, floor - 6, rnd.uniform(14, 36), rnd.uniform(6, 12), STONE, 0.8, INK, 2)
            x += rnd.uniform(40, 110)
    elif kind == "gate":
        b += box(rnd, 0, floor - 170, W, 170, "#8a8070", width=4)
        b += box(rnd, W * 0.62, floor - 280, W * 0.3, 110, "#7a6e5c", width=4)
        for i in range(6):
            b += line(rnd, W * 0.02 + i * W * 0.1, floor - 170, W * 0.02 + i * W * 0.1 + 20, floor - 120, 3,
                      "#5a4e40", 0.6)
        b += line(rnd, W * 0.1, floor - 300, W * 0.1, floor, 10, "#3a3028") + line(
            rnd, 0, floor - 290, W, floor - 280, 2, INK, 0.7, steps=14)
    elif kind == "millyard":
        b += box(rnd, W * 0.05, floor - 200, W * 0.9, 200, "#7a7262", width=5)
        b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (
            W * 0.04, floor - 200, W * 0.1, floor - 240, W * 0.9, floor - 240, W * 0.96, floor - 200, SOOT)
        for k in range(14):
            x = W * 0.07 + k * W * 0.063
            b += box(rnd, x, floor - 175, 60, 56, "#3a3a34", width=3)
        x = 0
        while x < W:
            b += brush(rnd, [(x, floor), (x + 6, floor - rnd.uniform(20, 50))], 5, "#5a6a40", 0.8)
            x += rnd.uniform(10, 40)
        b += lantern(rnd, W * 0.72, floor - 100, 12)
        # The van's tracks in the grass, from the gate on the right to the cold store.
        for dy in (8, 22):
            b += line(rnd, W * 0.6, floor + dy, W, floor + dy, 6, "#2a2418", 0.7, steps=12)
    elif kind in ("gatehouse", "office"):
        b += box(rnd, W * 0.08, floor - 200, 120, 200, "#5a4a34", width=4)
        b += box(rnd, W * 0.75, floor - 240, 60, 30, "#e8e0c8", width=3)
        b += glow(W * 0.5, floor - 330, 120, CANDLE, 0.4, "bulb")
        b += line(rnd, W * 0.5, 0, W * 0.5, floor - 345, 3, INK) + ellipse(W * 0.5, floor - 335, 12, 16, "#ffe8a8")
        if kind == "office":
            b += box(rnd, W * 0.3, floor - 330, 140, 90, "#d0c4a4", width=3)
            b += line(rnd, W * 0.32, floor - 300, W * 0.3 + 130, floor - 270, 3, RED, 0.8)
    elif kind == "workshop":
        for i in range(int(W / 260)):
            x = 60 + i * 260
            b += line(rnd, x, 40, x, floor, 12, "#3a342a", 0.7)
            b += box(rnd, x + 40, floor - 130, 170, 90, "#4a463a", width=3, opacity=0.7)
        for i in range(int(W / 300)):
            b += line(rnd, 100 + i * 300, 60, 110 + i * 300, floor - 200, 2, "#f0ece0", 0.4, steps=5)
    elif kind == "dyeroom":
        for i in range(int(W / 180)):
            x = 50 + i * 180
            tone = (SILK_RED, "#7a2a3a", "#c8584a")[i % 3]
            b += brush(rnd, [(x, 60), (x + 8, floor * 0.5), (x - 6, floor - 140)], 50, tone, 0.55)
        b += line(rnd, 0, 60, W, 60, 8, WOOD, 0.9, steps=12)
        b += '<rect y="%.1f" width="%d" height="30" fill="#5a1410" opacity="0.5"/>' % (floor - 30, W)
    elif kind == "loft":
        b += box(rnd, W * 0.1, floor - 90, W * 0.8, 40, "#6a5a3a", width=2, opacity=0.6)
        for i in range(40):
            x = W * 0.55 + (i % 20) * 8
            b += line(rnd, x, floor - 200 + (i // 20) * 40, x + 1, floor - 175 + (i // 20) * 40, 2, "#1a120a", 0.7, steps=2)
    elif kind == "van":
        b += box(rnd, 0, floor - 120, W, 120, "#3a3632", width=3)
        b += box(rnd, W * 0.55, floor - 200, W * 0.4, 60, "#2a2622", width=4)
        b += ellipse(W * 0.7, floor - 190, 70, 70, "none", 1, "#1a1814", 14)
    return b


def near_layer(rnd, kind, W, H, floor):
    """The near layer: dark shapes along the bottom edge, closer than the player."""
    b = ""
    x = rnd.uniform(0, 200)
    while x < W:
        if kind in OUTDOOR:
            h = rnd.uniform(50, 110)
            b += brush(rnd, [(x, H), (x + rnd.uniform(-10, 10), H - h * 0.6), (x + rnd.uniform(-20, 20), H - h)],
                       18, "#101410", 0.85)
        elif kind == "workshop":
            b += box(rnd, x, H - 70, 160, 70, "#14120e", width=2, opacity=0.9)
            b += ellipse(x + 50, H - 70, 26, 26, "#14120e", 0.9)
        else:
            b += box(rnd, x, H - rnd.uniform(30, 60), rnd.uniform(60, 140), 60, "#120e0a", width=2, opacity=0.85)
        x += rnd.uniform(280, 520)
    return b


def draw_background(m, kind, width_units, player_y):
    W, H = int(width_units * BG_PPU), int(10.8 * BG_PPU)
    floor = (5.4 - (player_y - 1.15)) * BG_PPU
    rnd = random.Random(m * 7919 + 3)
    b = far_layer(rnd, kind, W, floor)
    b += middle_layer(rnd, kind, W, floor)
    ground = {"dam": "#4a463c", "van": "#2a2622", "dyeroom": "#4a2a22"}.get(
        kind, "#4a4434" if kind in OUTDOOR else "#4a3c2c")
    b += '<rect y="%.1f" width="%d" height="%.1f" fill="%s"/>' % (floor, W, H - floor, ground)
    b += line(rnd, 0, floor, W, floor, 5, INK, 0.9, steps=max(6, int(W / 120)))
    b += near_layer(rnd, kind, W, H, floor)
    if kind in OUTDOOR:
        b += '<rect width="%d" height="%d" fill="#d8dce0" opacity="0.12"/>' % (W, H)
    b += grain(rnd, W, H, int(W * 0.5), INK, 0.12, 1.6)
    b += grain(rnd, W, H, int(W * 0.2), "#fff6e0", 0.06, 1.2)
    b += ('<defs><linearGradient id="edge" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000" stop-opacity="0.4"/>'
          '<stop offset="0.25" stop-color="#000" stop-opacity="0"/><stop offset="0.8" stop-color="#000" stop-opacity="0"/>'
          '<stop offset="1" stop-color="#000" stop-opacity="0.5"/></linearGradient></defs>'
          '<rect width="%d" height="%d" fill="url(#edge)"/>' % (W, H))
    return svg(W, H, b)


# ------------------------------------------------------------------ pages
def lamp_grid(rnd, x, y, cell, pattern):
    b = ""
    for r, row in enumerate(pattern):
        for c, lit in enumerate(row):
            cx, cy = x + c * cell + cell / 2, y + r * cell + cell / 2
            if lit:
                b += glow(cx, cy, cell * 0.7, LAMP, 0.35, "p%d_%d" % (r, c))
                b += ellipse(cx, cy, cell * 0.36, cell * 0.36, LAMP, 1, "#7a4a12", 4)
            else:
                b += ellipse(cx, cy, cell * 0.34, cell * 0.34, "none", 1, "#5a4a36", 4)
    return b


@PAGES.kind(12)
def _page_signal(p, W, H, rnd):
    """The signal chart: puzzle 19's 55 lamps, the lit ones filled in yellow."""
    b = box(rnd, 80, 90, W - 160, H - 180, "#d8c89a", width=6)
    b += line(rnd, 140, 170, W - 140, 170, 8, INK, 0.6)
    return b + lamp_grid(rnd, 160, 230, 80, PATTERN)


def lever(rnd, cx, cy, r, i, position, colour=INK):
    """Lever i of the shift disc (0 at the top, clockwise), standing at `position`, with its marks
    of one, two and three dots."""
    out = math.radians(i * 90 - 90)
    lean = {0: -0.45, 1: 0.0, 2: 0.45}
    b = ""
    for pos, dots in ((0, 1), (1, 2), (2, 3)):
        a = out + lean[pos]
        mx, my = cx + math.cos(a) * r * 1.12, cy + math.sin(a) * r * 1.12
        for d in range(dots):
            off_ = (d - (dots - 1) / 2) * 16
            b += ellipse(mx - math.sin(a) * off_, my + math.cos(a) * off_, 6, 6, INK)
    a = out + lean[position]
    bx, by = cx + math.cos(out) * r * 0.35, cy + math.sin(out) * r * 0.35
    b += line(rnd, bx, by, cx + math.cos(a) * r * 0.92, cy + math.sin(a) * r * 0.92, 18, colour, 0.95)
    return b + ellipse(bx, by, 14, 14, STEEL, 1, INK, 3)


@PAGES.kind(13)
def _page_shift(p, W, H, rnd):
    """The shift chart: the plate upright, red star at the top, the levers at 2, 2, 1, 0."""
    b = box(rnd, 120, 60, W - 240, H - 120, PAPER, width=5)
    cx, cy, r = W / 2, H / 2 + 10, 260
    b += ellipse(cx, cy, r, r, "#c8bc98", 1, INK, 6)
    b += '<path d="M%.1f %.1f l14 30 l-30 -20 h34 l-30 20 Z" fill="%s"/>' % (cx, cy - r + 30, RED)
    for i, position in enumerate(LEVERS):
        b += lever(rnd, cx, cy, r * 0.8, i, position, "#3a2a1a")
    return b + ellipse(cx, cy, 30, 30, STEEL, 1, INK, 4)


@PAGES.kind(14)
def _page_paper_cut(p, W, H, rnd):
    """The paper-cut: the rings as the solved puzzle leaves them at rest, the inner ring's lantern
    up to the right and the middle ring's four petals at its odd places."""
    b = box(rnd, 160, 60, W - 320, H - 120, "#e8d8c0", width=5)
    cx, cy, unit = W / 2, H / 2, 160
    for r in RING_RADII:
        b += ellipse(cx, cy, r * unit, r * unit, "none", 1, SILK_RED, 8)
    for j in range(1, 8, 2):
        a = math.radians(22.5 + 45 * j)
        px, py = cx + math.cos(a) * RING_RADII[1] * unit, cy - math.sin(a) * RING_RADII[1] * unit
        b += ellipse(px, py, 30, 42, SILK_RED, 1, INK, 3)
    lx = cx + math.cos(math.radians(45)) * RING_RADII[2] * unit
    ly = cy - math.sin(math.radians(45)) * RING_RADII[2] * unit
    return b + lantern(rnd, lx, ly, 34, paper=SILK_RED)


def draw_page(p):
    W, H = 1200, 900
    rnd = random.Random(p * 37)
    return svg(W, H, paper(rnd, W, H, "#2a241e") + PAGES.draw(p, W, H, rnd))


# ------------------------------------------------------------------ hints
def obj(kind, w=1.6, h=1.6, seed=3):
    return draw_object(kind, w, h, seed)


STORY_PICTOS = [
    ([draw_item("fuse", 1), obj("signal_chart", 1.4, 1.0)], obj("signal_board", 2.6, 1.6)),
    ([draw_item("half_photo", 2)], obj("strongbox")),
    ([obj("foreman_desk", 2.4, 1.4)], obj("signal_chart", 1.4, 1.0)),
    ([draw_item("disc_key", 3)], obj("shift_disc", 2.2, 2.2)),
    ([obj("paper_cut", 1.2, 1.2)], obj("paper_rings", 2.2, 2.2)),
    ([obj("ladder", 1.4, 3.6)], draw_item("van_key", 4)),
    ([draw_item("van_key", 5), draw_item("marbles", 6)], obj("maze_toy", 1.2, 0.9)),
    ([draw_item("relay", 7)], obj("power_box", 1.4, 1.6)),
]


def draw_story_tip(k, first):
    rnd = random.Random(1100 + k)
    left, right = STORY_PICTOS[k - first]
    return svg(960, 540, pictogram(rnd, left, right))


@HINTS.kind(19)
def _hint_board(number, row, b, W, H, rnd):
    return b + lamp_grid(rnd, (W - 11 * 70) / 2, (H - 5 * 70) / 2, 70, PATTERN)


@HINTS.kind(20)
def _hint_lock(number, row, b, W, H, rnd):
    if row == 0:
        return pictogram(rnd, [obj("strongbox")], obj("strongbox", seed=9))
    inverse = [[1 - v for v in r] for r in PATTERN]
    return b + lamp_grid(rnd, (W - 11 * 70) / 2, (H - 5 * 70) / 2, 70, inverse)


@HINTS.kind(21)
def _hint_disc(number, row, b, W, H, rnd):
    if row == 0:
        return pictogram(rnd, [obj("foreman_desk", 2.4, 1.4)], obj("shift_disc", 2.2, 2.2))
    cx, cy, r = W / 2, H / 2, 190
    b += ellipse(cx, cy, r, r, "#c8bc98", 1, INK, 5)
    b += '<path d="M%.1f %.1f l10 22 l-22 -14 h26 l-22 14 Z" fill="%s"/>' % (cx, cy - r + 20, RED)
    for i, position in enumerate(LEVERS):
        b += lever(rnd, cx, cy, r * 0.8, i, position, "#3a2a1a")
    return b


@HINTS.kind(22)
def _hint_rings(number, row, b, W, H, rnd):
    return pictogram(rnd, [obj("paper_cut", 1.2, 1.2)], obj("paper_rings", 2.2, 2.2))


@HINTS.kind(31)
def _hint_maze(number, row, b, W, H, rnd):
    if row == 0:
        return pictogram(rnd, [draw_item("marbles", 1)], obj("maze_toy", 1.2, 0.9))
    b += box(rnd, W / 2 - 200, H / 2 - 200, 400, 400, "#c8b060", width=5)
    for (hx, hy) in ((W / 2, H / 2 - 200), (W / 2 + 200, H / 2 - 80), (W / 2 - 200, H / 2 - 20),
                     (W / 2 + 80, H / 2 + 200)):
        b += ellipse(hx, hy, 18, 18, SOOT)
    b += ellipse(W / 2 - 170, H / 2 - 170, 14, 14, "#4a6aba")
    return b + arrow(rnd, W / 2 - 140, H / 2 - 170, W / 2 - 40)


@HINTS.kind(32)
def _hint_blocks(number, row, b, W, H, rnd):
    if row == 0:
        return pictogram(rnd, [draw_item("relay", 1)], obj("power_box", 1.4, 1.6))
    cell = 72
    for r in range(1, 5):
        b += box(rnd, 200, 40 + r * cell, cell - 8, cell - 8, "#e8dcc0", width=3)
        b += line(rnd, 200 + cell / 2 - 4, 52 + r * cell, 200 + cell / 2 - 4, 28 + r * cell + cell, 6, INK)
        for d in range(r):
            b += ellipse(200 + 14 + d * 12, 44 + r * cell + 8, 4, 4, RED)
        b += ellipse(120, 36 + r * cell + cell / 2, 16, 16, LAMP, 1, INK, 3)
    return b + ellipse(560, 40 + 3 * cell, 2 * cell, 2 * cell, "none", 1, INK, 6)


def draw_puzzle_tip(k, number, row):
    W, H = 960, 540
    rnd = random.Random(2100 + k)
    return svg(W, H, HINTS.draw(number, row, paper(rnd, W, H, "#cfc2a4"), W, H, rnd))


def draw_all(assets, objects, usable, widths, first_story, story_tips, first_puzzle, puzzle_tips):
    for index, (kind, w, h) in objects.items():
        write(assets, "MapEvent", str(index), draw_object(kind, w, h, index, index in usable))
    for number, kind in ITEM_KIND.items():
        write(assets, "Item", str(number), draw_item(kind, number))
    for p in (12, 13, 14):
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
