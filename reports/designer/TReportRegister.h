#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The register of a screen's templates (SYS_PRINT_NAME_TABLE) and the blob store of their
// streams, as the designer and its title list write them. Every value reaches SQL bound; the
// blob table's name comes from the calling program, never from the user.
class TReportRegister {
public:
    explicit TReportRegister(QString databaseName);

    // "BX" and the local time as yymmddhhnnss.
    static QString NewTemplateId(const QDateTime& now);

    struct Row {
        QString Id;
        QString Title;
    };
    // The templates of one screen and kind, in the table's order.
    QList<Row> List(const QString& printIndex, const QString& printType) const;
    std::optional<Row> Find(const QString& id) const;

    // With an empty id registers a new row under a fresh identifier (that of now, or of the
    // first second after it that no template holds), else renames the row id; either way the
    // row gets the screen key, the kind and the editor's name and date. Returns the row's
    // identifier. Nothing is written when it throws.
    QString SaveTitle(const QString& id, const QString& printIndex, const QString& printType,
                      const QString& title, const QString& userName, const QDateTime& now) const;
    // Removes the row and its stored template (the file in the folder, or the blob row) in
    // one step; a file that cannot be removed is left. Nothing is removed when it throws.
    void Remove(const QString& id, const QString& filePath, const QString& dataTable) const;

    // The stream stored under id in the blob table, or nothing when there is no row.
    std::optional<QByteArray> ReadBlob(const QString& dataTable, const QString& id) const;
    // Replaces or adds the blob row of id.
    void WriteBlob(const QString& dataTable, const QString& id, const QByteArray& stream) const;

    // The file of a template in a folder store. The store is the database folder: throws (the
    // word for a moved folder its message) once its path names another school's folder, so that
    // no road reads, writes or removes that school's template by the path.
    static QString TemplateFile(const QString& filePath, const QString& id);

private:
    QString m_databaseName;
};
