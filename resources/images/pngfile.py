"""The PNG writer of the picture scripts: rows of RGB or RGBA tuples, eight
bits a channel, no filtering, kept whole in one compressed chunk."""
import struct
import zlib

# The colours the button pictures share; GREY is the ground the tool bars and
# buttons take as transparent.
GREY = (192, 192, 192)
BLACK = (0, 0, 0)
DARK = (64, 64, 64)
WHITE = (255, 255, 255)


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    colour_type = 6 if len(rows[0][0]) == 4 else 2
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)

