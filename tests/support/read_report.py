#!/usr/bin/env python3
"""Reads a report file back as a spreadsheet program would and prints what it found as JSON.

    read_report.py FILE.csv   -> {"rows": [[field, ...], ...]}
        read by Python's csv module: UTF-8 with its byte order mark, ";" between fields.
    read_report.py FILE.xlsx  -> {"sheets": [{"name", "frozen", "widths", "rows"}, ...]}
        unzipped and its XML read: every cell as null (none), {"t": "s", "v": text},
        or {"t": "n", "v": number, "f": number format code, "date": bool}, where "date"
        tells a format that shows the number as a date, as spreadsheets read it.
"""
import csv
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PACKAGE_REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
# Excel's built-in date formats (ECMA-376, 18.8.30).
BUILTIN_DATES = {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47}


def read_csv(path):
    with open(path, encoding="utf-8-sig", newline="") as file:
        return {"rows": list(csv.reader(file, delimiter=";"))}


def is_date_format(code):
    # Quoted texts and [colour] parts say nothing of dates.
    bare = re.sub(r'"[^"]*"|\[[^\]]*\]', "", code).lower()
    return bool(re.search(r"[dmyhs]", bare))


def column_number(reference):
    letters = re.match(r"[A-Z]+", reference).group(0)
    number = 0
    for letter in letters:
        number = number * 26 + ord(letter) - ord("A") + 1
    return number - 1


def read_xlsx(path):
    book = zipfile.ZipFile(path)
    shared = []
    if "xl/sharedStrings.xml" in book.namelist():
        for item in ET.fromstring(book.read("xl/sharedStrings.xml")).iter(MAIN + "si"):
            shared.append("".join(t.text or "" for t in item.iter(MAIN + "t")))
    styles = ET.fromstring(book.read("xl/styles.xml"))
    codes = {int(f.get("numFmtId")): f.get("formatCode") for f in styles.iter(MAIN + "numFmt")}
    formats = []
    for xf in styles.find(MAIN + "cellXfs"):
        number_format = int(xf.get("numFmtId", "0"))
        code = codes.get(number_format, "General")
        formats.append((code, number_format in BUILTIN_DATES or (number_format >= 164 and is_date_format(code))))
    targets = {r.get("Id"): r.get("Target")
               for r in ET.fromstring(book.read("xl/_rels/workbook.xml.rels")).iter(PACKAGE_REL + "Relationship")}
    sheets = []
    for sheet in ET.fromstring(book.read("xl/workbook.xml")).iter(MAIN + "sheet"):
        xml = ET.fromstring(book.read("xl/" + targets[sheet.get(REL + "id")]))
        pane = xml.find(f"{MAIN}sheetViews/{MAIN}sheetView/{MAIN}pane")
        frozen = pane.get("topLeftCell") if pane is not None and pane.get("state") == "frozen" else None
        widths = {}
        for col in xml.iter(MAIN + "col"):
            for number in range(int(col.get("min")), int(col.get("max")) + 1):
                widths[number - 1] = float(col.get("width"))
        rows = []
        for row in xml.iter(MAIN + "row"):
            number = int(row.get("r")) - 1
            while len(rows) < number:
                rows.append([])
            cells = []
            for cell in row.iter(MAIN + "c"):
                column = column_number(cell.get("r"))
                while len(cells) < column:
                    cells.append(None)
                kind = cell.get("t", "n")
                if kind == "inlineStr":
                    cells.append({"t": "s", "v": "".join(t.text or "" for t in cell.iter(MAIN + "t"))})
                elif kind == "s":
                    cells.append({"t": "s", "v": shared[int(cell.find(MAIN + "v").text)]})
                elif kind == "str":
                    cells.append({"t": "s", "v": cell.find(MAIN + "v").text or ""})
                else:
                    value = cell.find(MAIN + "v")
                    if value is None:
                        cells.append(None)
                        continue
                    code, date = formats[int(cell.get("s", "0"))]
                    cells.append({"t": "n", "v": float(value.text), "f": code, "date": date})
            rows.append(cells)
        sheets.append({"name": sheet.get("name"), "frozen": frozen,
                       "widths": [widths.get(i) for i in range(max(widths, default=-1) + 1)],
                       "rows": rows})
    return {"sheets": sheets}


def main():
    path = sys.argv[1]
    result = read_xlsx(path) if path.lower().endswith(".xlsx") else read_csv(path)
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
