#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into <out>/<target>/ (python3 fuzz/make_corpus.py out).

The seeds are small, sound inputs of each reader, plus the crafted archives that once made
the archive reader build far more than the file held (one card referenced from the items
array thousands of times; one key array shared by thousands of dictionaries): run under the
fuzzers' memory limit, they keep that fault from coming back."""
import os
import plistlib
import sys

U = plistlib.UID


def cls(*chain):
    return {'$classname': chain[0], '$classes': list(chain)}


def archive(objects):
    top = {'$version': 100000, '$archiver': 'NSKeyedArchiver', '$top': {'root': U(1)}, '$objects': objects}
    return top


def binary(top):
    return plistlib.dumps(top, fmt=plistlib.FMT_BINARY)


def xml(top):
    def cf(v):  # XML spells archive references as CF$UID dictionaries
        if isinstance(v, U):
            return {'CF$UID': v.data}
        if isinstance(v, dict):
            return {k: cf(x) for k, x in v.items()}
        if isinstance(v, list):
            return [cf(x) for x in v]
        return v
    return plistlib.dumps(cf(top), fmt=plistlib.FMT_XML)


def document(card_refs):
    """A document archive whose items array (element 5) holds the given card references."""
    arr = U(2)
    objs = ['$null',
            None,  # 1: the root array, filled below
            cls('NSMutableArray', 'NSArray', 'NSObject'),
            {'NS.objects': [U(4)], '$class': arr},          # 3: header
            'ver2',                                         # 4
            {'NS.objects': [U(6)], '$class': arr},          # 5: an integer array
            20,                                             # 6
            {'NS.objects': [U(8)], '$class': arr},          # 7: a string array
            'text',                                         # 8
            None,                                           # 9: the items array
            {'NS.keys': [U(11), U(12)], 'NS.objects': [U(13), U(14)],
             '$class': U(15)},                              # 10: one card
            'kind', 'itemA', 'text', b'\x00' * 64,          # 11 .. 14
            cls('NSMutableDictionary', 'NSDictionary', 'NSObject'),
            {'NS.objects': [], '$class': arr}]              # 16: an empty array
    objs[1] = {'NS.objects': [U(3), U(5), U(5), U(7), U(7), U(9), U(16), U(16)], '$class': arr}
    objs[9] = {'NS.objects': card_refs, '$class': arr}
    return archive(objs)


def shared_keys(dicts, keys):
    """Many dictionaries sharing one long array of keys."""
    arr = U(2)
    objs = ['$null', None, cls('NSMutableArray', 'NSArray', 'NSObject'),
            cls('NSMutableDictionary', 'NSDictionary', 'NSObject'), 'k']
    objs.append({'NS.objects': [U(4)] * keys, '$class': arr})  # 5: shared keys / values
    first = len(objs)
    for _ in range(dicts):
        objs.append({'NS.keys': U(5), 'NS.objects': U(5), '$class': U(3)})
    objs[1] = {'NS.objects': [U(i) for i in range(first, first + dicts)], '$class': arr}
    return archive(objs)


def be16(*words):
    """Big-endian 16-bit words."""
    return b''.join((w & 0xFFFF).to_bytes(2, 'big') for w in words)


def be32(v):
    return (v & 0xFFFFFFFF).to_bytes(4, 'big')


def pict(version, ops, frame=(0, 0, 40, 60), source=None):
    """A QuickDraw picture of the given opcodes, each (opcode, data bytes), from the published
    layout: byte opcodes in version 1, word opcodes at even offsets in version 2."""
    out = bytearray(be16(0, *frame))
    if version == 1:
        out += b'\x11\x01'
    else:
        out += be16(0x0011, 0x02FF, 0x0C00)
        out += be16(0xFFFE, 0, 0x48, 0, 0x48, 0, *(source or frame), 0, 0) if source else be16(0xFFFF, *[0] * 11)
    for op, data in ops + [(0xFF, b'')]:
        if version == 2 and len(out) % 2:
            out += b'\x00'
        out += bytes([op]) if version == 1 else be16(op)
        out += data
    out[0:2] = be16(len(out))
    return bytes(out)


