#!/usr/bin/env python3
"""Chapter 3's content tables, 《来路》, first half, built on the content library
(tools/content/lantern): below the dam at dawn, the abandoned silk mill that is 徐's depot, its
signal board and strongbox, the shift disc, the dyeing room and its loft, the van and the cold
store's current (assets/STORY.md, §7).

Run from anywhere: python3 tools/content/chapter3.py [--assets DIR] [--no-art]
It merges its records into DIR/Json/<table>.json (default: the repository's assets), then
chapter3_art.py draws the pictures the records name.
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
ch = Chapter(3, hero=ME)

# The puzzles' own switches, dialog groups and items, as their code fixes them.
P19, P20, P21, P22, P31, P32 = (puzzle(n) for n in (19, 20, 21, 22, 31, 32))

# Chapter 3's story switches, by name; the beats take theirs from the chapter's range.
S = ch.switches
S.name("fuseThere", 3901)  # the fuse lies in the gatehouse drawer
S.name("discKeyThere", 3902)  # the disc key hangs on its nail in 徐's office
S.name("vanLocked", 3903)  # 徐's van is locked
S.name("vanOpen", 3904)  # the van is open
S.name("vanKeyThere", 3905)  # the van key hangs on a beam in the loft
S.name("marblesThere", 3906)  # the marbles lie in the van's footwell
S.name("relayThere", 3907)  # the relay lies in the van's toolbox

Y = 0.08
# Lights of the mill from dawn to morning.
DAWN, DAWN_PLAYER = "8C92A0", "A08860"
YARD, INDOORS, DYE, LOFT, VAN = "B8B0A0", "8C8270", "7A4A40", "5A4634", "7C7868"
LAMP_LIGHT = dict(lightType="1,1,FFD890", lightIntensityGradient="0.8,1,1.2,0.4")

# ---------------------------------------------------------------- Stretch H: below the dam
# Map 60: the chapter panel and puzzle 18 both leave him here. The arrival turns on what waits
# to be done in the first half.
PENDING = [P21.discWaiting, P21.leversSet, P22.ringsWaiting, P22.loftShut, P31.mazeWaiting,
           P32.currentOff1, P32.currentOff2, S.fuseThere, S.discKeyThere, S.vanLocked,
           S.vanKeyThere, S.marblesThere, S.relayThere]
ARRIVAL = ch.beat(6001) \
    .step(changeSwitch=on(*PENDING), mapLightColor=DAWN, playerLightColor=DAWN_PLAYER,
          playBGM="来路") \
    .step(dialogGroup=6001) \
    .end(dialogGroup=6002)
ch.think(6001, "……水。好冷。", "我还活着。")
ch.think(6002, "天快亮了。我趴在水库坝底下的石滩上。", "闸门开着，水从头顶上泄下来。他们以为我沉下去了。")
ch.thing(6001, 8.5, 0.9, "sluice", 3.2, 2.6, floor=False, dialogGroup=6003)
ch.think(6003, "坝上一个人也没有。", "徐老板说过，天一亮，车在坝上等。车已经走了。")
ch.thing(6002, -2, Y, "tyre_tracks", 3.0, 0.4, dialogGroup=6004)
ch.think(6004, "泥里两道车辙，是新压的。往县道那头去了。")
ch.thing(6003, -8.5, Y, "road_sign", 1.4, 2.4, dialogGroup=6005)
ch.think(6005, "路牌：红星缫丝厂，前方五百米。", "这块牌子……我好像见过。")
ch.map(60, 26, Y, left=61, entries=[(-11.3, Y), (9.7, Y)], normal=[6001, 6002, 6003],
       autos=ARRIVAL.events, light=DAWN, player_light=DAWN_PLAYER, fog=True)

# Map 61, outside the mill gate: 徐's van by the wall.
VAN_KEY = 44
ch.once(6101, dialogGroup=6101)
ch.think(6101, "厂门口停着一辆白色面包车。车门上四个红字：有福货运。", "徐老板的车。")
ch.thing(6101, 8, Y, "van", 4.6, 2.4, icon=1, requireSwitch=[S.vanLocked], useItem=1,
         dialogGroup=6102, triggerDialogGroup=6103, lostItem=VAN_KEY,
         changeSwitch=sw(off(S.vanLocked), on(S.vanOpen)))
ch.think(6102, "车门锁着。", "从车窗看进去，副驾驶的脚垫上撒着几颗玻璃珠子。")
ch.think(6103, "钥匙一拧，车门开了。")
ch.thing_door(6102, 8, Y, place(68, -5, Y), kind="van_open", w=4.6, h=2.4,
              requireSwitch=[S.vanOpen])
ch.thing(6103, -6, 1.5, "mill_sign", 4.4, 0.9, floor=False, dialogGroup=6104)
ch.think(6104, "铁门上焊着五个字：红星缫丝厂。", "厂子早停了。门上的锁却是新的，没锁。")
ch.thing(6104, -6, Y, "mill_gate", 4.8, 3.0, icon=0)
ch.map(61, 36, Y, left=62, right=60, normal=[6104, 6103, 6101, 6102], autos=[6101, 6102],
       light=DAWN, player_light=DAWN_PLAYER, fog=True)

# ---------------------------------------------------------------- Stretch I: board and strongbox
# Map 62, the mill yard.
ch.once(6201, dialogGroup=6201)
ch.think(6201, "院里长满了草。草上压出一条路，一直通到后头的冷库。")
OPENED = ch.once(6210, when=[P32.solved], dialogGroup=6210)
ch.think(6210, "冷库的门，开了。", "冷气里，有一股纸灯笼烧过的味道。")
ch.thing_door(6201, -14, Y, place(63, -6, Y), kind="door_wood")
ch.thing(6202, -7, 1.3, "signal_board", 2.6, 1.6, icon=1, floor=False, miniGame=19)
ch.thing(6203, -10.5, 1.4, "bell", 0.8, 1.0, floor=False, dialogGroup=6203)
ch.think(6203, "下班铃。铃舌上缠着一截红布。")
ch.thing_door(6204, 2, Y, place(64, -6, Y), kind="door_office")
ch.thing(6205, 11, Y, "cold_door", 2.6, 3.0, requireSwitch=[P32.currentOff1], dialogGroup=6205)
ch.think(6205, "冷库的铁门。门上的电锁没电，打不开。", "门缝里往外冒冷气。里头有东西在嗡嗡地响。")
ch.thing(6206, 15, 1.0, "power_box", 1.4, 1.6, icon=1, floor=False, miniGame=32)
ch.thing(6207, 11, Y, "cold_door_ajar", 2.6, 3.0, requireSwitch=[P32.currentOn],
         dialogGroup=6207, **LAMP_LIGHT)
ch.think(6207, "冷库的门开了一条缝。里头亮着一盏灯。")
ch.map(62, 40, Y, left=65, right=61, normal=[6201, 6202, 6203, 6204, 6205, 6206, 6207],
       autos=[6201, 6202] + OPENED.events, light=YARD)

# Map 63, the gatehouse: the fuse, the signal chart (page 12) and the duty book.
# What the story needs found in the dark catches the light: a small warm light on it, as if the
# lamp's light lay on its edge (the content checker measures how it stands out, lit so).
CATCH = dict(lightType="3,0.6,FFD890")
ch.once(6301, dialogGroup=6301)
ch.think(6301, "门房。桌上一层灰，茶缸里的茶叶都干了。")
ch.thing(6301, 2, Y, "gate_desk", 2.4, 1.3, **CATCH, icon=1, requireSwitch=[S.fuseThere],
         dialogGroup=6302, getItem=P19.item("fuse"), changeSwitch=off(S.fuseThere))
ch.think(6302, "抽屉里有一根保险丝，拿纸包着。纸上写着：信号板。")
ch.thing(6305, 2, Y, "gate_desk", 2.4, 1.3, image=6301, icon=0, requireSwitch=[P19.solved])
ch.thing(6302, -2.5, 1.3, "signal_chart", 1.4, 1.0, floor=False, showPanel=12)
ch.thing(6303, 5.5, Y, "duty_book", 1.0, 1.2, dialogGroup=6303)
ch.think(6303, "值班本。最后一页：一九九八年六月，全厂停工。", "底下添了一行新字，墨还亮着：七月十六，到货。")
ch.thing_door(6304, -8, Y, place(62, -14, Y), kind="door_wood")
ch.map(63, 20, Y, entries=[(-6, Y), (6, Y)], normal=[6301, 6305, 6302, 6303, 6304],
       autos=[6301, 6302], light=INDOORS)

# Page 12, the signal chart: the pattern of puzzle 19.
ch.once(51201, dialogGroup=6320)
ch.think(6320, "墙上贴着一张发黄的卡片：交班信号。", "五排灯，一排十一盏。涂黄的是亮的，画圈的是灭的。")
ch.page(12, autos=[51201, 51202])

# The group puzzle 19 plays: the half photo, and the digits the blinking board shows.
ch.think(P19.group("solved"), "灯一盏一盏对上了。信号板底下的小抽屉\"啪\"地弹开。", "里头是半张照片。",
         "板子一明一暗地闪。暗下去的格子，拼出三个字：三，四，五。")

# Map 64, 徐's office: the strongbox (puzzle 20) and the disc key.
ch.once(6401, dialogGroup=6401)
ch.think(6401, "徐老板的办公室。墙角蹲着一个铁皮保险柜，锈得发红。")
BAG_SEEN = ch.once(6405, when=[P20.photoTaken], dialogGroup=6405)
ch.think(6405, "小禾的书包是空的。课本，笔盒，都不在了。", "徐老板把她的书包，和我的照片，锁在一起。")
ch.thing(6401, 4, Y, "strongbox", 1.6, 1.6, icon=1, miniGame=20)
ch.thing(6402, -2, 1.0, "disc_key", 0.5, 0.8, icon=1, floor=False,
         requireSwitch=[S.discKeyThere], dialogGroup=6402, getItem=P21.item("discKey"),
         changeSwitch=off(S.discKeyThere))
ch.think(6402, "墙上钉子挂着一把铜钥匙。牌子上写着：排班盘。")
ch.thing(6403, 0.5, Y, "office_desk", 2.6, 1.4, dialogGroup=6403)
ch.think(6403, "台历翻在七月。十五那天画了个红圈，旁边写着：引灯。")
ch.thing_door(6404, -8, Y, place(62, 2, Y), kind="door_office")
ch.map(64, 20, Y, entries=[(-6, Y), (6, Y)], normal=[6403, 6402, 6401, 6404],
       autos=[6401, 6402] + BAG_SEEN.events, light=INDOORS)

# The groups puzzle 20 plays.
ch.think(P20.group("rusted"), "锁眼锈死了，转不动。得先把锈化开。")
ch.think(P20.group("rustGone"), "油渗进去，锈一层一层化开了。底下是三个密码轮。")
ch.think(P20.group("photo"), "保险柜里有一只书包。小禾的书包。",
         "书包上压着半张照片：一个小男孩坐在面包车里，手里攥着一只红气球。",
         "我把信号板里那半张对上去。另一半，是个裹在襁褓里的婴儿。", "照片背面写着：丙寅年七月，男，四岁，送赵家。",
         "……这个男孩，是我。")

# ---------------------------------------------------------------- Stretch J: disc and dyeing room
# Map 65, the reeling workshop: the shift disc (puzzle 21) and the shift chart (page 13).
ch.once(6501, dialogGroup=6501)
ch.think(6501, "车间里一排一排的缫丝机，落满了灰。", "最里头的墙上，挂着一个大圆盘。")
SEATING = ch.once(6510, when=[P21.tableTaken], dialogGroup=6510)
ch.think(6510, "座次表。七月十六，到货会。", "徐，赵，周……上首空着一个位子，只写了两个字：灯主。",
         "到的是什么\"货\"？染坊那边，有人住过的样子。")
ch.thing(6501, -12, 1.4, "shift_disc", 2.2, 2.2, icon=1, floor=False, miniGame=21)
ch.thing(6502, 6, Y, "foreman_desk", 2.4, 1.4, showPanel=13)
for k, x in ((3, -3), (4, 12)):
    ch.thing(6500 + k, x, Y, "reeling_machine", 4.0, 1.9, image=6503, dialogGroup=6503)
ch.think(6503, "机器上还挂着半截生丝。", "小时候常听人说，城里缫丝厂招女工。去了的，没有一个回来过。")
ch.map(65, 40, Y, left=66, right=62, normal=[6503, 6504, 6501, 6502], autos=[6501, 6502],
       strips=[(-6, *SEATING.events)], light=INDOORS)

# Page 13, the shift chart: the plate upright and the four levers (the clue of puzzle 21).
ch.once(51301, done=P21.chartFound, dialogGroup=6520)
ch.think(6520, "工头桌上压着一张排班表，画的就是墙上那个圆盘。", "红星朝上。一号，二号，夜班；三号，中班；四号，早班。",
         "一个点是早班，两个点是中班，三个点是夜班。")
ch.page(13, autos=[51301, 51302])

ch.think(P21.group("opened"), "最后一根拨杆扳到位。圆盘\"咔嗒\"一声，从中间分开了。", "里头夹着一张折好的纸。")

# Map 66, the dyeing room: the paper rings (puzzle 22), the paper-cut (page 14), the loft.
ch.once(6601, dialogGroup=6601)
ch.think(6601, "染坊。几口大缸，缸里的水红得发黑。", "……只是染料。")
ch.thing(6601, -2, 1.2, "paper_rings", 2.2, 2.2, icon=1, floor=False, miniGame=22)
ch.thing(6602, -9, 1.8, "loft_hatch", 2.0, 1.4, floor=False, requireSwitch=[P22.loftShut],
         dialogGroup=6602)
ch.think(6602, "房梁上有个阁楼。梯子收在上头，够不着。", "拉梯子的绳子，连在那架纸环上。")
ch.thing_door(6603, -9, Y, place(67, -6, Y), **CATCH, kind="ladder", w=1.4, h=3.6,
              requireSwitch=[P22.ladderDown])
ch.thing(6604, 4.5, 1.3, "paper_cut", 1.2, 1.2, floor=False, showPanel=14)
ch.thing(6605, 9, 1.4, "silk_hanging", 3.4, 2.4, icon=0, floor=False)
for k, x in ((6, -5.5), (7, 7)):
    ch.thing(6600 + k, x, Y, "dye_vat", 2.0, 1.0, icon=0, image=6606)
ch.map(66, 30, Y, right=65, normal=[6605, 6606, 6607, 6601, 6602, 6603, 6604],
       autos=[6601, 6602], light=DYE)

# Page 14, the paper-cut: the rings as they must end.
ch.once(51401, dialogGroup=6620)
ch.think(6620, "墙上贴着一张剪纸，和架子上那几圈纸环是一套的。", "剪好了，就是这个样子。")
ch.page(14, autos=[51401, 51402])

ch.think(P22.group("solved"), "纸环对上了。绳子一松，阁楼的梯子\"哗啦\"放了下来。", "阁楼里亮着灯。")

# Map 67, the loft over the dyeing room.
ch.once(6701, dialogGroup=6701)
ch.think(6701, "阁楼矮得直不起腰。地上铺着几张草席。", "墙上一道一道的划痕，像是在数日子。")
ch.thing(6701, -1, Y, "mats", 3.2, 0.5, dialogGroup=6702)
ch.think(6702, "席子上落着一根红头绳。小禾扎辫子用的。", "她在这儿待过。就是这几天。")
ch.thing(6702, 3, 1.1, "van_key", 0.5, 0.7, icon=1, floor=False, requireSwitch=[S.vanKeyThere],
         dialogGroup=6703, getItem=VAN_KEY, changeSwitch=off(S.vanKeyThere))
ch.think(6703, "梁上挂着一串车钥匙。钥匙扣是个塑料小灯笼。")
ch.thing(6703, 6, 0.9, "tally_wall", 2.2, 1.4, floor=False, dialogGroup=6704)
ch.think(6704, "划痕旁边刻着字，一个一个的名字。我一个都不认识。", "最后一个刻得很浅：禾。")
ch.thing(6705, -4, 1.9, "loft_lamp", 0.6, 0.8, icon=0, floor=False, **LAMP_LIGHT)
ch.thing_door(6704, -8, Y, place(66, -9, Y), **CATCH, kind="ladder_top", w=1.4, h=1.6)
ch.map(67, 20, Y, entries=[(-6, Y), (6, Y)], normal=[6701, 6702, 6703, 6705, 6704],
       autos=[6701, 6702], light=LOFT, player_light=DAWN_PLAYER)

# ---------------------------------------------------------------- Stretch K: van and cold store
# Map 68, inside 徐's van: the marbles, the maze toy (puzzle 31) and the relay.
ch.once(6801, dialogGroup=6801)
ch.think(6801, "车里一股烟味。后排的座位拆掉了，铺着麻袋。")
REMEMBERED = ch.once(6805, when=[P31.holesFilled], dialogGroup=6805)
ch.think(6805, "这辆车，我坐过。", "那天车上还有一个孩子，一直在哭。")
ch.thing(6801, 1.5, Y, "marbles", 0.8, 0.4, icon=1, requireSwitch=[S.marblesThere],
         dialogGroup=6802, getItem=P31.item("marbles"), changeSwitch=off(S.marblesThere))
ch.think(6802, "脚垫底下滚出几颗玻璃珠。绿的，蓝的，里头有一道花。", "我认得这种珠子。我小时候，有一把。")
ch.thing(6802, 4, 1.3, "maze_toy", 1.2, 0.9, icon=1, floor=False, miniGame=31)
ch.thing(6803, -1.5, Y, "toolbox", 1.2, 0.7, icon=1,
         requireSwitch=[P31.holesFilled, S.relayThere], dialogGroup=6803,
         getItem=P32.item("blocks"), changeSwitch=off(S.relayThere))
ch.think(6803, "座位底下有个工具箱。里头一块继电器，跟院里配电箱上缺的那块一样。")
ch.thing(6804, 6.5, 1.4, "mirror_string", 0.8, 1.0, floor=False, dialogGroup=6804)
ch.think(6804, "后视镜上拴着一截红绳。像是拴过一只气球。")
ch.thing(6806, 1, 0.3, "van_seats", 9.0, 2.4, icon=0, floor=False)
ch.thing_door(6805, -7.5, Y, place(61, 8, Y), kind="van_door_inside", w=1.6, h=2.6)
ch.map(68, 20, Y, entries=[(-5, Y), (5, Y)], normal=[6806, 6801, 6803, 6802, 6804, 6805],
       autos=[6801, 6802] + REMEMBERED.events, light=VAN, player_light=DAWN_PLAYER)

# The groups puzzles 31 and 32 play.
ch.think(P31.group("noMarbles"), "一块铁皮迷宫板，四边各有一个洞。珠子都不在。")
ch.think(P31.group("allHoles"), "第四颗珠子也落进了洞里。", "我听见一个小孩在笑。", "……是我。四岁的我，趴在这个座位上，玩这块板子。")
ch.think(P32.group("noBlocks"), "配电箱里缺了一块继电器。冷库的电，就断在这儿。")
ch.think(P32.group("blocksAppear"), "继电器插上了。四块接线块\"咔\"地弹了出来，全乱了。")
ch.think(P32.group("lampsLit"), "四盏灯都亮了。", "冷库的电锁\"嗡\"地响了一声。")

# ---------------------------------------------------------------- items
SIGNAL_BOARD, STRONGBOX, SHIFT_DISC, VAN, MAZE, POWER_BOX = 6202, 6401, 6501, 6101, 6802, 6206
for number, name, tips, targets in [
        (P19.item("fuse"), "保险丝", "纸包上写着：信号板。", [SIGNAL_BOARD]),
        (P19.item("prize"), "半张照片", "一个襁褓里的婴儿，躺在车座上。照片是撕开的。", [STRONGBOX]),
        (P20.item("photo"), "照片", "一个四岁的男孩，攥着红气球；身边是个吃奶的婴儿。背面：丙寅年七月，男，四岁，送赵家。", []),
        (P21.item("discKey"), "排班盘钥匙", "铜钥匙，牌子上写着：排班盘。", [SHIFT_DISC]),
        (P21.item("seatingTable"), "座次表", "七月十六，到货会。徐，赵，周……上首一个位子，只写着\"灯主\"。", []),
        (VAN_KEY, "车钥匙", "钥匙扣是个塑料小灯笼。", [VAN]),
        (P31.item("marbles"), "玻璃珠", "绿的，蓝的，里头有一道花。我小时候有一把。", [MAZE]),
        (P32.item("blocks"), "继电器", "配电箱上缺的那一块。", [POWER_BOX])]:
    ch.item(number, name, tips, targets)

# ---------------------------------------------------------------- hints
# Story hints follow chapter 2's rows.
STORY_TIPS = [
    (on(P19.solved), "去门房拿保险丝，照墙上的交班信号，点亮院里的信号板。"),
    (on(P20.photoTaken), "用第一章的油化开办公室保险柜上的锈。密码，信号板上暗下去的格子写着。"),
    (on(P21.chartFound), "车间工头的桌上，压着一张排班表。"),
    (on(P21.tableTaken), "拿办公室墙上的排班盘钥匙，照排班表扳好车间墙上的圆盘。"),
    (on(P22.solved), "去染坊，照墙上的剪纸转好架子上的纸环。"),
    (on(S.vanOpen), "上阁楼看看。梁上挂着车钥匙。"),
    (on(P31.holesFilled), "打开厂门口的面包车，把脚垫下的玻璃珠放进迷宫板。"),
    (on(P32.solved), "用车里工具箱的继电器，修好冷库旁边的配电箱。"),
]
FIRST_STORY_TIP = 31
for k, (cond, caption) in enumerate(STORY_TIPS, FIRST_STORY_TIP):
    ch.put("TipsData", k, tipsImageIndex=k, switch=cond)
PUZZLE_TIPS = [
    (19, on(P19.solved), "照门房墙上的交班信号，把涂黄的格子点亮，其余的灭掉。"),
    (20, on(P20.rustOff), "先选中第一章的那瓶油，点锁上的锈。"),
    (20, on(P20.opened), "点开密码轮，转成信号板闪出来的三个数：三，四，五。"),
    (21, on(P21.chartFound), "先去车间工头的桌上，看排班表。"),
    (21, on(P21.solved), "点圆盘把红星转到正上方；从上面起顺时针：三个点，三个点，两个点，一个点。"),
    (22, on(P22.solved), "拖着纸环绕圆心转，点木条挪动底下那排纸片，摆成墙上剪纸的样子。"),
    (31, on(P31.marblesIn), "先选中玻璃珠，点迷宫板。"),
    (31, on(P31.holesFilled), "点哪边，珠子往哪边滚，碰到墙才停。四个洞，各落一颗。"),
    (32, on(P32.blocksShown), "先选中继电器，点配电箱。"),
    (32, on(P32.solved), "把四块接线块推回最左一列自己那一格，字要正；转盘能带着块转向。"),
]
FIRST_PUZZLE_TIP = 26
for k, (number, cond, caption) in enumerate(PUZZLE_TIPS, FIRST_PUZZLE_TIP):
    ch.put("MiniGameTipsData", k, miniGameIndex=number, tipsImageIndex=k, switch=cond)


# ---------------------------------------------------------------- writing
def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--no-art", action="store_true")
    args = parser.parse_args()
    ch.write(args.assets)
    if not args.no_art:
        import chapter3_art
        usable = {int(i) for i, r in ch.records["MapEventData"].items() if r["btnIconIndex"] != "0"}
        chapter3_art.draw_all(args.assets, ch.art, usable, ch.widths, FIRST_STORY_TIP, STORY_TIPS,
                              FIRST_PUZZLE_TIP, PUZZLE_TIPS)


if __name__ == "__main__":
    main()
