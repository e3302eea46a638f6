#include "records/print/RecordSheet.h"

#include "framework/QVFun.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"
#include "platform/gui/PictureFile.h"

#include <QBuffer>
#include <QDir>
#include <QSqlQuery>

TRecordSheet::TRecordSheet(const TRecordSheetProfile& profile)
    : m_profile(profile) {}

TRecordSheet::~TRecordSheet() = default;

bool TRecordSheet::Prepare(const QList<const TDataSet*>& sources, const QList<TDataSet*>& lookups) {
    const TDataSet* record = sources.isEmpty() ? nullptr : sources.last();
    if (!m_query) {
        m_query = std::make_unique<TQuery>();
        m_query->Name = m_profile.Name;
        m_query->SetCachedUpdates(true);
        m_query->SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY")
                                .arg(m_profile.PrintTable, m_profile.KeyColumn));
        for (int i = 0; i < m_profile.Lookups.size() && i < lookups.size(); ++i) {
            const TSheetLookup& lookup = m_profile.Lookups.at(i);
            m_query->AddLookupField(lookup.Field, lookup.KeyField, lookups.at(i), lookup.LookupKeyField,
                                    lookup.ResultField);
        }
    }
    if (!record || !record->Active() || record->IsEmpty()) {
        m_query->Close();
        m_query->ParamByName(QStringLiteral("KEY")) = QString();
        m_query->Open();
        return false;
    }
    const auto text = [record](const QString& name) {
        const TField* field = record->FindField(name);
        return field ? field->AsString() : QString();
    };
    const QString key = text(m_profile.KeyColumn);
    m_query->Close();
    m_query->ParamByName(QStringLiteral("KEY")) = key;
    m_query->Open();
    m_query->Append();
    for (const TDataSet* source : sources) {
        for (int i = 0; i < source->FieldCount(); ++i) {
            const TField* from = source->Fields(i);
            TField* to = m_query->FindField(from->FieldName());
            if (to && to->FieldKind() == TFieldKind::fkData)
                to->SetAsString(from->AsString());
        }
    }
    if (!m_profile.PhotoKindColumn.isEmpty()) {
        const QString kind = text(m_profile.PhotoKindColumn).toUpper();
        // A photograph that cannot be read leaves the sheet without it: still this record's sheet.
        const QString refused = kind.isEmpty() ? QString() : loadPhotograph(key, kind);
        if (!refused.isEmpty())
            ShowPrompt(QStringLiteral("图形文件装载过程发生错误\r\n") + refused);
    }
    const TDatabase& database = TDatabase::byName(TSession::MainDatabaseName);
    for (const TSheetMemo& memo : m_profile.Memos) {
        QSqlQuery row =
            database.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(memo.Columns.join(QLatin1Char(',')), memo.Table, memo.KeyColumn),
                          {key});
        if (!row.next())
            continue;
        for (int i = 0; i < memo.Columns.size(); ++i)
            m_query->FieldByName(memo.Columns.at(i))->SetValue(row.value(i));
    }
    m_query->Post();
    return true;
}

void TRecordSheet::Close() {
    if (m_query)
        m_query->Close();
}

QString TRecordSheet::loadPhotograph(const QString& key, const QString& kind) {
    const QByteArray format = PictureFile::FormatOf(kind);
    if (format.isEmpty())
        return {}; // other kinds print no photograph
    if (!m_profile.PhotoFile)
        return QStringLiteral("没有照片文件");
    const QString file = m_profile.PhotoFile(key);
    const PictureFile::TRead picture = PictureFile::Read(file, format, PictureFile::PageRoom());
    if (!picture.Reason.isEmpty())
        return QStringLiteral("照片文件：") + QDir::toNativeSeparators(file) + QStringLiteral("\r\n") +
               picture.Reason;
    // Kept as a bitmap, whatever kind the file is, upright as the file says it stands.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.Image.save(&buffer, "BMP");
    m_query->FieldByName(m_profile.PhotoField)->SetValue(bytes);
    return {};
}
