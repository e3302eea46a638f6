#pragma once

#include "platform/db/DbErrors.h"
#include "records/kinds/KindCarry.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TDatabase;

// The work on many students at once behind the students window's verify, batch and import
// commands. Every function runs inside the caller's transaction and throws on a database
// error, or on a file the disk refuses, so that a batch is written whole or not at all: the
// files it writes go with a rollback (TDatabase::removeFileAfterRollback), and the files it
// removes are the caller's business after the commit.

// Record identifiers for students made in bulk: the program's time-stamp identifier ("E" and
// the time) followed by a running number 0 to 999; after 999 a new time-stamp starts the
// numbering again, so an identifier never exceeds 16 characters. Every time-stamp is new in
// this process; identifiers another program wrote under the same second are looked up in
// the table and passed over.
class TStudentIdSource {
public:
    explicit TStudentIdSource(const TDatabase& database);
    QString Next();

private:
    void newStamp();

    const TDatabase& m_database;
    QString m_stamp;
    int m_counter = 1000;
    QSet<QString> m_taken;
};

// A counter of a batch that has no numbers left. Its words are the failure's cause too, so that
// the box that says which student the batch failed on says why.
class ECounterUsedUp : public EDatabaseError {
public:
    explicit ECounterUsedUp(const QString& text)
        : EDatabaseError(text, text) {}
};

// The numbers an insert rule of the students window would give rows added one after another,
// counted on in memory inside the batch's transaction: the prefix followed by a 5-digit
// counter, one more than the highest counter under that prefix among the class's rows (among
// all rows when no class is given), of the values that are the prefix and five digits alone. Next throws,
// naming the caption, when the numbers are used up (ECounterUsedUp). The class order numbers count per class
// under the class's prefix; the student numbers (the option 学生学号) over the whole table without a prefix.
class TStudentCounterSource {
public:
    TStudentCounterSource(const TDatabase& database, const QString& column, const QString& caption,
                          const QString& prefix = {}, const QString& classId = {});
    QString Next();
    // A value the batch wrote otherwise (a number a sheet gives): the counter goes on past it, as
    // the insert rule reading the rows again would.
    void See(const QString& value);

private:
    QString m_caption;
    QString m_prefix;
    QString m_last;
};

// The class order numbers of a batch: STUDENTS_ORDER_ID under the class's prefix.
TStudentCounterSource StudentOrderSource(const TDatabase& database, const QString& classId,
                                         const QString& prefix);
// The student numbers of a batch: STUDENTS_ID, as an add gives them while the option is on,
// named by the caption given when they are used up.
TStudentCounterSource StudentNumberSource(const TDatabase& database, const QString& caption);

// The student numbers of a batch into one class, so that no two students of the class share
// one: the numbers its students hold are read once, and every number the batch gives (by a
// sheet, a copied source or the counter) is held from then on. The counter, read when first
// needed, counts as StudentNumberSource, goes on past every number given before and passes over
// the numbers the class holds, those kept for rows still to come and, as an add in the editor
// does, any number a student of another class holds (blanks round it or not).
class TClassStudentNumbers {
public:
    TClassStudentNumbers(const TDatabase& database, const QString& classId);
    // Whether a student of the class holds the number, compared as BareValue gives it; nobody
    // holds an empty one.
    bool Held(const QString& number) const;
    // A new student of the class has the number.
    void Give(const QString& number);
    // A number a later row of the batch gives itself: the counter hands it to nobody else, and
    // it stays free for that row.
    void Keep(const QString& number);
    // The counter's next number that no student of the class holds and none is kept for;
    // throws ECounterUsedUp.
    QString Next();
    // Why a student of the batch with a number the class holds is refused
    // (ClassHoldsNumberMessage), under the caption of the class's school year.
    QString HeldMessage(const QString& number) const;

private:
    const TDatabase& m_database;
    QString m_numberCaption;
    QSet<QString> m_held;
    QSet<QString> m_kept;
    // The numbers of the school's students that the counter does not count, as BareValue gives
    // them; read with the counter.
    QSet<QString> m_school;
    std::optional<TStudentCounterSource> m_counter;
};

