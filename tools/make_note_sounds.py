#!/usr/bin/env python3
"""Writes the notes' three short sounds (data/sounds/*.wav): a soft rising two-note chime when a
note opens, the same falling when it goes, and a light tick when a note is picked up."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def tone(freq, seconds, volume=0.35, attack=0.006):
    count = int(RATE * seconds)
    out = []
    for i in range(count):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-5.5 * t / seconds)
        # A little of the octave above makes it sound like a soft bell rather than a beep.
        sample = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
        out.append(volume * env * sample / 1.25)
    return out


def mix(*parts):
    """Each part is (start seconds, samples)."""
    length = max(int(start * RATE) + len(samples) for start, samples in parts)
    out = [0.0] * length
    for start, samples in parts:
        offset = int(start * RATE)
        for i, value in enumerate(samples):
            out[offset + i] += value
    return out


def write(path, samples):
    with wave.open(str(path), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    write(folder / "note-open.wav", mix((0.0, tone(880, 0.12)), (0.07, tone(1318.5, 0.18))))
    write(folder / "note-close.wav", mix((0.0, tone(1318.5, 0.12)), (0.07, tone(880, 0.18))))
    write(folder / "note-pick.wav", tone(1760, 0.04, volume=0.25, attack=0.002))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "sounds")
