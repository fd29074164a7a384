#!/usr/bin/env python3
"""Draws the page picker's item icons as PNG files at 16, 24, 32 and 48 pixels:

  site-N.png    the web site: a globe with its meridians and parallels
  page-N.png    a page: a sheet with its top right corner folded over and lines of text
  folder-N.png  a folder: a back with a tab and a front, amber

Each picture is made of a few shapes in pixel coordinates of its size, laid on pixel edges so that the
outlines stay sharp at 16 pixels, and rendered with 8 x 8 samples a pixel. Run it in this folder after
changing it; its output is committed beside it, and the *.icon.txt lists name the files of each icon.
"""
import math
import struct
import zlib

SIZES = (16, 24, 32, 48)
SAMPLES = 8


def hex_colour(text, alpha=255):
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def render(size, layers):
    """layers: (inside(x, y) -> bool, colour(x, y) -> RGBA) painted in order, each over the ones before."""
    pixels = []
    step = 1.0 / SAMPLES
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SAMPLES):
                y = py + (sy + 0.5) * step
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    r = g = b = a = 0.0
                    for inside, colour in layers:
                        if inside(x, y):
                            cr, cg, cb, ca = colour(x, y)
                            ca /= 255.0
                            r = cr * ca + r * (1 - ca)
                            g = cg * ca + g * (1 - ca)
                            b = cb * ca + b * (1 - ca)
                            a = ca + a * (1 - ca)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(min(255, int(round(acc[i] / n / alpha))) for i in range(3)) +
                           (int(round(alpha * 255)),))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def solid(colour):
    return lambda x, y: colour


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0 if rx > 0 and ry > 0 else False


def ring(cx, cy, rx, ry, width):
    outer = ellipse(cx, cy, rx + width / 2, ry + width / 2)
    inner = ellipse(cx, cy, rx - width / 2, ry - width / 2)
    return lambda x, y: outer(x, y) and not inner(x, y)


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def line_width(size):
    return 1 if size < 40 else 2


def site(size):
    w = line_width(size)
    c = size / 2.0
    r = size / 2.0 - 0.5 - (0.5 if size >= 40 else 0)
    disc = ellipse(c, c, r, r)
    inner = ellipse(c, c, r - w, r - w)
    dark = hex_colour("1d4f91")
    grid = hex_colour("d6e8fb", 230)

    def ocean(x, y):
        # Lighter towards the top left, as if lit from there.
        t = max(0.0, min(1.0, ((x - c) + (y - c)) / (2 * r) * 0.9 + 0.5))
        top, bottom = (96, 164, 236), (33, 104, 196)
        return tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)

    layers = [(disc, solid(dark)), (inner, ocean)]
    # The meridians: the middle one, and an ellipse half as wide; the parallels: the equator and two more.
    half = w / 2.0
    layers.append((both(inner, rect(c - half, 0, c + half, size)), solid(grid)))
    layers.append((both(inner, ring(c, c, r * 0.5, r - w / 2.0, w)), solid(grid)))
    layers.append((both(inner, rect(0, c - half, size, c + half)), solid(grid)))
    for k in (-1, 1):
        y = c + k * r * 0.52
        layers.append((both(inner, rect(0, y - half, size, y + half)), solid(grid)))
    return layers


def page(size):
    w = line_width(size)
    left = round(size * 3 / 16)
    right = size - left + (1 if size == 24 else 0)
    top = round(size / 16)
    bottom = size - top
    fold = round(size * 5 / 16)
    outline = hex_colour("56606b")
    paper = hex_colour("ffffff")
    corner = hex_colour("d9dee5")
    text = hex_colour("8aa2bd")
    outer = [(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]
    d = w * (1 + math.sqrt(2)) - w  # the diagonal's inset that keeps it as thick as the sides
    inner = [(left + w, top + w), (right - fold - d + w * 0.4, top + w), (right - w, top + fold + d - w * 0.4),
             (right - w, bottom - w), (left + w, bottom - w)]
    layers = [(polygon(outer), solid(outline)), (polygon(inner), solid(paper))]
    flap = [(right - fold, top), (right - fold, top + fold), (right, top + fold)]
    flap_inner = [(right - fold + w, top + w * 2.4), (right - fold + w, top + fold - w), (right - w * 2.4, top + fold - w)]
    layers += [(polygon(flap), solid(outline)), (polygon(flap_inner), solid(corner))]
    # Lines of text below the fold, every other row of pixels (every third from 32 up).
    gap = 2 if size < 32 else 3
    x0 = left + 2 * w + (1 if size >= 24 else 0)
    y = top + fold + gap
    n = 0
    while y + w <= bottom - 2 * w:
        x1 = right - 2 * w - (1 if size >= 24 else 0)
        if n % 3 == 2:
            x1 = x0 + (x1 - x0) * 0.6
        layers.append((rect(x0, y, x1, y + w), solid(text)))
        y += gap + (w - 1)
        n += 1
    return layers


def folder(size):
    w = line_width(size)
    left = round(size / 16)
    right = size - left
    top = round(size * 3 / 16)
    bottom = size - round(size * 2 / 16)
    tab_w = round(size * 6 / 16)
    tab_h = max(2, round(size * 2 / 16))
    front_top = top + tab_h + max(1, round(size / 16))
    outline = hex_colour("9a6a12")
    back = hex_colour("e4a93a")
    front_top_colour = (255, 214, 120, 255)
    front_bottom_colour = (240, 180, 60, 255)

    def front_fill(x, y):
        t = max(0.0, min(1.0, (y - front_top) / max(1, bottom - front_top)))
        return tuple(int(front_top_colour[i] + (front_bottom_colour[i] - front_top_colour[i]) * t) for i in range(3)) + (255,)

    back_outer = [(left, top), (left + tab_w - tab_h / 2.0, top), (left + tab_w + tab_h / 2.0, top + tab_h),
                  (right, top + tab_h), (right, bottom), (left, bottom)]
    back_inner = [(left + w, top + w), (left + tab_w - tab_h / 2.0 - w * 0.4, top + w),
                  (left + tab_w + tab_h / 2.0 - w * 0.4, top + tab_h + w), (right - w, top + tab_h + w),
                  (right - w, bottom - w), (left + w, bottom - w)]
    # The front leans a little to the right, like an open folder seen from the front.
    lean = max(1, round(size / 16))
    front_outer = [(left + lean, front_top), (right, front_top), (right, bottom), (left, bottom)]
    front_inner = [(left + lean + w, front_top + w), (right - w, front_top + w), (right - w, bottom - w),
                   (left + w, bottom - w)]
    return [(polygon(back_outer), solid(outline)), (polygon(back_inner), solid(back)),
            (polygon(front_outer), solid(outline)), (polygon(front_inner), front_fill)]


if __name__ == "__main__":
    for name, draw in (("site", site), ("page", page), ("folder", folder)):
        for size in SIZES:
            write_png("%s-%d.png" % (name, size), render(size, draw(size)))
