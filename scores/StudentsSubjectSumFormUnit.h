#pragma once

#include "app/forms/QVDFormUnit.h"
#include "framework/QVTypes.h"
#include "scores/StudentsSubjectSumQueries.h"

#include <QString>
#include <QStringList>
#include <memory>

class QFrame;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;
class TFindFormDialog;
class TQV3DLabel;
class TQVDataSource;
class TQVNDBGrid;
class TQVTreeView;

// The score statistics window "学生成绩统计查询窗口": the tree of school years, grades and
// classes on the left; on the right, for the selected node, every score record of its students
// (detail mode) or the averages of each score per class and term (averages mode). Both follow
// one find condition and the school year's catalogues; it prints and exports either, and from a
// detail row opens the student's record and the record's documents and pictures. It writes
// only a school year's missing catalogues and the users' grid layouts.
class TStudentsSubjectSumForm : public TQVDForm {
    Q_OBJECT

public:
    explicit TStudentsSubjectSumForm(QWidget* owner = nullptr);
    ~TStudentsSubjectSumForm() override;

    // The left pane.
    TQVTreeView* QVTreeView;
    // The right pane: the find condition, the two grids in one place, the detail row's buttons
    // and the two modes.
    QFrame* Panel4;
    TQV3DLabel* QV3DLabel1;
    TQVNDBGrid* DBGrid1; // the averages
    TQVNDBGrid* DBGrid2; // the detail rows
    QFrame* Panel6;
    QFrame* Panel3;
    QPushButton* SpeedButton3; // 学生考试电子文档
    QPushButton* SpeedButton2; // 学生考试电子图片
    QPushButton* SpeedButton1; // 学生资料
    QFrame* Panel5;
    QFrame* Panel8;
    QRadioButton* RadioButton3; // detail mode
    QRadioButton* RadioButton4; // averages mode

    TQVQuery* QySum;
    TQVDataSource* DSSum;
    TQVQuery* QyFieldName;     // the score sheet of the shown school year
    TQVQuery* QyStudentsField; // the student catalogue of the shown school year
    TQVQuery* QyYearClass;     // the class names of the detail rows
    TFindFormDialog* FindFormDialog;

    QString CurrentNodeKey;
    QString FindCondition;
    bool NotYetOpened = true;
    QString DetailNodeKey;
    QString AverageNodeKey;
    QString DetailOrderBy;
    QString AverageOrderBy;
    // What the shown school year's catalogues give: descriptions, print fields, sort choices.
    TSubjectSumColumns Columns;

    // The catalogue sequence, run at the show and whenever the node's school year changes.
    void LoadStudentCatalogue();
    void LoadSubjectCatalogue();
    void BuildColumns();
    // Build and open the rows of a mode, each only while its mode is on and only when its node,
    // its order or the find changed since it was last built.
    void OpenDetails();
    void OpenAverages();

    void button_findClick() override;
    void button_printClick() override;
    void SpeedButton1Click();

protected:
    void FormCreate() override;
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFrame();
    void loadCatalogueSequence();
    void QVTreeViewExpanding(QTreeWidgetItem* node);
    void QVTreeViewChange(QTreeWidgetItem* node);
    void showFindCondition(const QString& text);
    // The find window's answer: false when it was cancelled.
    bool runFind();
    int nodeLevel() const;

    std::unique_ptr<TQVQuery> m_sumQuery;
    std::unique_ptr<TQVQuery> m_fieldQuery;
    std::unique_ptr<TQVQuery> m_studentsFieldQuery;
    std::unique_ptr<TQVQuery> m_yearClassQuery;
};

// Registers the score statistics window with the main menu.
void RegisterScoreStatisticsWindow();
