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

    write(os.path.join(out, 'oldformat_fuzz'), 'seed-empty', b'\x00')
    write(os.path.join(out, 'table_fuzz'), 'seed-empty', b'\x00')


if __name__ == '__main__':
    main(sys.argv[1])
