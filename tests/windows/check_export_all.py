# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the four files of "Esporta tutto" agree: the MIDI onsets (read with mido) and the
# MusicXML onsets equal the .csd's p2 within one tick / one division, and the WAV lasts until the
# passage's last sound ends, to one control period. Prints "agree N" (the notes), or each
# disagreement, exiting 1.
import re
import subprocess
import sys
import wave
import xml.etree.ElementTree as ET
from fractions import Fraction
from pathlib import Path

base, readers = sys.argv[1], Path(sys.argv[2])
csd = Path(base + ".csd").read_text()
score = csd[csd.index("<CsScore>"):csd.index("</CsScore>")]
onsets = sorted(float(m.group(1)) for m in re.finditer(r"^\s*i\s*\S+\s+(\S+)", score, re.M))
end = float(re.search(r"l'ultimo suono temina a (\S+?) secondi", csd).group(1))
ksmps = int(re.search(r"^\s*ksmps\s*=\s*(\d+)", csd, re.M).group(1))
faults = []
if not onsets:
    faults.append("the .csd has no notes")


def read(script, path):
    return subprocess.run([sys.executable, str(readers / script), path], check=True,
                          capture_output=True, text=True).stdout.splitlines()


def compare(kind, got, wanted):
    if len(got) != len(wanted):
        faults.append("%s: %d notes, the .csd %d" % (kind, len(got), len(wanted)))
    for g, w in zip(sorted(got), wanted):
        if abs(g - w) > 1:
            faults.append("%s: onset %s, p2 gives %s" % (kind, g, w))


midi = read("read_midi.py", base + ".mid")
ticks = int(midi[0].split()[2])
tempo = next(int(line.split()[1]) for line in midi if line.startswith("tempo"))
compare("MIDI", [int(line.split()[4]) for line in midi if line.startswith("note")],
        [p2 * 1e6 / tempo * ticks for p2 in onsets])

root = ET.parse(base + ".musicxml").getroot()
divisions = int(root.findtext(".//divisions"))
per_minute = float(root.find(".//sound").get("tempo"))
xml = read("read_musicxml.py", base + ".musicxml")
compare("MusicXML",
        [float(Fraction(line.split()[1]) * divisions) for line in xml if line.startswith("note ")],
        [p2 * per_minute / 60 * divisions for p2 in onsets])

with wave.open(base + ".wav", "rb") as w:
    frames, rate = w.getnframes(), w.getframerate()
if abs(frames - end * rate) > ksmps:
    faults.append("WAV: %d frames, the last sound ends at %s s (%s frames)" %
                  (frames, end, end * rate))
for fault in faults:
    print(fault)
if faults:
    sys.exit(1)
print("agree", len(onsets))
