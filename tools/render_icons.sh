#!/usr/bin/env bash
# Renders Ardvin's icon set from its SVG sources.
#
#   tools/render_icons.sh                 render every PNG, Ardvin.ico and resources.qrc
#   tools/render_icons.sh --sheet OUT.png also write a contact sheet of all icons
#
# Sources: resources/icons/*.svg, each drawn at the pixel size it is rendered
# to (its width and height attributes). Outputs, which are committed so that
# the build needs no renderer:
#   resources/Resources/<name>.png   one per source, except the application mark
#   resources/Ardvin.ico             16, 32 and 48 pixel images of the mark
#                                    (ardvin_16.svg for 16, ardvin.svg for 32 and 48)
#   resources/resources.qrc          ":/Resources/<name>.png" and ":/Ardvin.ico"
#
# Needs rsvg-convert (Debian: apt-get install librsvg2-bin) and python3.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="$root/resources/icons"
out="$root/resources/Resources"
sheet=""
if [[ "${1:-}" == "--sheet" ]]; then
  sheet="$(realpath -m "${2:?--sheet needs an output file}")"
fi

command -v rsvg-convert >/dev/null ||
  { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is missing" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$out"
rm -f "$out"/*.png
for svg in "$src"/*.svg; do
  name="$(basename "$svg" .svg)"
  case "$name" in
    ardvin|ardvin_16) continue ;;  # the application mark goes into the .ico
  esac
  rsvg-convert --format=png -o "$out/$name.png" "$svg"
done

rsvg-convert --format=png -w 16 -h 16 -o "$tmp/ico16.png" "$src/ardvin_16.svg"
rsvg-convert --format=png -w 32 -h 32 -o "$tmp/ico32.png" "$src/ardvin.svg"
rsvg-convert --format=png -w 48 -h 48 -o "$tmp/ico48.png" "$src/ardvin.svg"

# Writes an .ico of 32-bit BMP images (with an AND mask for old readers) and
# the resource collection file.
python3 - "$tmp" "$root/resources" <<'PY'
import struct, sys, zlib, os

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        prev = line
        if bpp == 3:
            line = bytearray(b''.join(bytes(line[i:i + 3]) + b'\xff' for i in range(0, stride, 3)))
        rows.append(bytes(line))
    return w, h, rows

def dib(w, h, rows):
    pixels = bytearray()
    for row in reversed(rows):
        for x in range(w):
            r, g, b, a = row[4 * x:4 * x + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x in range(w):
            if row[4 * x + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)

tmp, res = sys.argv[1], sys.argv[2]
sizes = (16, 32, 48)
images = [dib(*read_png(os.path.join(tmp, 'ico%d.png' % s))) for s in sizes]
ico = bytearray(struct.pack('<HHH', 0, 1, len(images)))
offset = 6 + 16 * len(images)
for s, img in zip(sizes, images):
    ico += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(img), offset)
    offset += len(img)
for img in images:
    ico += img
open(os.path.join(res, 'Ardvin.ico'), 'wb').write(bytes(ico))

names = sorted(n for n in os.listdir(os.path.join(res, 'Resources')) if n.endswith('.png'))
with open(os.path.join(res, 'resources.qrc'), 'w') as qrc:
    qrc.write('<!DOCTYPE RCC>\n<!-- Written by tools/render_icons.sh -->\n<RCC version="1.0">\n<qresource prefix="/">\n')
    qrc.write('    <file>Ardvin.ico</file>\n')
    for n in names:
        qrc.write('    <file>Resources/%s</file>\n' % n)
    qrc.write('</qresource>\n</RCC>\n')
PY

if [[ -n "$sheet" ]]; then
  # Each icon at its own size on a light and a dark ground, and at the
  # 16 pixel menu size, with its name below.
  cp "$out"/*.png "$tmp"/
  python3 - "$tmp" <<'PY'
import os, struct, sys
tmp = sys.argv[1]
names = sorted(n for n in os.listdir(tmp) if n.endswith('.png') and not n.startswith('about_') and n != 'sheet.png')
about = sorted(n for n in os.listdir(tmp) if n.startswith('about_'))
def size(n):
    d = open(os.path.join(tmp, n), 'rb').read(24)
    return struct.unpack('>II', d[16:24])
cw, ch, cols = 150, 96, 8
rows = (len(names) + cols - 1) // cols
aw = 420
W, H = cols * cw, rows * ch + 500
s = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">' % (W, H),
     '<rect width="100%" height="100%" fill="#ffffff"/>']
for i, n in enumerate(names):
    x, y = (i % cols) * cw, (i // cols) * ch
    w, h = size(n)
    s.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#f3f3f3" stroke="#dddddd"/>' % (x, y, cw // 2, ch - 20))
    s.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#3c4650"/>' % (x + cw // 2, y, cw // 2, ch - 20))
    s.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s"/>' % (x + 4, y + 4, w, h, n))
    s.append('<image x="%d" y="%d" width="16" height="16" xlink:href="%s"/>' % (x + 4 + w + 4, y + 4, n))
    s.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s"/>' % (x + cw // 2 + 4, y + 4, w, h, n))
    s.append('<image x="%d" y="%d" width="16" height="16" xlink:href="%s"/>' % (x + cw // 2 + 4 + min(w, 32) + 4, y + 4, n))
    s.append('<text x="%d" y="%d" font-family="sans-serif" font-size="10">%s</text>' % (x + 2, y + ch - 7, n[:-4]))
y0 = rows * ch + 10
x = 0
for n in about:
    w, h = size(n)
    s.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#cccccc"/>' % (x, y0, w + 8, h + 8))
    s.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s"/>' % (x + 4, y0 + 4, w, h, n))
    s.append('<text x="%d" y="%d" font-family="sans-serif" font-size="10">%s %dx%d</text>' % (x, y0 + h + 22, n[:-4], w, h))
    x += w + 30
s.append('</svg>')
open(os.path.join(tmp, 'sheet.svg'), 'w').write('\n'.join(s))
PY
  rsvg-convert --format=png -o "$sheet" "$tmp/sheet.svg"
  echo "contact sheet: $sheet"
fi
