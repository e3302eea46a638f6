#pragma once

#include "windowkit/forms/QVBasePopEditShowFormUnit.h"

#include <memory>

class QLabel;
class TQVDBEdit;
class TQVQuery;
class TQVTreeView;
class TUpdateSQL;

// The editor of one node of the school-year, grade and class tree: adds a child under the
// creator's node, or renames and renumbers the node itself; the creator's tree follows.
class TYearClassForm : public TQVBasePopEditShowForm {
    Q_OBJECT

public:
    explicit TYearClassForm(QWidget* owner = nullptr);
    ~TYearClassForm() override;

    QLabel* Label14;
    TQVDBEdit* QVDBEdit1; // ORDER_ID
    QLabel* Label1;
    TQVDBEdit* QVDBEdit2; // YEAR_CLASS_NAME
    TQVQuery* QyYearClass;
    TUpdateSQL* UpYearClass;

    // Set by the creator before the show.
    TQVTreeView* TreeView = nullptr;
    int NodeLevel = 0;
    QString NodeId;
    bool AddOnShow = false;
    bool EditOnShow = false;

    // "学年", "年级" or "班级" on the label, the caption and the name check's message.
    void ApplyLevelTexts();

protected:
    void FormCreate() override;
    void FormShow() override;
    void Button_addClick() override;
    void button_editClick() override;
    void button_saveClick() override;

private:
    void QyYearClassAfterInsert();
    // The level of the row the window shows, or of the row it adds: 1 a school year, 2 a
    // grade, 3 a class.
    int rowLevel() const;

    // The node's own insert rules: its code and its order number.
    QList<TInsertData> m_insertData;
    TCheckDataArray m_checkData;
    std::unique_ptr<TUpdateSQL> m_update;
    std::unique_ptr<TQVQuery> m_query;
};
