#pragma once

#include <QList>
#include <QString>

// Where a field of a heading is read: the creator's master row (the student of the students
// list) or the owning row (a score record of that student; the master row when the owner is
// the master row itself).
enum class THeadingSource { Master, Owner };

struct THeadingPart {
    THeadingSource Source = THeadingSource::Master;
    QString Field;
};

// The title line of a window about one owner: fields of the creator's rows joined by a
// separator ("一班  张三", "一班  张三  2026上学期"). Without parts the line is the title the
// creator sets itself (a class and a teacher's name, a department path and a name).
struct TOwnerHeading {
    QList<THeadingPart> Parts;
    QString Separator = QStringLiteral("  ");
};
