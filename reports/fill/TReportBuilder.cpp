#include "reports/fill/TReportBuilder.h"

#include "framework/QVFieldCaptions.h"
#include "reports/EReportFormat.h"
#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/TReportStream.h"
#include "reports/fill/TReportFormat.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <algorithm>

namespace {

const QString NoDataText = QStringLiteral("没有数据记录");
const QString PromptCaption = QStringLiteral("提示信息");
const QString CapitalFormat = QStringLiteral("大写金额");

QString withoutBlanks(QString text) {
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    return text;
}

bool isPageTimeForm(const QString& upper) {
    return upper.startsWith(QStringLiteral("PAGENUM")) || upper.startsWith(QStringLiteral("SUM(")) ||
           upper.startsWith(QStringLiteral("SUMPAGE("));
}

// The header of a stream: zoom, page size, margins in pixels and millimetres, reserved values.
void copyGeometry(const TReportTemplate& from, TReportTemplate& to) {
    to.Zoom = from.Zoom;
    to.PageWidth = from.PageWidth;
    to.PageHeight = from.PageHeight;
    to.LeftMarginPx = from.LeftMarginPx;
    to.TopMarginPx = from.TopMarginPx;
    to.RightMarginPx = from.RightMarginPx;
    to.BottomMarginPx = from.BottomMarginPx;
    to.LeftMarginMM = from.LeftMarginMM;
    to.TopMarginMM = from.TopMarginMM;
    to.RightMarginMM = from.RightMarginMM;
    to.BottomMarginMM = from.BottomMarginMM;
    to.ReservedByte = from.ReservedByte;
    to.ReservedValue1 = from.ReservedValue1;
    to.ReservedValue2 = from.ReservedValue2;
}

// The trailer's paper settings.
void copyPaper(const TReportTemplate& from, TReportTemplate& to) {
    to.PaperSize = from.PaperSize;
    to.PaperOrientation = from.PaperOrientation;
    to.PaperLength = from.PaperLength;
    to.PaperWidth = from.PaperWidth;
}

} // namespace

struct TReportBuilder::Row {
    std::unique_ptr<TReportLine> Line;
    // The totals the row added, by position, so that a row taken back takes them back.
    std::vector<std::pair<int, double>> Added;
    std::int32_t Height = 0;
};

const QString TReportBuilder::UnprintedTotalledVariable = QStringLiteral("未打印科目");

TReportBuilder::TReportBuilder() = default;
TReportBuilder::~TReportBuilder() = default;

bool TReportBuilder::SetReportFile(const QString& fileName) {
    m_reportFile = fileName;
    return fileName.isEmpty() || LoadReportFile();
}

// --- loading

