#include "platform/filedialog/TFileListModel.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

#include <iterator>

namespace {

// The columns of Qt's file system model.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

QLocale chinese() {
    return QLocale(QLocale::Chinese, QLocale::China);
}

// Bytes below 1024, else one decimal of the largest unit that keeps the number at 1 or more.
QString sizeText(qint64 bytes) {
    if (bytes < 1024)
        return chinese().toString(bytes) + QStringLiteral(" 字节");
    static const QString units[] = {QStringLiteral("千字节"), QStringLiteral("兆字节"),
                                    QStringLiteral("吉字节"), QStringLiteral("太字节"),
                                    QStringLiteral("拍字节"), QStringLiteral("艾字节")};
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit + 1 < int(std::size(units))) {
        value /= 1024;
        ++unit;
    }
    return chinese().toString(value, 'f', 1) + QLatin1Char(' ') + units[unit];
}

QString dateText(const QDateTime& moment) {
    return chinese().toString(moment, QLocale::ShortFormat);
}

} // namespace

TFileListModel::TFileListModel(QObject* parent)
    : QIdentityProxyModel(parent) {}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == SizeColumn)
        return files->isDir(source) ? QString() : sizeText(files->size(source));
    const QDateTime modified = files->lastModified(source);
    return modified.isValid() ? dateText(modified) : QString();
}

QString TFileListModel::WidestText(int column) {
    // Four digits, a separator and a decimal before the unit; a two-digit month and day.
    if (column == SizeColumn)
        return sizeText(1024 * 1024 - 1);
    if (column == DateColumn)
        return dateText(QDateTime(QDate(2026, 12, 28), QTime(23, 58)));
    return QString();
}
