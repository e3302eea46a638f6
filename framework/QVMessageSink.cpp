#include "framework/QVMessageSink.h"

#include <QMessageBox>

namespace {

// The message texts separate their lines with "\r", "\n\r" or "\r\n"; a Qt box breaks lines
// only at "\n". The texts themselves stay as written.
QString displayText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

class QVDialogMessageSink final : public QVMessageSink {
public:
    bool Show(TMessageKind kind, const QString& caption, const QString& text, QWidget* owner) override {
        QMessageBox::Icon icon = QMessageBox::Warning;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        switch (kind) {
        case TMessageKind::Prompt:
            break;
        case TMessageKind::Error:
            icon = QMessageBox::Critical;
            break;
        case TMessageKind::Question:
            icon = QMessageBox::Question;
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case TMessageKind::Information:
            icon = QMessageBox::Information;
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case TMessageKind::Plain:
            icon = QMessageBox::NoIcon;
            break;
        }
        QMessageBox box(icon, caption, displayText(text), buttons, owner);
        box.setTextFormat(Qt::PlainText);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        const int answer = box.exec();
        return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
    }
};

QVMessageSink* g_sink = nullptr;

} // namespace

void SetMessageSink(QVMessageSink* sink) {
    g_sink = sink;
}

QVMessageSink& MessageSink() {
    static QVDialogMessageSink dialogs;
    return g_sink ? *g_sink : dialogs;
}
