#!/usr/bin/env python3
"""Reads a PNG file with zlib and struct alone and prints what the writer tests check, one
"key value" a line: the IHDR fields, pHYs, sBIT, every tEXt chunk, and pixel facts of the
decoded image (a digest of the unfiltered rows, sample range, black and white counts).
Exits 1 with a message on a damaged file (bad signature, CRC, length or filter)."""
import hashlib
import struct
import sys
import zlib


def fail(text):
    print("error " + text)
    sys.exit(1)


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("signature")
    pos = 8
    while pos < len(data):
        if pos + 8 > len(data):
            fail("truncated chunk header")
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            fail("truncated chunk " + kind.decode("latin-1"))
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            fail("crc of " + kind.decode("latin-1"))
        yield kind.decode("latin-1"), body
        pos += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, width, height, bits, channels):
    bpp = max(1, bits * channels // 8)
    stride = (width * bits * channels + 7) // 8
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        if pos + 1 + stride > len(raw):
            fail("image data too short")
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + paeth(a, b, c)) & 255
            elif kind != 0:
                fail("filter %d" % kind)
        rows.append(bytes(line))
        prev = line
    if pos != len(raw):
        fail("image data too long")
    return rows


def main():
    data = open(sys.argv[1], "rb").read()
    idat, ihdr, order = b"", None, []
    for kind, body in chunks(data):
        order.append(kind)
        if kind == "IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
            print("ihdr %d %d %d %d %d" % (ihdr[:4] + ihdr[6:7]))
        elif kind == "pHYs":
            print("phys %d %d %d" % struct.unpack(">IIB", body))
        elif kind == "sBIT":
            print("sbit " + " ".join(str(b) for b in body))
        elif kind == "PLTE":
            print("plte %d" % (len(body) // 3))
        elif kind == "tEXt":
            key, _, text = body.partition(b"\0")
            print("text %s=%s" % (key.decode("latin-1"), text.decode("latin-1")))
        elif kind == "IDAT":
            idat += body
    print("chunks " + " ".join(order))
    if ihdr is None or order[-1] != "IEND":
        fail("missing IHDR or IEND")
    width, height, bits, colour = ihdr[:4]
    channels = {0: 1, 2: 3, 3: 1}.get(colour)
    if channels is None:
        fail("colour type %d" % colour)
    rows = unfilter(zlib.decompress(idat), width, height, bits, channels)
    print("pixels " + hashlib.sha256(b"".join(rows)).hexdigest())
    if bits == 8:
        samples = b"".join(rows)
        print("samplemax %d" % max(samples))
        print("notmultipleof8 %d" % sum(1 for s in samples if s % 8))
    if colour == 0 and bits == 1:
        ones = sum(bin(b).count("1") for row in rows for b in row[:width // 8])
        ones += sum(bin(row[width // 8] >> (8 - width % 8)).count("1") for row in rows
                    if width % 8)
        print("black %d" % (width * height - ones))
        print("white %d" % ones)
    if colour == 2:
        px = [row[i:i + 3] for row in rows for i in range(0, 3 * width, 3)]
        print("black %d" % sum(1 for p in px if sum(p) < 3 * 128))
        print("white %d" % sum(1 for p in px if min(p) >= 248))


main()
