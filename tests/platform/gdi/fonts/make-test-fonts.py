#!/usr/bin/env python3
"""Writes the small fonts the font list tests add at run time, with family names of their own:

  OrvelleTestOutline.ttf  a TrueType font (Unicode character map, Western code page)
  OrvelleTestSymbol.ttf   a TrueType symbol font (Windows symbol character map, symbol code page)
  OrvelleTestBitmap.bdf   a bitmap font of one size, 8x13 pixels

Every printable character of Latin-1 is a box, the space is empty. Run it in this folder after changing it;
its output is committed beside it.
"""
import struct

UNITS_PER_EM = 1000
ASCENT, DESCENT, LINE_GAP = 800, 200, 90
BOX_ADVANCE, SPACE_ADVANCE = 600, 250
CHARS = list(range(0x21, 0x7F)) + list(range(0xA1, 0x100))


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def box_glyph():
    x0, y0, x1, y1 = 50, 0, 550, 700
    points = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    data = struct.pack(">hhhhh", 1, x0, y0, x1, y1) + struct.pack(">HH", 3, 0) + bytes([1] * 4)
    last = 0
    for x, _ in points:
        data += struct.pack(">h", x - last)
        last = x
    last = 0
    for _, y in points:
        data += struct.pack(">h", y - last)
        last = y
    return data + b"\0" * (-len(data) % 4)


def cmap_format4(segments):
    """segments: (first, last, glyph) with every code of the range mapped to that one glyph."""
    segments = segments + [(0xFFFF, 0xFFFF, None)]
    n = len(segments)
    glyph_ids = []
    ends, starts, deltas, offsets = [], [], [], []
    for i, (first, last, glyph) in enumerate(segments):
        ends.append(last)
        starts.append(first)
        if glyph is None:
            deltas.append(1)
            offsets.append(0)
        else:
            # idRangeOffset counts bytes from this entry of the offsets array to the glyph array entry.
            offsets.append(2 * (n - i) + 2 * len(glyph_ids))
            deltas.append(0)
            glyph_ids += [glyph] * (last - first + 1)
    search = 2 ** (n.bit_length() - 1)
    body = struct.pack(">HHHH", 2 * n, 2 * search, search.bit_length() - 1, 2 * n - 2 * search)
    body += struct.pack(">%dH" % n, *ends) + b"\0\0" + struct.pack(">%dH" % n, *starts)
    body += struct.pack(">%dh" % n, *deltas) + struct.pack(">%dH" % n, *offsets)
    body += struct.pack(">%dH" % len(glyph_ids), *glyph_ids)
    return struct.pack(">HHH", 4, 6 + len(body), 0) + body


def name_table(family, windows_encoding):
    names = {1: family, 2: "Regular", 3: family + " Regular", 4: family, 6: family.replace(" ", "") + "-Regular"}
    records, strings = [], b""
    for platform, encoding, language, encode in ((1, 0, 0, lambda s: s.encode("latin-1")),
                                                  (3, windows_encoding, 0x409, lambda s: s.encode("utf-16-be"))):
        for name_id, text in names.items():
            data = encode(text)
            records.append(struct.pack(">HHHHHH", platform, encoding, language, name_id, len(data), len(strings)))
            strings += data
    return struct.pack(">HHH", 0, len(records), 6 + 12 * len(records)) + b"".join(records) + strings


