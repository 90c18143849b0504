#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus into fuzz/corpus/ (see rules_target.cpp for the layout).

Each seed is a whole exercise: nine box texts, four arrow keywords and the option bits.
Run it again after changing the layout; the files it writes are committed.
"""
import hashlib
import pathlib
import struct

FRENCH, ENGLISH, C, ARABIC = range(4)

FULL = ["veine cave", "artère pulmonaire", "oreillette droite", "ventricule droit", "myocarde",
        "ventricule gauche", "oreillette gauche", "aorte", "veines pulmonaires"]
HALF = ["veines", "artere", "oreilete", "vantricule", "muscle", "ventricule droite",
        "oreillette", "artère", "pulmonaire"]
RIGHT = ["down", "left", "up2", "up"]
START = ["up", "left", "down2", "up"]


def field(text, utf16=False):
    raw = text.encode("utf-16-le", "surrogatepass") if utf16 else text.encode("utf-8", "surrogatepass")
    return raw.replace(b"\\", b"\\\\") + b"\\|"


def seed(boxes, arrows=START, locale=FRENCH, utf16=(), long_field=31, exponent=0, pad=False):
    data = b"".join(field(t, i in utf16) for i, t in enumerate(list(boxes) + list(arrows)))
    options = locale
    for i in utf16:
        options |= 1 << (2 + i)
    options |= long_field << 15 | exponent << 20 | int(pad) << 24
    return data + struct.pack("<I", options)


def seeds():
    empty = [""] * 9
    yield seed(empty)
    yield seed(FULL, RIGHT, FRENCH)
    yield seed(FULL, RIGHT, ENGLISH)
    yield seed([t.upper() for t in FULL], RIGHT, C)
    yield seed(HALF, ["down", "right", "up2", "down"], ARABIC)
    yield seed(["  Aorte  "] * 9, ["UP", "Left", "up2 ", ""], ENGLISH)
    yield seed(["VEINE CAVES", "PULMONÈRE", "OREILETTE DROITE", "VANTRICULE DROIT", "MIOCARDE",
                "VANTRICULE GAUCHE", "OREILLETE GAUCHE", "ARTÈRE AORTE", "VEINE PULMONERE"], RIGHT)
    # What the key must refuse: punctuation, line breaks, tabs, double spaces, ligatures,
    # the acute accent, decomposed accents.
    yield seed(["veine  cave", "arte\u0300re pulmonaire", "oreillette\ndroite", "\tventricule droit",
                "muscle du cœur", "ventricule gauche.", "l'oreillette gauche", "artére", "aorte\r\n"],
               RIGHT, ENGLISH)
    # NUL, right-to-left marks, Arabic and Hebrew text, emoji, combining marks, letters whose
    # upper case is longer (ß, ŉ, ǰ) or special (ı, ς, ﬀ).
    yield seed(["aorte\0", "\u200faorte", "\u202eetroa\u202c", "قلب", "לב", "🫀🩸❤️",
                "a\u0301\u0302\u0303\u0304", "straße ŉ ǰ ı ς ﬀ", "\ufeffveines"], START, ARABIC)
    # Raw UTF-16 with lone surrogates, a reversed pair, U+FFFF and NUL.
    yield seed(["\ud800", "\udc00aorte", "aorte\ud83d", "\udc00\ud800", "\uffff\ufffe", "\0\0",
                "veine cave", "\ud83e\udec0", "ARTÈRE"], RIGHT, FRENCH, utf16=range(13))
    yield seed(["aorte"] * 9, ["\ud800", "up", "up2\0", "left"], ENGLISH, utf16=(9, 10, 11, 12))
    # Very long lines: a pasted paragraph repeated to a million characters, and a short answer
    # inside long runs of spaces on both sides.
    yield seed(["Le ventricule gauche envoie le sang dans l'artère aorte.\n"] + HALF[1:], RIGHT,
               FRENCH, long_field=0, exponent=15)
    yield seed(FULL, RIGHT, ENGLISH, long_field=7, exponent=15, pad=True)
    yield seed(HALF, RIGHT, FRENCH, long_field=3, exponent=12, pad=True)
    yield seed(FULL, RIGHT, FRENCH, long_field=12, exponent=10)
    yield seed(["é" * 40, "ÿ" * 40, "ß" * 40, "ŉ" * 40, "\ud800" * 40, " " * 80, "œ" * 40,
                "ǅ" * 40, "ﬃ" * 40], START, C, utf16=(4,))


def main():
    out = pathlib.Path(__file__).resolve().parent / "corpus"
    out.mkdir(exist_ok=True)
    for old in out.glob("seed-*"):
        old.unlink()
    for number, data in enumerate(seeds()):
        digest = hashlib.sha1(data).hexdigest()[:12]
        (out / f"seed-{number:02d}-{digest}").write_bytes(data)


if __name__ == "__main__":
    main()