def pict_seeds():
    """Pictures drawing with every kind of drawing opcode, for the pict target."""
    rect = be16(4, 4, 30, 50)
    poly = be16(22, 0, 0, 0, 0, 2, 2, 30, 10, 5, 50)
    rgn = be16(10, 10, 10, 20, 40)
    lines = be16(0, 0, 0, 2, 2, 40, 0x7FFF, 8, 2, 40, 0x7FFF, 0x7FFF)
    shapes = [(base + verb, rect) for base in (0x30, 0x40, 0x50) for verb in range(5)]
    shapes += [(0x60 + verb, rect + be16(45, 200)) for verb in range(5)]
    shapes += [(0x70 + verb, poly) for verb in range(5)] + [(0x80 + verb, rgn) for verb in range(5)]
    same = [(op, b'') for op in (0x38, 0x49, 0x5A, 0x7B, 0x8C)] + [(0x6B, be16(0, 90))]
    state = [(0x07, be16(2, 3)), (0x08, be16(10)), (0x09, b'\xAA\x55' * 4), (0x0A, b'\x0F' * 8),
             (0x02, b'\x00' * 8), (0x0B, be16(8, 12)), (0x0C, be16(2, 1)), (0x0E, (205).to_bytes(4, 'big')),
             (0x01, be16(10 + len(lines), 0, 0, 40, 60) + lines)]
    text = [(0x03, be16(21)), (0x04, b'\x03'), (0x0D, be16(14)), (0x10, be16(1, 2, 1, 1)),
            (0x28, be16(20, 2) + b'\x05Hello'), (0x29, b'\x30\x02\x93\xfa'), (0x2A, b'\x0c\x01x'),
            (0x2B, b'\x04\x04\x03Caf'), (0x2C, be16(8, 16384) + b'\x05Osaka'), (0x03, be16(16384)),
            (0x28, be16(38, 2) + b'\x04\x93\xfa\x96\x7b')]
    line_ops = [(0x20, be16(1, 1, 30, 50)), (0x21, be16(5, 55)), (0x22, be16(10, 10) + b'\x05\xfb'), (0x23, b'\xf0\x03')]
    colour = [(0x1A, be16(0xFFFF, 0, 0)), (0x1B, be16(0, 0, 0xFFFF)), (0x12, be16(2) + b'\x00' * 8 + be16(0x8000, 0x8000, 0)),
              (0x13, be16(2) + b'\xff' * 8 + be16(0, 0xFFFF, 0))]
    return {
        'seed-v1-shapes': pict(1, state + shapes + same),
        'seed-v1-lines-text': pict(1, line_ops + text),
        'seed-v2-drawing': pict(2, colour + state + line_ops + shapes + same + text, source=(0, 0, 20, 30)),
    }


def resource_fork(resources):
    """A classic resource fork of (type, id, name, data) resources from the published layout:
    the 16-byte header, the data area at 256 and the map with its type list, reference lists
    and name list. Resources of one type stay together, in the order given."""
    data_offset = 256
    types = []
    for rtype, _, _, _ in resources:
        if rtype not in types:
            types.append(rtype)
    data, refs, names = b'', b'', b''
    type_list = be16(len(types) - 1)
    type_list_size = 2 + 8 * len(types)
    for rtype in types:
        of_type = [r for r in resources if r[0] == rtype]
        type_list += rtype + be16(len(of_type) - 1) + be16(type_list_size + len(refs))
        for _, rid, name, body in of_type:
            refs += be16(rid)
            if name:
                refs += be16(len(names))
                names += bytes([len(name)]) + name
            else:
                refs += be16(0xFFFF)
            refs += b'\x00' + len(data).to_bytes(3, 'big') + be32(0)  # attributes, data, handle
            data += be32(len(body)) + body
    rmap = bytes(16) + be32(0) + be16(0) + be16(0) + be16(28) + be16(28 + len(type_list) + len(refs))
    rmap += type_list + refs + names
    header = be32(data_offset) + be32(data_offset + len(data)) + be32(len(data)) + be32(len(rmap))
    return header.ljust(data_offset, b'\x00') + data + rmap


