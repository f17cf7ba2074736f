; start: the first story script of the demo game. The control script "sys"
; calls it; "endcall" at its end returns there.
.var chapter = 100      ; the chapter reached
.var kindness = 101     ; grows with the friendly answers
.var answer = 102       ; the last answer chosen
.var date = 103         ; the game date the message screen shows: month x 100 + day,
.var year = 104         ; and its year: story variables, so that a save keeps them
.var partner = 105      ; who walks with the hero after the choice: 1 nobody, 2 hikari,
                        ; 3 akane, 4 shizuku (the heroine selection's results)
.var heroinResult = 114 ; the heroine selection's result (spt\select.sps)
.var chartslot = 140    ; the route chart's current block
.var chartwork = 141    ; the block the story came from
.var chartshow = 143    ; 1 while the story plays from the title (not in a scene replay)
.var chartwalk = 144    ; the chart's walk (block 2) is open
.var chartcoat = 145    ; the chart's coat (block 3) is open

; Scene replay starts at "morning" (entry 1), "evening" (entry 2) or "chilly"
; (entry 3). Each scene marks its film as seen, and the pictures the story
; stands for mark their CGs in the gallery ("cgflag LIST, CELL", from 1).
.scenes morning
; The label table in this order, so that the scene entries stay where they are.
.labels morning, evening, chilly, ask, again, replaystart

; Lines of a speaker begin with the speaker's name (listed in spt\namecol.xtx);
; the message screen shows it in the name window. "#名" stands for the
; player's given name, as the name entry took it.
morning:
  gosub replaystart
  chapter = 1
  year = 2025
  date = 401
  filmflag 1
  cgflag 2, 1             ; the scenery gallery's morning sky
  capture                 ; the screen as it is, the start of the transition
  loaddwq 0, "bg01"       ; the morning sky on the bottom layer
  transition 1, 30        ; wipe kind 1 over 30 frames
  music 1, 0              ; the first music
  msg "#名さん、紬デモへようこそ。"
  msg "ここはスクリプトが最初に見せる、朝の空です。"
  capture
  loaddwq 5, "ta01"       ; a character in front
  transition 0, 20
  se 0                    ; a chime as she arrives
  effect 5, 18            ; she hops: a shake on her layer, with its defaults
  voice "hk0001", 0       ; her voice, from the voice pack
  voiceflag 1             ; heard: the voice library opens it
  msg "ひかり\r\n「おはよう、#名さん。今日はいい天気だね」"
  cgflag 1, 1             ; her morning in the CG gallery
  se 2, 2, 0, 1           ; the brook, looping on channel 2
  effect 5, 127, 20, 0, 0, 85, 0, 255, 236, 200  ; a warm sepia tint on her over 20 frames, as in an old photograph
  msg "近くの小川から、水の音が聞こえてくる。"
  termflag 2              ; the glossary knows the brook from now on
ask:
  choice "「そうだね」", "「少し寒いかな」", "「寄り道していこう」"
  {
    case 1 {
      answer = 1
      partner = 2
      kindness += 10
      msg "ひかり\r\n「でしょう？　散歩に行こうよ」"
      cgflag 1, 2         ; the variant: she turns to the sun
    }
    case 2 {
      answer = 2
      partner = 2
      msg "ひかり\r\n「じゃあ、上着を取ってこよう」"
      gosub chilly
    }
    case 3 {
      answer = 3
      call "select"       ; the detour through the game-system screens
      partner = heroinResult  ; whoever came along, or nobody
    }
  }
  ; The route chart (init\selectchart.xtx, chart\chart1.xtx): the morning
  ; (block 1) leads to the walk (2) or the coat (3), whichever the answer
  ; opened. The chart records the route and goes on there, or takes the
  ; story back to the morning's choice. The detour (answer 3) is not one of
  ; the chart's routes: the chart stays closed on it.
  if chartshow && answer != 3 {
    chartwalk = answer == 1
    chartcoat = answer == 2
    usercmd 9             ; "selectchart" (spt\command.xtx)
  }
again:
  if chartshow && answer != 3 && chartslot == 1 {
    ; Back at the morning: its sky and her again, and the choice asked again.
    kindness = 0
    answer = 0
    capture
    clearlayer 0
    loaddwq 0, "bg01"
    loaddwq 5, "ta01"
    transition 0, 20
    jump ask
  }
  gosub evening
  if chartshow && answer != 3 {
    ; The chart again: on to the end (block 4), back to the morning (1), or the
    ; block just played (the walk 2 or the coat 3) once more. A jump back
    ; restores the block's save point, which stands here, after its evening:
    ; the story then takes the morning's choice again or plays the evening again.
    usercmd 9
    if chartslot >= 1 && chartslot <= 3
      jump again
    ; The chart's back pictures took the story's layers: the evening sky again.
    capture
    loaddwq 0, "bg02"
    transition 2, 20
    effect 0, 126, 4
  }
  ; The way home, with the one who came: her name in the line, and the party's
  ; stretch, where she speaks and leads the party. Going alone has neither.
  if partner == 1 {
    msg "ひとりで、家路についた。"
    msg "夕焼けの道に、自分の影だけが長く伸びていた。"
  } else {
    if kindness >= 10 {
      msg "二人は並んで歩き出した。"
    } elsif answer == 2 {
      msg "少し遅れて、ひかりの後を追った。"
    } elsif partner == 3 {
      msg "あかねと並んで歩き出した。"
    } elsif partner == 4 {
      msg "しずくと並んで歩き出した。"
    } else {
      msg "ひかりと並んで歩き出した。"
    }
    call "party"          ; the party's stats, the status and party screens, a card
  }
  wait 30
  music -1, 30            ; the music fades out
  endcall

; The evening: the second background comes from the picture pack.
evening:
  gosub replaystart
  chapter = 2
  filmflag 2
  cgflag 1, 3             ; the evening walk, wider than the screen
  cgflag 1, 4             ; the fireflies, an animated CG
  cgflag 2, 2             ; the scenery gallery's evening sky
  capture
  clearlayer 5
  loaddwq 0, "bg02"
  transition 2, 40
  se -1, 2                ; the brook left behind
  music 2, 0              ; the evening music
  effect 0, 126, 4        ; the evening sky softly blurred
  msg "いつの間にか、夕方になっていた。"
  nextscene               ; scene replay ends or moves on here
  return

; The chilly morning: only the second answer reaches it.
chilly:
  gosub replaystart
  filmflag 3
  capture
  loaddwq 0, "bg01"
  transition 0, 10
  msg "ひかり\r\n「風が冷たいね。急いで戻ろう」"
  nextscene
  return

; A scene replay starts with every story variable at 0 and with the layers
; the last story left (her sprite, its tint): the scene it starts at begins by
; clearing every layer and setting the day its scenes stand on, so that it
; shows only what it sets itself. 0 also shows each set of the status screen's
; overlay (init\PrintStatus.xtx) over the messages: the replay switches the
; pie, the radar and the line off as a new game does (spt\sys.sps). A scene
; the replay goes on into (the morning's evening, after the detour's next day)
; finds the date set and keeps it, as the story itself keeps its layers, its
; date and the player's choice.
replaystart:
  if chartshow == 0 && date == 0 {
    resetlayers
    year = 2025
    date = 401
    v154 = -2
    v155 = -3
    v156 = -4
  }
  return
