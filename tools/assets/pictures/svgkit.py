"""Small kit for picture generators: palette, the house cartoon style
(flat fill + one highlight + one shade + plum outline), drop shadows,
emoji artwork embedded from the installed Fluent emoji set, and text turned
into outline paths so renders never depend on installed fonts.

Generators import it as `import svgkit as K` (build.sh puts this folder on
PYTHONPATH) and write SVGs with K.write(outdir, "Name", K.doc(w, h, body)).
Everything here is deterministic: no clocks, no unseeded randomness.
"""
import json
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
NODE = os.path.join(ROOT, "tools", "assets", "node_modules")

# Palette of the style guide (docs/ASSET_STYLE.md).
PLUM = "#3B2447"
SKY = "#4FC3F7"
DEEP_SKY = "#1E88E5"
PINK = "#FF6FA8"
MAGENTA = "#C2185B"
SUNNY = "#FFD54F"
ORANGE = "#FF9F43"
GRASS = "#7BD66B"
LEAF = "#2E9E48"
GRAPE = "#9C7BEA"
CHERRY = "#FF5A5F"
CREAM = "#FFF4DC"
WHITE = "#FFFFFF"

OUTLINE_LARGE, OUTLINE_MEDIUM, OUTLINE_SMALL = 6, 4, 3
RADIUS_BUTTON, RADIUS_CARD = 24, 18


def outline_for(size):
    """Outline width for an object of the given size (units)."""
    if size > 200:
        return OUTLINE_LARGE
    if size >= 60:
        return OUTLINE_MEDIUM
    return OUTLINE_SMALL


def f(v):
    """Compact, stable number formatting."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def mix(c1, c2, t):
    """Blend two #RRGGBB colours (t=0 gives c1)."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % round(x + (y - x) * t) for x, y in zip(a, b))


def lighter(c, t=0.45):
    return mix(c, WHITE, t)


def darker(c, t=0.25):
    return mix(c, "#000000", t)


# --------------------------------------------------------------- documents

def doc(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%s" height="%s" viewBox="0 0 %s %s">\n'
            '<defs>%s%s</defs>\n%s\n</svg>\n'
            % (f(w), f(h), f(w), f(h), SHADOW_FILTERS, defs, body))


def write(outdir, name, text):
    """Write OUTDIR/NAME.svg only when its content changed, so unchanged
    pictures keep their time stamp and are not rendered again."""
    path = os.path.join(outdir, name + ".svg")
    try:
        with open(path, encoding="utf-8") as fh:
            if fh.read() == text:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, path)


# Drop shadows: 30% black, offset down, slightly blurred.
SHADOW_FILTERS = (
    '<filter id="shadow" x="-20%" y="-20%" width="140%" height="150%">'
    '<feGaussianBlur in="SourceAlpha" stdDeviation="3"/>'
    '<feOffset dy="8" result="o"/>'
    '<feComponentTransfer><feFuncA type="linear" slope="0.3"/></feComponentTransfer>'
    '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    '<filter id="shadow-s" x="-20%" y="-20%" width="140%" height="150%">'
    '<feGaussianBlur in="SourceAlpha" stdDeviation="1.5"/>'
    '<feOffset dy="4" result="o"/>'
    '<feComponentTransfer><feFuncA type="linear" slope="0.3"/></feComponentTransfer>'
    '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    '<filter id="blur4"><feGaussianBlur stdDeviation="4"/></filter>'
)


# ------------------------------------------------------------------ shapes

class Ids:
    """Unique ids inside one document."""

    def __init__(self, prefix="i"):
        self.prefix, self.n = prefix, 0

    def __call__(self):
        self.n += 1
        return "%s%d" % (self.prefix, self.n)


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sZ"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
               f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r),
               f(x + r), f(y)))


def circle_d(cx, cy, r):
    return ("M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ"
            % (f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy), f(r), f(r), f(cx - r), f(cy)))


def ellipse_d(cx, cy, rx, ry):
    return ("M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ"
            % (f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy)))


def rounded_poly_d(pts, r):
    """A polygon with its corners rounded by radius r (quadratic corners)."""
    n = len(pts)
    out = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        def toward(a, b, d):
            L = math.hypot(b[0] - a[0], b[1] - a[1])
            t = min(d / L, 0.5)
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        a = toward(p1, p0, r)
        b = toward(p1, p2, r)
        out.append(("M" if i == 0 else "L") + "%s %s" % (f(a[0]), f(a[1])))
        out.append("Q%s %s %s %s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return "".join(out) + "Z"


def star_d(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append("%s %s" % (f(cx + r * math.cos(a)), f(cy + r * math.sin(a))))
    return "M" + "L".join(pts) + "Z"


def poly_d(pts):
    return "M" + "L".join("%s %s" % (f(x), f(y)) for x, y in pts) + "Z"


def blob(ids, d, fill, bbox, stroke=None, highlight=True, shade=True,
         shadow=False, extra=""):
    """A shape in the house style: flat fill, one soft highlight upper-left,
    one soft shade on the lower part (both clipped to the shape), plum
    outline. d is the path data, bbox = (x, y, w, h) of the shape."""
    x, y, w, h = bbox
    sw = outline_for(max(w, h)) if stroke is None else stroke
    cid = ids()
    out = ['<g%s>' % (' filter="url(#shadow)"' if shadow else '')]
    out.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
    out.append('<path d="%s" fill="%s"/>' % (d, fill))
    out.append('<g clip-path="url(#%s)">' % cid)
    if shade:
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000" fill-opacity="0.12"/>'
                   % (f(x + w * 0.55), f(y + h * 1.18), f(w * 0.85), f(h * 0.5)))
    if highlight:
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFF" fill-opacity="0.35"/>'
                   % (f(x + w * 0.32), f(y + h * 0.2), f(w * 0.26), f(h * 0.12)))
    out.append(extra)
    out.append('</g>')
    if sw:
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                   % (d, PLUM, f(sw)))
    out.append('</g>')
    return "".join(out)


