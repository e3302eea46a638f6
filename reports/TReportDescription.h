#pragma once

#include <QString>
#include <memory>

class TReportTemplate;

// A template written as text, so that the templates the installation ships can be read and
// changed by a person and are turned into template files at install time. One statement a
// line; "#" starts a comment line:
//
//   paper A4 [landscape]                 the paper and its page (upright when left out; a new
//                                        template's page, on the printer's paper, when no
//                                        paper is named)
//   margins LEFT TOP RIGHT BOTTOM        millimetres (a new template's when left out)
//   line [HEIGHT]                        a new line, at least HEIGHT page pixels high
//   cell WIDTH [OPTION ...] | TEXT       a cell of the last line, WIDTH page pixels wide
//
// TEXT is what the designer would type: fixed text, {caption} for a value of the printed
// record, [caption] for a column of the list, <name> for a report variable (<单位名称>,
// <PAGENUM/>, <DATE>), the same with "=" and a field name for a print field named by its field
// ({=STUDENTS_ID}, [=SUBJECT_NUMBER_FIELD1], and <=SUBJECT_NUMBER_FIELD1> for its caption), or
// a field reference such as @M.STUDENTS_PHOTO.
// OPTIONs: size=POINTS, bold, center, right, top, bottom (vertical alignment; the middle when
// neither), noborder, nosides (top and bottom borders only), format=DISPLAYFORMAT, and
// join (the cell merges with the cell at the same place in the line above, which grows down).
namespace TReportDescription {

// The template the text describes. It is not laid out, so that it is made without fonts (the
// installer runs without a display): whoever loads the written file runs the layout pass, as
// the report engine and the grid control do. Throws EReportFormat naming the line number and
// what is wrong there.
std::unique_ptr<TReportTemplate> Parse(const QString& text);

} // namespace TReportDescription