// Why no student is saved into a class that is gone (deleted by another copy of the program
// while the office worked on it).
QString ClassGoneMessage();
// Throws, with ClassGoneMessage as its cause, when no class has the code.
void RequireExistingClass(const TDatabase& database, const QString& classId);

// Why a student is refused whose number a student of the class holds: the number under the
// caption the class's school year gives it.
QString ClassHoldsNumberMessage(const QString& numberCaption, const QString& number);

// The lines of the list of refused students for one student: the student by its name, what
// failed and why, then the rule that parts it from the next.
QStringList RefusedStudentLines(const QString& name, const QString& failure, const QString& reason = {});

// Who and when for the stamps of a batch.
struct TStudentStamp {
    QString UserName;
    QString Today;
};

using TBatchProgress = std::function<void(int)>;

// What the students (record identifiers) put into the class cannot carry (TKindCarry); with
// withScores, their score records' too (a copy takes none). Throws on a database error.
TUncarriedFields UncarriedFields(const TDatabase& database, const QStringList& recordIds,
                                 const QString& targetClass, bool withScores);

// A move that would drop a value the office was not asked about (written meanwhile by another
// window): nothing is moved.
class EUncarriedFields : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// Sets the status of the students (record identifiers) whose status differs, with the
// verifier and date. Returns how many were changed.
int VerifyStudents(const TDatabase& database, const QStringList& recordIds, const QString& status,
                   const TStudentStamp& stamp, const TBatchProgress& progress = {});

// Puts the students into another class; they keep everything else, their numbers written
// without the blanks around them. Into a class of another school year, a student and his score
// records are laid out anew by that year's fields: each value goes to the same field there
// (TFieldCarry), one of a field the year has not is dropped, and the scores' totals and averages
// are those of the year's sheet. A value would be dropped only of the fields agreed (as
// UncarriedFields named them to the office); another throws EUncarriedFields. As the copy, the
// move refuses and lists a student whose number a student of the class holds (one moved before
// it included), and moves the others. Into a class that is gone it throws (RequireExistingClass). Returns the
// lines of the list of the students it refused.
QStringList MoveStudents(const TDatabase& database, const QStringList& recordIds, const QString& targetClass,
                         const TUncarriedFields& agreed = {}, const TBatchProgress& progress = {});

// A copied student: its source and its new record identifier.
using TStudentCopy = QPair<QString, QString>;

// What a batch copy did: the copies, and the lines of the list of the sources it refused.
struct TStudentsCopyResult {
    QList<TStudentCopy> Copies;
    QStringList Refused;
};

// Copies the students into a class as new, unverified students with new identifiers and the
// class's next order numbers; a copy into a class of another school year takes a value only
// under the same field of that year (TFieldCarry), and none of a field the year has not. With numberStudents
// (the option 学生学号) a copy takes the next student number; without it a copy keeps its source's, without
// the blanks around it, and a source whose number a student of the class holds already (one copied before it
// included) is refused and listed, while the others are copied. A copy takes its source's photograph (where
// the source has its mark and its file), written with the rows; a photograph that cannot be written throws
// (naming the file and the system's reason in its cause), and the batch then writes nothing, as into a class
// that is gone (RequireExistingClass). Their documents, pictures, scores and notes stay with the sources.
TStudentsCopyResult CopyStudents(const TDatabase& database, const QStringList& sourceIds,
                                 const QString& targetClass, const QString& orderPrefix,
                                 const TStudentStamp& stamp, bool numberStudents,
                                 const TBatchProgress& progress = {});

// Deletes the students with everything that hangs on them. Returns the attachment files and the
// photographs to remove after the commit.
QStringList DeleteStudents(const TDatabase& database, const QStringList& recordIds,
                           const TBatchProgress& progress = {});

// The photo file of a student.
QString StudentPhotoFile(const QString& recordId);
