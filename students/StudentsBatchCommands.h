#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TQVQuery;
class TQVThread;

// What the commands on many students need of the students list they work on.
class TStudentsBatchList {
public:
    // The window the commands' dialogs stand over.
    virtual QWidget* Window() const = 0;
    // The students shown; the commands on one student take its current row.
    virtual TQVQuery* Students() const = 0;
    // The progress dialog a batch runs under.
    virtual TQVThread* Progress() const = 0;
    // The node selected in the tree of years and classes: its key and its caption.
    virtual QString NodeKey() const = 0;
    virtual QString NodeCaption() const = 0;
    // True when a class is selected; else the user is told to select one (and, with no school
    // year at all, offered the tree's command that adds one).
    virtual bool RequireClass() = 0;
    // With the option 学生学号, a new student takes the next student number.
    virtual bool NumberStudents() const = 0;
    // Reads the list again from the database.
    virtual void ReadListAgain() = 0;

protected:
    ~TStudentsBatchList() = default;
};

// The students window's commands on many students: verification ("审核"), the batch command
// ("批处理": move, copy, delete all) and the spreadsheet import ("导入Excel"). Each batch is
// written in one transaction under the window's progress dialog, and the list is read again
// from the database afterwards. The right the command goes with may be withdrawn while its
// chooser is open: `mayWrite` asks it again where the command writes, after the chooser has
// closed, and nothing is written when it refuses.
class TStudentsBatchCommands {
public:
    TStudentsBatchCommands(TStudentsBatchList& list, std::function<bool()> mayWrite);

    void Verify();
    void Batch();
    void Import();

private:
    // The record identifiers of the rows the list shows, in list order.
    QStringList shownRecordIds() const;
    QString currentText(const char* field) const;
    // The caption of the school year of a class.
    QString yearCaption(const QString& classId) const;
    // A class picked with the class picker, or empty.
    QString pickClass() const;
    // Moves the students (all those shown, or the current one) into a class picked; those whose
    // number the class holds stay and are listed. Into another school year, the office is asked
    // first about the fields whose values that year cannot take; No moves nothing.
    void move(const QStringList& ids, bool all);
    // Copies students of a class picked into the selected class; the office is told first which
    // fields' values the class's school year cannot take.
    void copy(bool all);
    void deleteAll();
    // Runs a batch under the progress dialog with the list's controls disabled; false when the
    // right is refused or the batch failed (nothing written): one box then says what failed (failure's text
    // for the position reached, or the failing step of a delete) and the cause the failure carries. A batch
    // over the list's own students (listed, by record id) is refused whole, with the word, when another copy
    // moved one of them since the list read them.
    bool runBatch(const QString& caption, int count,
                  const std::function<void(const std::function<void(int)>&)>& work,
                  const std::function<QString(int position)>& failure, const QStringList& listed = {});

    TStudentsBatchList& m_list;
    std::function<bool()> m_mayWrite;
};
