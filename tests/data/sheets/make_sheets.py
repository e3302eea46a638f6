#!/usr/bin/python3
"""Writes the workbooks the spreadsheet reader's tests open. Run once by hand (it needs Debian's
python3-xlwt); the files it writes are committed beside it.

students.xlsx is written part by part, so that it holds what other spreadsheet programs write:
shared and inline strings, dates stored as numbers with a date style (built-in and custom),
numbers stored as text, cells left out of a row, a row left out of the sheet, a boolean, a
formula's text result and a second sheet that must be ignored.

office-formats.xlsx and office-formats.xls are not written here: an office suite wrote them, so
that the import is tried on another program's number formats, one workbook saved both ways. They
were made once from office-formats.fods (beside it, a flat-XML spreadsheet of numbers in the
formats "2026"000, 00-000, 000.00000000000000, # ?/?, 0.0"米", 000, 0, 0.0%, #,##0, a text format
of the Chinese locale ([$-804]@), Chinese numerals ([DBNum1][$-804]0), a date and General; then
formulas of a text, a number in 000, a date, a fraction, an error and an empty text, and
booleans, typed and computed) with LibreOffice 7.4:
  soffice --headless --convert-to xlsx office-formats.fods
  soffice --headless --convert-to 'xls:MS Excel 97' office-formats.fods
The formula cells of office-formats.fods hold no result, so that the suite computes each one as
it converts: a text result it only read from the file it writes into a .xls workbook as the
number 0. Checked with soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true'
on each, which shows the same of both: 2026005, 00-026, 026.50000000000000, 1/2, 1.5米, 026,
2026006, 12.5%, 12,345, 5, 一百二十三, 2013年2月1日, 0.000012345, 1E-20, 2026026, 052,
2025年9月1日, 1/4 and #DIV/0!; and the booleans, TRUE and FALSE from the .xlsx, which the suite
reads back as 1 and 0 from the .xls, where it wrote them as boolean cells."""
import os
import zipfile
import xlwt

here = os.path.dirname(os.path.abspath(__file__))

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

# The second sheet is listed first in the archive but second in the workbook.
WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr/>
<sheets><sheet name="学生" sheetId="1" r:id="rId7"/><sheet name="其它" sheetId="2" r:id="rId3"/></sheets>
</workbook>"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>"""

SHARED = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="7" uniqueCount="7">
<si><t>学号</t></si><si><t>姓名</t></si><si><t>出生日期</t></si><si><t>身高</t></si>
<si><r><t>张</t></r><r><rPr><b/></rPr><t>三</t></r><rPh sb="0" eb="1"><t>zhang</t></rPh></si>
<si><t xml:space="preserve"> 李四 </t></si><si><t>00012</t></si>
</sst>"""

# cellXfs: 0 general, 1 built-in date 14, 2 custom date "yyyy年m月d日", 3 custom time "h:mm",
# 4 a percentage. The cell style list before it must not count.
STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="2"><numFmt numFmtId="176" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/><numFmt numFmtId="177" formatCode="[$-409]h:mm;@"/></numFmts>
<cellStyleXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="5"><xf numFmtId="0" xfId="0"/><xf numFmtId="14" xfId="0" applyNumberFormat="1"/><xf numFmtId="176" xfId="0" applyNumberFormat="1"/><xf numFmtId="177" xfId="0" applyNumberFormat="1"/><xf numFmtId="9" xfId="0"/></cellXfs>
</styleSheet>"""

# Row 1 headings (D1 left empty: F4), row 2 full, row 3 sparse, row 4 left out (blank), row 5
# with inline strings, a boolean and a formula's text, a date in the 1904-free system's
# custom style, a time and a percentage.
SHEET1 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<dimension ref="A1:E5"/>
<sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c><c r="E1" t="s"><v>3</v></c></row>
<row r="2"><c r="A2" t="s"><v>6</v></c><c r="B2" t="s"><v>4</v></c><c r="C2" s="1"><v>41306</v></c><c r="D2"><v>12</v></c><c r="E2"><v>1.5</v></c></row>
<row r="3"><c r="B3" t="s"><v>5</v></c><c r="E3"><v>3.0</v></c></row>
<row r="5"><c r="A5" t="inlineStr"><is><t>00014</t></is></c><c r="B5" t="str"><f>"王"&amp;"五"</f><v>王五</v></c><c r="C5" s="2"><v>42005</v></c><c r="D5" t="b"><v>1</v></c><c r="E5" s="3"><v>0.75</v></c></row>
<row r="6" spans="1:5"><c r="C6" s="4"/></row>
</sheetData>
</worksheet>"""

SHEET2 = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>不是这张</t></is></c></row>
</sheetData></worksheet>"""


def write_xlsx(name, parts):
    with zipfile.ZipFile(os.path.join(here, name), "w", zipfile.ZIP_DEFLATED) as archive:
        for part, text in parts:
            archive.writestr(part, text)


parts = [("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", ROOT_RELS),
         ("xl/worksheets/sheet2.xml", SHEET2), ("xl/workbook.xml", WORKBOOK),
         ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS), ("xl/sharedStrings.xml", SHARED),
         ("xl/styles.xml", STYLES), ("xl/worksheets/sheet1.xml", SHEET1)]
