#!/usr/bin/env python3
"""Packs a folder of WAV sounds for the web page: each NAME.wav becomes NAME.ogg (Ogg Vorbis, made
by oggenc) with the sound, and a NAME.wav that keeps only the WAV header, its data chunk's
length telling the game how long the sound lasts (the game reads lengths from WAV headers; the
page plays the Ogg file in its place, app/web/compressed_sounds.h).

usage: pack_sounds.py SOURCE_DIR DEST_DIR QUALITY

Only sounds that are new or changed are encoded again; packed sounds whose WAV has gone are
removed.
"""
import pathlib
import struct
import subprocess
import sys


def header_only(wav: bytes, name: str) -> bytes:
    """The WAV's RIFF header, format chunk and an empty data chunk that names the data's length."""
    if wav[:4] != b"RIFF" or wav[8:12] != b"WAVE":
        raise SystemExit(f"pack_sounds: {name} is not a WAV file")
    pos, fmt = 12, None
    while pos + 8 <= len(wav):
        cid, size = wav[pos:pos + 4], struct.unpack("<I", wav[pos + 4:pos + 8])[0]
        if cid == b"fmt ":
            fmt = wav[pos:pos + 8 + size + (size & 1)]
        elif cid == b"data":
            if fmt is None:
                break
            # A stream written before its length was known says 0 or 0xFFFFFFFF: the rest is data.
            if size in (0, 0xFFFFFFFF) or pos + 8 + size > len(wav):
                size = len(wav) - pos - 8
            block_align = struct.unpack("<H", fmt[20:22])[0]
            size -= size % max(block_align, 1)
            body = b"WAVE" + fmt + b"data" + struct.pack("<I", size)
            return b"RIFF" + struct.pack("<I", len(body) + size) + body
        pos += 8 + size + (size & 1)
    raise SystemExit(f"pack_sounds: {name} has no format and data chunks")


def main() -> None:
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    source, dest, quality = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    dest.mkdir(parents=True, exist_ok=True)
    wanted = set()
    for wav in sorted(source.glob("*.wav")):
        wanted.add(wav.stem)
        ogg, stub = dest / (wav.stem + ".ogg"), dest / wav.name
        if ogg.exists() and stub.exists() and ogg.stat().st_mtime >= wav.stat().st_mtime:
            continue
        data = wav.read_bytes()
        subprocess.run(["oggenc", "--quiet", "--ignorelength", "-q", quality, "-o", str(ogg),
                        str(wav)], check=True)
        stub.write_bytes(header_only(data, wav.name))
    for old in list(dest.glob("*.wav")) + list(dest.glob("*.ogg")):
        if old.stem not in wanted:
            old.unlink()


if __name__ == "__main__":
    main()
