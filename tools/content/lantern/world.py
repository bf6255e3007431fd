"""A chapter's content: maps, the objects on them and on close-up pages, dialog groups, automatic
events and the beats that string them together.

Numbering (the same in every chapter): dialog line = group * 100 + position (group -1: line
90001); map object = map * 100 + k; object on page p = 50000 + p * 100 + k; automatic events of a
map = map * 100 + k, of a page = its objects' range.
"""
from .facts import puzzle, written
from .switches import Switches
from .tables import Tables, on, point, sw, text

# From the player's middle to his soles: objects standing on the floor put their middle at
# floor + half their height (the art is drawn to those sizes).
FLOOR_OFFSET = 1.15


def stand(y, height):
    return round(y - FLOOR_OFFSET + height / 2, 2)


def switch_numbers(value):
    """The switch numbers in a requireSwitch list or a changeSwitch text."""
    if isinstance(value, (list, tuple, range)):
        return [int(v) for v in value]
    out = []
    for pair in text(value).split("|"):
        if pair:
            out.append(int(pair.split(",")[0]))
    return out


class Chapter(Tables):
    """The records of one chapter, with its named switches, the pictures its objects want and the
    widths of its backgrounds."""

    def __init__(self, number, hero):
        super().__init__()
        self.number = number
        self.hero = hero
        # The puzzles' switches are the code's: no beat may be handed one.
        self.switches = Switches(number, fixed=(n for p in written() for n in
                                                puzzle(p).switches.values()))
        self.widths = {}  # background picture -> (width in world units, the player's y)
        self.art = {}  # map-object picture -> (kind, width, height) in world units

    def put(self, table, index, **fields):
        for key in ("requireSwitch", "changeSwitch"):
            if key in fields:
                for n in switch_numbers(fields[key]):
                    self.switches.use(n)
        super().put(table, index, **fields)

    # ------------------------------------------------------------ dialog
    def group(self, number, lines, **fields):
        """A dialog group; each line is (speaker, text) or (speaker, text, voice clip)."""
        ids = []
        for k, line in enumerate(lines, 1):
            lid = 90000 + k if number == -1 else number * 100 + k
            self.put("DialogData", lid, name=line[0], text=line[1],
                     audio=line[2] if len(line) > 2 else "")
            ids.append(lid)
        self.put("DialogGroupData", number, dialogGroup=ids, **fields)

    def think(self, number, *thoughts, **fields):
        """A group of the hero's inner thoughts, written in full-width brackets."""
        self.group(number, [(self.hero, "（%s）" % t) for t in thoughts], **fields)

    def soft_group(self, number, lines):
        """A group that another author (a scripted scene) may have written already."""
        self.group(number, lines)
        self.soften("DialogGroupData", [number])
        self.soften("DialogData", [number * 100 + k for k in range(1, len(lines) + 1)])

    # ------------------------------------------------------------ automatic events and beats
    def auto(self, index, **fields):
        self.put("AutoEventData", index, **fields)

    def stop(self, index, *guard):
        """An empty event that ends the map's list while its switches are on."""
        self.auto(index, isEmpty=1, requireSwitch=list(guard))

    def beat(self, first, when=(), running=None, done=None):
        return Beat(self, first, when, running, done)

    def once(self, index, when=(), done=None, **fields):
        """A beat of one event that plays until its done switch is on: the event and its stop."""
        return self.beat(index, when, done=done).end(**fields)

    # ------------------------------------------------------------ maps and objects
    def obj(self, index, x, y, icon=2, image=None, **fields):
        self.put("MapEventData", index, imageIndex=image or index, pos=point(x, y),
                 btnIconIndex=icon, **fields)

    def door(self, index, x, y, target, **fields):
        self.obj(index, x, y, icon=3, switchMap=target, **fields)

    def thing(self, index, x, y, kind, w, h, icon=2, floor=True, **fields):
        """An object drawn as `kind`, w x h world units; on the floor line y unless floor=False
        (then y is its middle)."""
        self.art[fields.get("image") or index] = (kind, w, h)
        self.obj(index, x, stand(y, h) if floor else y, icon=icon, **fields)

    def thing_door(self, index, x, y, target, kind="door", w=1.6, h=2.9, **fields):
        self.art[index] = (kind, w, h)
        self.door(index, x, stand(y, h), target, **fields)

    def map(self, m, width, y, image=None, left=0, right=0, entries=None, normal=(), autos=(),
            strips=(), left_limit="", right_limit="", light="", player_light="000000", fog=False):
        """A map `width` world units wide whose floor line is y. entries are where the player
        arrives from the left and from the right (by default 1.7 units inside each edge); strips
        are (x, automatic events...) run when the player walks over x."""
        image = image or m
        self.widths[image] = (width, y)
        half = width / 2 - 1.7
        entries = entries or [(-half + 0.0, y), (half, y)]
        self.put("MapData", m, mapImageIndex=image, leftMap=left or "", rightMap=right or "",
                 normalEvent=list(normal), autoEvent=list(autos),
                 touchAutoEvent="|".join(",".join(text(v) for v in s) for s in strips),
                 playerPos="|".join(point(a, b) for a, b in entries), playerScale=1,
                 mapLeftLimit=left_limit, mapRightLimit=right_limit, mapLightColor=light,
                 playerLightColor=player_light, hasFog=1 if fog else "")

    def page(self, p, image=None, autos=(), normal=(), exits=()):
        self.put("PageData", p, imageIndex=image or p, autoEvent=list(autos),
                 normalEvent=list(normal), exitAutoEvent=list(exits))

    def item(self, number, name, tips, targets, description=None):
        self.put("ItemData", number, name=name, description=description or name, tips=tips,
                 targetIndex=list(targets))


class Beat:
    """A stretch of automatic events numbered from `first` on. The first event waits for the
    `when` switches and turns the running switch on; every later one waits for the running
    switch; the end turns the done switch on and stops the list from then on. Switches not
    given are handed out from the chapter's beat range."""

    def __init__(self, chapter, first, when, running, done):
        self.chapter = chapter
        self.next = first
        self.when = list(when)
        self.running = running
        self.done = done
        self.events = []

    def _event(self, guard, change, fields):
        changes = fields.pop("changeSwitch", "")
        if change is not None and change not in switch_numbers(changes):
            changes = sw(changes, on(change))
        if guard:
            fields["requireSwitch"] = guard
        if changes:
            fields["changeSwitch"] = changes
        self.chapter.auto(self.next, **fields)
        self.events.append(self.next)
        self.next += 1

    def step(self, **fields):
        if not self.events:
            if self.running is None:
                self.running = self.chapter.switches.new()
            self._event(self.when, self.running, fields)
        else:
            self._event([self.running], None, fields)
        return self

    def end(self, stop=True, **fields):
        if self.done is None:
            self.done = self.chapter.switches.new()
        guard = [self.running] if self.events else self.when
        self._event(guard, self.done, fields)
        if stop:
            self.chapter.stop(self.next, self.done)
            self.events.append(self.next)
            self.next += 1
        return self
