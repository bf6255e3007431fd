#!/usr/bin/env bash
# Frame figures of the whole chapter-1 playthrough and of chapters 2 and 3 after it, headless: the CPU time per frame (update and
# render submission; median, 99th percentile, worst), the peak resident memory, and the time from
# the start of the process to the first frame of the start menu (with the logo, and straight into
# the start menu with --scene StartScene).
#   bench/playthrough.sh [WxH]      (default 1280x720; the software renderer draws every pixel,
#                                    so a full-size run takes a long while)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-1280x720}
lantern=${LANTERN_BIN:-$root/build/lantern}
[ -x "$lantern" ] || { echo "playthrough: build/lantern is missing; run ./test first" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DIR="$root/build/mesa-shader-cache"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # name, then the program's options; DATA=<name of an earlier run> goes on from its save
  local name=$1
  shift
  local start=$SECONDS
  "$lantern" --headless --size "$size" --data-dir "$work/${DATA:-$name}" --stats "$work/$name.json" "$@" \
    >"$work/$name.log" 2>&1 || { echo "playthrough: the $name run failed:" >&2; tail -5 "$work/$name.log" >&2; exit 1; }
  echo "== $name ($size, $((SECONDS - start)) s wall)"
  cat "$work/$name.json"
}

run start-menu-from-logo --frames 800 --script <(printf 'wait 12\nassert-scene StartScene\n')
run start-menu-direct --scene StartScene --frames 60
run chapter1 --frames 400000 --script "$root/tests/e2e/chapter1.script"
# Chapter 2 as a player reaches it, in its three runs (each quits, the next resumes the save).
for part in chapter2 chapter2_resume chapter2_home; do
  DATA=chapter1 run "$part" --frames 400000 --script "$root/tests/e2e/$part.script"
done
# Chapter 3's first half as a player reaches it, in its two runs after chapter 2's (the second
# needs 1280 x 720 or more: at a smaller size the paper rings' drags take hold of the wrong ring).
for part in chapter3 chapter3_resume; do
  DATA=chapter1 run "$part" --frames 400000 --script "$root/tests/e2e/$part.script"
done
