; zukan: the back script of the picture book (mode 24). Layer 0 holds the
; book's page; while an entry is open ("図鑑番号" above 0) layer 1 shows its
; picture over the whole screen. The book restarts the script when an entry
; opens or closes, so it draws the new state at once.
.var zukanNumber = 206

  resetlayers             ; no layer or effect left by a scene replay
  loaddwq 0, "bgzukan"
  clearlayer 1
  if zukanNumber == 1
    loaddwq 1, "evzk01"
  if zukanNumber == 2
    loaddwq 1, "evzk02"
  if zukanNumber == 3
    loaddwq 1, "evzk03"
  if zukanNumber == 4
    loaddwq 1, "evzk04"
  if zukanNumber == 5
    loaddwq 1, "evzk05"
  if zukanNumber == 6
    loaddwq 1, "evzk06"
  wait 0
  wait 600
  endcall
