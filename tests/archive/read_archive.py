#!/usr/bin/env python3
"""A second reader of the backup archive, written apart from the program's own.

usage: read_archive.py ARCHIVE OUTDIR [LEVEL]

Reads the archive and every volume after it, writes each stored file into OUTDIR under
its file part, and prints a JSON description of what it found. With LEVEL (the zlib level:
1, 0, -1 or 9) it also checks that every block is exactly what that level gives: each
block but a file's last holds 16,384 source bytes, and is stored as its zlib stream when
that stream fits into 16,384 bytes, else raw. Any deviation exits with status 1.
"""

import json
import os
import struct
import sys
import zlib

BLOCK = 16384
MARKER = b"EC2\x00"


class Damaged(Exception):
    pass


def volume_name(archive, digits):
    folder_end = max(archive.rfind("/"), archive.rfind("\\"))
    dot = archive.rfind(".")
    stem = archive[:dot] if dot > folder_end else archive
    return stem + "." + digits


class Reader:
    def __init__(self, archive):
        self.archive = archive
        self.volumes = [archive]
        self.data = open(archive, "rb").read()
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise Damaged("archive ends early at %d in %s" % (self.pos, self.volumes[-1]))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def int32(self):
        return struct.unpack("<i", self.take(4))[0]

    def next_volume(self, digits):
        name = volume_name(self.archive, digits)
        if self.pos != len(self.data):
            raise Damaged("bytes after the continuation record in " + self.volumes[-1])
        self.volumes.append(name)
        self.data = open(name, "rb").read()
        self.pos = 0


def read_section(reader, record, level):
    if reader.take(4) != MARKER:
        raise Damaged("block section without its marker")
    part = []
    while True:
        offset = reader.pos
        n = reader.int32()
        if n == 0:
            break
        size = abs(n)
        if size > BLOCK:
            raise Damaged("block of %d bytes" % size)
        stored = reader.take(size)
        if n > 0:
            inflater = zlib.decompressobj()
            plain = inflater.decompress(stored)
            if not inflater.eof or inflater.unused_data or len(plain) > BLOCK:
                raise Damaged("block is not one whole zlib stream")
        else:
            plain = stored
        if level is not None:
            expected = zlib.compress(plain, level)
            if len(expected) > BLOCK:
                expected_n, expected_bytes = -len(plain), plain
            else:
                expected_n, expected_bytes = len(expected), expected
            if (n, stored) != (expected_n, expected_bytes):
                raise Damaged("%s: block at %d is not what level %d gives" % (record["name"], offset, level))
        record["blocks"].append({"volume": len(reader.volumes) - 1, "offset": offset, "size": n,
                                 "plain": len(plain)})
        record["content"] += plain
        part.append(n)
    record["parts"].append(part)


def read_archive(archive, level):
    reader = Reader(archive)
    title = reader.take(reader.int32()).decode("gb18030")
    total = reader.int32()
    count = reader.int32()
    records = []
    while True:
        length = reader.int32()
        if length == 0:
            break
        if length < 0:
            continue
        name = reader.take(length)
        if name.startswith(b"NEXT:DISK"):
            reader.next_volume(name[9:12].decode("ascii"))
            if not records:
                raise Damaged("continuation before any file")
            read_section(reader, records[-1], level)
            continue
        date = struct.unpack("<I", reader.take(4))[0]
        record = {"name": name.decode("gb18030"), "date": date, "parts": [], "blocks": [], "content": b""}
        read_section(reader, record, level)
        records.append(record)
    if reader.pos != len(reader.data):
        raise Damaged("bytes after the end of the archive")
    if level is not None:
        for record in records:
            plains = [block["plain"] for block in record["blocks"]]
            if any(size != BLOCK for size in plains[:-1]):
                raise Damaged(record["name"] + ": a block before the last is not full")
    return {"title": title, "total": total, "count": count, "volumes": reader.volumes}, records


def main():
    archive, outdir = sys.argv[1], sys.argv[2]
    level = int(sys.argv[3]) if len(sys.argv) > 3 else None
    try:
        summary, records = read_archive(archive, level)
    except (Damaged, OSError, UnicodeDecodeError) as error:
        print("damaged: %s" % error, file=sys.stderr)
        return 1
    files = []
    for record in records:
        entry = {key: record[key] for key in ("name", "date", "parts", "blocks")}
        entry["size"] = len(record["content"])
        if record["name"] == "FILE:LIST":
            entry["text"] = record["content"].decode("gb18030")
        else:
            part = record["name"].replace("\\", "/").rsplit("/", 1)[-1]
            with open(os.path.join(outdir, part), "wb") as out:
                out.write(record["content"])
        files.append(entry)
    summary["files"] = files
    json.dump(summary, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