bool TReportBuilder::LoadReportFile() {
    QFile file(m_reportFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(m_reportFile, file.errorString());
    return loadTemplate(file.readAll(), TReportTemplate::FileFormatMessage);
}

bool TReportBuilder::LoadTemplateStream(QIODevice& stream, qint64 position) {
    if (!stream.isOpen())
        stream.open(QIODevice::ReadOnly);
    stream.seek(position);
    return loadTemplate(stream.readAll(), TReportTemplate::StreamFormatMessage);
}

std::unique_ptr<TReportTemplate> TReportBuilder::readStream(const QByteArray& data, const QString& message) {
    auto loaded = std::make_unique<TReportTemplate>();
    try {
        TReportStream::Read(data, *loaded, message);
    } catch (const EReportFormat& error) {
        ShowPlain(error.message());
        return nullptr;
    }
    return loaded;
}

bool TReportBuilder::loadTemplate(const QByteArray& data, const QString& message) {
    const auto loaded = readStream(data, message);
    if (!loaded)
        return false;
    MergeMap.clear();
    Template.ClearTemplate();
    copyGeometry(*loaded, Template);
    copyPaper(*loaded, Template);
    Template.FooterLineIndex = loaded->FooterLineIndex;
    Template.Lines = std::move(loaded->Lines);
    for (const auto& line : Template.Lines)
        line->OwnerControl = &Template;
    Template.UpdateLines();
    // Heights stay those of the texts as written; only the texts change.
    for (const auto& line : Template.Lines)
        for (const auto& cell : line->Cells)
            cell->CellText = TranslateCellText(cell->CellText);
    return true;
}

QString TReportBuilder::TranslateCellText(const QString& text) const {
    // The texts are characters, not GBK bytes: a trail byte never reads as a bracket.
    const auto bracketed = [&text](QChar open, QChar close, QString& name) {
        const qsizetype from = text.indexOf(open);
        const qsizetype to = text.indexOf(close);
        if (from < 0 || to < 0 || from > to)
            return false;
        name = text.mid(from + 1, to - from - 1).trimmed();
        return true;
    };
    // A caption wins over a field name, so that a template written by captions prints as it
    // always has. A field name the list does not offer (a subject taken off the score sheet)
    // prints nothing rather than its brackets.
    const auto reference = [&](QChar mark, const QString& name, bool detail) -> QString {
        const auto offered = detail ? &TPrintFields::Detail : &TPrintFields::Master;
        const bool byFieldName = name.startsWith(FieldNameMark);
        const TPrintFields* field = printField(name, false, offered);
        if (!field && byFieldName)
            field = printField(name.mid(1), true, offered);
        if (field)
            return mark + field->DataSetKind + QLatin1Char('.') + field->FieldName;
        return byFieldName ? QString() : text;
    };
    QString name;
    if (bracketed(QLatin1Char('{'), QLatin1Char('}'), name))
        return reference(QLatin1Char('@'), name, false);
    if (bracketed(QLatin1Char('['), QLatin1Char(']'), name))
        return reference(QLatin1Char('#'), name, true);
    if (bracketed(QLatin1Char('<'), QLatin1Char('>'), name) && !name.isEmpty())
        return VarMark + name;
    return text;
}

// --- datasets and variables

void TReportBuilder::ExecuteSetDataLine(bool disableControls, bool apply, const QString& line) {
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    const qsizetype close = line.indexOf(QLatin1Char(')'));
    const QString command = open < 0 ? line : line.left(open);
    const QString first =
        open < 0 || comma < 0 || comma < open ? QString() : line.mid(open + 1, comma - open - 1);
    const QString second =
        comma < 0 || close < 0 || close < comma ? QString() : line.mid(comma + 1, close - comma - 1);
    if (command.compare(QStringLiteral("SetDataSet"), Qt::CaseInsensitive) == 0) {
        TReportDataSet* dataSet = FindDataSetComponent(second);
        if (!dataSet)
            return;
        try {
            if (!apply) {
                dataSet->EnableControls();
                return;
            }
            if (disableControls)
                dataSet->DisableControls();
            if (!dataSet->Active())
                dataSet->Open();
            AddDataSet(dataSet, first);
        } catch (const std::exception&) {
            // A dataset that cannot open leaves its line without effect.
        }
    } else if (command.compare(QStringLiteral("SETVARVALUE"), Qt::CaseInsensitive) == 0 && apply) {
        SetVarValue(first, second);
    }
}

void TReportBuilder::RunSetData(bool disableControls, bool apply) {
    for (const QString& line : std::as_const(m_setData))
        ExecuteSetDataLine(disableControls, apply, line);
}

void TReportBuilder::AddDataSet(TReportDataSet* dataSet, const QString& alias) {
    DataSets.append({dataSet, alias.toUpper()});
}

TReportDataSet* TReportBuilder::FindDataSetByAlias(const QString& alias) const {
    for (qsizetype i = DataSets.size() - 1; i >= 0; --i)
        if (DataSets.at(i).Alias == alias)
            return DataSets.at(i).DataSet;
    return nullptr;
}

void TReportBuilder::SetVarValue(const QString& name, const QString& value) {
    const QString key = name.toUpper();
    bool found = false;
    for (TVarTableItem& item : Variables)
        if (item.Name == key) {
            item.Value = value;
            found = true;
        }
    if (!found)
        Variables.append({key, value});
}

QString TReportBuilder::GetVariableText(const QString& text) const {
    if (!text.startsWith(VarMark) || text == VarMark + QStringLiteral("序号"))
        return QString();
    const QString name = text.mid(1).toUpper();
    for (const TVarTableItem& item : Variables)
        if (item.Name == name)
            return item.Value;
    if (name == UnprintedTotalledVariable)
        return unprintedTotalled();
    if (name.startsWith(FieldNameMark)) {
        const TPrintFields* field = printField(name.mid(1), true, nullptr);
        return field ? field->Caption : QString();
    }
    const QDateTime now = QDateTime::currentDateTime();
    if (name == QLatin1String("DATE"))
        return now.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (name == QLatin1String("TIME"))
        return now.time().toString(QStringLiteral("HH:mm:ss"));
    if (name == QLatin1String("DATETIME")) {
        const QString date = now.date().toString(QStringLiteral("yyyy-MM-dd"));
        const QTime time = now.time();
        if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
            return date;
        return date + QLatin1Char(' ') + time.toString(QStringLiteral("H:mm:ss"));
    }
    return QString();
}

const TPrintFields* TReportBuilder::printField(const QString& name, bool byFieldName,
                                               bool TPrintFields::*offered) const {
    // Captions are matched as the windows match them, whatever blanks a stored one has round it;
    // field names in any case, as the datasets find them.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (int i = 0; i < PrintFields.length(); ++i) {
        const TPrintFields& field = PrintFields[i];
        const bool named = byFieldName ? field.FieldName.compare(wanted, Qt::CaseInsensitive) == 0
                                       : SameCaption(field.Caption, wanted);
        if (named && (!offered || field.*offered))
            return &field;
    }
    return nullptr;
}

