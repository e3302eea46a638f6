#pragma once

#include "framework/QVTypes.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QObject;

// What the user's rights guard besides a window's command buttons: the records a window shows
// (TWindowGuard), and the roads from one window to another (TGuardRight).

// What a user is told who lacks a right of the program: "您没有在程序"…"中的权限".
QString NoRightPrompt(const QString& program);

// Whether the user logged on may open a window of the guard: without its rights to open, the user
// is told so ("您没有在程序"…"中的权限") and the answer is no; without its rights to change, the
// window's rights are kept from adding, editing and deleting. The rights the window was handed,
// read by its opener in a program when the opener showed, are read in that program again: a
// user who lost its 浏览 since is refused as well, and the window keeps only those the user still
// holds. Every window of the kit asks it as it opens, whichever road opens it.
bool AdmitToWindow(const TWindowGuard& guard, TRights& rights);

// The rights as the user logged on holds them now: those held that the program they were read in
// still gives; rights a window made up stay as they are.
TRights RightsNow(const TRights& held);

// Whether the user logged on may take a command of a window now, at its click: a command that
// goes with one of the window's rights reads the rights again (RightsNow), hands them to `apply`
// when they changed, and is refused with a word when its right is gone (the right to browse only
// when it was held and is withdrawn since). The kit asks it for its
// command buttons and for the commands a window connects through it (the roads among them ask
// what they named where they open their window).
bool MayUseCommand(std::optional<TRightColumn> right, const TRights& held,
                   const std::function<void(const TRights&)>& apply);

// A control of a window that opens another window is a road to it. It names, once, where the
// window makes it, the rights it needs besides those its window needed: without one of them it
// opens nothing. An empty list names a road open to every user of its window (the window it
// opens guards itself, or works with the rights its opener hands on). The rights test finds
// every road of the program's windows and fails on one that named nothing.
void NameRoad(QObject* road, const QList<TGuardRight>& needs);
// What the road named; nothing for a control that named nothing.
std::optional<QList<TGuardRight>> NamedRoad(const QObject* road);
// False, once the user is told so, when the user logged on lacks a right the road named.
bool MayTakeRoad(const QObject* road);
// Whether the user logged on holds every right the road named, without a word: for a window
// that greys its road by them.
bool HoldsRoadRights(const QObject* road);
