"""What each written puzzle fixes, read from the file beside its code
(src/minigames/MiniGameN.facts.json), which the content checker embeds too. A puzzle not written
yet has no file and so no facts."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
FOLDER = os.path.join(ROOT, "src", "minigames")


class Facts:
    """One puzzle's facts: named switches, groups and items, and what it does with them."""

    def __init__(self, number, data):
        self.number = number
        self.data = data
        self.switches = data.get("switches", {})
        self.groups = data.get("groups", {})
        self.items = data.get("items", {})

    def switch(self, name):
        return self.switches[name]

    def group(self, name):
        return self.groups[name]

    def item(self, name):
        return self.items[name]

    def reads(self):
        return [self.switches[n] for n in self.data.get("reads", [])]

    def sets(self):
        return [self.switches[n] for n in self.data.get("sets", [])]

    def __getattr__(self, name):
        """A switch by its name: puzzle(1).code."""
        switches = self.__dict__.get("switches", {})
        if name in switches:
            return switches[name]
        raise AttributeError("puzzle %s has no switch %r" % (self.__dict__.get("number"), name))


_cache = {}


def puzzle(number):
    """The facts of puzzle `number`; KeyError when it is not written yet."""
    if number not in _cache:
        path = os.path.join(FOLDER, "MiniGame%d.facts.json" % number)
        if not os.path.exists(path):
            raise KeyError("puzzle %d has no facts (src/minigames/MiniGame%d.facts.json)"
                           % (number, number))
        with open(path, encoding="utf-8") as f:
            _cache[number] = Facts(number, json.load(f))
    return _cache[number]


def written():
    """The numbers of the puzzles that have facts."""
    out = []
    for name in os.listdir(FOLDER):
        if name.startswith("MiniGame") and name.endswith(".facts.json"):
            out.append(int(name[len("MiniGame"):-len(".facts.json")]))
    return sorted(out)
