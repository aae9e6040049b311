#!/usr/bin/python3
"""Builds an xlsx report template from its readable description (JSON).

Usage: make_report_template.py DESCRIPTION.json OUTPUT.xlsx

The description lists sheets; each sheet has column widths, rows of cells (texts with tags, see
Reports_Templates/README), merged ranges, named styles and its print setup.
"""
import json
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.utils import column_index_from_string, get_column_letter
from openpyxl.workbook.defined_name import DefinedName


def make_style(look):
    style = {}
    font = {k: look[k] for k in ("bold", "italic", "size", "color") if k in look}
    style["font"] = Font(name=look.get("font", "Liberation Sans"), **font)
    if "fill" in look:
        style["fill"] = PatternFill("solid", fgColor=look["fill"])
    if look.get("border"):
        thin = Side(style="thin", color=look.get("borderColor", "808080"))
        style["border"] = Border(left=thin, right=thin, top=thin, bottom=thin)
    if look.get("underline"):
        side = Side(style="medium", color=look.get("borderColor", "1F3864"))
        style["border"] = Border(bottom=side)
    style["alignment"] = Alignment(horizontal=look.get("align"), vertical=look.get("valign", "center"),
                                   wrap_text=look.get("wrap", False))
    if "numFmt" in look:
        style["number_format"] = look["numFmt"]
    return style


def build(desc, out):
    wb = Workbook()
    wb.remove(wb.active)
    styles = {name: make_style(look) for name, look in desc.get("styles", {}).items()}
    for sd in desc["sheets"]:
        ws = wb.create_sheet(sd["name"])
        for col, width in sd.get("columns", {}).items():
            ws.column_dimensions[col].width = width
        r = 0
        for row in sd["rows"]:
            r = row.get("r", r + 1)
            if "height" in row:
                ws.row_dimensions[r].height = row["height"]
            c = 1
            for cell in row.get("cells", []):
                if cell is None:
                    c += 1
                    continue
                if isinstance(cell, str):
                    cell = {"v": cell}
                if "c" in cell:
                    c = column_index_from_string(cell["c"])
                target = ws.cell(row=r, column=c)
                if "v" in cell:
                    v = cell["v"]
                    # "#" in a formula stands for its own row.
                    target.value = v.replace("#", str(r)) if isinstance(v, str) and v.startswith("=") else v
                style = styles.get(cell.get("s", row.get("s")))
                if style:
                    for attr, value in style.items():
                        setattr(target, attr, value)
                c += 1
            for rng in row.get("merge", []):
                ws.merge_cells(rng.replace("#", str(r)))
        ws.page_setup.orientation = "landscape" if sd.get("landscape") else "portrait"
        ws.page_setup.paperSize = ws.PAPERSIZE_A4
        if sd.get("fitToWidth"):
            ws.sheet_properties.pageSetUpPr.fitToPage = True
            ws.page_setup.fitToWidth = 1
            ws.page_setup.fitToHeight = 0
        ws.page_margins.left = ws.page_margins.right = 0.4
        ws.page_margins.top = ws.page_margins.bottom = 0.6
        # Header and footer sit in the margins, clear of the cells (a line of 9 pt is about 0.15 in).
        ws.page_margins.header = ws.page_margins.footer = 0.25
        if "printTitles" in sd:
            ws.print_title_rows = sd["printTitles"]
        if "printArea" in sd:
            ws.print_area = sd["printArea"]
        if "footer" in sd:
            ws.oddFooter.center.text = sd["footer"]
        if "header" in sd:
            ws.oddHeader.right.text = sd["header"]
        if sd.get("freeze"):
            ws.freeze_panes = sd["freeze"]
    for name, ref in desc.get("names", {}).items():
        wb.defined_names.append(DefinedName(name, attr_text=ref))
    wb.save(out)


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as f:
        build(json.load(f), sys.argv[2])
