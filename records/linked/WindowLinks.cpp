#include "records/linked/WindowLinks.h"

#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "platform/db/TDataSet.h"
#include "windowkit/forms/QVChildUnit.h"
#include "windowkit/forms/QVFormCommands.h"
#include "windowkit/forms/QVGuards.h"

#include <QAbstractButton>

void OpenAboutCurrentRow(QAbstractButton* button, const TDataSet* rows, const QString& emptyPrompt,
                         const std::function<void()>& open) {
    if (!rows || !rows->Active() || rows->IsEmpty()) {
        ShowPrompt(emptyPrompt);
        return;
    }
    if (!MayTakeRoad(button))
        return;
    WithButtonDisabled(button, open);
}

void ConnectWindowLink(QAbstractButton* button, const TWindowLink& link, QWidget* opener, TQVChild* child,
                       const std::function<TLinkRequest()>& request) {
    // A link to a program of its own needs the program's browse right.
    NameRoad(button, link.RightsProgram.isEmpty()
                         ? QList<TGuardRight>{}
                         : QList<TGuardRight>{{link.RightsGroup, link.RightsProgram, rcBrowse}});
    if (!QVWindowRegistry::HasLinkedWindow(link.Window))
        return;
    button->setEnabled(true);
    QObject::connect(button, &QAbstractButton::clicked, opener, [button, link, opener, child, request] {
        TLinkRequest made = request();
        OpenAboutCurrentRow(button, made.MasterDataSet, link.EmptyPrompt, [&] {
            if (!link.RightsProgram.isEmpty())
                made.Rights = child->GetRights(link.RightsGroup, link.RightsProgram, GUserId);
            else if (link.AddRightOnly)
                // Still the opener's rights, which the window asks again as it opens.
                made.Rights = TRights{.Add = made.Rights.Add,
                                      .Browse = made.Rights.Browse,
                                      .Group = made.Rights.Group,
                                      .Program = made.Rights.Program};
            QVWindowRegistry::OpenLinkedWindow(link.Window, made, opener);
        });
    });
}
