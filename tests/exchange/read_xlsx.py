#!/usr/bin/env python3
"""Reads a workbook as a spreadsheet program would and prints what a test needs to know of it:
the properties, the frozen pane, the filter, the widths, the header's boldness, then every cell
as type:value, tab-separated, one row a line."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
props = book.properties
print(f"title\t{props.title}")
print(f"creator\t{props.creator}")
print(f"created\t{props.created.strftime('%d/%m/%Y') if props.created else ''}")
print(f"freeze\t{sheet.freeze_panes}")
print(f"filter\t{sheet.auto_filter.ref}")
print(f"bold\t{all(cell.font.b for cell in sheet[1])}")
print("widths\t" + ",".join(
    f"{sheet.column_dimensions[cell.column_letter].width:g}" for cell in sheet[1]))
for row in sheet.iter_rows():
    cells = []
    for cell in row:
        value = cell.value
        if value is None:
            cells.append("")
        elif isinstance(value, bool):
            cells.append(f"bool:{value}")
        elif hasattr(value, "strftime"):
            cells.append(f"date:{value.strftime('%d/%m/%Y')}:{cell.number_format}")
        elif isinstance(value, (int, float)):
            cells.append(f"number:{value:g}:{cell.number_format}")
        else:
            cells.append(f"text:{value}")
    print("\t".join(cells))
