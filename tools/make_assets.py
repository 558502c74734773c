#!/usr/bin/python3
"""Draws the program's pictures: the wallpaper tile, the animation and the icons.

Usage: tools/make_assets.py [OUTPUT_FOLDER]     (default: the repository's assets/)

Everything is drawn procedurally at four times the final size and reduced with a box
filter, which antialiases and keeps periodic pictures periodic. Every random choice comes
from fixed seeds, so running the script again writes the same bytes.
"""

import math
import random
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

SUPER = 4  # supersampling factor


# ---------------------------------------------------------------- small helpers


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    return tuple(lerp(x, y, t) for x, y in zip(c0, c1))


def ramp(stops, t):
    """Colour at t on a list of (position, colour) stops."""
    t = min(max(t, 0.0), 1.0)
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0))
    return stops[-1][1]


def to_byte(v):
    return max(0, min(255, int(round(v))))


def normalize(v):
    n = math.sqrt(sum(x * x for x in v))
    return tuple(x / n for x in v)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def tiled3(img):
    """The picture repeated 3 x 3, so filters see its wrapped neighbours."""
    w, h = img.size
    big = Image.new(img.mode, (3 * w, 3 * h))
    for i in range(3):
        for j in range(3):
            big.paste(img, (i * w, j * h))
    return big


def centre_of3(big):
    w, h = big.width // 3, big.height // 3
    return big.crop((w, h, 2 * w, 2 * h))


def periodic_noise(rng, size, grid):
    """Smooth noise in [-1, 1] that repeats exactly with the picture's size."""
    gw, gh = grid
    cells = Image.new("L", (gw, gh))
    cells.putdata([int(rng.random() * 256) for _ in range(gw * gh)])
    big = tiled3(cells).resize((3 * size[0], 3 * size[1]), Image.BICUBIC)
    return [v / 127.5 - 1.0 for v in centre_of3(big).getdata()]


def composite_wrapped(base, sprite, left, top):
    """Alpha-composites sprite onto base as if base repeated in every direction."""
    bw, bh = base.size
    sw, sh = sprite.size
    for ox in (-bw, 0, bw):
        for oy in (-bh, 0, bh):
            x, y = left + ox, top + oy
            x0, y0 = max(0, -x), max(0, -y)
            x1, y1 = min(sw, bw - x), min(sh, bh - y)
            if x0 < x1 and y0 < y1:
                base.alpha_composite(sprite, (x + x0, y + y0), (x0, y0, x1, y1))


# ---------------------------------------------------------------- wallpaper


WALL_SIZE = (70, 101)
PAPER_DARK = (221, 230, 245)
PAPER_LIGHT = (247, 250, 254)
HEART_LIGHT = (208, 188, 240)
HEART_DARK = (168, 140, 214)
HEART_RIM = (154, 126, 204)
HEART_SHINE = (236, 228, 250)


def heart_outline(cx, cy, size, angle, steps=96):
    """Points of a heart `size` wide centred on (cx, cy), turned by angle radians."""
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((x, y + 2.5))  # centres the curve's box vertically
    k = size / 34.0
    ca, sa = math.cos(angle), math.sin(angle)
    return [(cx + k * (x * ca - y * sa), cy + k * (x * sa + y * ca)) for x, y in pts]


def heart_sprite(size, angle):
    """A lavender heart, lit from the top left, with a darker rim and a faint shadow."""
    s = SUPER
    box = int(math.ceil(size * 1.6 * s)) + 4
    c = box / 2
    sprite = Image.new("RGBA", (box, box), (0, 0, 0, 0))
    # Transparent pixels carry the layer's colour, so blurring leaves no dark fringe.
    shadow = Image.new("RGBA", (box, box), (110, 120, 170, 0))
    ImageDraw.Draw(shadow).polygon(
        heart_outline(c + 0.6 * s, c + 0.8 * s, size * s, angle), fill=(110, 120, 170, 60))
    sprite.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(0.7 * s)))
    ImageDraw.Draw(sprite).polygon(heart_outline(c, c, size * s, angle), fill=HEART_RIM + (255,))
    # The face: a diagonal gradient with a soft shine on the left lobe.
    face = Image.new("RGBA", (box, box))
    face.putdata([tuple(to_byte(v) for v in mix(HEART_LIGHT, HEART_DARK,
                                                ((x + y) / (2.0 * box) - 0.25) * 2.0)) + (255,)
                  for y in range(box) for x in range(box)])
    k = size * s / 34.0
    ca, sa = math.cos(angle), math.sin(angle)
    hx, hy = -6.2 * k, -3.6 * k
    sx, sy = c + hx * ca - hy * sa, c + hx * sa + hy * ca
    r = 3.6 * k
    shine = Image.new("RGBA", (box, box), HEART_SHINE + (0,))
    ImageDraw.Draw(shine).ellipse((sx - r, sy - r * 0.8, sx + r, sy + r * 0.8),
                                  fill=HEART_SHINE + (200,))
    face.alpha_composite(shine.filter(ImageFilter.GaussianBlur(0.45 * s)))
    mask = Image.new("L", (box, box), 0)
    ImageDraw.Draw(mask).polygon(heart_outline(c, c, (size - 1.2) * s, angle), fill=255)
    sprite.paste(face, (0, 0), mask)
    return sprite