QSet<QString> TReportBuilder::printedFields() const {
    // A field prints where a cell of the template holds its value or its column, however the
    // template names it (by caption or by field name).
    QSet<QString> printed;
    for (const auto& line : Template.Lines)
        for (const auto& cell : line->Cells)
            if (cell->CellText.startsWith(QLatin1Char('@')) || cell->CellText.startsWith(QLatin1Char('#')))
                printed.insert(GetRefFieldName(cell->CellText).toUpper());
    return printed;
}

QString TReportBuilder::unprintedTotalled() const {
    const QSet<QString> printed = printedFields();
    QStringList left;
    QSet<QString> named;
    for (int i = 0; i < PrintFields.length(); ++i) {
        const TPrintFields& field = PrintFields[i];
        const QString key = field.FieldName.toUpper();
        if (!field.Totalled || field.Caption.isEmpty() || printed.contains(key) || named.contains(key))
            continue;
        named.insert(key);
        left << field.Caption;
    }
    if (left.isEmpty())
        return QString();
    return QStringLiteral("总分和平均分还计入未打印的科目：") + left.join(QStringLiteral("、"));
}

std::unique_ptr<TReportLine> TReportBuilder::unprintedTotalledLine() const {
    const QString variable = VarMark + UnprintedTotalledVariable;
    const auto printsTotal = [this](const QString& text) {
        if (!text.startsWith(QLatin1Char('@')) && !text.startsWith(QLatin1Char('#')))
            return false;
        const TPrintFields* field = printField(GetRefFieldName(text), true, nullptr);
        return field && field->Total;
    };
    const TReportCell* total = nullptr;
    std::int32_t right = 0;
    for (const auto& line : Template.Lines) {
        right = std::max(right, line->LineRect.right);
        for (const auto& cell : line->Cells) {
            if (cell->CellText.toUpper() == variable)
                return nullptr;
            if (!total && printsTotal(cell->CellText))
                total = cell.get();
        }
    }
    if (!total || unprintedTotalled().isEmpty())
        return nullptr;
    // In the total's font, without borders, from the left margin as far as the widest line.
    auto line = std::make_unique<TReportLine>();
    TReportCell* cell = line->AppendCell();
    cell->CellLeft = Template.LeftMarginPx;
    cell->CellWidth = std::max(right - Template.LeftMarginPx, 2 * cell->CellLeftMargin + 1);
    cell->LeftLine = cell->TopLine = cell->RightLine = cell->BottomLine = false;
    cell->LogFont = total->LogFont;
    cell->CellText = variable;
    return line;
}