def apple_double(fork, finder_info=b'TEXTttxt'):
    """An AppleDouble header file with the Finder info (entry 9) and the resource fork (entry 2)."""
    info_at = 26 + 2 * 12
    out = be32(0x00051607) + be32(0x00020000) + b'Mac OS X        ' + be16(2)
    out += be32(9) + be32(info_at) + be32(32) + be32(2) + be32(info_at + 32) + be32(len(fork))
    return out + finder_info.ljust(32, b'\x00') + fork


def alias_record(volume, name, colon_path, posix_path, folder=False):
    """A version 2 alias record: the 150-byte fixed part (version, kind, volume name, "H+",
    item name, no relative path), then the tagged colon path (2), POSIX path (18) and mount
    point (19), and the end tag; each tag's data padded to an even length."""
    out = bytearray(150)
    out[6:8] = be16(2)
    out[8:10] = be16(1 if folder else 0)
    out[10:11 + len(volume)] = bytes([len(volume)]) + volume
    out[42:44] = b'H+'
    out[50:51 + len(name)] = bytes([len(name)]) + name
    out[130:134] = be16(0xFFFF) + be16(0xFFFF)
    for tag, body in ((2, colon_path), (18, posix_path), (19, b'/'), (0xFFFF, b'')):
        out += be16(tag) + be16(len(body)) + body + (b'\x00' if len(body) % 2 else b'')
    out[4:6] = be16(len(out))
    return bytes(out)


def styl(runs):
    """A "styl" resource: a count, then 20 bytes a run (start, line height, ascent, font
    number, face, size, 16-bit colour components), each run (start, font, face, size, rgb)."""
    out = be16(len(runs))
    for start, font, face, size, rgb in runs:
        out += be32(start) + be16(16) + be16(12) + be16(font) + be16(face) + be16(size)
        out += b''.join(be16(c << 8) for c in rgb)
    return out


def fork_seeds():
    """Seeds of the fork target; the first byte picks the reader (see fork_fuzz.cpp)."""
    style = styl([(0, 16384, 0x100, 12, (0, 0, 0)), (2, 3, 0x600, 18, (255, 0, 0)), (7, 20, 0, 9, (0, 128, 255))])
    fork = resource_fork([(b'PICT', 128, b'preview', pict(1, [(0x31, b'\x00\x04\x00\x04\x00\x1e\x00\x32')])),
                          (b'styl', 128, b'', style)])
    header = apple_double(fork)
    return {
        'seed-appledouble': bytes([0]) + header,
        'seed-headerfile': bytes([1]) + header,
        'seed-resourcefork': bytes([2]) + fork,
        'seed-alias': bytes([3]) + alias_record(b'Macintosh HD', b'memo', b'Macintosh HD:Users:memo', b'/Users/memo'),
        'seed-styl': bytes([4]) + style,
        'seed-styl-text': bytes([5, 9]) + b'\x93\xfa\x96\x7bAB\x82\xa0C' + style,
    }


def pstring(b):
    return bytes([len(b)]) + b


def bytes32(b):
    return be32(len(b)) + b


