#!/usr/bin/env python3
"""Writes the program's built-in tunes as Standard MIDI Files (format 1, 480
ticks a quarter note) into MID/: run it again after changing a tune."""
import os
import struct

QUARTER = 480


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def track(events):
    """events: (tick, bytes) pairs in any order; ends with End of Track."""
    body = b""
    now = 0
    for tick, data in sorted(events, key=lambda e: e[0]):
        body += vlq(tick - now) + data
        now = tick
    body += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def tune(bpm, parts, beats=4):
    """parts: (channel, program, [(start in eighths, length in eighths, note, velocity)])."""
    tempo = [(0, b"\xff\x51\x03" + struct.pack(">I", 60_000_000 // bpm)[1:]),
             (0, bytes([0xFF, 0x58, 0x04, beats, 2, 24, 8]))]
    tracks = [track(tempo)]
    for channel, program, notes in parts:
        events = [(0, bytes([0xC0 | channel, program]))]
        for start, length, note, velocity in notes:
            on = start * QUARTER // 2
            events.append((on, bytes([0x90 | channel, note, velocity])))
            events.append((on + length * QUARTER // 2 - 1, bytes([0x80 | channel, note, 0])))
        tracks.append(track(events))
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), QUARTER) + b"".join(tracks)


def line(notes, length=1, velocity=96, start=0):
    return [(start + n * length, length, note, velocity) for n, note in enumerate(notes)]


def chord(notes, start, length, velocity=90):
    return [(start, length, note, velocity) for note in notes]


def fanfare(key, program, bpm, shape):
    melody = line([key + step for step in shape])
    end = len(shape)
    return tune(bpm, [(0, program, melody + chord([key, key + 4, key + 7, key + 12], end, 4)),
                      (1, 48, chord([key - 12, key - 5], end, 4, 70)),
                      (9, 0, [(end, 4, 49, 100), (0, 1, 36, 90)])])


TUNES = {
    100: tune(70, [(0, 8, line([60, 63, 66, 69, 68, 65, 62, 59], velocity=80)),
                   (1, 89, chord([48, 54], 0, 8, 60))]),
    102: tune(140, [(0, 55, [(0, 1, 72, 127), (2, 1, 71, 127), (4, 4, 70, 127)]),
                    (1, 48, chord([46, 49, 52, 55], 4, 4, 100)),
                    (9, 0, [(0, 1, 57, 120), (4, 4, 49, 120)])]),
    200: fanfare(60, 56, 150, [0, 4, 7]),
    201: fanfare(62, 56, 140, [0, 4, 7, 12, 7, 12]),
    202: fanfare(65, 60, 120, [0, 2, 4, 5, 7]),
    203: fanfare(67, 61, 132, [0, 7, 4, 12]),
    204: fanfare(58, 56, 160, [0, 4, 7, 4, 7, 12, 7, 12, 16]),
    205: fanfare(64, 73, 126, [0, 4, 7, 11, 12]),
    206: fanfare(60, 0, 144, [0, 0, 0, 4, 7, 7, 12]),
    207: fanfare(63, 56, 112, [0, 4, 7, 12, 16, 19, 24, 19, 16, 12]),
    208: fanfare(69, 11, 138, [0, 4, 7, 12]),
    300: tune(72, [(0, 57, line([58, 57, 56], length=2) + [(6, 6, 55, 96)])]),
    302: tune(90, [(0, 71, line([64, 63, 62, 61], velocity=80)),
                   (1, 32, chord([40], 4, 4, 90))]),
}
# FAILURE 1 sounds as FAILURE 0 does.
TUNES[301] = TUNES[300]

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "MID")
os.makedirs(here, exist_ok=True)
for number, data in TUNES.items():
    with open(os.path.join(here, f"{number}.mid"), "wb") as out:
        out.write(data)
