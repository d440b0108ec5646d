#!/usr/bin/env python3
"""The records of the alert orders that the futures and options panels compose, built from the
records' published offsets; prints, for the case named on the command line, the 600-byte
order-information record up to its pointer slots (584 bytes) and the 192-byte order record, as
hex, one a line.

foreign: buy 2 lots of ZBH4 (exchange 17) as a stop-limit order (variant 2, order method 1) at
         97 16/32 with the touch price 96 8/32 (coded 97.16 and 96.08).
futures: sell 2 lots of TXFC4 at the market price with IOC, open/close 9 (automatic).
option:  buy 3 lots of the TXO 18000 call at 125, new position, ROD.
"""
import struct
import sys


def text(record, offset, value):
    struct.pack_into("%ds" % len(value), record, offset, value)


def info_record(market, code, quantity, price, side, position, condition, composition, price_type,
                option_mark=b""):
    record = bytearray(584)
    text(record, 175, b"00")          # leg count: a single order
    text(record, 178, b"1")           # price sign
    text(record, 280, position)       # open/close code
    text(record, 300, market)         # market letter
    text(record, 320, code)           # symbol code
    text(record, 360, quantity)       # quantity text
    text(record, 380, price)          # price as BookKeep formats it
    text(record, 400, side)           # side letter
    text(record, 420, option_mark)    # "O" for options
    text(record, 460, condition)      # condition code
    text(record, 480, composition)    # composition code
    text(record, 540, price_type)     # the price type BookKeep returns with the price
    text(record, 561, b"T")           # an alert order
    return record


def order_record(exchange, second, code, side, price, quantity, position, market, condition, composition,
                 price_type):
    record = bytearray(192)
    struct.pack_into("<hh", record, 0, exchange, second)   # 0 exchange, 2 second exchange
    text(record, 4, code)                                   # 4 symbol code
    text(record, 24, side)                                  # 24 side
    text(record, 28, price)                                 # 28 price text
    struct.pack_into("<I", record, 44, quantity)            # 44 quantity
    struct.pack_into("<h", record, 52, ord(position))       # 52 open/close code
    text(record, 54, market)                                # 54 market letter
    text(record, 55, condition)                             # 55 condition
    text(record, 63, composition)                           # 63 composition code
    text(record, 108, price_type)                           # 108 price type
    text(record, 116, b"N")                                 # 116 no day trade
    text(record, 152, b"T")                                 # 152 order kind: an alert order
    return record


def foreign_info():
    record = info_record(b"S", b"ZBH4", b"2", b" 97.16", b"B", b"1", b"SLO", b"IN", b"LMT")
    text(record, 260, b"2")           # the quantity again, for the foreign markets
    text(record, 440, b"96.08")       # touch price, leading blanks removed
    text(record, 520, b"2")           # the stop-limit variant
    return record


def foreign_order():
    record = order_record(17, -1, b"ZBH4", b"B", b" 97.16", 2, "1", b"S", b"SLO", b"", b"LMT")
    struct.pack_into("<I", record, 48, 2)                   # 48 the quantity's copy
    struct.pack_into("<h", record, 118, 2)                  # 118 stop-limit variant
    text(record, 120, b"96.08")                             # 120 touch price
    return record


CASES = {
    "foreign": (foreign_info(), foreign_order()),
    "futures": (
        info_record(b"T", b"TXFC4", b"2", b"S0", b"S", b"9", b"IOC", b"IN0  9 001", b"MKT"),
        order_record(2, 0, b"TXFC4", b"S", b"S0", 2, "9", b"T", b"IOC", b"IN0  9 001", b"MKT"),
    ),
    "option": (
        info_record(b"O", b"TXO18000C4", b"3", b" 125", b"B", b"0", b"ROD", b"IN0  0 001", b"LMT", b"O"),
        order_record(2, 3, b"TXO18000C4", b"B", b" 125", 3, "0", b"O", b"ROD", b"IN0  0 001", b"LMT"),
    ),
}

for record in CASES[sys.argv[1] if len(sys.argv) > 1 else "futures"]:
    print(record.hex())
