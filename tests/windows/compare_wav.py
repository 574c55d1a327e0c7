# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the exported 24-bit WAV with Python's own wave module and the csound command's float WAV
# by its RIFF chunks, and prints "channels rate frames largest-difference-in-24-bit-steps".
import struct
import sys
import wave


def float_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[0:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV"
    at, channels, rate, samples = 12, 0, 0, None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if kind == b"fmt ":
            tag, channels, rate = struct.unpack("<HHI", body[0:8])
            bits = struct.unpack("<H", body[14:16])[0]
            assert bits == 32 and tag in (3, 0xFFFE), "not 32-bit float"
        elif kind == b"data":
            samples = struct.unpack("<%df" % (size // 4), body)
        at += 8 + size + (size & 1)
    return channels, rate, samples


def pcm24_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 3, "not 24-bit"
        raw = w.readframes(w.getnframes())
        steps = [int.from_bytes(raw[k:k + 3], "little", signed=True) for k in range(0, len(raw), 3)]
        return w.getnchannels(), w.getframerate(), steps


ours = pcm24_wav(sys.argv[1])
theirs = float_wav(sys.argv[2])
if ours[0] != theirs[0] or ours[1] != theirs[1] or len(ours[2]) != len(theirs[2]):
    print("format", ours[0], ours[1], len(ours[2]), "against", theirs[0], theirs[1], len(theirs[2]))
    sys.exit(1)
largest = max((abs(a - b * 8388608) for a, b in zip(ours[2], theirs[2])), default=0)
print(ours[0], ours[1], len(ours[2]) // ours[0], largest)
