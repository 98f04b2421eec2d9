#!/usr/bin/env bash
# Packs folders of sample files with cratewright-cli and encodes the same files with the flac
# tool (-5), and reports wall-clock times (minimum and median of several runs), their ratios,
# peak memory and the median CPU time (/usr/bin/time). Compared on each corpus:
#   pack --jobs 1          one worker
#   pack                   one worker per core
#   flac -5 sequential     one flac process over all files
#   flac -5 parallel       one flac process per core at once (xargs -P), files dealt out in batches
# Corpora, made by sox:
#   long   COUNT stereo 24-bit 44.1 kHz files of DURATION s (tones, noise and mixes)
#   hits   HITS short mono 16-bit 44.1 kHz drum-like hits (0.1 to 0.5 s)
#   one    one stereo 24-bit file of MEMORY_DURATION s (one flac process can use one core only)
#   mixed  that file and the hits together
#   memory one stereo 24-bit file of MEMORY_DURATION s, and one of a fifth of that, packed
#          with --jobs 1, to show that peak memory does not grow with the length of a file
#
# Usage: bench/pack-vs-flac.sh [BUILD_DIR]      (default: build)
# Environment:
#   COUNT            long files (default 40)
#   DURATION         seconds per long file (default 10)
#   HITS             drum hits (default 400)
#   MEMORY_DURATION  seconds of the memory file (default 300)
#   RUNS             runs of each command (default 3)
#   KEEP             set to 1 to keep the work folder
set -euo pipefail
# Times are read back with a decimal point whatever the user's locale.
export LC_ALL=C

build=${1:-build}
cli=$(realpath "$build/bin/cratewright-cli")
count=${COUNT:-40}
duration=${DURATION:-10}
hits=${HITS:-400}
memory_duration=${MEMORY_DURATION:-300}
runs=${RUNS:-3}
cores=$(nproc)

for tool in sox flac xargs /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "pack-vs-flac: $tool is missing" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "pack-vs-flac: no $cli; build the cratewright-cli target first" >&2; exit 1; }
"$cli" pack --help >/dev/null 2>&1 || { echo "pack-vs-flac: $cli has no pack command" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/pack-vs-flac.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
    echo "work folder: $work"
else
    trap 'rm -rf "$work"' EXIT
fi
# The program's data folder (log, plug-in catalogue) lives in the work folder, not the user's.
export XDG_DATA_HOME=$work/data

make_long() {
    local folder=$1
    mkdir -p "$folder"
    for ((i = 0; i < count; i++)); do
        local low=$((110 + 7 * i))
        local high=$((low * 3 / 2))
        local channels
        # One synth effect per channel: tones, noise, or a tone and noise, at varied levels.
        case $((i % 4)) in
            0) channels=(sine "$low" sine "$high") ;;
            1) channels=(pinknoise whitenoise) ;;
            2) channels=(sine "$low" pinknoise) ;;
            *) channels=(square "$low" brownnoise) ;;
        esac
        sox -V1 -n -r 44100 -c 2 -b 24 "$(printf '%s/take%03d.wav' "$folder" "$i")" \
            synth "$duration" "${channels[@]}" tremolo 3 40 vol "0.$((3 + i % 6))"
    done
}

make_hits() {
    local folder=$1
    mkdir -p "$folder"
    for ((i = 0; i < hits; i++)); do
        local length=0.$((1 + i % 5))
        local name
        name=$(printf '%s/hit%03d.wav' "$folder" "$i")
        # Kicks (a falling sine), snares (noise and a tone) and hats (filtered noise), decaying.
        case $((i % 3)) in
            0) sox -V1 -n -r 44100 -c 1 -b 16 "$name" synth "$length" sine $((150 - i % 40)):40 \
                   fade q 0.002 "$length" "$length" vol 0.9 ;;
            1) sox -V1 -n -r 44100 -c 1 -b 16 "$name" synth "$length" whitenoise synth sine mix \
                   $((180 + i % 60)) fade q 0.001 "$length" "$length" vol 0.6 ;;
            *) sox -V1 -n -r 44100 -c 1 -b 16 "$name" synth "$length" whitenoise highpass 7000 \
                   fade q 0.001 "$length" "$length" vol 0.5 ;;
        esac
    done
}

