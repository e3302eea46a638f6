#pragma once

#include <QObject>
#include <QTimer>

class QFileDialog;
class QTreeView;
class TFileListModel;

// The columns of a file dialog's list as wide as their texts, and the dialog as wide as its
// columns. Qt makes the size, kind and date columns as wide as short English texts ("128.88 GB"),
// which cuts the Chinese ones, opens the dialog narrower than its columns, and gives the width the
// dialog has beyond them to the last column, beside a name column cut short. Here each column but
// the name widens to its widest text before the dialog opens and whenever the list changes, once
// the changes of one pass are in (a column the user widened further stays so), and the name column
// takes the width left. The dialog opens, and grows with the columns as the list changes, wide
// enough for them beside a name column as wide as Qt opens it, within the screen.
class TFileListColumns : public QObject {
    Q_OBJECT

public:
    TFileListColumns(QFileDialog& dialog, QTreeView& view, const TFileListModel& list);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Widens the columns to their texts.
    void fitColumns();
    // Widens the dialog until the list holds its columns.
    void fitDialog();

    QFileDialog& m_dialog;
    QTreeView& m_view;
    const int m_nameWidth;
    // What the list needs for its columns as they stand, its frame and a scroll bar.
    int m_columnsWidth = 0;
    QTimer m_refit;
};
