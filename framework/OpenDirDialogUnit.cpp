#include "framework/OpenDirDialogUnit.h"

#include "framework/OpenDirFormUnit.h"
#include "framework/QVDialogFrame.h"
#include "framework/QVModalResult.h"

#include <QFont>
#include <QLineEdit>

TOpenDirDialog::TOpenDirDialog(QObject* owner)
    : QObject(owner)
    , m_form(std::make_unique<TDirOpenForm>()) {}

TOpenDirDialog::~TOpenDirDialog() = default;

bool TOpenDirDialog::Execute() {
    m_form->setWindowTitle(DialogType == TDialogType::Open ? QStringLiteral("选择要保存的目录")
                                                           : QStringLiteral("选择要存放的目录"));
    QFont font(Language == GB ? QStringLiteral("宋体") : QStringLiteral("新細明體"));
    font.setPointSize(Language == GB ? 9 : 11);
    m_form->setFont(font);
    return ExecFor(*m_form, qobject_cast<QWidget*>(parent())) == mrOk;
}

QString TOpenDirDialog::GetDirectory() const {
    QString path = m_form->Edit1->text().trimmed();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
