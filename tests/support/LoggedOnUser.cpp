#include "tests/support/LoggedOnUser.h"

#include "framework/QVGlobal.h"

LoggedOnUser::LoggedOnUser(const QString& id, const QString& name, bool administrator)
    : m_oldId(GUserId)
    , m_oldName(GUserName)
    , m_oldAdministrator(GIsSysUser) {
    GUserId = id;
    GUserName = name;
    GIsSysUser = administrator;
}

LoggedOnUser::~LoggedOnUser() {
    GUserId = m_oldId;
    GUserName = m_oldName;
    GIsSysUser = m_oldAdministrator;
}
