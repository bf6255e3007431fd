#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs one of them for SECONDS, from a corpus seeded with real files:
#   tools/fuzz.sh nrbf|slot|store|table|template [SECONDS]   (default 30)
#   tools/fuzz.sh all [SECONDS]   builds every target, then runs them as many at once as there
#                                 are cores, and fails if any of them fails
# The corpus grows in build-fuzz/corpus/TARGET; a crashing input is written to
# build-fuzz/crashes/TARGET/ and the script exits non-zero. Such an input belongs in
# fuzz/regressions/TARGET/, which every run replays first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: tools/fuzz.sh TARGET [SECONDS]}
seconds=${2:-30}
build="$root/build-fuzz"
targets=(nrbf slot store table template)
case "$target" in all|nrbf|slot|store|table|template) ;; *)
    echo "tools/fuzz.sh: no fuzz target '$target' (nrbf, slot, store, table, template)" >&2
    exit 2 ;;
esac
# clang and its fuzzing runtime serve only here, so ./play and ./test do not install them.
missing=()
for p in clang-14 libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ -z "${LANTERN_FUZZ_BUILT:-}" ]; then
    CXX=${LANTERN_FUZZ_CXX:-clang++-14} CC=${LANTERN_FUZZ_CC:-clang-14} \
        cmake -S "$root" -B "$build" -G Ninja -DLANTERN_FUZZ=ON -DLANTERN_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    if [ "$target" = all ]; then
        cmake --build "$build" -j"${LANTERN_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
    else
        cmake --build "$build" -j"${LANTERN_FUZZ_JOBS:-4}" --target "fuzz_$target"
    fi
fi
if [ "$target" = all ]; then
    printf '%s\n' "${targets[@]}" |
        LANTERN_FUZZ_BUILT=1 xargs -P "$(nproc)" -I{} "$0" {} "$seconds"
    exit
fi

corpus="$build/corpus/$target"
crashes="$build/crashes/$target"
mkdir -p "$corpus" "$crashes"
# Seeds: the files each reader meets in the game.
case "$target" in
    nrbf|slot) python3 - "$corpus/GameData0.txt" <<'PY'
# A save slot as the game writes it: the stream header, the record's JSON as one string, the end.
import sys
text = ('{"currentMapIndex":21,"itemList":[7,0,0],"itemTipsList":[7],"switchIntList":[1,160],'
        '"switchBoolList":[true,false],"playerPos":{"x":-33.47,"y":-1.04},"playerDir":1,'
        '"bgm":"Night","mapLightColor":{"r":0.5,"g":0.5,"b":0.6,"a":1.0},'
        '"playerLightColor":{"r":1.0,"g":0.9,"b":0.7,"a":1.0},"tipIndex":2,'
        '"miniGameTipsList":[1],"guideIndex":3,"UnableToUnlockAchievement7":false}').encode()
n, length = len(text), b''
while True:
    length += bytes([(n & 0x7F) | (0x80 if n > 0x7F else 0)])
    n >>= 7
    if not n: break
head = bytes([0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0])
open(sys.argv[1], 'wb').write(head + length + text + b'\x0b')
PY
        ;;
    store) printf '{"ints": {"SaveGame": 1, "Charter": 2}, "strings": {"SaveGameTime1": "2026/1/2 03:04:05"}}\n' \
        >"$corpus/prefs.json" ;;
    table)
        for f in "$root"/assets/Json/*.json; do cp "$f" "$corpus/shipped-$(basename "$f")"; done
        for f in "$root"/tests/flow/fixtures/Json/*.json; do
            cp "$f" "$corpus/fixture-$(basename "$f")"
        done ;;
    template) find "$root/assets/Prefabs" -name '*.json' -size -64k -exec cp --backup=numbered {} "$corpus/" \; ;;
esac
regressions="$root/fuzz/regressions/$target"
if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    "$build/fuzz_$target" "$regressions"/*
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/fuzz_$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$crashes/" -print_final_stats=1
