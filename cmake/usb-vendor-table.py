#!/usr/bin/env python3
"""Turns the vendor entries of a usb.ids list into the C++ vendor table.

usage: usb-vendor-table.py usb.ids output.cpp

Only vendor lines (four hex digits at the start of a line, two blanks, the
name) before the class section are taken; device lines, which are indented,
are not. Each ID keeps its first name.
"""
import re
import sys

VENDOR = re.compile(r"^([0-9a-fA-F]{4})  (.+)$")


def literal(text):
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\?':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def main(source, target):
    rows = {}
    with open(source, encoding="utf-8", errors="replace") as ids:
        for line in ids:
            if line.startswith("C "):
                break
            match = VENDOR.match(line.rstrip("\n"))
            if match:
                rows.setdefault(int(match.group(1), 16), match.group(2).rstrip())
    if not rows:
        sys.exit("no vendor entries in " + source)
    lines = [
        "// Generated from " + source.rsplit("/", 1)[-1] + " by usb-vendor-table.py; do not edit.",
        '#include "usb/USBVendorTable.h"',
        "",
        "const USBVendorRow USBVendorRows[] = {",
    ]
    lines += ["    {0x%04X, %s}," % (vid, literal(name)) for vid, name in sorted(rows.items())]
    lines += ["};", "", "const std::size_t USBVendorRowCount = %d;" % len(rows), ""]
    with open(target, "w", encoding="ascii") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
