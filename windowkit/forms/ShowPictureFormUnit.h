#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

class QLabel;

// The picture viewer: a maximized window that shows one picture fitted into it, keeping its
// proportions, and lets the user drag the picture with the mouse.
class TShowPictureForm : public QDialog {
    Q_OBJECT

public:
    explicit TShowPictureForm(QWidget* parent = nullptr);

    QWidget* Panel2;
    QLabel* Image1;
    // A transparent sheet over the panel that receives the mouse.
    QWidget* Label1;

    // Loads a ".BMP", ".JPG" or ".JPEG" file by the extension of name, upright as the file says
    // it stands; any other extension loads nothing. False after the prompt
    // "图形文件装载过程发生错误" with the name and why, when the file cannot be read whole.
    bool LoadPicture(const QString& path, const QString& name);

    // Where a picture of the size goes in a panel of the size: shrunk to fit the panel less 30
    // pixels of its height, keeping its proportions, and centred.
    static QRect FitPicture(const QSize& picture, const QSize& panel);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePicture();

    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_imageStart;
};

// Shows the picture file in the viewer under the title; "图片文件打开错误" when it cannot be loaded.
void ShowPictureFile(const QString& title, const QString& path, const QString& name);
