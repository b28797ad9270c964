#!/usr/bin/env python3
"""Seeds for fuzz_game_block: the decoded sections of built games.

Usage: make_game_block_seeds.py OUT_DIR GAME_FILE...

Each game file (as zorvex-build writes it) is opened past its filler, its game block inflated
and descrambled, and what follows the reserved word, game id and identifier is written to
OUT_DIR under the game file's folder name.
"""
import os
import struct
import sys
import zlib

DATA_OFFSET = 1980000
LIBRARY_NAME = b"D3DX8.dll"


def inverse_table(seed):
    # The builder's substitution, inverted; seeds are positive in built games.
    a = seed % 250 + 6
    b = seed // 250
    forward = list(range(256))
    for i in range(1, 10001):
        j = (i * a + b) % 254 + 1
        forward[j], forward[j + 1] = forward[j + 1], forward[j]
    inverse = list(range(256))
    for i in range(1, 256):
        inverse[forward[i]] = i
    return inverse


def sections(path):
    data = open(path, "rb").read()
    # The settings have no fixed size; the support library's name follows them.
    at = data.index(struct.pack("<i", len(LIBRARY_NAME)) + LIBRARY_NAME, DATA_OFFSET)
    at += 4 + len(LIBRARY_NAME)
    (n,) = struct.unpack_from("<i", data, at)
    at += 4 + n
    (n,) = struct.unpack_from("<i", data, at)
    block = bytearray(zlib.decompress(data[at + 4 : at + 4 + n]))
    pad_before, pad_after = struct.unpack_from("<ii", block, 0)
    pos = 8 + 4 * max(pad_before, 0)
    (seed,) = struct.unpack_from("<i", block, pos)
    pos += 4 + 4 * max(pad_after, 0)
    inverse = inverse_table(seed)
    for p in range(pos + 1, len(block)):
        block[p] = (inverse[block[p]] - (p & 0xFF)) & 0xFF
    return bytes(block[pos + 4 + 4 + 16 :])


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for game in sys.argv[2:]:
        name = os.path.basename(os.path.dirname(os.path.abspath(game)))
        with open(os.path.join(out, name), "wb") as f:
            f.write(sections(game))


if __name__ == "__main__":
    main()
