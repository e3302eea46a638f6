#include "tests/support/WhenModal.h"

#include "framework/OpenDirFormUnit.h"
#include "tests/support/TestInput.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>

void ChooseFolderWhenAsked(const QString& folder) {
    WhenModal<TDirOpenForm>([folder](TDirOpenForm* form) {
        form->SetDirectory(folder);
        form->DirectoryListBox1Click();
        TestInput::click(form->button_ok);
    });
}

void ChooseFileWhenAsked(const QString& file) {
    WhenModal<QFileDialog>([file](QFileDialog* dialog) {
        // The full path typed into the name field holds whatever folder the dialog shows.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

void TypeFileWhenAsked(const QString& path) {
    WhenModal<QFileDialog>([path](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

DialogRefuser::DialogRefuser(const QList<QWidget*>& leftAlone) {
    for (QWidget* window : leftAlone)
        m_leftAlone << window;
    m_poll.setInterval(10);
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || m_leftAlone.contains(dialog))
            return;
        m_captions << dialog->windowTitle();
        dialog->reject();
    });
    m_poll.start();
}
