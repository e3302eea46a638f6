#pragma once

#include <QIdentityProxyModel>

// The list of a file dialog as a Chinese user reads it. Qt writes a file's size and date in
// the session's locale ("2.00 KiB", "13 Dec 2026 05:37:56"), whatever language the program
// speaks; here a size is counted in 字节, 千字节, 兆字节 and so on and a date is written the
// Chinese way. Everything else, the names and types included, is the file system model's own.
class TFileListModel : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit TFileListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The widest text the column shows of any file, which a dialog makes room for before it reads
    // its folder; empty for a column of the file system model's own texts.
    static QString WidestText(int column);
};
