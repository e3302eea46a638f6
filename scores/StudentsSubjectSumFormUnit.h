#pragma once

#include "records/listwindow/TreeListFormUnit.h"
#include "scores/StudentsSubjectSumQueries.h"

#include <QString>
#include <memory>

class QFrame;
class QRadioButton;
class QTreeWidgetItem;
class TQVDataSource;
class TQVNDBGrid;
class TQVQuery;

// The score statistics window "学生成绩统计查询窗口": the tree of school years, grades and
// classes on the left; on the right, for the selected node, every score record of its students
// (detail mode, the window's Query in its Grid) or the averages of each score per class and term
// (averages mode). Both follow one find condition and the school year's catalogues; it prints and
// exports either, and from a detail row opens the student's record and the record's documents and
// pictures. It writes only a school year's missing catalogues and the users' grid layouts.
class TStudentsSubjectSumForm : public TTreeListForm {
    Q_OBJECT

public:
    explicit TStudentsSubjectSumForm(QWidget* owner = nullptr);
    ~TStudentsSubjectSumForm() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void button_findClick() override;
    // Each mode prints and exports its own rows under its own templates.
    void button_printClick() override;
    // The year's sheet designed anew in the score list: both modes take its subjects.
    void LayoutsRemovedElsewhere() override;

private:
    void buildControls();
    void treeChange(QTreeWidgetItem* node);
    int nodeLevel() const;
    // The catalogue sequence, run at the show and whenever the node's school year changes: the
    // student catalogue, the score sheet, and the columns of both modes from them.
    void loadCatalogueSequence();
    void loadStudentCatalogue();
    void loadSubjectCatalogue();
    void buildColumns();
    // Builds and opens the rows of a mode, only while the mode is on and only when its node, its
    // order or the find changed since they were last built.
    void openRows(TSubjectSumMode mode);
    // The current detail row's student, browse only.
    void showStudent();

    TQVNDBGrid* m_averageGrid = nullptr;
    QFrame* m_detailButtons = nullptr;
    QRadioButton* m_detailMode = nullptr;
    QRadioButton* m_averageMode = nullptr;
    TQVDataSource* m_sumSource = nullptr;

    QString m_currentNodeKey;
    QString m_detailNodeKey;
    QString m_averageNodeKey;
    TSubjectSumColumns m_columns;

    std::unique_ptr<TQVQuery> m_sumQuery;
    // The score sheet of the shown school year.
    std::unique_ptr<TQVQuery> m_fieldQuery;
    // The student catalogue of the shown school year.
    std::unique_ptr<TQVQuery> m_studentsFieldQuery;
    // The class names of the detail rows.
    std::unique_ptr<TQVQuery> m_yearClassQuery;
};

// Registers the score statistics window with the main menu.
void RegisterScoreStatisticsWindow();