def truetype(family, symbol):
    first, last = (0xF021, 0xF0FF) if symbol else (0x20, 0xFF)
    space = 0xF020 if symbol else 0x20
    offset = 0xF000 if symbol else 0
    segments = [(space, space, 1), (0x21 + offset, 0x7E + offset, 2), (0xA1 + offset, 0xFF + offset, 2)]
    tables = {}
    tables[b"cmap"] = struct.pack(">HH", 0, 1) + struct.pack(">HHI", 3, 0 if symbol else 1, 12) + cmap_format4(segments)
    glyphs = [box_glyph(), b"", box_glyph()]
    loca, glyf = [], b""
    for glyph in glyphs:
        loca.append(len(glyf) // 2)
        glyf += glyph
    loca.append(len(glyf) // 2)
    tables[b"glyf"] = glyf
    tables[b"loca"] = struct.pack(">%dH" % len(loca), *loca)
    tables[b"hmtx"] = struct.pack(">Hh", BOX_ADVANCE, 50) + struct.pack(">Hh", SPACE_ADVANCE, 0) + struct.pack(">Hh", BOX_ADVANCE, 50)
    tables[b"head"] = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UNITS_PER_EM,
                                  0, 0, 50, 0, 550, 700, 0, 8, 2, 0, 0)
    tables[b"hhea"] = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ASCENT, -DESCENT, LINE_GAP, BOX_ADVANCE, 0, 50, 550,
                                  1, 0, 0, 0, 0, 0, 0, 0, len(glyphs))
    tables[b"maxp"] = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs), 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    code_pages = 0x80000000 if symbol else 0x00000001
    panose = bytes([5 if symbol else 2, 0, 5, 0, 0, 0, 0, 0, 0, 0]) if symbol else bytes([2, 11, 6, 4, 2, 2, 2, 2, 2, 4])
    tables[b"OS/2"] = (struct.pack(">HhHHHhhhhhhhhhhh", 4, 540, 400, 5, 0, 650, 600, 0, 75, 650, 600, 0, 350, 50, 300, 0)
                       + panose
                       + struct.pack(">IIII", 0 if symbol else 0x00000003, 0, 0, 0)
                       + b"ORVL"
                       + struct.pack(">HHHhhhHHII", 0x0040, first if symbol else 0x20, last, ASCENT, -DESCENT, LINE_GAP,
                                     ASCENT, DESCENT, code_pages, 0)
                       + struct.pack(">hhHHH", 500, 700, 0, 0x20, 1))
    tables[b"name"] = name_table(family, 0 if symbol else 1)
    tables[b"post"] = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)

    tags = sorted(tables)
    search = 2 ** (len(tags).bit_length() - 1)
    header = struct.pack(">IHHHH", 0x00010000, len(tags), 16 * search, search.bit_length() - 1, 16 * (len(tags) - search))
    directory, body = b"", b""
    offset = len(header) + 16 * len(tags)
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + directory + body)
    head_offset = len(header) + 16 * tags.index(b"head")
    head_at = struct.unpack(">I", font[head_offset + 8:head_offset + 12])[0]
    font[head_at + 8:head_at + 12] = struct.pack(">I", (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    return bytes(font)


def bdf(family):
    lines = ["STARTFONT 2.1",
             "FONT -orvelle-%s-Medium-R-Normal--13-120-75-75-C-80-ISO10646-1" % family,
             "SIZE 12 75 75", "FONTBOUNDINGBOX 8 13 0 -2", "STARTPROPERTIES 16",
             'FOUNDRY "orvelle"', 'FAMILY_NAME "%s"' % family, 'WEIGHT_NAME "Medium"', 'SLANT "R"',
             'SETWIDTH_NAME "Normal"', "PIXEL_SIZE 13", "POINT_SIZE 120", "RESOLUTION_X 75", "RESOLUTION_Y 75",
             'SPACING "C"', "AVERAGE_WIDTH 80", 'CHARSET_REGISTRY "ISO10646"', 'CHARSET_ENCODING "1"',
             "FONT_ASCENT 11", "FONT_DESCENT 2", "ENDPROPERTIES", "CHARS %d" % (len(CHARS) + 1)]
    for code in [0x20] + CHARS:
        rows = ["00"] * 13 if code == 0x20 else ["00", "7E"] + ["42"] * 7 + ["7E", "00", "00", "00"]
        lines += ["STARTCHAR U+%04X" % code, "ENCODING %d" % code, "SWIDTH 480 0", "DWIDTH 8 0", "BBX 8 13 0 -2",
                  "BITMAP"] + rows + ["ENDCHAR"]
    return "\n".join(lines + ["ENDFONT"]) + "\n"


if __name__ == "__main__":
    with open("OrvelleTestOutline.ttf", "wb") as f:
        f.write(truetype("Orvelle Test Outline", False))
    with open("OrvelleTestSymbol.ttf", "wb") as f:
        f.write(truetype("Orvelle Test Symbol", True))
    with open("OrvelleTestBitmap.bdf", "w") as f:
        f.write(bdf("Orvelle Test Bitmap"))
