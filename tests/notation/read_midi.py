# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a Standard MIDI File with mido and prints what the tests compare, one fact a line:
#   file TYPE TICKS_PER_QUARTER TRACKS
#   tempo MICROSECONDS_PER_QUARTER
#   range CHANNEL SEMITONES          (an RPN 0 data entry)
#   note CHANNEL KEY VELOCITY ON OFF BEND PAN   (ticks; the channel's bend and pan at the note-on,
#                                                 bend -8192..8191, pan -1 when none was sent)
import sys

import mido

midi = mido.MidiFile(sys.argv[1])
print("file", midi.type, midi.ticks_per_beat, len(midi.tracks))
for track in midi.tracks:
    tick = 0
    bend = {}
    pan = {}
    rpn = {}
    sounding = {}
    notes = []
    for message in track:
        tick += message.time
        if message.type == "set_tempo":
            print("tempo", message.tempo)
        elif message.type == "pitchwheel":
            bend[message.channel] = message.pitch
        elif message.type == "control_change":
            chosen = rpn.setdefault(message.channel, [127, 127])
            if message.control == 101:
                chosen[0] = message.value
            elif message.control == 100:
                chosen[1] = message.value
            elif message.control == 6 and chosen == [0, 0]:
                print("range", message.channel, message.value)
            elif message.control == 10:
                pan[message.channel] = message.value
        elif message.type == "note_on" and message.velocity > 0:
            note = [message.channel, message.note, message.velocity, tick, None,
                    bend.get(message.channel, 0), pan.get(message.channel, -1)]
            sounding[(message.channel, message.note)] = note
            notes.append(note)
        elif message.type in ("note_off", "note_on"):
            note = sounding.pop((message.channel, message.note), None)
            if note is not None:
                note[4] = tick
    for note in notes:
        print("note", *[-1 if value is None else value for value in note])
