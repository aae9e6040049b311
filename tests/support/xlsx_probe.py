#!/usr/bin/python3
"""Reads a workbook with openpyxl (an independent reader) and prints what the tests check, as JSON."""
import datetime
import json
import sys
import zipfile

from openpyxl import load_workbook


def value(v):
    if isinstance(v, datetime.datetime):
        return {"date": v.strftime("%Y-%m-%d %H:%M:%S")}
    if isinstance(v, bool):
        return {"bool": v}
    if isinstance(v, (int, float)):
        return {"number": v, "int": isinstance(v, int)}
    if v is None:
        return None
    return {"text": str(v)}


def main(path):
    wb = load_workbook(path)
    out = {"sheets": [], "names": {}}
    for dn in wb.defined_names.definedName:
        out["names"][dn.name] = dn.attr_text
    for ws in wb.worksheets:
        sheet = {
            "name": ws.title,
            "maxRow": ws.max_row,
            "cells": {},
            "formats": {},
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "orientation": ws.page_setup.orientation,
            "fitToWidth": ws.page_setup.fitToWidth,
            "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
            "printArea": ",".join(ws.print_area) if isinstance(ws.print_area, list) else ws.print_area,
            "printTitleRows": ws.print_title_rows,
            "footer": ws.oddFooter.center.text,
            "margins": {k: getattr(ws.page_margins, k) for k in ("top", "bottom", "header", "footer")},
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.width},
            "heights": {str(k): v.height for k, v in ws.row_dimensions.items() if v.height},
            "images": [],
        }
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    sheet["cells"][c.coordinate] = value(c.value)
                    if c.data_type == "f":
                        sheet["cells"][c.coordinate] = {"formula": c.value}
                    if c.is_date or c.number_format != "General":
                        sheet["formats"][c.coordinate] = c.number_format
        for img in ws._images:
            a = img.anchor
            entry = {"fromCol": a._from.col, "fromRow": a._from.row, "format": img.format}
            if hasattr(a, "to") and a.to is not None:
                entry["toCol"] = a.to.col
                entry["toRow"] = a.to.row
            sheet["images"].append(entry)
        out["sheets"].append(sheet)
    with zipfile.ZipFile(path) as z:
        out["parts"] = z.namelist()
        out["workbookXml"] = z.read("xl/workbook.xml").decode("utf-8")
        out["sharedStrings"] = z.read("xl/sharedStrings.xml").decode("utf-8") if "xl/sharedStrings.xml" in out["parts"] else ""
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
