"""The nine content tables: their keys in order, the value forms, and how a chapter's records are
merged into the committed tables of an assets folder."""
import json
import os

KEYS = {
    "MapData": ["mapImageIndex", "leftMap", "rightMap", "switch", "normalEvent", "autoEvent",
                "touchAutoEvent", "playerPos", "playerScale", "mapLeftLimit", "mapRightLimit",
                "mapLightColor", "playerLightColor", "playerLightOuterRadius", "hasFog"],
    "MapEventData": ["imageIndex", "pos", "btnIconIndex", "dialogGroup", "triggerDialogGroup",
                     "useItem", "switchMap", "showPanel", "getItem", "lostItem", "requireSwitch",
                     "changeSwitch", "fadeIn", "fadeOut", "stopBGM", "playBGM",
                     "startLightTwinkle", "lightRadiusGradient", "lightIntensityGradient",
                     "lightType", "anim", "scenery", "miniGame", "person"],
    "DialogData": ["name", "text", "npcImg", "audio"],
    "DialogGroupData": ["dialogGroup", "options", "closeOption1", "closeOption2", "closeOption3",
                        "autoEvent", "pos", "audio", "isEnforce"],
    "AutoEventData": ["isEmpty", "playerWalk", "dialogGroup", "cameraMove", "getItem", "lostItem",
                      "waitTime", "requireSwitch", "changeSwitch", "mapEventMove", "switchMap",
                      "mapLightColor", "playerLightColor", "enemyState", "stopBGM", "playBGM",
                      "miniGame"],
    "ItemData": ["name", "description", "tips", "targetIndex"],
    "PageData": ["imageIndex", "autoEvent", "normalEvent", "exitAutoEvent"],
    "TipsData": ["tipsImageIndex", "switch"],
    "MiniGameTipsData": ["miniGameIndex", "tipsImageIndex", "switch"],
}


def text(v):
    """A value as the tables write it: None empty, True "1", a list joined by "|", a float
    without trailing zeros (two decimals at most)."""
    if v is None:
        return ""
    if isinstance(v, bool):
        return "1" if v else ""
    if isinstance(v, (list, tuple, range)):
        return "|".join(str(x) for x in v)
    if isinstance(v, float):
        return ("%.2f" % v).rstrip("0").rstrip(".")
    return str(v)


def on(*numbers):
    """Switch changes (or a condition) turning each switch on: "n,0|m,0"."""
    return "|".join("%d,0" % n for n in numbers)


def off(*numbers):
    """Switch changes (or a condition) turning each switch off: "n,1|m,1"."""
    return "|".join("%d,1" % n for n in numbers)


def sw(*parts):
    """Switch pairs joined in order, leaving out the empty parts."""
    return "|".join(p for p in parts if p)


def point(x, y):
    return "%s,%s" % (text(x), text(y))


def place(m, x, y):
    """A map change: map m, the player at x, y."""
    return "%d,%s,%s" % (m, text(x), text(y))


class Tables:
    """The records of one generator, table by table, in the order they were written."""

    def __init__(self):
        self.records = {name: {} for name in KEYS}
        # Records another author may already have written: added only where the table lacks them.
        self.soft = {name: set() for name in KEYS}

    def put(self, table, index, **fields):
        rec = {k: "" for k in KEYS[table]}
        for k, v in fields.items():
            assert k in rec, (table, k)
            rec[k] = text(v)
        assert str(index) not in self.records[table], (table, index)
        self.records[table][str(index)] = rec

    def amend(self, table, index, **fields):
        """Changes fields of a record already put, keeping its place."""
        rec = self.records[table][str(index)]
        for k, v in fields.items():
            assert k in rec, (table, k)
            rec[k] = text(v)

    def get(self, table, index):
        return self.records[table].get(str(index))

    def soften(self, table, indices):
        self.soft[table].update(str(i) for i in indices)

    def write(self, assets):
        """Merges the records into assets/Json/<table>.json: records of other numbers (other
        chapters, other authors) keep their place, ours replace those of the same number."""
        for name, ours in self.records.items():
            path = os.path.join(assets, "Json", "%s.json" % name)
            merged = read_table(path)
            for index, record in ours.items():
                if index in self.soft[name] and index in merged:
                    continue
                merged[index] = record
            write_table(path, merged)


def read_table(path):
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write_table(path, records):
    """One record a line, so that a change shows as the records it touches."""
    lines = ["  %s: %s" % (json.dumps(k, ensure_ascii=False), json.dumps(v, ensure_ascii=False))
             for k, v in records.items()]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")