bool TReportBuilder::emptyUnprintedLine(const TReportLine& line) const {
    const QString variable = VarMark + UnprintedTotalledVariable;
    bool holdsIt = false;
    for (const auto& cell : line.Cells) {
        if (cell->OwnerCell || cell->SlaveCount() > 0)
            return false;
        if (cell->CellText.toUpper() == variable)
            holdsIt = true;
        else if (!cell->CellText.isEmpty())
            return false;
    }
    return holdsIt && GetVariableText(variable).isEmpty();
}

QString TReportBuilder::GetRefAlias(const QString& reference) {
    const qsizetype dot = reference.indexOf(QLatin1Char('.'));
    return withoutBlanks(reference.mid(1, dot < 0 ? -1 : dot - 1)).toUpper();
}

QString TReportBuilder::GetRefFieldName(const QString& reference) {
    const qsizetype dot = reference.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    return withoutBlanks(reference.mid(dot + 1)).remove(QLatin1Char('.'));
}

TReportDataSet* TReportBuilder::findRefDataSet(const QString& reference) const {
    if (TReportDataSet* dataSet = FindDataSetByAlias(GetRefAlias(reference)))
        return dataSet;
    return DefaultDataSet;
}

int TReportBuilder::fieldOf(TReportDataSet* dataSet, const QString& name) const {
    const int field = dataSet->FieldIndex(name);
    if (field < 0)
        throw EReportDataError(QStringLiteral("Field '%1' not found").arg(name));
    return field;
}

// --- filling

void TReportBuilder::setFieldText(TReportCell* pageCell, TReportDataSet* dataSet, const QString& fieldName) {
    const int field = fieldOf(dataSet, fieldName);
    switch (dataSet->Kind(field)) {
    case TReportDataSet::FieldKind::Number:
        if (pageCell->CellDispFormat.isEmpty())
            pageCell->SetCellText(dataSet->DisplayText(field));
        else if (dataSet->IsNull(field))
            pageCell->SetCellText(QString());
        else if (pageCell->CellDispFormat == CapitalFormat)
            pageCell->SetCellText(CapitalAmount(TReportFormat::GeneralNumber(dataSet->AsFloat(field))));
        else
            pageCell->SetCellText(
                TReportFormat::FormatNumber(pageCell->CellDispFormat, dataSet->AsFloat(field)));
        break;
    case TReportDataSet::FieldKind::Graphic:
        pageCell->SetCellText(QString());
        if (!dataSet->IsNull(field)) {
            pageCell->Picture.SetImage(dataSet->Picture(field));
            pageCell->HasPicture = true;
        }
        break;
    case TReportDataSet::FieldKind::Text:
        pageCell->SetCellText(dataSet->DisplayText(field));
        break;
    }
}

void TReportBuilder::FillCell(bool blank, TReportCell* pageCell, TReportDataSet* detail,
                              const TReportCell* templateCell) {
    const TReportCell& t = *templateCell;
    TReportCell& c = *pageCell;
    c.CellLeftMargin = t.CellLeftMargin;
    c.CellIndex = t.CellIndex;
    c.CellLeft = t.CellLeft;
    c.CellWidth = t.CellWidth;
    c.RequiredCellHeight = t.RequiredCellHeight;
    c.LeftLine = t.LeftLine;
    c.LeftLineWidth = t.LeftLineWidth;
    c.TopLine = t.TopLine;
    c.TopLineWidth = t.TopLineWidth;
    c.RightLine = t.RightLine;
    c.RightLineWidth = t.RightLineWidth;
    c.BottomLine = t.BottomLine;
    c.BottomLineWidth = t.BottomLineWidth;
    c.Diagonal = t.Diagonal;
    c.TextColor = t.TextColor;
    c.BackColor = t.BackColor;
    c.HorzAlign = t.HorzAlign;
    c.VertAlign = t.VertAlign;
    c.CellDispFormat = t.CellDispFormat;
    c.Picture = t.Picture;
    c.HasPicture = t.HasPicture;
    c.CellRect = {};
    c.TextRect = {};
    c.LogFont = t.LogFont;

    const QString& text = t.CellText;
    if (blank) {
        c.SetCellText(QString());
    } else if (text.startsWith(QLatin1Char('@'))) {
        if (TReportDataSet* dataSet = findRefDataSet(text))
            setFieldText(&c, dataSet, GetRefFieldName(text));
    } else if (text.startsWith(QLatin1Char('#'))) {
        if (detail)
            setFieldText(&c, detail, GetRefFieldName(text));
    } else if (text.startsWith(VarMark)) {
        if (isPageTimeForm(text.mid(1).toUpper()))
            c.SetCellText(text);
        else
            c.SetCellText(GetVariableText(text));
    } else {
        c.SetCellText(text);
    }
    rebuildMerge(&c, &t);
    c.CalcMinHeight();
}

