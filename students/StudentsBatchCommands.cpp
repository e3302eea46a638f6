/*
 * Carries out the commands that act on many students at once, reaching the list, its progress
 * dialog and its selected node through TStudentsBatchList. A command first gathers the choices in
 * dialogs and fixes the record ids, then hands runBatch a work callback and a failure text;
 * runBatch asks the right again, opens the transaction and turns an exception into one message.
 * The list is then read again, whether the batch passed or not. Verifying a single student and the
 * import do not pass through runBatch: the first asks the right itself, the second hands the
 * question to the import form.
 */
#include "students/StudentsBatchCommands.h"

#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVThreadUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"
#include "records/kinds/KindDelete.h"
#include "students/SelectStudentsExcelIntoFormUnit.h"
#include "students/SelectStudentsFormUnit.h"
#include "students/SelectStudentsYearClassFormUnit.h"
#include "students/StudentsBatch.h"
#include "students/YearClassTree.h"
#include "windowkit/choose/QVChooseFun.h"
#include "windowkit/choose/SetStatusFormUnit.h"
#include "windowkit/forms/QVAppFun.h"

#include <QCheckBox>
#include <QFile>
#include <utility>

namespace {

const QString TreeRoot = QStringLiteral("G001");
const QString TreeRootCaption = QStringLiteral("学年班级");
const QString CrLf = QStringLiteral("\r\n");

TDatabase& mainDatabase() {
    return TDatabase::byName(TSession::MainDatabaseName);
}

// Who writes, and the day the rows are written: a window left open past midnight stamps the
// new day.
TStudentStamp stampNow() {
    RefreshTodayAndNow();
    return TStudentStamp{GUserName, GToday};
}

// Reads one cell by row index, so walking the rows does not depend on the current record; a column
// the query lacks gives an empty string instead of a null dereference.
QString rowText(TQVQuery* query, int row, const char* field) {
    const TField* f = query->FindField(QLatin1String(field));
    return f ? query->RowText(row, f) : QString();
}

} // namespace

TStudentsBatchCommands::TStudentsBatchCommands(TStudentsBatchList& list, std::function<bool()> mayWrite)
    : m_list(list)
    , m_mayWrite(std::move(mayWrite)) {}

QStringList TStudentsBatchCommands::shownRecordIds() const {
    QStringList ids;
    TQVQuery* query = m_list.Students();
    for (int row = 0; row < query->RecordCount(); ++row)
        ids << rowText(query, row, "STUDENTS_RECORD_ID");
    return ids;
}

