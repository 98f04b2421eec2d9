#!/usr/bin/env bash
# Seeds for fuzz_sample_loader: the test writers' structures plus short files from sox and flac.
# Usage: sample_loader.sh BUILD_DIR CORPUS_DIR
set -euo pipefail
build=$1
corpus=$2
"$build/bin/fuzz_sample_loader_seeds" "$corpus"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sox -V1 -D -n -r 44100 -c 2 -b 16 "$scratch/tone.wav" synth 0.004 sine 440 sine 1000
sox -V1 -D "$scratch/tone.wav" -b 24 "$corpus/sox24.wav"
sox -V1 -D "$scratch/tone.wav" -e floating-point -b 64 "$corpus/sox-float64.wav"
sox -V1 -D "$scratch/tone.wav" -t aiff -b 8 "$corpus/sox8.aiff"
sox -V1 -D "$scratch/tone.wav" -t aifc -e floating-point -b 32 "$corpus/sox-fl32.aifc"
flac -s -f --tag=ARTIST=Seed -o "$corpus/tone16.flac" "$scratch/tone.wav" 2>/dev/null
sox -V1 -D "$scratch/tone.wav" -b 24 "$scratch/tone24.wav"
flac -s -f --blocksize=192 -o "$corpus/tone24.flac" "$scratch/tone24.wav" 2>/dev/null
