"""The regenerate-and-compare check: it passes over the committed assets, and names the table and
record of a hand edit and the picture that was drawn over."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "content", "regenerate.py")


def run(assets):
    return subprocess.run([sys.executable, CHECK, "--assets", assets], capture_output=True,
                          text=True)


class RegenerateTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lantern-regenerate-test-")
        self.fresh()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def fresh(self):
        """A scratch copy of the committed tables and pictures."""
        self.assets = os.path.join(self.dir, "assets")
        shutil.rmtree(self.assets, ignore_errors=True)
        for folder in ("Json", "SpriteAtlas"):
            shutil.copytree(os.path.join(ROOT, "assets", folder),
                            os.path.join(self.assets, folder))

    def edit_table(self, name, change):
        path = os.path.join(self.assets, "Json", name + ".json")
        with open(path, encoding="utf-8") as f:
            records = json.load(f)
        change(records)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(records, f, ensure_ascii=False)

    def test_the_committed_assets_are_what_the_generators_write(self):
        result = run(self.assets)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn(" 0 differences", result.stdout)

    def test_faults_are_named_by_file_and_record(self):
        cases = [
            ("a changed field", "DialogData",
             lambda r: r["100101"].update(text="改过的话"),
             'Json/DialogData.json record 100101: "text" is "改过的话" committed'),
            ("a removed record", "MapEventData", lambda r: r.pop("101"),
             "Json/MapEventData.json record 101: generated but not committed"),
        ]
        for what, table, change, message in cases:
            with self.subTest(what):
                self.fresh()
                self.edit_table(table, change)
                result = run(self.assets)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(message, result.stdout)

    def test_records_no_generator_writes_are_left_alone(self):
        self.edit_table("DialogData", lambda r: r.update(
            {"999901": {"name": "", "text": "别人写的", "npcImg": "", "audio": ""}}))
        result = run(self.assets)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_picture_drawn_over_is_named(self):
        path = os.path.join(self.assets, "SpriteAtlas", "MapEvent", "101.svg")
        with open(path, "a", encoding="utf-8") as f:
            f.write("<!-- touched up -->\n")
        result = run(self.assets)
        self.assertEqual(result.returncode, 1)
        self.assertIn("SpriteAtlas/MapEvent/101.svg: differs from what its generator draws",
                      result.stdout)


if __name__ == "__main__":
    unittest.main()
