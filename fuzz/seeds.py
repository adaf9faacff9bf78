#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz corpus (fuzz/corpus/<target>/seed-*).

Run from anywhere; the corpus also holds inputs the fuzzer found (named by
their hash) and regression cases of mended faults (regression-*).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

ROWS = [
    ["Sin", "Cot", "MC", "7", "8", "9", "+", "sqrt", "HYP"],
    ["Cos", "Log", "MR", "4", "5", "6", "-", "%", "1/x"],
    ["Tan", "2^x", "MS", "1", "2", "3", "x", "x^2", "x^N"],
    ["Csc", "10^x", "M+", "0", ".", "=", "/", "+/-", "pi"],
    ["Sec", "e^x", "M-", "A", "B", "keypad:C", "D", "E", "F"],
]
KEYPAD = {face: r * 9 + c for r, row in enumerate(ROWS) for c, face in enumerate(row)}
CONTROLS = ["BS", "CE", "C", "Deg", "Rad", "Dec", "Hex", "Oct", "Bin", "Float", "Arc", "display"]
MENUS = ["Cut", "Copy", "Paste", "Info", "About"]
KEYS = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e", "f", "g", "x",
        "period", "plus", "minus", "asterisk", "slash", "equal", "Return", "KP_Enter", "KP_Add",
        "KP_Subtract", "KP_Multiply", "KP_Divide", "KP_Decimal", "KP_0", "KP_5", "KP_9", "semicolon",
        "BackSpace", "Delete", "Left", "Right", "Home", "End", "Insert", "Escape", "Tab", "space",
        "comma", "v", "F4"]
TYPED = "0123456789abcdefABCDEFxyz.+-*/=;% ^,"


def actions(*names):
    out = bytearray()
    for name in names:
        if isinstance(name, bytes):
            out += name
        elif name in CONTROLS:
            out.append(90 + CONTROLS.index(name))
        elif name in MENUS:
            out.append(126 + MENUS.index(name))
        elif name == "Close":
            out.append(137)
        elif name.startswith("clip:"):
            text = name[5:].encode("latin-1")
            out += bytes([138, len(text)]) + text
        elif name.startswith("sel:"):
            s, e = name[4:].split(":")
            out += bytes([152, int(s), int(e)])
        elif name.startswith("key:"):
            key = name[4:]
            mods = 0
            if key.startswith("Ctrl+"):
                mods |= 0x80
                key = key[5:]
            if key.startswith("Shift+"):
                mods |= 0x40
                key = key[6:]
            out += bytes([172, KEYS.index(key) | mods])
        elif name.startswith("type:"):
            text = name[5:]
            out += bytes([232, len(text) - 1]) + bytes(TYPED.index(c) for c in text)
        else:
            out.append(KEYPAD[name])
    return bytes(out)


def long_clip(length, pattern):
    """A clipboard text of `length` bytes (up to 1 MiB), `pattern` repeated."""
    return bytes([151, len(pattern) - 1]) + length.to_bytes(3, "big") + pattern


ACTIONS = {
    "sum": actions("1", "2", "+", "3", "="),
    "chain": actions("2", "+", "3", "x", "4", "-", "5", "/", "7", "="),
    "fractions": actions("0", ".", "7", "+", "0", ".", "5", "=", "-", "1", ".", "0", "5", "="),
    "divide": actions("2", "2", "/", "7", "=", "x", "7", "="),
    "power": actions("2", "x^N", "1", "0", "0", "=", "3", "x^N", "4", "0", "="),
    "hyp": actions("3", "HYP", "4", "=", "1/x", "x^2", "sqrt"),
    "percent": actions("2", "0", "0", "+", "1", "0", "%", "="),
    "memory": actions("5", "MS", "3", "M+", "MR", "2", "M-", "MR", "MC", "MR"),
    "trig": actions("3", "0", "Sin", "Arc", "0", ".", "5", "Sin", "Rad", "Cot", "Csc", "Sec", "Tan", "Cos"),
    "logs": actions("1", "0", "0", "0", "Log", "2^x", "10^x", "e^x", "pi", "+/-"),
    "hex": actions("Hex", "F", "F", "x", "A", "B", "=", "Bin", "Oct", "Dec"),
    "binary": actions("Bin", *(["1"] * 32), "/", *(["1", "0", "1"] * 6), "1", "=", "Hex", "Dec"),
    "float": actions("Float", "1", "/", "3", "=", "x", "3", "=", "Hex", "Dec", "Float"),
    "long": actions(*(["9"] * 36), "x", *(["9"] * 18), "="),
    "wide": actions("Hex", *(["F"] * 28), "x", "1", "0", "0", "0", "0", "=", "Bin", "+", "1", "="),
    "paste": actions("clip:12ab", "Paste", "Hex", "clip:12ab", "Paste", "clip:1.5", "Paste"),
    "paste-long": actions(long_clip(1 << 20, b"7"), "Paste", "+", "1", "="),
    "paste-star": actions("clip:*1234567890123456789012345678901234567890", "Paste", "CE", "1"),
    "paste-binary": actions(long_clip(70000, b"\x00\xff\xc3\x28"), "Paste", "key:Ctrl+v"),
    "select": actions("1", "2", "3", "4", "5", "sel:1:3", "Copy", "Cut", "clip:99", "sel:0:2", "key:Ctrl+v"),
    "select-key": actions("1", "2", "3", "sel:0:3", "7", "display", "5", "type:+2=", "key:Return"),
    "keyboard": actions("type:12.5*4=", "type:/2;3", "key:KP_Add", "key:KP_5", "key:KP_Enter",
                        "key:BackSpace", "key:Escape"),
    "controls": actions("1", "2", "3", "BS", "CE", "4", "Deg", "Rad", "Arc", "Float", "C", "Info", "About"),
    "close": actions("1", "+", "2", "=", "Close", "3"),
}