write_xlsx("students.xlsx", parts)
# The workbook names a sheet whose part is not in the archive.
write_xlsx("missing-sheet.xlsx", [p for p in parts if p[0] != "xl/worksheets/sheet1.xml"])
# The archive whole, the sheet's XML cut in the middle of a row.
write_xlsx("cut-sheet.xlsx", [(p, t if p != "xl/worksheets/sheet1.xml" else t[: t.index("<row r=\"3\">") + 20])
                              for p, t in parts])
# The first half of the archive: its directory is gone.
with open(os.path.join(here, "students.xlsx"), "rb") as whole:
    data = whole.read()
with open(os.path.join(here, "truncated.xlsx"), "wb") as cut:
    cut.write(data[: len(data) // 2])

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("学生")
date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
for column, heading in enumerate(["学号", "姓名", "出生日期", "", "身高"]):
    if heading:
        sheet.write(0, column, heading)
sheet.write(1, 0, "00012")
sheet.write(1, 1, "张三")
sheet.write(1, 2, 41306, date)
sheet.write(1, 3, 12.0)
sheet.write(1, 4, 1.5)
sheet.write(2, 1, " 李四 ")
sheet.write(2, 4, 3.0)
sheet.write(4, 0, "00014")
sheet.write(4, 1, "王五")
book.add_sheet("其它").write(0, 0, "不是这张")
book.save(os.path.join(here, "students.xls"))

# A compound file without a workbook stream inside, as a password-protected .xlsx is.
with open(os.path.join(here, "students.xls"), "rb") as xls:
    data = xls.read()
with open(os.path.join(here, "no-workbook.xls"), "wb") as out:
    out.write(data.replace("Workbook".encode("utf-16-le"), "Wxrkbook".encode("utf-16-le")))


# The students import's workbooks: one sheet of inline strings and styled dates.
def import_parts(rows):
    def cell(ref, value):
        if isinstance(value, tuple):  # a date serial with the date style
            return '<c r="%s" s="1"><v>%d</v></c>' % (ref, value[0])
        if isinstance(value, (int, float)):
            return '<c r="%s"><v>%s</v></c>' % (ref, value)
        return '<c r="%s" t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>' % (ref, value)
    xml = []
    for number, values in rows:
        cells = "".join(cell("%s%d" % ("ABCDE"[i], number), v) for i, v in enumerate(values) if v != "")
        xml.append('<row r="%d">%s</row>' % (number, cells))
    sheet = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             + "".join(xml) + "</sheetData></worksheet>")
    book = WORKBOOK.replace('<sheet name="其它" sheetId="2" r:id="rId3"/>', "")
    rels = WORKBOOK_RELS.replace(
        '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>\n', "")
    return [("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", ROOT_RELS), ("xl/workbook.xml", book),
            ("xl/_rels/workbook.xml.rels", rels), ("xl/styles.xml", STYLES), ("xl/worksheets/sheet1.xml", sheet)]


# A class list: a heading with blanks around it, a row of blank cells, a row left out, a date
# that is no date, a date typed as text and a height.
write_xlsx("import-class.xlsx", import_parts([
    (1, ["学号", " 姓名 ", "出生日期", "身高", "备注"]),
    (2, ["00021", "赵一", (41306,), 1.52, "班长"]),
    (3, [" ", "", " ", "", ""]),
    (5, ["00022", "钱二", "2013-02-30", 1.48, ""]),
    (6, ["00023", "孙三", "2013-03-05", 1.50, "住校"]),
]))

# Blank rows: 60 left out after the first and the second student, then 100 before the fourth.
write_xlsx("import-blank-rows.xlsx", import_parts([
    (1, ["学号", "姓名"]), (2, ["00031", "周一"]), (63, ["00032", "吴二"]), (124, ["00033", "郑三"]),
    (225, ["00034", "王四"]),
]))

# What other writers put in a sheet part: a namespace prefix on every element, character
# references, CDATA, a comment and a processing instruction between the rows.
PREFIXED = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<!-- written by another program -->
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>姓名</x:t></x:is></x:c><x:c r="B1" t="inlineStr"><x:is><x:t>备注</x:t></x:is></x:c></x:row>
<?pi ignored?>
<x:row r="2"><x:c r="A2" t="inlineStr"><x:is><x:t>张&amp;三</x:t></x:is></x:c><x:c r="B2" t="inlineStr"><x:is><x:t>&lt;&#20013;&#x6587;&gt; &quot;a&apos;</x:t></x:is></x:c></x:row>
<x:row r="3"><x:c r="A3" t="inlineStr"><x:is><x:t><![CDATA[李<四>]]></x:t></x:is></x:c><x:c r="B3"><x:v>2.50</x:v></x:c></x:row>
</x:sheetData></x:worksheet>"""
write_xlsx("prefixed.xlsx", [p if p[0] != "xl/worksheets/sheet1.xml" else (p[0], PREFIXED)
                             for p in import_parts([(1, ["x"])])])