void TReportBuilder::rebuildMerge(TReportCell* pageCell, const TReportCell* templateCell) {
    if (const TReportCell* owner = templateCell->OwnerCell) {
        auto entry = std::find_if(MergeMap.rbegin(), MergeMap.rend(),
                                  [owner](const TCellTable& e) { return e.TemplateCell == owner; });
        if (entry != MergeMap.rend())
            entry->PageCell->AddSlave(pageCell);
        else
            MergeMap.append({owner, pageCell});
    }
    if (templateCell->SlaveCount() > 0)
        MergeMap.append({templateCell, pageCell});
}

// A line about to be freed leaves the merge bookkeeping, so that no later cell joins a freed one.
void TReportBuilder::forgetMerges(const TReportLine& line) {
    MergeMap.removeIf([&line](const TCellTable& e) { return e.PageCell->OwnerLine == &line; });
}

// --- pages

std::unique_ptr<TReportLine> TReportBuilder::newPageLine(const TReportLine& templateLine) const {
    auto line = std::make_unique<TReportLine>();
    line->MinHeight = templateLine.MinHeight;
    line->DragHeight = templateLine.DragHeight;
    return line;
}

TReportDataSet* TReportBuilder::detailDataSet(const TReportLine& detailLine) const {
    for (const auto& cell : detailLine.Cells)
        if (cell->CellText.startsWith(QLatin1Char('#')))
            return findRefDataSet(cell->CellText);
    return nullptr;
}

std::unique_ptr<TReportBuilder::Row> TReportBuilder::makeRow(const TReportLine& detailLine,
                                                             TReportDataSet* detail, bool blank) {
    auto row = std::make_unique<Row>();
    row->Line = newPageLine(detailLine);
    const QString serialForm = VarMark + QStringLiteral("序号");
    for (qsizetype i = 0; i < detailLine.CellCount(); ++i) {
        const TReportCell* t = detailLine.CellAt(i);
        TReportCell* cell = row->Line->AppendCell();
        cell->SetOwnerLine(row->Line.get());
        FillCell(blank, cell, detail, t);
        if (blank)
            continue;
        if (t->CellText == serialForm) {
            cell->SetCellText(QString::number(SerialNo));
            cell->CalcMinHeight();
        }
        if (i < SumColumns && detail && t->CellText.startsWith(QLatin1Char('#'))) {
            const int field = fieldOf(detail, GetRefFieldName(t->CellText));
            if (detail->Kind(field) == TReportDataSet::FieldKind::Number && !detail->IsNull(field)) {
                const double value = detail->AsFloat(field);
                PageSums[size_t(i)] += value;
                ReportSums[size_t(i)] += value;
                row->Added.emplace_back(int(i), value);
            }
        }
    }
    row->Line->CalcLineHeight();
    row->Height = row->Line->GetLineHeight();
    return row;
}

void TReportBuilder::removeRow(std::vector<std::unique_ptr<Row>>& rows, qint64& rowsHeight) {
    if (rows.empty())
        return;
    const Row& row = *rows.back();
    for (const auto& [position, value] : row.Added) {
        PageSums[size_t(position)] -= value;
        ReportSums[size_t(position)] -= value;
    }
    rowsHeight -= row.Height;
    forgetMerges(*row.Line);
    rows.pop_back();
}

