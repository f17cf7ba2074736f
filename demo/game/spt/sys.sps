; sys: the control script of the demo game. The game loads "spt\sys.spt" into
; the control machine (call depth 0) at start and runs it from the top when a
; new game begins; the story itself lives in the scripts it calls.
.var chapter = 100      ; story variable: the chapter reached (cleared by a new game)
.var gamesEnded = 200   ; persistent variable: kept in the system file
.var chartshow = 143    ; story variable: 1 while the story plays from its start

  resetlayers             ; every layer cleared
  automode 0              ; messages wait for a click
  chapter = 0
  v154 = -2               ; the status screen's pie, radar and line start off the story's overlay
  v155 = -3
  v156 = -4
  usercmd 1               ; the name entry ("nameinput" of spt\command.xtx) asks the player's name
  chartshow = 1           ; the route chart follows the story (not a scene replay)
  call "start"            ; the first story script, one call depth below
  chartshow = 0
  gamesEnded += 1
  endgame                 ; the system file is saved and the title comes back
