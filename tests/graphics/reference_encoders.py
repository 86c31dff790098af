#!/usr/bin/env python3
"""Encodes monochrome bitmaps into every printer graphics format, written from
the formats' byte layouts alone, so that the tests can hold the program's
encoders against it. Prints one JSON object that maps each bitmap's path to
its encodings as hex strings (null where the format refuses the picture).

usage: reference_encoders.py LOGO_NUMBER LOGO_NAME BITMAP...
"""
import itertools
import json
import struct
import sys


def read_bitmap(path):
    data = open(path, 'rb').read()
    off_bits, = struct.unpack_from('<I', data, 10)
    info_size, width, height, _planes, bit_count = struct.unpack_from('<IiiHH', data, 14)
    assert data[:2] == b'BM' and bit_count == 1
    pal = 14 + info_size
    colour = [int.from_bytes(data[pal + 4 * i:pal + 4 * i + 3], 'little') for i in (0, 1)]
    dark_is_zero = colour[1] > colour[0] or colour == [0, 0]
    stride = (width + 31) // 32 * 4
    row_bytes = (width + 7) // 8
    rows = []
    for r in range(abs(height)):
        raw = data[off_bits + r * stride:off_bits + (r + 1) * stride][:row_bytes]
        bits = int.from_bytes(raw, 'big')
        if dark_is_zero:
            bits ^= (1 << (8 * row_bytes)) - 1
        bits &= ~((1 << (8 * row_bytes - width)) - 1)
        rows.append(bits.to_bytes(row_bytes, 'big'))
    if height > 0:
        rows.reverse()
    return width, rows, height < 0


def feeds(count):
    out = b''
    while count:
        step = min(count, 0xFFFF)
        out += b'\x1bJ' + bytes([step]) if step < 256 else b'\x1bQ' + step.to_bytes(2, 'big')
        count -= step
    return out


def kiosk_block(content, left):
    margin, out = left, b''
    while margin > 255:
        margin -= 127
        out += b'\x7f\x00'
    out = bytes([margin]) + out
    literal = b''
    for value, group in itertools.groupby(content):
        n = len(list(group))
        if n < 4:
            literal += bytes([value]) * n
            continue
        for i in range(0, len(literal), 127):
            out += bytes([128 + len(literal[i:i + 127])]) + literal[i:i + 127]
        literal = b''
        while n:
            out += bytes([min(n, 127), value])
            n -= min(n, 127)
    return out + (b'\x80' + literal if literal else b'')


def kiosk(rows, compressed):
    out, white = (b'\x1bs\x00\x01' if compressed else b''), 0
    for row in rows:
        ink = row.rstrip(b'\x00')
        if not ink:
            white += 1
            continue
        out, white = out + feeds(white), 0
        left = len(ink) - len(ink.lstrip(b'\x00'))
        line = kiosk_block(ink[left:], left) if compressed else ink
        out += (b'\x1bs' + bytes([len(line)]) if len(line) < 256 else b'\x1bl' + len(line).to_bytes(2, 'big')) + line
    return out + feeds(white) + (b'\x1bs\x00\x00' if compressed else b'')


def wide_packets(content):
    """Packets of a row's content and the index of its to-the-end header (or None)."""
    out, literal = b'', b''
    for value, group in itertools.groupby(content):
        n = len(list(group))
        if n < 4:
            literal += bytes([value]) * n
            continue
        for i in range(0, len(literal), 127):
            out += bytes([128 + len(literal[i:i + 127])]) + literal[i:i + 127]
        literal = b''
        while n > 127:
            out += bytes([127, value])
            n -= 127
        if n >= 3:
            out += bytes([n, value])
        else:
            literal = bytes([value]) * n
    if not literal:
        return out, None
    return out + b'\x80' + literal, len(out)


class Stream:
    def __init__(self):
        self.out = bytearray()
        self.open = False
        self.size_at = 0
        self.count = 0
        self.tail = None  # (position of the 80 header, bytes from it to the row's end)

    def begin(self):
        self.out += b'\x1bS\x00'
        self.size_at, self.count, self.open = len(self.out) - 1, 0, True

    def end(self):
        if self.open:
            self.out[self.size_at] = self.count
            self.open = False

    def put(self, data):
        self.out += data
        self.count += len(data)

    def settle(self):
        if self.tail is None:
            return True
        header, span = self.tail
        if span >= 127:
            return False
        self.out[header] = span + 127
        self.tail = None
        return True