# measure OUT COMMAND...: runs the command and appends "seconds peak-kilobytes cpu-seconds" to
# OUT. The peak is the largest of the command's and its children's; the CPU time (user and
# system, children included) is what the work cost, which a machine busy with other work
# disturbs less than the wall-clock time.
# The wall-clock time is taken to the millisecond around time, whose own is rounded to 10 ms.
measure() {
    local out=$1
    shift
    local start end
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M %U %S' -o "$work/measure.last" "$@" >/dev/null
    end=$EPOCHREALTIME
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $(cat "$work/measure.last")" >>"$out"
}

# pack FOLDER [OPTIONS...]: the command line of a pack, run directly so that time sees it.
pack() {
    local folder=$1
    shift
    echo "$cli" pack -o "$work/out.bank" --quiet "$@" "$folder"
}

# The flac runs write into $work/flac, which fresh_output empties first (outside the time
# measured, as for the banks). They are run directly, without a shell in between, as pack is.
flac_command=(flac -5 --totally-silent -f --output-prefix="$work/flac/" --)

# flac_sequential OUT FOLDER: one flac process over all the files.
flac_sequential() {
    local out=$1 folder=$2
    measure "$out" "${flac_command[@]}" "$folder"/*.wav
}

# flac_parallel OUT FOLDER: one flac process per core at once, the files dealt out in batches
# small enough for every core to stay busy to the end.
flac_parallel() {
    local out=$1 folder=$2
    local files=("$folder"/*.wav)
    local batch=$(((${#files[@]} + cores * 4 - 1) / (cores * 4)))
    printf '%s\0' "${files[@]}" >"$work/files"
    measure "$out" xargs -0 -a "$work/files" -P "$cores" -n "$batch" "${flac_command[@]}"
}

# Removes what the last run wrote, so that each run writes new files.
fresh_output() {
    rm -rf "$work/flac" "$work/out.bank"
    mkdir "$work/flac"
}

# stats FILE: "min median peak-MiB median-cpu" of the runs recorded in FILE.
stats() {
    sort -n "$1" | awk '{ t[NR] = $1; if ($2 > m) m = $2; c[NR] = $3 + $4 }
        END { for (i = 2; i <= NR; i++) for (j = i; j > 1 && c[j - 1] > c[j]; j--) {
                  x = c[j]; c[j] = c[j - 1]; c[j - 1] = x }
              printf "%.3f %.3f %.1f %.2f\n", t[1], t[int((NR + 1) / 2)], m / 1024,
                  c[int((NR + 1) / 2)] }'
}

run_corpus() {
    local name=$1 folder=$2
    local bytes
    bytes=$(du -sb "$folder" | cut -f1)
    echo "corpus $name: $(find "$folder" -name '*.wav' | wc -l) files, $(awk -v b="$bytes" 'BEGIN { printf "%.1f MiB", b / 1048576 }') of WAV; $runs runs each"
    rm -f "$work/$name".*.times
    for ((r = 0; r < runs; r++)); do
        # Every run writes new files: replacing a file costs the file system more than writing
        # a new one, and removing 400 files is no part of either tool's work.
        fresh_output
        measure "$work/$name.pack1.times" $(pack "$folder" --jobs 1)
        fresh_output
        measure "$work/$name.packN.times" $(pack "$folder")
        fresh_output
        flac_sequential "$work/$name.flacS.times" "$folder"
        fresh_output
        flac_parallel "$work/$name.flacP.times" "$folder"
    done
    read -r s_min s_med s_mem s_cpu < <(stats "$work/$name.flacS.times")
    read -r p_min p_med p_mem p_cpu < <(stats "$work/$name.flacP.times")
    printf '%-6s %-22s %8s %8s %9s %17s %17s %14s\n' "$name" "command" "min s" "median s" "peak MiB" \
        "/ flac seq (min med)" "/ flac par (min med)" "cpu s (/ flac)"
    for what in pack1 packN flacS flacP; do
        local label
        case $what in
            pack1) label="pack --jobs 1" ;;
            packN) label="pack --jobs $cores" ;;
            flacS) label="flac -5 sequential" ;;
            flacP) label="flac -5 xargs -P $cores" ;;
        esac
        read -r t_min t_med t_mem t_cpu < <(stats "$work/$name.$what.times")
        printf '%-6s %-22s %8s %8s %9s %8s %8s %8s %8s %7s %6s\n' "$name" "$label" "$t_min" "$t_med" "$t_mem" \
            "$(awk -v a="$t_min" -v b="$s_min" 'BEGIN { printf "%.2f", a / b }')" \
            "$(awk -v a="$t_med" -v b="$s_med" 'BEGIN { printf "%.2f", a / b }')" \
            "$(awk -v a="$t_min" -v b="$p_min" 'BEGIN { printf "%.2f", a / b }')" \
            "$(awk -v a="$t_med" -v b="$p_med" 'BEGIN { printf "%.2f", a / b }')" \
            "$t_cpu" "$(awk -v a="$t_cpu" -v b="$s_cpu" 'BEGIN { printf "%.2f", a / b }')"
    done
    echo
}

echo "making the corpora in $work"
make_long "$work/long"
make_hits "$work/hits"
mkdir -p "$work/memory-long" "$work/memory-short"
sox -V1 -n -r 44100 -c 2 -b 24 "$work/memory-long/long.wav" synth "$memory_duration" \
    sine 220 pinknoise vol 0.5
sox -V1 -n -r 44100 -c 2 -b 24 "$work/memory-short/short.wav" synth \
    "$((memory_duration / 5))" sine 220 pinknoise vol 0.5

mkdir -p "$work/mixed"
ln "$work/memory-long/long.wav" "$work/mixed/long.wav"
ln "$work"/hits/*.wav "$work/mixed/"

echo "machine: $cores cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the runs"
echo
run_corpus long "$work/long"
run_corpus hits "$work/hits"
# A bank stores every sample at 24 bits, peak-normalised, so its encoder and MD5 work on wider
# samples than flac does on 16-bit hits. flac on the hits made 24-bit and normalised by sox is
# the same work as the bank's; its time puts the hits' ratios above in proportion.
mkdir -p "$work/hits24"
for file in "$work"/hits/*.wav; do
    sox -V1 "$file" -b 24 "$work/hits24/${file##*/}" norm -0.0
