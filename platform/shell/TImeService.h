#pragma once

#include <QList>
#include <QString>

// The system's input methods as the edit controls see them: a list of installed input methods
// with their keyboard layouts, the active layout, switching one on by name and going back to
// the default layout. Where the desktop offers no such control (Linux), the service is a
// no-op with an empty list, and the remembered name only travels between the controls.
struct TImeInfo {
    QString Name;
    quint32 Layout = 0;
};

class TImeService {
public:
    virtual ~TImeService() = default;
    virtual QList<TImeInfo> Installed() const { return {}; }
    virtual quint32 ActiveLayout() const { return 0; }
    // The input method the system starts with; switching to it changes nothing.
    virtual QString DefaultName() const { return {}; }
    virtual void Activate(const QString& name) {}
    virtual void RestoreDefault() {}

    static TImeService& Current();
    // Replaces the service (tests); nullptr restores the no-op one. The caller keeps ownership.
    static void SetCurrent(TImeService* service);
};
