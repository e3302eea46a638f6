#include "framework/QVMessageSink.h"

#include "framework/QVDialogFrame.h"
#include "framework/TQVThreadFormUnit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QWindow>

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
        std::unique_ptr<QMessageBox> box = CreateMessageBox(kind, caption, text, owner);
        // The window the box belongs to may go while the box is open, and take the box along.
        const QPointer<QMessageBox> alive(box.get());
        const int answer = box->exec();
        if (!alive)
            box.release();
        return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
    }
};

// What a title bar needs beside its caption: the icon and the close button, with margins.
constexpr int TitleBarAllowance = 120;

QVMessageSink* g_sink = nullptr;

} // namespace

void SetMessageSink(QVMessageSink* sink) {
    g_sink = sink;
}

bool DefaultAnswer(TMessageKind kind) {
    return kind != TMessageKind::DeleteQuestion;
}

std::unique_ptr<QMessageBox> CreateMessageBox(TMessageKind kind, const QString& caption, const QString& text,
                                              QWidget* owner) {
    QMessageBox::Icon icon = QMessageBox::Warning;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    switch (kind) {
    case TMessageKind::Prompt:
        break;
    case TMessageKind::Error:
        icon = QMessageBox::Critical;
        break;
    case TMessageKind::Question:
    case TMessageKind::DeleteQuestion:
        icon = QMessageBox::Question;
        buttons = QMessageBox::Yes | QMessageBox::No;
        defaultButton = DefaultAnswer(kind) ? QMessageBox::Yes : QMessageBox::No;
        break;
    case TMessageKind::Information:
        icon = QMessageBox::Information;
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case TMessageKind::Success:
        icon = QMessageBox::Information;
        break;
    case TMessageKind::Plain:
        icon = QMessageBox::NoIcon;
        break;
    }
    // A box belongs to the window it speaks for, and without one to the window the user works in:
    // it stays over the program's windows and out of the way of other programs. Only a box before
    // any window must stay on top.
    QWidget* parent = DialogOwner(owner);
    auto box = std::make_unique<QMessageBox>(icon, caption, displayText(text), buttons, parent);
    FrameDialog(*box);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(defaultButton);
    if (!parent)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // A progress window stays above every window while its work runs, and the work waits for the
    // answer: a box under it would be seen by nobody. The box stands over the progress window as
    // the window manager sees it, which keeps a window over its owner and as high as its owner
    // stays. Work that fails at once may ask before the progress window is framed; the manager
    // frames it first all the same, as it was mapped before the box.
    if (const TThreadForm* progress = TThreadForm::Showing()) {
        box->winId();
        box->windowHandle()->setTransientParent(progress->windowHandle());
    }
    // The box sizes itself to its text; a short text must not cut its caption off.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int captionWidth = QFontMetrics(box->font()).horizontalAdvance(caption) + TitleBarAllowance;
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

QVMessageSink& MessageSink() {
    static QVDialogMessageSink dialogs;
    return g_sink ? *g_sink : dialogs;
}

QVMessageSink::TAnswer QVMessageSink::ShowYesNoCancel(const QString& caption, const QString& text,
                                                      QWidget* owner) {
    auto box = CreateMessageBox(TMessageKind::Prompt, caption, text, owner);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Yes);
    switch (box->exec()) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        return TAnswer::Cancel;
    }
}
