#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TStudentsForm;

// The students window's commands on many students: verification ("审核"), the batch command
// ("批处理": move, copy, delete all) and the spreadsheet import ("导入Excel"). Each batch is
// written in one transaction under the window's progress dialog, and the list is read again
// from the database afterwards.
class TStudentsBatchCommands {
public:
    explicit TStudentsBatchCommands(TStudentsForm& form);

    void Verify();
    void Batch();
    void Import();

private:
    // The record identifiers of the rows the list shows, in list order.
    QStringList shownRecordIds() const;
    QString currentText(const char* field) const;
    // True when a class is selected; else the prompt (and, with no school year at all, the
    // node command that adds one).
    bool classSelected() const;
    // A class picked with the class picker, or empty.
    QString pickClass() const;
    void moveAll();
    void moveOne();
    void copy(bool all);
    void deleteAll();
    // Runs a batch under the progress dialog with the list's controls disabled; false when it
    // failed (nothing written).
    bool runBatch(const QString& caption, int count, const std::function<void(const std::function<void(int)>&)>& work,
                  const std::function<void(int)>& failed);
    void reopenList();

    TStudentsForm& m_form;
};
