#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class TReportTemplate;

// Templates the report tests share, built through the model's own operations.
namespace ReportSamples {

// Three lines: a title cell; a line of four cells holding Chinese text with line breaks, a
// display format and a picture cell (a 3 x 2 bitmap); and a merged block of two lines whose
// owner stands in the first column. Laid out.
void BuildSample(TReportTemplate& page, bool withPicture = true);

// The sample's stream in an older layout (0xAA55 or 0xAA56), made from the 0xAA57 stream of a
// template without pictures: the picture flags are dropped, and for 0xAA55 the display formats.
QByteArray OlderLayout(const QByteArray& current, std::uint16_t magic);

// What is wrong with the template's structure, empty when nothing is: every line and cell knows
// its holder, every slave's owner lists it and every listed slave names its owner, an owner is
// no slave, and merge pointers reach only cells of the template.
QString ModelProblem(const TReportTemplate& page);

// The stream the template writes.
QByteArray Bytes(TReportTemplate& page);
// Loads bytes into the template as the given reader; throws as the reader does.
void Read(TReportTemplate& page, const QByteArray& bytes, const QString& message);
// Writes bytes to the file, replacing it.
bool WriteFile(const QString& fileName, const QByteArray& bytes);

// Appends a line of cells holding the texts, each cellWidth wide from the left margin, the line
// dragged to dragHeight.
void AddLine(TReportTemplate& page, const QStringList& texts, int cellWidth, int dragHeight);

// A file under tests/data/reports.
QString DataFile(const QString& name);

} // namespace ReportSamples
