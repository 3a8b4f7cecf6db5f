#!/usr/bin/python3
# Prints every non-empty cell of a worksheet as "row<TAB>column<TAB>kind<TAB>value", read
# with xlrd, which nobody here wrote. Labels carry the Japanese code page.
import sys
import xlrd

with open(sys.argv[1], "rb") as f:
    data = f.read()
book = xlrd.open_workbook(file_contents=data, encoding_override="cp932", logfile=sys.stderr)
sheet = book.sheet_by_index(0)
out = []
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_NUMBER:
            out.append("%d\t%d\tnumber\t%r" % (r, c, cell.value))
        elif cell.ctype == xlrd.XL_CELL_TEXT:
            out.append("%d\t%d\ttext\t%s" % (r, c, cell.value))
sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
