#pragma once

#include <QPointer>
#include <QTabWidget>
#include <functional>

class TDataSet;
class TDataSource;

// The page control of the data windows: the user cannot change the page while one of its
// data sources' datasets is being edited, nor leave the first page while the master query
// is empty. Only the user's own page changes are asked about; a window that sets the page in
// code is not.
class TQVPageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit TQVPageControl(QWidget* parent = nullptr);

    QPointer<TDataSource> DataSource1, DataSource2, DataSource3, DataSource4, DataSource5, DataSource6,
        DataSource7;
    TDataSet* QyMaster = nullptr;

    // The window's handler: may refuse the change by clearing allowChange.
    std::function<void(bool& allowChange)> OnChanging;

    // Puts PageChanging in front of the window's handler and gives the tabs the hand cursor.
    // The window calls it in its creation.
    void Init();
    void PageChanging(bool& allowChange);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool mayChange();
    bool m_hooked = false;
};
