#!/usr/bin/env bash
# Seeds for fuzz_header_image: small PNG and JPEG files from our own encoders.
# Usage: header_image.sh BUILD_DIR CORPUS_DIR
set -euo pipefail
"$1/bin/fuzz_header_image_seeds" "$2"
