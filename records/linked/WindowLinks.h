#pragma once

#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVTypes.h"
#include "windowkit/forms/QVGuards.h"
#include "windowkit/forms/QVWindowRegistry.h"

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QWidget;
class TDataSet;
class TQVChild;

// The buttons of a list window that open a window about the list's current row.

// Opens a window about the current row from one of the list's buttons: an empty list is
// refused with the prompt, and so is a user without a right the button named as its road
// (NameRoad); the button stays disabled while the window is open.
void OpenAboutCurrentRow(QAbstractButton* button, const TDataSet* rows, const QString& emptyPrompt,
                         const std::function<void()>& open);

// What a list hands a window of the record kit about its current row (a note, a list of
// documents or pictures): the list's dataset, the rows that own where they are not the list's
// (the score records of the list's student), and the rights the window works with (an attachment
// list takes only the add right). A window that shows what the list's own boxes guard (the
// statistics' score records) is guarded by them instead of by the boxes of the records' own
// program, as it opens.
struct TOwnerRequest {
    TDataSet* MasterDataSet = nullptr;
    TDataSet* OwnerDataSet = nullptr;
    TRights Rights;
    std::optional<TWindowGuard> Guard;
};

// Connects a list's button to such a window about its current row, the button a road that needs
// the rights named (NameRoad): an empty list (the owning rows, else the master) is refused with
// the prompt; otherwise the window that make gives is handed the request the list makes at that
// moment and shown modally, the button waiting.
template <typename Make>
void ConnectOwnerWindow(QAbstractButton* button, QObject* context, const QString& emptyPrompt,
                        const QList<TGuardRight>& needs, const std::function<TOwnerRequest()>& request,
                        Make make) {
    NameRoad(button, needs);
    QObject::connect(button, &QAbstractButton::clicked, context, [button, emptyPrompt, request, make] {
        const TOwnerRequest made = request();
        OpenAboutCurrentRow(button, made.OwnerDataSet ? made.OwnerDataSet : made.MasterDataSet, emptyPrompt,
                            [button, &made, &make] {
                                const auto window = make();
                                GiveOwner(*window, button);
                                window->MasterDataSet = made.MasterDataSet;
                                window->OwnerDataSet = made.OwnerDataSet;
                                window->Rights = made.Rights;
                                if (made.Guard)
                                    window->Guard = *made.Guard;
                                ForceForegroundFocus(window.get());
                                window->exec();
                            });
    });
}

// A button to a linked window (QVWindowRegistry::RegisterLinkedWindow): the window's name, the
// prompt on an empty list, and the rights the window works with: the opener's own (or only its
// add right, which the window asks of the opener's program again as it opens), or, with a program named, the
// user's rights in that program, without whose browse right the user is told so and nothing opens.
struct TWindowLink {
    QString Window;
    QString EmptyPrompt;
    bool AddRightOnly = false;
    QString RightsGroup;
    QString RightsProgram;
};

// Connects the button to the link, which names its road (the browse right of the link's
// program, or none): enabled while the window is registered (else it stays disabled), it opens
// the window with the request the opener makes at that moment; the opener's child component looks
// up the rights of a named program.
void ConnectWindowLink(QAbstractButton* button, const TWindowLink& link, QWidget* opener, TQVChild* child,
                       const std::function<TLinkRequest()>& request);
