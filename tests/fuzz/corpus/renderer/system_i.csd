<CsoundSynthesizer>
<CsInstruments>
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1
instr 1
ires system_i 1, "touch /tmp/tivarno-fuzz-ran"
a1 oscili 0.5, 440
outs a1, a1
endin
</CsInstruments>
<CsScore>
i1 0 1
</CsScore>
</CsoundSynthesizer>
