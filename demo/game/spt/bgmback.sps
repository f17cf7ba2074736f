; bgmback: the back script of the music room (mode 8). It keeps the room's
; backdrop on layer 0, so every frame of the room is drawn whole and the
; spectrum's bars show on each of them.
  resetlayers             ; no layer or effect left by a scene replay
  loaddwq 0, "bgbgm"
  wait 0
  wait 600
  endcall
