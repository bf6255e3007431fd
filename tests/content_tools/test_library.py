"""The content library's beat builder: how it numbers and wires a beat's events, and which
switches it hands out."""
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))

from lantern.facts import puzzle  # noqa: E402
from lantern.switches import BEAT_RANGES  # noqa: E402
from lantern.world import Chapter  # noqa: E402


class BeatTest(unittest.TestCase):
    def events(self, ch):
        return {int(k): {f: v for f, v in r.items() if v}
                for k, r in ch.records["AutoEventData"].items()}

    def test_a_beat_runs_on_its_running_switch_and_stops_on_its_done_switch(self):
        ch = Chapter(2, hero="崇明")
        beat = ch.beat(3001, when=[5], running=3400, done=3401) \
            .step(dialogGroup=7) \
            .step(changeSwitch="9,1") \
            .end(dialogGroup=8)
        self.assertEqual(beat.events, [3001, 3002, 3003, 3004])
        self.assertEqual(self.events(ch), {
            3001: {"requireSwitch": "5", "changeSwitch": "3400,0", "dialogGroup": "7"},
            3002: {"requireSwitch": "3400", "changeSwitch": "9,1"},
            3003: {"requireSwitch": "3400", "changeSwitch": "3401,0", "dialogGroup": "8"},
            3004: {"isEmpty": "1", "requireSwitch": "3401"},
        })

    def test_once_is_one_event_and_its_stop(self):
        ch = Chapter(2, hero="崇明")
        ch.once(3010, when=[5, 6], done=3402, changeSwitch="9,1", dialogGroup=7)
        self.assertEqual(self.events(ch), {
            3010: {"requireSwitch": "5|6", "changeSwitch": "9,1|3402,0", "dialogGroup": "7"},
            3011: {"isEmpty": "1", "requireSwitch": "3402"},
        })

    def test_switches_not_given_come_from_the_chapter_range_past_those_in_use(self):
        ch = Chapter(2, hero="崇明")
        first = BEAT_RANGES[2][0]
        ch.auto(3020, requireSwitch=[first])
        beat = ch.beat(3030).step(dialogGroup=7).end()
        self.assertEqual((beat.running, beat.done), (first + 1, first + 2))

    def test_a_puzzle_switch_is_never_handed_out(self):
        # Chapter 1's range holds switches of puzzles 1, 2, 4 and 5 (19, 26, 51, 53, 76, 89).
        ch = Chapter(1, hero="崇明")
        fixed = {n for p in range(1, 16) for n in puzzle(p).switches.values()}
        handed = [ch.switches.new() for _ in range(40)]
        self.assertEqual(len(set(handed)), 40)
        self.assertFalse(fixed & set(handed), sorted(fixed & set(handed)))

if __name__ == "__main__":
    unittest.main()
