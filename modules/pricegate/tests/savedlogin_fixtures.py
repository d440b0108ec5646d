#!/usr/bin/env python3
# Prints the saved log-in records of savedlogin_test.cpp: each record version laid out with
# struct at the offsets of its table (version first, 32-bit little-endian).
import binascii
import struct


def z(s, n):
    return s.encode('cp950').ljust(n, b'\0')


v25 = struct.pack('<i', 20061125) + struct.pack(
    '<4B16s16s16s16s8x24s', 1, 1, 0, 1, z('murzo', 16), z('Q9R4', 16), z('8450', 16), z('abcdefgh', 16),
    z('pw1234', 24))
v29 = struct.pack('<i', 20061129) + struct.pack(
    '<4B64s2x16s16s16s16s8x24s', 1, 0, 0, 0, z('quote.example.net', 64), z('murzo', 16), z('Q9R4', 16),
    z('8450', 16), z('abcdefgh', 16), z('pw1234', 24))
v13 = struct.pack('<i', 20160713) + struct.pack(
    '<4B64sH16s16s16s96s24s', 1, 1, 0, 0, z('10.0.0.7', 64), 443, z('murzo', 16), z('Q9R4', 16), z('8450', 16),
    z('abcdefgh', 96), z('pw1234', 24))
assert (len(v25), len(v29), len(v13)) == (104, 170, 242)
for name, data in (('k20061125', v25), ('k20061129', v29), ('k20160713', v13)):
    print(name, binascii.hexlify(data).decode())
