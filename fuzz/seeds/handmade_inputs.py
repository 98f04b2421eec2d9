#!/usr/bin/env python3
"""Writes the hand-made fuzzing inputs, one folder per target, under the folder given.

Small well-formed files in each format plus a few of the broken shapes the readers must refuse,
so the fuzzers start next to every branch of the readers.
"""
import json
import os
import struct
import sys

out = sys.argv[1]


def put(target, name, data):
    os.makedirs(os.path.join(out, target), exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(out, target, name), "wb") as f:
        f.write(data)


# Presets: a header (12 bytes when the first value is a version 2..999, else 8), then a metadata
# block (32-bit little-endian length, UTF-8 text), then the body.
def block(text):
    data = text.encode() if isinstance(text, str) else text
    return struct.pack("<I", len(data)) + data


body = b"\x00\x01\x02\xff\x80 body\x00\x00tail"
meta = '\0{"author": "Ann", "description": "Warm pad", "rating": "5"}'
put("preset_metadata", "version2.bin", struct.pack("<III", 2, 0x1234, 7) + block(meta) + body)
put("preset_metadata", "version999.bin", struct.pack("<III", 999, 0, 0) + block(meta) + body)
put("preset_metadata", "eight-byte-header.bin", struct.pack("<II", 1000, 5) + block(meta) + body)
put("preset_metadata", "plain-text.bin", struct.pack("<III", 3, 0, 0) + block("Just words\0tail") + body)
put("preset_metadata", "empty-block.bin", struct.pack("<III", 2, 0, 0) + block("") + body)
put("preset_metadata", "nested.bin", struct.pack("<III", 2, 0, 0) +
    block('\0{"author": {"a": ["x", 1]}, "description": "d\\u00e9"}') + body)
put("preset_metadata", "too-long.bin", struct.pack("<IIII", 2, 0, 0, 0x7FFFFFFF) + b"x")

# Banks: signature, format tag, entry count, records (name offset, data offset, size), names
# block length and names, then the data.
HEADER = b"\x89vQx\r\n\x1a\nBank0001"


def bank(entries):
    names = b"".join(n.encode() + b"\0" for n, _ in entries)
    start = 32 + 24 * len(entries) + len(names)
    records, data, name_offset = b"", b"", 0
    for name, content in entries:
        if content is None:
            records += struct.pack("<QQQ", name_offset, 0, 0)
        else:
            records += struct.pack("<QQQ", name_offset, start + len(data), len(content))
            data += content
        name_offset += len(name.encode()) + 1
    return HEADER + struct.pack("<Q", len(entries)) + records + struct.pack("<Q", len(names)) + names + data


put("bank", "nested.bank", bank([("index.json", b'{"id": "x"}'), ("samples", None),
                                 ("samples/a.flac", b"fLaC"), ("lfo\\b.lfo", b"lfo")]))
put("bank", "dotdot.bank", bank([("../escape", b"x")]))
put("bank", "absolute.bank", bank([("/tmp/escape", b"x")]))
put("bank", "through-link.bank", bank([("link/escape", b"x")]))
put("bank", "replace-link.bank", bank([("victimlink", b"new")]))
put("bank", "same-name-twice.bank", bank([("a", b"1"), ("a", b"22")]))
put("bank", "empty.bank", bank([]))

# The installer's catalogue.
plugins = [
    {"id": "p1", "fileName": "Glintfield.so", "displayName": "Glintfield",
     "presetExtension": "glintfield", "color": "123456", "snapin": "true"},
    {"id": "p2", "fileName": "Drift.so", "displayName": "Drift", "presetExtension": "drift",
     "formats": ["vst3", "clap"]},
    {"id": "p3", "fileName": "NoExtension.so", "displayName": "No Extension"},
]
put("catalogue", "standard.json", json.dumps({"plugins": plugins[:2]}))
put("catalogue", "full.json", json.dumps({"plugins": plugins}, indent=4))
put("catalogue", "missing-keys.json", '{"plugins": [{"id": "p"}, {"displayName": "x"}, 5]}')

# Colour schemes: hexadecimal numbers and "hsl h s l" values.
put("color_scheme", "scheme.conf", json.dumps({
    "window_background": "1c2026", "main_background": "0x4e4c4a", "text": "hsl 0.5 0.3 0.4",
    "active": "  71aaff", "alert": "hsl 0 1 0.2126", "disabled_tint": "888888",
    "selection_background": "hsl 0.6 0 1", "unknown_key": "ffffff"}, indent=4))
put("color_scheme", "bad-values.conf", '{"text": "hsl a 0 1", "active": "zz", "alert": "hsl 0 0"}')

# Projects and state files, as the project writer lays them out.
project = {
    "id": "com.example.bank", "name": "My Bank 2", "author": "J\u00f6hn Doe",
    "description": "Drums / \"loud\"", "autoId": "true", "backgroundPath": "",
    "content": [
        {"srcPath": "/src/Kicks/k1.wav", "category": "samples", "dstPath": "Kicks/k1.flac",
         "author": "Ann", "description": "1.50 s"},
        {"srcPath": "/src/lfo/we\\ird.lfo", "category": "lfo_curves", "dstPath": "slow.lfo",
         "author": "N/A", "description": "N/A"},
    ],
}
put("project_file", "project.json", json.dumps(project, indent=4))
state = {"projectPath": "/home/me/bank.cratewrightproject", "edited": "true", **project}
put("project_file", "state.json", json.dumps(state, indent=4))
put("project_file", "empty-content.json", json.dumps({**project, "content": ""}))
put("project_file", "bad-item.json", json.dumps({**project, "content": [{"category": "x"}]}))

os.makedirs(os.path.join(out, "vector_drawing"), exist_ok=True)
os.makedirs(os.path.join(out, "sample_loader"), exist_ok=True)
os.makedirs(os.path.join(out, "header_image"), exist_ok=True)
