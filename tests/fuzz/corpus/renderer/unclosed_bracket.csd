<CsoundSynthesizer>
<CsScore>
i1 0 [0.1+ 5000 640
</CsScore>
</CsoundSynthesizer>
