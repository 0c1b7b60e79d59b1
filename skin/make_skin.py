#!/usr/bin/env python3
"""Draws every picture of the timer's skin and writes them into this folder.

    python3 skin/make_skin.py [--preview FILE.png] [--only main|menu|info|icons]

main/   the egg-shaped main window (form, alarm display, three looks of every key)
info/   the info window's face, its close box and the sibling product's logo
menu/   16 px menu pictures;  icons/  the application icon in every size

Everything is drawn in "units" (one unit is one pixel of the 1x picture) on a canvas
four times finer than the output, then scaled down with LANCZOS, so edges come out
anti-aliased. The same drawing code runs again at twice the size for the @2x pictures.
The output only depends on this script, Pillow and the DejaVu fonts, so running it
again gives the same files.
"""

import math
import os
import sys

try:
    from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont
except ImportError:
    # A Python of its own (pyenv, venv) often lacks Pillow; Debian's python3-pil is
    # installed for the system interpreter, so run there instead.
    if os.environ.get('MAKE_SKIN_REEXEC') != '1' and os.path.exists('/usr/bin/python3') \
            and os.path.realpath(sys.executable) != os.path.realpath('/usr/bin/python3'):
        os.environ['MAKE_SKIN_REEXEC'] = '1'
        os.execv('/usr/bin/python3', ['/usr/bin/python3', *sys.argv])
    sys.exit('make_skin.py needs Pillow (Debian: apt-get install python3-pil)')

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # oversampling factor of every canvas
FONT_DIR = '/usr/share/fonts/truetype/dejavu'
SANS = 'DejaVuSans.ttf'
SANS_BOLD = 'DejaVuSans-Bold.ttf'
SANS_COND_BOLD = 'DejaVuSansCondensed-Bold.ttf'


# ---------------------------------------------------------------------------------
# Colour helpers
# ---------------------------------------------------------------------------------

def mix(a, b, t):
    """Colour a moved towards colour b by t (0..1)."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def lighter(c, t):
    return mix(c, (255, 255, 255), t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


def lut(stops):
    """256 colours interpolated between (position 0..1, colour) stops."""
    out = []
    for i in range(256):
        t = i / 255
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                out.append(mix(c0, c1, 0 if t1 == t0 else (t - t0) / (t1 - t0)))
                break
        else:
            out.append(stops[-1][1])
    return out


def colourise(gray, stops):
    """An 'L' picture of positions turned into colours along the stops."""
    table = lut(stops)
    return Image.merge('RGB', [gray.point([c[i] for c in table]) for i in range(3)])


def _make_ramp():
    pad = 4096
    data = bytes([0] * pad + list(range(256)) + [255] * pad)
    return Image.frombytes('L', (1, len(data)), data).resize((4, len(data))), pad


def _make_radial():
    r = 256
    data = bytearray(4 * r * r)
    for y in range(2 * r):
        dy = (y + 0.5 - r) ** 2
        for x in range(2 * r):
            d = math.sqrt((x + 0.5 - r) ** 2 + dy) / r
            data[y * 2 * r + x] = 255 if d >= 1 else round(d * 255)
    return Image.frombytes('L', (2 * r, 2 * r), bytes(data)), r


RAMP, RAMP_PAD = _make_ramp()
RADIAL, RADIAL_R = _make_radial()
_fonts = {}


def font(name, px):
    key = (name, px)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(os.path.join(FONT_DIR, name), px)
    return _fonts[key]


# ---------------------------------------------------------------------------------
# Canvas: a window onto design units, drawn oversampled
# ---------------------------------------------------------------------------------

class Canvas:
    """Covers the unit rectangle (x0, y0, w, h); `scale` output pixels per unit."""

    def __init__(self, x0, y0, w, h, scale, fill=(0, 0, 0), image=None):
        self.x0, self.y0, self.w, self.h = x0, y0, w, h
        self.scale = scale
        self.k = scale * SS
        self.size = (round(w * self.k), round(h * self.k))
        self.img = image.copy() if image is not None else Image.new('RGB', self.size, fill)
        assert self.img.size == self.size

    # coordinates -------------------------------------------------------------
    def X(self, x):
        return (x - self.x0) * self.k

    def Y(self, y):
        return (y - self.y0) * self.k

    def box(self, b):
        return (self.X(b[0]), self.Y(b[1]), self.X(b[2]) - 1, self.Y(b[3]) - 1)

    def sub(self, x0, y0, w, h):
        """A canvas for part of this one, starting from what is drawn here."""
        px = (round(self.X(x0)), round(self.Y(y0)))
        c = Canvas(x0, y0, w, h, self.scale)
        c.img = self.img.crop((px[0], px[1], px[0] + c.size[0], px[1] + c.size[1]))
        return c

    # masks -------------------------------------------------------------------
    def mask(self, value=0):
        return Image.new('L', self.size, value)

    def ellipse(self, b, grow=0):
        m = self.mask()
        b = (b[0] - grow, b[1] - grow, b[2] + grow, b[3] + grow)
        ImageDraw.Draw(m).ellipse(self.box(b), fill=255)
        return m

    def circle(self, c, r):
        return self.ellipse((c[0] - r, c[1] - r, c[0] + r, c[1] + r))

    def rrect(self, b, r, grow=0):
        m = self.mask()
        b = (b[0] - grow, b[1] - grow, b[2] + grow, b[3] + grow)
        r = max(0.0, r + grow)
        ImageDraw.Draw(m).rounded_rectangle(self.box(b), radius=r * self.k, fill=255)
        return m

    def polygon(self, pts):
        m = self.mask()
        ImageDraw.Draw(m).polygon([(self.X(x), self.Y(y)) for x, y in pts], fill=255)
        return m

    def line(self, pts, width):
        m = self.mask()
        ImageDraw.Draw(m).line([(self.X(x), self.Y(y)) for x, y in pts], fill=255,
                               width=max(1, round(width * self.k)), joint='curve')
        for x, y in (pts[0], pts[-1]):  # round caps
            r = width / 2
            ImageDraw.Draw(m).ellipse(self.box((x - r, y - r, x + r, y + r)), fill=255)
        return m

    def text(self, s, centre, size, name=SANS_BOLD, spacing=0.0, align='centre'):
        """Mask of text whose inked box is centred on `centre` (units); with align 'left'
        or 'right' the ink starts or ends at centre's x instead."""
        f = font(name, max(1, round(size * self.k)))
        widths = [f.getlength(ch) for ch in s]
        total = sum(widths) + spacing * self.k * (len(s) - 1)
        tmp = Image.new('L', (int(total + size * self.k * 2), int(size * self.k * 3)), 0)
        d = ImageDraw.Draw(tmp)
        x = size * self.k
        for ch, w in zip(s, widths):
            d.text((x, size * self.k), ch, font=f, fill=255)
            x += w + spacing * self.k
        bb = tmp.getbbox()
        m = self.mask()
        cx = {'centre': (bb[0] + bb[2]) / 2, 'left': bb[0], 'right': bb[2]}[align]
        cy = (bb[1] + bb[3]) / 2
        m.paste(tmp, (round(self.X(centre[0]) - cx), round(self.Y(centre[1]) - cy)))
        return m

    def shift(self, m, dx, dy):
        out = self.mask()
        out.paste(m, (round(dx * self.k), round(dy * self.k)))
        return out

    def blur(self, m, r):
        return m.filter(ImageFilter.GaussianBlur(r * self.k)) if r > 0 else m

    def soften(self, m, r):
        """Rounds the corners of a shape by r units, keeping its straight edges."""
        b = self.blur(m, r)
        return b.point(lambda v: max(0, min(255, (v - 128) * 6 + 128)))

    # gradients ----------------------------------------------------------------
    def linear(self, p0, p1, stops):
        x0, y0 = self.X(p0[0]), self.Y(p0[1])
        dx, dy = self.X(p1[0]) - x0, self.Y(p1[1]) - y0
        n = dx * dx + dy * dy
        a, b = 255 * dx / n, 255 * dy / n
        data = (0, 0, 1.5, a, b, RAMP_PAD - a * x0 - b * y0)
        g = RAMP.transform(self.size, Image.AFFINE, data, resample=Image.BILINEAR)
        return colourise(g, stops)

    def linear_mask(self, p0, p1, stops):
        """Gray mask along a line: stops of (position, 0..255)."""
        return self.linear(p0, p1, [(t, (v, v, v)) for t, v in stops]).convert('L')

    def radial(self, c, rx, ry, stops):
        r = RADIAL_R
        sx, sy = r / (rx * self.k), r / (ry * self.k)
        data = (sx, 0, r - sx * self.X(c[0]), 0, sy, r - sy * self.Y(c[1]))
        g = RADIAL.transform(self.size, Image.AFFINE, data, resample=Image.BILINEAR,
                             fillcolor=255)
        return colourise(g, stops)

    def radial_mask(self, c, rx, ry, stops):
        return self.radial(c, rx, ry, [(t, (v, v, v)) for t, v in stops]).convert('L')

    # painting -------------------------------------------------------------------
    def paint(self, src, m, alpha=1.0):
        if alpha < 1:
            m = m.point(lambda v: round(v * alpha))
        if isinstance(src, tuple):
            self.img.paste(src, (0, 0, *self.size), m)
        else:
            self.img.paste(src, (0, 0), m)

    def result(self):
        return self.img.resize((round(self.w * self.scale), round(self.h * self.scale)),
                               Image.LANCZOS)


