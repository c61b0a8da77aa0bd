#!/usr/bin/env python3
"""Writes the font loader's seed inputs: a control byte (size and style, see the target) and
a tiny TrueType file made from scratch, so that the fuzzer starts from every table FreeType
reads for a simple font (head, hhea, maxp, cmap, hmtx, loca, glyf, kern, post) without a large
real font. Run from this folder."""
import struct


def table_checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def simple_glyph(contours):
    """contours: lists of (x, y, on_curve); coordinates as 16-bit deltas."""
    points = [p for c in contours for p in c]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes(1 if p[2] else 0 for p in points)
    last = 0
    for x in xs:
        out += struct.pack(">h", x - last)
        last = x
    last = 0
    for y in ys:
        out += struct.pack(">h", y - last)
        last = y
    return out + b"\0" * (len(out) % 2)


def cmap_format4(mapping):
    codes = sorted(mapping)
    segments = [(c, c, mapping[c] - c) for c in codes] + [(0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    search = 2 ** (n.bit_length() - 1)
    body = struct.pack(">HHHH", 2 * n, 2 * search, search.bit_length() - 1, 2 * n - 2 * search)
    body += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    body += b"".join(struct.pack(">H", s[0]) for s in segments)
    body += b"".join(struct.pack(">h", s[2] if s[2] < 32768 else s[2] - 65536) for s in segments)
    body += b"".join(struct.pack(">H", 0) for s in segments)
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def font(glyphs, mapping, kerning):
    """glyphs: (advance, glyf bytes) with glyph 0 first."""
    glyf = b""
    loca = []
    for _, data in glyphs:
        loca.append(len(glyf) // 2)
        glyf += data
    loca.append(len(glyf) // 2)
    n = len(glyphs)
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 3, 1000,
                             0, 0, 0, -200, 1000, 800, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">Ihhh" + "H" + "hhh" + "hhh" + "hhhh" + "hH", 0x10000, 800, -200,
                             90, max(g[0] for g in glyphs), 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0,
                             n),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x10000, n, 64, 4, 0, 0, 2, 0, 0, 0, 0, 64, 0,
                             0, 0),
        b"hmtx": b"".join(struct.pack(">Hh", g[0], 0) for g in glyphs),
        b"cmap": cmap_format4(mapping),
        b"loca": b"".join(struct.pack(">H", o) for o in loca),
        b"glyf": glyf,
        b"post": struct.pack(">IIhhIIIII", 0x30000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    if kerning:
        pairs = sorted(kerning.items())
        m = len(pairs)
        search = 2 ** (m.bit_length() - 1)
        sub = struct.pack(">HHHHHHH", 0, 14 + 6 * m, 1, m, 6 * search, search.bit_length() - 1,
                          6 * (m - search))
        sub += b"".join(struct.pack(">HHh", l, r, v) for (l, r), v in pairs)
        tables[b"kern"] = struct.pack(">HH", 0, 1) + sub
    tags = sorted(tables)
    search = 2 ** (len(tags).bit_length() - 1)
    out = struct.pack(">IHHHH", 0x10000, len(tags), 16 * search, search.bit_length() - 1,
                      16 * (len(tags) - search))
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        out += struct.pack(">4sIII", tag, table_checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


A = simple_glyph([[(50, 0, 1), (350, 700, 1), (650, 0, 1)]])
V = simple_glyph([[(50, 700, 1), (650, 700, 1), (350, 0, 1)]])
# An O with a hole, its outer contour drawn through off-curve points.
O = simple_glyph([[(350, 0, 1), (650, 0, 0), (650, 350, 1), (650, 700, 0), (350, 700, 1),
                   (50, 700, 0), (50, 350, 1), (50, 0, 0)],
                  [(350, 150, 1), (200, 350, 1), (350, 550, 1), (500, 350, 1)]])
EACUTE = simple_glyph([[(100, 0, 1), (100, 500, 1), (500, 500, 1), (500, 0, 1)],
                       [(250, 600, 1), (350, 800, 1), (450, 600, 1)]])

# Control byte 0x1F: 32 pixels, regular.
with open("seeds/tiny.ttf", "wb") as f:
    f.write(b"\x1f" + font([(500, b""), (500, b""), (700, A), (700, V)],
                 {0x20: 1, ord("A"): 2, ord("V"): 3}, {(2, 3): -120, (3, 2): -80}))
# Control byte 0xCF: 16 pixels, bold and italic.
with open("seeds/curves.ttf", "wb") as f:
    f.write(b"\xcf" + font([(500, b""), (700, O), (600, EACUTE)], {ord("O"): 1, 0xE9: 2, 0x3A9: 1}, {}))
