#!/usr/bin/env python3
"""The 192-byte order record of an alert order for 2 lots of 2330 (1,000 shares a lot) bought at
600 in the regular session, ROD, built from the record's published offsets; prints it as hex for the
dialog's test."""
import struct

record = bytearray(192)
struct.pack_into("<hh", record, 0, 1, 0)          # 0 exchange, 2 second exchange
struct.pack_into("20s", record, 4, b"2330")       # 4 symbol code
struct.pack_into("c", record, 24, b"B")           # 24 side
struct.pack_into("16s", record, 28, b" 600")      # 28 price text
struct.pack_into("<I", record, 44, 2000)          # 44 quantity in shares
struct.pack_into("<h", record, 52, ord("0"))      # 52 trade kind: cash
struct.pack_into("c", record, 54, b"C")           # 54 session: regular
struct.pack_into("8s", record, 55, b"ROD")        # 55 time in force, as the panel shows it
struct.pack_into("8s", record, 108, b"LMT")       # 108 price type
struct.pack_into("c", record, 116, b"N")          # 116 day-trade byte: no day trade
struct.pack_into("4s", record, 152, b"T")         # 152 order kind: an alert order
print(record.hex())
