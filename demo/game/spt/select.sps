; select: the demo's detour through the game-system screens, called from the
; story's choice ("寄り道していこう"); "endcall" returns there. Each screen is
; opened by its user command (spt\command.xtx) and the script waits until the
; player has chosen; the results come back in the variables the screens'
; lists name (init\SelectHeroin.xtx, SelectPlace.xtx, SelectObject.xtx,
; shop.xtx, PrintItem.xtx). What the player takes or buys is kept in the
; variables of the owned items (zuq\haveItem.xtx). The detour fills the day:
; the day passes, and the story goes on the next morning, under the morning sky
; again, with the one who came; the evening (spt\start.sps) ends that day.
.var date = 103         ; the game date: month x 100 + day (a story variable)
; The circle's heroine 0 (init\SelectHeroin.xtx) is nobody: her variable,
; heroinAlone, stays 0, so she never stands on the circle. "ひとりで" writes 1,
; the result of heroine 0, so going alone reads as its own answer and the three
; girls as 2, 3 and 4.
.var heroinAlone = 109  ; always 0
.var heroin1 = 110      ; above 0: the heroine stands on the circle
.var heroin2 = 111
.var heroin3 = 112
.var heroinNext = 113   ; not 0: "ひとりで" (alone) is offered
.var heroinResult = 114 ; 1 alone, 2 hikari, 3 akane, 4 shizuku
.var placeResult = 115  ; the place chosen + 1
.var placeOpen = 116    ; the park, the street and the station may be chosen
.var placeSea = 117     ; the sea may be chosen
.var charaPark = 118    ; the figure standing at the park (1 hikari, 2 shizuku, 3 akane)
.var charaStreet = 119  ; the figure standing in the street
.var objectType = 121   ; the object set on the desk
.var objectResult = 122 ; the object chosen + 1
.var objectAdd = 123    ; the add item on it (the ribbon: 1)
.var ribbonOn = 124     ; the object the ribbon lies on (3: the flower)
.var points = 125       ; the shop's points
.var teaSale = 126
.var bouquetSale = 128
.var mapSale = 130
.var charmSale = 132
.var letterLevel = 135  ; the letter among the owned items
.var keyOwned = 136     ; the key taken from the desk
.var flowerOwned = 137  ; the flower taken from the desk

detour:
  capture
  clearlayer 5
  transition 0, 10
  msg "少し寄り道をしていくことにした。"
  heroinAlone = 0
  heroin1 = 1
  heroin2 = 1
  heroin3 = 1
  heroinNext = 1
  usercmd 2               ; selectheroin
  if heroinResult == 1 {
    msg "ひかりと別れて、ひとりで歩くことにした。"
    msg "たまには、足の向くままに歩くのも悪くない。"
  } elsif heroinResult == 3 {
    msg "あかね\r\n「わたし？　いいよ、行こう」"
  } elsif heroinResult == 4 {
    msg "しずく\r\n「……うん。ついていく」"
  } else {
    msg "ひかりと並んで歩くことにした。"
  }
  placeOpen = 1
  placeSea = 0
  ; The figures out in the town are girls who did not come along: hikari at
  ; the park and shizuku in the street, akane in the place of the one who came
  ; (sys\ta_chara1 hikari, ta_chara2 shizuku, ta_chara3 akane).
  charaPark = 1
  charaStreet = 2
  if heroinResult == 2
    charaPark = 3
  if heroinResult == 4
    charaStreet = 3
  msg "地図を広げた。海辺へは、今日は行けないようだ。"
  usercmd 3               ; selectplace
  if placeResult == 1 {
    msg "公園のベンチで、ひと休みした。"
  } elsif placeResult == 2 {
    msg "商店街は、買い物客でにぎわっていた。"
  } else {
    msg "駅前の広場に出た。"
  }
  objectType = 1
  ribbonOn = 3
  msg "机の上に、いくつかの品物が並んでいる。"
  usercmd 4 1             ; selectobject, object set 1
  if objectResult == 1 {
    letterLevel = 1
    msg "手紙を手に取った。"
  } elsif objectResult == 2 {
    keyOwned = 1
    msg "古い鍵を手に取った。"
  } else {
    flowerOwned = 1
    msg "リボンの結ばれた花を手に取った。"
  }
  points = 100
  teaSale = 1
  bouquetSale = 1
  mapSale = 1
  charmSale = 1
  ; The points are the shop's own, on its points card, not the party's gold
  ; (spt\party.sps); every item costs some, so fewer means something was bought.
  msg "小さなお店に入った。店のポイントカードには100ポイント。"
  usercmd 5               ; shop
  if points < 100 {
    msg "買い物を終えて、店を出た。"
  } else {
    msg "何も買わずに、店を出た。"
  }
  usercmd 6               ; printitem
  ; Night falls over the screen and the date moves on; then the next morning.
  capture
  clearlayer 0
  transition 0, 30
  date += 1
  msg "そうして、一日が過ぎた。"
  capture
  loaddwq 0, "bg01"       ; the morning sky again
  transition 1, 30
  if heroinResult == 1 {
    msg "次の日も、ひとりで出かけた。"
  } elsif heroinResult == 3 {
    msg "次の日も、あかねと出かけた。"
  } elsif heroinResult == 4 {
    msg "次の日も、しずくと出かけた。"
  } else {
    msg "次の日も、ひかりと出かけた。"
  }
  endcall