ENIGMA_ALPHABET = b'uSHIFbAVe2vPgO4W8YURaody6XDfTtZ0KCxkB5lrMQ37zJhiE1wsmjN9pGLnqc'
ENIGMA_TABLE = [17, 59, 19, 16, 88, 76, 57, 99, 25, 73, 65, 40, 55, 34, 43, 96, 90, 52, 63, 74, 45,
                64, 6, 27, 83, 0, 68, 95, 36, 13, 86, 89, 51, 49, 21, 97, 38, 35, 50, 44, 48, 79,
                11, 82, 60, 75, 10, 92, 78, 4, 3, 24, 29, 28, 22, 20, 71, 15, 70, 8, 62, 61, 39,
                81, 58, 80, 33, 32, 9, 18, 5, 54, 67, 47, 100, 31, 30, 2, 69, 94, 1, 66, 26, 41,
                37, 98, 84, 93, 87, 23, 77, 72, 14, 7, 42, 56, 91, 53, 85, 12, 46]


def scramble(text, key=b'Pq'):
    """The scrambled header of older documents and clip sets, as src/document/enigma.cpp
    writes it with the text key: two alphabet characters for each byte."""
    k = key[0] - 32
    for c in key:
        k = ENIGMA_TABLE[k] + c - 32
        if k > 100:
            k -= 101
    out = b''
    for i, c in enumerate(text):
        v = c ^ (k ^ (i + 1))
        out += ENIGMA_ALPHABET[v // 62:v // 62 + 1] + ENIGMA_ALPHABET[v % 62:v % 62 + 1]
    return out


def split(first, second):
    """Two files in one input, as clipset_fuzz.cpp splits them: the first's 16-bit length first."""
    return be16(len(first)) + first + second


def clipset_seeds():
    """Seeds of the clip set target; the first byte picks the reader (see clipset_fuzz.cpp)."""
    def record(info, xywh=b'1\t2\t30\t40', cell=b'10\t5'):
        return pstring(info) + pstring(xywh) + pstring(cell)
    settings = [40, 7, -3]
    stream = pstring(scramble(b'fennik:1')) + be32(len(settings)) + b''.join(be32(v) for v in settings)
    stream += be32(2) + pstring(b'10') + pstring(b'Osaka')
    records = [record(b'text\t1\t255\t1\t0\t2') + bytes32(b'line\rnext'),
               record(b'pict\t0\t0\t0\t0\t0') + pstring(b'80'),
               record(b'textFile') + bytes32(b''),
               record(b'del\t0\t0', b'', b''),
               record(b'shape\t0\t0')]
    stream += be32(len(records)) + b''.join(records)
    # Thumbnails are numbered 3128 + k, pictures 1128 + k, both from 0.
    square = pict(1, [(0x31, b'\x00\x04\x00\x04\x00\x1e\x00\x32')])
    fork = resource_fork([(b'PICT', 3128, b'', square), (b'PICT', 3129, b'', square),
                          (b'PICT', 1128, b'', pict(2, [(0x41, be16(2) * 2 + be16(20) * 2)]))])
    # The oldest documents: the scrambled header, then the settings with the sheet at 3 and 4.
    sheet = b''.join(be32(v) for v in (5, 0, 0, 0, 500, 250))
    oldest = pstring(scramble(b'panel:1')) + sheet
    volume = be32(2) + pstring(b'pref') + bytes32(sheet) + pstring(b'data') + bytes32(b'\x00' * 8)
    preview = resource_fork([(b'PICT', 1127, b'', square)])

    def text(t):
        t = t.encode('utf-8')
        return bytes32(t)
    step = be32(4)
    step += text('page') + text('del') + be32(2) + text('doc') + text('del')
    step += text('page') + text('cngname') + be32(1) + text('a.pnlds') + text('あ' * 100) + text('b.pnlds') + text('x\ny')
    step += text('page') + text('renum') + be32(0) + b'\x01' + be32(2) + text('a') + text('b')
    step += b'\x00' + be32(2) + text('0001') + text('0002')
    step += text('idx') + text('done') + b'\x00' + be32(4) + b''.join(be32(v) for v in (0, 1, 2, 3))
    step += b'\x01' + be32(4) + b''.join(be32(v) for v in (0, 3, 1, 2))
    return {
        'seed-stream': bytes([0]) + stream,
        'seed-stream-thumbs': bytes([1]) + stream,
        'seed-single-file': bytes([2]) + split(stream, apple_double(fork)),
        'seed-oldest-document': bytes([3]) + oldest,
        'seed-container': bytes([4]) + volume,
        'seed-binder-entry': bytes([5]) + split(oldest, apple_double(preview, b'PanlqWv4')),
        'seed-binder-entry-codes': bytes([5]) + split(oldest, apple_double(b'', b'PanlqWv4')),
        'seed-undo-step': bytes([6]) + step,
    }


FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'fixtures')