def mul(a, b):
    return ImageChops.multiply(a, b)


def minus(a, b):
    return ImageChops.subtract(a, b)


def plus(a, b):
    return ImageChops.add(a, b)


def fade(m, alpha):
    return m.point(lambda v: round(v * alpha))


def downscale_mask(cv, m):
    return m.resize((round(cv.w * cv.scale), round(cv.h * cv.scale)), Image.LANCZOS)


# ---------------------------------------------------------------------------------
# The main window
# ---------------------------------------------------------------------------------

W_MAIN, H_MAIN = 188, 242
EGG = (8, 1, 182, 242)           # the window is cut to this ellipse
AXIS = 95                         # the device is symmetric about this x

BODY_STOPS = [(0.0, (160, 180, 205)), (0.3, (104, 124, 151)), (0.62, (64, 81, 106)),
              (1.0, (30, 39, 55))]
OUTSIDE = (24, 31, 44)
LABEL = (38, 50, 68)
SILVER = [(0.0, (255, 255, 255)), (0.35, (234, 238, 243)), (0.75, (196, 204, 215)),
          (1.0, (160, 170, 185))]
AMBER = [(0.0, (255, 226, 160)), (0.35, (250, 172, 62)), (0.75, (226, 124, 26)),
         (1.0, (184, 88, 14))]
LAMP_RED = [(0.0, (255, 200, 188)), (0.25, (246, 84, 70)), (0.7, (178, 24, 24)),
            (1.0, (104, 8, 10))]
LAMP_GREEN = [(0.0, (214, 255, 200)), (0.25, (96, 214, 88)), (0.7, (28, 138, 44)),
              (1.0, (8, 74, 22))]
PANEL = (33, 38, 155, 108)       # the display window, same place as blink.gif
ALARM = (96, 115, 137)            # background of the text lines during the alarm


def look_stops(stops, look, lift=0.45):
    """The resting colours, lit up for hover, darkened for pressed."""
    if look == 'hover':
        return [(t, lighter(c, lift if i else 0.0)) for i, (t, c) in enumerate(stops)]
    if look == 'active':
        return [(t, darker(c, 0.16)) for t, c in stops]
    return stops


class Key:
    """One button: its picture rectangle, its face shape and how the face is drawn."""

    def __init__(self, name, rect, shape, style, symbol):
        self.name = name
        self.rect = rect          # (left, top, width, height) of the picture
        self.shape = shape        # ('circle', cx, cy, r) or ('rrect', x0, y0, x1, y1, r)
        self.style = style        # 'silver', 'amber', 'red', 'green'
        self.symbol = symbol      # function(cv, key, look) -> None

    def mask(self, cv, grow=0.0):
        s = self.shape
        if s[0] == 'circle':
            return cv.circle((s[1], s[2]), s[3] + grow)
        return cv.rrect(s[1:5], s[5], grow)

    def bounds(self):
        s = self.shape
        if s[0] == 'circle':
            return (s[1] - s[3], s[2] - s[3], s[1] + s[3], s[2] + s[3])
        return s[1:5]

    def centre(self):
        b = self.bounds()
        return ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)


def _engrave(cv, m, look, colour=LABEL):
    """A label or symbol printed on a key, with a faint light edge below it."""
    cv.paint((255, 255, 255), cv.shift(m, 0, 0.7), 0.55 if look != 'active' else 0.3)
    cv.paint(colour, m)


def _label(text, size):
    def draw(cv, key, look):
        cx, cy = key.centre()
        _engrave(cv, cv.text(text, (cx, cy + (0.5 if look == 'active' else 0)), size), look)
    return draw


def _sym_pause(cv, key, look):
    cx, cy = key.centre()
    cy += 0.5 if look == 'active' else 0
    m = plus(cv.rrect((cx - 4.3, cy - 5.5, cx - 1.3, cy + 5.5), 0.6),
             cv.rrect((cx + 1.3, cy - 5.5, cx + 4.3, cy + 5.5), 0.6))
    _engrave(cv, m, look)


def _sym_stop(cv, key, look):
    cx, cy = key.centre()
    cy += 0.5 if look == 'active' else 0
    _engrave(cv, cv.rrect((cx - 4.6, cy - 4.6, cx + 4.6, cy + 4.6), 1.0), look)


