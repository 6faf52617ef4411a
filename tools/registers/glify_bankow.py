#!/usr/bin/env python3
"""Draws the program's own bank glyphs: one 16x16 PNG per bank glyph, a plain bank building
(pediment, three columns, base) in a colour of its own, on the glyphs' transparent aqua.
No bank's trademark is used; the colour only tells the glyphs apart.

    tools/registers/glify_bankow.py data/registers/glyphs
"""
import os
import struct
import sys
import zlib

BANKS = [
    "AIG", "BGK", "BGZ", "BISE", "BOS", "BPH", "BRE", "BWE", "BZWBK", "BZWBK2", "CITI", "DEUTSCHE",
    "DOM", "DOMINET", "EUROBANK", "FIAT", "FORTIS", "GE", "GETIN", "GMAC", "INGBSK", "INTELIGO",
    "INVESTBANK", "KREDYTBANK", "LUKAS", "MBANK", "MILLENNIUM", "MULTIBANK", "NBP", "NORDEA", "PEKAO",
    "PKOBP", "POCZTOWY", "RAIFFEISEN", "SANTANDER", "SKOK", "VW",
]

PALETTE = [
    (0x1F, 0x4E, 0x9C), (0x2E, 0x7D, 0x32), (0xB7, 0x1C, 0x1C), (0x6A, 0x1B, 0x9A), (0xE6, 0x51, 0x00),
    (0x00, 0x69, 0x7C), (0x4E, 0x34, 0x2E), (0x37, 0x47, 0x4F), (0xAD, 0x14, 0x57), (0x55, 0x8B, 0x2F),
    (0x28, 0x35, 0x93), (0x8D, 0x6E, 0x63),
]
AQUA = (0x00, 0xFF, 0xFF)

# The building, "#" the bank's colour, "." the background.
SHAPE = [
    "................",
    ".......##.......",
    ".....######.....",
    "...##########...",
    ".##############.",
    ".##############.",
    "................",
    "..##..##..##..#.",
    "..##..##..##..#.",
    "..##..##..##..#.",
    "..##..##..##..#.",
    "..##..##..##..#.",
    "..##..##..##..#.",
    ".##############.",
    "################",
    "................",
]


def png(rows):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for i, bank in enumerate(BANKS):
        colour = PALETTE[i % len(PALETTE)]
        rows = [[colour if ch == "#" else AQUA for ch in line] for line in SHAPE]
        with open(os.path.join(out, f"Z_BANK_{bank}.png"), "wb") as f:
            f.write(png(rows))
    print(f"{len(BANKS)} glyphs written to {out}")


if __name__ == "__main__":
    main()
