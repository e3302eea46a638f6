#include "records/owner/RecordOwner.h"

#include "framework/QVDataSourceUnit.h"
#include "framework/QVFun.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "windowkit/forms/QVFormCommands.h"

#include <QBoxLayout>
#include <QPushButton>

TDataSet* TRecordOwner::Owner() const {
    if (!Key.isEmpty())
        return nullptr;
    return OwnerDataSet ? OwnerDataSet : MasterDataSet;
}

QString TRecordOwner::Text(THeadingSource source, const QString& field) const {
    const TDataSet* rows = source == THeadingSource::Owner && OwnerDataSet ? OwnerDataSet : MasterDataSet;
    if (!rows || !rows->Active() || rows->IsEmpty())
        return QString();
    const TField* value = rows->FindField(field);
    return value ? value->AsString() : QString();
}

QString TRecordOwner::KeyOf(const QString& keyColumn) const {
    if (!Key.isEmpty())
        return Key;
    return Text(THeadingSource::Owner, keyColumn);
}

QString TRecordOwner::Heading(const TOwnerHeading& heading) const {
    if (heading.Parts.isEmpty())
        return Title;
    QStringList parts;
    for (const THeadingPart& part : heading.Parts)
        parts << Text(part.Source, part.Field);
    return parts.join(heading.Separator);
}

bool TRecordOwner::Present() const {
    if (!Key.isEmpty())
        return true;
    const TDataSet* rows = Owner();
    return rows && rows->Active() && !rows->IsEmpty();
}

void TRecordOwner::Move(TMove move, const std::function<void()>& reload) const {
    TDataSet* rows = Owner();
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    const int before = rows->RecNo();
    switch (move) {
    case TMove::First:
        rows->First();
        break;
    case TMove::Prior:
        rows->Prior();
        break;
    case TMove::Next:
        rows->Next();
        break;
    case TMove::Last:
        rows->Last();
        break;
    }
    reload();
    if (rows->RecNo() != before)
        return;
    if (move == TMove::Prior)
        ShowPrompt(QStringLiteral("已到第一个纪录"));
    else if (move == TMove::Next)
        ShowPrompt(QStringLiteral("已到最后一个纪录"));
}

TOwnerMoves AddOwnerMoves(QWidget* window, const TRecordOwner& owner, int sideMargin, TQVDataSource* source,
                          const std::function<void()>& reload) {
    TOwnerMoves moves;
    moves.Panel = new QWidget(window);
    moves.Panel->setObjectName(QStringLiteral("Panel4"));
    auto* row = new QHBoxLayout(moves.Panel);
    row->setContentsMargins(sideMargin, 0, sideMargin, 6);
    moves.First = AddCommandButton(moves.Panel, "button1_first", QStringLiteral("首条"));
    moves.Prior = AddCommandButton(moves.Panel, "button1_prior", QStringLiteral("前条"));
    moves.Next = AddCommandButton(moves.Panel, "button1_next", QStringLiteral("下条"));
    moves.Last = AddCommandButton(moves.Panel, "button1_last", QStringLiteral("末条"));
    row->addStretch(1);
    static_cast<QBoxLayout*>(window->layout())->addWidget(moves.Panel);
    source->Button_First = moves.First;
    source->Button_Prior = moves.Prior;
    source->Button_Next = moves.Next;
    source->Button_Last = moves.Last;
    using TMove = TRecordOwner::TMove;
    const std::pair<QPushButton*, TMove> buttons[] = {{moves.First, TMove::First},
                                                      {moves.Prior, TMove::Prior},
                                                      {moves.Next, TMove::Next},
                                                      {moves.Last, TMove::Last}};
    // The owner is the window's own member and lives as long as the buttons.
    for (const auto& [button, move] : buttons)
        QObject::connect(button, &QPushButton::clicked, window,
                         [&owner, move = move, reload] { owner.Move(move, reload); });
    return moves;
}
