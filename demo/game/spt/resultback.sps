; resultback: the back script of the results screen (mode 33): its backdrop
; on layer 0 (the screen reads no background of its own).
  resetlayers             ; no layer or effect left by a scene replay
  loaddwq 0, "bgresult"
  wait 0
  wait 600
  endcall