def fibre_sprite(rng, s):
    """A short, slightly curved paper fibre, lighter or bluer than the paper."""
    length = lerp(5, 16, rng.random()) * s
    angle = rng.random() * math.pi
    bend = lerp(-0.6, 0.6, rng.random())
    box = int(length + 4 * s)
    c = box / 2
    pts = []
    for i in range(9):
        u = i / 8 - 0.5
        a = angle + bend * u
        pts.append((c + u * length * math.cos(a), c + u * length * math.sin(a)))
    sprite = Image.new("RGBA", (box, box), (0, 0, 0, 0))
    if rng.random() < 0.55:
        colour = (255, 255, 255, int(lerp(70, 140, rng.random())))
    else:
        colour = (170, 190, 228, int(lerp(35, 70, rng.random())))
    ImageDraw.Draw(sprite).line(pts, fill=colour, width=max(1, int(s * 0.6)), joint="curve")
    return sprite


def make_wallpaper():
    rng = random.Random(7010)
    s = SUPER
    size = (WALL_SIZE[0] * s, WALL_SIZE[1] * s)
    # Mottling from broad clouds down to per-pixel grain.
    octaves = [((5, 7), 0.42), ((10, 14), 0.26), ((23, 33), 0.16), ((70, 101), 0.16)]
    field = [0.0] * (size[0] * size[1])
    for grid, weight in octaves:
        for i, v in enumerate(periodic_noise(rng, size, grid)):
            field[i] += weight * v
    paper = Image.new("RGB", size)
    paper.putdata([tuple(to_byte(c) for c in mix(PAPER_DARK, PAPER_LIGHT, 0.62 + 0.55 * v))
                   for v in field])
    paper = paper.convert("RGBA")
    for _ in range(46):
        fibre = fibre_sprite(rng, s)
        composite_wrapped(paper, fibre, int(rng.random() * size[0]) - fibre.width // 2,
                          int(rng.random() * size[1]) - fibre.height // 2)
    # The hearts sit between the rows of the band's labels (tops 18, 46, 74; 16 high), so
    # they never fall behind the letters.
    hearts = [(60, 11, 5.5, 0.35), (17, 40, 11, -0.28), (51, 68, 9, 0.22), (34, 96, 6.5, -0.05)]
    for x, y, w, angle in hearts:
        sprite = heart_sprite(w, angle)
        composite_wrapped(paper, sprite, int(x * s - sprite.width / 2),
                          int(y * s - sprite.height / 2))
    tile = paper.convert("RGB").reduce(s)
    return tile.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


# ---------------------------------------------------------------- animation


ANIM_SIZE = 60
ANIM_FRAMES = 20
ANIM_DELAY = 4  # hundredths of a second
LIGHT = normalize((-0.55, -0.7, 0.75))
HALF = normalize((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))
GOLD = [(0.0, (48, 24, 4)), (0.3, (128, 74, 12)), (0.55, (204, 140, 32)),
        (0.75, (240, 192, 72)), (0.9, (252, 226, 140)), (1.0, (255, 248, 214))]


def globe_noise_terms(rng, count):
    terms = []
    for i in range(count):
        d = normalize((rng.random() - 0.5, rng.random() - 0.5, rng.random() - 0.5))
        freq = lerp(1.6, 3.2, rng.random()) * (1 + i // 4)
        terms.append((d, freq, rng.random() * 2 * math.pi, 1.0 / (1 + i // 4)))
    return terms


def globe_field(terms, p):
    return sum(a * math.sin(f * dot(d, p) + ph) for d, f, ph, a in terms) / 2.2


def render_globe(radius):
    """The globe's surface at supersampled size: {(x, y): (normal, colour, shininess)}."""
    terms = globe_noise_terms(random.Random(1960), 12)
    tilt = math.radians(23)
    ct, st = math.cos(tilt), math.sin(tilt)
    spin = math.radians(135)  # turns a continent towards the light
    cs, ss = math.cos(spin), math.sin(spin)
    pixels = {}
    r = int(math.ceil(radius))
    for py in range(-r, r):
        for px in range(-r, r):
            x, y = (px + 0.5) / radius, (py + 0.5) / radius
            q = x * x + y * y
            if q >= 1.0:
                continue
            z = math.sqrt(1.0 - q)
            # Into the globe's own frame: axial tilt, then the turn.
            gx, gy = x * ct - y * st, x * st + y * ct
            lx, lz = gx * cs - z * ss, gx * ss + z * cs
            h = globe_field(terms, (lx, gy, lz))
            lat = abs(gy)
            if lat > 0.94 or (lat > 0.87 and h > -0.2):
                base, shiny = (236, 244, 250), 0.3
            elif h > 0.12:
                base = ramp([(0.12, (58, 150, 60)), (0.5, (86, 162, 58)), (0.85, (150, 156, 84)),
                             (1.0, (190, 176, 120))], h)
                shiny = 0.12
            else:
                depth = min(1.0, (0.12 - h) * 2.2)
                base, shiny = mix((64, 150, 222), (18, 58, 160), depth ** 0.6), 1.0
            pixels[(px, py)] = ((x, y, z), base, shiny)
    return pixels


def shade_globe(n, base, shiny, lit):
    """lit is 0 in the ring's shadow and 1 in full light."""
    diffuse = max(0.0, dot(n, LIGHT)) * lit
    col = [c * (0.2 + 0.86 * diffuse) for c in base]
    # Water glints; the whole globe also carries a soft glassy highlight.
    nh = max(0.0, dot(n, HALF))
    gloss = lit * (shiny * nh ** 28 + 0.55 * nh ** 90)
    col = [c + (255 - c) * min(1.0, gloss) for c in col]
    rim = (1.0 - n[2]) ** 2.5 * 0.55 * (0.3 + 0.7 * diffuse)
    return mix(col, (130, 185, 255), rim)


def ring_frame(phase, ratio):
    """Axes of the ring's plane: a in the screen plane, b leaning towards the viewer, normal."""
    sin_i = math.sqrt(1.0 - ratio * ratio)
    cp, sp = math.cos(phase), math.sin(phase)
    a = (cp, sp, 0.0)
    b = (-sp * ratio, cp * ratio, sin_i)
    n = (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
    return a, b, n


def ring_light(p, normal, ring_r, tube_r):
    """How much light reaches point p past the ring: 0 in its shadow, soft at the edges."""
    ln = dot(LIGHT, normal)
    if abs(ln) < 1e-6:
        return 1.0
    u = -dot(p, normal) / ln
    if u <= 0:
        return 1.0
    q = [p[k] + u * LIGHT[k] for k in range(3)]
    off = abs(math.sqrt(dot(q, q)) - ring_r) / tube_r
    return min(1.0, max(0.0, (off - 0.4) / 1.2)) * 0.55 + 0.45


def gold_shade(n):
    diffuse = max(0.0, dot(n, LIGHT))
    # A fake horizon: normals facing up mirror a bright sky, facing down a dark floor.
    env = 0.5 - 0.5 * n[1]
    tone = 0.08 + 0.58 * diffuse + 0.3 * env
    col = ramp(GOLD, tone)
    gloss = max(0.0, dot(n, HALF)) ** 36
    return [c + (255 - c) * min(1.0, gloss * 1.2) for c in col]


def render_ring(buf, axes, centre, ring_r, tube_r):
    """Z-buffers the gold torus lying in the plane of axes into buf."""
    a, b, n = axes
    size = int(math.sqrt(len(buf)))
    steps_t = int(2 * math.pi * (ring_r + tube_r) * 3)
    steps_w = int(2 * math.pi * tube_r * 3)
    for i in range(steps_t):
        t = 2 * math.pi * i / steps_t
        ct, st = math.cos(t), math.sin(t)
        e = tuple(ct * a[k] + st * b[k] for k in range(3))
        c = tuple(ring_r * e[k] for k in range(3))
        for j in range(steps_w):
            w = 2 * math.pi * j / steps_w
            cw, sw = math.cos(w), math.sin(w)
            nrm = tuple(cw * e[k] + sw * n[k] for k in range(3))
            if nrm[2] < -0.05:
                continue  # the far side of the tube is never seen
            px = int(centre + c[0] + tube_r * nrm[0])
            py = int(centre + c[1] + tube_r * nrm[1])
            pz = c[2] + tube_r * nrm[2]
            if 0 <= px < size and 0 <= py < size:
                idx = py * size + px
                if buf[idx] is None or buf[idx][0] < pz:
                    buf[idx] = (pz, nrm)


def make_animation_frames():
    s = SUPER
    size = ANIM_SIZE * s
    centre = size // 2
    ring_r, tube_r = 23.2 * s, 2.4 * s
    globe = render_globe(12.5 * s)
    frames = []
    for f in range(ANIM_FRAMES):
        # One full turn over the frames, so the last leads smoothly into the first.
        axes = ring_frame(2 * math.pi * f / ANIM_FRAMES, 0.36)
        buf = [None] * (size * size)
        render_ring(buf, axes, centre, ring_r, tube_r)
        data = []
        for idx, cell in enumerate(buf):
            y, x = divmod(idx, size)
            g = globe.get((x - centre, y - centre))
            if g is not None:
                depth = g[0][2] * 12.5 * s
            if cell is not None and (g is None or cell[0] > depth):
                data.append(tuple(to_byte(c) for c in gold_shade(cell[1])))
            elif g is not None:
                p = tuple(c * 12.5 * s for c in g[0])
                lit = ring_light(p, axes[2], ring_r, tube_r)
                data.append(tuple(to_byte(c) for c in shade_globe(*g, lit)))
            else:
                data.append((0, 0, 0))
        img = Image.new("RGB", (size, size))
        img.putdata(data)
        frames.append(img.reduce(s))
    return frames


def index_frames(frames):
    """One 256-colour palette for all frames, black first for the background, and each
    frame's palette indices."""
    sheet = Image.new("RGB", (ANIM_SIZE * len(frames), ANIM_SIZE))
    for i, fr in enumerate(frames):
        sheet.paste(fr, (i * ANIM_SIZE, 0))
    pal = sheet.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    colours = pal.getpalette()[: 255 * 3]
    palette = [0, 0, 0] + colours + [0] * (765 - len(colours))
    palette_img = Image.new("P", (1, 1))
    palette_img.putpalette(palette)
    indexed = [list(fr.quantize(palette=palette_img, dither=Image.Dither.NONE).getdata())
               for fr in frames]
    return palette, indexed


def lzw(indices, min_size=8):
    """GIF's variable-length LZW, clearing the table when it fills."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc, nbits = 0, 0

    def emit(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    width = min_size + 1
    table, next_code = {}, end + 1
    emit(clear, width)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, width)
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table, next_code, width = {}, end + 1, min_size + 1
        prefix = k
    emit(prefix, width)
    emit(end, width)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif_bytes(size, palette, indexed):
    """Full frames, one global palette, no transparency, looping forever."""
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", size, size, 0xF7, 0, 0)
    out += bytes(palette)
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for indices in indexed:
        # Graphic control: leave the frame in place, no user input, no transparent index.
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 1 << 2, ANIM_DELAY, 0, 0)
        out += struct.pack("<BHHHHB", 0x2C, 0, 0, size, size, 0)
        data = lzw(indices)
        out.append(8)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out.append(len(block))
            out += block
        out.append(0)
    out.append(0x3B)
    return bytes(out)


# ---------------------------------------------------------------- icon


OUTLINE = (62, 34, 8)
ICON_GOLD = [(0.0, (104, 60, 10)), (0.3, (160, 104, 20)), (0.55, (214, 158, 40)),
             (0.75, (242, 198, 78)), (0.9, (253, 230, 140)), (1.0, (255, 250, 222))]


def figure_parts():
    """The seated figure on a 32-unit square: (level, bulge, drawing), back to front."""

    def poly(d, k, pts):
        d.polygon([(x * k, y * k) for x, y in pts], fill=255)

    def oval(d, k, x0, y0, x1, y1):
        d.ellipse((x0 * k, y0 * k, x1 * k, y1 * k), fill=255)

    def finial(d, k):
        poly(d, k, [(16, 1.1), (16.6, 3.2), (17.1, 5.2), (16.9, 6.4), (15.1, 6.4), (14.9, 5.2),
                    (15.4, 3.2)])

    def topknot(d, k):
        oval(d, k, 14.4, 5.3, 17.6, 8.3)

    def head(d, k):
        oval(d, k, 13.1, 7.0, 18.9, 13.7)

    def ears(d, k):
        oval(d, k, 12.6, 9.4, 13.8, 14.1)
        oval(d, k, 18.2, 9.4, 19.4, 14.1)

    def body(d, k):
        d.rectangle((15.0 * k, 13.0 * k, 17.0 * k, 15.8 * k), fill=255)  # neck
        poly(d, k, [(12.4, 15.0), (19.6, 15.0), (21.4, 16.4), (19.9, 23.0), (12.1, 23.0),
                    (10.6, 16.4)])
        oval(d, k, 9.6, 15.1, 13.2, 18.7)  # shoulders
        oval(d, k, 18.8, 15.1, 22.4, 18.7)

    def arms(d, k):
        # Bowed out from the body, leaving a dark gap at the waist.
        for side in (-1, 1):
            pts = [(16 + side * 5.3, 17.0), (16 + side * 7.3, 21.0), (16 + side * 1.4, 23.7)]
            d.line([(x * k, y * k) for x, y in pts], fill=255, width=int(2.3 * k),
                   joint="curve")
            for x, y in pts:
                r = 1.15 * k
                d.ellipse((x * k - r, y * k - r, x * k + r, y * k + r), fill=255)

    def legs(d, k):
        oval(d, k, 5.4, 22.4, 26.6, 28.1)

    def hands(d, k):
        oval(d, k, 13.1, 22.4, 18.9, 25.1)

    def base(d, k):
        poly(d, k, [(6.4, 27.2), (25.6, 27.2), (27.0, 31.0), (5.0, 31.0)])

    def petals(d, k):
        for i in range(7):
            x = 7.6 + i * 2.8
            oval(d, k, x - 1.6, 26.2, x + 1.6, 29.4)

    return [
        (0.0, 1.0, base),
        (0.6, 1.0, petals),
        (0.3, 1.2, finial),
        (0.6, 1.6, body),
        (0.8, 1.0, topknot),
        (1.0, 1.3, legs),
        (1.0, 0.8, ears),
        (1.2, 1.8, head),
        (1.6, 1.1, arms),
        (2.0, 0.9, hands),
    ]


def render_figure(px):
    """The figure as RGBA for a px-pixel square, drawn at SUPER times that size."""
    s = SUPER
    size = px * s
    k = size / 32.0
    height = [None] * (size * size)
    part_of = [-1] * (size * size)
    for pid, (level, bulge, draw) in enumerate(figure_parts()):
        mask = Image.new("L", (size, size), 0)
        draw(ImageDraw.Draw(mask), k)
        soft = mask.filter(ImageFilter.GaussianBlur(1.1 * k))
        for i, (m, v) in enumerate(zip(mask.getdata(), soft.getdata())):
            if m:
                h = level + bulge * (v / 255.0)
                if height[i] is None or h >= height[i] - 0.35:
                    height[i] = h
                    part_of[i] = pid
    coverage = Image.new("L", (size, size), 0)
    coverage.putdata([0 if h is None else 255 for h in height])
    # Outline and seams stay about a pixel wide at small sizes and grow slowly with larger ones.
    grow = int(round(s * max(1.0, px / 72)))
    outline = coverage.filter(ImageFilter.MaxFilter(2 * grow + 1))
    crease = int(round(s * max(0.75, px / 100)))
    slope = 0.5 * k * 0.9  # central differences per icon unit, so every size shades alike
    data = []
    for i, h in enumerate(height):
        if h is None:
            data.append(OUTLINE + (0,))
            continue
        y, x = divmod(i, size)

        def at(xx, yy):
            if 0 <= xx < size and 0 <= yy < size:
                v = height[yy * size + xx]
                if v is not None:
                    return v
            return h - 0.6

        dx = (at(x + 1, y) - at(x - 1, y)) * slope
        dy = (at(x, y + 1) - at(x, y - 1)) * slope
        n = normalize((-dx, -dy, 1.0))
        diffuse = max(0.0, dot(n, LIGHT))
        env = 0.5 - 0.5 * n[1]
        tone = 0.12 + 0.62 * diffuse + 0.22 * env
        col = ramp(ICON_GOLD, tone)
        gloss = max(0.0, dot(n, HALF)) ** 24
        col = [c + (255 - c) * min(1.0, gloss * 0.9) for c in col]
        # A dark seam where a part lies just behind another one's edge.
        pid = part_of[i]
        for ox, oy in ((crease, 0), (-crease, 0), (0, crease), (0, -crease)):
            xx, yy = x + ox, y + oy
            if 0 <= xx < size and 0 <= yy < size:
                q = yy * size + xx
                if part_of[q] != pid and height[q] is not None and height[q] > h + 0.2:
                    col = mix(col, OUTLINE, 0.7)
                    break
        data.append(tuple(to_byte(c) for c in col) + (255,))
    img = Image.new("RGBA", (size, size))
    img.putdata(data)
    ring = Image.new("RGBA", (size, size), OUTLINE + (0,))
    ring.putalpha(outline)
    ring.alpha_composite(img)
    return ring.reduce(s)


def icon_16(rgba):
    """Index 0 transparent (and black, as the icon format wants), 15 colours for the figure."""
    opaque = [p[:3] for p in rgba.getdata() if p[3] >= 128]
    strip = Image.new("RGB", (len(opaque), 1))
    strip.putdata(opaque)
    pal = strip.quantize(colors=15, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    colours = pal.getpalette()[:45]
    colours += [0] * (45 - len(colours))
    palette = [(0, 0, 0)] + [tuple(colours[i:i + 3]) for i in range(0, 45, 3)]
    indices = []
    for p in rgba.getdata():
        if p[3] < 128:
            indices.append(0)
            continue
        best = min(range(1, 16), key=lambda j: sum((a - b) ** 2 for a, b in zip(p, palette[j])))
        indices.append(best)
    img = Image.new("P", rgba.size)
    img.putpalette([c for rgb in palette for c in rgb])
    img.putdata(indices)
    return img


# ---------------------------------------------------------------- main


def main(argv):
    out = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "assets"
    out.mkdir(parents=True, exist_ok=True)

    make_wallpaper().save(out / "wallpaper.bmp")

    anim_palette, indexed = index_frames(make_animation_frames())
    (out / "animation.gif").write_bytes(gif_bytes(ANIM_SIZE, anim_palette, indexed))

    icon = icon_16(render_figure(32))
    icon.save(out / "icon.png", optimize=False, transparency=0)

    for px in (32, 48, 64, 128):
        folder = out / "icons" / "hicolor" / f"{px}x{px}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        picture = icon if px == 32 else render_figure(px)
        picture.save(folder / "tolvenqui.png", optimize=False,
                     **({"transparency": 0} if px == 32 else {}))
    check(out, anim_palette, indexed)


def check(out, palette, indexed):
    """Reads the files back and stops loudly if one is not what the program expects."""
    with Image.open(out / "wallpaper.bmp") as im:
        assert im.format == "BMP" and im.mode == "P" and im.size == WALL_SIZE, im
    with Image.open(out / "animation.gif") as im:
        assert im.size == (ANIM_SIZE, ANIM_SIZE) and im.n_frames == ANIM_FRAMES
        assert im.info.get("loop") == 0
        for f in range(ANIM_FRAMES):
            im.seek(f)
            assert im.info["duration"] == ANIM_DELAY * 10, (f, im.info)
            assert "transparency" not in im.info, f
            assert im.tile[0][1] == (0, 0, ANIM_SIZE, ANIM_SIZE), im.tile
            expected = [tuple(palette[3 * i:3 * i + 3]) for i in indexed[f]]
            assert list(im.convert("RGB").getdata()) == expected, f"frame {f} decodes wrong"
    with Image.open(out / "icon.png") as im:
        assert im.mode == "P" and im.size == (32, 32) and len(im.getpalette()) <= 48
        assert im.info.get("transparency") is not None


if __name__ == "__main__":
    main(sys.argv)
