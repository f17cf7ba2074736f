; party: the demo's stretch of the party's stats. The story keeps three
; stats and a party of three, shows the stats over the message screen, opens
; the status screen and the party screen, and plays its first card. The
; party's plates stand over the message screen from the party screen to the
; end of the stretch ("partyShow"), showing what the player switched on there.
; The girl who came along (start.sps: "partner") speaks and leads the party,
; on its first plate (init\faceStatusList.xtx: hikari 1, akane 4, shizuku 5,
; with the first plate's level and hit points); yu and sora follow her.
.var kindness = 101
.var partner = 105      ; 2 hikari, 3 akane, 4 shizuku
.var courage = 150
.var wisdom = 151
.var bond = 152
.var partyShow = 158
.var plate1 = 159
.var plate2 = 160
.var plate3 = 161
.var hp1 = 162
.var hp2 = 163
.var hp3 = 164
.var hpmax = 165
.var level1 = 166
.var level2 = 167
.var level3 = 168
.var gold = 169

  courage = 40
  wisdom = 30 + kindness * 2  ; the friendly answer counts
  bond = 25
  plate1 = 1
  if partner == 3
    plate1 = 4
  if partner == 4
    plate1 = 5
  plate2 = 2
  plate3 = 3
  hpmax = 100
  hp1 = 80
  hp2 = 55
  hp3 = 100
  level1 = 5
  level2 = 3
  level3 = 7
  gold = 120
  if partner == 3 {
    msg "あかね\r\n「ねえねえ、今のわたしたちの様子を見てみようよ」"
  } elsif partner == 4 {
    msg "しずく\r\n「……今のわたしたちの様子、見てみる？」"
  } else {
    msg "ひかり\r\n「ねえ、今の私たちの様子を見てみようよ」"
  }
  usercmd 7                   ; "printstatus": the status screen
  if partner == 3 {
    msg "あかね\r\n「次は、みんなの顔ぶれね」"
  } elsif partner == 4 {
    msg "しずく\r\n「……次は、みんなの顔ぶれ」"
  } else {
    msg "ひかり\r\n「次は、みんなの顔ぶれだね」"
  }
  partyShow = 1               ; the party's plates are shown, on the party screen and over the story
  usercmd 8                   ; "printparty": the party screen
  if partner == 3 {
    msg "あかね\r\n「みんなの様子、しばらく画面に出しておくね！」"
  } elsif partner == 4 {
    msg "しずく\r\n「……みんなの様子、しばらく出しておくね」"
  } else {
    msg "ひかり\r\n「みんなの様子は、しばらく画面に出しておくね」"
  }
  userfn 8 1                  ; "appearcard": card 1 appears
  userfn 9 1                  ; "enablecard": and may be played
  userfn 10 1                 ; "onokcard": it is placed
  gold -= 20
  capture
  ; The card on the table, in the middle column between the places of the
  ; status sets (init\PrintStatus.xtx: the sets on the left reach x 296, those
  ; on the right start at 436, in either layout), below the party's gold.
  loaddwq 6, "ta_card1"
  rect 6, 306, 200, 120, 180, 306, 200, 120, 180
  transition 0, 20
  msg "一枚目のカードが場に出た。"
  capture
  clearlayer 6
  partyShow = 0               ; the plates leave the story's screen with the card
  transition 0, 20
  endcall
