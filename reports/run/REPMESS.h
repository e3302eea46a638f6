#pragma once

#include <QDialog>

class QLabel;

// The small box the report engine shows while it writes the pages of a preview: "正在处理："
// and "第 n 页" with the number of the page being written.
class TREPmessform : public QDialog {
    Q_OBJECT

public:
    explicit TREPmessform(QWidget* parent = nullptr);

    QLabel* Label1; // the page number
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;

    // Shows the page number at once: the engine passes no window messages on while it builds.
    void SetPage(int page);
};
