#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_combinenames into fuzz/corpus/.

Each file holds nine entries in the target's input layout: one byte per
length, in UTF-16 units, for entries 1-8, then the units of all nine entries
as UTF-16LE (entry 9 takes the rest). Run it again after changing the seeds.
"""

import pathlib

SEEDS = {
    "startup": ["请", "在", "这", "九", "个", "框", "输", "入", "字"],
    "empty": [""] * 9,
    "latin": ["Rain", "Wood", "Lake", "Hill", "Moon", "Star", "Leaf", "Snow", "Wind"],
    # Lengths on both sides of the short-entry copy, and a last entry longer
    # than a length byte can say.
    "lengths": ["", "a", "bb", "ccc", "dddd", "eeeee", "ffffff", "ggggggg", "h" * 300],
    # Pairs, pairs with a modifier, lone halves, a reversed pair, and halves
    # that become a pair only when two entries are joined.
    "surrogates": ["𠀀", "𪚥", "👍🏽", "\ud800", "\udc00", "\udc00\ud800", "a\ud83d", "\ude00", "\ud83d"],
    "rtl": ["\u200f", "\u202e", "שלום", "مرحبا", "\u202eabc\u202c", "\u200e", "\u2067x\u2069", "\ufeff", "\u061c"],
    "combining": ["e\u0301", "\u0301", "\u1100\u1161\u11a8", "a\u0300\u0316", "\u200d",
                  "👨\u200d👩", "\u20dd", "か\u3099", "\ufe0f"],
    "controls": ["\x00", "\t", "\n", "\r\n", "\ufeff", "\uffff", "\ufffe", " ", "\u3000"],
}


def encode(entries):
    units = [entry.encode("utf-16-le", "surrogatepass") for entry in entries]
    lengths = [len(entry) // 2 for entry in units[:8]]
    assert len(entries) == 9 and max(lengths) < 256, entries
    return bytes(lengths) + b"".join(units)


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    corpus.mkdir(exist_ok=True)
    for name, entries in SEEDS.items():
        (corpus / name).write_bytes(encode(entries))


if __name__ == "__main__":
    main()