def _sym_play(cv, key, look):
    cx, cy = key.centre()
    cy += 0.5 if look == 'active' else 0
    cx += 1.2
    m = cv.soften(cv.polygon([(cx - 5.5, cy - 7.5), (cx + 7.0, cy), (cx - 5.5, cy + 7.5)]), 0.9)
    cv.paint((120, 56, 0), cv.blur(cv.shift(m, 0, 0.6), 0.5), 0.45)
    cv.paint((255, 255, 255), m)


def _sym_eject(cv, key, look):
    cx, cy = key.centre()
    cy += 0.5 if look == 'active' else 0
    tri = cv.soften(cv.polygon([(cx - 3.9, cy + 0.4), (cx, cy - 4.3), (cx + 3.9, cy + 0.4)]), 0.4)
    bar = cv.rrect((cx - 3.9, cy + 1.8, cx + 3.9, cy + 3.5), 0.3)
    _engrave(cv, plus(tri, bar), look)


def _sym_dash(cv, key, look):
    cx, cy = key.centre()
    cy += 0.5 if look == 'active' else 0
    _engrave(cv, cv.rrect((cx - 3.6, cy - 0.9, cx + 3.6, cy + 0.9), 0.5), look)


def _sym_cross(cv, key, look):
    cx, cy = key.centre()
    cy += 0.5 if look == 'active' else 0
    d = 2.9
    m = plus(cv.line([(cx - d, cy - d), (cx + d, cy + d)], 1.8),
             cv.line([(cx - d, cy + d), (cx + d, cy - d)], 1.8))
    _engrave(cv, m, look, (178, 36, 36))


def _sym_none(cv, key, look):
    pass


def mirror_circle(cx, cy, r):
    return ('circle', 2 * AXIS - cx, cy, r)


def mirror_rrect(x0, y0, x1, y1, r):
    return ('rrect', 2 * AXIS - x1, y0, 2 * AXIS - x0, y1, r)


KEYS = [
    Key('minus1', (22, 181, 50, 53), ('circle', 54, 200, 16), 'silver', _label('\u22121', 13.5)),
    Key('minus5', (11, 132, 56, 56), ('circle', 36.5, 162.3, 19), 'silver', _label('\u22125', 15)),
    Key('plus1', (116, 181, 50, 53), mirror_circle(54, 200, 16), 'silver', _label('+1', 13.5)),
    Key('plus5', (122, 132, 56, 56), mirror_circle(36.5, 162.3, 19), 'silver', _label('+5', 15)),
    Key('play', (79, 167, 32, 56), ('rrect', 81, 170, 109, 220, 14), 'amber', _sym_play),
    Key('stop', (100, 130, 26, 39), mirror_rrect(65, 133, 85, 166, 8), 'silver', _sym_stop),
    Key('pause', (63, 130, 26, 39), ('rrect', 65, 133, 85, 166, 8), 'silver', _sym_pause),
    Key('open', (85, 124, 18, 25), ('rrect', 88.5, 127, 101.5, 146, 4.5), 'silver', _sym_eject),
    Key('minimize', (73, 11, 21, 16), ('rrect', 75.5, 13.2, 92, 25, 5), 'silver', _sym_dash),
    Key('exit', (94, 11, 21, 16), mirror_rrect(75.5, 13.2, 92, 25, 5), 'silver', _sym_cross),
    Key('settime', (46, 125, 17, 20), ('circle', 54.5, 134.5, 5.8), 'red', _sym_none),
    Key('help', (128, 125, 17, 20), mirror_circle(54.5, 134.5, 5.8), 'green', _sym_none),
]
LOOKS = ('normal', 'hover', 'active')


def draw_body(cv, alarm=False):
    """The egg without any key faces: shell, display, key wells, lamp bezels."""
    cv.img.paste(OUTSIDE, (0, 0, *cv.size))
    body = cv.ellipse(EGG, grow=0.6)
    cv.paint(cv.radial((74, 58), 132, 168, BODY_STOPS), body)

    # Shell: a broad soft sheen at the upper left, light caught along the lower edge,
    # a lit bevel at the top left and a dark rim all round.
    sheen = cv.blur(cv.ellipse((26, 8, 112, 66)), 9)
    cv.paint((255, 255, 255), mul(sheen, body), 0.20)
    inner = cv.ellipse(EGG, grow=-2.6)
    bevel = cv.blur(minus(body, inner), 1.2)
    light = cv.linear_mask((40, 20), (150, 230), [(0, 255), (0.45, 60), (0.6, 0), (1, 0)])
    cv.paint((220, 232, 246), mul(bevel, light), 0.55)
    lower = minus(cv.ellipse(EGG, grow=-1.8), cv.shift(cv.ellipse(EGG, grow=-1.8), 0, -6))
    lower = mul(cv.blur(lower, 2.5), cv.linear_mask((95, 180), (95, 242), [(0, 0), (1, 255)]))
    cv.paint((128, 158, 196), lower, 0.45)
    rim = cv.blur(minus(body, cv.ellipse(EGG, grow=-1.0)), 0.5)
    cv.paint(OUTSIDE, rim, 0.7)

    draw_display(cv, alarm)

    # The product's name between the display and the keys, pressed into the shell.
    word = cv.text('BRISKO', (AXIS, 117.6), 5.6, SANS_BOLD, spacing=1.6)
    cv.paint((18, 24, 36), cv.shift(word, 0, -0.5), 0.55)
    cv.paint((176, 194, 216), word, 0.85)

    for key in KEYS:
        if key.style in ('red', 'green'):
            draw_lamp_bezel(cv, key)
        else:
            draw_well(cv, key)


def draw_display(cv, alarm):
    outer = cv.rrect((28.6, 33.8, 159.4, 112.2), 15.5)
    # the shell's lip round the display: shadow above, light below
    cv.paint((12, 16, 24), cv.blur(cv.shift(outer, 0, -0.6), 1.2), 0.5)
    lip = minus(cv.rrect((28.6, 33.8, 159.4, 112.2), 15.5, grow=0.9), outer)
    lip_light = cv.linear_mask((0, 60), (0, 114), [(0, 0), (1, 255)])
    cv.paint((170, 190, 214), mul(lip, lip_light), 0.7)
    # glossy black frame
    cv.paint(cv.linear((0, 34), (0, 112), [(0, (22, 27, 36)), (0.5, (34, 40, 52)),
                                              (1, (52, 60, 74))]), outer)
    frame_hi = minus(outer, cv.shift(outer, 0, 1.0))
    cv.paint((120, 134, 156), cv.blur(frame_hi, 0.4), 0.5)

    panel = cv.rrect(PANEL, 11.5)
    if alarm:
        cv.paint(cv.radial((AXIS, 66), 74, 52, [(0, (84, 104, 128)), (0.6, (66, 84, 108)),
                                                 (1, (44, 58, 78))]), panel)
        glow = cv.blur(cv.rrect((44, 46, 146, 100), 8), 6)
        cv.paint(ALARM, mul(glow, panel), 0.55)
        sheen = mul(panel, cv.linear_mask((0, 38), (0, 74), [(0, 255), (1, 0)]))
        cv.paint((255, 255, 255), sheen, 0.07)
        shadow = cv.blur(minus(panel, cv.shift(panel, 0.8, 1.6)), 1.0)
        cv.paint((14, 20, 30), mul(shadow, panel), 0.8)
    else:
        cv.paint((246, 248, 250), panel)
        cv.paint((255, 255, 255), mul(cv.blur(cv.rrect((36.5, 41, 151.5, 105), 9), 1.6), panel))
        shadow = cv.blur(minus(panel, cv.shift(panel, 0.8, 1.6)), 1.0)
        cv.paint((96, 108, 126), mul(shadow, panel), 0.55)
    edge = minus(panel, cv.rrect(PANEL, 11.5, grow=-0.6))
    cv.paint((10, 12, 18), edge, 0.5)