int TReportBuilder::BuildPages(bool write, int totalPages) {
    FreePages();
    PageSums.fill(0);
    ReportSums.fill(0);
    PageNumber = 1;
    PageLines.FooterLineIndex = 0;
    FirstReportTotalLine = 0;
    MergeMap.clear();

    const auto isDetailLine = [](const TReportLine& line) {
        return std::any_of(line.Cells.begin(), line.Cells.end(),
                           [](const auto& cell) { return cell->CellText.startsWith(QLatin1Char('#')); });
    };
    const auto fillLine = [this](const TReportLine& source, TReportDataSet* detail) {
        auto line = newPageLine(source);
        for (const auto& t : source.Cells) {
            TReportCell* cell = line->AppendCell();
            cell->SetOwnerLine(line.get());
            FillCell(false, cell, detail, t.get());
        }
        line->CalcLineHeight();
        return line;
    };

    const std::unique_ptr<TReportLine> unprinted = unprintedTotalledLine();

    // Header: the lines above the detail line. Heights add up in 64 bits: a template's lines
    // may together be far taller than the page they are cut into.
    LineList header;
    qint64 hH = 0;
    qsizetype detailIndex = -1;
    TReportDataSet* detail = nullptr;
    int count = 0;
    for (qsizetype i = 0; i < Template.LineCount(); ++i) {
        const TReportLine& source = *Template.LineAt(i);
        if (isDetailLine(source)) {
            detailIndex = i;
            detail = detailDataSet(source);
            if (detail) {
                count = detail->RecordCount();
                detail->First();
            }
            break;
        }
        if (emptyUnprintedLine(source))
            continue;
        header.push_back(fillLine(source, nullptr));
        hH += header.back()->GetLineHeight();
    }

    const auto finish = [this](int pages) {
        PageNumber = pages;
        MergeMap.clear();
    };
    if (detailIndex < 0) {
        if (unprinted)
            header.push_back(fillLine(*unprinted, nullptr));
        writePage(header, {}, {}, write, totalPages);
        finish(1);
        return write ? 0 : 1;
    }

    // Page footer: the lines below the detail line but those holding a report total.
    const QString reportTotal = VarMark + QStringLiteral("SUM(");
    LineList pageFooter, reportFooter;
    qint64 pfH = 0, rfH = 0;
    for (qsizetype i = detailIndex + 1; i < Template.LineCount(); ++i) {
        const TReportLine& source = *Template.LineAt(i);
        const bool total = std::any_of(source.Cells.begin(), source.Cells.end(), [&](const auto& cell) {
            return cell->CellText.toUpper().startsWith(reportTotal);
        });
        if (total) {
            if (FirstReportTotalLine == 0)
                FirstReportTotalLine = int(i);
            continue;
        }
        if (emptyUnprintedLine(source))
            continue;
        pageFooter.push_back(fillLine(source, detail));
        pfH += pageFooter.back()->GetLineHeight();
    }
    for (qsizetype i = detailIndex + 1; i < Template.LineCount(); ++i) {
        if (emptyUnprintedLine(*Template.LineAt(i)))
            continue;
        reportFooter.push_back(fillLine(*Template.LineAt(i), detail));
        rfH += reportFooter.back()->GetLineHeight();
    }
    if (unprinted) {
        pageFooter.push_back(fillLine(*unprinted, detail));
        pfH += pageFooter.back()->GetLineHeight();
        reportFooter.push_back(fillLine(*unprinted, detail));
        rfH += reportFooter.back()->GetLineHeight();
    }

    const TReportLine& detailLine = *Template.LineAt(detailIndex);
    const qint64 T = Template.TopMarginPx, B = Template.BottomMarginPx, PH = Template.PageHeight;
    std::vector<std::unique_ptr<Row>> rows;
    qint64 dH = 0;
    bool filled = false;
    bool forward = true;
    int pages = 0;
    for (int i = 0; i <= count;) {
        if (AddSpace && i == count && !filled && T + hH + dH + rfH + B < PH) {
            for (;;) {
                auto blank = makeRow(detailLine, nullptr, true);
                if (T + hH + dH + blank->Height + rfH + B > PH) {
                    forgetMerges(*blank->Line);
                    break;
                }
                dH += blank->Height;
                rows.push_back(std::move(blank));
            }
            filled = true;
        }
        if (T + hH + dH + pfH + B > PH || i == count) {
            if (i < count) {
                removeRow(rows, dH);
                detail->Prior();
                --i;
            }
            if (i == count && T + hH + dH + rfH + B > PH && !filled) {
                removeRow(rows, dH);
                if (detail)
                    detail->Last();
                --i;
                forward = false;
            }
            if (rows.empty()) {
                // Both passes end here alike: the counting pass alone says so.
                if (!write)
                    ShowWarning(PromptCaption, NoDataText);
                break;
            }
            const bool last = i == count;
            writePage(header, rows, last ? reportFooter : pageFooter, write, totalPages);
            ++pages;
            PageSums.fill(0);
            ++PageNumber;
            for (const auto& row : rows)
                forgetMerges(*row->Line);
            rows.clear();
            dH = 0;
            if (last)
                break;
        }
        SerialNo = i + 1;
        rows.push_back(makeRow(detailLine, detail, false));
        dH += rows.back()->Height;
        if (forward)
            detail->Next();
        ++i;
    }
    finish(pages);
    return write ? int(detailIndex) : pages;
}

