/*
 * Decides whether the user logged on may open a window, use a command or take a road to another
 * window, and prompts with the program's name on most refusals. The checks read the rights afresh
 * through rightsIn, and RightsNow narrows what a window was handed to what is still granted.
 * AdmitToWindow does this at opening, and AskRightNow and MayUseCommand do it at each use. Roads
 * carry their needs as a property on the control, written by NameRoad and read back through
 * NamedRoad.
 */
#include "windowkit/forms/QVGuards.h"

#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "platform/db/TSession.h"
#include "windowkit/forms/QVAppPopFormUnit.h"
#include "windowkit/forms/QVBaseFormUnit.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <algorithm>

namespace {

// Where a road keeps what it named.
const char* const RoadProperty = "QVRoadNeeds";

TRights rightsIn(const QString& group, const QString& program) {
    return UserRights(TSession::MainDatabaseName, group, program, GUserId);
}

// An empty list of needs is held by everyone, so a guard that names no rights to open turns nobody
// away.
bool holdsAll(const TRights& held, const QList<TRightColumn>& needs) {
    return std::all_of(needs.cbegin(), needs.cend(),
                       [&held](TRightColumn right) { return held.Holds(right); });
}

// The program of the first right the road named that the user logged on lacks; empty when the user
// holds them all. Each program's rights are read once.
QString withheldOnRoad(const QObject* road) {
    const std::optional<QList<TGuardRight>> needs = NamedRoad(road);
    // A road that named nothing passes just like one with an empty list; only NamedRoad tells the
    // two apart.
    if (!needs)
        return {};
    QHash<QString, TRights> held;
    for (const TGuardRight& need : *needs) {
        // The line break keeps pairs apart that would otherwise run together: group A with program
        // BC and group AB with program C would both give ABC.
        const QString key = need.Group + QLatin1Char('\n') + need.Program;
        if (!held.contains(key))
            held.insert(key, rightsIn(need.Group, need.Program));
        if (!held.value(key).Holds(need.Right))
            return need.Program;
    }
    return {};
}

} // namespace

QString NoRightPrompt(const QString& program) {
    return QStringLiteral("您没有在程序\"") + program + QStringLiteral("\"中的权限");
}

bool AdmitToWindow(const TWindowGuard& guard, TRights& rights) {
    // A guard without a program asks nothing itself, and only the rights handed over are checked
    // below.
    if (!guard.Program.isEmpty()) {
        const TRights held = rightsIn(guard.Group, guard.Program);
        if (!holdsAll(held, guard.Open)) {
            ShowPrompt(NoRightPrompt(guard.Program));
            return false;
        }
        // The kit's add, edit and delete all go with the right to add.
        if (!holdsAll(held, guard.Change))
            rights.Add = false;
    }
    // The opener read them when it showed; the administrator may have withdrawn them since.
    const TRights now = RightsNow(rights);
    if (now.BrowseWithdrawn) {
        ShowPrompt(NoRightPrompt(rights.Program));
        return false;
    }
    // An Add cleared by the guard above stays cleared, because RightsNow joins held and stored
    // rights with "and": false held and true read give false.
    rights = now;
    return true;
}

TRights RightsNow(const TRights& held) {
    // Without a program there is nothing to read again, so made-up rights come back unchanged.
    if (held.Program.isEmpty())
        return held;
    const TRights read = rightsIn(held.Group, held.Program);
    TRights now = held;
    // A right can be lost here but not gained: one granted after the window was handed its rights
    // does not appear in them.
    now.Add = held.Add && read.Add;
    now.Edit = held.Edit && read.Edit;
    now.Delete = held.Delete && read.Delete;
    now.Browse = held.Browse && read.Browse;
    now.Print = held.Print && read.Print;
    now.Verify = held.Verify && read.Verify;
    now.Currency = held.Currency && read.Currency;
    // Browse held and no longer read sets the mark. On the next call Browse is already false in
    // held, so the mark itself must be carried on. A window that never held Browse is not marked.
    now.BrowseWithdrawn = held.BrowseWithdrawn || (held.Browse && !read.Browse);
    return now;
}

bool MayUseCommand(std::optional<TRightColumn> right, const TRights& held,
                   const std::function<void(const TRights&)>& apply) {
    if (!right)
        return true;
    const TRights now = RightsNow(held);
    // The new rights are applied before any refusal, so the window already follows them when the
    // prompt appears. The mark is compared as well, so that a change in it reaches apply.
    if (!now.SameAs(held) || now.BrowseWithdrawn != held.BrowseWithdrawn)
        apply(now);
    // A window may show what its opener's guard let it show without being handed the right to
    // browse; that right withdrawn since the window was handed it refuses for good.
    const bool refused = *right == rcBrowse ? now.BrowseWithdrawn : !now.Holds(*right);
    if (refused) {
        ShowPrompt(NoRightPrompt(now.Program));
        return false;
    }
    return true;
}

bool AskRightNow(const TWindowGuard& guard, const TRights& held, TRightColumn right,
                 const std::function<void(const TRights&)>& apply) {
    if (!guard.Program.isEmpty()) {
        const TRights read = rightsIn(guard.Group, guard.Program);
        // The rights to change count only when rcAdd is asked: a user lacking them can still pass
        // this guard for printing. Passing it settles nothing yet, as the window's own right is
        // asked next.
        if (!holdsAll(read, guard.Open) || (right == rcAdd && !holdsAll(read, guard.Change))) {
            ShowPrompt(NoRightPrompt(guard.Program));
            return false;
        }
    }
    return MayUseCommand(right, held, apply);
}

bool MayUseServedRight(const QObject* part, TRightColumn right) {
    // The search starts at the part itself and stops at the first kit window, whose answer is
    // final; owners further out are not asked. A null part gives true.
    for (const QObject* owner = part; owner; owner = owner->parent()) {
        if (auto* window = qobject_cast<TQVBaseForm*>(const_cast<QObject*>(owner)))
            return window->MayUseRight(right);
        if (auto* window = qobject_cast<TQVAppPopForm*>(const_cast<QObject*>(owner)))
            return window->MayUseRight(right);
    }
    return true;
}

void NameRoad(QObject* road, const QList<TGuardRight>& needs) {
    QVariantList named;
    for (const TGuardRight& need : needs)
        named << QVariant(QStringList{need.Group, need.Program, QString::number(need.Right)});
    // An empty list is stored too, which leaves a valid property and so counts as named. Naming a
    // road again replaces its earlier needs.
    road->setProperty(RoadProperty, named);
}

std::optional<QList<TGuardRight>> NamedRoad(const QObject* road) {
    const QVariant named = road->property(RoadProperty);
    if (!named.isValid())
        return std::nullopt;
    QList<TGuardRight> needs;
    for (const QVariant& need : named.toList()) {
        const QStringList parts = need.toStringList();
        // The positions are those NameRoad writes: group, program, then the right as a number.
        // Both functions must change together.
        needs.append({parts.at(0), parts.at(1), TRightColumn(parts.at(2).toInt())});
    }
    return needs;
}

bool HoldsCommandRightNow(const TGuardRight& need) {
    return rightsIn(need.Group, need.Program).Holds(need.Right);
}

bool MayTakeRoad(const QObject* road) {
    const QString withheld = withheldOnRoad(road);
    if (withheld.isEmpty())
        return true;
    ShowPrompt(NoRightPrompt(withheld));
    return false;
}

bool HoldsRoadRights(const QObject* road) {
    // The same search as in MayTakeRoad, so a road greyed by this answer and one refused at the
    // click follow one rule.
    return withheldOnRoad(road).isEmpty();
}
