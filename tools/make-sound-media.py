#!/usr/bin/env python3
"""Writes the sound files of the sound tests and the demo's music with nothing but the standard
library: sine waves as WAV files, the same as an Ogg file (FLAC frames stored verbatim, so no
encoder is needed), and small standard MIDI files. Run it from anywhere; it rewrites the files in
place, byte for byte the same each time.

    tools/make-sound-media.py
"""

import math
import os
import struct
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RATE = 44100


def sine(freq, seconds, amplitude):
    n = int(RATE * seconds)
    return [int(round(amplitude * 32767 * math.sin(2 * math.pi * freq * i / RATE))) for i in range(n)]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


# --- Ogg with FLAC frames -------------------------------------------------------------------

def crc8(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = ((crc << 1) ^ 0x07) & 0xFF if crc & 0x80 else (crc << 1) & 0xFF
    return crc


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x8005) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    return crc


def ogg_crc(data):
    crc = 0
    for b in data:
        crc ^= b << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def utf8_number(n):
    if n < 0x80:
        return bytes([n])
    if n < 0x800:
        return bytes([0xC0 | (n >> 6), 0x80 | (n & 0x3F)])
    return bytes([0xE0 | (n >> 12), 0x80 | ((n >> 6) & 0x3F), 0x80 | (n & 0x3F)])


def flac_frame(index, block):
    """One mono 16-bit frame at 44.1 kHz with a verbatim subframe."""
    header = bytes([0xFF, 0xF8, (0x7 << 4) | 0x9, (0x0 << 4) | (0x4 << 1)])
    header += utf8_number(index) + struct.pack(">H", len(block) - 1)
    header += bytes([crc8(header)])
    body = header + bytes([0x02]) + struct.pack(">%dh" % len(block), *block)
    return body + struct.pack(">H", crc16(body))


def ogg_page(packets, granule, sequence, first=False, last=False):
    lacing = b""
    data = b""
    for p in packets:
        n = len(p)
        lacing += bytes([255] * (n // 255) + [n % 255])
        data += p
    kind = (0x02 if first else 0) | (0x04 if last else 0)
    head = b"OggS" + bytes([0, kind]) + struct.pack("<qII", granule, 0x5A0F, sequence)
    page = head + b"\0\0\0\0" + bytes([len(lacing)]) + lacing + data
    return page[:22] + struct.pack("<I", ogg_crc(page)) + page[26:]


def write_ogg_flac(path, samples, block=4096):
    total = len(samples)
    info = struct.pack(">HH", block, block) + b"\0\0\0" + b"\0\0\0"
    info += struct.pack(">Q", (RATE << 44) | (0 << 41) | (15 << 36) | total)
    info += b"\0" * 16
    streaminfo = bytes([0x00]) + len(info).to_bytes(3, "big") + info
    first = b"\x7fFLAC" + bytes([1, 0]) + struct.pack(">H", 1) + b"fLaC" + streaminfo
    vendor = b"zorvex"
    comment = struct.pack("<I", len(vendor)) + vendor + struct.pack("<I", 0)
    comment_block = bytes([0x84]) + len(comment).to_bytes(3, "big") + comment
    pages = [ogg_page([first], 0, 0, first=True), ogg_page([comment_block], 0, 1)]
    frames = [samples[i:i + block] for i in range(0, total, block)]
    done = 0
    for i, f in enumerate(frames):
        done += len(f)
        pages.append(ogg_page([flac_frame(i, f)], done, 2 + i, last=i == len(frames) - 1))
    with open(path, "wb") as out:
        out.write(b"".join(pages))


# --- MIDI -------------------------------------------------------------------------------------

def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def write_midi(path, notes, program=0, tempo_us=500000, division=480):
    """notes: (start tick, length in ticks, key, velocity) on channel 0."""
    events = [(0, bytes([0xFF, 0x51, 3]) + tempo_us.to_bytes(3, "big")),
              (0, bytes([0xC0, program]))]
    for start, length, key, velocity in notes:
        events.append((start, bytes([0x90, key, velocity])))
        events.append((start + length, bytes([0x80, key, 0])))
    events.sort(key=lambda e: (e[0], e[1][0] == 0x90))
    track = b""
    now = 0
    for tick, data in events:
        track += varlen(tick - now) + data
        now = tick
    track += varlen(0) + bytes([0xFF, 0x2F, 0])
    with open(path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, division))
        out.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def main():
    mix = os.path.join(ROOT, "tests", "games", "sound_mix", "sounds")
    os.makedirs(mix, exist_ok=True)
    write_wav(os.path.join(mix, "snd_sine.wav"), sine(1000, 0.5, 0.5))
    write_wav(os.path.join(mix, "snd_low.wav"), sine(250, 0.5, 0.5))
    write_wav(os.path.join(mix, "snd_high.wav"), sine(2000, 0.5, 0.5))
    write_wav(os.path.join(mix, "snd_tick.wav"), sine(1000, 0.03, 0.5))
    write_wav(os.path.join(mix, "snd_3d.wav"), sine(1000, 0.5, 0.5))
    write_ogg_flac(os.path.join(mix, "snd_ogg.ogg"), sine(500, 0.5, 0.5))
    master = os.path.join(ROOT, "tests", "games", "sound_master", "sounds")
    os.makedirs(master, exist_ok=True)
    write_wav(os.path.join(master, "snd_sine.wav"), sine(1000, 0.5, 0.5))
    # Middle C held for a second on a piano.
    write_midi(os.path.join(mix, "snd_midi.mid"), [(0, 960, 60, 100)])

    # The demo's background music: a short loop of a rising and falling arpeggio.
    demo = os.path.join(ROOT, "examples", "demo", "sounds")
    tune = []
    keys = [60, 64, 67, 72, 67, 64, 62, 65, 69, 74, 69, 65]
    for i, key in enumerate(keys * 2):
        tune.append((i * 240, 220, key, 80))
    for bar in range(6):
        tune.append((bar * 960, 900, [48, 50, 53, 48, 50, 53][bar], 70))
    write_midi(os.path.join(demo, "mus_theme.mid"), tune, program=4)


if __name__ == "__main__":
    main()
