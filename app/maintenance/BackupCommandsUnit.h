#pragma once

#include "app/maintenance/QVPackTableUnit.h"
#include "archive/QVbackupUnit.h"
#include "framework/QVTypes.h"

#include <QObject>
#include <QString>
#include <functional>

class TQVThread;

// The right to back the database up: the menu asks it when the backup is chosen, and the backup
// asks it again as it takes the database's moment, after its questions.
inline const TGuardRight BackupRight{QStringLiteral("系统管理"), QStringLiteral("数据备份管理"), rcBrowse};

// The data-safety steps of the main menu: the backup on demand and at start-up, the restore and
// the repair. Each runs modally on the user-interface thread under the progress dialog and
// refuses while the main window has a child window open; restore and repair are for
// administrators only.
//
// The program keeps one instance, as it keeps its archive component, and the main window reaches
// it through the command names of the window registry (RegisterMaintenanceWindows).
class TBackupCommands : public QObject {
    Q_OBJECT

public:
    // anyChildOpen answers whether the main window has a child window registered.
    explicit TBackupCommands(std::function<bool()> anyChildOpen, QObject* owner = nullptr);
    ~TBackupCommands() override;

    TQVBackupFile QVbackupFile;
    TQVThread* QVThread;
    TQVPackTable QVPackTable;

    // Menu "数据备份管理": true when the archive was written.
    bool BackupDatabase();
    // The start-up backup, once the user has said Yes to the start-up question.
    void StartupBackup();
    // Menu "数据恢复管理": true when the archive was restored. The user then runs on as nobody
    // until the next logon.
    bool RestoreDatabase();
    // Menu "数据修复管理": the repair window, shown modally.
    void DataRebuild();

    // The documents beside the database folder (DataFile) copied to the target folder beside a
    // backup's archive, whole or not at all: the copy takes the target's name, in place of an
    // earlier copy of that name, only once every document is copied, and what a copy killed before
    // that leaves goes at the next start. True when the copy is in place; else reason, when given,
    // names what could not be written and why.
    static bool CopyDocuments(const QString& databaseFolder, const QString& target,
                              QString* reason = nullptr);

private:
    bool backupInto(const QString& folder);

    std::function<bool()> m_anyChildOpen;
};
