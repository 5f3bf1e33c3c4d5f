#!/usr/bin/env python3
"""Reads a PICT file the way an outside program would, from the public description of the
QuickDraw picture format (version 2): the 512-byte file header, the size word and frame, the
version opcode and extended header, then an opcode walk to 0x00FF. Bitmap opcodes
(PackBitsRect, DirectBitsRect) are unpacked and painted on a white canvas of the frame.

Usage: pictdecode.py FILE [CANVAS.ppm]. Prints one line per item, for example
"frame 0 0 200 300", "header -2 4718592 4718592", "line 10 20 30 40", "text 5 9 Abc",
"bits 32 0 0 200 300", "end". Exits 1 with a message on anything malformed.
"""
import struct
import sys


class Bad(Exception):
    pass


class Reader:
    def __init__(self, data, at):
        self.d = data
        self.at = at

    def take(self, n):
        if n < 0 or self.at + n > len(self.d):
            raise Bad("picture ends inside an item at byte %d" % self.at)
        b = self.d[self.at:self.at + n]
        self.at += n
        return b

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack(">H", self.take(2))[0]

    def s16(self):
        return struct.unpack(">h", self.take(2))[0]

    def u32(self):
        return struct.unpack(">I", self.take(4))[0]

    def rect(self):
        return struct.unpack(">4h", self.take(8))  # top, left, bottom, right

    def point(self):
        v, h = struct.unpack(">2h", self.take(4))
        return h, v

    def align(self, start):
        if (self.at - start) % 2:
            self.at += 1


def unpackbits(src, unit, length):
    """PackBits: a count byte n, then n + 1 literal units (n 0..127) or one unit repeated
    1 - n times (n -127..-1); -128 is skipped."""
    out = bytearray()
    i = 0
    while i < len(src):
        n = struct.unpack("b", src[i:i + 1])[0]
        i += 1
        if n >= 0:
            k = (n + 1) * unit
            out += src[i:i + k]
            i += k
        elif n != -128:
            out += src[i:i + unit] * (1 - n)
            i += unit
    if len(out) != length:
        raise Bad("a packed row gives %d bytes, not %d" % (len(out), length))
    return bytes(out)


def readrows(r, rowbytes, rows, packtype, unit):
    data = []
    for _ in range(rows):
        if rowbytes < 8 or packtype == 1:
            data.append(r.take(rowbytes))
            continue
        count = r.u16() if rowbytes > 250 else r.u8()
        data.append(unpackbits(r.take(count), unit, rowbytes))
    return data


def pixmap(r):
    rowbytes = r.u16()
    if not rowbytes & 0x8000:
        raise Bad("a bitmap opcode without a pixel map")
    rowbytes &= 0x3FFF
    bounds = r.rect()
    (pmversion, packtype, packsize, hres, vres, pixeltype, pixelsize, cmpcount, cmpsize,
     planebytes, pmtable, pmreserved) = struct.unpack(">hhIIIhhhhIII", r.take(36))
    return rowbytes, bounds, packtype, pixelsize, cmpcount, cmpsize


def paint(canvas, frame, dst, rows_rgb):
    top, left, bottom, right = frame
    width = right - left
    for y, row in enumerate(rows_rgb):
        cy = dst[0] + y - top
        if not 0 <= cy < bottom - top:
            continue
        for x, rgb in enumerate(row):
            cx = dst[1] + x - left
            if 0 <= cx < width:
                canvas[cy * width + cx] = rgb


