#pragma once

#include "framework/QVTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <list>
#include <memory>

class ChildWindowEvent;
class QMenu;
class QMenuBar;
class QWidget;
class TSingleInstance;

// The main window's manager of its child windows: the list of open child windows with their
// entries under "打开的窗口", the show, hide and close messages the children post, the guard
// that keeps the main window open while a child is open, the single running copy, the
// background picture path and the browse-right question of the open-window commands.
class TQVMain : public QObject {
    Q_OBJECT

public:
    // Refuses a second manager on the same main window.
    explicit TQVMain(QWidget* owner);
    ~TQVMain() override;

    // --- settings
    // Hide the main window's tool bars while a child is shown.
    bool HideToolBar = false;
    // Hide the main window's panels while a child is shown.
    bool IsHidePanel = true;
    QString DataBaseName;
    QMenuBar* MainMenu = nullptr;
    // The top-level menu that becomes "打开的窗口".
    int MainMenuIndex = 4;
    // The settings value that holds the background picture path.
    QString ImageFile;

    // Set while the data-purge window is open: every other open-window command refuses.
    bool Exclusive = false;

    // Starts listening to the children's messages and makes sure this is the only running
    // copy on the program's database. False when another copy runs: that copy has been asked to
    // the front, and this one must end. Throws, with the reason, when the copy cannot tell, and
    // with the word for a moved folder when the folder locked is not the one the start held.
    bool Start();

    // 1 when a window of that name is open (it is brought to the front and restored), else 0.
    int ActivateChild(const QString& formName);
    // Registers an opened child and gives it an entry under "打开的窗口" that runs onClick.
    void AddChild(const QString& formName, QWidget* handle, std::function<void()> onClick,
                  const QString& caption);
    const TChildForm* FindChildByHandle(const QWidget* handle) const;
    const TChildForm* FindChildByName(const QString& formName) const;
    bool AnyChildVisible() const;
    // The registered children, newest first.
    QList<TChildForm> Children() const;
    // Whether the manager of the program's main window has a child window registered.
    static bool AnyChildOfMainForm();

    void HideMainPanels();
    void ShowMainPanels();
    void HideToolBars();
    void ShowToolBars();

    // The stored picture path when its file exists, else empty.
    QString GetBackgroundImage();
    // Lets the user choose a picture and stores its path; empty when nothing was chosen.
    QString SelectBackgroundImage();
    void ClearBackgroundImage();
    // The file chooser of SelectBackgroundImage: the chosen path, empty when cancelled.
    std::function<QString(const QString& filter)> ChooseImageFile;

    // The user's browse right in a program, by group caption and program caption.
    bool HasBrowseRight(const QString& groupCaption, const QString& programCaption, const QString& userId);

    // True when no other copy runs on the database in the folder; otherwise tells the user, asks
    // the running copy to the front and returns false. Throws, with the reason, when the copy
    // cannot tell, and with the word for a moved folder when a copy runs on the folder the path
    // named before.
    bool CheckSingleInstance(const QString& databaseFolder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        TChildForm Form;
        QPointer<QWidget> Window;
    };

    void mainWndProc(const ChildWindowEvent& message);
    // The close guard of the main window; true when the close must be refused.
    bool mainFormClose();
    void raiseThisCopy();
    std::list<Entry>::iterator findEntry(const QWidget* handle);
    void removeEntry(std::list<Entry>::iterator entry);
    QMenu* openWindowsMenu() const;
    void hideEmptyOpenWindowsMenu();
    void setPanelsVisible(bool visible);
    void setToolBarsVisible(bool visible);

    QWidget* m_owner;
    std::list<Entry> m_children;
    std::unique_ptr<TSingleInstance> m_instance;
};