def draw_well(cv, key):
    """The hole in the shell a key sits in, with its lit lower lip."""
    well = key.mask(cv, 1.7)
    b = key.bounds()
    cv.paint(cv.linear((0, b[1] - 2), (0, b[3] + 2), [(0, (12, 16, 24)), (0.55, (26, 33, 46)),
                                                      (1, (58, 72, 94))]), well)
    lip = minus(key.mask(cv, 2.4), well)
    lip_light = cv.linear_mask((0, (b[1] + b[3]) / 2), (0, b[3] + 2.4), [(0, 0), (1, 255)])
    cv.paint((176, 196, 222), mul(cv.blur(lip, 0.3), lip_light), 0.6)
    shade = minus(cv.shift(key.mask(cv, 2.4), 0, -0.9), key.mask(cv, 2.4))
    cv.paint((8, 12, 18), cv.blur(shade, 0.6), 0.45)
    drop = mul(cv.blur(cv.shift(key.mask(cv, 0.2), 0, 1.1), 0.9), well)
    cv.paint((0, 0, 0), drop, 0.55)


def draw_lamp_bezel(cv, key):
    _, cx, cy, r = key.shape
    cv.paint((8, 12, 18), cv.blur(cv.circle((cx, cy + 0.8), r + 2.6), 0.8), 0.6)
    ring = cv.circle((cx, cy), r + 2.4)
    cv.paint(cv.linear((cx - r, cy - r), (cx + r, cy + r),
                       [(0, (250, 252, 255)), (0.5, (168, 178, 192)), (1, (96, 106, 122))]), ring)
    cv.paint(cv.linear((cx - r, cy - r), (cx + r, cy + r),
                       [(0, (60, 68, 82)), (1, (200, 210, 224))]), cv.circle((cx, cy), r + 1.2))
    cv.paint((10, 12, 18), cv.circle((cx, cy), r + 0.5))


def draw_face(cv, key, look):
    """One key face in one look; returns the face's mask."""
    face = key.mask(cv)
    x0, y0, x1, y1 = key.bounds()
    w, h = x1 - x0, y1 - y0
    stops = {'silver': SILVER, 'amber': AMBER, 'red': LAMP_RED, 'green': LAMP_GREEN}[key.style]
    stops = look_stops(stops, look, {'silver': 0.45, 'amber': 0.25}.get(key.style, 0.12))
    if key.style in ('red', 'green'):
        lamp = cv.radial((x0 + w * 0.42, y0 + h * 0.40), w * 0.75, h * 0.75, stops)
        cv.paint(lamp, face)
        if look == 'hover':
            glow = cv.blur(cv.circle(key.centre(), w * 0.22), w * 0.12)
            cv.paint(lighter(stops[1][1], 0.3), mul(glow, face), 0.8)
        spot = cv.blur(cv.ellipse((x0 + w * 0.22, y0 + h * 0.14, x0 + w * 0.52, y0 + h * 0.40)),
                       0.35)
        cv.paint((255, 255, 255), spot, 0.55 if look == 'active' else 0.9)
        return face

    if look == 'active':
        # pressed in: shaded from the top, the lower half catching the light
        table = lut(stops)
        fill = cv.linear((0, y0), (0, y1), [(0, table[225]), (0.65, table[130]), (1, table[90])])
    else:
        fill = cv.radial((x0 + w * 0.36, y0 + h * 0.26), w * 0.95, h * 0.95, stops)
    cv.paint(fill, face)
    # a shallow dish on the round keys
    if key.shape[0] == 'circle' and key.style == 'silver':
        _, cx, cy, r = key.shape
        dish = cv.circle((cx, cy), r * 0.80)
        dstops = look_stops([(0, (178, 188, 202)), (0.5, (218, 224, 232)), (1, (250, 252, 255))],
                            look)
        cv.paint(cv.linear((cx - r * 0.6, cy - r * 0.6), (cx + r * 0.6, cy + r * 0.6), dstops),
                 cv.blur(dish, 0.5), 0.55)
    # edge: lit at the upper left, shaded at the lower right
    edge = minus(face, key.mask(cv, -1.1))
    d = max(w, h)
    tl = cv.linear_mask((x0, y0), (x0 + d, y0 + d), [(0, 255), (0.5, 0), (1, 0)])
    br = cv.linear_mask((x0, y0), (x0 + d, y0 + d), [(0, 0), (0.5, 0), (1, 255)])
    if look == 'active':
        cv.paint((0, 0, 0), mul(edge, tl), 0.25)
        cv.paint((255, 255, 255), mul(edge, br), 0.35)
    else:
        cv.paint((255, 255, 255), mul(cv.blur(edge, 0.3), tl), 0.9)
        cv.paint(darker(stops[-1][1], 0.3), mul(edge, br), 0.55)
        shine = cv.blur(cv.ellipse((x0 + w * 0.16, y0 + h * 0.08, x0 + w * 0.56,
                                   y0 + h * (0.30 if h > w * 1.3 else 0.36))), min(w, h) * 0.06)
        cv.paint((255, 255, 255), mul(shine, face), 0.5)
    cv.paint((20, 26, 38), cv.blur(minus(face, key.mask(cv, -0.45)), 0.2), 0.35)
    key.symbol(cv, key, look)
    return face


def render_main(scale):
    """form, blink and every key look at one scale, as RGB pictures plus key masks."""
    base = Canvas(0, 0, W_MAIN, H_MAIN, scale)
    draw_body(base)
    form = Canvas(0, 0, W_MAIN, H_MAIN, scale, image=base.img)
    keys = {}
    for key in KEYS:
        draw_face(form, key, 'normal')
        for look in LOOKS:
            x, y, w, h = key.rect
            cv = base.sub(x, y, w, h)
            face = draw_face(cv, key, look)
            keys[(key.name, look)] = (cv.result(), downscale_mask(cv, face))
    alarm = Canvas(0, 0, W_MAIN, H_MAIN, scale)
    draw_body(alarm, alarm=True)
    blink = alarm.sub(PANEL[0], PANEL[1], PANEL[2] - PANEL[0], PANEL[3] - PANEL[1])
    return form.result(), blink.result(), keys


