; bgmback: the back script of the music room (mode 8). It keeps the room's
; backdrop on layer 0, so every frame of the room is drawn whole and the
; spectrum's bars show on each of them. The room leaves its track number and
; length out while a track is paused ("listenbgmmode" 2): layer 1 then says
; so over their panel. The room restarts the script when a track plays,
; pauses or stops ("playRestartScriptFlag" and its pair in init\ListenBGM.xtx),
; so the panel follows at once.
.var listenbgmmode = 26

  resetlayers             ; no layer or effect left by a scene replay
  loaddwq 0, "bgbgm"
  if listenbgmmode == 2 {
    loaddwq 1, "bgbgmpause"
    rect 1, 60, 128, 300, 44, 60, 128, 300, 44  ; over the panel of bgbgm
  }
  wait 0
  wait 600
  endcall
