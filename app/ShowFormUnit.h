#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;
class TQV3DLabel;

// The splash window: the product title over a picture while the program starts. Its timer
// fires once, 3000 ms after the window was shown; the start-up waits for it.
class TShowForm : public QWidget {
    Q_OBJECT

public:
    explicit TShowForm(QWidget* parent = nullptr);

    QFrame* ImagePanel = nullptr;
    QLabel* Image2 = nullptr;
    TQV3DLabel* QV3DLabel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // Disabled until the window is shown.
    QTimer* tmMainTimer = nullptr;

    void FormCreate();
    void tmMainTimerTimer();

protected:
    void showEvent(QShowEvent* event) override;
};