NUMTEXT = {
    "parse-dec": bytes([0]) + b"-12.50",
    "parse-hex": bytes([8]) + b"ff.0A",
    "parse-long": bytes([0]) + b"0." + b"9" * 30,
    "parse-cap": bytes([0x80]) + b"123456789012345678951",
    "parse-junk": bytes([16]) + bytes(range(1, 121)),
    "roundtrip-dec": bytes([1, 3, 5, 7]) + bytes(range(40)),
    "roundtrip-bin": bytes([1 | 24, 2, 32, 19]) + bytes(range(60)),
    "roundtrip-hex": bytes([1 | 8, 1, 28, 3]) + bytes(range(200, 256)),
    "trim": bytes([2, 1 | 4]) + b"0.1989999999999999999",
    "trim-exact": bytes([2, 4]) + b"12.500",
    "float-third": bytes([3]) + struct.pack("<d", 1 / 3)[:0] + bytes.fromhex("abaaaaaaaaaaaaaafd3f") + bytes([2]),
    "float-big": bytes([3 | 24]) + bytes.fromhex("0000000000000080ff7f"),
    "float-half": bytes([3 | 16]) + bytes.fromhex("0000000000000080fe3f"),
    "texttofloat": bytes([4 | 8]) + b"A.8",
}

PASTE = {
    "digits": bytes([0]) + b"1234567890",
    "hex-lower": bytes([1]) + b"ff00abcdef",
    "refused": bytes([2]) + b"18",
    "long": bytes([0]) + b"7" * 5000,
    "nul": bytes([4]) + b"12\x003",
    "high": bytes([8 | 1]) + b"\xe9\xff\x80abc",
    "utf8-broken": bytes([12]) + b"\xc3\x28\xa0\xa1",
    "star": bytes([3]) + b"*1010",
    "empty": bytes([0]),
}


MODEL_CONTROLS = ["BS", "CE", "C", "Deg", "Rad", "Arc", "Float", "Dec", "Hex", "Oct", "Bin"]
MODEL_PASTED = "0123456789abcdefABCDEF01.-* x"


def model_actions(*names):
    out = bytearray()
    for name in names:
        if name in MODEL_CONTROLS:
            out.append(45 + MODEL_CONTROLS.index(name))
        elif name.startswith("paste:"):
            text = name[6:]
            out += bytes([56, len(text)]) + bytes(MODEL_PASTED.index(c) for c in text)
        else:
            out.append(KEYPAD[name])
    return bytes(out)


MODEL = {
    "power-then-operator": model_actions("2", "x^N", "3", "+", "1", "="),
    "memory-with-pending": model_actions("5", "+", "3", "MS", "=", "MR", "x", "2", "M+", "="),
    "point-after-clear": model_actions("1", ".", "5", "MS", "C", "MR", ".", "2", "CE", ".", "5"),
    "switch-empty-display": model_actions("9", "HYP", "-", "Bin", "=", "Hex", "Dec"),
    "float-after-store": model_actions("5", "MS", "Float", "4", "x", "3", "=", "Float", "/", "7", "="),
    "percent-chain": model_actions("2", "0", "0", "+", "1", "0", "%", "Sin", "Rad", "Arc", "Cos"),
    "paste-bases": model_actions("paste:12ab", "Hex", "paste:ff.8", "x", "3", "=", "Bin", "Oct", "Dec"),
    "divide-wide": model_actions("7", "/", "8", "0", "0", "0", "0", "0", "0", "0", "0", "0", "=", "BS", "1/x"),
}


def write(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, "seed-" + name), "wb") as f:
            f.write(data)


write("actions", ACTIONS)
write("numtext", NUMTEXT)
write("paste", PASTE)
write("model", MODEL)
