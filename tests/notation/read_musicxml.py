# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a MusicXML score-partwise file with xml.etree and prints, one fact a line, what the tests
# compare (onsets in quarter notes, as reduced fractions):
#   note ONSET STEP OCTAVE ALTER     (a note that starts, not the continuation of a tie)
# A note continues a tie when it says so (<tie type="stop"/>) or, as MusicXML reads a tie start,
# when a note of the same pitch and voice that ends where it starts began a tie not yet ended:
# MuseScore writes no stop on the later of several tied unisons of a chord.
#   words ONSET TEXT
#   title TEXT
import sys
import xml.etree.ElementTree as ET
from fractions import Fraction

root = ET.parse(sys.argv[1]).getroot()
title = root.findtext("work/work-title")
if title:
    print("title", title)
for part in root.findall("part"):
    divisions = 1
    position = Fraction(0)
    last_onset = Fraction(0)
    open_ties = {}
    for measure in part.findall("measure"):
        for element in measure:
            if element.tag == "attributes" and element.findtext("divisions"):
                divisions = int(element.findtext("divisions"))
            elif element.tag == "backup":
                position -= Fraction(int(element.findtext("duration")), divisions)
            elif element.tag == "forward":
                position += Fraction(int(element.findtext("duration")), divisions)
            elif element.tag == "direction":
                offset = element.findtext("offset")
                at = position + Fraction(int(offset), divisions) if offset else position
                for words in element.iter("words"):
                    print("words", at, (words.text or "").strip())
            elif element.tag == "note":
                if element.find("grace") is not None:
                    continue
                length = Fraction(int(element.findtext("duration")), divisions)
                if element.find("chord") is not None:
                    onset = last_onset
                else:
                    onset = position
                    position += length
                last_onset = onset
                pitch = element.find("pitch")
                if pitch is None:
                    continue
                sounding = (pitch.findtext("step"), pitch.findtext("octave"),
                            round(float(pitch.findtext("alter") or "0")), element.findtext("voice"))
                ties = [t.get("type") for t in element.findall("tie")]
                tied_from = "stop" in ties or open_ties.get((sounding, onset), 0) > 0
                if tied_from:
                    open_ties[(sounding, onset)] = max(open_ties.get((sounding, onset), 0) - 1, 0)
                if "start" in ties:
                    end = (sounding, onset + length)
                    open_ties[end] = open_ties.get(end, 0) + 1
                if not tied_from:
                    print("note", onset, pitch.findtext("step"), pitch.findtext("octave"),
                          pitch.findtext("alter") or "0")
