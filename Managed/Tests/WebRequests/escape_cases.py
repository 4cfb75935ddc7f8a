#!/usr/bin/env python3
"""Writes the URL-escaping cases: seeded random texts and what urllib.parse.quote_plus makes of
them with every printable ASCII character outside the engine's escape list kept, one case a line:
the UTF-8 text in base64, a tab, the escaped text."""

import base64
import random
import sys
import urllib.parse

# The characters the engine always escapes (besides control bytes, bytes above 126 and the blank,
# which becomes "+").
ESCAPED = '"#$%&+,/:;<=>?@[\\]^`{|}'
SAFE = "".join(chr(c) for c in range(33, 127) if chr(c) not in ESCAPED)

# Where the code points of the random texts come from, with their weights.
RANGES = [
    ((0x20, 0x7E), 6),    # printable ASCII
    ((0x00, 0x1F), 1),    # control characters
    ((0x7F, 0x7F), 1),    # DEL
    ((0x80, 0x7FF), 2),   # two-byte UTF-8
    ((0x800, 0xD7FF), 2), # three-byte UTF-8 below the surrogates
    ((0xE000, 0xFFFF), 1),
    ((0x10000, 0x10FFFF), 1),  # four-byte UTF-8: a surrogate pair in C#
]


def random_text(rng, length):
    chars = []
    for _ in range(length):
        (low, high), = rng.choices([r for r, _ in RANGES], weights=[w for _, w in RANGES])
        chars.append(chr(rng.randint(low, high)))
    return "".join(chars)


def main():
    rng = random.Random(83)
    texts = [" ", "a b", "\x7f", "+", "~_.-!*'()", ESCAPED, SAFE]
    texts += [random_text(rng, rng.randint(1, 200)) for _ in range(400)]
    texts.append(random_text(rng, 100000))
    with open(sys.argv[1], "w", encoding="ascii") as out:
        for text in texts:
            encoded = base64.b64encode(text.encode("utf-8")).decode("ascii")
            out.write(encoded + "\t" + urllib.parse.quote_plus(text, safe=SAFE) + "\n")


if __name__ == "__main__":
    main()