void TReportBuilder::writePage(const LineList& header, const std::vector<std::unique_ptr<Row>>& rows,
                               const LineList& footer, bool write, int totalPages) {
    // The page borrows the build's lines: header and footers serve every page.
    PageLines.ClearTemplate();
    std::vector<TReportLine*> borrowed;
    for (const auto& line : header)
        borrowed.push_back(line.get());
    for (const auto& row : rows)
        borrowed.push_back(row->Line.get());
    PageLines.FooterLineIndex = std::int32_t(borrowed.size());
    for (const auto& line : footer)
        borrowed.push_back(line.get());
    for (TReportLine* line : borrowed)
        PageLines.Lines.emplace_back(line);
    for (const auto& line : PageLines.Lines)
        line->OwnerControl = &PageLines;
    struct Release {
        TReportTemplate& page;
        ~Release() {
            for (auto& line : page.Lines) {
                line->OwnerControl = nullptr;
                (void)line.release();
            }
            page.Lines.clear();
        }
    } release{PageLines};
    PageLines.UpdateLines();
    if (!write)
        return;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(pageStream(PageNumber, totalPages));
    buffer->open(QIODevice::ReadWrite);
    Pages.push_back(std::move(buffer));
    PageWritten(PageNumber);
}

QByteArray TReportBuilder::pageStream(int page, int totalPages) {
    copyGeometry(Template, PageLines);
    copyPaper(Template, PageLines);

    // The stored page holds the page-time forms resolved and no display formats; the lines
    // themselves keep both for the next page.
    struct Saved {
        TReportCell* cell;
        QString text, format;
    };
    std::vector<Saved> saved;
    for (const auto& line : PageLines.Lines)
        for (const auto& cell : line->Cells) {
            const QString& text = cell->CellText;
            QString written = text;
            if (text.startsWith(VarMark)) {
                const QString upper = text.mid(1).toUpper();
                if (upper == QLatin1String("PAGENUM"))
                    written = QStringLiteral("第 %1 页").arg(page);
                else if (upper == QLatin1String("PAGENUM/"))
                    written = QStringLiteral("第 %1/%2 页").arg(page).arg(totalPages);
                else if (upper == QLatin1String("PAGENUM-"))
                    written = QStringLiteral("第 %1-%2 页").arg(totalPages).arg(page);
                else if (upper.startsWith(QLatin1String("SUMPAGE(")))
                    written = EvalSumPage(cell->CellDispFormat, upper);
                else if (upper.startsWith(QLatin1String("SUM("))) {
                    written = EvalSumAll(cell->CellDispFormat, upper);
                    if (written.isEmpty())
                        written = QStringLiteral("0");
                }
            }
            if (written == text && cell->CellDispFormat.isEmpty())
                continue;
            saved.push_back({cell.get(), text, cell->CellDispFormat});
            cell->CellText = written;
            cell->CellDispFormat.clear();
        }
    QByteArray bytes = TReportStream::Write(PageLines);
    for (const Saved& s : saved) {
        s.cell->CellText = s.text;
        s.cell->CellDispFormat = s.format;
    }
    return bytes;
}

