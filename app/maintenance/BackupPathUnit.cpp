#include "app/maintenance/BackupPathUnit.h"

#include "framework/OpenDirDialogUnit.h"
#include "framework/OpenDirFormUnit.h"
#include "framework/QVFun.h"
#include "windowkit/forms/QVSettingsKey.h"

#include <QDir>
#include <QSettings>

#include <algorithm>

namespace {

const QString ReadErrorPrompt = QStringLiteral("数据备份保存位置读取错误");

// The folder the user picks in the folder chooser; empty when cancelled.
QString chooseFolder(const QString& start) {
    TOpenDirDialog dialog;
    dialog.Form()->SetDirectory(start);
    return dialog.Execute() ? dialog.GetDirectory() : QString();
}

std::unique_ptr<QSettings> openKey() {
    std::unique_ptr<QSettings> key = OpenSettingsKey();
    if (!key || key->status() != QSettings::NoError) {
        ShowPromptFor(nullptr, ReadErrorPrompt);
        return nullptr;
    }
    return key;
}

} // namespace

QString GetBackupPath(const QString& name, bool ask) {
    std::unique_ptr<QSettings> key = openKey();
    if (!key)
        return {};
    QString folder = key->value(name).toString();
    bool choose = folder.isEmpty();
    if (ask && !choose)
        choose = !AskYesNo(QStringLiteral("是否备份文件保存到:\r") + folder);
    else if (!ask && choose)
        ShowPromptFor(nullptr, QStringLiteral("必须选择数据备份保存位置"));
    if (choose) {
        folder = chooseFolder(BackupStartFolder(name));
        if (!folder.isEmpty())
            key->setValue(name, folder);
    }
    return folder;
}

QString BackupStartFolder(const QString& name) {
    const std::unique_ptr<QSettings> key = OpenSettingsKey();
    const QString folder = key ? key->value(name).toString() : QString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

QString CheckBackupPath(const QString& name, const QString& path, bool canChoose) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (cut == 0)
        return QStringLiteral("/");
    const QString folder = cut < 0 ? QString() : path.left(cut);
    if (!folder.isEmpty() && QDir(folder).exists())
        return folder + QLatin1Char('/');

    const QString named = QStringLiteral("指定保存数据备份文件的路径是:") + folder + QStringLiteral("\n\r");
    if (!canChoose) {
        ShowPrompt(named + QStringLiteral("此路径不存在,不能保存数据备份文件"));
        return {};
    }
    QString chosen;
    if (AskYesNo(named + QStringLiteral("此路径不存在,是否选择新的保存数据备份文件的路径")))
        chosen = chooseFolder(BackupStartFolder(name));
    if (chosen.isEmpty()) {
        ShowPrompt(QStringLiteral("没有指定新的保存数据备份文件的路径\n\r不能备份数据"));
        return {};
    }
    std::unique_ptr<QSettings> key = openKey();
    if (!key)
        return {};
    key->setValue(name, chosen);
    if (!chosen.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    if (QDir(chosen).exists())
        return chosen;
    ShowPrompt(QStringLiteral("选择的保存数据备份文件的路径是:") + chosen.chopped(1) +
               QStringLiteral("\n\r") + QStringLiteral("此路径不存在,不能保存数据备份文件"));
    return {};
}
