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
// still gives to the user as the users table holds him (none once he is stopped or deleted), the
// right to browse marked withdrawn once it was; rights a window made up stay as they are.
TRights RightsNow(const TRights& held);

// Whether the user logged on may take a command of a window now, at its click: a command that
// goes with one of the window's rights reads the rights again (RightsNow), hands them to `apply`
// when they changed, and is refused with a word when its right is gone (the right to browse only
// once it was withdrawn since the window was handed it: a window its opener's guard let show
// without it keeps its browsing). The kit asks it for its command buttons and for the commands a
// window connects through it (the roads among them ask what they named where they open their
// window).
bool MayUseCommand(std::optional<TRightColumn> right, const TRights& held,
                   const std::function<void(const TRights&)>& apply);

// The one question every write and every hand-out of a window asks where it passes, whichever
// button or key led there: whether the user logged on holds, as stored now, the rights to open of
// the window's guard (and its rights to change besides, for the right to add: adding, editing,
// deleting), then the window's right in the program its rights were read in, as MayUseCommand
// asks it (`apply` as there). Without one the user is told which program's right is missing and
// the answer is no. A window names its program in the rights it hands on, so that the windows it
// opens ask the same program.
bool AskRightNow(const TWindowGuard& guard, const TRights& held, TRightColumn right,
                 const std::function<void(const TRights&)>& apply);

// Whether the user holds the right now in the kit's window that `part` serves: the window itself,
// or the first of its owners that is one (a print chooser, a preview, an export over a list), as
// that window's own writes ask it (MayUseRight). True where `part` serves no window of the kit.
// Every printout and export asks it for the right to print where it goes to the printer, the
// PDF file or the spreadsheet; so does every change to the templates and to the printing's
// options made from a print chooser and the previews and designers it opens (a template added,
// opened for a change, saved, renamed or deleted, its margins written, the whole-page option).
bool MayUseServedRight(const QObject* part, TRightColumn right);

// Whether the user logged on, as the users table holds him now (none once he is stopped or
// deleted), holds a right of a command of the main window that opens no window of the kit: the
// backup asks it where it writes, after its questions, as the menu asked it when it was chosen,
// and tells the user (NoRightPrompt) when not. (The administrators' commands need no such
// question: the users window neither stops nor deletes an administrator.) Throws on a database
// error.
bool HoldsCommandRightNow(const TGuardRight& need);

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
