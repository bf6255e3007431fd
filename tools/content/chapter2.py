#!/usr/bin/env python3
"""Chapter 2's content tables, 《灯宴》, built on the content library (tools/content/lantern):
the banquet on the old stage, the kettle at home, the shrine's carved door and the chamber with
the scroll (assets/STORY.md, §6).

Run from anywhere: python3 tools/content/chapter2.py [--assets DIR] [--no-art]
It merges its records into DIR/Json/<table>.json (default: the repository's assets), then
chapter2_art.py draws the pictures the records name.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lantern.facts import puzzle  # noqa: E402
from lantern.tables import off, on, place, sw  # noqa: E402
from lantern.world import Chapter  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ME = "崇明"
ch = Chapter(2, hero=ME)

# The puzzles' own switches, dialog groups and items, as their code fixes them.
P16, P17, P18, P24, P25 = (puzzle(n) for n in (16, 17, 18, 24, 25))

# Chapter 2's story switches, by name; the beats take theirs from the chapter's range.
S = ch.switches
S.name("dishesWaiting", 3401)  # 刘婶 still holds the small dishes
S.name("serving", 3402)  # the small dishes are given: the tables are being served
S.name("liuWaitsForLook", 3403)  # 刘婶 waits for the head table's first look
S.name("carpIdle", 3404)  # the carp lantern hangs, not yet explained
S.name("lighterThere", 3405)  # 徐's lighter will lie under the head table
S.name("shedBarred", 3406)  # the shed's way out is barred until the tables are served
S.name("errandGiven", 3407)  # 刘婶 has sent him home for hot water
S.name("coalThere", 3408)  # the coal still lies in the yard
S.name("grandpaAlive", 3409)  # 爷爷 sits alive in his chair
S.name("pathBarred", 3410)  # the back path is barred until 爷爷's mirror is taken
S.name("mirrorTaken", 3411)  # 爷爷's mirror is taken

Y = -1.1
# Lights of the places of the night.
BANQUET, NIGHT2, NIGHT2_PLAYER = "6E5848", "262C3E", "A08860"
HOME, RAIN, RAIN_PLAYER = "4A4232", "2C3444", "A08860"
BACK_HALL, CHAMBER = "2E2420", "5A4634"
LANTERN_LIGHT = dict(lightType="1,1,FFC070", lightIntensityGradient="0.8,1,1.3,0.4")

ALL_SERVED = [P16.served0, P16.served1, P16.served2]

# ---------------------------------------------------------------- Stretch E: the banquet
# Map 30, the old stage. The chapter panel brings him here; the arrival turns on what waits to
# be done in the chapter.
PENDING = [P16.pending0, P16.pending1, P16.pending2, P17.kettleAtHome, P24.doorShut,
           P24.keyPending, S.dishesWaiting, S.liuWaitsForLook, S.carpIdle, S.lighterThere,
           S.shedBarred, S.coalThere, S.grandpaAlive, S.pathBarred]
ARRIVAL = ch.beat(3001) \
    .step(changeSwitch=on(*PENDING), mapLightColor=BANQUET, playBGM="灯宴") \
    .step(dialogGroup=3001) \
    .step(dialogGroup=3002) \
    .end(dialogGroup=3003)
ch.group(3001, [(ME, "（……锣鼓声。）", "锣鼓"),
                (ME, "（我站在村东头的老戏台底下。手里提着那盏白灯笼，灯亮着。）"),
                (ME, "（我是怎么到这儿来的？）")])
ch.group(3002, [("赵长庚", "引灯人到了。"), ("赵长庚", "各位乡亲，今年的引灯人，是我家崇明。"),
                (ME, "（是爹。满场的人都站起来，冲我笑。）"),
                ("赵长庚", "开席。子时一过，送灯母的孩子上路。")])
ch.group(3003, [("刘婶", "崇明，过来搭把手。"), ("刘婶", "引灯人要给三桌上菜，老规矩。菜在后头灶棚里。")])

ch.thing(3001, -16, 1.0, "curtain", 3.6, 3.4, floor=False, showPanel=11)
TABLE_BILL = dict(icon=1, floor=False, miniGame=16)
ch.thing(3002, -8, -1.25, "bill", 0.6, 0.55, requireSwitch=[P16.table2Shown, P16.pending0],
         changeSwitch=sw(on(P16.table0), off(P16.table1, P16.table2)), **TABLE_BILL)
ch.thing(3003, 0, -1.25, "bill", 0.6, 0.55, image=3002,
         requireSwitch=[P16.table2Shown, P16.pending1],
         changeSwitch=sw(on(P16.table1), off(P16.table0, P16.table2)), **TABLE_BILL)
ch.thing(3004, 8, -1.25, "bill", 0.6, 0.55, image=3002, requireSwitch=[S.serving, P16.pending2],
         changeSwitch=sw(on(P16.table2), off(P16.table0, P16.table1)), **TABLE_BILL)
ch.thing(3005, 11.6, Y, "head_guests", 1.4, 2.3, person=True, dialogGroup=3005)
ch.group(3005, [("徐老板", "这就是赵家那个大的？长这么高了。"), ("老周", "来，引灯人，先敬灯母一杯。"),
                (ME, "（老周。镇派出所的老周。他冲我举着杯子。）")])
for k, x, served in [(6, -8, P16.served0), (7, 0, P16.served1), (9, 8, P16.served2)]:
    ch.thing(3000 + k, x, -1.3, "dishes_served", 1.8, 0.45, icon=0, floor=False,
             image=3006, requireSwitch=[served])
ch.thing(3008, 9.8, Y, "lighter", 0.5, 0.3, icon=1, requireSwitch=[P16.served2, S.lighterThere],
         dialogGroup=3008, getItem=P17.item("lighter"), changeSwitch=off(S.lighterThere))
ch.think(3008, "桌子底下有个打火机。铁壳的，印着四个字：\"有福货运\"。", "徐老板的。他没找。")
for k, x in enumerate((-12, -4, 4, 12), 10):
    ch.thing(3000 + k, x, 2.9, "lantern_string", 3.2, 0.9, icon=0, floor=False, image=3010,
             **LANTERN_LIGHT)
SERVED = ch.once(3020, when=ALL_SERVED, dialogGroup=3012).events
ch.think(3012, "三桌都上齐了。刘婶在灶棚里喊我。")
ch.map(30, 44, Y, right=31, entries=[(-19, Y), (20.3, Y)],
       normal=[3001, 3002, 3003, 3004, 3005, 3006, 3007, 3009, 3008, 3010, 3011, 3012, 3013],
       autos=ARRIVAL.events, strips=[(14, *SERVED)], light=BANQUET, player_light=NIGHT2_PLAYER)

# Page 11, the stage curtain: the carp as the lantern must be posed (the clue of puzzle 25).
ch.once(51101, done=P25.curtainChanged, dialogGroup=3020)
ch.think(3020, "幕布上画着一条红鲤鱼，一节一节的，跟灶棚梁上那条鱼灯一样。", "一个影子从幕布后头晃了过去。",
         "再看，鱼身子弯了个样子：鱼头往上翘，第二节往头那边歪，第三节正，第四节往头那边歪，第五节正，第六节往头那边歪，尾巴翻了个面。")
ch.page(11, autos=[51101, 51102])

# Map 31, the kitchen shed behind the stage.
ch.once(3101, dialogGroup=3101)
ch.think(3101, "灶棚里热气腾腾。七八口大锅，全是给灯宴的。")
FISH = ch.once(3103, when=[P16.table2Shown, S.liuWaitsForLook], dialogGroup=3116,
               changeSwitch=sw(on(P25.usable), off(S.liuWaitsForLook, S.carpIdle)))
ch.group(3116, [("刘婶", "头桌要整鱼吧？"), ("刘婶", "整鱼在梁上那条鲤鱼灯的肚子里，热着呢。"),
                ("刘婶", "鱼灯要摆成戏台幕布上那条鱼的样子，肚子才开。这也是老规矩。")])
ERRAND = ch.once(3105, when=ALL_SERVED, dialogGroup=3117,
                 changeSwitch=sw(on(P17.kettleErrand, P17.waterAwaited, S.errandGiven),
                                 off(S.serving, S.shedBarred)))
ch.group(3117, [("刘婶", "开水不够了。"), ("刘婶", "你回家烧一壶来。你家灶上那把铜壶，烧得快。"),
                (ME, "（她把我往外推，压着嗓子说：）"), ("刘婶", "别回来了。往后山跑。"), (ME, "（……她说什么？）")])
ch.auto(3107, requireSwitch=[S.shedBarred], dialogGroup=3115)
ch.think(3115, "菜还没上齐。刘婶不会放我走的。")

ch.thing(3101, -4, Y, "liushen_apron", 1.2, 2.3, person=True, icon=1, requireSwitch=[S.dishesWaiting],
         dialogGroup=3110, getItem=P16.item("dish20"),
         changeSwitch=sw(off(S.dishesWaiting), on(S.serving)))
ch.group(3110, [("刘婶", "这是小碟，一碟算二十。"), ("刘婶", "整鱼一盘算五十。哪桌上多少，墙上菜牌写着，一分不能差。"),
                ("刘婶", "先上头桌。头桌的菜单压在桌角上。")])
ch.thing(3102, -4, Y, "liushen_apron", 1.2, 2.3, person=True, image=3101, requireSwitch=[S.serving],
         dialogGroup=3111)
ch.group(3111, [("刘婶", "照菜牌上。差一分，灯母都看得见。")])
ch.thing(3103, -4, Y, "liushen_apron", 1.2, 2.3, person=True, image=3101,
         requireSwitch=[S.errandGiven, P17.waterAwaited], dialogGroup=3112)
ch.group(3112, [("刘婶", "水烧开了，就提过来。")])
ch.thing(3104, -9, 0.6, "menu_board", 1.4, 1.8, floor=False, showPanel=10)
ch.thing(3105, 3, 0.3, "carp_lantern", 3.0, 1.2, floor=False, requireSwitch=[S.carpIdle],
         dialogGroup=3113)
ch.think(3113, "梁上吊着一条木头鲤鱼灯，一节一节的，能扳动。")
ch.thing(3106, 3, 0.3, "carp_lantern", 3.0, 1.2, image=3105, icon=1, floor=False,
         requireSwitch=[P25.usable], miniGame=25)
ch.thing(3107, 3, 0.3, "carp_lantern_open", 3.0, 1.2, icon=0, floor=False,
         requireSwitch=[P25.done], **LANTERN_LIGHT)
ch.thing(3108, 8, Y, "big_stove", 3.2, 1.6, dialogGroup=3114)
ch.think(3114, "水缸见底了。灶上的锅都在等开水。")
ch.map(31, 30, Y, left=30, right=32, normal=range(3101, 3109),
       autos=[3101, 3102] + FISH.events + ERRAND.events,
       strips=[(11.5, 3107)], right_limit="12,%d" % S.shedBarred, light=BANQUET,
       player_light=NIGHT2_PLAYER)

# Page 10, the menu board: the dish values and the three bills (the clue of puzzle 16).
ch.once(51001, dialogGroup=3120)
ch.think(3120, "灯宴菜牌。整鱼一盘五十，小碟一盘二十。", "一桌二百三，二桌一百八，头桌二百一。")
ch.page(10, autos=[51001, 51002])

# The groups puzzle 16 plays: no room for an eighth dish, and what is said at each table.
ch.think(P16.group("noRoom"), "桌上摆不下了。")
ch.group(P16.group("served0"), [("王伯", "今年刘家讨的那个，花了多少？"), ("村里人", "三万。还是徐老板给便宜的。"),
                                ("王伯", "嘘——引灯人在呢。"), (ME, "（他们说的……是人？）")])
ch.group(P16.group("served1"), [("老妇人", "赵家崇明，是丙寅年送来的吧？"),
                                ("老妇人", "那年一车送来两个。一个会走路了，一个还在吃奶。"),
                                (ME, "（丙寅年。一九八六。那年我四岁。）"), (ME, "（……两个？）")])
ch.group(P16.group("served2"), [("徐老板", "天一亮，车在水库坝上等。"), ("老周", "路上我都打过招呼了。"),
                                ("赵长庚", "吃菜，吃菜。"),
                                (ME, "（徐老板抬手点烟，打火机掉到了桌子底下。他没去捡。）")])
# The groups puzzle 25 plays.
ch.think(P25.group("fish"), "鱼眼是两颗黑漆珠子，直直地看着我。")
ch.think(P25.group("curtain"), "照幕布上那条鱼摆。")
ch.think(P25.group("solved"), "最后一节扳到位，鱼肚子\"咔\"地弹开了。", "里头是几盘整鱼，还冒着热气。")

# ---------------------------------------------------------------- Stretch F: the kettle
# Map 32, the lane home.
ch.once(3201, dialogGroup=3201)
ch.think(3201, "村道上一个人也没有。白灯笼一家一盏，全点着。")
ch.thing(3201, -6, Y, "shop_shut", 3.0, 2.6, dialogGroup=3202)
ch.think(3202, "刘婶的小卖部关着门。门上贴着红纸：灯宴，歇业。")
ch.thing(3202, 7, Y, "phone_booth_night", 1.3, 2.6, dialogGroup=3203)
ch.think(3203, "拿起听筒，没有声音。线从底下剪断了。")
ch.thing(3203, 0.5, Y, "door_lantern_142", 1.4, 2.6, dialogGroup=3204)
ch.think(3204, "这家门口的白灯笼上，也写着字：壹肆贰。", "……明年的？")
ch.map(32, 36, Y, left=31, right=33, normal=[3201, 3202, 3203], autos=[3201, 3202], light=NIGHT2,
       player_light=NIGHT2_PLAYER)

# Map 33, the 赵 yard on the banquet night.
ch.once(3301, dialogGroup=3301, playBGM="七月半")
ch.think(3301, "家里黑着。爹在戏台上，爷爷一个人在屋里。")
ch.auto(3303, requireSwitch=[P17.nightFalls], mapLightColor=RAIN, playerLightColor=RAIN_PLAYER)
ch.auto(3304, requireSwitch=[S.pathBarred], dialogGroup=3306)
ch.think(3306, "后山的路黑漆漆的。爷爷还在屋里，先把水烧上。")
ch.thing(3301, -11, Y, "well_night", 1.8, 1.3, icon=1, useItem=1, dialogGroup=3302,
         triggerDialogGroup=3303, lostItem=P17.item("emptyKettle"),
         getItem=P17.item("filledKettle"))
ch.think(3302, "井台上放着打水的桶。")
ch.think(3303, "打上一桶水，把壶灌满了。井水凉得扎手。")
ch.thing(3302, -1, Y, "coal_heap", 1.6, 0.8, icon=1, requireSwitch=[S.coalThere],
         dialogGroup=3304, getItem=P17.item("coal"), changeSwitch=off(S.coalThere))
ch.think(3304, "墙根下堆着煤块。拣了几块。")
ch.thing_door(3303, -6, Y, place(34, -8, Y), kind="door_side")
ch.thing_door(3304, 4, Y, place(35, -6, Y), kind="door_side")
ch.thing(3305, 11.5, Y, "back_gate", 1.8, 2.6, requireSwitch=[S.pathBarred], dialogGroup=3305)
ch.think(3305, "后门外是上山的小路。刘婶让我往后山跑。", "可爷爷还在屋里。先把水烧上。")
ch.thing(3306, 11.5, Y, "back_gate_open", 1.8, 2.6, icon=0, requireSwitch=[S.mirrorTaken])
ch.map(33, 32, Y, left=32, right=36, normal=range(3301, 3307), autos=[3301, 3302, 3303],
       strips=[(12.5, 3304)], right_limit="13,%d" % S.pathBarred, light=NIGHT2,
       player_light=NIGHT2_PLAYER)

# Map 34, the 赵 kitchen: the stove under the window.
ch.once(3401, dialogGroup=3401)
ch.think(3401, "灶屋。小时候爷爷在这儿给我们烤红薯。")
AFTER_KETTLE = ch.once(3403, when=[P17.kettleBoiled], dialogGroup=3402)
ch.think(3402, "爷爷屋里一点声音都没有。")
ch.thing(3401, 1, Y, "home_stove", 2.4, 1.6, icon=1, requireSwitch=[P17.kettleErrand],
         miniGame=17)
ch.thing(3402, 1, Y, "home_stove_cold", 2.4, 1.6, icon=0, requireSwitch=[P17.kettleBoiled])
ch.thing(3403, 1, 1.1, "kitchen_window", 1.8, 1.4, icon=0, floor=False)
ch.thing_door(3404, -10, Y, place(33, -6, Y), kind="door_side")
ch.map(34, 24, Y, entries=[(-8, Y), (8, Y)], normal=range(3401, 3405),
       autos=[3401, 3402] + AFTER_KETTLE.events, light=HOME, player_light=NIGHT2_PLAYER)

# Map 35, 爷爷's room.
DEATH = ch.beat(3501, when=[P17.grandpaInChair]) \
    .step(changeSwitch=off(S.grandpaAlive), mapLightColor=RAIN, playerLightColor=RAIN_PLAYER) \
    .end(dialogGroup=3502)
ch.auto(3504, requireSwitch=[DEATH.done], mapLightColor=RAIN, playerLightColor=RAIN_PLAYER)
ch.think(3502, "屋里静得出奇。")
ch.thing(3501, 2, Y, "grandpa_chair", 1.6, 2.0, person=True, requireSwitch=[S.grandpaAlive], dialogGroup=3501)
ch.group(3501, [(ME, "爷爷，我回来烧壶水。"), (ME, "（爷爷醒着，坐在藤椅上，眼睛一直盯着窗外的后山。）"),
                ("爷爷", "……啊……")])
ch.thing(3502, 2, Y, "grandpa_pointing", 1.6, 2.0, person=True, icon=1,
         requireSwitch=[P17.grandpaInChair, P17.pointsToShrine], dialogGroup=3503,
         getItem=P24.item("mirrorKey"),
         changeSwitch=sw(off(P17.pointsToShrine, S.pathBarred), on(S.mirrorTaken)))
ch.group(3503, [(ME, "爷爷？"), (ME, "（……手是凉的。）"), (ME, "（他的右手直直地指着窗外。那是灯母庙的方向。）"),
                (ME, "（左手攥着一面小铜镜。背面刻着十六个小格子。）"), (ME, "（我见过这样的格子。在庙里。）")])
ch.thing(3503, 2, Y, "grandpa_still", 1.6, 2.0, person=True, requireSwitch=[P17.grandpaInChair, S.mirrorTaken],
         dialogGroup=3504)
ch.think(3504, "我给爷爷合上了眼睛。", "等我回来，爷爷。")
ch.thing(3505, 5.5, 1.0, "window_rain", 1.8, 1.6, icon=0, floor=False)
ch.thing_door(3504, -8, Y, place(33, 4, Y), kind="door_side")
ch.map(35, 20, Y, entries=[(-6, Y), (6, Y)], normal=[3501, 3502, 3503, 3505, 3504],
       autos=DEATH.events + [3504], light=HOME, player_light=NIGHT2_PLAYER)

# The groups puzzle 17 plays: the slip of paper, the refusals and the figure in the glass.
ch.group(P17.group("paper"), [("字条", "水满，煤足，火旺，再坐壶。"), (ME, "（爷爷的字。中风以前写的。）")])
ch.think(P17.group("noCoal"), "灶膛里是空的。得先添煤。")
ch.think(P17.group("emptyKettle"), "壶是空的。院子里有井。")
ch.think(P17.group("coldStove"), "灶还是冷的。")
ch.think(P17.group("steam"), "水咕嘟咕嘟地响。窗玻璃上起了一层白雾。")
ch.think(P17.group("fogging"), "窗上又起雾了。擦一擦。")
ch.think(P17.group("firstFlicker"), "灯闪了一下。窗外好像站着个人。")
ch.think(P17.group("secondFlicker"), "又闪了一下。那个人，离窗户近了。")
ch.think(P17.group("thirdWipe"), "我又擦了一下玻璃——")
ch.think(P17.group("figure"), "是爷爷。", "他站在窗外的雨里，看着我。抬起手，指了指后山。",
         "壶叫了起来。再看，窗外什么也没有。")

# ---------------------------------------------------------------- Stretch G: the inner chamber
# Map 36, the path behind the house, in the rain.
PATH = ch.once(3601, dialogGroup=3601, mapLightColor=RAIN, playerLightColor=RAIN_PLAYER)
ch.auto(3603, requireSwitch=[PATH.done], mapLightColor=RAIN, playerLightColor=RAIN_PLAYER)
ch.think(3601, "下雨了。", "山下戏台的锣鼓停了。一串火把，正往这边上来。")
ch.thing(3601, 4, 0.2, "torches_far", 3.0, 1.0, floor=False, dialogGroup=3602)
ch.think(3602, "他们在找我。")
ch.thing(3602, -6, Y, "carved_stone", 1.2, 1.0, dialogGroup=3603)
ch.think(3603, "路边的石头上刻着一个\"守\"字，刻得很深。", "爷爷叫赵守根。他年轻时，常一个人往这山上跑。")
ch.map(36, 36, Y, left=33, right=41, normal=[3601, 3602], autos=PATH.events + [3603], light=RAIN,
       player_light=RAIN_PLAYER, fog=True)

# Map 41, the shrine's back hall: the carved door of the inner chamber.
ch.once(4101, dialogGroup=4101)
ch.think(4101, "灯母庙的后殿。小时候，大人从不让我们进来。")
ch.thing(4102, -3, 0.2, "lanterns_new", 3.0, 1.4, floor=False, dialogGroup=4102, **LANTERN_LIGHT)
ch.think(4102, "这些灯笼都是新的，还没写编号。")
ch.thing(4101, 10, Y, "carved_door", 2.2, 3.2, icon=1, requireSwitch=[P24.doorShut], miniGame=24)
ch.thing(4103, 3.5, 0.3, "society_board", 1.6, 1.4, floor=False, dialogGroup=4103)
ch.think(4103, "墙上钉着一块木牌：引灯会。", "底下一排名字。头一个，是赵长庚。")
ch.map(41, 30, Y, left=36, normal=[4102, 4103, 4101], autos=[4101, 4102], light=BACK_HALL,
       player_light=RAIN_PLAYER)

# The groups puzzle 24 plays.
ch.think(P24.group("door"), "门上嵌着十六块木格，刻的是一间点着蜡烛的屋子。", "左右是反的，像是镜子里照出来的。")
ch.think(P24.group("noKey"), "木格卡死了。正中间有个圆槽，像是要嵌什么东西。")
ch.think(P24.group("lit"), "最后一块推到位。门里头，两根蜡烛自己亮了。", "这间屋子……我梦见过。")

# Map 42, the inner chamber. Once the closing story of the scroll has begun, the stop at the end
# of the list keeps the exit of puzzle 18 and a resumed chapter-end save from playing anything.
Y42 = 0
CHAMBER_SEEN = ch.once(4201, when=[P24.chamberOpen], dialogGroup=4201)
ch.stop(4203, P18.closingStarted)
ch.think(4201, "就是梦里那间屋子。两根蜡烛，一张草席。", "小禾在这儿待过。")
SCROLL = ch.beat(4210, when=[P24.chamberOpen]) \
    .step(dialogGroup=4204) \
    .end(miniGame=18)
ch.think(4204, "最里头的墙上挂着一幅长卷，画的是灯坳。", "发大水的灯坳。")
ch.thing(4201, -6, Y42, "burnt_lantern", 1.0, 1.3, dialogGroup=4202)
ch.think(4202, "一盏烧得只剩骨架的灯笼。残纸上还能认出一个\"禾\"字。")
ch.thing(4202, 2, Y42, "straw_mat", 3.0, 0.5, dialogGroup=4203)
ch.think(4203, "草席上压着一只红雨靴。小禾的。")
for k, x in ((3, -12), (5, 8)):
    ch.thing(4200 + k, x, Y42, "candle_stand", 0.6, 1.6, icon=0, image=4203,
             requireSwitch=[P24.chamberLit], **LANTERN_LIGHT)
ch.thing(4204, 16, 1.2, "scroll", 2.6, 3.6, icon=1, floor=False, requireSwitch=[SCROLL.done],
         miniGame=18)
ch.map(42, 48, Y42, entries=[(-21.26, Y42), (21.26, Y42)],
       normal=[4201, 4202, 4203, 4205, 4204], autos=CHAMBER_SEEN.events + [4203],
       strips=[(13.5, *SCROLL.events)], light=CHAMBER, player_light=NIGHT2_PLAYER)

# The groups puzzle 18 plays: the legend of the scroll, the two boards and the catch.
ch.think(P18.group("storyStart"), "画卷一格一格的，像小人书。", "头一格：大水漫过山坳。房子，牛，人，都泡在水里。",
         "第二格：山顶垂下一根丝。一只大蜘蛛，八条腿挑着八盏灯。")
ch.think(P18.group("storyMiddle"), "蜘蛛把村子从水里吊了起来。", "第三格：村里人跪着，把孩子一个一个举上去。",
         "孩子提着灯，走进了蜘蛛的嘴里。")
ch.think(P18.group("firstBoard"), "蜘蛛的喉咙里，一格一格。灯笼要推到亮着的地方去。")
ch.think(P18.group("secondBoard"), "再往里，是蜘蛛的肚子。")
ch.group(P18.group("closing"), [(ME, "（最后一格是空的，只写着一行小字：丁亥年，壹肆壹。）"), ("赵长庚", "崇明。"),
                                (ME, "（爹站在门口。后头是许婆，徐老板，一屋子的火把。）"),
                                ("赵长庚", "引灯人，是不许进内室的。"), ("许婆", "灯母要一个。来了两个，也好。"),
                                (ME, "（有人从背后蒙住了我的头。）"), (ME, "（雨很大。我听见水库的闸门在响。）")])

# ---------------------------------------------------------------- items
WELL, STOVE, CARVED_DOOR = 3301, 3401, 4101
TABLES = [3002, 3003, 3004]
for number, name, tips, targets in [
        (P16.item("dish20"), "小碟菜", "一碟二十。菜牌上写着。", TABLES),
        (P25.item("wholeFish"), "整鱼", "一盘五十。", TABLES),
        (P17.item("lighter"), "打火机", "铁壳的，印着\"有福货运\"。徐老板的。", [STOVE]),
        (P17.item("emptyKettle"), "空水壶", "壶是空的。院里有井。", [WELL]),
        (P17.item("filledKettle"), "一壶井水", "灌满了。", [STOVE]),
        (P17.item("coal"), "煤块", "灶里要先添煤。", [STOVE]),
        (P24.item("mirrorKey"), "铜镜", "背面刻着十六个小格子，和庙后殿那扇雕花门上的一样。", [CARVED_DOOR])]:
    ch.item(number, name, tips, targets)

# ---------------------------------------------------------------- hints
# Story hints follow chapter 1's nineteen rows.
STORY_TIPS = [
    (on(S.serving), "去戏台后头的灶棚，找刘婶拿菜。"),
    (on(P16.table2Shown), "先去头桌，看看要上什么菜。"),
    (on(P25.usable), "头桌要整鱼。回灶棚问问刘婶。"),
    (on(P25.curtainChanged), "鱼灯要摆成戏台幕布上那条鱼的样子。去看看幕布。"),
    (on(P25.done), "照幕布，扳好灶棚梁上的鲤鱼灯。"),
    (on(*ALL_SERVED), "照菜牌，给三桌把菜上齐。"),
    (on(S.errandGiven), "回灶棚，刘婶在喊你。"),
    (on(P17.kettleBoiled), "回家烧水：井水灌满水壶，墙根的煤添进灶里，用头桌底下捡的打火机点着。"),
    (on(S.mirrorTaken), "去爷爷屋里看看。"),
    (on(P24.opened), "上后山，用爷爷的铜镜打开庙后殿的雕花门。"),
    (on(P18.closingStarted), "看看内室墙上的画卷。"),
]
FIRST_STORY_TIP = 20
for k, (cond, caption) in enumerate(STORY_TIPS, FIRST_STORY_TIP):
    ch.put("TipsData", k, tipsImageIndex=k, switch=cond)
PUZZLE_TIPS = [
    (16, on(P16.table2Shown), "先上头桌：点头桌角上的红菜单。"),
    (16, on(*ALL_SERVED), "整鱼五十，小碟二十。一桌二百三：三鱼四碟；二桌一百八：两鱼四碟；头桌二百一：三鱼三碟。"),
    (25, on(P25.curtainChanged), "先去戏台，看看幕布上的鲤鱼。"),
    (25, on(P25.done), "照幕布摆：鱼头往上翘，第二节往头那边歪，第三节摆正，第四节往头那边歪，第五节摆正，第六节往头那边歪，尾巴翻过去。"),
    (17, on(P17.kettleBoiled), "先拿水壶去井边灌满；再添煤，用打火机点着，最后坐上水壶。起雾就擦窗。"),
    (24, on(P24.solved), "选中铜镜点门。把木格推回原处：门上的画，是镜子里照出来的，左右反着。"),
    (18, on(P18.firstBoardDone), "把灯笼推到亮着的格子上。推错了可以退一步，或者重来。"),
    (18, on(P18.secondBoardDone), "先想好哪盏灯先走，别把灯推进墙角。"),
]
FIRST_PUZZLE_TIP = 18
for k, (number, cond, caption) in enumerate(PUZZLE_TIPS, FIRST_PUZZLE_TIP):
    ch.put("MiniGameTipsData", k, miniGameIndex=number, tipsImageIndex=k, switch=cond)


# Puzzle 16 shows the first of its tables whose switch is on and never clears them: whatever
# opens it must turn exactly one on and the other two off.
TABLE_SWITCHES = {P16.table0, P16.table1, P16.table2}
for table in ("MapEventData", "AutoEventData"):
    for index, record in ch.records[table].items():
        if record["miniGame"] == str(P16.number):
            pairs = dict(p.split(",") for p in record["changeSwitch"].split("|") if p)
            states = {n: pairs.get(str(n)) for n in TABLE_SWITCHES}
            assert sorted(states.values(), key=str) == ["0", "1", "1"], (table, index, states)


# ---------------------------------------------------------------- writing
def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--no-art", action="store_true")
    args = parser.parse_args()
    ch.write(args.assets)
    if not args.no_art:
        import chapter2_art
        usable = {int(i) for i, r in ch.records["MapEventData"].items() if r["btnIconIndex"] != "0"}
        chapter2_art.draw_all(args.assets, ch.art, usable, ch.widths, FIRST_STORY_TIP, STORY_TIPS,
                              FIRST_PUZZLE_TIP, PUZZLE_TIPS)


if __name__ == "__main__":
    main()
