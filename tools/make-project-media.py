#!/usr/bin/env python3
"""Draws the pictures and sounds of the checked-in projects (examples/demo, examples/maze and the
test project tests/games/all_resources) with nothing but the standard library: PNG through zlib, WAV through
the wave module. Run it from anywhere; it rewrites the files in place, byte for byte the same
each time.

    tools/make-project-media.py
"""

import math
import os
import struct
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Picture:
    """An RGBA picture, all pixels see-through at first."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def set(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(rgba)

    def rect(self, x0, y0, x1, y1, rgba):
        """Fills x0..x1, y0..y1, edges included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, rgba)

    def ellipse(self, cx, cy, rx, ry, rgba):
        """Fills the pixels whose centres lie inside the ellipse."""
        for y in range(self.height):
            for x in range(self.width):
                dx = (x + 0.5 - cx) / rx if rx > 0 else 2
                dy = (y + 0.5 - cy) / ry if ry > 0 else 2
                if dx * dx + dy * dy <= 1.0:
                    self.set(x, y, rgba)

    def triangle(self, a, b, c, rgba):
        """Fills the pixels whose centres lie inside the triangle a, b, c."""
        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
        for y in range(self.height):
            for x in range(self.width):
                px, py = x + 0.5, y + 0.5
                s1, s2, s3 = side(a, b, px, py), side(b, c, px, py), side(c, a, px, py)
                if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
                    self.set(x, y, rgba)

    def png(self):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)  # no filter
            for x in range(self.width):
                rows.extend(self.pixels[y * self.width + x])
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def write_wav(path, seconds, tone):
    """A mono 8-bit sound; tone(t) gives the sample from -1 to 1 at time t."""
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    rate = 22050
    frames = bytes(
        max(0, min(255, int(128 + 127 * tone(i / rate)))) for i in range(int(seconds * rate)))
    with wave.open(full, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(frames)


def fade_tone(freq, seconds):
    return lambda t: math.sin(2 * math.pi * freq * t) * max(0.0, 1 - t / seconds) * 0.6


# A tiny standard MIDI file: one track, one note.
MIDI = (b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", 12) +
        bytes([0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00]))

WHITE = (255, 255, 255, 255)
YELLOW = (250, 210, 40, 255)
DARK_YELLOW = (190, 140, 20, 255)


def brick_wall(fill, mortar):
    """A 32 x 32 block of bricks in staggered rows of 8 pixels."""
    wall = Picture(32, 32, fill)
    for y in range(0, 32, 8):
        wall.rect(0, y, 31, y, mortar)
        shift = 0 if (y // 8) % 2 == 0 else 8
        for x in range(shift, 32, 16):
            wall.rect(x, y, x, y + 7, mortar)
    return wall


def demo():
    base = "examples/demo"
    ship = Picture(32, 32)
    ship.triangle((16, 2), (29, 29), (3, 29), (60, 200, 230, 255))
    ship.triangle((16, 10), (22, 24), (10, 24), (20, 80, 120, 255))
    ship.rect(12, 28, 19, 30, (250, 140, 40, 255))
    write(base + "/sprites/spr_ship/0.png", ship.png())

    wall = brick_wall((110, 110, 120, 255), (70, 70, 80, 255))
    write(base + "/sprites/spr_wall/0.png", wall.png())

    # A coin turning: four frames of a narrowing and widening disc.
    for frame, half_width in enumerate([7.0, 5.0, 2.0, 5.0]):
        coin = Picture(16, 16)
        coin.ellipse(8, 8, half_width, 7, DARK_YELLOW)
        coin.ellipse(8, 8, max(1.0, half_width - 1.5), 5.5, YELLOW)
        write(base + "/sprites/spr_coin/%d.png" % frame, coin.png())

    space = Picture(64, 64, (10, 12, 40, 255))
    for i in range(12):
        x = (i * 37 + 11) % 64
        y = (i * 23 + 5) % 64
        space.set(x, y, WHITE if i % 3 else (160, 160, 255, 255))
    write(base + "/backgrounds/bg_space.png", space.png())

    write_wav(base + "/sounds/snd_coin.wav", 0.15, fade_tone(1320, 0.15))


def maze():
    base = "examples/maze"
    player = Picture(32, 32)
    player.ellipse(16, 16, 13, 13, (40, 40, 40, 255))
    player.ellipse(16, 16, 12, 12, YELLOW)
    player.rect(11, 10, 13, 14, (40, 40, 40, 255))
    player.rect(19, 10, 21, 14, (40, 40, 40, 255))
    player.rect(10, 20, 22, 21, (40, 40, 40, 255))
    player.rect(9, 18, 10, 19, (40, 40, 40, 255))
    player.rect(22, 18, 23, 19, (40, 40, 40, 255))
    write(base + "/sprites/spr_player/0.png", player.png())
    life = Picture(16, 16)
    life.ellipse(8, 8, 7, 7, (40, 40, 40, 255))
    life.ellipse(8, 8, 6, 6, YELLOW)
    life.rect(5, 5, 6, 7, (40, 40, 40, 255))
    life.rect(10, 5, 11, 7, (40, 40, 40, 255))
    life.rect(5, 10, 11, 11, (40, 40, 40, 255))
    write(base + "/sprites/spr_life/0.png", life.png())

    wall = brick_wall((40, 60, 150, 255), (20, 30, 90, 255))
    wall.rect(1, 1, 30, 1, (90, 110, 200, 255))
    write(base + "/sprites/spr_wall/0.png", wall.png())

    gem = Picture(32, 32)
    gem.triangle((16, 7), (25, 16), (7, 16), (80, 230, 255, 255))
    gem.triangle((7, 16), (25, 16), (16, 25), (30, 150, 210, 255))
    gem.triangle((16, 9), (20, 14), (12, 14), WHITE)
    write(base + "/sprites/spr_gem/0.png", gem.png())

    # A ghost in two frames: its skirt waves.
    for frame in range(2):
        ghost = Picture(32, 32)
        ghost.ellipse(16, 14, 12, 11, (230, 50, 60, 255))
        ghost.rect(4, 14, 27, 25, (230, 50, 60, 255))
        for i in range(4):
            x = 4 + i * 6 + (3 if frame else 0)
            ghost.triangle((x, 25), (x + 3, 30), (x + 6, 25), (230, 50, 60, 255))
        for ex in (11, 21):
            ghost.ellipse(ex, 13, 3.5, 4, WHITE)
            ghost.rect(ex - 1 + frame, 13, ex + frame, 15, (20, 20, 80, 255))
        write(base + "/sprites/spr_ghost/%d.png" % frame, ghost.png())

    floor = Picture(32, 32, (18, 18, 28, 255))
    floor.rect(0, 0, 31, 0, (26, 26, 40, 255))
    floor.rect(0, 0, 0, 31, (26, 26, 40, 255))
    write(base + "/backgrounds/bg_floor.png", floor.png())

    write_wav(base + "/sounds/snd_gem.wav", 0.12, fade_tone(1500, 0.12))
    write_wav(base + "/sounds/snd_hurt.wav", 0.4,
              lambda t: math.sin(2 * math.pi * (400 - 500 * t) * t) * max(0.0, 1 - t / 0.4) * 0.7)
    write_wav(base + "/sounds/snd_level.wav", 0.6,
              lambda t: math.sin(2 * math.pi * (523, 659, 784, 1047)[min(3, int(t / 0.15))] * t)
              * 0.5)


def maze3d():
    base = "examples/maze3d"
    write(base + "/backgrounds/bg_stone.png", brick_wall((170, 170, 170, 255), (90, 90, 90, 255)).png())
    floor = Picture(16, 16, (200, 200, 200, 255))
    floor.rect(0, 0, 7, 7, (120, 120, 120, 255))
    floor.rect(8, 8, 15, 15, (120, 120, 120, 255))
    write(base + "/backgrounds/bg_floor.png", floor.png())


def all_resources():
    base = "tests/games/all_resources"
    # A ball in two frames, see-through around it.
    for frame, colour in enumerate([(220, 40, 40, 255), (40, 40, 220, 255)]):
        ball = Picture(16, 16)
        ball.ellipse(8, 8, 6, 6, colour)
        write(base + "/sprites/spr_ball/%d.png" % frame, ball.png())
    # A block with a magenta surround that the key colour takes out.
    block = Picture(16, 16, (255, 0, 255, 255))
    block.rect(2, 4, 13, 11, (90, 160, 60, 255))
    write(base + "/sprites/spr_block/0.png", block.png())
    mask = Picture(8, 8, WHITE)
    write(base + "/sprites/spr_mask/0.png", mask.png())

    tiles = Picture(32, 16, (0, 0, 0, 255))
    tiles.rect(0, 0, 15, 15, (200, 120, 60, 255))
    tiles.rect(16, 0, 31, 15, (60, 120, 200, 255))
    write(base + "/backgrounds/bg_tiles.png", tiles.png())
    sky = Picture(4, 4, (120, 180, 255, 255))
    write(base + "/backgrounds/bg_sky.png", sky.png())

    write_wav(base + "/sounds/snd_beep.wav", 0.05, fade_tone(880, 0.05))
    write(base + "/sounds/snd_music.mid", MIDI)


if __name__ == "__main__":
    demo()
    maze()
    maze3d()
    all_resources()
