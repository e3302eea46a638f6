#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TQVQuery;

// The common choices: one of several options, the sort order of a list, and requerying a
// list with a count of the hits.

// The chosen option (1 .. n), or 0 when the window is closed without OK.
int ChooseOneOfTwo(const QString& option1, const QString& option2, const QString& title);
int ChooseOneOfThree(const QString& option1, const QString& option2, const QString& option3,
                     const QString& title);
int ChooseOneOfFive(const QString& option1, const QString& option2, const QString& option3,
                    const QString& option4, const QString& option5, const QString& title);
// As ChooseOneOfTwo, with the option numbered by preselected chosen at the start; Esc answers
// with the chosen option.
int ChooseOneOfTwoDefault(int preselected, const QString& option1, const QString& option2,
                          const QString& title);

// Offers "按" + caption + "排序" for the first 12 captions; " ORDER BY " + column of the chosen
// one (qualified by the alias when one is given), or empty when the window is closed without OK.
// The chooser stands over the list window it orders (over the window that one stands over while
// the list is not yet shown).
QString SelectOrderBy(const QStringList& captions, const QStringList& columns, const QString& alias,
                      const QString& title, QWidget* list = nullptr);

// Reopens the list on the new SQL under the progress window and tells the user how many rows
// were found. A query that fails to open reports its own error.
void OpenQueryWithCount(TQVQuery* query, const QString& sql);
