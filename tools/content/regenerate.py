#!/usr/bin/env python3
"""Runs every chapter's generator (tools/content/chapterN.py) into a scratch copy of the assets
folder and compares what they write with what is committed. A table record or a picture that
differs is named, and the exit code is 1: a hand edit of a generated record would otherwise be
undone, unnoticed, by the next run of its generator.

python3 tools/content/regenerate.py [--assets DIR] [--keep SCRATCH]
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def generators():
    found = glob.glob(os.path.join(HERE, "chapter*.py"))
    return sorted((p for p in found if not p.endswith("_art.py")),
                  key=lambda p: int("".join(c for c in os.path.basename(p) if c.isdigit()) or 0))


def compare_table(name, committed_path, generated_path, out):
    with open(committed_path, encoding="utf-8") as f:
        committed = json.load(f)
    with open(generated_path, encoding="utf-8") as f:
        generated = json.load(f)
    faults = 0
    for index, record in generated.items():
        if index not in committed:
            out.append("%s record %s: generated but not committed" % (name, index))
            faults += 1
        elif committed[index] != record:
            keys = [k for k in record if committed[index].get(k) != record[k]]
            keys += [k for k in committed[index] if k not in record]
            for k in keys:
                out.append("%s record %s: \"%s\" is %s committed, %s generated" % (
                    name, index, k, json.dumps(committed[index].get(k), ensure_ascii=False),
                    json.dumps(record.get(k), ensure_ascii=False)))
            faults += 1
    return faults


def compare(assets, scratch, out):
    faults = 0
    for path in sorted(glob.glob(os.path.join(scratch, "Json", "*.json"))):
        name = os.path.basename(path)
        faults += compare_table("Json/" + name, os.path.join(assets, "Json", name), path, out)
    for folder, _, files in sorted(os.walk(os.path.join(scratch, "SpriteAtlas"))):
        for file in sorted(files):
            generated = os.path.join(folder, file)
            rel = os.path.relpath(generated, scratch)
            committed = os.path.join(assets, rel)
            if not os.path.exists(committed):
                out.append("%s: generated but not committed" % rel)
                faults += 1
                continue
            with open(committed, "rb") as a, open(generated, "rb") as b:
                if a.read() != b.read():
                    out.append("%s: differs from what its generator draws" % rel)
                    faults += 1
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--keep", help="generate into this folder and leave it there")
    args = parser.parse_args()
    scratch = args.keep or tempfile.mkdtemp(prefix="lantern-regenerate-")
    try:
        os.makedirs(scratch, exist_ok=True)
        shutil.copytree(os.path.join(args.assets, "Json"), os.path.join(scratch, "Json"),
                        dirs_exist_ok=True)
        for generator in generators():
            run = subprocess.run([sys.executable, generator, "--assets", scratch],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print("%s failed:\n%s" % (os.path.relpath(generator, ROOT), run.stderr))
                return 1
        out = []
        faults = compare(args.assets, scratch, out)
        for line in out:
            print(line)
        print("regenerate: %d generators, %d differences from %s" % (
            len(generators()), faults, args.assets))
        return 1 if faults else 0
    finally:
        if not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
