#pragma once

#include "framework/QVTypes.h"
#include "scores/SubjectCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

// The working half of the score statistics window without a widget: its two statements (every
// score record below a node of the year tree, and the averages per class and term), and what
// it derives from a school year's score sheet and student captions: the field descriptions of
// both grids, the print fields of both report kinds, the sort choices and the default column
// order of the detail rows.

// The two views of the statistics window, also the kinds of its printouts.
enum class TSubjectSumMode { Detail, Averages };

// What the statistics window derives from one school year's catalogues.
struct TSubjectSumColumns {
    // The descriptions of the detail rows (searchable fields carry a find type) and of the
    // averages; as long as the sheet needs, never more.
    TFieldsDataArray DetailFields;
    TFieldsDataArray AverageFields;
    TPrintFieldsArray DetailPrintFields;
    TPrintFieldsArray AveragePrintFields;
    // The sort choices: captions and the columns they order by, index for index.
    QStringList DetailSortCaptions;
    QStringList DetailSortColumns;
    QStringList AverageSortCaptions;
    QStringList AverageSortColumns;
    // The leading fields of the detail rows in their default grid order (before a user's stored
    // order); the others follow as the statement returns them.
    QStringList DetailFieldOrder;
    // The sheet's score fields, which make a record's total and the averages' total.
    QStringList SheetScores;
};

// Builds the columns from the student number's and name's captions (empty: the student catalogue
// has no such row, and the column is left out) and the year's score sheet, whose columns are the
// record kit's of the score sheet. The averages offer, print and sort by only what their grouped
// statement returns: the class, the term, the score columns and the total.
TSubjectSumColumns BuildSubjectSumColumns(const QString& studentIdCaption, const QString& studentNameCaption,
                                          const QList<TCatalogueRow>& sheet);

// The statements of the two views. At the root of the tree they read the tables that are never
// filled, so that the root shows no rows; nodeCondition picks the node's classes on the students'
// alias "B"; findCondition (with its brackets, or empty) narrows the score records.
QString SubjectSumDetailSQL(bool root, const QString& findCondition, const QString& nodeCondition);
// Each score's average leaves out the records without that score; the averages' total is the sum
// of the averages of the sheet's scores (sheetScores) as they are shown, so that it adds up on
// the grid, the paper and the workbook where a pupil missed an exam, whose stored total counted
// the blank 0. It is empty where none of those scores has an average.
QString SubjectSumAverageSQL(bool root, const QString& findCondition, const QString& nodeCondition,
                             const QStringList& sheetScores);

// The node condition of the root: no class has this key.
QString SubjectSumRootCondition();

// The default orders of the two views, and what a chosen order gets appended so that rows of
// equal keys keep one order.
QString SubjectSumDefaultOrder(TSubjectSumMode mode);
QString SubjectSumOrderTail(TSubjectSumMode mode);

// The find condition after the find is cancelled at show time: no score record passes it.
QString SubjectSumNoRowsCondition();

// Where the statistics keep each user's columns of a school year's grid: the averages' under the
// year's code followed by "1", the score records' followed by "2".
const TYearLayoutKey& SubjectSumLayout(TSubjectSumMode mode);