# ---------------------------------------------------------------------------------
# The application icon: the same device, simplified so it still reads at 16 px
# ---------------------------------------------------------------------------------

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def egg_polygon(cx, cy, a, b, grow=0.0, n=240):
    """An egg: an ellipse a little narrower at the top than at the bottom."""
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        st = math.sin(t)
        pts.append((cx + (a + grow) * math.cos(t) * (1 + 0.09 * st), cy + (b + grow) * st))
    return pts


def draw_icon(size):
    """RGBA picture of the icon, designed on a 64 unit square."""
    cv = Canvas(0, 0, 64, 64, size / 64, fill=(22, 28, 40))
    alpha = cv.mask()
    detailed = size >= 32
    egg = cv.polygon(egg_polygon(32, 32.5, 24.5, 29.5))
    if detailed:
        shadow = cv.blur(cv.shift(egg, 0, 1.6), 1.6)
        cv.paint((0, 0, 0), shadow)
        alpha = fade(shadow, 0.45)
    alpha = ImageChops.lighter(alpha, egg)
    cv.paint(cv.radial((24, 18), 46, 54, BODY_STOPS), egg)
    sheen = cv.blur(cv.ellipse((12, 5, 40, 24)), 4)
    cv.paint((255, 255, 255), mul(sheen, egg), 0.22)
    inner = cv.polygon(egg_polygon(32, 32.5, 24.5, 29.5, grow=-1.6))
    light = cv.linear_mask((14, 6), (50, 60), [(0, 255), (0.45, 40), (0.6, 0), (1, 0)])
    cv.paint((220, 232, 246), mul(cv.blur(minus(egg, inner), 0.6), light), 0.6)
    cv.paint(OUTSIDE, minus(egg, cv.polygon(egg_polygon(32, 32.5, 24.5, 29.5, grow=-0.9))), 0.8)

    # display
    frame = (14.5, 12, 49.5, 32.5) if detailed else (13, 11, 51, 33)
    cv.paint((20, 25, 34), cv.rrect(frame, 6))
    panel = (frame[0] + 2.4, frame[1] + 2.4, frame[2] - 2.4, frame[3] - 2.4)
    cv.paint((255, 255, 255), cv.rrect(panel, 4))
    cv.paint((110, 122, 140), mul(cv.blur(minus(cv.rrect(panel, 4), cv.shift(cv.rrect(panel, 4), 0.5, 0.9)),
                                          0.5), cv.rrect(panel, 4)), 0.6)
    if size >= 48:
        cv.paint(LABEL, cv.text('5:00', ((panel[0] + panel[2]) / 2, (panel[1] + panel[3]) / 2),
                                9.5, SANS_BOLD))

    def key(mask, stops, centre, r):
        cv.paint((10, 14, 22), cv.blur(cv.shift(mask, 0, 0.8), 0.6), 0.7)
        cv.paint(cv.radial((centre[0] - r * 0.4, centre[1] - r * 0.5), r * 2.2, r * 2.2, stops), mask)

    if detailed:
        for cx, cy, r in ((19.5, 41.5, 5.2), (44.5, 41.5, 5.2), (22.5, 52.5, 3.9), (41.5, 52.5, 3.9)):
            key(cv.circle((cx, cy), r), SILVER, (cx, cy), r)
        if size >= 48:
            for (cx, cy, r), t in zip(((19.5, 41.5, 5.2), (44.5, 41.5, 5.2), (22.5, 52.5, 3.9),
                                       (41.5, 52.5, 3.9)), ('\u2212', '+', '\u2212', '+')):
                cv.paint(LABEL, cv.text(t, (cx, cy), r * 1.5, SANS_BOLD))
        play = cv.rrect((28.2, 37, 35.8, 57), 3.8)
        key(play, AMBER, (32, 42), 4)
    else:
        for cx in (19, 45):
            key(cv.circle((cx, 44.5), 6.2), SILVER, (cx, 44.5), 6.2)
        play = cv.rrect((27.5, 37.5, 36.5, 57.5), 4.5)
        key(play, AMBER, (32, 42), 4.5)
    rgb = cv.result()
    rgb.putalpha(downscale_mask(cv, alpha))
    return rgb


# ---------------------------------------------------------------------------------
# Menu pictures: 16 unit glyphs with a dark outline of their own hue and a soft gloss
# ---------------------------------------------------------------------------------

BLUE = [(0, (150, 200, 250)), (0.55, (60, 128, 210)), (1, (28, 78, 160))]
TEAL = [(0, (150, 230, 240)), (0.55, (40, 160, 196)), (1, (14, 96, 140))]
RED = [(0, (255, 170, 150)), (0.55, (222, 64, 52)), (1, (150, 24, 24))]
SLATE_LINE = (52, 68, 92)


def _glossy_disc(cv, stops, outline):
    disc = cv.circle((8, 8), 7.1)
    cv.paint(outline, disc)
    inner = cv.circle((8, 8), 6.2)
    cv.paint(cv.radial((6, 4.5), 11, 11, stops), inner)
    gloss = mul(cv.blur(cv.ellipse((3.2, 2.0, 12.8, 8.2)), 0.6), inner)
    cv.paint((255, 255, 255), gloss, 0.35)
    return disc


def _menu_info(cv):
    a = _glossy_disc(cv, BLUE, (22, 58, 124))
    cv.paint((255, 255, 255), cv.circle((8, 4.7), 1.15))
    cv.paint((255, 255, 255), cv.rrect((7.0, 6.6, 9.0, 12.0), 0.4))
    return a


def _menu_visit(cv):
    a = _glossy_disc(cv, TEAL, (12, 78, 112))
    inner = cv.circle((8, 8), 6.2)
    w = 0.75
    meridian = minus(cv.ellipse((4.6, 1.8, 11.4, 14.2)),
                     cv.ellipse((4.6 + w, 1.8 + w, 11.4 - w, 14.2 - w)))
    lines = plus(meridian, cv.rrect((7.6, 1.5, 8.4, 14.5), 0))
    lines = plus(lines, cv.rrect((1.5, 7.6, 14.5, 8.4), 0))
    if cv.scale > 1:  # room for the parallels only when drawn large
        for y in (4.6, 11.4):
            lines = plus(lines, cv.rrect((2.5, y - 0.35, 13.5, y + 0.35), 0))
    cv.paint((235, 250, 255), mul(lines, inner), 0.85)
    return a


