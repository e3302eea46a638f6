#include "platform/gui/QtCatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's Chinese catalogue. A few of Qt's own texts moved to new classes in Qt 6 while the
// catalogue still files them under the class that held them before: the file dialog's types
// ("Folder", "Drive", "Shortcut", "Unknown") are looked up there when their own class has none.
class QtCatalogue final : public QTranslator {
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

} // namespace

void InstallQtCatalogue() {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QtCatalogue(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
