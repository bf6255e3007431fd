"""Named switches. Each chapter keeps a table of the switches it uses by name, the puzzles'
fixed switches among them (taken from the puzzles' facts), and hands out the running and done
switches of its beats from a range of its own, so that no two beats share one by accident."""

# Where each chapter's beats take their switches from when none is given. Chapter 1 was
# numbered by hand (its beats name their switches); the fixed switches of the puzzles lie
# below 3000 and are never handed out.
BEAT_RANGES = {
    1: range(13, 90),
    2: range(3000, 3500),
    3: range(3500, 4000),
    4: range(4000, 4500),
    5: range(4500, 5000),
}


class Switches:
    """name -> number for one chapter, with the allocator of its beat switches."""

    def __init__(self, chapter, fixed=()):
        self.chapter = chapter
        self.names = {}
        self.taken = set(fixed)
        self._free = iter(BEAT_RANGES[chapter])

    def name(self, name, number):
        """Gives a switch a name; the same name twice must mean the same switch."""
        assert self.names.get(name, number) == number, (name, number)
        self.names[name] = number
        self.taken.add(number)
        return number

    def new(self, name=None):
        """The next free switch of the chapter's beat range."""
        for number in self._free:
            if number not in self.taken:
                self.taken.add(number)
                if name:
                    self.names[name] = number
                return number
        raise RuntimeError("chapter %d has used up its beat switches" % self.chapter)

    def __getitem__(self, name):
        return self.names[name]

    def __getattr__(self, name):
        """A named switch: switches.lampLit."""
        names = self.__dict__.get("names", {})
        if name in names:
            return names[name]
        raise AttributeError("no switch named %r" % name)

    def use(self, number):
        """Marks a switch written by number as taken, so that no beat is handed it."""
        self.taken.add(number)
        return number
