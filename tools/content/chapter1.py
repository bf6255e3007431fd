#!/usr/bin/env python3
"""Chapter 1's content tables, built on the content library (tools/content/lantern).

Run from anywhere: python3 tools/content/chapter1.py [--assets DIR] [--no-art]
It merges its records into DIR/Json/<table>.json (default: the repository's assets): records of
other numbers (other chapters, other authors) are kept as they are, ours replace the ones of the
same number. Then chapter1_art.py draws the pictures the records name.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lantern.facts import puzzle, written  # noqa: E402
from lantern.tables import off, on, place, sw  # noqa: E402
from lantern.world import Chapter  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ME = "崇明"
ch = Chapter(1, hero=ME)

# The puzzles' own switches, dialog groups and items, as their code fixes them.
P1, P2, P3, P4, P5, P6, P7, P8, P9, P10, P11, P12, P13, P14, P15 = (puzzle(n) for n in range(1, 16))

# Chapter 1's story switches, by name. The switches of single beats are named where they are
# wired (their done= and running=).
S = ch.switches
S.name("lampLit", 2)  # the lamp in 崇明's room is lit
S.name("powerBoxOpen", 4)  # the power box's cover is off
S.name("moonGiven", 13)  # 爷爷 has given the moon plate
S.name("candyGiven", 14)  # 小川 has had his candy
S.name("secondNight", 21)  # the night of the rite has fallen
S.name("songHeard", 22)  # the children's song has been heard
S.name("matchesThere", 31)  # the matches still lie in the drawer
S.name("lampUnlit", 32)  # the lamp still waits to be lit
S.name("candyThere", 34)  # the candy still lies on the desk
S.name("shutIn", 35)  # the first night: the front door is locked from outside
S.name("charmUnshown", 39)  # 爷爷 has not yet seen the charm
S.name("handlesThere", 41)  # the cranks still hang on the rack
S.name("combThere", 42)  # the comb still lies on the cellar floor
S.name("smallDoorOpen", 43)  # the cellar's small door has opened
S.name("smallDoorBarred", 44)  # the cellar's small door is barred
S.name("xiaochuanWantsCandy", 52)  # 小川 still wants candy
S.name("innerDoorLocked", 54)  # 许婆's inner door is locked
S.name("innerDoorOpen", 55)  # 许婆's inner door is open
S.name("liquorThere", 56)  # the liquor still stands in the cupboard
S.name("tongsThere", 57)  # the tongs still lean by the stove
S.name("noticeRead", 60)  # the notice of the rite has been thought over
S.name("greensThere", 62)  # the greens still grow in the plot
S.name("day", 63)  # the day of the rite
S.name("shrineEntered", 64)  # the shrine has been entered
S.name("keypadUnseen", 65)  # the keypad door has not been looked at
S.name("potionMade", 67)  # the centipede liquor is made
S.name("lanternUnlit", 70)  # the white lantern still waits to be lit
S.name("screwsIn", 71)  # the power box's cover is still screwed shut
S.name("nightStreetSeen", 74)  # the empty street at night has been seen

# Lights of the places and times of the night.
HOUSE_NIGHT, LAMP_LIT, HOUSE_DAY = "2A2F3C", "8C7B62", "B8B0A0"
UNDER, UNDER_PLAYER, SHUT_IN = "14161C", "C8A070", "050608"
DAY, DUSK_LIGHT, NIGHT2, NIGHT2_PLAYER = "D9D4C6", "8A6B5A", "262C3E", "A08860"

# ---------------------------------------------------------------- Stretch A: the night house
# Map 1, 崇明's room.
# What waits to be found or done, all turned on once when a new game begins.
PENDING = [P5.pending, P4.locked, P4.pending, P1.inDrawer, P10.pending, P12.pending, P13.blocking,
           S.matchesThere, S.lampUnlit, S.candyThere, S.shutIn, S.charmUnshown, S.handlesThere,
           S.combThere, S.xiaochuanWantsCandy, S.innerDoorLocked, S.liquorThere, S.tongsThere,
           S.greensThere, S.keypadUnseen, S.lanternUnlit, S.screwsIn]
ch.once(101, when=[P6.started], done=30, changeSwitch=on(*PENDING))
ch.auto(103, requireSwitch=[S.lampLit], mapLightColor=LAMP_LIT)
ch.auto(104, requireSwitch=[S.day], mapLightColor=HOUSE_DAY)
ch.auto(105, requireSwitch=[S.lampUnlit], dialogGroup=1009)
ch.think(1009, "太黑了，什么也看不见。先把灯点上。")

# What the story needs found in the dark catches the light: a small warm light on it, as if the
# lamp's light lay on its edge (the content checker measures how it stands out, lit so).
CATCH = dict(lightType="3,0.6,FFD890")
ch.thing(101, -8.5, 0, "matches", 0.9, 0.9, **CATCH, icon=1, floor=False, requireSwitch=[S.matchesThere],
         dialogGroup=1001, getItem=6, changeSwitch=off(S.matchesThere))
ch.think(1001, "抽屉里摸到一盒火柴。")
ch.thing(102, -3, 0, "lamp", 0.9, 1.3, icon=1, floor=False, requireSwitch=[S.lampUnlit],
         showPanel=3)
ch.thing(103, -3, 0, "lamp_lit", 0.9, 1.3, icon=0, floor=False, requireSwitch=[S.lampLit],
         lightType="1,1,FFC878", lightIntensityGradient="0.8,1,1.2,0.3")
ch.thing(104, -1.2, 0, "candy", 0.8, 0.6, icon=1, floor=False,
         requireSwitch=[S.lampLit, S.candyThere],
         dialogGroup=1005, getItem=1, changeSwitch=off(S.candyThere))
ch.think(1005, "进村前在镇上给小禾买的奶糖。", "她从小就爱吃这个。十七岁了也没变。")
ch.thing(105, 2.5, 1.6, "calendar", 1.0, 1.4, floor=False, requireSwitch=[S.lampLit],
         dialogGroup=1006)
ch.think(1006, "七月初八，夜里十一点，小禾打来电话。", "她只说了一句：\"哥，他们要我去提灯。\"",
         "然后就只剩喘气的声音。第二天，她就不见了。")
ch.thing(106, 6, 1.4, "window", 2.2, 2.0, floor=False, requireSwitch=[S.lampLit], dialogGroup=1007)
ch.think(1007, "后山上有一串白灯笼，一动不动地亮着。",
         "那是灯母庙。村里人说，灯母的灯，一年到头不灭。")
ch.thing(107, -11.5, 0, "bed_look", 1.2, 1.0, floor=False, requireSwitch=[S.lampLit],
         dialogGroup=1008)
ch.think(1008, "被子潮乎乎的，一股霉味。我走了快八年了。")
ch.map(1, 28, 0, image=101, right=2, entries=[(-11, 0), (11.3, 0)], normal=range(101, 108),
       autos=[101, 102, 103, 104], strips=[(9.5, 105)], right_limit="10,%d" % S.lampUnlit,
       light=HOUSE_NIGHT)

# Page 3, the lamp: the wick takes the matches (the tutorial ends there).
ch.thing(50301, 0, -0.6, "wick", 1.2, 1.2, icon=1, floor=False, requireSwitch=[S.lampUnlit],
         useItem=1,
         dialogGroup=1002, triggerDialogGroup=1003,
         changeSwitch=sw(on(S.lampLit), off(S.lampUnlit)))
ch.thing(50302, 0, -0.6, "flame", 1.2, 1.2, icon=0, floor=False, requireSwitch=[S.lampLit])
ch.think(1002, "灯芯是干的。得找火点上。")
ch.think(1003, "擦——火苗舔上了灯芯。")
ch.auto(50301, requireSwitch=[S.lampLit], dialogGroup=1004, mapLightColor=LAMP_LIT,
        playBGM="灯坳夜",
        changeSwitch=on(33))
ch.stop(50302, 33)
ch.think(1004, "灯一亮，屋里的东西才一点点浮出来。",
         "墙上的挂历还停在七月初八。小禾给我打电话的那天。")
ch.put("PageData", 3, imageIndex=3, normalEvent=[50301, 50302], exitAutoEvent=[50301, 50302])

# Map 2, the main hall.
ch.thing(201, 0, 0, "altar", 3.0, 2.2, dialogGroup=1010)
ch.think(1010, "供桌上点着两根白蜡烛。这么晚了，谁点的？", "祖宗牌位后头，贴着一张画。",
         "一只八条腿的蜘蛛，每条腿上挑着一盏灯。")
ch.thing(202, -7, 1.5, "photo", 1.2, 1.0, floor=False, dialogGroup=1011)
ch.think(1011, "爹，爷爷，小禾，还有我。", "小时候村里人常说，我和小禾，长得都不像赵家人。")
ch.thing_door(203, 8, 0, "", kind="door_front", requireSwitch=[S.shutIn], dialogGroup=1012)
ch.think(1012, "门从外面锁上了。", "……爹呢？他把我们锁在家里，自己去了哪儿？")
ch.thing_door(204, 8, 0, place(20, -33.47, -1.04), kind="door_front_open",
              requireSwitch=[P7.morning])
ch.thing_door(205, -12, 0, place(4, -11, 0), **CATCH, kind="door_back")
ch.auto(201, requireSwitch=[S.day], mapLightColor=HOUSE_DAY)
ch.map(2, 34, 0, left=1, right=3, normal=range(201, 206), autos=[201], light=HOUSE_NIGHT)

# Map 3, 小禾's room.
ch.once(301, done=36, dialogGroup=1013)
ch.auto(303, requireSwitch=[S.day], mapLightColor=HOUSE_DAY)
ch.think(1013, "小禾的屋子，和我走的时候差不多。", "只是收拾得太干净了。干净得像没人住过。")
ch.thing(301, -2, 0, "treasure_box", 1.4, 1.1, **CATCH, icon=1, floor=False, miniGame=1)
ch.thing(302, -6, 1.3, "hoop", 1.1, 1.1, icon=2, floor=False, showPanel=4)
ch.thing(303, 2, 1.2, "drawing", 1.2, 0.9, icon=2, floor=False, showPanel=5)
ch.thing(304, 6, 1.5, "papercut_window", 2.0, 1.8, icon=2, floor=False, showPanel=6)
ch.thing(305, -4, 0, "radio", 1.0, 0.7, floor=False, dialogGroup=1017)
ch.think(1017, "她的收音机。天线断了半截，拿铁丝接着。", "拧开，只有沙沙的声音。")
ch.thing(306, 9, 0, "bed_look", 1.2, 1.0, floor=False, dialogGroup=1018)
ch.think(1018, "床底下空空的。她那双红雨靴也不见了。")
ch.map(3, 26, 0, left=2, entries=[(-10.3, 0), (0, 0)], normal=range(301, 307),
       autos=[301, 302, 303], light=HOUSE_NIGHT)
ch.group(P1.group("firstVisit"),
         [(ME, "（爷爷给小禾做的百宝匣。）"), (ME, "（十六个小木钮，按对了，抽屉才会弹开。）"),
               (ME, "（她最要紧的东西，从来都锁在这里头。）")])
ch.think(P1.group("wrong"), "\"咔\"一声，木钮全弹了回来。", "不对。小禾不会随便乱按的。")
for page, flag, lines, image in [
        (4, P1.code, ["十六个格子，四排，绣红了六个。", "和百宝匣上的木钮一样排法。她怕自己忘了，就绣了下来。"], 4),
        (5, P10.patternKnown, ["小时候画的。\"我和哥哥的秘密\"。", "晒谷场那堵老墙里，有我们俩藏东西的洞。",
                   "挡板上的草格子，得拼成画上这样才打得开。钥匙是爷爷给她削的那把木梳。"], 5),
        (6, P13.clueKnown, ["小禾剪的鱼。十五条，有的嘴边吐着泡泡。",
                  "祠堂后门上也刻着十五条鱼。她小时候总说：鱼吐几个泡，就敲它几下。"], 6)]:
    base = 50000 + page * 100
    ch.once(base + 1, done=flag, dialogGroup=1010 + page)
    ch.think(1010 + page, *lines)
    ch.put("PageData", page, imageIndex=image, autoEvent=[base + 1, base + 2])

# Map 4, the back yard.
ch.once(401, done=37, dialogGroup=1019)
ch.auto(403, requireSwitch=[S.day], mapLightColor=HOUSE_DAY)
ch.think(1019, "院子里比屋里还冷。",
         "地窖的铁盖板关得死死的。爹前几年装了个电动绞盘，没电就打不开。")
ch.thing_door(401, -12.5, 0, place(2, 6, 0), **CATCH, kind="door_back")
ch.thing(402, 2, 0, "hatch", 3.0, 0.6, **CATCH, requireSwitch=[S.shutIn], dialogGroup=1020,
         changeSwitch=on(38))
ch.group(1020, [(ME, "（盖板底下……有声音。）", "敲击"), (ME, "小禾？是你吗？"),
                (ME, "（没有回答。只有敲击声：咚。咚咚。）")])
ch.thing(403, 2, 0, "hatch_cement", 3.0, 0.6, requireSwitch=[P7.morning], dialogGroup=1040)
ch.think(1040, "盖板上糊着一层水泥，早就干透了。", "像是好几年没人打开过。可我昨晚明明下去过。")
ch.thing(404, 6.5, 0.6, "power_box", 1.0, 1.3, icon=1, floor=False,
         requireSwitch=[S.shutIn, S.screwsIn],
         useItem=1, dialogGroup=1022, triggerDialogGroup=1023,
         changeSwitch=sw(on(S.powerBoxOpen), off(S.screwsIn)),
         lostItem=P1.item("screwdriver"))
ch.think(1022, "电闸箱的盖子被四颗螺丝拧死了。")
ch.think(1023, "拧下四颗螺丝，盖子掉了下来。",
         "里头的线接得乱七八糟。把四路都接通，绞盘才转得起来。")
ch.thing(405, 6.5, 0.6, "power_box_open", 1.0, 1.3, icon=1, floor=False,
         requireSwitch=[S.powerBoxOpen, S.shutIn],
         miniGame=3)
ch.thing_door(406, 12, 0, place(5, -7, 0), **CATCH, kind="door_side")
ch.thing(407, -5, 0, "well", 1.8, 1.3, dialogGroup=1024)
ch.think(1024, "井口压着一块青石板。小时候爹不许我们靠近这口井。")
ch.map(4, 30, 0, entries=[(-11, 0), (10, 0)], normal=range(401, 408), autos=[401, 402, 403],
       light=HOUSE_NIGHT)

# Map 5, 爷爷's room.
ch.auto(501, requireSwitch=[S.day], mapLightColor=HOUSE_DAY)
ch.thing(501, 1, 0, "grandpa_bed", 3.2, 1.3, person=True, requireSwitch=[S.shutIn], dialogGroup=1025)
ch.think(1025, "爷爷睡着了。中风以后，他就再没开口说过话。",
         "他枕头底下压着什么东西，硬硬的。我没敢动。")
ch.thing(502, 1, 0, "grandpa_awake", 3.2, 1.3, person=True, **CATCH, icon=1, requireSwitch=[P7.morning, S.charmUnshown],
         useItem=1,
         dialogGroup=1041, triggerDialogGroup=1042, getItem=P11.item("moon"),
         changeSwitch=sw(on(S.moonGiven), off(S.charmUnshown)))
ch.think(1041, "爷爷醒着，眼睛一直盯着我的衣兜。")
ch.group(1042, [(ME, "爷爷，你认得这个？"), ("爷爷", "……啊……啊……"),
                (ME, "（他的手抖得厉害，从枕头底下摸出一块铜牌，塞进我手里。）"),
                (ME, "（铜牌上是个月牙。他另一只手，一直指着祠堂的方向。）")])
ch.thing(503, 1, 0, "grandpa_bed", 3.2, 1.3, person=True, image=501, requireSwitch=[S.moonGiven],
         dialogGroup=1043)
ch.think(1043, "爷爷闭上了眼睛，嘴唇还在动。看口型，像是\"别去\"。")
ch.thing_door(504, -8.2, 0, place(4, 10, 0), **CATCH, kind="door_side")
ch.map(5, 20, 0, entries=[(-7, 0), (7, 0)], normal=range(501, 505), autos=[501], light=HOUSE_NIGHT)

# ---------------------------------------------------------------- Stretch B: cellar and chase
Y_UNDER = -0.26
# Map 13, the cellar: the arrival once the wires are joined.
ch.beat(1301, when=[P3.solved], running=80, done=40) \
    .step(changeSwitch=on(P2.inBox, S.smallDoorBarred), playBGM="地窖") \
    .end(dialogGroup=1026)
ch.auto(1304, requireSwitch=[S.smallDoorOpen], mapLightColor=SHUT_IN)
ch.think(1026, "绞盘嘎吱嘎吱地转，盖板开了。", "我提着灯下去。底下比我记得的深得多。")
ch.thing(1301, -12, 0.9, "tally", 2.4, 1.6, floor=False, dialogGroup=1027)
ch.think(1027, "墙上刻满了\"正\"字。",
         "一笔一笔，像是有人在这儿数日子。最后一个\"正\"字，只刻了两笔。")
ch.thing(1305, -7, 0.6, "chain", 1.2, 1.8, floor=False, dialogGroup=1030)
ch.think(1030, "铁链拴在墙上。链子头上的铁环，只有手腕那么粗。")
ch.thing(1302, -2, Y_UNDER, "rack", 1.4, 2.0, icon=1, requireSwitch=[S.handlesThere],
         dialogGroup=1028, lightType="3,0.7,FFD890",
         getItem=P2.item("handles"), changeSwitch=off(S.handlesThere))
ch.think(1028, "铁架上挂着四个铁摇把，样子古怪。")
ch.thing(1303, 3, Y_UNDER, "comb_floor", 0.8, 0.4, icon=1, requireSwitch=[S.combThere],
         dialogGroup=1029,
         getItem=P10.item("comb"), changeSwitch=off(S.combThere))
ch.think(1029, "地上有一把木梳。梳背上刻着一个\"禾\"字。", "是爷爷给小禾削的那把。……她来过这里。")
ch.thing(1304, 8, Y_UNDER, "chest", 1.8, 1.2, icon=1, miniGame=2)
ch.thing(1308, 8, Y_UNDER, "chest_opened", 1.8, 1.2, icon=0, requireSwitch=[P2.open])
ch.think(P2.group("wrongItem"), "箱子四面各有一个方孔，像是插摇把的。", "这个插不进去。")
ch.thing(1306, 16.5, Y_UNDER, "small_door", 1.3, 1.9, requireSwitch=[S.smallDoorBarred],
         dialogGroup=1034)
ch.think(1034, "一扇矮木门，从那边闩上了。")
ch.thing(1307, 16.5, Y_UNDER, "small_door_open", 1.3, 1.9, icon=0, requireSwitch=[S.smallDoorOpen],
         fadeIn=1)
# The charm beat, on both sides of the chest: the hatch falls shut and the small door opens (43).
CHARM = ch.beat(1310, when=[P2.taken], running=81, done=S.smallDoorOpen) \
    .step(dialogGroup=1031) \
    .step(mapLightColor=SHUT_IN) \
    .step(dialogGroup=1033) \
    .end(changeSwitch=off(S.smallDoorBarred)).events
ch.think(1031, "黄纸，朱砂，画着一只抱着灯的蜘蛛。", "背面写着三个字：壹、肆、壹。",
         "一百四十一？……是编号？")
ch.group(1033,
         [(ME, "（头顶\"咣\"的一声。盖板落下来了。）", "铁门"), (ME, "（……那扇小门，自己开了。）")])
ch.map(13, 40, Y_UNDER, right=14, entries=[(-17, Y_UNDER), (17.3, Y_UNDER)],
       normal=[1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308], autos=[1301, 1302, 1303, 1304],
       strips=[(5.5, *CHARM), (10.5, *CHARM)], right_limit="15.8,%d" % S.smallDoorBarred,
       light=UNDER,
       player_light=UNDER_PLAYER)

# Map 14, the tunnel: the creature runs past.
ch.once(1401, done=45, dialogGroup=1035)
ch.think(1035, "地道一直往山里去。", "洞壁上隔几步就挂着一盏白灯笼，都没点。")
ch.thing(1401, -6, 1.2, "lanterns_unlit", 2.4, 1.4, floor=False, dialogGroup=1037)
ch.think(1037, "灯笼纸上写着字：\"壹叁玖\"。", "下一盏：\"壹肆零\"。")
ch.beat(1410, running=82, done=46) \
    .step(enemyState="2,22,%s" % Y_UNDER) \
    .end(waitTime=4.5, dialogGroup=1036)
ch.group(1036, [(ME, "……那是什么？！"), (ME, "（腿。好多条腿。一眨眼就没了。）")])
ch.map(14, 44, Y_UNDER, left=13, right=15, entries=[(-19.3, Y_UNDER), (19.3, Y_UNDER)],
       normal=[1401], autos=[1401, 1402],
       strips=[(0, 1410, 1411, 1412)], light=UNDER, player_light=UNDER_PLAYER)

# Map 15, the lantern cave: lantern 141, and the creature comes.
ch.once(1501, done=48, dialogGroup=1038)
ch.think(1038, "地道尽头是个石窟。", "石壁上密密麻麻挂满了灯笼，一百多盏。")
ch.beat(1510, running=83, done=47) \
    .step(dialogGroup=1039) \
    .end(enemyState="1,-17,%s" % Y_UNDER)
ch.group(1039,
         [(ME, "（最里面那盏是新的，纸还是白的。）"), (ME, "（上面写着：壹肆壹。）"), (ME, "小禾……")])
ch.thing(1501, 12.5, 1.3, "lantern_141", 1.0, 1.4, icon=0, floor=False)
ch.map(15, 36, Y_UNDER, left=14, entries=[(-15.3, Y_UNDER), (0, Y_UNDER)], normal=[1501],
       autos=[1501, 1502], strips=[(8, 1510, 1511, 1512)], light=UNDER,
       player_light=UNDER_PLAYER)

# ---------------------------------------------------------------- Stretch C: the rite day
Y_OUT = -1.04
# Dusk falls on whichever of maps 20-24 the player is on when both the soup and the notice are
# done. It turns night (21) on; the last event keeps the night light on every later visit.
DUSK = ch.beat(2090, when=[P9.brewDone, P11.posterRead, S.noticeRead], running=84)
DUSK.step(changeSwitch=sw(on(P8.darkened, 84), off(S.day)), mapLightColor=DUSK_LIGHT, stopBGM=1)
DUSK.step(dialogGroup=1069)
DUSK.step(dialogGroup=1070, changeSwitch=on(P4.told, S.songHeard))
DUSK.step(changeSwitch=on(S.secondNight), mapLightColor=NIGHT2, playerLightColor=NIGHT2_PLAYER,
          playBGM="七月半")
ch.auto(2094, requireSwitch=[S.secondNight], mapLightColor=NIGHT2, playerLightColor=NIGHT2_PLAYER)
DUSK_BEAT = DUSK.events + [2094]
ch.think(1069, "药汤熬好，天已经黑透了。", "村里的人都往东头的老戏台去了，锣鼓声远远地传过来。")
ch.group(1070, [("孩子们", "提灯走，莫回头，", "童谣"), ("孩子们", "两盏灯笼照山沟。"),
                ("孩子们", "月亮落，日头出，"), ("孩子们", "引灯的娃娃不回头。"),
                (ME, "（小时候，每年七月半都唱这个。现在听来，一句比一句冷。）")])

# Map 20, the village street; at night, once, the empty street (74), whose light stays.
ch.once(2001, when=[P7.morning], done=50, dialogGroup=1044,
        changeSwitch=sw(off(S.shutIn), on(S.day)),
        playBGM="灯坳昼")
ch.beat(2010, when=[S.secondNight], running=85, done=S.nightStreetSeen) \
    .step(mapLightColor=NIGHT2, playerLightColor=NIGHT2_PLAYER) \
    .end(stop=False, dialogGroup=1088)
ch.auto(2012, requireSwitch=[S.nightStreetSeen], mapLightColor=NIGHT2,
        playerLightColor=NIGHT2_PLAYER)
ch.think(1044, "灯坳的早上，雾还没散。", "家家户户门口都挂上了白灯笼。", "今天是七月十五。")
ch.think(1088, "村道上一个人也没有。白灯笼全点亮了。")
ch.thing_door(2001, -31, Y_OUT, place(2, -4, 0), kind="gate", w=2.6, h=3.2, requireSwitch=[S.day])
ch.thing(2002, -18, Y_OUT, "wangbo", 1.2, 2.4, person=True, requireSwitch=[S.day], dialogGroup=1045)
ch.group(1045,
         [("王伯", "崇明回来啦？"), ("王伯", "你爹一早就上山了，庙里忙着呢。"), (ME, "王伯，小禾她——"),
                ("王伯", "小禾是有福的。灯母挑中的娃，是去享福的。"), ("王伯", "别问了，啊。")])
ch.thing(2003, 0, Y_OUT, "liushen", 3.2, 2.8, person=True, requireSwitch=[S.day], dialogGroup=1046)
ch.group(1046, [("刘婶", "……你是赵家那个大的？"),
                ("刘婶", "我也是\"灯母送来的\"。二十年了，连我娘家在哪个方向都记不清了。"),
                ("刘婶", "你别再问了。问多了，你也回不去。")])
ch.thing(2004, 15, Y_OUT, "phone_booth", 1.3, 2.6, requireSwitch=[S.day], dialogGroup=1047)
ch.think(1047, "报警？镇上派出所的老周，每年引灯都坐在庙里的头桌。", "得先找到小禾。")
ch.map(20, 74, Y_OUT, right=21, entries=[(-33.47, Y_OUT), (34.3, Y_OUT)],
       normal=range(2001, 2005), autos=[2001, 2002] + DUSK_BEAT + [2010, 2011, 2012],
       light=DAY, fog=True)

# Map 21, the threshing ground.
ch.thing(2101, -5, Y_OUT, "xiaochuan", 1.0, 1.7, person=True, icon=1,
         requireSwitch=[S.day, S.xiaochuanWantsCandy], useItem=1,
         dialogGroup=1048, triggerDialogGroup=1049, getItem=P11.item("sun"), lostItem=1,
         changeSwitch=sw(off(S.xiaochuanWantsCandy), on(S.candyGiven)))
ch.group(1048,
         [("小川", "崇明哥！你看，我捡的金牌牌！"), (ME, "给我看看？"), ("小川", "不给。除非……你有糖。")])
ch.group(1049, [("小川", "大白兔！"), ("小川", "给你。金牌牌是在祠堂供桌底下捡的，奶奶不知道。")])
ch.thing(2102, -5, Y_OUT, "xiaochuan", 1.0, 1.7, person=True, image=2101, requireSwitch=[S.day, S.candyGiven],
         dialogGroup=1050)
ch.group(1050, [("小川", "崇明哥，你还有糖不？")],
         options="你奶奶呢,1051|你奶奶的木箱子怎么开,1052,%s|没事 去玩吧" % on(P12.combinationKnown), closeOption2="15,1")
ch.group(1051,
         [("小川", "奶奶上山了。她说今晚要引灯。"), ("小川", "她屋里不让人进，钥匙都带走了。")])
ch.group(1052,
         [("小川", "我偷看过！奶奶转那个锁，转出两只癞蛤蟆，一只蝎子。"), ("小川", "嘘——别说是我说的。")])
ch.thing(2104, 7, Y_OUT, "wall_hole", 2.0, 1.2, icon=0, floor=False)
ch.thing(2103, 7, Y_OUT, "old_wall", 2.0, 1.2, icon=1, floor=False, requireSwitch=[P10.pending],
         miniGame=10)
ch.think(P10.group("noComb"), "挡板边上有一排细细的缝，像是梳齿压出来的。", "小禾那把木梳……")
ch.group(P10.group("solved"),
         [(ME, "（最后一块对上了。墙洞里塞着一个油纸包。）"), ("字条", "哥，你要是看到这个，说明我已经被带走了。"),
               ("字条", "这是许婆里屋的钥匙，我偷偷配的。"), ("字条", "她的汤，千万别喝。")])
ch.map(21, 36, Y_OUT, left=20, right=22, normal=[2101, 2102, 2104, 2103], autos=DUSK_BEAT,
       light=DAY, fog=True)

# Map 22, 许婆's house.
ch.once(2201, done=72, dialogGroup=1058)
ch.auto(2203, requireSwitch=[P9.potionDone], dialogGroup=1071, changeSwitch=on(S.potionMade))
ch.auto(2204, requireSwitch=[S.potionMade], mapLightColor=NIGHT2, playerLightColor=NIGHT2_PLAYER)
ch.think(1058, "许婆家的门虚掩着。人不在。", "灶上的药锅还是温的。")
ch.think(1071, "蜈蚣一下酒，酒就浑了。", "汤、酒、虫，都齐了。")
ch.thing_door(2201, 9, Y_OUT, "", kind="door_inner", requireSwitch=[S.innerDoorLocked], useItem=1,
              dialogGroup=1053, triggerDialogGroup=1054,
              changeSwitch=sw(off(S.innerDoorLocked), on(S.innerDoorOpen)),
              lostItem=P10.item("prize"))
ch.amend("MapEventData", 2201, btnIconIndex=1)
ch.think(1053, "里屋的门上了锁。许婆连她孙子都不让进。")
ch.think(1054, "钥匙插进去，正好。")
ch.thing_door(2202, 9, Y_OUT, place(27, -8, -1.04), kind="door_inner_open",
              requireSwitch=[S.innerDoorOpen])
ch.thing(2203, -2, Y_OUT, "stove", 2.2, 1.6, icon=1, miniGame=9)
ch.thing(2204, -7, Y_OUT, "cupboard", 1.4, 2.0, icon=1, requireSwitch=[S.liquorThere],
         dialogGroup=1055,
         getItem=P9.item("bottle"), changeSwitch=off(S.liquorThere))
ch.think(1055, "碗柜里有半瓶白酒，标签撕掉了。")
ch.thing(2205, 1.2, Y_OUT, "tongs", 0.5, 1.2, **CATCH, icon=1, requireSwitch=[S.tongsThere],
         dialogGroup=1056,
         getItem=P8.item("chopsticks"), changeSwitch=off(S.tongsThere))
ch.think(1056, "灶边靠着一双铁火筷子，夹炭用的。")
ch.thing(2206, 4, 0.7, "spider_picture", 1.4, 1.8, floor=False, dialogGroup=1057)
ch.think(1057, "墙上也是那只蜘蛛。许婆家的这张，八条腿上的灯，全点着。")
ch.map(22, 34, Y_OUT, left=21, right=23, normal=range(2201, 2207),
       autos=[2201, 2202] + DUSK_BEAT + [2203, 2204], light=DAY)

# Map 27, 许婆's inner room.
ch.once(2701, done=58, dialogGroup=1059)
ch.think(1059, "屋里一股药味。", "墙上挂满了灯笼骨架，竹篾扎的，还没糊纸。")
ch.thing(2702, 3, Y_OUT, "chest_open", 1.6, 1.1, icon=0)
ch.thing(2701, 3, Y_OUT, "chest_locked", 1.6, 1.1, icon=1, requireSwitch=[P12.pending],
         changeSwitch=on(15), miniGame=12)
ch.think(P4.group("opened"), "\"咔哒\"一声——开了。")
ch.thing(2703, -3, Y_OUT, "book", 1.0, 1.0, icon=2, showPanel=7)
ch.thing(2704, 6.5, Y_OUT, "ledger", 1.0, 1.0, icon=2, showPanel=8)
ch.thing_door(2705, -9.2, Y_OUT, place(22, 4, -1.04), kind="door_inner")
ch.map(27, 22, Y_OUT, entries=[(-8, Y_OUT), (8, Y_OUT)], normal=[2702, 2701, 2703, 2704, 2705],
       autos=[2701, 2702], light=DAY)
ch.once(50701, done=16, dialogGroup=1060)
ch.think(1060, "许婆的方子。叫\"引灯汤\"。",
         "灯芯草，夜交藤，朱砂，酸枣仁，还有一味曼陀罗籽，旁边写着\"在箱中\"。盐那一格打了个叉。",
         "曼陀罗……那是蒙汗药。", "引灯的孩子喝的，就是这个。", "背面还有一行：子时，灯前献汤一碗、酒一盅、活虫一只，点灯，灯母自来。")
ch.put("PageData", 7, imageIndex=7, autoEvent=[50701, 50702])
ch.once(50801, done=86, dialogGroup=1061)
ch.think(1061, "一本旧账。一页一页，全是编号和人家。",
         "壹叁玖，丙戌年，刘家，女。壹肆零，丙戌年，王家，女。",
         "壹肆壹，丁亥年，赵家，女。", "最后一栏只写着一个字：徐。")
ch.put("PageData", 8, imageIndex=8, autoEvent=[50801, 50802])

# Map 23, the ancestral hall.
ch.once(2301, done=59, dialogGroup=1062)
ch.once(2303, when=[P11.posterRead], done=S.noticeRead, dialogGroup=1063)
ch.think(1062, "赵氏祠堂。小时候过年，全村人都在这儿磕头。", "现在神龛上供的不是祖宗，是灯母。")
ch.think(1063, "\"灯母送子\"……送来的孩子，是从哪儿送来的？",
         "灯母庙在后山。过了祠堂后门，就是上山的路。")
ch.thing(2304, -4, Y_OUT, "offering_table", 2.4, 1.2, dialogGroup=1064)
ch.think(1064, "供桌底下落满了香灰。小川说，金牌牌就是在这儿捡的。")
ch.thing(2301, 2, 0.4, "bagua", 1.6, 1.6, icon=1, floor=False, miniGame=11)
ch.think(P11.group("emptySockets"), "轮盘上空着两个凹槽：一个是太阳，一个是月牙。")
ch.think(P11.group("posterLocked"), "画轴被轮盘底下的铜扣卡住了，拉不开。", "得先让轮盘转起来。")
ch.think(P11.group("spin"), "八卦转着转着，慢了下来。", "停住的时候，它已经不是八卦了。",
         "是一只蜘蛛。八条腿，每条腿上挑着一盏灯。",
         "铜扣\"当\"地一声，弹开了。")
ch.group(P11.group("poster"),
         [("告示", "灯母在上，佑我灯坳。"), ("告示", "灯母送子，引灯还愿。"), ("告示", "丁亥年七月十五子时，引灯。"),
               ("告示", "引灯人，赵家女，小禾。"), (ME, "（……就是今晚。）")])
ch.thing(2303, 16, Y_OUT, "fish_gate_open", 1.8, 3.0, icon=0, requireSwitch=[P13.wayOpen], fadeIn=1)
ch.thing(2302, 16, Y_OUT, "fish_gate", 1.8, 3.0, **CATCH, icon=1, requireSwitch=[P13.blocking], miniGame=13)
ch.think(P13.group("wrong"), "鱼眼又暗了下去。敲的次数不对。",
         "小禾窗上那张剪纸，每条鱼吐了几个泡？")
# The shut gate's barrier stops him at x 15, in front of the gate (15.1 to 16.9), within reach.
# When the notice is the last of the two, the poster beat turns 60 on and dusk must follow in the
# same run, so the dusk beat stands before the poster beat's stop marker; its night-light event
# stays last, so every later visit starts there.
ch.map(23, 38, Y_OUT, left=22, right=24, normal=[2304, 2301, 2303, 2302],
       autos=[2301, 2302, 2303] + DUSK_BEAT[:-1] + [2304, DUSK_BEAT[-1]],
       right_limit="15,%d" % P13.blocking, light=DAY)

# Map 24, the pond.
ch.once(2401, done=61, dialogGroup=1065)
ch.think(1065, "祠堂后面是一口老塘，塘边是许婆家的菜地。再往上，就是进山的路。")
ch.thing(2401, -8, Y_OUT, "vegetables", 2.0, 0.8, icon=1, requireSwitch=[S.greensThere],
         dialogGroup=1066,
         getItem=P8.item("vegetable"), changeSwitch=off(S.greensThere))
ch.think(1066, "菜地里的青菜长得正嫩。拔一棵。")
ch.thing(2403, 4, Y_OUT, "stones", 2.0, 1.1, requireSwitch=[S.day], dialogGroup=1067)
ch.think(1067, "石头缝里凉飕飕的。白天什么也没有。")
ch.thing(2402, 4, Y_OUT, "stones_night", 2.0, 1.1, icon=1, requireSwitch=[P8.darkened], miniGame=8)
ch.think(P8.group("notAVegetable"), "蛐蛐在石缝里叫。得放点它爱吃的，把它引出来。")
ch.think(P8.group("centipede"), "一碰它就扭起来。空手可抓不得。")
ch.thing(2404, 11, Y_OUT, "pond", 4.0, 0.7, dialogGroup=1068)
ch.think(1068, "塘水黑得看不见底。老人说，塘底连着水库。")
ch.map(24, 36, Y_OUT, left=23, right=25, normal=[2401, 2403, 2402, 2404],
       autos=[2401, 2402] + DUSK_BEAT, light=DAY, fog=True)

# ---------------------------------------------------------------- Stretch D: the second night
# Map 25, the mountain path.
ch.once(2501, when=[S.day], done=73, dialogGroup=1072)
ch.once(2503, when=[P8.darkened, S.songHeard], done=68, dialogGroup=1073)
ch.once(2510, when=[P8.darkened], done=75, dialogGroup=1089)
ch.think(1072, "山路口拦着一道铁栅门，挂着一把四轮的老锁。",
         "锁轮上刻的不是数字，是月亮、太阳和灯笼。")
ch.think(1073, "月亮、太阳、灯笼……", "两盏灯笼照山沟，月亮落，日头出。")
ch.think(1089, "锁头上拴着一小瓶松锈油，是给这把老锁上油用的。顺手收下了。")
ch.thing(2501, 13, Y_OUT, "iron_gate", 2.4, 3.0, **CATCH, icon=1, requireSwitch=[P4.pending], miniGame=4)
ch.thing(2502, 13, Y_OUT, "iron_gate_open", 2.4, 3.0, icon=0)
ch.map(25, 40, Y_OUT, left=24, right=26, normal=[2502, 2501], autos=[2094],
       strips=[(9, 2501, 2502, 2503, 2504), (14, 2510, 2511)], right_limit="12,%d" % P4.locked,
       light=DAY, fog=True)

# Map 26, the shrine.
ch.auto(2601, dialogGroup=1074, changeSwitch=on(S.shrineEntered), mapLightColor=NIGHT2,
        playerLightColor=NIGHT2_PLAYER)
ch.auto(2602, requireSwitch=[S.shrineEntered], mapLightColor=NIGHT2, playerLightColor=NIGHT2_PLAYER)
ch.think(1074, "灯母庙的门大开着，里头一个人也没有。", "供台上摆满了白灯笼。",
         "后屋的门上，装着一个电子密码锁。这么一座老庙。")
ch.thing(2604, -4, Y_OUT, "shrine_altar", 3.4, 2.4, dialogGroup=1076)
ch.think(1076, "每一盏灯笼上都写着编号。最前头，留着一个空钩子。")
ch.thing(2601, 8, Y_OUT, "keypad_door", 1.8, 3.0, icon=1,
         requireSwitch=[P5.pending, S.keypadUnseen], dialogGroup=1075,
         changeSwitch=sw(on(P5.code), off(S.keypadUnseen)), miniGame=5)
ch.think(1075, "门上也画着那只抱灯的蜘蛛，和符上的一模一样。", "三位数的密码。",
         "壹肆壹。符上的，灯笼上的，账本上的。……会不会就是它？")
ch.thing(2602, 8, Y_OUT, "keypad_door", 1.8, 3.0, image=2601, icon=1,
         requireSwitch=[P5.pending, P5.code],
         miniGame=5)
ch.thing_door(2603, 8, Y_OUT, place(28, -8, -1.04), **CATCH, kind="door_dark", w=1.8, h=3.0,
              requireSwitch=[P5.solved])
ch.map(26, 34, Y_OUT, left=25, entries=[(-14.3, Y_OUT), (9, Y_OUT)],
       normal=[2604, 2601, 2602, 2603], autos=[2601, 2602], light=NIGHT2,
       player_light=NIGHT2_PLAYER)

# Map 28, the shrine's back room. 77, 78, 79: the bowl, the cup and the cage still stand empty.
ch.auto(2801, dialogGroup=1077, changeSwitch=on(66, 77, 78, 79), stopBGM=1)
ch.stop(2802, 66)
ch.think(1077, "后屋里没有神像。", "一张供桌，一台旧收音机，一盏没点的白灯笼。",
         "墙角一张行军床。床上的被子，是小禾的。")
ch.thing(2801, 0, Y_OUT, "back_table", 2.6, 1.4, **CATCH, icon=1, showPanel=9)
ch.thing(2802, -3.5, Y_OUT, "old_radio", 1.0, 0.8, floor=False, dialogGroup=1086)
ch.think(1086, "收音机的旋钮上全是油泥。拧开，只有沙沙声。")
ch.thing(2803, 5, Y_OUT, "camp_bed", 2.6, 0.9, dialogGroup=1087)
ch.think(1087, "枕边掉着一根红头绳。她被关在这儿过。")
ch.thing_door(2804, -9.2, Y_OUT, place(26, 9, -1.04), **CATCH, kind="door_dark")
ch.map(28, 22, Y_OUT, entries=[(-8, Y_OUT), (8, Y_OUT)], normal=range(2801, 2805),
       autos=[2801, 2802], light=NIGHT2, player_light=NIGHT2_PLAYER)

# Page 9, the offering table: soup, liquor and a live insect, then the lantern. An offered vessel
# gives way to its filled picture, so it cannot call itself empty any more.
for k, x, item, flag, empty, filled, kind in [
        (1, -3, 16, 24, ["一只空碗。方子上说，献汤一碗。"], ["把引灯汤倒进碗里。药味冲得人头晕。"], "bowl"),
        (2, 0, 28, 25, ["一只酒盅。酒一盅。"], ["斟满。酒里的蜈蚣还在慢慢地动。"], "cup"),
        (3, 3, 12, 27, ["一只竹编的小虫笼。活虫一只。"], ["蛐蛐进了笼，一声也不叫了。"], "cage")]:
    dg = 1076 + 2 * k
    ch.thing(50900 + k, x, -2, kind, 1.4, 1.2, icon=1, floor=False, requireSwitch=[76 + k],
             useItem=1, dialogGroup=dg, triggerDialogGroup=dg + 1,
             changeSwitch=sw(on(flag), off(76 + k)), lostItem=item)
    ch.thing(50904 + k, x, -2, kind + "_full", 1.4, 1.2, icon=0, floor=False, requireSwitch=[flag])
    ch.think(dg, *empty)
    ch.think(dg + 1, *filled)
LANTERN = dict(useItem=1, dialogGroup=1084, triggerDialogGroup=1085,
               changeSwitch=sw(on(28), off(S.lanternUnlit)))
if 14 in written():
    LANTERN["miniGame"] = 14
ch.thing(50904, 0, 1.2, "white_lantern", 1.6, 2.2, icon=1, floor=False,
         requireSwitch=[24, 25, 27, S.lanternUnlit], **LANTERN)
ch.think(1084, "汤、酒、虫都献上了。还差点灯。")
ch.think(1085, "划着火柴，点亮灯笼。", "\"点灯，灯母自来。\"", "我倒要看看，来的是谁。")
ch.put("PageData", 9, imageIndex=9, normalEvent=[50901, 50902, 50903, 50904, 50905, 50906, 50907])

# The dead end, in every chapter.
ch.think(-1, "这边没路了。")

# ---------------------------------------------------------------- items
for number, name, tips, targets in [
        (6, "火柴", "桌上的煤油灯还没点。", [50301, 50904]),
        (1, "大白兔奶糖", "小孩子都爱吃糖。", [2101]),
        (P1.item("screwdriver"), "螺丝刀", "后院电闸箱的盖子是用螺丝拧死的。", [404]),
        (P2.item("handles"), "四个铁摇把", "铁木箱四面各有一个方孔。", [1304]),
        (P10.item("comb"), "木梳", "梳齿和晒谷场老墙上挡板的细缝一样宽。", [2103]),
        (P2.item("charm"), "引灯符", "背面写着：壹肆壹。", [502, 2601]),
        (P11.item("moon"), "月牌", "祠堂神龛的轮盘上，有个月牙形的凹槽。", [2301]),
        (P11.item("sun"), "日牌", "祠堂神龛的轮盘上，有个太阳形的凹槽。", [2301]),
        (P10.item("prize"), "铜钥匙", "小禾说，是许婆里屋的钥匙。", [2201]),
        (P12.item("prize"), "曼陀罗籽", "方子上缺的那一味。", [2203]),
        (P9.item("brew"), "引灯汤", "千万别喝。", [50901]),
        (P9.item("bottle"), "白酒", "方子上说，要献酒一盅。", [2203]),
        (P8.item("vegetable"), "青菜", "蛐蛐爱吃嫩菜叶。", [2402]),
        (P8.item("chopsticks"), "火筷子", "夹炭用的铁筷子。", [2402]),
        (P8.item("cricket"), "蛐蛐", "活虫一只。", [50903]),
        (P8.item("centipede"), "蜈蚣", "泡进酒里。", [2203]),
        (P9.item("potion"), "蜈蚣酒", "酒一盅。", [50902]),
        (P4.item("key"), "松锈油", "锈死的东西，用它也许能松开。", [])]:
    ch.put("ItemData", number, name=name, description=name, tips=tips, targetIndex=targets)

# ---------------------------------------------------------------- hints
STORY_TIPS = [
    (on(S.lampLit), "床头柜里有火柴。用它点亮桌上的煤油灯。"),
    (on(P1.taken), "小禾房里的绣绷，绣着百宝匣的按法。"),
    (on(S.powerBoxOpen), "用螺丝刀拧开后院的电闸箱。"),
    (on(P3.solved), "把四路线接通，绞盘就能打开地窖。"),
    (on(P2.taken), "把铁架上的四个摇把装到铁木箱上。"),
    (on(P7.morning), "那扇小门开了。往地道深处走。"),
    (on(S.moonGiven), "爷爷一直盯着你兜里的符。给他看看。"),
    (on(S.candyGiven), "小川想吃糖。你屋里的书桌上有奶糖。"),
    (on(P11.posterRead), "把日牌、月牌放进祠堂神龛的轮盘，再看看旁边的告示。"),
    (off(P10.pending), "晒谷场的老墙：用木梳打开挡板，照小禾的画拼草格子。"),
    (on(S.innerDoorOpen), "用墙洞里的钥匙打开许婆家的里屋。"),
    (off(P12.pending), "许婆的木箱怎么开？问问小川。"),
    (on(P9.brewDone), "照许婆的方子，在她家灶上熬引灯汤。"),
    (on(P13.wayOpen), "祠堂后门的鱼：照小禾窗花上的泡泡数敲。"),
    (on(P8.cricketTaken, P8.centipedeTaken), "夜里塘边石头堆：用青菜引蛐蛐，用火筷子夹蜈蚣。"),
    (on(P9.potionDone), "把蜈蚣和白酒都放进许婆的药锅。"),
    (off(P4.locked), "想想孩子们的歌：两盏灯笼，月亮，日头。"),
    (on(P5.solved), "后屋的密码，就是符背后的编号。"),
    ("28,0", "把汤、酒、虫献上供桌，再用火柴点亮灯笼。"),
]
for k, (cond, caption) in enumerate(STORY_TIPS, 1):
    ch.put("TipsData", k, tipsImageIndex=k, switch=cond)
PUZZLE_TIPS = [
    (1, on(P1.open), "四排木钮，照绣绷按：第一排第2、4个，第二排第1、3个，第三排第2个，第四排第3个。"),
    (1, on(P1.taken), "抽屉开了，拿走螺丝刀。"),
    (2, on(P2.fitted), "选中四个铁摇把，点箱子装上。"),
    (2, on(P2.open), "每个摇把拉动的门闩不同，转的次数不同，拉动的也不同。一个一个试，记下哪几根会动。"),
    (3, on(P3.solved), "电从左上角进来。转动线块，让每一排都接到右边的灯。"),
    (4, off(P4.locked), "灯笼、灯笼、月亮、日头。"),
    (5, on(P5.solved), "壹肆壹：按1、4、1。"),
    (8, on(P8.cricketTaken), "选中青菜，点石缝前的空地。蛐蛐跳完再抓它。"),
    (8, on(P8.centipedeTaken), "选中火筷子，再点蜈蚣。"),
    (9, on(P9.brewDone), "先用曼陀罗籽点它的位置，再把灯芯草、夜交藤、朱砂、酸枣仁和它拖进锅里。别放盐。"),
    (9, on(P9.potionDone), "把蜈蚣和白酒都用在锅上。"),
    (10, on(P10.baffleRemoved), "选中木梳，点挡板。"),
    (10, off(P10.pending), "拖动整行或整列。每一排都要拼成：青、黄、黄、青。"),
    (11, on(P11.spinDone), "日牌放太阳槽，月牌放月牙槽。"),
    (11, on(P11.posterRead), "轮盘停了，点旁边的画轴读告示。"),
    (12, off(P12.pending), "两只蟾蜍，一只蝎子。每个转盘的顺序是：蛇、蝎、蜈蚣、壁虎、蟾蜍。"),
    (13, on(P13.wayOpen), "照剪纸敲：第一排 0 1 2 2 0，第二排 0 0 0 1 2，第三排 1 0 0 3 0。一共十二下。"),
]
for k, (number, cond, caption) in enumerate(PUZZLE_TIPS, 1):
    ch.put("MiniGameTipsData", k, miniGameIndex=number, tipsImageIndex=k, switch=cond)


# ---------------------------------------------------------------- the scripted scenes' groups
OLD = "老妇人"
ch.soft_group(P6.group("rite"),
              [(OLD, "灯母在上——"), (OLD, "丁亥年七月十五，灯坳引灯。"), (OLD, "灯母送来的，灯母领回去。")])
ch.soft_group(P6.group("sister"), [("女孩", "……哥？"), (OLD, "别回头。"), ("女孩", "哥，我怕。")])
ch.soft_group(P6.group("call"),
              [(ME, "小禾！"), (OLD, "提灯走，莫回头。"), (OLD, "灯一灭，就回不来了。")])
ch.soft_group(P6.group("boy"),
              [("男孩", "这盏灯……是我的吗？"), (OLD, "是你的。很多年前，就是你的。"), (OLD, "盖灯。")])
ch.soft_group(P6.group("dream"),
              [(ME, "（又是这个梦。）"), (ME, "（一间点着蜡烛的屋子，一盏白灯笼。每次都是。）")])
ch.soft_group(P6.group("waking"),
              [(ME, "（……是我的屋子。灯坳，赵家老屋。）"), (ME, "（小禾不见的第七天，我回来了。）"),
                   (ME, "（屋里黑透了。先把灯点上。）")])
ch.soft_group(P7.group("phone"), [(ME, "……"), (ME, "（手机在响。）"), (ME, "（我……在哪儿？）")])
ch.soft_group(P7.group("call"),
              [(ME, "（是我的屋子。天还没亮透。）"), (ME, "喂？"), ("电话", "……（喘气声）……"),
                   ("电话", "提灯走，莫回头……"), (ME, "小禾？小禾！你在哪儿？！"), ("电话", "（嘟——嘟——嘟——）")])
ch.soft_group(P7.group("morning"),
              [(ME, "（是梦吗？）"), (ME, "（可那张符还在我兜里。梳子也在。）"), (ME, "（天亮了。我得出去问个清楚。）")])
ch.soft_group(P15.group("radio"),
              [("收音机", "……沙……沙沙……"), ("收音机", "（喘气声）"), ("收音机", "哥。"), (ME, "小禾？！"),
                    ("收音机", "灯亮了。你也来引灯了？"), ("收音机", "别回头。")])



# ---------------------------------------------------------------- writing
def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--no-art", action="store_true")
    args = parser.parse_args()
    ch.write(args.assets)
    if not args.no_art:
        import chapter1_art
        chapter1_art.draw_all(args.assets, ch.art, ch.widths, STORY_TIPS, PUZZLE_TIPS)


if __name__ == "__main__":
    main()
