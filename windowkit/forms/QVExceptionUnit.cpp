#include "windowkit/forms/QVExceptionUnit.h"

#include "framework/QVFun.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TField.h"

#include <array>

namespace {

// Set when a friendly prompt has been shown for the current exception: the detail box stays away.
bool MessageShown = false;

struct KnownEngineError {
    unsigned errorCode;
    int category;
    int subCode;
    const char16_t* prompt;
};

// Tested in this order; the first match wins.
constexpr std::array<KnownEngineError, 6> KnownEngineErrors{{
    {0x2606, 38, 6, u"其它的数据库表中存在对该纪录的引用,纪录不能删除"},
    {0x2A12, 42, 18, u"数据库打开过程发生错误"},
    {0x2601, 38, 1, u"数据库主键重复"},
    {0x2A0B, 42, 11, u"数据已被其它用户修改,请重新查找刷新该记录,查看其它用户修改后的数据"},
    {0x272D, 39, 45, u"数据太大,不能保存数据"},
    {0x2803, 40, 3, u"有未关闭的数据表"},
}};

QString classAndMessage(const std::exception& error) {
    // The program's own messages (an unreadable archive, a folder that cannot be made) are
    // written for the user: only a named kind of error carries its name. The cause the system
    // gave (a file the disk refused) follows in the office's words.
    if (const auto* known = dynamic_cast<const Exception*>(&error)) {
        const QString said = known->className() == QLatin1String("Exception")
                                 ? known->message()
                                 : known->className() + QLatin1Char(':') + known->message();
        return known->cause().isEmpty() ? said : said + QLatin1Char('\n') + known->cause();
    }
    return QStringLiteral("Exception:") + QString::fromUtf8(error.what());
}

QString messageOf(const std::exception& error) {
    if (const auto* known = dynamic_cast<const Exception*>(&error))
        return known->message();
    return QString::fromUtf8(error.what());
}

} // namespace

void HandleAppException(const std::exception& error) {
    MessageShown = false;
    if (const auto* engine = dynamic_cast<const EDBEngineError*>(&error))
        ShowEngineError(*engine);
    else if (dynamic_cast<const EDatabaseError*>(&error))
        ShowDatabaseError(error);
    else if (dynamic_cast<const EConvertError*>(&error))
        ShowConvertError(error);
    else if (dynamic_cast<const ERangeError*>(&error))
        ShowRangeError(error);
    else if (!dynamic_cast<const EAbort*>(&error))
        ShowOtherError(error);
}

void ShowEngineError(const EDBEngineError& error) {
    // A database that cannot be written is said as such, the file and the reason with it; no
    // code to decipher.
    if (!DatabaseWriteFailure(error).isEmpty()) {
        ShowFailure(QStringLiteral("数据库操作错误"), error);
        return;
    }
    QString detail = QStringLiteral("ErrorCode:");
    QString messages;
    if (!error.entries().isEmpty()) {
        const DbEngineErrorEntry& entry = error.entries().first();
        messages = entry.message + QLatin1Char('\r');
        detail = QStringLiteral("ErrorCode:") + QStringLiteral(" (") + QString::number(entry.errorCode) +
                 QLatin1Char(',') + QString::number(entry.category) + QLatin1Char(',') +
                 QString::number(entry.subCode) + QLatin1Char(',') + QString::number(entry.nativeError) +
                 QLatin1Char(')');
        ShowKnownEngineError(error, 0);
    }
    ShowErrorDetail(error.className() + QLatin1Char(':') + detail + QLatin1Char('\t') + messages);
}

void ShowKnownEngineError(const EDBEngineError& error, int index) {
    MessageShown = true;
    const DbEngineErrorEntry& entry = error.entries().at(index);
    for (const KnownEngineError& known : KnownEngineErrors) {
        if (entry.errorCode == known.errorCode && entry.category == known.category &&
            entry.subCode == known.subCode && entry.nativeError == 0) {
            ShowPrompt(QString::fromUtf16(known.prompt));
            return;
        }
    }
    ShowPrompt(QStringLiteral("数据库操作错误"));
    MessageShown = false;
}

void ShowConvertError(const std::exception& error) {
    const QString message = messageOf(error);
    QString text;
    if (message.contains(QLatin1String("is not a valid date")))
        text = TField::BadDateText();
    else if (message.contains(QLatin1String("Format '%d' invalid or incompatible with argument")))
        text = QStringLiteral("指定的格式与参数类型不匹配!");
    else
        text = message;
    ShowPrompt(text);
    MessageShown = true;
}

void ShowDatabaseError(const std::exception& error) {
    ShowErrorDetail(classAndMessage(error));
}

void ShowRangeError(const std::exception& error) {
    ShowErrorDetail(classAndMessage(error));
}

void ShowOtherError(const std::exception& error) {
    ShowErrorDetail(classAndMessage(error));
}

void ShowErrorDetail(const QString& text) {
    if (!MessageShown)
        ShowError(text);
    MessageShown = false;
}