def _menu_settime(cv):
    a = cv.circle((8, 8), 7.1)
    cv.paint(SLATE_LINE, a)
    face = cv.circle((8, 8), 6.0)
    cv.paint(cv.radial((6.5, 5.5), 9, 9, [(0, (255, 255, 255)), (0.7, (236, 240, 246)),
                                          (1, (196, 206, 220))]), face)
    for ang in range(0, 360, 90):
        t = math.radians(ang)
        cx, cy = 8 + 4.8 * math.sin(t), 8 - 4.8 * math.cos(t)
        cv.paint(SLATE_LINE, cv.circle((cx, cy), 0.55))
    cv.paint(SLATE_LINE, cv.line([(8, 8), (8, 3.9)], 1.1))
    cv.paint(SLATE_LINE, cv.line([(8, 8), (11.0, 9.6)], 1.1))
    cv.paint((214, 52, 40), cv.circle((8, 8), 1.1))
    return a


def _window_glyph(cv, b):
    outer = cv.rrect(b, 1.6)
    cv.paint(SLATE_LINE, outer)
    inner = cv.rrect((b[0] + 0.9, b[1] + 3.2, b[2] - 0.9, b[3] - 0.9), 0.6)
    cv.paint(cv.linear((0, b[1]), (0, b[3]), [(0, (255, 255, 255)), (1, (222, 230, 240))]), inner)
    title = mul(cv.rrect((b[0] + 0.9, b[1] + 0.9, b[2] - 0.9, b[1] + 3.2), 0.8), outer)
    cv.paint(cv.linear((0, b[1]), (0, b[1] + 3.2), [(0, (140, 190, 245)), (1, (52, 112, 196))]), title)
    return outer


def _menu_minimize(cv):
    a = _window_glyph(cv, (1, 1.5, 15, 14.5))
    cv.paint(SLATE_LINE, cv.rrect((4.5, 10.2, 11.5, 12.0), 0.4))
    return a


def _menu_restore(cv):
    back = _window_glyph(cv, (4.5, 1, 15, 10.5))
    gap = cv.rrect((0.2, 4.2, 12.3, 15.3), 2.0)
    cv.paint((0, 0, 0), gap)
    front = _window_glyph(cv, (1, 5, 11.5, 14.5))
    return plus(minus(back, gap), front)


def _menu_exit(cv):
    a = _glossy_disc(cv, RED, (120, 18, 18))
    d = 2.6
    cross = plus(cv.line([(8 - d, 8 - d), (8 + d, 8 + d)], 1.7),
                 cv.line([(8 - d, 8 + d), (8 + d, 8 - d)], 1.7))
    cv.paint((255, 255, 255), cross)
    return a


MENU = {'info': _menu_info, 'visit': _menu_visit, 'settime': _menu_settime,
        'minimize': _menu_minimize, 'restore': _menu_restore, 'exit': _menu_exit}


def draw_menu(name, scale):
    cv = Canvas(0, 0, 16, 16, scale, fill=(40, 52, 70))
    alpha = MENU[name](cv)
    rgb = cv.result()
    rgb.putalpha(downscale_mask(cv, alpha))
    return rgb


# ---------------------------------------------------------------------------------
# The info window
# ---------------------------------------------------------------------------------

W_INFO, H_INFO = 454, 446
INFO_BODY = (246, 247, 250)
VANTIRO_BG = (231, 241, 240)
VANTIRO = [(0, (150, 226, 214)), (0.5, (32, 150, 142)), (1, (12, 92, 96))]
MARKER = (224, 84, 36)
CLOSE_AT = (428, 5, 21, 21)
LOGO_AT = (363, 339, 77, 90)
DEVICE_AT, DEVICE_SCALE = (306, 46), 0.66


def device_canvas(scale):
    """The main window at rest, oversampled, for illustrations."""
    cv = Canvas(0, 0, W_MAIN, H_MAIN, scale)
    draw_body(cv)
    for key in KEYS:
        draw_face(cv, key, 'normal')
    return cv, cv.ellipse(EGG)


def on_device(x, y):
    return (DEVICE_AT[0] + x * DEVICE_SCALE, DEVICE_AT[1] + y * DEVICE_SCALE)


def rim_towards(marker, centre, r):
    """Where a leader from the marker meets a round key, on the key's rim (info units)."""
    c = on_device(*centre)
    dx, dy = marker[0] - c[0], marker[1] - c[1]
    d = math.hypot(dx, dy)
    r *= DEVICE_SCALE * 0.72
    return (c[0] + dx / d * r, c[1] + dy / d * r)


def draw_close(cv, look='normal'):
    x, y, w, h = CLOSE_AT
    box = (x + 0.5, y + 0.5, x + w - 0.5, y + h - 0.5)
    cv.paint(cv.linear((0, y), (0, y + h), [(0, (255, 150, 130)), (0.5, (218, 56, 44)),
                                            (1, (160, 24, 22))]), cv.rrect(box, 4))
    cv.paint((110, 12, 12), minus(cv.rrect(box, 4), cv.rrect(box, 4, grow=-0.9)), 0.8)
    gloss = mul(cv.rrect((x + 1.6, y + 1.4, x + w - 1.6, y + h * 0.48), 3), cv.rrect(box, 4))
    cv.paint((255, 255, 255), cv.blur(gloss, 0.4), 0.25)
    cx, cy, d = x + w / 2, y + h / 2, 4.6
    cross = plus(cv.line([(cx - d, cy - d), (cx + d, cy + d)], 2.4),
                 cv.line([(cx - d, cy + d), (cx + d, cy - d)], 2.4))
    cv.paint((120, 10, 10), cv.blur(cv.shift(cross, 0, 0.7), 0.4), 0.5)
    cv.paint((255, 255, 255), cross)


def draw_marker(cv, centre, number, targets):
    for t in targets:
        cv.paint((255, 255, 255), cv.line([centre, t], 2.6), 0.8)
        cv.paint(MARKER, cv.line([centre, t], 1.2))
        cv.paint((255, 255, 255), cv.circle(t, 2.6))
        cv.paint(MARKER, cv.circle(t, 1.7))
    cv.paint((0, 0, 0), cv.blur(cv.circle((centre[0], centre[1] + 1), 8.4), 1.2), 0.35)
    cv.paint((255, 255, 255), cv.circle(centre, 8.6))
    cv.paint(cv.radial((centre[0] - 2.5, centre[1] - 3), 12, 12,
                       [(0, (255, 150, 100)), (0.6, MARKER), (1, darker(MARKER, 0.25))]),
             cv.circle(centre, 7.3))
    cv.paint((255, 255, 255), cv.text(number, (centre[0], centre[1]), 9.6, SANS_BOLD))


