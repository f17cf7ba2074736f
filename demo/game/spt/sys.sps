; sys: the control script of the demo game. The game loads "spt\sys.spt" into
; the control machine (call depth 0) at start and runs it from the top when a
; new game begins; the story itself lives in the scripts it calls.
.var chapter = 100      ; story variable: the chapter reached (cleared by a new game)
.var gamesEnded = 200   ; persistent variable: kept in the system file
.var chartshow = 143    ; story variable: 1 while the story plays from its start
.var hintGroup2 = 203   ; the extras' hint group "夕方のヒント" shows
.var hintMorning = 204  ; the morning hint of the first group shows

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
  ; What a finished story opens in the extras: two more hints, the picture
  ; book's second entry ("zukanon" 2), the first achievement ("setachievement"
  ; 0 to 100), the third result ("setresult" 3) and the glossary's evening.
  hintMorning = 1
  hintGroup2 = 1
  userfn 11, 2
  userfn 7, 0, 100
  userfn 12, 3
  termflag 3
  endgame                 ; the system file is saved and the title comes back
