#pragma once

#include "framework/QVGlobal.h"

#include <QObject>
#include <QString>
#include <memory>

class TDirOpenForm;

// Which caption the folder chooser shows.
enum class TDialogType { Open, Save };

// The folder chooser the backup and repair commands use: create it, Execute, and on true read
// GetDirectory.
class TOpenDirDialog : public QObject {
    Q_OBJECT

public:
    explicit TOpenDirDialog(QObject* owner = nullptr);
    ~TOpenDirDialog() override;

    TLanguage Language = GB;
    TDialogType DialogType = TDialogType::Open;

    // Shows the window modally; true when it closed with OK.
    bool Execute();
    // The chosen folder with "/" at its end.
    QString GetDirectory() const;

    TDirOpenForm* Form() const { return m_form.get(); }

private:
    std::unique_ptr<TDirOpenForm> m_form;
};
