#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class TQuery;
class TQVNDBGrid;

// The pick list: a grid over a query that the caller fills. The caller sets the query's SQL,
// opens it, labels the fields, shows the window only when the query has rows, and after OK
// reads the query's current row.
class TSelectForm : public QDialog {
    Q_OBJECT

public:
    explicit TSelectForm(QWidget* parent = nullptr);
    ~TSelectForm() override;

    TQuery* Query_Select;
    TQVNDBGrid* DBGrid;
    QPushButton* Button_OK;
    QPushButton* Button_Cancel;

protected:
    // Fits the columns to the window, then gives the grid the focus.
    void showEvent(QShowEvent* event) override;
    // The window sees the keys before its controls: F3 and Enter choose, F12 and Esc close.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitDisplayWidths();

    std::unique_ptr<TQuery> m_query;
};