QString TReportBuilder::EvalSumAll(const QString& format, const QString& text) {
    return evalSum(ReportSums, format, text, true);
}

QString TReportBuilder::EvalSumPage(const QString& format, const QString& text) {
    return evalSum(PageSums, format, text, false);
}

QString TReportBuilder::evalSum(const std::array<double, SumColumns>& sums, const QString& format,
                                const QString& text, bool reportTotal) {
    const QString form = VarMark + (reportTotal ? QStringLiteral("SumAll()") : QStringLiteral("Sumpage()"));
    const QString badSetting =
        QStringLiteral("统计时发生错误，请检查") + form + QStringLiteral("设置是否正确");
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    if (close < 0) {
        ShowWarning(PromptCaption, badSetting);
        return QString();
    }
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const QString list = text.mid(open + 1, close - open - 1);
    double value = 0;
    bool first = true;
    qsizetype at = 0;
    while (at <= list.size()) {
        QChar sign = QLatin1Char('+');
        if (!first) {
            sign = list.at(at - 1);
        }
        qsizetype end = at;
        while (end < list.size() && list.at(end) != QLatin1Char('+') && list.at(end) != QLatin1Char('-'))
            ++end;
        const QString number = list.mid(at, end - at);
        bool digits = !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) {
            return c.isDigit() && c.unicode() < 128;
        });
        double operand = 0;
        if (!digits) {
            ShowWarning(PromptCaption, badSetting);
        } else {
            const int column = number.size() > 3 ? SumColumns + 1 : number.toInt();
            if (column == 0)
                ShowWarning(PromptCaption,
                            QStringLiteral("模板中") + form + QStringLiteral("括号内参数不应为零"));
            else if (column > SumColumns) // no column of the totals: a bad number, never a read past them
                ShowWarning(PromptCaption, badSetting);
            else
                operand = sums[size_t(column - 1)];
        }
        value = first ? operand : (sign == QLatin1Char('-') ? value - operand : value + operand);
        first = false;
        at = end + 1;
    }
    if (value == 0)
        return reportTotal ? QStringLiteral("0") : QString();
    if (format == CapitalFormat)
        return CapitalAmount(TReportFormat::GeneralNumber(value));
    if (!format.isEmpty())
        return TReportFormat::FormatNumber(format, value);
    return TReportFormat::GeneralNumber(value);
}

void TReportBuilder::LoadPage(int page) {
    const auto loaded = readStream(Pages.at(size_t(page - 1))->data(), TReportTemplate::StreamFormatMessage);
    if (!loaded)
        return;
    PageLines.ClearTemplate();
    MergeMap.clear();
    copyGeometry(*loaded, Template);
    copyGeometry(*loaded, PageLines);
    PageLines.Lines = std::move(loaded->Lines);
    for (const auto& line : PageLines.Lines)
        line->OwnerControl = &PageLines;
    copyPaper(*loaded, Template);
    PageLines.FooterLineIndex = loaded->FooterLineIndex;
    PageLines.UpdateLines();
}

void TReportBuilder::PrintPage(QPainter& painter, const QRectF& printableMillimetres) {
    if (PageLines.LineCount() == 0)
        return;
    painter.save();
    painter.setTransform(PageLines.PaperTransform(printableMillimetres), true);
    for (const auto& line : PageLines.Lines)
        for (const auto& cell : line->Cells) {
            cell->PaintPicture(painter);
            cell->PaintCell(painter, true);
        }
    painter.restore();
    PageLines.ClearTemplate();
    MergeMap.clear();
}
