#!/usr/bin/env python3
"""Writes the picture files that the tests of the resource functions load at run time: PNG,
GIF (animated, with transparency and disposal), BMP, and damaged files. Only the standard
library is used; the files come out byte for byte the same each time.

    tests/make-resource-pictures.py
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(width, height, rows, alpha=False, claimed=None):
    """rows: lists of (r, g, b) or (r, g, b, a) tuples, top row first; `claimed` is the size the
    header states instead of the real one."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(px[:4] if alpha else px[:3])
    width, height = claimed or (width, height)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def lzw(indices, min_code_size=2):
    """GIF's variable-length LZW, packed into data sub-blocks."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    codes, size = [clear], min_code_size + 1
    table = {(i,): i for i in range(clear)}
    next_code, sizes = end + 1, [size]
    w = ()
    for k in indices:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        codes.append(table[w])
        sizes.append(size)
        table[wk] = next_code
        next_code += 1
        if next_code > (1 << size) and size < 12:
            size += 1
        w = (k,)
    codes.append(table[w])
    sizes.append(size)
    codes.append(end)
    sizes.append(size)
    bits, nbits, out = 0, 0, bytearray()
    for code, n in zip(codes, sizes):
        bits |= code << nbits
        nbits += n
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits)
    blocks = bytearray([min_code_size])
    for i in range(0, len(out), 255):
        part = out[i:i + 255]
        blocks.append(len(part))
        blocks.extend(part)
    blocks.append(0)
    return bytes(blocks)


def gif(width, height, palette, frames):
    """frames: (left, top, w, h, indices, transparent index or None, disposal)."""
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x81, 0, 0)  # global table of 4 colours
    for r, g, b in palette:
        out += bytes([r, g, b])
    for left, top, w, h, indices, transparent, disposal in frames:
        flags = disposal << 2 | (1 if transparent is not None else 0)
        out += bytes([0x21, 0xF9, 4, flags, 0, 0, transparent or 0, 0])
        out += b"\x2c" + struct.pack("<HHHHB", left, top, w, h, 0)
        out += lzw(indices)
    return bytes(out + b"\x3b")


def bmp(width, height, rows):
    """24 bits, bottom-up."""
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes([b, g, r])
        data += line + bytes(stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 54) + header + data


K, R, G, B, W = (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)


def strip():
    """12 x 4, three 4 x 4 frames on black: a red 2 x 2 square at (1, 1), a blue top row, nothing."""
    rows = [[K] * 12 for _ in range(4)]
    for y in (1, 2):
        for x in (1, 2):
            rows[y][x] = R
    for x in range(4, 8):
        rows[0][x] = B
    return png(12, 4, rows)


def anim():
    """4 x 2, three sub-images: red at the top left (disposed), blue at the top right (kept), then
    a row of green dots over it whose other pixels are see-through."""
    return gif(4, 2, [K, R, G, B], [
        (0, 0, 2, 1, [1, 1], None, 0),
        (2, 0, 2, 1, [3, 3], None, 1),
        (0, 1, 4, 1, [0, 2, 0, 2], 0, 0),
    ])


def broken_gif():
    """The animation with the data of its second sub-image cut off."""
    whole = anim()
    second = whole.index(b"\x2c", whole.index(b"\x2c") + 1)
    return whole[:second + 14]


def huge_png():
    """A header that claims 100000 x 100000 pixels over a few bytes of data."""
    return png(1, 1, [[R]], claimed=(100000, 100000))


def alpha_png():
    """2 x 1 with alpha: opaque white, half see-through white."""
    return png(2, 1, [[(255, 255, 255, 255), (255, 255, 255, 128)]], alpha=True)


def box():
    """8 x 6 with alpha: a green block over x 1-6, y 1-4, see-through black around it."""
    rows = [[(0, 0, 0, 0)] * 8 for _ in range(6)]
    for y in range(1, 5):
        for x in range(1, 7):
            rows[y][x] = (0, 255, 0, 255)
    return png(8, 6, rows, alpha=True)


def tile():
    """16 x 8, opaque: blue on the left half, white on the right."""
    return png(16, 8, [[B] * 8 + [W] * 8 for _ in range(8)])


def write(path, data):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def main():
    game = "games/resource_functions/"
    write(game + "sprites/spr_box/0.png", box())
    write(game + "backgrounds/bg_tile.png", tile())
    game += "included/"
    write(game + "strip.png", strip())
    write(game + "anim.gif", anim())
    write(game + "broken.gif", broken_gif())
    write(game + "huge.png", huge_png())
    write(game + "corrupt.png", b"\x89PNG\r\n\x1a\n" + bytes(range(40)))
    write(game + "alpha.png", alpha_png())
    write(game + "pic.bmp", bmp(3, 2, [[R, G, B], [W, K, R]]))
    render = "render_games/sprites_added/project/included/"
    write(render + "strip.png", strip())
    write(render + "anim.gif", anim())


main()