def wide_head(rows, head, limit):
    rows = [(row + bytes(head))[:head] for row in rows]
    kinds = []
    for i, row in enumerate(rows):
        ink = row.rstrip(b'\x00')
        if not ink:
            kinds.append(('white',))
        elif i and row == rows[i - 1]:
            kinds.append(('repeat',))
        else:
            margin = len(ink) - len(ink.lstrip(b'\x00'))
            packets, tail = wide_packets(ink[margin:])
            if len(packets) <= head and len(packets) < len(ink):
                kinds.append(('compressed', margin, packets, tail))
            else:
                kinds.append(('raw', ink))
    s = Stream()
    for kind, group in itertools.groupby(kinds, key=lambda k: k[0] if k[0] in ('white', 'repeat') else id(k)):
        group = list(group)
        record = group[0]
        if record[0] == 'compressed':
            _, margin, packets, tail = record
            if not s.open:
                s.begin()
            if s.count and not (s.count + 2 + len(packets) < 255 and s.settle()):
                s.end()
                s.begin()
            if s.count:
                s.put(b'\x00')
            start = len(s.out) + 1
            s.put(bytes([margin]) + packets)
            if tail is not None:
                s.tail = (start + tail, len(packets) - tail)
        elif record[0] == 'raw':
            s.end()
            s.out += b'\x1bs' + bytes([len(record[1])]) + record[1]
        elif record[0] == 'white':
            c = len(group)
            if c > limit:
                s.end()
                while c > 255:
                    s.out += b'\x1bJ\xff'
                    c -= 255
                s.out += b'\x1bJ' + bytes([c])
                continue
            if s.open and s.count + 4 + (0 if c == 1 else 2) > 255:
                s.end()
            if s.count and not s.settle():
                s.end()
            if not s.open:
                s.begin()
            s.put((b'\x00' if s.count else b'') + b'\x00\x81\x00')
            if c > 1:
                s.put(bytes([1, c - 1]))
        else:
            c = len(group)
            if s.open and not s.settle():
                s.end()
            if not s.open:
                s.begin()
                s.put(b'\x00')
            if s.count + 2 + 2 * (c // 255) > 255:
                s.end()
                s.begin()
                s.put(b'\x00')
            while c > 255:
                s.put(b'\x01\xff')
                c -= 255
            s.put(bytes([1, c]))
            s.end()
    s.end()
    return bytes(s.out)


def kds(width, rows, segmented):
    row_bytes = len(rows[0])
    size = b'^PW%d^LL%d' % (row_bytes * 8, len(rows))
    if not segmented:
        data = b''.join(rows)
        return (b'^XA^PQ1,0,0,N^PON^MNN' + size + b'^FO0,0^GFB,%d,%d,%d,' % (len(data), len(data), row_bytes)
                + data + b'^FS^XZ')
    fields = []
    inked = [i for i, row in enumerate(rows) if any(row)]
    for _, run in itertools.groupby(enumerate(inked), key=lambda t: t[1] - t[0]):
        ys = [y for _, y in run]
        x0 = min(len(rows[y]) - len(rows[y].lstrip(b'\x00')) for y in ys)
        x1 = max(len(rows[y].rstrip(b'\x00')) for y in ys)
        data = b''.join(rows[y][x0:x1] for y in ys)
        fields.append(b'^FO%d,%d^GFB,%d,%d,%d,' % (x0 * 8, ys[0], len(data), len(data), x1 - x0) + data + b'^FS')
    return b'^XA^PQ1,1,1,Y^POI' + size + b''.join(fields) + b'^XZ'


def logotype(rows, number, name):
    if len(rows[0]) > 255 or len(rows) > 255 or number > 15:
        return None
    return bytes([number, len(rows[0]), len(rows)]) + name.encode('cp1252')[:13].ljust(13, b'\x00') + b''.join(rows)


def mrxm(rows, top_down):
    if len(rows[0]) > 48:
        return None
    spare = [bytes(len(rows[0]))]
    ordered = rows + spare if top_down else spare + rows
    return b'!F G N 1 1 1 %d %d 1 ' % (len(rows) + 1, len(rows[0])) + b''.join(ordered) + b'\r\n'


def encodings(path, number, name):
    width, rows, top_down = read_bitmap(path)
    result = {
        'plain': kiosk(rows, False),
        'compressed': kiosk(rows, True),
        'widehead': wide_head(rows, min(255, len(rows[0])), 20),
        'widehead54': wide_head(rows, min(54, len(rows[0])), 0),
        'kds': kds(width, rows, True),
        'kdsgfb': kds(width, rows, False),
        'logotype': logotype(rows, number, name),
        'mrxm': mrxm(rows, top_down),
    }
    return {k: (v.hex() if v is not None else None) for k, v in result.items()}


def main():
    number, name = int(sys.argv[1]), sys.argv[2]
    print(json.dumps({path: encodings(path, number, name) for path in sys.argv[3:]}))


if __name__ == '__main__':
    main()