def fixtures(folder, suffix):
    """The tests' fixture files of a kind, by name."""
    path = os.path.join(FIXTURES, folder)
    out = {}
    for name in sorted(os.listdir(path)):
        if name.endswith(suffix):
            with open(os.path.join(path, name), 'rb') as f:
                out[name] = f.read()
    return out


def parts(*data):
    """Parts in one input, as the targets split them: each but the last after its 16-bit length."""
    return b''.join(be16(len(d)) + d for d in data[:-1]) + data[-1]


def board_record_seeds():
    """Seeds of boardrecord_fuzz.cpp; the first byte picks the reader."""
    seeds = {}
    styled = fixtures('attributed', '.bplist')
    record = 'text\t1\t16777215\t0\t1\teffect\t0\t10\t20\t120\t60'.encode()
    older = b'text\t1\t16777215\t0\t10\t20\t120\t60'
    figure = b'line\t2\t255\t0\t0\t40\t30\t-1'
    link = 'pictFile\t0\t-1\t0\t1\t\t0\t5\t5\t40\t30\t100\t/tmp/写真.png'.encode()
    for name, data in styled.items():
        seeds['seed-record-' + name] = bytes([0]) + parts(record, 'カード\nabc'.encode(), b'', data)
        seeds['seed-archive-' + name] = bytes([2]) + data
    seeds['seed-record-older'] = bytes([0]) + parts(older, b'abc', b'', b'')
    seeds['seed-record-figure'] = bytes([0]) + parts(figure, b'', b'', b'')
    seeds['seed-record-link'] = bytes([0]) + parts(link, b'', b'', b'')
    seeds['seed-styl-empty'] = bytes([1])
    return seeds


def find_seeds(container, oldest):
    """Seeds of find_fuzz.cpp; the first byte picks the reader."""
    seeds = {}
    for name, data in fixtures('archive', '.bplist').items():
        seeds['seed-archive-' + name] = bytes([0]) + data
        seeds['seed-prefilter-' + name] = bytes([3]) + b'text\n' + data
    doc = binary(document([U(10), U(10)]))
    seeds['seed-archive-made'] = bytes([0]) + doc
    seeds['seed-prefilter-made'] = bytes([3]) + b'text kind\n' + doc
    seeds['seed-container'] = bytes([1]) + container
    seeds['seed-oldest'] = bytes([2]) + oldest
    return seeds


def binder_seeds():
    """Seeds of binder_fuzz.cpp: the settings file, the data file, the preview picture."""
    settings = '\n'.join(['_', 'Osaka', '12', '16777215', '0', '111', '- # -', '0', '1', '']).encode()
    data = list(fixtures('archive', '.bplist').values())[0]
    seeds = {}
    for name, png in fixtures('pict', '.png').items():
        seeds['seed-' + name] = parts(settings, data, png)
    seeds['seed-no-preview'] = parts(settings, data, b'')
    return seeds