done
rm -f "$work/hits24.times"
for ((r = 0; r < runs; r++)); do
    fresh_output
    flac_sequential "$work/hits24.times" "$work/hits24"
done
read -r h_min h_med _ h_cpu < <(stats "$work/hits24.times")
read -r s_min s_med _ s_cpu < <(stats "$work/hits.flacS.times")
printf 'hits   flac -5 sequential on the hits at 24 bits, normalised: %s/%s s (min/median), %.2f x flac on the 16-bit hits (median); cpu %s s\n\n' \
    "$h_min" "$h_med" "$(awk -v a="$h_med" -v b="$s_med" 'BEGIN { print a / b }')" "$h_cpu"
run_corpus one "$work/memory-long"
run_corpus mixed "$work/mixed"

echo "peak memory of one file, --jobs 1 (flac -5 for comparison):"
for file in memory-short memory-long; do
    rm -f "$work/$file.times" "$work/$file.flac.times"
    fresh_output
    measure "$work/$file.times" $(pack "$work/$file" --jobs 1)
    fresh_output
    flac_sequential "$work/$file.flac.times" "$work/$file"
    read -r seconds kb _ <"$work/$file.times"
    read -r flac_seconds flac_kb _ <"$work/$file.flac.times"
    length=$(soxi -D "$work/$file"/*.wav)
    printf '  %5.0f s stereo 24-bit: pack %6.1f MiB in %6.2f s; flac -5 %6.1f MiB in %6.2f s\n' \
        "$length" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$seconds" \
        "$(awk -v k="$flac_kb" 'BEGIN { print k / 1024 }')" "$flac_seconds"
done
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) after the runs"
