#pragma once

#include <QWidget>

class QTextBrowser;

// The help page of the help menu: the program's README, shown as a page of its own window
// over the main window.
class THelpForm : public QWidget {
    Q_OBJECT

public:
    explicit THelpForm(QWidget* owner = nullptr);

    QTextBrowser* HelpText = nullptr;
    // The width the page's pictures are drawn at: the page's, in the window's first size.
    static constexpr int PictureWidth = 720;
};
