#!/usr/bin/env bash
# install-deps run by a user without root and without sudo stops with one sentence that says
# what to do, instead of "sudo: command not found". Runs the script with stand-ins for id and
# dpkg-query on a PATH that holds no sudo.
set -u
script="$1"
stubs="$(mktemp -d)"
trap 'rm -rf "$stubs"' EXIT
printf '#!/bin/sh\necho 1000\n' > "$stubs/id"
printf '#!/bin/sh\nexit 1\n' > "$stubs/dpkg-query"
chmod +x "$stubs/id" "$stubs/dpkg-query"
for tool in bash env grep cat; do ln -s "$(command -v "$tool")" "$stubs/$tool"; done

output="$(PATH="$stubs" bash "$script" 2>&1)"
status=$?
expected="run scripts/install-deps once as root"
if [ "$status" -ne 1 ] || [[ "$output" != *"$expected"* ]] || [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ]; then
  echo "expected exit 1 and one line saying to $expected; got exit $status:" >&2
  printf '%s\n' "$output" >&2
  exit 1
fi
