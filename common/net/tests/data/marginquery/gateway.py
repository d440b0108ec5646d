#!/usr/bin/env python3
"""Loopback stand-in for the broker's margin gateway, for the margin query's tests.

GET /KVTAPGW/index.phtml?GetMargin&ftype=..&...&sip=..&chksum=N checks N itself (the sum of
the bytes of the function name and of every value in request order, each a signed 8-bit
value, times the factor given on the command line) and answers one header group and one
result group:
    ((type=GetMargin;ftype=1;comn=TXF;qty=2;count=1))((cogtamt=..;cmgtamt=..;optpremium=..;curr=TWD))
A bad check value gets 403.

Control (any other client, HTTP/1.0):
    /control/hold, /control/release   hold replies until released
    /control/mode/normal|strike|drop   strike: leg 1's strike in the header is changed;
                                       drop: the connection is closed without a reply
    /control/log                       the query strings received, one a line
    /control/held                      how many requests wait for a release
    /control/done                      how many requests have been answered or dropped

The first line on stdout is the port it listens on (127.0.0.1).
"""
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

GATEWAY_PATH = '/KVTAPGW/index.phtml'
FACTOR = int(sys.argv[1]) if len(sys.argv) > 1 else 1

lock = threading.Lock()
received = []
released = threading.Event()
released.set()
state = {'mode': 'normal', 'held': 0, 'done': 0}


def signed_sum(data):
    return sum(b - 256 if b > 127 else b for b in data)


def parse(query):
    """The bare function name and the (key, value bytes) pairs, in order."""
    items = query.split('&')
    function = urllib.parse.unquote_to_bytes(items[0])
    pairs = []
    for item in items[1:]:
        key, _, value = item.partition('=')
        pairs.append((key, urllib.parse.unquote_to_bytes(value)))
    return function, pairs


def reply_for(values):
    qty = int(values['qty'])
    header = [('type', 'GetMargin'), ('ftype', values['ftype'])]
    if 'gdtype' in values:
        header.append(('gdtype', values['gdtype']))
    header += [('comn', values['comn']), ('qty', values['qty'])]
    if values['ftype'] == '2':
        header.append(('price', values['price']))
        for n in ('1', '2'):
            if 'bs' + n in values:
                for key in ('bs', 'poc', 'eprc', 'setm'):
                    value = values[key + n]
                    if key == 'eprc' and n == '1' and state['mode'] == 'strike':
                        value = str(int(value) + 100)
                    header.append((key + n, value))
        premium = int(float(values['price'] or 0) * 50 * qty)
        results = [('cogtamt', str(25000 * qty)), ('cmgtamt', str(19000 * qty)),
                   ('optpremium', str(premium)), ('curr', 'TWD')]
    else:
        results = [('cogtamt', str(83000 * qty)), ('cmgtamt', str(64000 * qty)),
                   ('optpremium', '0'), ('curr', 'TWD')]
    header.append(('count', '1'))

    def group(items):
        return '((' + ';'.join(k + '=' + v for k, v in items) + '))'
    return 'OK' + group(header) + group(results) + '\n'


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, text):
        body = text.encode('utf-8')
        self.send_response(status)
        self.send_header('Content-Type', 'text/plain')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path, _, query = self.path.partition('?')
        if path.startswith('/control/'):
            self.control(path[len('/control/'):])
        elif path == GATEWAY_PATH:
            self.gateway(query)
        else:
            self.answer(404, 'not here\n')

    def control(self, command):
        with lock:
            if command == 'hold':
                released.clear()
            elif command == 'release':
                released.set()
            elif command.startswith('mode/'):
                state['mode'] = command[len('mode/'):]
            elif command == 'log':
                return self.answer(200, ''.join(q + '\n' for q in received))
            elif command == 'held':
                return self.answer(200, str(state['held']))
            elif command == 'done':
                return self.answer(200, str(state['done']))
            else:
                return self.answer(404, 'unknown\n')
        self.answer(200, 'ok\n')

    def gateway(self, query):
        with lock:
            received.append(query)
            state['held'] += 1
        released.wait()
        with lock:
            state['held'] -= 1
            mode = state['mode']
        try:
            function, pairs = parse(query)
            values = {k: v.decode('cp950', 'replace') for k, v in pairs}
            checked = function + b''.join(v for k, v in pairs if k != 'chksum')
            if int(values.get('chksum', 'x')) != signed_sum(checked) * FACTOR:
                self.answer(403, '((type=Error;msg=chksum))\n')
            elif mode == 'drop':
                self.close_connection = True
            else:
                self.answer(200, reply_for(values))
        except (BrokenPipeError, ConnectionResetError):
            pass
        except (KeyError, ValueError):
            self.answer(400, '((type=Error;msg=request))\n')
        finally:
            with lock:
                state['done'] += 1


def main():
    server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
