#!/usr/bin/env python3
"""A second writer of the backup archive, written apart from the program's own: one block
after the other on one thread, the way the archive has always been written.

usage: write_archive.py ARCHIVE LEVEL MAXSIZE TITLE FILE...

Writes the archive of the files, in the order given, under their paths as given, at the zlib
level LEVEL (1, 0, -1 or 9), split into volumes of MAXSIZE bytes (0 for one volume), and
prints the names of the volumes it wrote, one a line.
"""

import os
import struct
import sys
import time
import zlib

BLOCK = 16384
# Room a volume keeps free before it takes another block.
RESERVE = BLOCK + 100
MARKER = b"EC2\x00"


def i32(value):
    return struct.pack("<i", value)


def dos_date_time(path):
    t = time.localtime(os.stat(path).st_mtime)
    date = (t.tm_year - 1980) << 9 | t.tm_mon << 5 | t.tm_mday
    clock = t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec // 2
    return date << 16 | clock


def volume_name(archive, volume):
    if volume == 1:
        return archive
    folder_end = max(archive.rfind("/"), archive.rfind("\\"))
    dot = archive.rfind(".")
    stem = archive[:dot] if dot > folder_end else archive
    return "%s.%03d" % (stem, volume % 1000)


class Writer:
    def __init__(self, archive, max_size):
        self.archive = archive
        self.max_size = max_size
        self.volume = 1
        self.data = bytearray()
        self.written = []

    def close_volume(self):
        name = volume_name(self.archive, self.volume)
        with open(name, "wb") as out:
            out.write(self.data)
        self.written.append(name)
        self.data = bytearray()

    def full(self):
        return self.max_size > 0 and len(self.data) >= self.max_size - RESERVE

    def next_volume(self):
        record = b"NEXT:DISK" + b"%03d" % ((self.volume + 1) % 1000)
        self.data += i32(len(record)) + record
        self.close_volume()
        self.volume += 1

    def file(self, name, date, content, level):
        self.data += i32(len(name)) + name
        self.data += struct.pack("<I", date)
        starts_volume = len(self.data) == 0
        self.data += MARKER
        has_block = False
        for at in range(0, len(content), BLOCK):
            if self.full() and (has_block or not starts_volume):
                self.data += i32(0)
                self.next_volume()
                starts_volume = True
                has_block = False
                self.data += MARKER
            plain = content[at:at + BLOCK]
            stream = zlib.compress(plain, level)
            if len(stream) > BLOCK:
                self.data += i32(-len(plain)) + plain
            else:
                self.data += i32(len(stream)) + stream
            has_block = True
        self.data += i32(0)


def main():
    archive, level, max_size, title = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    paths = sys.argv[5:]
    contents = [open(path, "rb").read() for path in paths]
    writer = Writer(archive, max_size)
    title_bytes = title.encode("gb18030")
    writer.data += i32(len(title_bytes)) + title_bytes
    writer.data += i32(sum(len(content) for content in contents)) + i32(len(paths))
    for path, content in zip(paths, contents):
        writer.file(path.encode("gb18030"), dos_date_time(path), content, level)
    writer.data += i32(0)
    writer.close_volume()
    print("\n".join(writer.written))
    return 0


if __name__ == "__main__":
    sys.exit(main())
