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

# Prints "seconds peak-kilobytes" of the command.
measure() {
    local report=$work/time.txt
    /usr/bin/time -f '%e %M' -o "$report" "$@" >/dev/null
    cat "$report"
}

echo "packing with cratewright-cli pack"
read -r pack_seconds pack_kb < <(measure "$cli" pack "$work/out.bank" "$source")
bank_bytes=$(stat -c %s "$work/out.bank")

echo "encoding with flac -5, one file after another"
encode_all() {
    for wav in "$source"/*.wav; do
        flac -5 -s -f -o "$flacs/$(basename "${wav%.wav}").flac" "$wav"
    done
}
export -f encode_all
export source flacs
read -r flac_seconds flac_kb < <(measure bash -c encode_all)
flac_bytes=$(du -sb "$flacs" | cut -f1)

ratio=$(awk -v p="$pack_seconds" -v f="$flac_seconds" 'BEGIN { printf "%.2f", p / f }')
largest_wav=$(find "$source" -name '*.wav' -printf '%s\n' | sort -n | tail -1)
cat <<EOF

files:                $count x $duration s stereo 24-bit 44.1 kHz ($((wav_bytes / 1048576)) MiB of WAV, largest $((largest_wav / 1048576)) MiB)
cratewright-cli pack: ${pack_seconds} s, peak memory $((pack_kb / 1024)) MiB, bank $((bank_bytes / 1048576)) MiB
flac -5 (sequential): ${flac_seconds} s, peak memory $((flac_kb / 1024)) MiB, FLAC files $((flac_bytes / 1048576)) MiB
ratio pack / flac:    ${ratio}
EOF
