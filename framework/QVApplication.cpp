#include "framework/QVApplication.h"

#include "framework/QVFun.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/FontSubstitutes.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's Chinese catalogue. A few of Qt's own texts moved to new classes in Qt 6 while the
// catalogue still files them under the class that held them before: the file dialog's types
// ("Folder", "Drive", "Shortcut", "Unknown") are looked up there when their own class has none.
class QtCatalogue : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override {
        const QString found = QTranslator::translate(context, sourceText, disambiguation, n);
        if (found.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
        return found;
    }
};

void showException(const std::exception& error) {
    // The program's own messages are written for the user; only a named kind carries its name.
    if (const auto* known = dynamic_cast<const Exception*>(&error))
        ShowError(known->className() == QLatin1String("Exception")
                      ? known->message()
                      : known->className() + QStringLiteral(": ") + known->message());
    else
        ShowError(QString::fromUtf8(error.what()));
}

QVApplication::ExceptionHandler& handler() {
    static QVApplication::ExceptionHandler current;
    return current;
}

void handle(const std::exception& error) {
    // The handler shows boxes; whatever it raises itself must not cross the event loop either.
    try {
        if (handler())
            handler()(error);
        else
            showException(error);
    } catch (...) {
    }
}

} // namespace

QVApplication::QVApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    InstallFontSubstitutes();
    // Qt's own parts (standard buttons, file, colour, font and print dialogs, calendars, the
    // kinds of file) speak the program's language whatever the session's locale is.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QtCatalogue(this);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool QVApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        handle(error);
    } catch (...) {
        handle(Exception(QStringLiteral("未知的异常")));
    }
    return false;
}

void QVApplication::SetExceptionHandler(ExceptionHandler newHandler) {
    handler() = std::move(newHandler);
}
