#pragma once

#include "framework/QVDialog.h"
#include "students/StudentsImport.h"

#include <QStringList>

class QComboBox;
class QListWidget;
class QPushButton;
class QToolButton;

// The column-map dialog "EXCEL导入字段设置窗口": pairs of a sheet heading and a student field
// of the school year, offered as saved last time; OK saves what was changed of them as the
// year's map.
class TSelectStudentsExcelFieldForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSelectStudentsExcelFieldForm(QWidget* parent = nullptr);

    // Set by the creator before showing.
    QString YearId;
    QStringList ExcelHeadings;

    QComboBox* QVComboBox1;
    QComboBox* QVComboBox2;
    QListWidget* QVListBox1;
    QListWidget* QVListBox2;
    QToolButton* Button_Right1;
    QToolButton* SpeedButton1;
    QPushButton* Button_ok;
    QPushButton* Button_Close;

    void Button_Right1Click();
    void SpeedButton1Click();
    void Button_okClick();

protected:
    void FormShow() override;

private:
    QStringList m_captions;
    QStringList m_fieldNames;
    // The year's map as the window read it, its pairs of fields the catalogue no longer has
    // included: OK writes what the list changed of it.
    QList<TImportPair> m_shownMap;
};
