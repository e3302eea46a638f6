#pragma once

#include <functional>

class TQVQuery;
class TSelectDeptForm;
class QWidget;

// The staff register's changes of one column of its current member, which the program makes
// itself: no stamp and no check, and nothing left pending however the save ends. Each is decided
// against the member as the table holds him, and the list then shows him so; a member another
// copy of the program deleted meanwhile leaves the list, and the user is told. The right the
// command goes with may be withdrawn while its chooser is open: `mayWrite` asks it again once the
// user has answered, and nothing is written when it refuses.

// "移动": the member to the department the picker, shown over the window given, gives. False when
// there is no member (the user is told so), the picker is closed, the member is in that
// department already, or he is gone.
bool MoveMember(TQVQuery& members, TSelectDeptForm& picker, QWidget* window,
                const std::function<bool()>& mayWrite);

// "审核": the member's state as the user chooses it over the window given, in service or departed.
void ChangeMemberState(TQVQuery& members, QWidget* window, const std::function<bool()>& mayWrite);
