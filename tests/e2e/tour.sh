#!/usr/bin/env bash
# A picture tour of chapters 1 and 2 for a person to look through: one screenshot of every map
# (at the time of day it is visited, first-visit remarks already heard) and of every puzzle (with
# the switches and items it needs to be played), headless.
#   tests/e2e/tour.sh [OUT_DIR] [WxH]     (default: tour/ and 1280x720)
# Needs build/lantern (./test or ./play builds it). Runs several pictures at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/tour}
size=${2:-1280x720}
lantern=$root/build/lantern
[ -x "$lantern" ] || { echo "tour: build/lantern is missing; run ./test first" >&2; exit 1; }
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export MESA_SHADER_CACHE_DIR="$root/build/mesa-shader-cache"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

sw() { for s in "$@"; do printf -- '--switch %s ' "$s"; done; }
# The first night in the house: the story's pending switches as the start of play sets them.
night1="$(sw 1=1 30=1 19=1 26=1 1138=1 51=1 207=1 224=1 213=1 31=1 32=1 34=1 35=1 39=1 41=1 \
  42=1 52=1 54=1 56=1 57=1 62=1 65=1 70=1 71=1 36=1 37=1)"
lamp="$(sw 2=1 32=0 33=1)"
cellar="$(sw 134=1 40=1 4=1 71=0 45=1 48=1)"
day="$(sw 160=1 50=1 63=1 35=0 72=1 58=1 59=1 61=1 73=1)"
night2="$(sw 300=1 332=1 21=1 1035=1 63=0 127=1 22=1 74=1 64=1 66=1 60=1)"
# Chapter 2: the banquet under way (arrived, the shed and the curtain seen, serving), the tables
# served and the errand given, and the rain after the kettle.
banquet="$(sw 1=1 3000=1 3001=1 3003=1 3006=1 774=1 748=1 749=1 460=1 733=1 452=1 762=1 3402=1 \
  3404=1 3405=1 3406=1 3408=1 3409=1 3410=1)"
served="$(sw 1200=1 2026=1 461=1 462=1 463=1 748=0 749=0 460=0 3402=0 3406=0 3407=1 1151=1 403=1 \
  3004=1 3005=1 3007=1 3008=1 3009=1)"
rain="$(sw 2019=1 404=1 409=1 3409=0 3410=0 3411=1 3010=1 3011=1 3012=1 3013=1 3014=1 1151=0)"

