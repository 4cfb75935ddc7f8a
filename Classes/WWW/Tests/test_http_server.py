#!/usr/bin/env python3
"""The HTTP (or HTTPS) server the web request tests talk to on 127.0.0.1.

Prints "PORT <n>" once it listens, writes one JSON line per request to the log file, and ends by
itself after --lifetime seconds or --max-requests requests."""

import argparse
import base64
import gzip
import http.server
import json
import os
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse

EXPECTED_AUTHORIZATION = "Basic " + base64.b64encode(b"user:secret").decode()
HOLD_SIZE = 1 << 20
released = threading.Event()
log_lock = threading.Lock()
request_count = 0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "CorvaTestServer"

    def log_message(self, *args):
        pass

    def record(self, body):
        global request_count
        with log_lock:
            request_count += 1
            entry = {
                "method": self.command,
                "path": self.path,
                "headers": [[k, v] for k, v in self.headers.items()],
                "body": body.decode("latin-1"),
            }
            with open(self.server.log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")
            if self.server.max_requests and request_count >= self.server.max_requests:
                threading.Thread(target=self.server.shutdown, daemon=True).start()

    def read_body(self):
        length = self.headers.get("Content-Length")
        if length is None:
            return b""
        return self.rfile.read(int(length))

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def raw(self, data, reset=False):
        self.wfile.write(data)
        self.wfile.flush()
        if reset:
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.close_connection = True

    def do_GET(self):
        self.handle_any()

    def do_POST(self):
        self.handle_any()

    def handle_any(self):
        body = self.read_body()
        self.record(body)
        path = self.path.split("?")[0]
        if path == "/hello":
            self.answer(200, b"hello")
        elif path == "/echo":
            self.answer(200, body)
        elif path == "/auth/once":
            if self.headers.get("Authorization") == EXPECTED_AUTHORIZATION:
                self.answer(200, b"welcome")
            else:
                self.answer(401, b"denied", [("WWW-Authenticate", 'Basic realm="corva"')])
        elif path == "/auth/always":
            self.answer(401, b"denied", [("WWW-Authenticate", 'Basic realm="corva"')])
        elif path == "/missing":
            self.answer(404, b"nothing here")
        elif path == "/failing":
            self.answer(500, b"server trouble")
        elif path == "/nolength":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.raw(bytes(i % 251 for i in range(3000)))
        elif path == "/gzip":
            packed = gzip.compress(b"corva " * 4000)
            self.answer(200, packed, [("Content-Encoding", "gzip")])
        elif path == "/hold":
            self.send_response(200)
            self.send_header("Content-Length", str(HOLD_SIZE))
            self.end_headers()
            self.wfile.flush()
            released.wait(20)
            piece = b"h" * 16384
            try:
                for _ in range(HOLD_SIZE // len(piece)):
                    self.wfile.write(piece)
                    self.wfile.flush()
                    time.sleep(0.001)
            except OSError:
                self.close_connection = True
        elif path == "/stream":
            # "bytes" bytes in pieces, made as they are sent; the length is announced only with
            # "announce" in the query, else the connection's end ends the body.
            fields = dict(urllib.parse.parse_qsl(self.path.partition("?")[2], keep_blank_values=True))
            total = int(fields.get("bytes", "0"))
            self.send_response(200)
            if "announce" in fields:
                self.send_header("Content-Length", str(total))
            else:
                self.send_header("Connection", "close")
            self.end_headers()
            piece = b"s" * 65536
            try:
                sent = 0
                while sent < total:
                    count = min(len(piece), total - sent)
                    self.wfile.write(piece[:count])
                    sent += count
                self.wfile.flush()
            except OSError:
                pass
            self.close_connection = True
        elif path == "/release":
            released.set()
            self.answer(200, b"released")
        elif path.startswith("/files/"):
            name = os.path.basename(path[len("/files/"):])
            with open(os.path.join(self.server.files, name), "rb") as f:
                data = f.read()
            self.answer(200, data)
        elif path == "/respond":
            # The reply the query asks for: each "h" a "Name: value" header line, "body" the body
            # in hex.
            fields = urllib.parse.parse_qsl(self.path.partition("?")[2], keep_blank_values=True)
            headers = [tuple(v.split(": ", 1)) for k, v in fields if k == "h"]
            body = bytes.fromhex("".join(v for k, v in fields if k == "body"))
            self.answer(200, body, headers)
        elif path == "/bad/status":
            self.raw(b"HTTP/1.1 OK\r\n\r\nok")
        elif path == "/bad/long-reason":
            self.raw(b"HTTP/1.1 200 " + b"r" * 60000 + b"\r\nContent-Length: 2\r\n\r\nok")
        elif path == "/bad/no-colon":
            self.raw(b"HTTP/1.1 200 OK\r\nThis line has no colon\r\nContent-Length: 2\r\n\r\nok")
        elif path == "/bad/short":
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
        elif path == "/bad/length-nan":
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: ten\r\nConnection: close\r\n\r\nok")
        elif path == "/bad/reset":
            self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n01234", reset=True)
        elif path == "/bad/redirect-loop":
            self.answer(302, b"", [("Location", "/bad/redirect-loop")])
        elif path == "/bad/redirect-file":
            self.answer(302, b"", [("Location", "file:///etc/passwd")])
        else:
            self.answer(404, b"unknown path")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--files", default=".")
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--max-requests", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.log_path = args.log
    server.files = args.files
    server.max_requests = args.max_requests
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Timer(args.lifetime, server.shutdown).start()
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()
    os._exit(0)


if __name__ == "__main__":
    main()
