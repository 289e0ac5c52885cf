"""Who may use the live editor, and what it takes: requests without the
token, naming another host, reaching for files outside the served folders,
oversized uploads and bodies, and thousands of malformed requests each get
a 4xx answer, and the server goes on serving. Loopback only."""

import os
import random
import shutil
import signal
import socket
import struct
import time
import unittest
import zlib

from editor_server import EditorServer, scratch_with_samples, tool_path, wait_for

MALFORMED_REQUESTS = 2000
MALFORMED_SECONDS = 300  # the whole flood, under the sanitizers too


def png_declaring(width, height):
    """The start of a PNG file whose header declares the size: no pixels."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"\x78\x9c")


class Exchange:
    """One request over a socket of its own: the status of the answer, or
    None when the server closed without one."""

    def __init__(self, port, timeout=30):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=timeout)

    def send(self, data):
        self.socket.sendall(data)

    def status(self):
        data = b""
        try:
            while b"\r\n" not in data:
                piece = self.socket.recv(4096)
                if not piece:
                    break
                data += piece
        except (ConnectionResetError, socket.timeout):
            pass
        finally:
            self.socket.close()
        line = data.split(b"\r\n", 1)[0].split(b" ")
        return int(line[1]) if len(line) > 1 and line[1].isdigit() else None


class EditorSecurity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work, cls.images, cls.uploads = scratch_with_samples("quiltra-security-")
        # An image outside the served folder, and a link to it inside.
        shutil.copy(os.path.join(cls.images, "01-oak.png"), os.path.join(cls.work, "outside.png"))
        os.symlink(os.path.join(cls.work, "outside.png"), os.path.join(cls.images, "link.png"))
        cls.server = EditorServer(tool_path(), ["--dir", cls.images], cls.uploads)
        cls.host = f"127.0.0.1:{cls.server.port}"

    @classmethod
    def tearDownClass(cls):
        status, _, err = cls.server.stop()
        shutil.rmtree(cls.work, ignore_errors=True)
        if status != 0:
            raise AssertionError(f"quiltra serve ended with {status}: {err}")

    def request(self, method, path, body=b"", host=None, cookie=True, headers=()):
        lines = [f"{method} {path} HTTP/1.1", f"Host: {host or self.host}", "Connection: close"]
        if cookie:
            lines.append(f"Cookie: quiltra-token={self.server.token}")
        lines += list(headers)
        if method == "POST" and not any(h.startswith("Content-Length") for h in headers):
            lines.append(f"Content-Length: {len(body)}")
        exchange = Exchange(self.server.port)
        exchange.send("\r\n".join(lines).encode() + b"\r\n\r\n" + body)
        return exchange.status()

    def assert_serving(self):
        self.assertTrue(self.server.running())
        self.assertEqual(self.request("GET", "/api/images"), 200)

    def assert_uploads_hold(self, names):
        held = sorted(os.listdir(self.uploads)) if os.path.isdir(self.uploads) else []
        self.assertEqual(held, sorted(names))

    def test_listens_on_the_loopback_address_alone(self):
        self.assertEqual(self.server.host, "127.0.0.1")
        port = f"{self.server.port:04X}"
        listening = []
        for table in ("/proc/net/tcp", "/proc/net/tcp6"):
            with open(table) as lines:
                for line in list(lines)[1:]:
                    local, state = line.split()[1], line.split()[3]
                    if state == "0A" and local.endswith(":" + port):
                        listening.append(local.split(":")[0])
        self.assertEqual(listening, ["0100007F"])

    def test_requests_without_the_token_are_refused(self):
        wrong = "0" * len(self.server.token)
        for path in ("/", "/api/session", "/page/editor.js", "/api/thumbnail?id=0/01-oak.png"):
            with self.subTest(path=path):
                self.assertEqual(self.request("GET", path, cookie=False), 403)
                self.assertEqual(self.request("GET", path, cookie=False,
                                              headers=[f"Cookie: quiltra-token={wrong}"]), 403)
                self.assertEqual(self.request("GET", path, cookie=False,
                                              headers=["Cookie: quiltra-token=" +
                                                       self.server.token[:-1]]), 403)
                self.assertEqual(self.request("GET", path), 200)
        self.assertEqual(self.request("POST", "/api/picture?picture=full", b"{}",
                                      cookie=False), 403)
        self.assertEqual(self.request("GET", f"/?token={wrong}", cookie=False), 403)
        # The token in the address sets the cookie and leaves the address.
        self.assertEqual(self.request("GET", f"/?token={self.server.token}", cookie=False), 303)

    def test_requests_naming_another_host_are_refused(self):
        port = self.server.port
        for host in (f"evil.example:{port}", "evil.example", "127.0.0.1", f"127.0.0.1:{port + 1}",
                     f"localhost.evil.example:{port}", f"127.0.0.1.evil.example:{port}",
                     f"[::2]:{port}"):
            with self.subTest(host=host):
                self.assertEqual(self.request("GET", "/api/session", host=host), 403)
        self.assertEqual(self.request("GET", "/api/session", host=f"localhost:{port}"), 200)
        self.assertEqual(self.request("GET", "/api/session",
                                      headers=[f"Origin: http://evil.example:{port}"]), 403)
        self.assertEqual(self.request("POST", "/api/reload", b"{}",
                                      headers=["Origin: null"]), 403)
        exchange = Exchange(port)
        exchange.send(f"GET /api/session HTTP/1.1\r\nCookie: quiltra-token="
                      f"{self.server.token}\r\nConnection: close\r\n\r\n".encode())
        self.assertEqual(exchange.status(), 400)
        self.assert_serving()

    def test_no_path_leaves_the_served_folders(self):
        for image in ("0/../../../../etc/passwd", "../etc/passwd", "0/%2e%2e/%2e%2e/etc/passwd",
                      "0/..%2F..%2Fetc%2Fpasswd", "/etc/passwd", "0//etc/passwd", "7/01-oak.png",
                      "0/.hidden.png", "0/link.png", "0/01-oak.png%00.txt", "-1/01-oak.png",
                      "00000000000000000000001/01-oak.png", "0/", ""):
            with self.subTest(image=image):
                self.assertEqual(self.request("GET", f"/api/thumbnail?id={image}"), 404)
        self.assertEqual(self.request("GET", "/api/thumbnail?id=0/01-oak.png"), 200)
        for path in ("/page/../../CMakeLists.txt", "/page/%2e%2e/%2e%2e/CMakeLists.txt",
                     "/page/..%2f..%2fCMakeLists.txt", "/etc/passwd", "/page/", "/../etc/passwd"):
            with self.subTest(path=path):
                self.assertIn(self.request("GET", path), (400, 404))
        for image in ('"0/../outside.png"', '"0/link.png"', '"../outside.png"', "7"):
            with self.subTest(settings_image=image):
                body = ('{"images": [%s]}' % image).encode()
                self.assertEqual(self.request("POST", "/api/picture?picture=coarse", body), 400)
        body = b'{"quiltra": "render settings", "version": 1, "images": ["../outside.png"]}'
        self.assertEqual(self.request("POST", "/api/settings-file/read", body), 400)
        body = b'{"settings": {}, "name": "../escape.json"}'
        self.assertEqual(self.request("POST", "/api/settings-file/write", body), 400)
        self.assertFalse(os.path.exists(os.path.join(self.work, "escape.json")))
        self.assert_serving()

    def test_oversized_uploads_and_bodies_are_refused_before_they_are_read(self):
        # Declared too large: refused on the headers, the body never sent.
        started = time.monotonic()
        self.assertEqual(self.request("POST", "/api/upload?name=big.png",
                                      headers=[f"Content-Length: {200 << 20}"]), 413)
        self.assertEqual(self.request("POST", "/api/picture?picture=full",
                                      headers=[f"Content-Length: {2 << 20}"]), 413)
        self.assertLess(time.monotonic() - started, 20)
        # An image that declares more pixels than an upload may have.
        self.assertEqual(self.request("POST", "/api/upload?name=huge.png",
                                      png_declaring(30000, 30000)), 413)
        self.assertEqual(self.request("POST", "/api/upload?name=wide.png",
                                      png_declaring(20000, 10)), 413)
        self.assertEqual(self.request("POST", "/api/upload?name=text.png", b"not an image"), 415)
        for name in ("../escape.png", ".hidden.png", "notes.txt", "a%2Fb.png", ""):
            with self.subTest(name=name):
                self.assertEqual(self.request("POST", f"/api/upload?name={name}", b"x" * 10), 400)
        self.assertEqual(self.request("POST", "/api/upload?name=chunked.png",
                                      headers=["Transfer-Encoding: chunked"],
                                      body=b"5\r\nhello\r\n0\r\n\r\n"), 411)
        self.assert_uploads_hold([])
        # An upload cut short leaves nothing, not even its partial file.
        exchange = Exchange(self.server.port)
        exchange.send(f"POST /api/upload?name=cut.png HTTP/1.1\r\nHost: {self.host}\r\n"
                      f"Cookie: quiltra-token={self.server.token}\r\nContent-Length: 100000"
                      "\r\n\r\n".encode() + b"\x89PNG" * 100)
        exchange.socket.close()
        wait_for(lambda: self.request("GET", "/api/images") == 200, 60, "the server")
        with open(os.path.join(self.images, "02-walnut.png"), "rb") as image:
            self.assertEqual(self.request("POST", "/api/upload?name=whole.png", image.read()), 200)
        wait_for(lambda: os.listdir(self.uploads) == ["whole.png"], 60,
                 "the cut upload's partial file to go")
        self.assert_serving()

    def test_thousands_of_malformed_requests_get_4xx_and_the_server_goes_on(self):
        generator = random.Random(22)
        port = self.server.port
        token = self.server.token
        good = f"Host: 127.0.0.1:{port}\r\nCookie: quiltra-token={token}\r\nConnection: close"
        paths = ["/api/picture?picture=full", "/api/picture?picture=coarse",
                 "/api/picture?picture=huge", "/api/tile", "/api/sheet", "/api/settings-file",
                 "/api/settings-file/write", "/api/settings-file/read", "/api/upload?name=x.png"]
        bodies = [b"", b"{", b"[]", b"null", b'{"scene": "moon"}', b'{"size": "0x0"}',
                  b'{"size": "99999x2"}', b'{"view": 3}', b'{"frame": 1e300}',
                  b'{"parameters": {"rnd-hue": 400}}', b'{"parameters": {"rnd-hue": "15"}}',
                  b'{"parameters": {"rnd-by": "colour"}}', b'{"parameters": {"nope": 1}}',
                  b'{"parameters": []}', b'{"images": "0/01-oak.png"}', b'{"images": [1, 2]}',
                  b'{"settings": {}, "x": "a", "y": 1}', b'{"settings": {}, "seeds": "0-5"}',
                  b'{"settings": {}, "seeds": "1-1000"}', b'{"settings": 5}', b"\xff\xfe\x00",
                  b'{"quiltra": "render settings", "version": 9}', b'{"a": ' * 5000]

        def malformed(i):
            kind = i % 8
            if kind == 0:  # noise for a request line and headers
                noise = bytes(generator.randrange(256) for _ in range(generator.randrange(1, 300)))
                return noise + b"\r\n\r\n"
            if kind == 1:  # a request line that is not one
                return generator.choice([b"GET\r\n\r\n", b"GET / HTTP/9.9\r\n\r\n",
                                         b" / HTTP/1.1\r\n\r\n", b"GET /\x00 HTTP/1.1\r\n\r\n",
                                         b"GET " + b"/" * 20000 + b" HTTP/1.1\r\n\r\n",
                                         b"\r\n\r\n"])
            if kind == 2:  # methods the editor does not take
                method = generator.choice(["PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "BREW"])
                return f"{method} /api/session HTTP/1.1\r\n{good}\r\n\r\n".encode()
            if kind == 3:  # headers out of shape
                return generator.choice([
                    f"GET /api/session HTTP/1.1\r\n{good}\r\nX: " .encode() + b"y" * 20000 +
                    b"\r\n\r\n",
                    f"POST /api/tile HTTP/1.1\r\n{good}\r\nContent-Length: -5\r\n\r\n".encode(),
                    f"POST /api/tile HTTP/1.1\r\n{good}\r\nContent-Length: x\r\n\r\n".encode(),
                    f"POST /api/tile HTTP/1.1\r\n{good}\r\n\r\n{{}}".encode(),
                ])
            if kind == 4:  # unknown pages and requests
                path = "/x" + "".join(generator.choice("abc/.%?&=~") for _ in range(20))
                return f"GET {path} HTTP/1.1\r\n{good}\r\n\r\n".encode()
            body = generator.choice(bodies)  # bodies the requests do not take
            path = generator.choice(paths)
            return (f"POST {path} HTTP/1.1\r\n{good}\r\nContent-Length: {len(body)}\r\n\r\n"
                    .encode() + body)

        started = time.monotonic()
        answers = {}
        for i in range(MALFORMED_REQUESTS):
            request = malformed(i)
            exchange = Exchange(port)
            try:
                exchange.send(request)
            except (BrokenPipeError, ConnectionResetError):
                pass
            status = exchange.status()

            answers.setdefault(status, []).append(request[:60] + request[-60:])
            self.assertLess(time.monotonic() - started, MALFORMED_SECONDS,
                            f"{i} of {MALFORMED_REQUESTS} malformed requests sent")
        refused = {status for status in answers if status is not None}
        self.assertTrue(all(400 <= status < 500 for status in refused),
                        {s: answers[s][:3] for s in refused if not 400 <= s < 500})
        self.assertNotIn(None, answers, [r[:40] for r in answers.get(None, [])][:8])
        self.assert_serving()

    def test_ctrl_c_stops_the_server_cleanly_in_the_middle_of_an_upload(self):
        uploads = os.path.join(self.work, "other-uploads")
        server = EditorServer(tool_path(), ["--dir", self.images], uploads)
        exchange = Exchange(server.port)
        exchange.send(f"POST /api/upload?name=half.png HTTP/1.1\r\nHost: 127.0.0.1:{server.port}"
                      f"\r\nCookie: quiltra-token={server.token}\r\nContent-Length: 100000\r\n"
                      "\r\n".encode() + b"\x89PNG" * 1000)
        wait_for(lambda: any(n.startswith(".half") for n in os.listdir(uploads)), 60,
                 "the upload to start")
        server.process.send_signal(signal.SIGINT)
        status, out, err = server.stop(60)
        exchange.socket.close()
        self.assertEqual(status, 0, err)
        self.assertIn("quiltra serve: stopped", out)
        self.assertEqual(os.listdir(uploads), [])
        self.assert_serving()


if __name__ == "__main__":
    unittest.main()
