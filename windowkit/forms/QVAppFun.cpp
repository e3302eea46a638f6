#include "windowkit/forms/QVAppFun.h"

#include "framework/QVClock.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVTypes.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSession.h"
#include "windowkit/forms/QVFindComponent.h"
#include "windowkit/forms/QVSettingsKey.h"

#include <QSettings>
#include <QSqlQuery>
#include <memory>

namespace {

// The settings store, or nothing after the box that says it cannot be opened.
std::unique_ptr<QSettings> openSettings() {
    auto settings = OpenSettingsKey();
    if (!settings || settings->status() != QSettings::NoError) {
        ShowPromptFor(nullptr, QStringLiteral("注册表打开错误"));
        return nullptr;
    }
    return settings;
}

void writeString(const QString& name, const QString& value) {
    const auto settings = openSettings();
    if (!settings)
        return;
    settings->setValue(name, value);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        ShowPromptFor(nullptr, QStringLiteral("注册表打开错误"));
}

QString codeCondition(const QString& head, const QString& code, int level) {
    if (level == 0)
        return {};
    return head + QString::number(3 * level) + QStringLiteral(") = ") + QuotedStr(code);
}

} // namespace

void WriteRegString(const QString& name, const QString& value) {
    writeString(name, value);
}

void SaveRegString(const QString& name, const QString& value) {
    writeString(name, value);
}

QString ReadRegString(const QString& name) {
    const auto settings = openSettings();
    return settings ? settings->value(name).toString() : QString();
}

QString ReadRegIntString(const QString& name) {
    const QString value = ReadRegString(name);
    bool isInteger = false;
    value.toInt(&isInteger);
    return isInteger ? value : QString();
}

bool IsSysOptionOn(const QString& name) {
    return GetSqlString(TSession::MainDatabaseName,
                        QStringLiteral("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = ?"),
                        {name}) == YesText;
}

void WriteSysOption(const QString& name, const QString& value) {
    const TDatabase& database = TDatabase::byName(TSession::MainDatabaseName);
    QSqlQuery rows =
        database.exec(QStringLiteral("SELECT COUNT(AUTO_ID) FROM SYS_ID_TABLE WHERE NAME_ID = ?"), {name});
    if (rows.next() && rows.value(0).toInt() > 0)
        database.exec(QStringLiteral("UPDATE SYS_ID_TABLE SET AUTO_ID = ?  WHERE NAME_ID = ?"),
                      {value, name});
    else
        database.exec(QStringLiteral("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES(?,?)"), {name, value});
}

void SetSysOption(const QString& name, const QString& value) {
    try {
        WriteSysOption(name, value);
    } catch (const std::exception& error) {
        ShowFailure(QStringLiteral("参数保存过程发生错误"), error);
    }
}

QString YearClassCodeCondition(const QString& code, int level, const QString& alias) {
    const QString head = alias.isEmpty() ? QStringLiteral(" SUBSTRING(YEAR_CLASS_ID FROM 1  FOR  ")
                                         : QStringLiteral(" SUBSTRING(") + alias +
                                               QStringLiteral(".YEAR_CLASS_ID FROM 1  FOR  ");
    return codeCondition(head, code, level);
}

QString CompanyCodeCondition(const QString& code, int level, const QString& alias) {
    const QString head = alias.isEmpty() ? QStringLiteral(" SUBSTRING(COMPANY_ID FROM 1  FOR  ")
                                         : QStringLiteral(" SUBSTRING(") + alias +
                                               QStringLiteral(".COMPANY_ID FROM  1  FOR  ");
    return codeCondition(head, code, level);
}

QString GetTopLevelCode(const QString& code) {
    return code.left(3);
}

void RefreshTodayAndNow() {
    const QDateTime now = QVClock::now();
    GToday = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    GNowTime = now.time().toString(QStringLiteral("HH:mm"));
}

void SetFormImes(QWidget* form, const QString& imeName) {
    for (TQVControl* control : WindowControls(form)) {
        if (control->Tag == 100)
            continue;
        switch (control->Kind()) {
        case TQVControlKind::ckNDBGrid:
        case TQVControlKind::ckDBGrid:
            control->ImeName.clear();
            break;
        case TQVControlKind::ckEdit:
        case TQVControlKind::ckDBEdit:
        case TQVControlKind::ckComboEdit:
        case TQVControlKind::ckDBComboEdit: {
            const auto* edit = dynamic_cast<TQVCustomEdit*>(control);
            control->ImeName = edit->EditType == etString ? imeName : QString();
            break;
        }
        case TQVControlKind::ckComboBox:
        case TQVControlKind::ckDBComboBox: {
            const auto* combo = dynamic_cast<TQVCustomComboBox*>(control);
            control->ImeName = combo->EditType == etString ? imeName : QString();
            break;
        }
        case TQVControlKind::ckListBox:
        case TQVControlKind::ckDBMemo:
        case TQVControlKind::ckDBLookupListBox:
        case TQVControlKind::ckDBLookupComboBox:
            control->ImeName = imeName;
            break;
        case TQVControlKind::ckMEdit:
        case TQVControlKind::ckLComboEdit:
        case TQVControlKind::ckLDBComboEdit:
            break;
        }
    }
    for (TQVFindComponent* find : form->findChildren<TQVFindComponent*>())
        find->ImeName = imeName;
}

QString GetGridFooterValue(TQVNDBGrid* grid, const QString& fieldName) {
    if (grid->ColumnCount() < 2)
        return {};
    for (int column = 0; column < grid->ColumnCount(); ++column) {
        const TField* field = grid->ColumnField(column);
        if (!field || field->FieldName().compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        // The item that describes the field last decides its footer.
        QString kind;
        for (const TFieldsData& item : grid->FieldsData) {
            if (item.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
                kind = item.FooterKind;
        }
        const bool computed = kind.compare(QLatin1String("@Sum"), Qt::CaseInsensitive) == 0 ||
                              kind.compare(QLatin1String("@Count"), Qt::CaseInsensitive) == 0;
        return computed ? grid->FooterText(column) : QString();
    }
    return {};
}