def draw_info(scale):
    cv = Canvas(0, 0, W_INFO, H_INFO, scale, fill=INFO_BODY)

    # title bar
    bar = cv.rrect((0, 0, W_INFO, 30), 0)
    cv.paint(cv.linear((0, 0), (0, 30), [(0, (112, 132, 158)), (0.5, (74, 92, 118)),
                                         (1, (46, 60, 82))]), bar)
    cv.paint((190, 206, 226), cv.rrect((0, 0, W_INFO, 1), 0), 0.7)
    cv.paint((26, 34, 48), cv.rrect((0, 29, W_INFO, 30), 0))
    icon = draw_icon(round(22 * scale * SS)).resize((round(22 * cv.k),) * 2, Image.LANCZOS)
    cv.img.paste(icon, (round(cv.X(6)), round(cv.Y(4))), icon)
    title = cv.text('MP3 Brisko Timer \u2013 Info', (34, 15.5), 13.5, SANS_BOLD, align='left')
    cv.paint((20, 28, 40), cv.shift(title, 0, 1), 0.55)
    cv.paint((255, 255, 255), title)
    seat = cv.rrect((424.5, 2.5, 452, 27.5), 5)
    cv.paint((20, 28, 40), seat, 0.35)
    cv.paint((150, 170, 196), minus(cv.shift(seat, 0, 0.8), seat), 0.5)
    draw_close(cv)

    # the window's edge
    frame = minus(cv.mask(255), cv.rrect((1, 30, W_INFO - 1, H_INFO - 1), 0))
    cv.paint((70, 88, 114), mul(frame, cv.rrect((0, 30, W_INFO, H_INFO), 0)))

    # illustration: the device with numbered markers
    dev, egg = device_canvas(scale * DEVICE_SCALE)
    at = (round(cv.X(DEVICE_AT[0])), round(cv.Y(DEVICE_AT[1])))
    shadow = cv.mask()
    shadow.paste(egg, (at[0], at[1] + round(3 * cv.k)))
    cv.paint((40, 50, 66), cv.blur(shadow, 4), 0.35)
    cv.img.paste(dev.img, at, egg)
    time = cv.text('5:00', on_device(AXIS, 61), 22 * DEVICE_SCALE, SANS_BOLD)
    cv.paint(LABEL, time)
    draw_marker(cv, (301, 134), '4', [on_device(49.5, 134.5)])
    draw_marker(cv, (301, 180), '2', [rim_towards((301, 180), (36.5, 162.3), 19),
                                      rim_towards((301, 180), (54, 200), 16)])
    draw_marker(cv, (441, 76), '3', [on_device(143, 72)])
    draw_marker(cv, (441, 120), '1', [on_device(95, 128.5)])
    draw_marker(cv, (441, 180), '2', [rim_towards((441, 180), (153.5, 162.3), 19),
                                      rim_towards((441, 180), (136, 200), 16)])

    # product banner
    band = (0, 276, W_INFO, 330)
    cv.paint(cv.linear((0, band[1]), (0, band[3]), [(0, (104, 124, 151)), (0.5, (66, 84, 110)),
                                                     (1, (40, 52, 72))]), cv.rrect(band, 0))
    cv.paint((190, 206, 226), cv.rrect((0, band[1], W_INFO, band[1] + 1), 0), 0.8)
    cv.paint((24, 32, 46), cv.rrect((0, band[3] - 1, W_INFO, band[3]), 0))
    sheen = mul(cv.blur(cv.ellipse((-40, 262, 320, 300)), 6), cv.rrect(band, 0))
    cv.paint((255, 255, 255), sheen, 0.12)
    icon = draw_icon(round(44 * scale * SS)).resize((round(44 * cv.k),) * 2, Image.LANCZOS)
    cv.img.paste(icon, (round(cv.X(14)), round(cv.Y(281))), icon)
    name = cv.text('MP3 Brisko Timer', (66, 297), 21, SANS_BOLD, align='left')
    cv.paint((16, 22, 34), cv.blur(cv.shift(name, 0, 1.2), 0.6), 0.6)
    cv.paint((255, 255, 255), name)
    tag = cv.text('countdown \u00b7 alarm \u00b7 music', (67, 318.5), 10.5, SANS, align='left')
    cv.paint((200, 214, 232), tag)

    # the sibling product's panel
    panel = (0, 335, W_INFO, H_INFO)
    cv.paint(VANTIRO_BG, cv.rrect(panel, 0))
    cv.paint((190, 210, 208), cv.rrect((0, 335, W_INFO, 336), 0))
    word = cv.text('Vantiro', (24, 351), 15, SANS_BOLD, align='left')
    cv.paint((18, 108, 108), word)
    cv.paint((170, 204, 200), cv.rrect((24, 362.5, 340, 363.5), 0))
    cv.paint((70, 88, 114), minus(cv.mask(255), cv.rrect((1, 0, W_INFO - 1, H_INFO - 1), 0)))
    return cv


def draw_logo(look, scale):
    x, y, w, h = LOGO_AT
    cv = Canvas(0, 0, w, h, scale, fill=VANTIRO_BG)
    c, r = (w / 2, h / 2), 34
    stops = look_stops(VANTIRO, look, 0.22)
    if look == 'active':
        stops = [(t, darker(col, 0.12)) for t, col in stops]
    cv.paint((30, 70, 70), cv.blur(cv.circle((c[0], c[1] + 1.4), r), 1.6), 0.35)
    cv.paint(darker(stops[-1][1], 0.2), cv.circle(c, r))
    if look == 'active':
        fill = cv.radial((c[0] + 6, c[1] + 10), r * 1.6, r * 1.6, stops)
    else:
        fill = cv.radial((c[0] - 10, c[1] - 12), r * 1.7, r * 1.7, stops)
    disc = cv.circle(c, r - 1.2)
    cv.paint(fill, disc)
    ring = minus(cv.circle(c, r - 4.5), cv.circle(c, r - 6.0))
    cv.paint((255, 255, 255), ring, 0.55)
    # a V whose right arm is the stem of an eighth note: head at the point, flag on top
    cx, cy = c[0] - 1, c[1] + (0.8 if look == 'active' else 0)
    left = cv.polygon([(cx - 17, cy - 17), (cx - 10.5, cy - 17), (cx + 1, cy + 12), (cx - 4, cy + 13)])
    stem = cv.polygon([(cx + 4.2, cy - 19), (cx + 8.4, cy - 19), (cx + 5.8, cy + 11), (cx + 1.6, cy + 11)])
    head = cv.ellipse((cx - 7.5, cy + 6.5, cx + 6.5, cy + 16.5))
    flag = cv.polygon([(cx + 4.2, cy - 19), (cx + 8.4, cy - 19), (cx + 11, cy - 14.5),
                       (cx + 16.5, cy - 10), (cx + 17.5, cy - 3), (cx + 15, cy + 1),
                       (cx + 14.5, cy - 5), (cx + 10.5, cy - 9.5), (cx + 6.5, cy - 11)])
    mark = plus(plus(left, stem), plus(head, flag))
    mark = cv.soften(mark, 0.5)
    cv.paint((8, 60, 62), cv.blur(cv.shift(mark, 0, 1.2), 0.8), 0.45)
    cv.paint((255, 255, 255), mark)
    if look != 'active':
        gloss = mul(cv.blur(cv.ellipse((c[0] - 24, c[1] - 31, c[0] + 22, c[1] - 4)), 3), disc)
        cv.paint((255, 255, 255), gloss, 0.3 if look == 'normal' else 0.4)
    return cv.result()


