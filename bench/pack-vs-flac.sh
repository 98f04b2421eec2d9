#!/usr/bin/env bash
# Packs a folder of WAV files with cratewright-cli and encodes the same files with the flac
# tool (-5), one after another, and reports both wall-clock times, their ratio and the peak
# memory of the pack.
#
# Usage: bench/pack-vs-flac.sh [BUILD_DIR]      (default: build)
# Environment:
#   COUNT     number of WAV files (default 100)
#   DURATION  seconds per file (default 10)
#   KEEP      set to 1 to keep the work folder
# The files are stereo, 24-bit, 44.1 kHz, made by sox: tones, noise and mixes of both.
set -euo pipefail

build=${1:-build}
cli=$(realpath "$build/bin/cratewright-cli")
count=${COUNT:-100}
duration=${DURATION:-10}

for tool in sox flac /usr/bin/time; do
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
source=$work/samples
flacs=$work/flac
mkdir -p "$source" "$flacs"

echo "making $count stereo 24-bit 44.1 kHz WAV files of $duration s in $source"
for ((i = 0; i < count; i++)); do
    name=$(printf '%s/take%03d.wav' "$source" "$i")
    low=$((110 + 7 * i))
    high=$((low * 3 / 2))
    # One synth effect per channel: tones, noise, or a tone and noise, at varied levels.
    case $((i % 4)) in
        0) channels=(sine "$low" sine "$high") ;;
        1) channels=(pinknoise whitenoise) ;;
        2) channels=(sine "$low" pinknoise) ;;
        *) channels=(square "$low" brownnoise) ;;
    esac
    sox -V1 -n -r 44100 -c 2 -b 24 "$name" synth "$duration" "${channels[@]}" \
        tremolo 3 40 vol "0.$((3 + i % 6))"
done
wav_bytes=$(du -sb "$source" | cut -f1)

# measure NAME COMMAND...: runs the command and writes "seconds peak-kilobytes" to NAME.time.
measure() {
    local name=$1
    shift
    /usr/bin/time -f '%e %M' -o "$work/$name.time" "$@" >/dev/null
}

echo "packing with cratewright-cli pack"
# The program's data folder (log, plug-in catalogue) lives in the work folder, not the user's.
export XDG_DATA_HOME=$work/data
if ! measure pack "$cli" pack -o "$work/out.bank" "$source" 2>"$work/pack.log"; then
    cat "$work/pack.log" >&2
    exit 1
fi
read -r pack_seconds pack_kb <"$work/pack.time"
bank_bytes=$(stat -c %s "$work/out.bank")

echo "encoding with flac -5, one file after another"
encode_all() {
    for wav in "$source"/*.wav; do
        # Quiet about the "fact" chunk sox writes; a failure still ends the run.
        flac -5 --totally-silent -f -o "$flacs/$(basename "${wav%.wav}").flac" "$wav" || exit 1
    done
}
export -f encode_all
export source flacs
measure flac bash -c encode_all
read -r flac_seconds flac_kb <"$work/flac.time"
flac_bytes=$(du -sb "$flacs" | cut -f1)

entries=$("$cli" list "$work/out.bank" | wc -l)
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
ratio=$(awk -v p="$pack_seconds" -v f="$flac_seconds" 'BEGIN { printf "%.2f", p / f }')
largest_wav=$(find "$source" -name '*.wav' -printf '%s\n' | sort -n | tail -1)
cat <<EOF

files:                $count x $duration s stereo 24-bit 44.1 kHz ($(mib "$wav_bytes") of WAV, largest $(mib "$largest_wav"))
cratewright-cli pack: ${pack_seconds} s, peak memory $(mib $((pack_kb * 1024))), bank $(mib "$bank_bytes") in $entries entries
flac -5 (sequential): ${flac_seconds} s, peak memory $(mib $((flac_kb * 1024))), FLAC files $(mib "$flac_bytes")
ratio pack / flac:    ${ratio}
EOF
