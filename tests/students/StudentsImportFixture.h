#pragma once

#include "framework/ErrorMsgUnit.h"
#include "students/SelectStudentsExcelFieldFormUnit.h"
#include "students/SelectStudentsExcelIntoFormUnit.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>

// What the tests of the import of a class list from a workbook share: the student fields of the
// school year's catalogue, the students window opened on a class, and a workbook imported into
// it through the import window and its column map, as the office imports it.
namespace StudentsFixture {

// The rows of the import window's grid as it shows them.
inline QList<QStringList> gridRows(const TSelectStudentsExcelIntoForm& importer) {
    const QAbstractItemModel* grid = importer.DBGrid1->model();
    QList<QStringList> rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << grid->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

// The import's column map: each sheet column given to the student field of its name.
inline void whenMapped(const QStringList& columns) {
    WhenModal<TSelectStudentsExcelFieldForm>([columns](TSelectStudentsExcelFieldForm* map) {
        for (const QString& column : columns) {
            map->QVComboBox1->setCurrentIndex(map->QVComboBox1->findText(column));
            map->QVComboBox2->setCurrentIndex(map->QVComboBox2->findText(column));
            click(map->Button_Right1);
        }
        click(map->Button_ok);
    });
}

class StudentsImportTest : public StudentsWindowTest {
protected:
    // A workbook imported into the window's class through the import window and its column
    // map, each column given to the student field of its name, the import confirmed; some rows
    // are refused: the list of them. The sheet's rows as the import window's grid shows them
    // once the columns are mapped (the import not begun at the first asking) go to shown.
    QString importRefusingRows(TStudentsForm& form, MessageRecorder& messages, const QString& path,
                               const QStringList& columns, QList<QStringList>& shown) {
        QString refused;
        WhenModal<TSelectStudentsExcelIntoForm>([&](TSelectStudentsExcelIntoForm* importer) {
            QVERIFY(importer->OpenWorkbook(path));
            whenMapped(columns);
            messages.answer({false});
            click(importer->Button_ok);
            shown = gridRows(*importer);
            // The map offered again as it was left.
            WhenModal<TSelectStudentsExcelFieldForm>(
                [](TSelectStudentsExcelFieldForm* map) { click(map->Button_ok); });
            WhenModal<TErrorMsgForm>([&refused](TErrorMsgForm* list) {
                refused = list->Memo1->toPlainText();
                list->reject();
            });
            messages.answer({true});
            click(importer->Button_ok);
        });
        click(form.button_cancel);
        return refused;
    }

    // Student fields of the school year's catalogue, each a column, its caption and its type.
    void addFields(const QList<QStringList>& fields) {
        for (int i = 0; i < fields.size(); ++i)
            m_db->exec(
                QString("INSERT INTO SYS_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, "
                        "FIELD_DISPLAY_NAME, FIELD_TYPE, FIELD_FIND_TYPE, FIELD_ORDER) VALUES ('001', '%1', "
                        "'%2', '%3', 'T', %4)")
                    .arg(fields.at(i).at(0), fields.at(i).at(1), fields.at(i).at(2))
                    .arg(10 + i));
    }

    // The window opened on the school year with all data, then the class selected.
    TStudentsForm& open(const QString& classKey) {
        StudentsWindowTest::open();
        select(classKey);
        return *m_form;
    }

    QTemporaryDir m_files;
};

} // namespace StudentsFixture