# ------------------------------------------------------------------- emoji

_EMOJI = None


def _emoji_set():
    global _EMOJI
    if _EMOJI is None:
        path = os.path.join(NODE, "@iconify-json", "fluent-emoji-flat", "icons.json")
        if not os.path.exists(path):
            raise SystemExit("svgkit: %s missing; run npm ci in tools/assets" % path)
        with open(path, encoding="utf-8") as fh:
            _EMOJI = json.load(fh)
    return _EMOJI


def emoji(name, cx, cy, size, rot=0, flip=False, uid="e"):
    """Fluent emoji NAME (flat style, MIT) centred at (cx, cy), SIZE units
    wide. Ids inside the artwork get the prefix uid so several emoji can
    share one document."""
    s = _emoji_set()
    icons, aliases = s["icons"], s.get("aliases", {})
    key = name
    while key not in icons and key in aliases:
        key = aliases[key]["parent"]
    if key not in icons:
        raise SystemExit("svgkit: no emoji named %r" % name)
    ic = icons[key]
    vw, vh = ic.get("width", s.get("width", 32)), ic.get("height", s.get("height", 32))
    body = ic["body"]
    body = re.sub(r'id="([^"]+)"', lambda m: 'id="%s-%s"' % (uid, m.group(1)), body)
    body = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s-%s)' % (uid, m.group(1)), body)
    body = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s-%s"' % (uid, m.group(1)), body)
    k = size / max(vw, vh)
    sx = -k if flip else k
    # The mark tells the packages' copyright file which pictures hold this artwork.
    return ('<!-- Fluent Emoji: %s --><g transform="translate(%s %s) rotate(%s) scale(%s %s) translate(%s %s)">%s</g>'
            % (key, f(cx), f(cy), f(rot), f(sx), f(k), f(-vw / 2), f(-vh / 2), body))


# -------------------------------------------------------------------- text

_FONTS = {}
FONT_FILES = {
    # rounded bold display face (the labels' face)
    "display": os.path.join(NODE, "@fontsource", "fredoka-one", "files", "fredoka-one-latin-400-normal.woff"),
}


def _font(name):
    if name not in _FONTS:
        from fontTools.ttLib import TTFont
        path = FONT_FILES[name]
        if not os.path.exists(path):
            raise SystemExit("svgkit: font %s missing; run npm ci in tools/assets" % path)
        _FONTS[name] = TTFont(path)
    return _FONTS[name]


def glyph(ch, size, font="display"):
    """Outline of one character as SVG path data in a y-down box whose
    origin is the glyph's pen position on the baseline. Returns
    (d, advance, (xmin, ymin, xmax, ymax)) in units of size."""
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.pens.boundsPen import BoundsPen
    tt = _font(font)
    gs = tt.getGlyphSet()
    gname = tt.getBestCmap()[ord(ch)]
    k = size / tt["head"].unitsPerEm
    pen = SVGPathPen(gs, ntos=lambda v: f(v))
    gs[gname].draw(TransformPen(pen, (k, 0, 0, -k, 0, 0)))
    bp = BoundsPen(gs)
    gs[gname].draw(bp)
    xmin, ymin, xmax, ymax = bp.bounds or (0, 0, 0, 0)
    return pen.getCommands(), gs[gname].width * k, (xmin * k, -ymax * k, xmax * k, -ymin * k)


def text_d(text, size, font="display", spacing=0.0):
    """Path data for a line of text starting at x=0 on baseline y=0, and
    its total advance width."""
    parts, x = [], 0.0
    for ch in text:
        if ch == " ":
            x += size * 0.3 + spacing
            continue
        d, adv, _ = glyph(ch, size, font)
        parts.append('<path transform="translate(%s 0)" d="%s"/>' % (f(x), d))
        x += adv + spacing
    return "".join(parts), x - spacing


def label(text, cx, baseline, size, fill=WHITE, stroke=PLUM, stroke_w=None, font="display"):
    """Centred outlined text, drawn as paths."""
    body, width = text_d(text, size, font)
    sw = stroke_w if stroke_w is not None else max(2, size * 0.12)
    tr = 'translate(%s %s)' % (f(cx - width / 2), f(baseline))
    return ('<g transform="%s"><g fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</g>'
            '<g fill="%s">%s</g></g>' % (tr, stroke, f(sw * 2), body, fill, body))
