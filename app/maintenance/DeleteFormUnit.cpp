#include "app/maintenance/DeleteFormUnit.h"

#include "app/forms/QVWindowNames.h"
#include "app/forms/QVChildUnit.h"
#include "app/forms/QVRadioGroup.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVThreadUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "platform/db/TTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// One purge: the queries that list the attachment files (their first column is the file's
// identifier) and the statements that delete the rows, in order.
struct TPurge {
    QStringList fileQueries;
    QStringList deletes;
};

// All student data. The classes go with it, and with them the classes' documents and pictures,
// which would otherwise turn up again under a class that reuses the code.
const TPurge StudentPurge{
    {
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_STUDENTS_MASTER_FILE_TABLE"),
        QStringLiteral("SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_STUDENTS_MASTER_PICTURE_TABLE"),
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE"),
        QStringLiteral(
            "SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"),
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE"),
        QStringLiteral(
            "SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"),
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_CLASS_MASTER_FILE_TABLE"),
        QStringLiteral("SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_CLASS_MASTER_PICTURE_TABLE"),
    },
    {
        QStringLiteral("DELETE FROM QV_STUDENTS_PRINT_TABLE"),
        QStringLiteral("DELETE FROM QV_SHOW_STUDENTS_TABLE"),
        QStringLiteral("DELETE FROM QV_YEAR_CLASS_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_SUBJECT_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"),
        QStringLiteral("DELETE FROM QV_CLASS_NOTE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_EMPLOYEE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_SUBJECT_NOTE_TABLE"),
        QStringLiteral("DELETE FROM QV_SUBJECT_TEST_SCORES_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_MASTER_PICTURE_TABLE"),
        QStringLiteral("DELETE FROM QV_STUDENTS_NOTE_TABLE"),
        QStringLiteral("DELETE FROM QV_CLASS_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_CLASS_MASTER_PICTURE_TABLE"),
    },
};

const TPurge StaffPurge{
    {
        QStringLiteral("SELECT FILE_RECORD_ID,FILE_TITLE_NAME FROM QV_EMPLOYEE_MASTER_FILE_TABLE"),
        QStringLiteral("SELECT PICTURE_RECORD_ID,PICTURE_TITLE_NAME FROM QV_EMPLOYEE_MASTER_PICTURE_TABLE"),
    },
    {
        QStringLiteral("DELETE FROM QV_EMPLOYEE_TABLE"),
        QStringLiteral("DELETE FROM QV_EMPLOYEE_MASTER_FILE_TABLE"),
        QStringLiteral("DELETE FROM QV_EMPLOYEE_MASTER_PICTURE_TABLE"),
        QStringLiteral("DELETE FROM QV_EMPLOYEE_NOTE_TABLE"),
    },
};

// An identifier names a file directly in the attachment folder; anything that would lead out
// of it is no attachment of this program.
bool isFileName(const QString& id) {
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") &&
           !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\'));
}

// Deletes the rows and the files of one purge. The files are moved aside before the rows are
// deleted: a file that cannot be moved, or a statement that fails, brings every file back and
// rolls every row back. Once the rows are committed the files aside are deleted with their folder.
void Purge(const TPurge& purge) {
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    db.closeDataSets();
    const QString dataFolder = QFileInfo(QDir::cleanPath(db.folder())).absolutePath();
    const QDir attachments(dataFolder + QStringLiteral("/DataFile"));
    QTemporaryDir aside(dataFolder + QStringLiteral("/.qvpurge-XXXXXX"));
    if (!aside.isValid())
        throw Exception(QStringLiteral("Cannot make a folder in ") + dataFolder);

    QStringList movedAside;
    const auto bringBack = [&] {
        for (const QString& name : movedAside)
            QFile::rename(QDir(aside.path()).filePath(name), attachments.filePath(name));
    };
    try {
        TTransaction transaction(db);
        QSet<QString> files;
        for (const QString& sql : purge.fileQueries) {
            QSqlQuery rows = db.exec(sql);
            while (rows.next()) {
                const QString id = rows.value(0).toString();
                if (isFileName(id))
                    files.insert(id);
            }
        }
        for (const QString& name : std::as_const(files)) {
            if (!QFileInfo::exists(attachments.filePath(name)))
                continue;
            if (!QFile::rename(attachments.filePath(name), QDir(aside.path()).filePath(name)))
                throw Exception(QStringLiteral("Cannot remove ") + attachments.filePath(name));
            movedAside << name;
        }
        for (const QString& sql : purge.deletes)
            db.exec(sql);
        transaction.commit();
    } catch (...) {
        bringBack();
        throw;
    }
}

} // namespace

TDeleteDataForm::TDeleteDataForm(QWidget* owner)
    : TQVBaseForm(owner)
    , RadioGroup1(new TRadioGroup(this))
    , Button_ok(new QPushButton(QStringLiteral("确定"), this))
    , Button_Close(new QPushButton(QStringLiteral("关闭"), this))
    , QVThread(new TQVThread(this)) {
    setObjectName(QVWindowNames::DeleteDataForm);
    setWindowTitle(QStringLiteral("数据删除选择窗口"));
    setFixedSize(392, 196);

    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(40, 20, 312, 105);
    RadioGroup1->AddItem(QStringLiteral("删除全部学生资料"));
    RadioGroup1->AddItem(QStringLiteral("删除全部教师资料"));
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_ok->setGeometry(104, 148, 75, 25);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(213, 148, 75, 25);
    for (QPushButton* button : {Button_ok, Button_Close})
        button->setAutoDefault(false);

    QVThread->setObjectName(QStringLiteral("QVThread"));
    QVThread->Caption = QStringLiteral("正在处理数据.....");
    QVThread->Kind = crDelete;

    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
    Create();
}

void TDeleteDataForm::FormCreate() {
    TQVBaseForm::FormCreate();
    ComposeName = QStringLiteral("系统管理");
    ProgramName = QStringLiteral("过时数据删除");
}

void TDeleteDataForm::FormShow() {
    TQVBaseForm::FormShow();
    Rights = QVChild->GetRights(ComposeName, ProgramName, GUserId);
    RadioGroup1->setEnabled(Rights.Add);
    if (TDatabase* db = TDatabase::find(TSession::MainDatabaseName))
        db->closeDataSets();
}

void TDeleteDataForm::Button_okClick() {
    const int choice = RadioGroup1->ItemIndex();
    if (choice < 0) {
        ShowPrompt(QStringLiteral("必须选择删除选项"));
        return;
    }
    QVThread->Caption = QStringLiteral("正在删除数据.....");
    if (!AskYesNo(choice == 0 ? QStringLiteral("删除全部学生资料") : QStringLiteral("删除全部教师资料")))
        return;
    try {
        QVThread->Start();
        Purge(choice == 0 ? StudentPurge : StaffPurge);
        QVPackTable.PackAllTables();
    } catch (const std::exception&) {
        QVThread->Stop();
        ShowErrorFor(nullptr, QStringLiteral("数据删除过程发生错误"));
        return;
    }
    QVThread->Stop();
    ShowPromptFor(nullptr, QStringLiteral("数据成功删除"));
}

void TDeleteDataForm::Button_CloseClick() {
    close();
}
