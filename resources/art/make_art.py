#!/usr/bin/env python3
"""Draws the keypad's key faces and the calculator icon as XPM files.

Writes, into the folder of this script:
  keys301.xpm .. keys305.xpm  one strip per keypad row, top row first: 144 x 15 pixels,
                              nine 16 x 15 faces side by side, one 13-colour palette
  icon101.xpm                 32 x 32 icon: a framed display strip above a keypad

The XPM files are committed and are what the build compiles in; this script is only the
convenient way to redraw them. Edit the glyphs, faces or palettes below and run
    python3 make_art.py
or touch up a single pixel in an XPM file by hand (then the script no longer reproduces it).

Every face is a 1-pixel bevel (light top and left edge, dark bottom and right edge) around a
14 x 13 field that carries the label. Labels of one glyph use the 5 x 7 font (LARGE), longer
ones the 3 x 5 font (SMALL, with lowercase of x-height 4 and one descender row). In a label,
'^' raises the next glyph as a superscript: "2^x" is 2 with a small x whose top stands two
pixels above the top of the 2.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------------------------
# Palette of the key faces: one character per colour, shared by all five strips.

KEY_PALETTE = [
    ('k', '#000000', 'black: Log, the powers, HYP, pi'),
    ('w', '#FFFFFF', 'white: digit faces, bevel light'),
    ('.', '#C0C0C0', 'grey: face of functions and operators'),
    ('d', '#808080', 'dark grey: bevel shadow'),
    ('b', '#0000FF', 'blue: trigonometric names, frame of ='),
    ('n', '#000080', 'dark blue: digits, point, memory names'),
    ('r', '#FF0000', 'red: operators, the x of the powers'),
    ('R', '#800000', 'dark red: bevel shadow of memory keys'),
    ('m', '#FF5050', 'red: face of memory keys'),
    ('p', '#FFA0A0', 'light red: bevel light of memory keys'),
    ('g', '#007000', 'green: hexadecimal digits'),
    ('c', '#00FFFF', 'cyan: face of hexadecimal digits'),
    ('C', '#008080', 'dark cyan: bevel shadow of hexadecimal digits'),
]

# Colour groups: face, bevel light, bevel shadow, ink, ink of a superscript.
GROUPS = {
    'trig':     dict(face='.', light='w', shadow='d', ink='b', sup='b'),
    'log':      dict(face='.', light='w', shadow='d', ink='k', sup='k'),
    'power':    dict(face='.', light='w', shadow='d', ink='k', sup='r'),
    'memory':   dict(face='m', light='p', shadow='R', ink='n', sup='n'),
    'digit':    dict(face='w', light='w', shadow='d', ink='n', sup='n'),
    'operator': dict(face='.', light='w', shadow='d', ink='r', sup='r'),
    'plain':    dict(face='.', light='w', shadow='d', ink='k', sup='k'),
    'hex':      dict(face='c', light='w', shadow='C', ink='g', sup='g'),
}

# The keypad, top row first: (label, colour group) for the nine faces of each strip.
# 'EQUALS' is drawn by draw_equals: two red bars in a blue frame.
KEYPAD = {
    301: [('Sin', 'trig'), ('Cot', 'trig'), ('MC', 'memory'), ('7', 'digit'), ('8', 'digit'),
          ('9', 'digit'), ('+', 'operator'), ('√', 'operator'), ('HYP', 'plain')],
    302: [('Cos', 'trig'), ('Log', 'log'), ('MR', 'memory'), ('4', 'digit'), ('5', 'digit'),
          ('6', 'digit'), ('-', 'operator'), ('%', 'operator'), ('1/x', 'operator')],
    303: [('Tan', 'trig'), ('2^x', 'power'), ('MS', 'memory'), ('1', 'digit'), ('2', 'digit'),
          ('3', 'digit'), ('×', 'operator'), ('x^2', 'operator'), ('x^N', 'operator')],
    304: [('Csc', 'trig'), ('10^x', 'power'), ('M+', 'memory'), ('0', 'digit'), ('.', 'digit'),
          ('EQUALS', 'operator'), ('÷', 'operator'), ('+/-', 'operator'), ('π', 'plain')],
    305: [('Sec', 'trig'), ('e^x', 'power'), ('M-', 'memory'), ('A', 'hex'), ('B', 'hex'),
          ('C', 'hex'), ('D', 'hex'), ('E', 'hex'), ('F', 'hex')],
}

FACE_W, FACE_H = 16, 15

# ---------------------------------------------------------------------------------------------
# Fonts. A glyph is a list of rows, '#' for ink; all rows of a glyph have one width.
# SMALL glyphs are 6 rows: caps and digits in rows 0-4, lowercase in rows 1-4, row 5 descender.

SMALL = {
    'A': ['.#.', '#.#', '###', '#.#', '#.#', '...'],
    'C': ['.##', '#..', '#..', '#..', '.##', '...'],
    'H': ['#.#', '#.#', '###', '#.#', '#.#', '...'],
    'L': ['#..', '#..', '#..', '#..', '###', '...'],
    'M': ['#...#', '##.##', '#.#.#', '#...#', '#...#', '.....'],
    'N': ['#..#', '##.#', '#.##', '#..#', '#..#', '....'],
    'P': ['##.', '#.#', '##.', '#..', '#..', '...'],
    'R': ['##.', '#.#', '##.', '#.#', '#.#', '...'],
    'S': ['.##', '#..', '.#.', '..#', '##.', '...'],
    'T': ['###', '.#.', '.#.', '.#.', '.#.', '...'],
    'Y': ['#.#', '#.#', '.#.', '.#.', '.#.', '...'],
    'a': ['...', '.##', '#.#', '#.#', '.##', '...'],
    'c': ['...', '.##', '#..', '#..', '.##', '...'],
    'e': ['....', '.##.', '####', '#...', '.###', '....'],
    'g': ['...', '.##', '#.#', '.##', '..#', '##.'],
    'i': ['#', '.', '#', '#', '#', '.'],
    'n': ['...', '##.', '#.#', '#.#', '#.#', '...'],
    'o': ['...', '.#.', '#.#', '#.#', '.#.', '...'],
    's': ['...', '.##', '##.', '..#', '##.', '...'],
    't': ['.#.', '###', '.#.', '.#.', '..#', '...'],
    'x': ['...', '...', '#.#', '.#.', '#.#', '...'],
    '0': ['.#.', '#.#', '#.#', '#.#', '.#.', '...'],
    '1': ['.#', '##', '.#', '.#', '.#', '..'],
    '2': ['##.', '..#', '.#.', '#..', '###', '...'],
    '+': ['...', '.#.', '###', '.#.', '...', '...'],
    '-': ['...', '...', '###', '...', '...', '...'],
    '/': ['..#', '..#', '.#.', '#..', '#..', '...'],
}
# A superscript x is drawn from its three rows of ink only.
SMALL_SUPERSCRIPT = {'x': ['#.#', '.#.', '#.#']}

# LARGE glyphs face a key on their own; they are centred in the field.
LARGE = {
    '0': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['#####', '...#.', '..#..', '...#.', '....#', '#...#', '.###.'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
    '6': ['..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'],
    '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
    '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'],
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'B': ['####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'],
    'C': ['.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'],
    'D': ['###..', '#..#.', '#...#', '#...#', '#...#', '#..#.', '###..'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'F': ['#####', '#....', '#....', '####.', '#....', '#....', '#....'],
    '.': ['..', '..', '..', '..', '..', '##', '##'],
    '+': ['.....', '..#..', '..#..', '#####', '..#..', '..#..', '.....'],
    '-': ['.....', '.....', '.....', '#####', '.....', '.....', '.....'],
    '×': ['.....', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '.....'],
    '÷': ['.....', '..#..', '.....', '#####', '.....', '..#..', '.....'],
    '%': ['##...', '##..#', '...#.', '..#..', '.#...', '#..##', '...##'],
    '√': ['....######',
          '....#.....',
          '....#.....',
          '...#......',
          '#..#......',
          '.#.#......',
          '..#.......'],
    'π': ['#######',
          '.#...#.',
          '.#...#.',
          '.#...#.',
          '.#...#.',
          '.#...#.',
          '#....##'],
}

# ---------------------------------------------------------------------------------------------
# Drawing on a canvas: a list of rows, each a list of palette characters.


def canvas(width, height, fill):
    return [[fill] * width for _ in range(height)]


def blit(pixels, glyph, x, y, ink):
    for dy, row in enumerate(glyph):
        for dx, bit in enumerate(row):
            if bit == '#':
                pixels[y + dy][x + dx] = ink


def layout_small(label):
    """Splits a label into (glyph, raised) pieces, '^' raising the glyph after it."""
    pieces, raise_next = [], False
    for ch in label:
        if ch == '^':
            raise_next = True
            continue
        if raise_next and ch in SMALL_SUPERSCRIPT:
            pieces.append((SMALL_SUPERSCRIPT[ch], True))
        else:
            pieces.append((SMALL[ch], raise_next))
        raise_next = False
    return pieces


def draw_small_label(face, label, ink, sup_ink):
    pieces = layout_small(label)
    width = sum(len(g[0]) for g, _ in pieces) + len(pieces) - 1
    x = 1 + (14 - width) // 2
    has_sup = any(raised for _, raised in pieces)
    base_top = 6 if has_sup else 5      # caps in rows 5-9, or 6-10 under a superscript
    for glyph, raised in pieces:
        if raised:
            # Top of the superscript two rows above the top of the caps.
            blit(face, glyph, x, base_top - 2, sup_ink)
        else:
            blit(face, glyph, x, base_top, ink)
        x += len(glyph[0]) + 1


def draw_large_label(face, label, ink):
    glyph = LARGE[label]
    w, h = len(glyph[0]), len(glyph)
    blit(face, glyph, 1 + (14 - w) // 2, 1 + (13 - h) // 2, ink)


def draw_equals(face):
    # A blue frame with two red bars inside it.
    for x in range(3, 13):
        face[3][x] = face[11][x] = 'b'
    for y in range(3, 12):
        face[y][3] = face[y][12] = 'b'
    for y in (5, 6, 8, 9):
        for x in range(5, 11):
            face[y][x] = 'r'


def draw_face(label, group):
    g = GROUPS[group]
    face = canvas(FACE_W, FACE_H, g['face'])
    for x in range(FACE_W):
        face[0][x] = g['light']
        face[FACE_H - 1][x] = g['shadow']
    for y in range(FACE_H):
        face[y][0] = g['light']
        face[y][FACE_W - 1] = g['shadow']
    if label == 'EQUALS':
        draw_equals(face)
    elif label in LARGE:
        draw_large_label(face, label, g['ink'])
    else:
        draw_small_label(face, label, g['ink'], g['sup'])
    return face


def draw_strip(faces):
    strip = canvas(FACE_W * len(faces), FACE_H, '.')
    for k, (label, group) in enumerate(faces):
        face = draw_face(label, group)
        for y in range(FACE_H):
            strip[y][k * FACE_W:(k + 1) * FACE_W] = face[y]
    return strip


# ---------------------------------------------------------------------------------------------
# The icon: a calculator body with a framed display strip above a 4 x 4 keypad.

ICON_PALETTE = [
    (' ', 'None', 'transparent'),
    ('k', '#000000', 'black: outline, display frame and digits'),
    ('w', '#FFFFFF', 'white: bevel light, digit keys'),
    ('.', '#C0C0C0', 'grey: body'),
    ('d', '#808080', 'dark grey: bevel shadow, shadow of digit keys'),
    ('l', '#B8D8B0', 'pale green: display'),
    ('r', '#FF0000', 'red: operator keys'),
    ('R', '#800000', 'dark red: shadow of operator keys'),
    ('n', '#000080', 'dark blue: shadow of function keys'),
    ('b', '#0000FF', 'blue: function keys'),
]

ICON_DIGITS = {
    '1': ['.#', '##', '.#', '.#', '.#'],
    '2': ['##.', '..#', '.#.', '#..', '###'],
    '3': ['##.', '..#', '.#.', '..#', '##.'],
}


def draw_icon():
    icon = canvas(32, 32, ' ')
    left, top, right, bottom = 3, 1, 28, 30
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            icon[y][x] = '.'
    # Outline with clipped corners, then a bevel inside it.
    for x in range(left + 1, right):
        icon[top][x] = icon[bottom][x] = 'k'
    for y in range(top + 1, bottom):
        icon[y][left] = icon[y][right] = 'k'
    for corner in ((left, top), (right, top), (left, bottom), (right, bottom)):
        icon[corner[1]][corner[0]] = ' '
    for x in range(left + 1, right):
        icon[top + 1][x] = 'w'
        icon[bottom - 1][x] = 'd'
    for y in range(top + 1, bottom):
        icon[y][left + 1] = 'w'
        icon[y][right - 1] = 'd'
    # The display: a dark frame around a pale strip showing 123, right aligned.
    dl, dt, dr, db = 6, 4, 25, 12
    for y in range(dt, db + 1):
        for x in range(dl, dr + 1):
            edge = y in (dt, db) or x in (dl, dr)
            icon[y][x] = 'k' if edge else 'l'
    x = dr - 2
    for ch in reversed('123'):
        glyph = ICON_DIGITS[ch]
        x -= len(glyph[0])
        blit(icon, glyph, x, dt + 2, 'k')
        x -= 1
    # The keypad: 4 x 4 keys of 4 x 3 pixels, 1 pixel apart, each with a dark shadow row.
    # Top row blue functions, right column red operators, the rest white digit keys.
    for row in range(4):
        for col in range(4):
            kx, ky = 6 + col * 5, 15 + row * 4
            if col == 3:
                colour, shadow = 'r', 'R'
            elif row == 0:
                colour, shadow = 'b', 'n'
            else:
                colour, shadow = 'w', 'd'
            for y in range(ky, ky + 3):
                for x in range(kx, kx + 4):
                    icon[y][x] = shadow if y == ky + 2 or x == kx + 3 else colour
    return icon


# ---------------------------------------------------------------------------------------------
# XPM output.


def write_xpm(path, name, pixels, palette, comment):
    colours = palette
    lines = ['/* XPM */', '/* ' + comment + ' */',
             'static const char* %s[] = {' % name,
             '"%d %d %d 1",' % (len(pixels[0]), len(pixels), len(colours))]
    for ch, value, what in colours:
        lines.append('"%s c %s", /* %s */' % (ch, value, what))
    for row in pixels[:-1]:
        lines.append('"%s",' % ''.join(row))
    lines.append('"%s"' % ''.join(pixels[-1]))
    lines.append('};')
    with open(path, 'w', encoding='ascii') as out:
        out.write('\n'.join(lines) + '\n')


def main():
    for bitmap_id, faces in KEYPAD.items():
        labels = ' | '.join(label for label, _ in faces)
        write_xpm(os.path.join(HERE, 'keys%d.xpm' % bitmap_id), 'keys%d_xpm' % bitmap_id,
                  draw_strip(faces), KEY_PALETTE,
                  'Key faces of keypad row %d: %s' % (bitmap_id - 300, labels
                                                       .replace('√', 'sqrt').replace('π', 'pi')
                                                       .replace('×', 'times')
                                                       .replace('÷', 'divide')))
    write_xpm(os.path.join(HERE, 'icon101.xpm'), 'icon101_xpm', draw_icon(), ICON_PALETTE,
              'Calculator icon, 32 x 32')


if __name__ == '__main__':
    main()
