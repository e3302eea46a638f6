/*
 * Shows one picture in a modal dialog, scaled down to fit and draggable with the left button.
 * ShowPictureFile builds the dialog, loads the picture before anything is visible and runs the
 * dialog only if loading succeeded. The loaded pixmap stays in Image1 at full size; placement
 * changes only the label's geometry, computed by FitPicture whenever the dialog is shown or
 * resized. Label1 covers the panel above the picture, and the event filter turns its mouse events
 * into cursor changes and moves of Image1.
 */
#include "windowkit/forms/ShowPictureFormUnit.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVGridPaint.h"
#include "platform/gui/PictureFile.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

TShowPictureForm::TShowPictureForm(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ShowPictureForm"));
    setWindowTitle(QStringLiteral("图片浏览"));
    // Over the window that shows it (see TQVBaseForm).
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size it returns to when the user restores it.
    resize(800, 600);
    setWindowState(Qt::WindowMaximized);

    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(white);
    formLayout->addWidget(Panel2);

    // Neither child of Panel2 is in a layout, so their geometry is set by hand in placePicture and
    // resizeEvent.
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The pixmap is stretched to the label's size, so setting the label's geometry is enough to
    // scale the picture.
    Image1->setScaledContents(true);
    Image1->setVisible(false);
    Label1 = new QWidget(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Without tracking, moves would arrive only while a button is held and the hand cursor would
    // not follow the pointer.
    Label1->setMouseTracking(true);
    Label1->installEventFilter(this);
    Label1->raise();
}

bool TShowPictureForm::LoadPicture(const QString& path, const QString& name) {
    const QByteArray format = PictureFile::FormatOf(PictureFile::KindOf(name));
    // An empty format skips reading and still returns true, so the caller opens the viewer without
    // a picture.
    if (!format.isEmpty()) {
        const PictureFile::TRead picture = PictureFile::Read(path, format, PictureFile::ScreenRoom());
        if (!picture.Reason.isEmpty()) {
            ShowPrompt(QStringLiteral("图形文件装载过程发生错误\r\n图片：") + name + QStringLiteral("\r\n") +
                       picture.Reason);
            return false;
        }
        Image1->setPixmap(QPixmap::fromImage(picture.Image));
        Image1->resize(picture.Image.size());
    }
    Image1->setVisible(true);
    return true;
}

// Limits the width first, then the height. For a 2000x1500 picture in a 1000x630 panel, the width
// step gives 1000x750; that exceeds the 600 available, so the height step gives 800x600, placed at
// left 100, top 0. A picture that already fits keeps its size.
QRect TShowPictureForm::FitPicture(const QSize& picture, const QSize& panel) {
    const int w = panel.width();
    const int h = panel.height() - 30;
    QSize size = picture;
    bool fitted = false;
    if (picture.width() > w) {
        size = QSize(w, RoundHalfEven(double(w) / picture.width() * picture.height()));
        fitted = true;
    }
    // Works from the original size again, so the rounding of the width step does not carry over.
    if (picture.height() > h && (!fitted || size.height() > h))
        size = QSize(RoundHalfEven(double(h) / picture.height() * picture.width()), h);
    const int left =
        panel.width() - size.width() > 0 ? RoundHalfEven((panel.width() - size.width()) / 2.0) : 0;
    const int top =
        panel.height() - size.height() > 30 ? RoundHalfEven((panel.height() - size.height() - 30) / 2.0) : 0;
    return QRect(QPoint(left, top), size);
}

void TShowPictureForm::placePicture() {
    const QPixmap picture = Image1->pixmap();
    if (picture.isNull())
        return;
    Image1->setGeometry(FitPicture(picture.size(), Panel2->size()));
}

void TShowPictureForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ForceForegroundFocus(this);
    placePicture();
}

void TShowPictureForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Label1->setGeometry(Panel2->rect());
    // Refitting during a drag would pull the picture back to the centre.
    if (!m_dragging)
        placePicture();
}

bool TShowPictureForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Label1)
        return QDialog::eventFilter(watched, event);
    // Label1 fills Panel2 from its origin, so mouse positions on it compare directly with Image1's
    // geometry.
    const auto overImage = [this](const QPoint& position) {
        return Image1->isVisible() && Image1->geometry().contains(position);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && overImage(mouse->position().toPoint())) {
            m_dragging = true;
            m_dragStart = mouse->position().toPoint();
            m_imageStart = Image1->pos();
        }
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint position = mouse->position().toPoint();
        Label1->setCursor(overImage(position) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // The offset is taken from the press point rather than the previous move, so skipped moves
        // add no drift.
        if (m_dragging && (mouse->buttons() & Qt::LeftButton) && overImage(position))
            Image1->move(m_imageStart + position - m_dragStart);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void ShowPictureFile(const QString& title, const QString& path, const QString& name) {
    TShowPictureForm form(DialogOwner());
    form.setWindowTitle(title);
    if (form.LoadPicture(path, name)) {
        ForceForegroundFocus(&form);
        form.exec();
    } else {
        ShowPrompt(QStringLiteral("图片文件打开错误"));
    }
}
