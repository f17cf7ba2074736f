; achback: the back script of the achievements screen (mode 42): its backdrop
; on layer 0 (the screen reads no background of its own).
  resetlayers             ; no layer or effect left by a scene replay
  loaddwq 0, "bgach"
  wait 0
  wait 600
  endcall