# name|options
shots=(
  "map01-room-dark|$night1 --map 1,-8,0"
  "map01-room-lit|$night1 $lamp --map 1,-2,0"
  "map02-hall|$night1 $lamp --map 2"
  "map03-xiaohe-room|$night1 $lamp --map 3,0,0"
  "map04-yard|$night1 $lamp --map 4,0,0"
  "map05-grandfather|$night1 $lamp --map 5,0,0"
  "map13-cellar|$night1 $lamp $cellar --map 13,0,-0.26"
  "map14-tunnel|$night1 $lamp $cellar $(sw 46=1) --map 14,-8,-0.26"
  "map15-cave|$night1 $lamp $cellar $(sw 47=1) --map 15,0,-0.26"
  "map20-street-day|$night1 $lamp $cellar $day --map 20,-26,-1.04"
  "map21-threshing-ground|$night1 $lamp $cellar $day --map 21"
  "map22-xu-house|$night1 $lamp $cellar $day --map 22"
  "map23-ancestral-hall|$night1 $lamp $cellar $day --map 23"
  "map24-pond-day|$night1 $lamp $cellar $day --map 24"
  "map25-mountain-path|$night1 $lamp $cellar $day --map 25"
  "map26-shrine|$night1 $lamp $cellar $day $night2 --map 26"
  "map27-inner-room|$night1 $lamp $cellar $day --map 27,0,-1.04"
  "map28-back-room|$night1 $lamp $cellar $day $night2 --map 28,0,-1.04"
  "map20-street-night|$night1 $lamp $cellar $day $night2 --map 20,-26,-1.04"
  "map24-pond-night|$night1 $lamp $cellar $day $night2 --map 24"
  "map30-stage|$banquet $(sw 1200=1) --map 30,2,-1.1"
  "map31-kitchen-shed|$banquet $(sw 1200=1 477=1 3004=1) --map 31,0,-1.1"
  "map32-lane|$banquet $served --map 32"
  "map33-yard|$banquet $served --map 33,-4,-1.1"
  "map34-home-kitchen|$banquet $served --map 34,-2,-1.1"
  "map35-grandfather-chair|$banquet $served --map 35,-2,-1.1"
  "map35-grandfather-gone|$banquet $served $rain $(sw 411=1 3411=0) --map 35,-2,-1.1"
  "map36-back-path|$banquet $served $rain --map 36"
  "map41-back-hall|$banquet $served $rain --map 41,4,-1.1"
  "map42-chamber|$banquet $served $rain $(sw 473=1 479=1 2027=1 452=0 3015=1) --map 42,-6,0"
  "puzzle16-dish-serving|$banquet $(sw 502=1) --item 33 --map 30,8,-1.1 --puzzle 16"
  "puzzle25-carp-lantern|$banquet $(sw 1200=1 477=1) --map 31,3,-1.1 --puzzle 25"
  "puzzle17-stove-kettle|$banquet $served --item 23 --item 24 --map 34,1,-1.1 --puzzle 17"
  "puzzle24-carved-door|$banquet $served $rain --item 31 --map 41,10,-1.1 --puzzle 24"
  "puzzle18-scroll|$banquet $served $rain $(sw 473=1 479=1 2027=1 452=0 3015=1) --map 42,16,0 --puzzle 18"
  "puzzle01-treasure-box|$night1 $lamp $(sw 89=1) --map 3,0,0 --puzzle 1"
  "puzzle02-bolted-chest|$night1 $lamp $cellar $(sw 53=1) --item 8 --map 13,0,-0.26 --puzzle 2"
  "puzzle03-wire-board|$night1 $lamp --map 4,0,0 --puzzle 3"
  "puzzle04-gate-lock|$night1 $lamp $cellar $day $night2 --map 25 --puzzle 4"
  "puzzle05-keypad|$night1 $lamp $cellar $day $night2 $(sw 647=1) --map 26 --puzzle 5"
  "puzzle06-opening|--frames-override 900"
  "puzzle07-caught|$night1 $lamp $cellar --map 15,0,-0.26 --puzzle 7"
  "puzzle08-stone-heap-night|$night1 $lamp $cellar $day $night2 --item 10 --item 21 --map 24 --puzzle 8"
  "puzzle09-cooking-pot|$night1 $lamp $cellar $day --item 14 --item 22 --item 27 --map 22 --puzzle 9"
  "puzzle10-grass-tiles|$night1 $lamp $cellar $day $(sw 1195=1) --item 41 --map 21 --puzzle 10"
  "puzzle11-wheel|$night1 $lamp $cellar $day --item 20 --item 18 --map 23 --puzzle 11"
  "puzzle12-padlock|$night1 $lamp $cellar $day $(sw 336=1 15=1) --map 27,0,-1.04 --puzzle 12"
  "puzzle13-fish-gate|$night1 $lamp $cellar $day $(sw 337=1) --map 23 --puzzle 13"
  "puzzle28-radio-tuner|--map 26 --puzzle 28 --item 49"
  "puzzle29-starry-sky|--map 26 --puzzle 29 --switch 1166=1"
  "puzzle14-fade|$night1 $lamp $cellar $day $night2 --map 28,0,-1.04 --puzzle 14"
  "puzzle15-radio|$night1 $lamp $cellar $day $night2 --map 28,0,-1.04 --puzzle 15"
  "puzzle18-sokoban|$(sw 1158=1) --map 30 --puzzle 18"
  "puzzle18-sokoban-last-board|$(sw 1158=1 1159=1 1160=1) --map 30 --puzzle 18"
  "puzzle19-light-board|--item 36 --puzzle 19"
  "puzzle19-light-board-solved|$(sw 707=1) --puzzle 19"
  "puzzle20-strongbox|--item 39 --puzzle 20"
  "puzzle20-strongbox-open|$(sw 707=1 708=1 710=1) --puzzle 20"
  "puzzle21-shift-disc|$(sw 726=1) --item 42 --map 26 --puzzle 21"
  "puzzle22-paper-rings|--map 26 --puzzle 22"
  "puzzle31-marble-maze|$(sw 1025=1) --map 26 --puzzle 31"
  "puzzle32-turntable|$(sw 1030=1) --map 26 --puzzle 32"
  "puzzle26-numbered-wheel|$(sw 2000=1 1171=1) --puzzle 26"
  "puzzle27-radio-cabinet|$(sw 902=1) --puzzle 27"
  "puzzle27-radio-cabinet-open|$(sw 902=1 903=1) --puzzle 27"
  "puzzle23-truck-yard|--map 26 --puzzle 23"
  "puzzle30-constellation|$(sw 931=1) --map 26 --puzzle 30"
)

shoot() {
  local name=${1%%|*} options=${1#*|} frames=300
  if [[ $options == --frames-override* ]]; then
    # A new game from the logo: the opening scene a while after the start menu.
    frames=${options#--frames-override }
    options="--script $scratch/new-game.txt"
  fi
  # shellcheck disable=SC2086
  if "$lantern" --headless --size "$size" --frames "$frames" --data-dir "$scratch/$name" \
      --screenshot "$out/$name.png" $options >"$scratch/$name.log" 2>&1 || [ -f "$out/$name.png" ]; then
    echo "tour: $out/$name.png"
  else
    echo "tour: $name failed, see its log:" >&2
    tail -5 "$scratch/$name.log" >&2
    return 1
  fi
}
export -f shoot
export lantern size out scratch
printf 'wait 12.5\ntap-object LoadCompletePanel/StartGameBtn\nwait 60\n' >"$scratch/new-game.txt"
printf '%s\n' "${shots[@]}" | xargs -P "$(nproc)" -I{} bash -c 'shoot "$@"' _ {}
echo "tour: ${#shots[@]} pictures in $out"