def picture_seeds():
    """Seeds of picture_fuzz.cpp: a type byte (0: PNG), then the bytes another program offers;
    among them PNG files whose last chunk claims more than they hold, by a gigabyte and by two."""
    seeds = {}
    for name, png in fixtures('pict', '.png').items():
        seeds['seed-' + name] = b'\x00' + png
    sound = list(fixtures('pict', '.png').values())[0]
    before_end = sound[:sound.index(b'IEND') - 4]
    seeds['claim-1.5GB-text'] = b'\x00' + before_end + (1500000000).to_bytes(4, 'big') + b'tEXtTitle' + b'x' * 40
    seeds['claim-2-more-text'] = b'\x00' + before_end + (7).to_bytes(4, 'big') + b'tEXtTitle'
    return seeds


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def main(out):
    a = os.path.join(out, 'archive_fuzz')
    write(a, 'seed-document', binary(document([U(10), U(10)])))
    write(a, 'seed-document-xml', xml(document([U(10)])))
    write(a, 'amplify-shared-card', binary(document([U(10)] * 100000)))
    write(a, 'amplify-shared-keys', binary(shared_keys(4000, 16000)))

    p = os.path.join(out, 'pref_fuzz')
    # The first byte picks the reader (see pref_fuzz.cpp).
    write(p, 'seed-txtclr', bytes([2]) + b'\x06txtclr\x00\x00\x00\x01\x00\xff\xff\xcc')
    write(p, 'seed-recent3', bytes([5]) + b'/tmp\n\n/nonexistent\r\n/\r')
    write(p, 'seed-recent2', bytes([6]) + b'Macintosh HD:tmp:\n')
    write(p, 'seed-previous', bytes([7]) + b'2\n/tmp\n/nonexistent\n/\n')
    fonts = archive(['$null',
                     {'NS.objects': [U(3), U(5), U(5)], '$class': U(2)},
                     cls('NSMutableArray', 'NSArray', 'NSObject'),
                     {'NS.objects': [U(4)], '$class': U(2)}, 'ver1',
                     {'NS.objects': [U(6)], '$class': U(2)}, 'Noto Sans CJK JP'])
    write(p, 'seed-fontlist', bytes([8]) + binary(fonts))

    for name, data in pict_seeds().items():
        write(os.path.join(out, 'pict_fuzz'), name, data)

    for name, data in fork_seeds().items():
        write(os.path.join(out, 'fork_fuzz'), name, data)

    for name, data in clipset_seeds().items():
        write(os.path.join(out, 'clipset_fuzz'), name, data)

    for name, data in board_record_seeds().items():
        write(os.path.join(out, 'boardrecord_fuzz'), name, data)

    clip = clipset_seeds()
    for name, data in find_seeds(clip['seed-container'][1:], clip['seed-oldest-document'][1:]).items():
        write(os.path.join(out, 'find_fuzz'), name, data)

    for name, data in binder_seeds().items():
        write(os.path.join(out, 'binder_fuzz'), name, data)

    for name, data in picture_seeds().items():
        write(os.path.join(out, 'picture_fuzz'), name, data)

    h = os.path.join(out, 'html_fuzz')
    write(h, 'seed-browser', '<html><head><style>p{}</style></head><body><!--StartFragment-->'
          '<p>一行目&nbsp;&amp;<br>二行目</p><ul><li>a<li>b</ul><table><tr><td>1<td>2</table>'
          '<pre>  そのまま\n</pre><span style="white-space:pre">x  y</span>&#x3042;&#12354;'
          '<!--EndFragment--></body></html>'.encode())
    write(h, 'seed-spans', ''.join('<span style="font-size:%dpx">%s</span>' % (12 + i % 2, chr(0x3042 + i % 50))
                                   for i in range(200)).encode())
    write(h, 'seed-unclosed', ('<b><i><font>' * 100 + '<p>x' * 50).encode())
    write(os.path.join(out, 'oldformat_fuzz'), 'seed-empty', b'\x00')
    write(os.path.join(out, 'table_fuzz'), 'seed-empty', b'\x00')


if __name__ == '__main__':
    main(sys.argv[1])