def bits(r, op, frame, canvas, out):
    if op == 0x009A:
        if r.u32() != 0xFF:
            raise Bad("a direct pixel map with another base address")
    rowbytes, bounds, packtype, pixelsize, cmpcount, cmpsize = pixmap(r)
    palette = None
    if op == 0x0098:
        seed, flags, size = struct.unpack(">IhH", r.take(8))
        palette = {}
        for _ in range(size + 1):
            value, red, green, blue = struct.unpack(">4H", r.take(8))
            palette[value] = (red >> 8, green >> 8, blue >> 8)
    src = r.rect()
    dst = r.rect()
    r.u16()  # transfer mode
    height = bounds[2] - bounds[0]
    width = bounds[3] - bounds[1]
    if src != bounds:
        raise Bad("source rectangle %s is not the bounds %s" % (src, bounds))
    out.append("bits %d %d %d %d %d" % ((pixelsize,) + dst))
    rgbrows = []
    if pixelsize == 32:
        if packtype == 4 and rowbytes >= 8:
            plane = rowbytes * cmpcount // 4
            for _ in range(height):
                count = r.u16() if rowbytes > 250 else r.u8()
                row = unpackbits(r.take(count), 1, plane)
                rgbrows.append([(row[x], row[width + x], row[2 * width + x]) for x in range(width)])
        else:
            for row in readrows(r, rowbytes, height, 1, 1):
                rgbrows.append([(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]) for x in range(width)])
    elif pixelsize == 16:
        for row in readrows(r, rowbytes, height, packtype, 2):
            px = []
            for x in range(width):
                w = struct.unpack(">H", row[2 * x:2 * x + 2])[0]
                c = [(w >> s) & 0x1F for s in (10, 5, 0)]
                px.append(tuple((v << 3) | (v >> 2) for v in c))
            rgbrows.append(px)
    elif pixelsize == 1:
        for row in readrows(r, rowbytes, height, packtype, 1):
            rgbrows.append([palette[(row[x // 8] >> (7 - x % 8)) & 1] for x in range(width)])
    else:
        raise Bad("pixel size %d" % pixelsize)
    paint(canvas, frame, dst, rgbrows)


def decode(data, out):
    if len(data) < 512 + 10:
        raise Bad("file of %d bytes is too short" % len(data))
    if any(data[:512]):
        raise Bad("the 512-byte file header is not all zeros")
    start = 512
    r = Reader(data, start)
    size = r.u16()
    frame = r.rect()
    out.append("picsize %d %d" % (size, (len(data) - start) & 0xFFFF))
    out.append("frame %d %d %d %d" % frame)
    if r.u16() != 0x0011 or r.u16() != 0x02FF:
        raise Bad("not a version 2 picture")
    out.append("version 2")
    if r.u16() != 0x0C00:
        raise Bad("no header opcode")
    version, _, hres, vres, srcrect, _ = struct.unpack(">hhII8sI", r.take(24))
    out.append("header %d %d %d" % (version, hres, vres))
    width = frame[3] - frame[1]
    canvas = [(255, 255, 255)] * (width * (frame[2] - frame[0]))
    while True:
        r.align(start)
        op = r.u16()
        if op == 0x00FF:
            out.append("end")
            break
        if op == 0x0001:
            n = r.u16()
            region = r.take(n - 2)
            out.append("clip %d %d %d %d" % struct.unpack(">4h", region[:8]))
        elif op == 0x0003:
            out.append("font %d" % r.u16())
        elif op == 0x0007:
            v, h = struct.unpack(">2h", r.take(4))
            out.append("pen %d %d" % (h, v))
        elif op == 0x000D:
            out.append("size %d" % r.u16())
        elif op in (0x001A, 0x001B):
            out.append("%s %d %d %d" % ((("fore" if op == 0x001A else "back"),) + struct.unpack(">3H", r.take(6))))
        elif op == 0x0020:
            a = r.point()
            b = r.point()
            out.append("line %d %d %d %d" % (a + b))
        elif op == 0x0028:
            x, y = r.point()
            n = r.u8()
            out.append("text %d %d %s" % (x, y, r.take(n).decode("latin-1")))
        elif op == 0x002C:
            n = r.u16()
            body = r.take(n)
            out.append("fontname %d %s" % (struct.unpack(">H", body[:2])[0], body[3:3 + body[2]].decode("latin-1")))
        elif op in (0x0031, 0x0032, 0x0050, 0x0051):
            name = {0x0031: "paintrect", 0x0032: "eraserect", 0x0050: "frameoval", 0x0051: "paintoval"}[op]
            out.append("%s %d %d %d %d" % ((name,) + r.rect()))
        elif op in (0x0098, 0x009A):
            bits(r, op, frame, canvas, out)
        else:
            raise Bad("unknown opcode 0x%04X at byte %d" % (op, r.at - 2))
    r.align(start)
    if r.at != len(data):
        raise Bad("%d bytes after the end opcode" % (len(data) - r.at))
    return frame, canvas


def main():
    out = []
    try:
        data = open(sys.argv[1], "rb").read()
        frame, canvas = decode(data, out)
    except Bad as e:
        print("\n".join(out))
        print("bad: %s" % e)
        return 1
    print("\n".join(out))
    if len(sys.argv) > 2:
        width, height = frame[3] - frame[1], frame[2] - frame[0]
        with open(sys.argv[2], "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (width, height))
            f.write(bytes(v for px in canvas for v in px))
    return 0


if __name__ == "__main__":
    sys.exit(main())
