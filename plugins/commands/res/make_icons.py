#!/usr/bin/env python3
"""Draws the host plug-ins' button icons (a blue globe with a white arrow; the pressed one
darker and shifted) into the .ico files beside this script: 16x16 only for the normal screen,
48, 32, 24 and 16 for the high-resolution one."""
import struct, os

def pixel(x, y, n, pressed):
    # 4x4 supersampling of the shape in a unit square.
    shift = 0.06 if pressed else 0.0
    inside = edge = arrow = 0
    for sy in range(4):
        for sx in range(4):
            u = (x + (sx + 0.5) / 4) / n - shift
            v = (y + (sy + 0.5) / 4) / n - shift
            d = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5
            if d <= 0.47:
                inside += 1
                if d > 0.40: edge += 1
                # the arrow: a shaft and a head pointing right
                if (0.22 <= u <= 0.55 and abs(v - 0.5) <= 0.08) or (0.55 <= u <= 0.80 and abs(v - 0.5) <= (0.80 - u) * 0.9):
                    arrow += 1
    if not inside: return (0, 0, 0, 0)
    a = inside * 255 // 16
    if arrow * 2 >= inside: return (255, 255, 255, a)
    base = (30, 70, 160) if pressed else (40, 110, 220)
    if edge * 2 >= inside: base = tuple(c * 2 // 3 for c in base)
    return base + (a,)

def image(n, pressed):
    rows = []
    for y in range(n - 1, -1, -1):  # bottom-up
        for x in range(n):
            r, g, b, a = pixel(x, y, n, pressed)
            rows.append(struct.pack('BBBB', b, g, r, a))
    xor = b''.join(rows)
    mask_row = ((n + 31) // 32) * 4
    and_mask = b'\0' * (mask_row * n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask

def ico(path, sizes, pressed):
    images = [image(n, pressed) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))

here = os.path.dirname(os.path.abspath(__file__))
ico(os.path.join(here, 'button.ico'), [16], False)
ico(os.path.join(here, 'button_pressed.ico'), [16], True)
ico(os.path.join(here, 'button_high.ico'), [48, 32, 24, 16], False)
ico(os.path.join(here, 'button_pressed_high.ico'), [48, 32, 24, 16], True)
