#!/usr/bin/env python3
"""Checks that the texts shipped beside the program agree with it.

    texts.py manpage PROGRAM MANPAGE      the page's OPTIONS are exactly those of --help
    texts.py screenshots METAINFO DOCS    every AppStream screenshot is a picture in DOCS
                                          at the size it states, with a caption, and
                                          every picture in DOCS is offered
"""

import pathlib
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def help_options(program):
    """'-t<minutes>', '-t0 -s<text>', '--help' ... from --help, placeholders dropped."""
    text = subprocess.run([program, '--help'], check=True, capture_output=True,
                          text=True).stdout
    options = set()
    for line in text.splitlines():
        match = re.match(r'  (-\S+(?: -\S+)*)\s{2,}', line)
        if match:
            options.add(re.sub(r'<[^>]*>', '', match.group(1)))
    return options


def manpage_options(page):
    """The tags of the OPTIONS section's .TP entries, only the words that are options."""
    options = set()
    section = None
    previous = ''
    for line in pathlib.Path(page).read_text().splitlines():
        if line.startswith('.SH '):
            section = line[4:].strip('"')
        elif section == 'OPTIONS' and previous == '.TP':
            words = line.split(None, 1)[-1].replace('\\-', '-').replace('"', ' ').split()
            options.add(' '.join(word for word in words if word.startswith('-'))
                        or f'(no option in "{line}")')
        previous = line
    return options


def check_manpage(program, page):
    expected = help_options(program)
    found = manpage_options(page)
    if not expected:
        return ['--help lists no options']
    errors = [f'{option}: in --help, not in the manual page' for option in sorted(expected - found)]
    errors += [f'{option}: in the manual page, not in --help' for option in sorted(found - expected)]
    return errors


def png_size(path):
    header = path.read_bytes()[:24]
    if header[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path} is not a PNG picture')
    return struct.unpack('>II', header[16:24])


def check_screenshots(metainfo, docs):
    docs = pathlib.Path(docs)
    errors = []
    offered = set()
    for number, shot in enumerate(ElementTree.parse(metainfo).getroot().iter('screenshot'), 1):
        if not (shot.findtext('caption') or '').strip():
            errors.append(f'screenshot {number} has no caption')
        for image in shot.iter('image'):
            name = image.text.strip().rsplit('/', 1)[-1]
            offered.add(name)
            picture = docs / name
            if not picture.is_file():
                errors.append(f'screenshot {number}: {name} is not in {docs}')
                continue
            stated = (int(image.get('width', 0)), int(image.get('height', 0)))
            if png_size(picture) != stated:
                errors.append(f'{name}: the metainfo says {stated[0]}x{stated[1]}, '
                              f'the picture is {png_size(picture)[0]}x{png_size(picture)[1]}')
    errors += [f'{picture.name} is not among the screenshots'
               for picture in sorted(docs.glob('*.png')) if picture.name not in offered]
    return errors


def main(argv):
    checks = {'manpage': check_manpage, 'screenshots': check_screenshots}
    if len(argv) != 4 or argv[1] not in checks:
        sys.exit(__doc__)
    errors = checks[argv[1]](argv[2], argv[3])
    for error in errors:
        print(f'FAIL: {error}')
    print(f'{argv[1]}: {"failed" if errors else "passed"}')
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
