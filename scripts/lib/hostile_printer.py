#!/usr/bin/env python3
"""A printer on loopback that misbehaves, for the bridge's benchmark rows.

    hostile_printer.py silent PORT_FILE
        Accepts connections, reads the requests, never answers.
    hostile_printer.py trickle PORT_FILE [BODY_BYTES]
        Answers every request with a chunked reply of BODY_BYTES (default
        900000) in 10-byte chunks, each chunk sent in three pieces so that the
        client's reads end inside chunk-size lines.

It listens on 127.0.0.1 at a free port, writes the port to PORT_FILE and
serves until it is killed, or for 120 seconds at most.
"""
import socket
import sys
import threading
import time


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        more = conn.recv(65536)
        if not more:
            return False
        data += more
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":", 1)[1])
    while len(body) < length:
        more = conn.recv(65536)
        if not more:
            return False
        body += more
    return True


def silent(conn, _):
    while conn.recv(65536):
        pass


def trickle(conn, body_bytes):
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    while read_request(conn):
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nTransfer-Encoding: chunked\r\n\r\n")
        for _ in range(body_bytes // 10):
            conn.sendall(b"a")
            conn.sendall(b"\r\n0123456789\r")
            conn.sendall(b"\n")
        conn.sendall(b"0\r\n\r\n")


def serve(conn, mode, body_bytes):
    try:
        (silent if mode == "silent" else trickle)(conn, body_bytes)
    except OSError:
        pass
    finally:
        conn.close()


def main():
    mode, port_file = sys.argv[1], sys.argv[2]
    body_bytes = int(sys.argv[3]) if len(sys.argv) > 3 else 900000
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    with open(port_file, "w") as out:
        out.write(str(listener.getsockname()[1]))
    listener.settimeout(1)
    end = time.monotonic() + 120
    while time.monotonic() < end:
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve, args=(conn, mode, body_bytes), daemon=True).start()


if __name__ == "__main__":
    main()
