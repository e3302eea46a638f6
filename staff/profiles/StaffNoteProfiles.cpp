#include "staff/profiles/StaffNoteProfiles.h"

namespace {

TNoteProfile memo(const char* column, const char* window, const QString& caption) {
    return TNoteProfile{.Table = QStringLiteral("QV_EMPLOYEE_NOTE_TABLE"),
                        .KeyColumn = QStringLiteral("EMPLOYEE_RECORD_ID"),
                        .NoteColumn = QLatin1String(column),
                        .WindowName = QLatin1String(window),
                        .Caption = caption,
                        // The memo fills the window above its buttons.
                        .HeadingShown = false};
}

} // namespace

const TNoteProfile& EmployeeResumeProfile() {
    static const TNoteProfile profile =
        memo("EMPLOYEE_RESUME", "SetResumeForm", QStringLiteral("员工简历录入编辑窗口"));
    return profile;
}

const TNoteProfile& EmployeeNoteProfile() {
    static const TNoteProfile profile =
        memo("EMPLOYEE_NOTE", "SetNoteForm", QStringLiteral("员工附注录入编辑窗口"));
    return profile;
}