QString TStudentsBatchCommands::currentText(const char* field) const {
    const TField* f = m_list.Students()->FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

// `work` gets a callback through which it reports how far it is, and the last number reported is
// what `failure` receives if an exception comes out. `count` only sizes the progress bar. An empty
// `said` at the end stands for success.
bool TStudentsBatchCommands::runBatch(const QString& caption, int count,
                                      const std::function<void(const std::function<void(int)>&)>& work,
                                      const std::function<QString(int)>& failure, const QStringList& listed) {
    if (!m_mayWrite())
        return false;
    TQVThread* thread = m_list.Progress();
    thread->Caption = caption;
    thread->SetProgressBar1(true);
    thread->SetMax(count);
    thread->Start();
    m_list.Students()->DisableControls();
    int position = 0;
    QString said;
    try {
        // The transaction lives inside the try block: on an exception it is destroyed before the
        // handler runs, so it is not held open while the message box waits for the user.
        TTransaction transaction(mainDatabase());
        // The list's students are acted on where the list shows them: one another copy moved
        // out of it since is not this batch's.
        said = m_list.Students()->MovedRefusal(listed);
        if (said.isEmpty()) {
            // Keeps the position outside the transaction's scope for the handler below. It stays 0
            // when the failure comes before the first report.
            work([thread, &position](int i) {
                position = i;
                thread->SetPosition(i);
            });
            transaction.commit();
        }
    } catch (const std::exception& error) {
        // What failed, and why where the disk or the database said: a disk that cannot take the
        // batch is no fault of the students.
        const auto* own = dynamic_cast<const EDependantsDeleteError*>(&error);
        said = FailureText(own ? own->message() : failure(position), error);
    }
    // Success, refusal and caught failure all meet here: the controls come back and the progress
    // dialog stops before any message is shown.
    m_list.Students()->EnableControls();
    thread->Stop();
    if (said.isEmpty())
        return true;
    ShowPrompt(said);
    return false;
}

// ------------------------------------------------------------------------------ verification

void TStudentsBatchCommands::Verify() {
    TQVQuery* query = m_list.Students();
    if (!query->Active() || query->IsEmpty())
        return;
    TSetStatusForm chooser(m_list.Window());
    chooser.QVComboBox1->addItem(QStringLiteral("未审核"));
    chooser.QVComboBox1->addItem(QStringLiteral("已审核"));
    chooser.CheckBox1->setVisible(true);
    chooser.CurrentStatus = currentText("STATUS");
    if (chooser.exec() != mrOk)
        return;
    const QString status = chooser.QVComboBox1->currentText();
    const TStudentStamp stamp = stampNow();
    // Without the tick only the current student is verified, through the query itself. This road
    // skips runBatch, hence its own question about the right.
    if (!chooser.CheckBox1->isChecked()) {
        if (!m_mayWrite())
            return;
        // Decided against the student as stored, not as the list read him.
        query->UserName = stamp.UserName;
        query->Today = stamp.Today;
        query->VerifyRecord(status);
        return;
    }
    const QStringList ids = shownRecordIds();
    runBatch(
        QStringLiteral("正在审核......"), int(ids.size()),
        [&](const std::function<void(int)>& progress) {
            VerifyStudents(mainDatabase(), ids, status, stamp, progress);
        },
        [](int) -> QString { return QStringLiteral("数据保存过程发生错误"); }, ids);
    m_list.ReadListAgain();
}

// ------------------------------------------------------------------------------ the batch

QString TStudentsBatchCommands::pickClass() const {
    TSelectStudentsYearClassForm picker(m_list.Window());
    picker.RootId = TreeRoot;
    picker.RootCaption = TreeRootCaption;
    picker.raise();
    if (picker.exec() != mrOk)
        return QString();
    return picker.YearClassId;
}

void TStudentsBatchCommands::Batch() {
    TQVQuery* query = m_list.Students();
    if (!query->Active())
        return;
    // An edit still open in the list is saved first, since the batch works on stored rows by
    // record id and the list is read again afterwards.
    if (query->Editing())
        query->SaveRecord();
    const int choice = ChooseOneOfFive(
        QStringLiteral("从选择的班级移动全部学生"), QStringLiteral("从选择的班级移动一个学生"),
        QStringLiteral("从选择的班级复制全部学生"), QStringLiteral("从选择的班级复制一个学生"),
        QStringLiteral("删除显示的全部学生数据"), QStringLiteral("操作选择窗口"));
    // Copying (3 and 4) brings students in from the picker, so an empty list does not stop it; the
    // move and delete choices need students shown.
    if (choice != 3 && choice != 4 && query->IsEmpty()) {
        ShowPrompt(QStringLiteral("没有学生资料,不可以删除、复制、移动学生"));
        return;
    }
    // Choice 1 takes from the selected class and 3 and 4 add to it, so a class must be selected.
    // Choice 2 takes just the current row and 5 whatever rows are shown, which may belong to a
    // year or grade node.
    if ((choice == 1 || choice == 3 || choice == 4) && !m_list.RequireClass())
        return;
    switch (choice) {
    case 1:
        move(shownRecordIds(), true);
        break;
    case 2:
        move({currentText("STUDENTS_RECORD_ID")}, false);
        break;
    case 3:
        copy(true);
        break;
    case 4:
        copy(false);
        break;
    case 5:
        deleteAll();
        break;
    default:
        break;
    }
}

// The first three characters of a class id are its school year's id, so an id starting with 012 is
// looked up as 012.
QString TStudentsBatchCommands::yearCaption(const QString& classId) const {
    return GetSqlString(
        TSession::MainDatabaseName,
        QStringLiteral("SELECT YEAR_CLASS_NAME FROM QV_YEAR_CLASS_TABLE WHERE YEAR_CLASS_ID = ?"),
        {classId.left(3)});
}

void TStudentsBatchCommands::move(const QStringList& ids, bool all) {
    const QString target = pickClass();
    if (target.isEmpty() || target == m_list.NodeKey())
        return;
    // The office decides on what the class's school year cannot take before anything is written.
    TUncarriedFields uncarried;
    try {
        uncarried = UncarriedFields(mainDatabase(), ids, target, true);
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("数据读取过程发生错误"), error);
        return;
    }
    if (!uncarried.IsEmpty() &&
        !AskDeleteYesNo(
            QStringLiteral("“%1”没有以下字段，移动后学生的这些数据将被清除：\r\n%2\r\n是否继续移动")
                .arg(yearCaption(target), uncarried.Lines())))
        return;
    QStringList refused;
    QString refusal;
    const bool ok = runBatch(
        QStringLiteral("正在移动......"), int(ids.size()),
        [&](const std::function<void(int)>& progress) {
            // runBatch's failure callback receives only a position, so the text of
            // EUncarriedFields is kept here and the exception thrown on: swallowing it would let
            // runBatch commit.
            try {
                refused = MoveStudents(mainDatabase(), ids, target, uncarried, progress);
            } catch (const EUncarriedFields& error) {
                refusal = error.message();
                throw;
            }
        },
        [&refusal](int) -> QString {
            return refusal.isEmpty() ? QStringLiteral("数据保存过程发生错误") : refusal;
        },
        ids);
    // A committed move can still leave students behind, so the refused ones are listed before the
    // completion message. Moving one student ends without that message.
    if (ok) {
        if (!refused.isEmpty())
            ShowRefusedStudents(m_list.Window(), refused);
        if (all)
            ShowSuccess(QStringLiteral("学生批移动完成"));
    }
    m_list.ReadListAgain();
}

