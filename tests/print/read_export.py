#!/usr/bin/env python3
"""Reads an export file back with readers that the program did not write and prints its rows as
JSON: a list of rows, each a list of cell texts. Usage: read_export.py KIND FILE."""
import csv
import html.parser
import io
import json
import sys
import xml.etree.ElementTree as ET


def read_txt(data):
    text = data.decode("utf-8-sig")
    return [row for row in csv.reader(io.StringIO(text, newline=""), delimiter="\t")]


def read_xls(data):
    ns = "{urn:schemas-microsoft-com:office:spreadsheet}"
    root = ET.fromstring(data)
    rows = []
    for row in root.iter(ns + "Row"):
        rows.append([(cell.find(ns + "Data").text or "") for cell in row.findall(ns + "Cell")])
    return rows


class TableParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""
        elif tag == "br" and self.cell is not None:
            self.cell += "\n"

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_html(data):
    parser = TableParser()
    parser.feed(data.decode("utf-8"))
    return parser.rows


def read_rtf(data):
    """Table rows of an RTF file: cells end at \\cell, rows at \\row; groups of destinations are
    skipped; \\uN takes the Unicode character and skips one fallback character."""
    text = data.decode("ascii")
    rows, row, cell = [], [], ""
    skip_depth, depth, i, fallback = None, 0, 0, 0
    while i < len(text):
        c = text[i]
        if c == "{":
            depth += 1
            if text.startswith("{\\fonttbl", i) or text.startswith("{\\*", i):
                skip_depth = skip_depth or depth
            i += 1
        elif c == "}":
            if skip_depth == depth:
                skip_depth = None
            depth -= 1
            i += 1
        elif c == "\\":
            nxt = text[i + 1]
            if nxt in "\\{}":
                if skip_depth is None:
                    cell += nxt
                i += 2
                continue
            if nxt == "'":
                if skip_depth is None:
                    cell += bytes([int(text[i + 2:i + 4], 16)]).decode("cp1251")
                i += 4
                continue
            j = i + 1
            while j < len(text) and text[j].isalpha():
                j += 1
            word = text[i + 1:j]
            k = j
            while k < len(text) and (text[k].isdigit() or (k == j and text[k] == "-")):
                k += 1
            arg = text[j:k]
            if k < len(text) and text[k] == " ":
                k += 1
            i = k
            if skip_depth is not None:
                continue
            if word == "u":
                cell += chr(int(arg) % 65536)
                fallback = 1
            elif word == "cell":
                row.append(cell)
                cell = ""
            elif word == "row":
                rows.append(row)
                row = []
            elif word == "line":
                cell += "\n"
            elif word == "tab":
                cell += "\t"
            elif word == "par":
                cell = ""
        elif c in "\r\n":
            i += 1
        else:
            if fallback:
                fallback -= 1
            elif skip_depth is None:
                cell += c
            i += 1
    return rows


def read_mak(data):
    lines = data.decode("cp1251").split("\r\n")
    rows, i = [], 0
    while i < len(lines):
        if lines[i] == "##":
            rows.append(lines[i + 1:i + 43])
            i += 43
        else:
            i += 1
    return rows


READERS = {"txt": read_txt, "xls": read_xls, "html": read_html, "rtf": read_rtf, "mak": read_mak}

if __name__ == "__main__":
    kind, name = sys.argv[1], sys.argv[2]
    with open(name, "rb") as f:
        rows = READERS[kind](f.read())
    sys.stdout.write(json.dumps(rows, ensure_ascii=True))