# ---------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------

def to_palette(rgb, colours, details=()):
    """Palette picture; `details` are small parts whose colours must not get lost among
    the large areas, so they count several times when the palette is chosen."""
    sample = rgb
    if details:
        parts = [rgb] + [rgb.crop(b) for b in details for _ in range(3)]
        sample = Image.new('RGB', (max(p.width for p in parts), sum(p.height for p in parts)))
        y = 0
        for part in parts:
            sample.paste(part, (0, y))
            y += part.height
    pal = sample.quantize(colours, method=Image.Quantize.MEDIANCUT)
    p = rgb.quantize(palette=pal, dither=Image.Dither.FLOYDSTEINBERG)
    # Dithering looks colours up on a coarse grid and misses pure white, but the edit
    # lines lying on the display are pure white and must not show as patches.
    entries = pal.getpalette()[:colours * 3]
    if [255, 255, 255] in (entries[i:i + 3] for i in range(0, len(entries), 3)):
        index = next(i // 3 for i in range(0, len(entries), 3) if entries[i:i + 3] == [255] * 3)
        r, g, b = rgb.split()
        white = ImageChops.darker(r, ImageChops.darker(g, b)).point(lambda v: 255 if v == 255 else 0)
        p.paste(index, (0, 0, *p.size), white)
    return p


def save_gif(rgb, path, alpha=None, details=()):
    if alpha is None:
        to_palette(rgb, 256, details).save(path, optimize=False)
        return
    p = to_palette(rgb, 255, details)
    palette = p.getpalette()[:255 * 3]
    palette += [0] * (255 * 3 - len(palette)) + [255, 0, 255]
    p.putpalette(palette)
    p.paste(255, (0, 0, *p.size), alpha.point(lambda v: 0 if v >= 128 else 255))
    p.save(path, transparency=255, optimize=False)


def suffixed(path, scale):
    if scale == 1:
        return path
    stem, ext = os.path.splitext(path)
    return f'{stem}@{scale}x{ext}'


def check(path, size):
    with Image.open(path) as im:
        assert im.size == size, f'{path}: {im.size} instead of {size}'


def write_main(out, scale):
    form, blink, keys = render_main(scale)
    folder = os.path.join(out, 'main')
    os.makedirs(folder, exist_ok=True)
    details = [tuple(v * scale for v in (x, y, x + w, y + h)) for x, y, w, h in
               (k.rect for k in KEYS)]
    path = suffixed(os.path.join(folder, 'form.gif'), scale)
    save_gif(form, path, details=details)
    check(path, (W_MAIN * scale, H_MAIN * scale))
    path = suffixed(os.path.join(folder, 'blink.gif'), scale)
    save_gif(blink, path)
    check(path, ((PANEL[2] - PANEL[0]) * scale, (PANEL[3] - PANEL[1]) * scale))
    for key in KEYS:
        for look in LOOKS:
            rgb, alpha = keys[(key.name, look)]
            path = suffixed(os.path.join(folder, f'{key.name}_{look}.gif'), scale)
            save_gif(rgb, path, alpha)
            check(path, (key.rect[2] * scale, key.rect[3] * scale))
            with Image.open(path) as im:
                assert im.info.get('transparency') == 255, path
                assert 255 in im.getdata() and len(im.getcolors(256)) > 2, path
    return form, blink, keys


def write_icons(out):
    folder = os.path.join(out, 'icons')
    os.makedirs(folder, exist_ok=True)
    for n in ICON_SIZES:
        path = os.path.join(folder, f'brisko-timer-{n}.png')
        draw_icon(n).save(path)
        check(path, (n, n))


def write_menu(out, scale):
    folder = os.path.join(out, 'menu')
    os.makedirs(folder, exist_ok=True)
    for name in MENU:
        path = suffixed(os.path.join(folder, f'{name}.png'), scale)
        draw_menu(name, scale).save(path)
        check(path, (16 * scale, 16 * scale))


def write_info(out, scale):
    folder = os.path.join(out, 'info')
    os.makedirs(folder, exist_ok=True)
    cv = draw_info(scale)
    background = cv.result()
    path = suffixed(os.path.join(folder, 'background.jpg'), scale)
    background.save(path, quality=92, subsampling=0)
    check(path, (W_INFO * scale, H_INFO * scale))
    x, y, w, h = CLOSE_AT
    close = cv.sub(x, y, w, h).result()
    path = suffixed(os.path.join(folder, 'close.gif'), scale)
    save_gif(close, path)
    check(path, (w * scale, h * scale))
    for look in LOOKS:
        path = suffixed(os.path.join(folder, f'logo_{look}.jpg'), scale)
        draw_logo(look, scale).save(path, quality=92, subsampling=0)
        check(path, (LOGO_AT[2] * scale, LOGO_AT[3] * scale))
    return background


def preview(path, form, blink, keys, zoom=3):
    """The window at rest, lit and pressed side by side, plus the alarm display."""
    w, h = form.size
    sheet = Image.new('RGB', (w * 4 + 50, h + 20), (236, 238, 242))
    egg = Image.new('L', (w, h), 0)
    ImageDraw.Draw(egg).ellipse((8, 1, 181, 241), fill=255)
    for i, look in enumerate(LOOKS):
        win = form.copy()
        for key in KEYS:
            rgb, alpha = keys[(key.name, look)]
            win.paste(rgb, key.rect[:2], alpha.point(lambda v: 255 if v >= 128 else 0))
        sheet.paste(win, (10 + i * (w + 10), 10), egg)
    win = form.copy()
    win.paste(blink, PANEL[:2])
    sheet.paste(win, (10 + 3 * (w + 10), 10), egg)
    sheet.resize((sheet.width * zoom, sheet.height * zoom), Image.NEAREST).save(path)


def main():
    import argparse
    parser = argparse.ArgumentParser(description='Draws the skin into ' + HERE)
    parser.add_argument('--preview', metavar='PNG',
                        help='also write a sheet of the main window in its three looks')
    parser.add_argument('--only', choices=('main', 'menu', 'info', 'icons'), action='append',
                        help='draw just these parts (for trying out changes)')
    args = parser.parse_args()
    parts = args.only or ('main', 'menu', 'info', 'icons')
    for scale in (1, 2):
        if 'main' in parts:
            form, blink, keys = write_main(HERE, scale)
            if args.preview and scale == 1:
                preview(args.preview, form, blink, keys)
        if 'menu' in parts:
            write_menu(HERE, scale)
        if 'info' in parts:
            write_info(HERE, scale)
    if 'icons' in parts:
        write_icons(HERE)


if __name__ == '__main__':
    main()