void TStudentsBatchCommands::copy(bool all) {
    const QString caption =
        all ? QStringLiteral("从选择的班级复制全部学生") : QStringLiteral("从选择的班级复制一个学生");
    // Declared before `picker`, which holds its address: locals are destroyed in reverse order, so
    // the class picker outlives the form using it.
    TSelectStudentsYearClassForm classPicker(m_list.Window());
    classPicker.RootId = TreeRoot;
    classPicker.RootCaption = TreeRootCaption;
    TSelectStudentsForm picker(m_list.Window());
    picker.ClassPicker = &classPicker;
    picker.setWindowTitle(caption);
    picker.raise();
    if (picker.exec() != mrOk)
        return;
    TQVQuery* source = picker.Query;
    QList<int> rows;
    if (all) {
        for (int row = 0; row < source->RecordCount(); ++row)
            rows << row;
    } else {
        // RecNo counts from 1 and rows from 0: the first student, RecNo 1, is row 0.
        rows << source->RecNo() - 1;
    }
    QStringList ids;
    for (int row : rows)
        ids << rowText(source, row, "STUDENTS_RECORD_ID");
    const QString prefix = YearClassNumberPrefix(m_list.NodeKey());
    const TStudentStamp stamp = stampNow();
    const bool numberStudents = m_list.NumberStudents();
    const QString target = m_list.NodeKey();
    // The office is told what the class's school year cannot take before anything is written.
    try {
        const TUncarriedFields uncarried = UncarriedFields(mainDatabase(), ids, target, false);
        if (!uncarried.IsEmpty())
            ShowPrompt(QStringLiteral("“%1”没有以下字段，学生的这些数据不复制：\r\n%2")
                           .arg(yearCaption(target), uncarried.Lines()));
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("数据读取过程发生错误"), error);
        return;
    }
    TStudentsCopyResult copied;
    // No `listed` ids are passed: these students come from the picker, not from the list, so
    // runBatch's check against the list has none to compare.
    const bool ok = runBatch(
        QStringLiteral("正在复制......"), int(ids.size()),
        [&](const std::function<void(int)>& progress) {
            copied = CopyStudents(mainDatabase(), ids, target, prefix, stamp, numberStudents, progress);
        },
        [&](int position) -> QString {
            // Positions are taken as counted from 1, and `rows` runs parallel to `ids`: position 3
            // names the student at rows.at(2). Position 0, before any report, and a single copy
            // get the general text.
            if (!all || position < 1 || position > rows.size())
                return QStringLiteral("复制过程发生错误");
            const int row = rows.at(position - 1);
            // The student as the picker showed him, under his school year's captions.
            auto caption = [&picker](const QString& field) {
                for (const TFieldsData& column : picker.FieldsData) {
                    if (column.FieldName == field)
                        return column.Caption;
                }
                return QString();
            };
            return caption(QStringLiteral("STUDENTS_ID")) + QStringLiteral(": ") +
                   rowText(source, row, "STUDENTS_ID") + CrLf + caption(QStringLiteral("STUDENTS_NAME")) +
                   QStringLiteral(": ") + rowText(source, row, "STUDENTS_NAME") + CrLf +
                   QStringLiteral("该学生复制过程发生错误");
        });
    if (ok) {
        if (!copied.Refused.isEmpty())
            ShowRefusedStudents(m_list.Window(), copied.Refused);
        if (all)
            ShowSuccess(QStringLiteral("复制完成"));
    }
    m_list.ReadListAgain();
}

void TStudentsBatchCommands::deleteAll() {
    if (!AskDeleteYesNo(
            QStringLiteral("学生资料删除时，学生的电子文件和学生考试成绩记录也同时被删除，是否开始删除")))
        return;
    // The dialog serves other work too, so its kind is set for a delete before runBatch starts it.
    m_list.Progress()->Kind = crDelete;
    const QStringList ids = shownRecordIds();
    // Collected during the transaction and removed from disk only once it is committed: a rollback
    // brings rows back but could not bring back a deleted file.
    QStringList files;
    const bool ok = runBatch(
        QStringLiteral("正在删除....."), int(ids.size()),
        [&](const std::function<void(int)>& progress) {
            files = DeleteStudents(mainDatabase(), ids, progress);
        },
        [](int) -> QString { return QStringLiteral("数据删除过程发生错误"); }, ids);
    if (ok) {
        for (const QString& file : files)
            QFile::remove(file);
    }
    m_list.ReadListAgain();
}

// ------------------------------------------------------------------------------ the import

void TStudentsBatchCommands::Import() {
    if (!m_list.RequireClass())
        return;
    TSelectStudentsExcelIntoForm importer(m_list.Window());
    importer.ClassKey = m_list.NodeKey();
    importer.ClassCaption = m_list.NodeCaption();
    importer.OrderPrefix = YearClassNumberPrefix(m_list.NodeKey());
    importer.NumberStudents = m_list.NumberStudents();
    importer.MayWrite = m_mayWrite;
    importer.raise();
    importer.exec();
    // The form's count decides, not how it was closed; with nothing imported the list keeps its
    // rows and its current student.
    if (importer.Imported > 0)
        m_list.ReadListAgain();
}
