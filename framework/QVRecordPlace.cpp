#include "framework/QVRecordPlace.h"

#include "platform/db/TDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

std::function<TRecordPlaceRule(const QString&)>& rulesOfTables() {
    static std::function<TRecordPlaceRule(const QString&)> rules;
    return rules;
}

// Keys read at once: far under the database's limit of bound values.
constexpr qsizetype KeysAtOnce = 500;

} // namespace

void SetRecordPlaceRules(std::function<TRecordPlaceRule(const QString& table)> rules) {
    rulesOfTables() = std::move(rules);
}

TRecordPlaceRule RecordPlaceRule(const QString& table) {
    return rulesOfTables() ? rulesOfTables()(table) : TRecordPlaceRule();
}

QHash<QString, QStringList> ReadRecordPlaces(const TDatabase& database, const TRecordPlaceRule& rule,
                                             const QStringList& keys) {
    QHash<QString, QStringList> places;
    if (rule.IsEmpty())
        return places;
    for (qsizetype from = 0; from < keys.size(); from += KeysAtOnce) {
        const QStringList some = keys.mid(from, KeysAtOnce);
        QStringList marks(some.size(), QStringLiteral("?"));
        QSqlQuery rows = database.exec(
            rule.Select +
                QStringLiteral(" WHERE T0.%1 IN (%2)").arg(rule.KeyColumn, marks.join(QLatin1Char(','))),
            QVariantList(some.cbegin(), some.cend()));
        while (rows.next()) {
            QStringList place;
            for (int i = 1; i < rows.record().count(); ++i)
                place << rows.value(i).toString();
            places.insert(rows.value(0).toString(), place);
        }
    }
    return places;
}

bool OwnerStands(const TDatabase& database, const TRecordPlaceRule& rule, const QString& ownerKey) {
    if (rule.OwnerTable.isEmpty() || rule.OwnerKeyColumn.isEmpty() ||
        (rule.IsTree() && ownerKey == rule.TopOwner))
        return true;
    QSqlQuery owner = database.exec(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(rule.OwnerTable, rule.OwnerKeyColumn),
        QVariantList{ownerKey});
    return owner.next();
}

namespace {

QStringList placedKeys(const TDatabase& database, const TRecordPlaceRule::TPlacedRows& rows,
                       const QString& key) {
    QSqlQuery placed = database.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                                         .arg(rows.KeyColumn, rows.Table, rows.PlaceColumn),
                                     QVariantList{key});
    QStringList keys;
    while (placed.next())
        keys << placed.value(0).toString();
    return keys;
}

} // namespace

std::optional<TNodeContents> ReadNodeContents(const TDatabase& database, const TRecordPlaceRule& rule,
                                              const QString& key) {
    if (!rule.IsTree())
        return TNodeContents();
    if (!database
             .exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(rule.Table, rule.KeyColumn),
                   QVariantList{key})
             .next())
        return std::nullopt;
    TNodeContents contents;
    contents.Place = ReadRecordPlaces(database, rule, {key}).value(key);
    contents.Children = placedKeys(database, {rule.Table, rule.KeyColumn, rule.OwnerColumn}, key);
    for (const TRecordPlaceRule::TPlacedRows& members : rule.Members)
        for (const QString& member : placedKeys(database, members, key))
            contents.Members << members.Table + QLatin1Char(':') + member;
    return contents;
}

std::optional<QString> ReadNodeName(const TDatabase& database, const TRecordPlaceRule& rule,
                                    const QString& key) {
    const QHash<QString, QStringList> now = ReadRecordPlaces(database, rule, {key});
    if (!now.contains(key))
        return std::nullopt;
    return now.value(key).value(now.value(key).size() - 1);
}

QString NodeReadRefusal(const TDatabase& database, const TRecordPlaceRule& rule, const QString& key,
                        const QStringList& read) {
    if (!rule.IsTree())
        return QString();
    const QHash<QString, QStringList> now = ReadRecordPlaces(database, rule, {key});
    if (!now.contains(key))
        return rule.NodeGoneWords;
    return NodeReplacedRefusal(rule, read, now.value(key));
}

QString NodeReplacedRefusal(const TRecordPlaceRule& rule, const QStringList& read, const QStringList& now) {
    // The place's last column is the node's name.
    return read == now ? QString() : rule.NodeReplacedWords.arg(now.value(now.size() - 1));
}

QString NodeDeleteRefusal(const TDatabase& database, const TRecordPlaceRule& rule, const QString& key,
                          const TNodeContents& asked) {
    if (!rule.IsTree())
        return QString();
    const std::optional<TNodeContents> now = ReadNodeContents(database, rule, key);
    if (!now)
        return rule.NodeGoneWords;
    if (const QString replaced = NodeReplacedRefusal(rule, asked.Place, now->Place); !replaced.isEmpty())
        return replaced;
    return *now == asked ? QString() : rule.NodeChangedWords;
}
