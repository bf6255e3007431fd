#!/usr/bin/env bash
# Whole-process figures of the game, each a median of several runs:
#   - the time from the process start to the first frame of the start menu, and the peak resident
#     memory on the start menu (headless, --scene StartScene, from --stats and /usr/bin/time -v);
#   - the CPU the game takes while idle on the start menu and with a dialog open, in a window
#     (SDL's offscreen video driver, real clock, paced as a window is), as cores = (user + system
#     time) / wall time over seven seconds once the start-up is over;
#   - the CPU time per frame (median) headless on the start menu, walking on a map, with a dialog
#     open and on puzzle 1.
#   bench/process.sh [WxH] [RUNS]     (default 1280x720, 5 runs)
# Pictures are rasterised into a fresh cache folder on the first run and read from it after, as
# a player's second start would; the "cold" start figure is that first run's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-1280x720}
runs=${2:-5}
lantern=${LANTERN_BIN:-$root/build/lantern}
[ -x "$lantern" ] || { echo "process: build/lantern is missing; run ./test first" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DIR="$root/build/mesa-shader-cache"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANTERN_CACHE_DIR="$work/cache"

field() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

echo "== start menu ($size, $runs runs)"
for i in $(seq "$runs"); do
  /usr/bin/time -v -o "$work/time$i" "$lantern" --headless --size "$size" --data-dir "$work/d$i" \
    --scene StartScene --frames 30 --stats "$work/start$i.json" >/dev/null 2>&1
  field "$work/start$i.json" 'd["msToFirstFrame"]["StartScene"]' >>"$work/first"
  awk '/Maximum resident/ {print $6}' "$work/time$i" >>"$work/peak"
done
echo "first frame, cold cache: $(head -1 "$work/first") ms"
echo "first frame, median:     $(median <"$work/first") ms"
echo "peak resident, median:   $(( $(median <"$work/peak" | cut -d. -f1) / 1024 )) MiB"

night="--switch 1=1 --switch 2=1 --switch 30=1 --switch 19=1 --switch 26=1 --skip-tutorial"
# The CPU of a windowed run from 5 s after its start to 12 s, past the start-up and its loading.
idle() {  # name, then the program's options
  local name=$1 tick a b
  shift
  tick=$(getconf CLK_TCK)
  # shellcheck disable=SC2068
  "$lantern" --windowed --size "$size" --data-dir "$work/idle-$name" $@ >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 7
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill -TERM "$pid"
  wait "$pid" || true
  echo "$name: $(awk -v a="$a" -v b="$b" -v t="$tick" 'BEGIN {printf "%.2f", (b - a) / t / 7}') cores"
}
echo "== idle in a window (cores from 5 s to 12 s after the start)"
idle start-menu --scene StartScene
idle dialog --map 3,0,0 $night --switch 133=0 --switch 89=0 --puzzle 1

echo "== CPU per frame, headless ($size)"
scene() {  # name, frames, then the program's options
  local name=$1 frames=$2
  shift 2
  # shellcheck disable=SC2068
  "$lantern" --headless --size "$size" --data-dir "$work/$name" --frames "$frames" \
    --stats "$work/$name.json" $@ >/dev/null 2>&1 || true
  echo "$name: frame $(field "$work/$name.json" 'd["frameCpuMs"]["median"]') ms," \
    "render submission $(field "$work/$name.json" 'd["renderCpuMs"]["median"]') ms"
}
scene start-menu 300 --scene StartScene
printf 'wait 3\nhold right\nwait 4\n' >"$work/walk.txt"
scene walking 600 $night --map 2 --script "$work/walk.txt"
scene dialog 400 --map 3,0,0 $night --switch 133=0 --switch 89=0 --puzzle 1
scene puzzle-1 400 $night --switch 133=1 --switch 89=1 --switch 51=1 --map 3,0,0 --puzzle 1
