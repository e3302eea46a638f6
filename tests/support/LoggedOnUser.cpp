#include "tests/support/LoggedOnUser.h"

#include "framework/QVGlobal.h"

LoggedOnUser::LoggedOnUser(const QString& id, const QString& name, bool administrator, const QString& imeName)
    : m_oldId(GUserId)
    , m_oldName(GUserName)
    , m_oldAdministrator(GIsSysUser)
    , m_oldImeName(GImeName) {
    GUserId = id;
    GUserName = name;
    GIsSysUser = administrator;
    GImeName = imeName;
}

LoggedOnUser::~LoggedOnUser() {
    GUserId = m_oldId;
    GUserName = m_oldName;
    GIsSysUser = m_oldAdministrator;
    GImeName = m_oldImeName;
}
