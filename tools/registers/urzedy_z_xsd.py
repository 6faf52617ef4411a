#!/usr/bin/env python3
"""Writes the tax-office list (code=name lines) from the Ministry of Finance's schema of
tax-office codes (KodyUrzedowSkarbowych_v*.xsd, type TKodUS).

    tools/registers/urzedy_z_xsd.py KodyUrzedowSkarbowych_v7-0E.xsd \
        data/registers/urzedy/-urzedy-skarbowe-kody.wox
"""
import sys
import xml.etree.ElementTree as ET

XSD = "{http://www.w3.org/2001/XMLSchema}"


def offices(path):
    root = ET.parse(path).getroot()
    for simple in root.iter(XSD + "simpleType"):
        if simple.get("name") != "TKodUS":
            continue
        for e in simple.iter(XSD + "enumeration"):
            code = e.get("value", "").strip()
            doc = e.find(f"{XSD}annotation/{XSD}documentation")
            name = " ".join((doc.text or "").split()) if doc is not None else ""
            if code and name:
                yield code, name


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows = sorted(set(offices(sys.argv[1])))
    if not rows:
        sys.exit("no tax-office codes found in " + sys.argv[1])
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        for code, name in rows:
            out.write(f"{code}={name}\n")
    print(f"{len(rows)} offices written to {sys.argv[2]}")


if __name__ == "__main__":
    main()
