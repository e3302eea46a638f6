/*
 * Defines the program-wide variables with their starting values; numbered() builds the catalogue
 * names from which the staff captions are constructed.
 */
#include "framework/QVGlobal.h"

namespace {

// Counts from 1: count 5 gives the stem followed by 1 to 5, and a count below 1 gives an empty
// list.
QStringList numbered(const QString& stem, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << stem + QString::number(i);
    return names;
}

} // namespace

QString GUserId = QStringLiteral("G001");
QString GUserName = QStringLiteral("系统用户");
bool GIsSysUser = false;

QString GToday;
QString GNowTime;

QString GCompanyName = QStringLiteral("本校");
QString GDataBasePath;
QString GDataPath;
QString GImeName;

int GMainClientHeight = 0;
int GMainClientWidth = 0;

bool GFirstRun = false;
bool GDataBaseMissing = false;

int GTagGroup100Count = 0;
int GTagGroup200Count = 0;
int GTagGroup10Count = 0;
int GTagGroup20Count = 0;

// 31 names in all: 5 dates, 6 numbers, 16 texts and the four without a number.
TFieldCaptions
    GEmployeeFieldCaptions(numbered(QStringLiteral("EMPLOYEE_DATE_FIELD"), 5) +
                           numbered(QStringLiteral("EMPLOYEE_NUMBER_FIELD"), 6) +
                           numbered(QStringLiteral("EMPLOYEE_TEXT_FIELD"), 16) +
                           QStringList{QStringLiteral("EMPLOYEE_TEXT_NOTE"), QStringLiteral("EMPLOYEE_ID"),
                                       QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("EMPLOYEE_CARD_ID")});
