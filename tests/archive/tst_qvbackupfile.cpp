/*
 * Tests TQVBackupFile end to end: a typical case writes source files into a temporary folder, runs
 * Backup, Restore or both, and compares the resulting bytes, names, times, events and errors with
 * the expected ones. Two Python scripts serve as a second implementation of the format: the reader
 * extracts an archive and prints a JSON manifest, whose volume indexes and offsets also tell the
 * damage cases which bytes to change, and the writer makes an archive to compare byte for byte.
 * The init slot gives a test row a fresh folder and an empty error list, so rows share no files.
 * Many failure cases take a snapshot of the target folder before the run and demand an equal one
 * after it.
 */
#include "archive/QVbackupUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/text/Gb18030.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestData.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>
#include <optional>

using TestFiles::readFile;
using TestFiles::writeFile;

namespace {

// The largest number of source bytes that go into one block. Fixture sizes are written in terms of
// it so that they land on, just below or just above a block boundary; a change here has to match
// the size the archive format uses.
constexpr int Block = 16384;

// The zlib level each compression level stands for, as the second reader is told it.
int zlibLevelOf(TCompressionLevel level) {
    switch (level) {
    case clFastest:
        return 1;
    case clNone:
        return 0;
    case clDefault:
        return -1;
    case clMax:
        return 9;
    }
    // Reached just for a value outside the enum; it falls back to -1, which zlib takes as its own
    // default level, the same as clDefault.
    return -1;
}

// The packed DOS form of a local time, worked out by hand for the fixtures' times.
quint32 dosOf(const QDateTime& local) {
    // Worked example: 2023-05-06 07:08:10 gives the date word 43 * 512 + 5 * 32 + 6 = 22182 and
    // the time word 7 * 2048 + 8 * 32 + 5 = 14597, and the result is 22182 * 65536 + 14597. The
    // arithmetic needs years from 1980 on.
    const QDate d = local.date();
    const QTime t = local.time();
    const quint32 date = (d.year() - 1980) * 512 + d.month() * 32 + d.day();
    // Seconds are kept in steps of two, so an odd second is lost. The fixtures use even seconds,
    // which is why the tests can ask for exactly equal modification times after a restore.
    const quint32 time = t.hour() * 2048 + t.minute() * 32 + t.second() / 2;
    return date * 65536 + time;
}

// The time of day defaults to 10:00:00, so cases that care only about the day can leave it out.
// Local time is used because the archive stores local date and time fields without a zone.
QDateTime localTime(int year, int month, int day, int hour = 10, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// Builds tab-separated text lines until the size is reached, then cuts off the excess. The seed
// fixes the random numbers, so a test can call this again with the same arguments to get the
// expected bytes instead of keeping a copy. The cut may split a UTF-8 character, which does not
// matter because contents are compared as bytes.
QByteArray compressible(qsizetype size, int seed) {
    QByteArray bytes;
    QRandomGenerator random(seed);
    while (bytes.size() < size)
        bytes += QStringLiteral("%1\t学生%2\t%3班\t成绩 %4\n")
                     .arg(bytes.size(), 8, 10, QLatin1Char('0'))
                     .arg(random.bounded(500))
                     .arg(random.bounded(12))
                     .arg(random.bounded(100))
                     .toUtf8();
    bytes.truncate(size);
    return bytes;
}

// Random bytes that zlib cannot make smaller, so a full block of them ends up stored raw. As with
// compressible, the same size and seed give the same bytes again. The array starts uninitialized
// because the loop sets each byte; a size of 0 gives an empty array.
QByteArray incompressible(qsizetype size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// The four-byte little-endian form of the archive's number fields. For example, 3 becomes 03 00 00
// 00 and -1 becomes FF FF FF FF.
QByteArray int32(qint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The reverse of int32. It checks no bounds: the caller must make sure that four bytes are there
// from the offset on.
qint32 int32At(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Everything under a folder, by relative path: contents and modification times. Two equal
// snapshots mean the folder was left as it was, temporary files included.
QMap<QString, QPair<QByteArray, QDateTime>> snapshot(const QString& folder) {
    QMap<QString, QPair<QByteArray, QDateTime>> entries;
    // Hidden and system entries are included so that a leftover temporary file shows up whatever
    // its attributes. The folder itself is not an entry, just what lies under it.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Folders get a fixed marker as their contents but keep their real modification time, so
        // creating or removing something inside a sub-folder can also change the snapshot. Keys
        // are relative paths, in the sorted order of the map.
        entries.insert(QDir(folder).relativeFilePath(path),
                       {info.isDir() ? QByteArray("<dir>") : readFile(path), info.lastModified()});
    }
    return entries;
}

// The names directly inside a folder, hidden ones and sub-folders included. The sort is by code
// unit, the order in which a QMap with QString keys lists its keys, so the result can be compared
// with files.keys() directly. A folder that does not exist gives an empty list.
QStringList namesIn(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Overwrites bytes in place; the file keeps its length unless the bytes reach past its end. A
// failed QVERIFY in a helper returns from the helper only: the test is marked as failed, but its
// remaining lines still run.
void patch(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile file(path);
    // ReadWrite keeps the existing contents, while WriteOnly alone would truncate the file and
    // leave nothing around the patched bytes.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(bytes), bytes.size());
}

void flipByte(const QString& path, qint64 offset) {
    QByteArray all = readFile(path);
    // XOR with 0xFF inverts all eight bits, so the new byte differs from the old one whatever its
    // value was.
    patch(path, offset, QByteArray(1, char(all.at(offset) ^ 0xFF)));
}

// A hand-made archive of raw blocks, for names the program's own backup never writes.
class ArchiveBuilder {
public:
    // Appends one record: name length, name in GB18030, packed date, section marker, the content
    // as one raw block, and a zero that ends the section. Returns the builder so that calls can be
    // chained.
    ArchiveBuilder& file(const QString& name, const QByteArray& content, quint32 date) {
        const QByteArray encoded = Gb18030::encode(name);
        // The explicit length 4 takes in the string's terminating zero byte, so the marker fills a
        // four-byte field like the numbers around it.
        m_records += int32(encoded.size()) + encoded + int32(qint32(date)) + QByteArray("EC2", 4);
        if (!content.isEmpty())
            m_records += int32(-qint32(content.size())) + content;
        m_records += int32(0);
        ++m_count;
        m_total += content.size();
        return *this;
    }
    // Puts the header before the records: a title length of 0, the total of the content sizes and
    // the file count. The last zero stands where the next name length would be and marks the end
    // of the archive. The header is built at the end because the total and count are known only
    // after the last file call.
    QByteArray bytes() const { return int32(0) + int32(m_total) + int32(m_count) + m_records + int32(0); }

private:
    QByteArray m_records;
    int m_count = 0;
    int m_total = 0;
};

// The kinds of damage that damagedArchive applies to a good archive. Its switch turns each value
// into a byte change, a cut or a removed volume, placed by means of the reader's manifest.
enum class Damage {
    SectionMarker,
    StreamTrailer,
    StreamHeader,
    OversizeBlock,
    TruncatedInBlock,
    TruncatedBeforeEnd,
    TruncatedHeader,
    MissingVolume,
    StreamTrailerThenCut
};

} // namespace

// These enums travel through the test data columns and QFETCH, which handle values by metatype.
// The macro has to stand at global scope, so it comes after the unnamed namespace that holds
// Damage.
Q_DECLARE_METATYPE(TCompressionLevel)
Q_DECLARE_METATYPE(TRestoreMode)
Q_DECLARE_METATYPE(Damage)

class TestQVBackupFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls initTestCase once before the tests, and init and cleanup around each data row. A
    // slot whose name ends in _data fills the table for the test it is named after; a test without
    // one runs once.
    void initTestCase();
    void init();
    void cleanup();

    void sizeExample_data();
    void sizeExample();
    void blockBoundaries_data();
    void blockBoundaries();
    void roundTrip_data();
    void roundTrip();
    void volumeSwitchBeforeFirstBlock();
    void sameAsOneThread_data();
    void sameAsOneThread();
    void stoppedWithBlocksInFlight();
    void listing_data();
    void listing();
    void vanishedFileIsLeftOut();
    void restoreModes_data();
    void restoreModes();
    void restoreFileEvent();
    void restoreToStoredPaths();
    void goldenArchive();
    void missingArchive();
    void damagedArchive_data();
    void damagedArchive();
    void damagedHeader_data();
    void damagedHeader();
    void volumeNamesNoNextOne_data();
    void volumeNamesNoNextOne();
    void refusedNames_data();
    void refusedNames();
    void backupStopped_data();
    void backupStopped();
    void restoreStopped_data();
    void restoreStopped();
    void backupErrors_data();
    void backupErrors();
    void refusedWrite_data();
    void refusedWrite();
    void progressStaysInRange();

private:
    // Makes an absolute path inside the current temporary folder by plain joining, without
    // cleaning, so masks, trailing separators and ".." parts reach the code under test unchanged.
    // It may be called only between init and cleanup, while m_dir is set.
    QString path(const QString& relative) const { return m_dir->path() + u'/' + relative; }
    // Runs the second reader; the manifest, or a failed check with the reader's complaint.
    std::optional<QJsonObject> readWithPython(const QString& archive, const QString& outDir,
                                              std::optional<int> level = std::nullopt);
    // Runs the second writer over the files in the order given; false when it failed.
    bool writeWithPython(const QString& archive, int level, qint64 maxSize, const QString& title,
                         const QStringList& files);
    // The source folder of the damage and stop cases: three files, the middle one compressible
    // over two blocks, and a target folder holding older copies of them and one more file.
    void makeSourceAndTarget();
    void recordErrors(TQVBackupFile& backup);

    // The real interpreter path found by initTestCase; the reader and the writer are both started
    // with it.
    QString m_python;
    // The folder of the current test row. It is owned here, and resetting it deletes the folder
    // with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The code and text pairs that OnError delivered, in order of arrival. Objects passed to
    // recordErrors within one test share this list, so a test that checks two runs separately must
    // clear it in between.
    QList<QPair<int, QString>> m_errors;
};

// "python3" may be a launcher that takes longer to start than the reading itself; the
// interpreter it names is asked for once and run directly after that.
void TestQVBackupFile::initTestCase() {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys; print(sys.executable)")});
    // waitForFinished also returns false when the program could not be started, so a system
    // without python3 ends up here with this message as well. A failure in this slot keeps the
    // tests from running.
    QVERIFY2(python.waitForFinished(60000) && python.exitCode() == 0,
             "python3 is needed for the second reader");
    m_python = QString::fromLocal8Bit(python.readAllStandardOutput()).trimmed();
    QVERIFY(QFileInfo(m_python).isExecutable());
}

void TestQVBackupFile::init() {
    // Replaces the folder for every data row, so a row cannot see files that another one left. The
    // validity check comes next because paths built on a folder that was not created would make
    // the later failures misleading.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_errors.clear();
}

void TestQVBackupFile::cleanup() {
    // QTest calls this after a failed test too, so the temporary folder goes away in that case as
    // well.
    m_dir.reset();
}

// Returns no value when the reader cannot be started, runs longer than two minutes, crashes, exits
// with an error or prints something that is not JSON. Callers must check the optional before using
// it. The files are extracted flat into outDir, by file name without their folders, so a test that
// compares contents needs distinct file names.
std::optional<QJsonObject> TestQVBackupFile::readWithPython(const QString& archive, const QString& outDir,
                                                            std::optional<int> level) {
    QDir().mkpath(outDir);
    QStringList arguments{QStringLiteral(QV_BACKUP_READER), archive, outDir};
    // The level is passed as an optional last argument. Tests that look only at names, offsets or
    // contents leave it out.
    if (level)
        arguments << QString::number(*level);
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes Python write its standard streams in UTF-8 whatever the locale, because the JSON
    // carries Chinese names and fromJson expects UTF-8.
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(environment);
    python.start(m_python, arguments);
    // The order matters: exitCode means something only after a normal exit, and exitStatus only
    // once the process has finished. The reader's own error text goes into the test log, since the
    // caller sees just an empty optional.
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        qWarning().noquote() << "python3:" << python.errorString()
                             << QString::fromUtf8(python.readAllStandardError());
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // The tests rely on these parts of the manifest: title, total, count, the volume paths, and
    // for each file its name, date, size, blocks and parts. A block has the zero-based index of
    // its volume, the offset of its size field in that volume, and its size, which is positive for
    // a zlib stream.
    return document.object();
}

// Makes the archive that sameAsOneThread compares with. The order of the files decides the order
// of the records, so the caller must pass them as the first archive has them. A maxSize of 0 means
// one volume without a limit.
bool TestQVBackupFile::writeWithPython(const QString& archive, int level, qint64 maxSize,
                                       const QString& title, const QStringList& files) {
    // The target folder is created first; Backup, by contrast, reports an error when its
    // destination folder does not exist.
    QDir().mkpath(QFileInfo(archive).absolutePath());
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(environment);
    python.start(m_python, QStringList{QStringLiteral(QV_BACKUP_WRITER), archive, QString::number(level),
                                       QString::number(maxSize), title} +
                               files);
    if (python.waitForFinished(120000) && python.exitStatus() == QProcess::NormalExit &&
        python.exitCode() == 0)
        return true;
    qWarning().noquote() << "python3:" << python.errorString()
                         << QString::fromUtf8(python.readAllStandardError());
    return false;
}

void TestQVBackupFile::recordErrors(TQVBackupFile& backup) {
    // The handler holds this test object and not the list of one run, so it stays valid for as
    // long as the backup object lives inside a test method.
    backup.OnError = [this](int code, const QString& text) { m_errors.append({code, text}); };
}

// ---------------------------------------------------------------------------------------------

void TestQVBackupFile::sizeExample_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");

    QTest::newRow("ascii name, empty title") << "a.db"
                                             << "";
    QTest::newRow("chinese name and title") << "学生档案.db"
                                            << "学校备份";
}

// One file of 3 bytes: the header, one record with one zlib block, the end marks, and nothing
// else: 36 bytes, the title, the name and the block.
void TestQVBackupFile::sizeExample() {
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    const QString source = path(QStringLiteral("db/") + fileName);
    const QDateTime modified = localTime(2023, 5, 6, 7, 8, 10);
    // The source holds three bytes, fewer than the smallest zlib stream needs for its header and
    // check value alone. The positive block size checked below therefore shows that a short block
    // is stored as a stream although that makes it longer.
    writeFile(source, "abc", modified);

    TQVBackupFile backup;
    backup.BackupTitle = title;
    QVERIFY(backup.Backup(source, path(QStringLiteral("out.bak")), false));

    const QByteArray archive = readFile(path(QStringLiteral("out.bak")));
    const QByteArray titleBytes = Gb18030::encode(title);
    // The archive stores the whole cleaned path and not just the file name, so the expected length
    // depends on where the temporary folder is.
    const QByteArray name = Gb18030::encode(QDir::cleanPath(source));
    // The cursor moves inside the arguments of the comparisons below: each "at +=" steps over the
    // field checked before it. The checks therefore have to stay in this order, and dropping one
    // shifts those that follow it.
    qsizetype at = 0;
    QCOMPARE(int32At(archive, at), titleBytes.size());
    QCOMPARE(archive.mid(at += 4, titleBytes.size()), titleBytes);
    QCOMPARE(int32At(archive, at += titleBytes.size()), 3);
    QCOMPARE(int32At(archive, at += 4), 1);
    QCOMPARE(int32At(archive, at += 4), name.size());
    QCOMPARE(archive.mid(at += 4, name.size()), name);
    QCOMPARE(quint32(int32At(archive, at += name.size())), dosOf(modified));
    QCOMPARE(archive.mid(at += 4, 4), QByteArray("EC2", 4));
    const qint32 n = int32At(archive, at += 4);
    QVERIFY(n > 0);
    // Steps over the block's size field and its n stream bytes, to the zero that ends the section.
    // The zero after that ends the archive.
    QCOMPARE(int32At(archive, at += 4 + n), 0);
    QCOMPARE(int32At(archive, at += 4), 0);
    QCOMPARE(archive.size(), at + 4);
    // The 36 bytes are nine fields of four: title length, total, count, name length, date, section
    // marker, block size, section end and archive end. Title, name and stream are the parts whose
    // length varies.
    QCOMPARE(archive.size(), 36 + titleBytes.size() + name.size() + n);

    // CompressionLevel was left at its default, and the reader is told zlib level 1, the one that
    // clFastest stands for.
    const auto manifest = readWithPython(path(QStringLiteral("out.bak")), path(QStringLiteral("py")), 1);
    QVERIFY(manifest);
    QCOMPARE(manifest->value("title").toString(), title);
    QCOMPARE(readFile(path(QStringLiteral("py/")) + fileName), QByteArray("abc"));
}

void TestQVBackupFile::blockBoundaries_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<TCompressionLevel>("level");
    QTest::addColumn<bool>("random");
    // One letter per block: "z" a zlib stream, "r" stored raw.
    QTest::addColumn<QString>("blocks");

    const QList<QPair<const char*, TCompressionLevel>> levels{
        {"fastest", clFastest}, {"none", clNone}, {"default", clDefault}, {"max", clMax}};
    for (const auto& [levelName, level] : levels) {
        for (const bool random : {false, true}) {
            // A full block is raw when its stream cannot be smaller than it: random bytes, or
            // no compression. A short block is a stream whenever the stream fits the block's
            // room, even when longer than its data; 16,383 stored bytes do not fit.
            const bool fullRaw = random || level == clNone;
            const QString full = fullRaw ? QStringLiteral("r") : QStringLiteral("z");
            // For text at the default level, 16,385 bytes give "zz": one full block and one of a
            // single byte. For random bytes the same size gives "rz", as the single byte still
            // fits as a stream. An empty file has no block at all. Four levels, two kinds of
            // content and six sizes make 48 rows.
            const QList<QPair<int, QString>> sizes{{0, QString()},           {1, QStringLiteral("z")},
                                                   {Block - 1, full},        {Block, full},
                                                   {Block + 1, full + u'z'}, {3 * Block, full + full + full}};
            for (const auto& [size, blocks] : sizes)
                QTest::addRow("%s %s %d", levelName, random ? "random" : "text", size)
                    << size << level << random << blocks;
        }
    }
}

void TestQVBackupFile::blockBoundaries() {
    QFETCH(int, size);
    QFETCH(TCompressionLevel, level);
    QFETCH(bool, random);
    QFETCH(QString, blocks);
    // The size serves as the seed too, so the sizes get different contents while a row stays
    // repeatable.
    const QByteArray content = random ? incompressible(size, size) : compressible(size, size);
    const QString source = path(QStringLiteral("src/data.db"));
    writeFile(source, content, localTime(2024, 1, 2));

    TQVBackupFile backup;
    backup.CompressionLevel = level;
    QVERIFY(backup.Backup(source, path(QStringLiteral("a.bak")), false));

    const auto manifest =
        readWithPython(path(QStringLiteral("a.bak")), path(QStringLiteral("py")), zlibLevelOf(level));
    QVERIFY(manifest);
    const QJsonObject file = manifest->value("files").toArray().at(0).toObject();
    QString kinds;
    for (const QJsonValue block : file.value("blocks").toArray())
        kinds += block.toObject().value("size").toInt() > 0 ? u'z' : u'r';
    QCOMPARE(kinds, blocks);
    // With no volume limit the file stays in one section, also when it is empty and that section
    // has no blocks.
    QCOMPARE(file.value("parts").toArray().size(), 1);
    QCOMPARE(readFile(path(QStringLiteral("py/data.db"))), content);

    // The reader has confirmed the archive first, so a difference found from here on belongs to
    // Restore and not to Backup.
    TQVBackupFile restore;
    QVERIFY(restore.Restore(path(QStringLiteral("a.bak")), path(QStringLiteral("out"))));
    QCOMPARE(readFile(path(QStringLiteral("out/data.db"))), content);
}

void TestQVBackupFile::roundTrip_data() {
    QTest::addColumn<qint64>("maxSize");
    QTest::addColumn<TCompressionLevel>("level");
    QTest::addColumn<bool>("saveFileId");
    QTest::addColumn<int>("minVolumes");

    QTest::newRow("one volume") << qint64(0) << clFastest << false << 1;
    // The incompressible photo alone is 50,000 bytes, more than one volume of 40,000 can take, and
    // the other files push the archive into at least a third volume.
    QTest::newRow("several volumes with the file list") << qint64(40000) << clDefault << true << 3;
    // The files make 7 + 4 + 1 + 1 = 13 blocks, and the empty one none. A limit smaller than a
    // block must still let the backup move on, with a volume taking a block although it goes past
    // the limit.
    QTest::newRow("volume limit below one block") << qint64(100) << clMax << false << 10;
}

// A folder of Chinese names in mixed case, backed up into an archive inside it, read by the
// second reader and restored into another folder: every byte, name and time comes back.
void TestQVBackupFile::roundTrip() {
    QFETCH(qint64, maxSize);
    QFETCH(TCompressionLevel, level);
    QFETCH(bool, saveFileId);
    QFETCH(int, minVolumes);

    const QMap<QString, QByteArray> files{{QStringLiteral("学生档案.DB"), compressible(100000, 1)},
                                          {QStringLiteral("照片 张三.JPG"), incompressible(50000, 2)},
                                          {QStringLiteral("Notes.txt"), QByteArray()},
                                          {QStringLiteral("成绩表.Db"), compressible(Block, 3)},
                                          {QStringLiteral(".隐藏"), QByteArray("hidden")}};
    const QString source = path(QStringLiteral("数据"));
    QMap<QString, QDateTime> times;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // The number of times recorded so far becomes the minute, so the five files get minutes 0
        // to 4. With distinct times, a date stored with the wrong file shows up.
        times.insert(it.key(), localTime(2022, 9, 1, 8, int(times.size()), 4));
        writeFile(source + u'/' + it.key(), it.value(), times.value(it.key()));
    }
    // This file lies one level down and must not appear in the archive: a folder given as the
    // source stands for the files directly in it. The count and name checks below would find it.
    writeFile(source + QStringLiteral("/子目录/不要.db"), "sub-folders are not entered",
              localTime(2022, 9, 1));
    // The archive and its further volumes are written into the very folder being backed up, so the
    // backup must not take in its own output.
    const QString archive = source + QStringLiteral("/备份.bak");

    TQVBackupFile backup;
    backup.CompressionLevel = level;
    backup.MaxSize = maxSize;
    backup.SaveFileID = saveFileId;
    int backupIdles = 0;
    backup.OnIdle = [&] { ++backupIdles; };
    QList<int> disks;
    backup.OnNeedDisk = [&](quint16 disk, bool& cont) {
        // Collects the numbers of the volumes asked for. The first one is opened without asking,
        // so for three volumes the list is 2, 3.
        disks << disk;
        cont = true;
    };
    QVERIFY(backup.Backup(source + u'/', archive, true));

    const auto manifest = readWithPython(archive, path(QStringLiteral("py")), zlibLevelOf(level));
    QVERIFY(manifest);
    const QJsonArray volumes = manifest->value("volumes").toArray();
    QVERIFY2(volumes.size() >= minVolumes, qPrintable(QString::number(volumes.size())));
    QList<int> expectedDisks;
    for (int disk = 2; disk <= volumes.size(); ++disk)
        expectedDisks << disk;
    QCOMPARE(disks, expectedDisks);
    // A single volume keeps the name it was given. When there are more, the last one replaces the
    // extension with its three-digit number, as in 备份.002 for two volumes.
    QCOMPARE(volumes.last().toString(),
             volumes.size() == 1
                 ? archive
                 : source + QStringLiteral("/备份.%1").arg(volumes.size(), 3, 10, QLatin1Char('0')));
    // The header counts the real files only: this holds with the file list switched on too,
    // although the list takes a record of its own.
    QCOMPARE(manifest->value("count").toInt(), files.size());

    QJsonArray records = manifest->value("files").toArray();
    int blocks = 0;
    for (const QJsonValue record : records)
        blocks += record.toObject().value("blocks").toArray().size();
    // OnIdle is expected once per block, and the blocks of the file list are included, since its
    // record is still in the array at this point.
    QCOMPARE(backupIdles, blocks);
    if (saveFileId) {
        // The list is the first record. Taking it out of the array leaves only the real files for
        // the checks below.
        const QJsonObject list = records.takeAt(0).toObject();
        QCOMPARE(list.value("name").toString(), QStringLiteral("FILE:LIST"));
        const QStringList lines =
            list.value("text").toString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), files.size());
        const QString photo = QStringLiteral("照片 张三.JPG");
        // A line of the list holds path, tab, date, equals sign and size. The date is printed as a
        // signed number, which is why the packed value is cast before it is formatted.
        QVERIFY(lines.contains(
            QStringLiteral("%1/%2\t%3=50000").arg(source, photo).arg(qint32(dosOf(times.value(photo))))));
    }
    QStringList stored;
    qint64 total = 0;
    for (const QJsonValue value : records) {
        const QJsonObject record = value.toObject();
        const QString name = QFileInfo(record.value("name").toString()).fileName();
        stored << name;
        total += record.value("size").toInteger();
        // The source was given with a trailing separator, yet stored names have a single one
        // before the file name, and the case of the letters is kept.
        QCOMPARE(record.value("name").toString(), source + u'/' + name);
        QCOMPARE(quint32(record.value("date").toInteger()), dosOf(times.value(name)));
        QCOMPARE(readFile(path(QStringLiteral("py/")) + name), files.value(name));
    }
    stored.sort();
    QCOMPARE(stored, files.keys());
    // Unlike the count, the total in the header does include the bytes of the file list. The list
    // was removed from records above, so its size is fetched from the manifest again.
    QCOMPARE(manifest->value("total").toInteger(),
             total + (saveFileId
                          ? manifest->value("files").toArray().at(0).toObject().value("size").toInteger()
                          : 0));

    TQVBackupFile restore;
    int restoreIdles = 0;
    restore.OnIdle = [&] { ++restoreIdles; };
    const QString target = path(QStringLiteral("恢复"));
    QVERIFY(restore.Restore(archive, target));
    QCOMPARE(restoreIdles, blocks);
    // Equal name lists show that the file list was not written out as a file, that the sub-folder
    // was left out and that no temporary file stayed behind.
    QCOMPARE(namesIn(target), files.keys());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QCOMPARE(readFile(target + u'/' + it.key()), it.value());
        QCOMPARE(QFileInfo(target + u'/' + it.key()).lastModified(), times.value(it.key()));
    }
}

// The volume fills just as the second file's record is written: its record and an empty
// section stay in the first volume and all its blocks go to the second.
void TestQVBackupFile::volumeSwitchBeforeFirstBlock() {
    const QString source = path(QStringLiteral("src"));
    writeFile(source + QStringLiteral("/a.bin"), incompressible(Block, 7), localTime(2021, 3, 4));
    writeFile(source + QStringLiteral("/b.txt"), compressible(100, 8), localTime(2021, 3, 4));
    // The limit depends on the encoded length of both full paths, and these vary with the
    // temporary folder, so it is worked out at run time.
    const qint64 nameA = Gb18030::storedLength(source + QStringLiteral("/a.bin"));
    const qint64 nameB = Gb18030::storedLength(source + QStringLiteral("/b.txt"));
    // Header 12; a's record, marker, raw block and end 16,404 + its name; b's record and
    // marker 12 + its name: the limit check before b's first block meets this size exactly.
    const qint64 maxSize = 16484 + 12 + 16404 + nameA + 12 + nameB;

    TQVBackupFile backup;
    backup.MaxSize = maxSize;
    QVERIFY(backup.Backup(source, path(QStringLiteral("v.bak")), true));

    const auto manifest = readWithPython(path(QStringLiteral("v.bak")), path(QStringLiteral("py")), 1);
    QVERIFY(manifest);
    const QJsonArray files = manifest->value("files").toArray();
    QCOMPARE(files.size(), 2);
    const QJsonObject b = files.at(1).toObject();
    const QJsonArray parts = b.value("parts").toArray();
    QCOMPARE(parts.size(), 2);
    // The first part is the empty section in the first volume, the second holds the single block.
    // The block's volume index 1 means the second volume, as the indexes start at 0.
    QCOMPARE(parts.at(0).toArray().size(), 0);
    QCOMPARE(parts.at(1).toArray().size(), 1);
    QCOMPARE(b.value("blocks").toArray().at(0).toObject().value("volume").toInt(), 1);

    // Restore has to join the two sections of the second file, although the first one brings no
    // data.
    TQVBackupFile restore;
    QVERIFY(restore.Restore(path(QStringLiteral("v.bak")), path(QStringLiteral("out"))));
    QCOMPARE(readFile(path(QStringLiteral("out/b.txt"))), compressible(100, 8));
    QCOMPARE(readFile(path(QStringLiteral("out/a.bin"))), incompressible(Block, 7));
}

void TestQVBackupFile::sameAsOneThread_data() {
    QTest::addColumn<TCompressionLevel>("level");
    QTest::addColumn<qint64>("maxSize");

    QTest::newRow("fastest, one volume") << clFastest << qint64(0);
    // The rows with a limit matter because a change of volume depends on the sizes of the packed
    // blocks before it, so these have to be known in order although the packing runs in parallel.
    QTest::newRow("default, volumes") << clDefault << qint64(150000);
    QTest::newRow("none, volumes") << clNone << qint64(100000);
    QTest::newRow("max, volume limit below one block") << clMax << qint64(100);
}

// The blocks are packed side by side on several threads; the archive is still, byte for byte
// and volume for volume, the one a writer working block after block on one thread makes.
void TestQVBackupFile::sameAsOneThread() {
    QFETCH(TCompressionLevel, level);
    QFETCH(qint64, maxSize);
    const QString source = path(QStringLiteral("src"));
    // Files of many blocks, stored and packed, between an empty and a short one.
    writeFile(source + QStringLiteral("/a.db"), compressible(40 * Block + 123, 21), localTime(2022, 3, 1));
    writeFile(source + QStringLiteral("/b.jpg"), incompressible(20 * Block, 22), localTime(2022, 3, 2));
    writeFile(source + QStringLiteral("/c.txt"), QByteArray(), localTime(2022, 3, 3));
    writeFile(source + QStringLiteral("/d 学生.db"), compressible(5000, 23), localTime(2022, 3, 4));
    // The text part ends exactly on a block boundary, so the fourth block consists of random bytes
    // alone and is stored raw after three packed ones.
    writeFile(source + QStringLiteral("/e.db"), compressible(3 * Block, 24) + incompressible(Block, 25),
              localTime(2022, 3, 5));

    TQVBackupFile backup;
    backup.CompressionLevel = level;
    backup.MaxSize = maxSize;
    backup.BackupTitle = QStringLiteral("学校备份");
    backup.OnNeedDisk = [](quint16, bool& cont) { cont = true; };
    // Backup does not create the destination folder, so it has to exist beforehand.
    QVERIFY(QDir().mkpath(path(QStringLiteral("ours"))));
    QVERIFY(backup.Backup(source, path(QStringLiteral("ours/a.bak")), true));

    const auto manifest = readWithPython(path(QStringLiteral("ours/a.bak")), path(QStringLiteral("py")));
    QVERIFY(manifest);
    // The second writer gets the files in the order the first archive has them. The test thus does
    // not depend on the order of the directory listing, and a difference found below lies in the
    // format or the packing.
    QStringList files;
    for (const QJsonValue record : manifest->value("files").toArray())
        files << record.toObject().value("name").toString();
    QCOMPARE(files.size(), 5);
    QVERIFY(writeWithPython(path(QStringLiteral("one/a.bak")), zlibLevelOf(level), maxSize,
                            backup.BackupTitle, files));

    // Both archives have the same base name in different folders, so the names of their volumes
    // can be compared directly. Comparing the lists first makes sure that neither side has a
    // volume more.
    const QStringList volumes = namesIn(path(QStringLiteral("ours")));
    QCOMPARE(volumes, namesIn(path(QStringLiteral("one"))));
    QVERIFY(maxSize == 0 ? volumes.size() == 1 : volumes.size() > 2);
    for (const QString& volume : volumes)
        QVERIFY2(readFile(path(QStringLiteral("ours/")) + volume) ==
                     readFile(path(QStringLiteral("one/")) + volume),
                 qPrintable(volume));

    // Unpacked side by side, the blocks still come back in their order.
    TQVBackupFile restore;
    QVERIFY(restore.Restore(path(QStringLiteral("ours/a.bak")), path(QStringLiteral("back"))));
    for (const QString& file : files)
        QCOMPARE(readFile(path(QStringLiteral("back/")) + QFileInfo(file).fileName()), readFile(file));
}

// A stop with many blocks in flight ends both runs at the block it came at: no block is
// reported after it, nothing is reported as an error, and nothing is left behind.
void TestQVBackupFile::stoppedWithBlocksInFlight() {
    writeFile(path(QStringLiteral("src/a.db")), compressible(60 * Block, 31), localTime(2022, 3, 1));
    // Makes a progress handler that notes the reports carrying a file name and asks for a stop at
    // the given one. Reports without a file name are not about a block and are passed over. The
    // list is held by reference and must outlive the run.
    const auto stopAt = [](int block, QStringList& seen) {
        return [block, &seen](const QString& file, TPercentage, bool& cont) {
            if (file.isEmpty())
                return;
            seen << file;
            // The test is for equality, so the stop is asked for once. Had further reports come
            // after it, the list would grow beyond the limit and the size checks below would fail.
            if (seen.size() == block)
                cont = false;
        };
    };

    TQVBackupFile backup;
    recordErrors(backup);
    QStringList backedUp;
    backup.OnProgress = stopAt(20, backedUp);
    QVERIFY(!backup.Backup(path(QStringLiteral("src")), path(QStringLiteral("stopped.bak")), true));
    QCOMPARE(backedUp.size(), 20);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("stopped.bak"))));

    // The same object runs again with the same handler. Its list already holds 20 entries, so the
    // next report makes it 21 and the stop condition is not met again: this run goes through to
    // the end.
    QVERIFY(backup.Backup(path(QStringLiteral("src")), path(QStringLiteral("a.bak")), true));
    TQVBackupFile restore;
    recordErrors(restore);
    QStringList restored;
    restore.OnProgress = stopAt(20, restored);
    QVERIFY(!restore.Restore(path(QStringLiteral("a.bak")), path(QStringLiteral("dst"))));
    QCOMPARE(restored.size(), 20);
    QVERIFY(m_errors.isEmpty());
    // This holds both when the target folder was not created and when it was created and left
    // empty.
    QVERIFY(namesIn(path(QStringLiteral("dst"))).isEmpty());
}

void TestQVBackupFile::listing_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("sourceIsFolder");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QStringList>("expected");

    // Expected names stand in code unit order, the order that the sort in the test gives: "."
    // comes before capitals, and capitals before small letters. The file old.bak is an ordinary
    // source file here.
    const QStringList direct{QStringLiteral("src/.hidden.db"), QStringLiteral("src/A.DB"),
                             QStringLiteral("src/b.db"), QStringLiteral("src/c.txt"),
                             QStringLiteral("src/old.bak")};
    QTest::newRow("folder") << "src" << true << "out.bak" << direct;
    QTest::newRow("folder with separator") << "src/" << true << "out.bak" << direct;
    // Here old.bak is the destination itself, so it drops out of the listing although it exists
    // before the backup starts.
    QTest::newRow("destination inside the folder")
        << "src" << true << "src/old.bak"
        << QStringList{QStringLiteral("src/.hidden.db"), QStringLiteral("src/A.DB"),
                       QStringLiteral("src/b.db"), QStringLiteral("src/c.txt")};
    QTest::newRow("mask ignores case") << "src/*.db" << false << "out.bak"
                                       << QStringList{QStringLiteral("src/.hidden.db"),
                                                      QStringLiteral("src/A.DB"), QStringLiteral("src/b.db")};
    // A question mark stands for exactly one character, so .hidden.db is not matched, while A.DB
    // is, since case does not count.
    QTest::newRow("single-character mask")
        << "src/?.db" << false << "out.bak"
        << QStringList{QStringLiteral("src/A.DB"), QStringLiteral("src/b.db")};
    QTest::newRow("one file") << "src/c.txt" << false << "out.bak"
                              << QStringList{QStringLiteral("src/c.txt")};
    // The switch follows the mask after a space and makes the mask apply at every depth below the
    // folder. The row after this one makes sure that "/s" as part of a path is not taken for it.
    QTest::newRow("sub-folders") << "src/*.db /S" << false << "out.bak"
                                 << QStringList{QStringLiteral("src/.hidden.db"),
                                                QStringLiteral("src/A.DB"),
                                                QStringLiteral("src/b.db"),
                                                QStringLiteral("src/sub/d.db"),
                                                QStringLiteral("src/sub/deeper/E.Db"),
                                                QStringLiteral("src/sub/s/f.db")};
    QTest::newRow("\"/s\" inside a path is a folder")
        << "src/sub/s/*.db" << false << "out.bak" << QStringList{QStringLiteral("src/sub/s/f.db")};
}

void TestQVBackupFile::listing() {
    QFETCH(QString, entry);
    QFETCH(bool, sourceIsFolder);
    QFETCH(QString, destination);
    QFETCH(QStringList, expected);
    for (const char* name : {"src/A.DB", "src/b.db", "src/c.txt", "src/.hidden.db", "src/old.bak",
                             "src/sub/d.db", "src/sub/deeper/E.Db", "src/sub/s/f.db"})
        writeFile(path(QString::fromLatin1(name)), name, localTime(2020, 1, 1));

    TQVBackupFile backup;
    QVERIFY(backup.Backup(path(entry), path(destination), sourceIsFolder));
    const auto manifest = readWithPython(path(destination), path(QStringLiteral("py")));
    QVERIFY(manifest);
    QStringList names;
    // Stored names are absolute; the temporary folder is taken off so that they can be compared
    // with the table.
    for (const QJsonValue record : manifest->value("files").toArray())
        names << QDir(m_dir->path()).relativeFilePath(record.toObject().value("name").toString());
    names.sort();
    QCOMPARE(names, expected);
}

// A file that disappears after the listing gets no record, and the header counts only the
// files stored, so that the archive restores as a whole one.
void TestQVBackupFile::vanishedFileIsLeftOut() {
    writeFile(path(QStringLiteral("src/keep.db")), "keep", localTime(2020, 1, 1));
    writeFile(path(QStringLiteral("src/gone.db")), "gone", localTime(2020, 1, 1));
    TQVBackupFile backup;
    backup.OnProgress = [&](const QString& file, TPercentage percent, bool&) {
        // The report with no file name and 0 percent comes when the listing is done and no file
        // has been read yet. Removing the file at this moment gives a listed file that cannot be
        // opened any more.
        if (file.isEmpty() && percent == 0)
            QFile::remove(path(QStringLiteral("src/gone.db")));
    };
    // The title comes before the count in the header and has a variable length. With one set, the
    // checks below show that the count is right and that the title is undamaged as well.
    backup.BackupTitle = QStringLiteral("学校");
    QVERIFY(backup.Backup(path(QStringLiteral("src")), path(QStringLiteral("a.bak")), true));
    const auto manifest = readWithPython(path(QStringLiteral("a.bak")), path(QStringLiteral("py")));
    QVERIFY(manifest);
    QCOMPARE(manifest->value("title").toString(), QStringLiteral("学校"));
    QCOMPARE(manifest->value("count").toInt(), 1);
    QCOMPARE(manifest->value("files").toArray().size(), 1);
    QCOMPARE(manifest->value("files").toArray().at(0).toObject().value("name").toString(),
             path(QStringLiteral("src/keep.db")));

    TQVBackupFile restore;
    // Restoring the archive with an error recorder confirms that the header's count agrees with
    // the records, because Restore reports a mismatch as damage.
    recordErrors(restore);
    QVERIFY(restore.Restore(path(QStringLiteral("a.bak")), path(QStringLiteral("dst"))));
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(namesIn(path(QStringLiteral("dst"))), QStringList{QStringLiteral("keep.db")});
}

void TestQVBackupFile::restoreModes_data() {
    QTest::addColumn<TRestoreMode>("mode");
    QTest::addColumn<QDateTime>("stored");
    QTest::addColumn<QDateTime>("target"); // invalid: no target file
    QTest::addColumn<bool>("written");

    const QDateTime stored = localTime(2023, 3, 4);
    const QDateTime none;
    const QDateTime older = stored.addDays(-1);
    const QDateTime newer = stored.addDays(1);
    // One row of the truth table: whether the mode writes the file when the target is missing,
    // older, of the same time or newer than the stored one. The loop turns each such row into four
    // test rows.
    struct Row {
        const char* name;
        TRestoreMode mode;
        bool missing, whenOlder, whenSame, whenNewer;
    };
    for (const Row& row : {Row{"all", rmAll, true, true, true, true},
                           Row{"no overwrite", rmNoOverwrite, true, false, false, false},
                           Row{"newer", rmNewer, true, true, false, false},
                           Row{"existing", rmExisting, false, true, true, true},
                           Row{"existing newer", rmExistingNewer, false, true, false, false}}) {
        QTest::addRow("%s, no target", row.name) << row.mode << stored << none << row.missing;
        QTest::addRow("%s, older target", row.name) << row.mode << stored << older << row.whenOlder;
        QTest::addRow("%s, same time", row.name) << row.mode << stored << stored << row.whenSame;
        QTest::addRow("%s, newer target", row.name) << row.mode << stored << newer << row.whenNewer;
    }
    // Dates from 2044 on set the packed form's top bit; they still order after earlier ones.
    QTest::newRow("newer, stored after 2044")
        << rmNewer << localTime(2045, 6, 1) << localTime(2043, 6, 1) << true;
    QTest::newRow("existing newer, target after 2044")
        << rmExistingNewer << localTime(2043, 6, 1) << localTime(2045, 6, 1) << false;
}

void TestQVBackupFile::restoreModes() {
    QFETCH(TRestoreMode, mode);
    QFETCH(QDateTime, stored);
    QFETCH(QDateTime, target);
    QFETCH(bool, written);
    writeFile(path(QStringLiteral("src/成绩.db")), "archived", stored);
    TQVBackupFile backup;
    QVERIFY(backup.Backup(path(QStringLiteral("src")), path(QStringLiteral("a.bak")), true));
    const QString targetFile = path(QStringLiteral("dst/成绩.db"));
    // The folder is created in either case, so a row without a target file tests a missing file
    // and not a missing folder.
    QDir().mkpath(path(QStringLiteral("dst")));
    if (target.isValid())
        writeFile(targetFile, "on disk", target);

    TQVBackupFile restore;
    restore.RestoreMode = mode;
    // Restore returns true also when the mode skips the file: leaving a file alone is not a
    // failure.
    QVERIFY(restore.Restore(path(QStringLiteral("a.bak")), path(QStringLiteral("dst"))));
    if (written) {
        QCOMPARE(readFile(targetFile), QByteArray("archived"));
        QCOMPARE(QFileInfo(targetFile).lastModified(), stored);
    } else if (target.isValid()) {
        QCOMPARE(readFile(targetFile), QByteArray("on disk"));
        QCOMPARE(QFileInfo(targetFile).lastModified(), target);
    } else {
        QVERIFY(!QFileInfo::exists(targetFile));
    }
    // One file if it was written or was there before, otherwise none; anything beyond that would
    // be a leftover of the restore.
    QCOMPARE(namesIn(path(QStringLiteral("dst"))).size(), written || target.isValid() ? 1 : 0);
}

// The event sees every file but the list, with its date, and may redirect or refuse it.
void TestQVBackupFile::restoreFileEvent() {
    const QDateTime date = localTime(2022, 2, 2, 2, 2, 2);
    writeFile(path(QStringLiteral("src/a.db")), "a", date);
    writeFile(path(QStringLiteral("src/b.db")), "b", date);
    TQVBackupFile backup;
    backup.SaveFileID = true;
    QVERIFY(backup.Backup(path(QStringLiteral("src")), path(QStringLiteral("x.bak")), true));

    TQVBackupFile restore;
    QStringList seen;
    // The file name and the flag are passed by reference, and Restore acts on what the handler
    // leaves in them. The flag arrives as true, so a handler that does nothing lets the file be
    // restored.
    restore.OnRestoreFile = [&](QString& file, qint32 fa, bool& doRestore) {
        seen << QFileInfo(file).fileName();
        QCOMPARE(quint32(fa), dosOf(date));
        QVERIFY(doRestore);
        if (file.endsWith(QLatin1String("a.db")))
            file = path(QStringLiteral("elsewhere/renamed.db"));
        else
            doRestore = false;
    };
    QStringList finished;
    // Called once a file's data is complete, with the name the first handler chose and with the
    // stream still open. The refused file must not show up here.
    restore.OnFileRestored = [&](const QString& file, QFileDevice& stream) {
        finished << file;
        QVERIFY(stream.isOpen());
    };
    QVERIFY(restore.Restore(path(QStringLiteral("x.bak")), path(QStringLiteral("dst"))));
    QCOMPARE(seen, (QStringList{QStringLiteral("a.db"), QStringLiteral("b.db")}));
    // The folder elsewhere was not created by the test, so the restore has to make the folders of
    // a redirected file itself.
    QCOMPARE(finished, QStringList{path(QStringLiteral("elsewhere/renamed.db"))});
    QCOMPARE(readFile(path(QStringLiteral("elsewhere/renamed.db"))), QByteArray("a"));
    QVERIFY(namesIn(path(QStringLiteral("dst"))).isEmpty());
}

void TestQVBackupFile::restoreToStoredPaths() {
    writeFile(path(QStringLiteral("库/学生.db")), "students", localTime(2021, 1, 1));
    writeFile(path(QStringLiteral("库/Photo.JPG")), incompressible(20000, 4), localTime(2021, 1, 1));
    TQVBackupFile backup;
    QVERIFY(backup.Backup(path(QStringLiteral("库")), path(QStringLiteral("k.bak")), true));
    // Removing the whole folder means that the files found afterwards come from the archive, and
    // that Restore must create the stored folder again.
    QVERIFY(QDir(path(QStringLiteral("库"))).removeRecursively());

    TQVBackupFile restore;
    // Without a destination folder, the files go back to the full paths stored in their records.
    QVERIFY(restore.Restore(path(QStringLiteral("k.bak")), QString()));
    QCOMPARE(readFile(path(QStringLiteral("库/学生.db"))), QByteArray("students"));
    QCOMPARE(readFile(path(QStringLiteral("库/Photo.JPG"))), incompressible(20000, 4));
}

// The first archive the program wrote (tests/data/backup/school.bak, made from the folder
// 学校 with the title "学校备份") restores to the files kept beside it and their dates, in this
// program and in the second reader alike: a change to the format that leaves earlier backups
// unreadable fails here.
void TestQVBackupFile::goldenArchive() {
    const QString archive = TestDataPath(QStringLiteral("backup/school.bak"));
    const QString expected = TestDataPath(QStringLiteral("backup/school/"));
    // The entries stand in the order of the records in the archive, since the loop at the end
    // matches them by index. Their seconds are even, as the packed time needs.
    const QList<QPair<QString, QDateTime>> files = {
        {QStringLiteral("学生档案.db"), localTime(2024, 9, 1, 8, 30, 0)},
        {QStringLiteral("照片.JPG"), localTime(2023, 12, 31, 23, 59, 58)},
        {QStringLiteral("空.txt"), localTime(2000, 1, 1, 0, 0, 0)}};

    TQVBackupFile restore;
    recordErrors(restore);
    QVERIFY(restore.Restore(archive, path(QStringLiteral("out"))));
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files).size(), files.size());
    for (const auto& [name, modified] : files) {
        // The reference file must exist before the contents are compared, so that an incomplete
        // set of test data is reported by the name of the file.
        QVERIFY2(QFileInfo::exists(expected + name), qPrintable(name));
        QCOMPARE(readFile(path(QStringLiteral("out/")) + name), readFile(expected + name));
        QCOMPARE(QFileInfo(path(QStringLiteral("out/")) + name).lastModified(), modified);
    }

    const auto manifest = readWithPython(archive, path(QStringLiteral("py")));
    QVERIFY(manifest);
    QCOMPARE(manifest->value("title").toString(), QStringLiteral("学校备份"));
    const QJsonArray records = manifest->value("files").toArray();
    QCOMPARE(records.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        const QJsonObject record = records.at(i).toObject();
        // Only the end of the stored path is checked, because the part before it belongs to the
        // place where the archive was made.
        QVERIFY(record.value("name").toString().endsWith(QStringLiteral("/学校/") + files[i].first));
        QCOMPARE(quint32(record.value("date").toInteger()), dosOf(files[i].second));
        QCOMPARE(readFile(path(QStringLiteral("py/")) + files[i].first), readFile(expected + files[i].first));
    }
}

// An archive that is not there is no error to report: the restore just does not happen.
void TestQVBackupFile::missingArchive() {
    TQVBackupFile restore;
    recordErrors(restore);
    bool asked = false;
    // The assignment is also the return value: the handler notes that it was called and answers
    // with consent. The check below demands that no message came at all.
    restore.OnMessage = [&](TBackupMessageKind, const QString&) { return asked = true; };
    QVERIFY(!restore.Restore(path(QStringLiteral("none.bak")), path(QStringLiteral("dst"))));
    QVERIFY(m_errors.isEmpty());
    QVERIFY(!asked);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("dst"))));
}

void TestQVBackupFile::makeSourceAndTarget() {
    // The tests depend on these sizes. The first file is one block; the middle one has 33,268
    // bytes and so three blocks; the last is random and makes two raw blocks. The leading digits
    // give the files a clear order, and the damage cases address the middle one as record 1.
    writeFile(path(QStringLiteral("src/1-首.db")), compressible(3000, 11), localTime(2024, 5, 1));
    writeFile(path(QStringLiteral("src/2-中.db")), compressible(2 * Block + 500, 12), localTime(2024, 5, 1));
    writeFile(path(QStringLiteral("src/3-尾.db")), incompressible(30000, 13), localTime(2024, 5, 1));
    // Three older copies would be overwritten by a successful restore, and the fourth file is not
    // in the archive at all. A snapshot of this folder thus shows both an early overwrite and a
    // stray deletion.
    for (const char* name : {"1-首.db", "2-中.db", "3-尾.db", "其他.txt"})
        writeFile(path(QStringLiteral("dst/")) + QString::fromUtf8(name), "older", localTime(2020, 1, 1));
}

void TestQVBackupFile::damagedArchive_data() {
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<qint64>("maxSize");
    // Failures reach the caller in two ways: as an exception thrown out of Restore, or as a text
    // passed to OnError with a return value of false. The two columns hold the text expected on
    // each way.
    QTest::addColumn<QString>("exception");
    QTest::addColumn<QString>("error");

    QTest::newRow("section marker") << Damage::SectionMarker << qint64(0) << "无效的备份文件"
                                    << "";
    QTest::newRow("stream check value") << Damage::StreamTrailer << qint64(0) << ""
                                        << "压缩错误";
    QTest::newRow("stream header") << Damage::StreamHeader << qint64(0) << ""
                                   << "压缩错误";
    QTest::newRow("block larger than a block") << Damage::OversizeBlock << qint64(0) << ""
                                               << "压缩错误";
    QTest::newRow("cut inside a block") << Damage::TruncatedInBlock << qint64(0) << "不能读备份的文件"
                                        << "";
    QTest::newRow("cut before the end mark") << Damage::TruncatedBeforeEnd << qint64(0) << "不能读备份的文件"
                                             << "";
    QTest::newRow("cut inside the header") << Damage::TruncatedHeader << qint64(0) << "不能读备份的文件"
                                           << "";
    QTest::newRow("cut volume") << Damage::TruncatedBeforeEnd << qint64(30000) << "不能读备份的文件"
                                << "";
    QTest::newRow("missing volume") << Damage::MissingVolume << qint64(30000) << ""
                                    << "";
    // The damaged block comes first, so it is what the restore reports, though the cut after
    // it is read before the block is unpacked.
    QTest::newRow("bad block, then cut in the same file") << Damage::StreamTrailerThenCut << qint64(0) << ""
                                                          << "压缩错误";
}

// Damage to the second or a later file: the first is already read, and still nothing in the
// target folder changes.
void TestQVBackupFile::damagedArchive() {
    QFETCH(Damage, damage);
    QFETCH(qint64, maxSize);
    QFETCH(QString, exception);
    QFETCH(QString, error);
    makeSourceAndTarget();
    const QString archive = path(QStringLiteral("a.bak"));
    TQVBackupFile backup;
    backup.MaxSize = maxSize;
    QVERIFY(backup.Backup(path(QStringLiteral("src")), archive, true));
    const auto manifest = readWithPython(archive, path(QStringLiteral("py")));
    QVERIFY(manifest);
    const QJsonArray volumes = manifest->value("volumes").toArray();
    // The first block of the second file. Being the first in its section, it has the section
    // marker in the four bytes right before its size field, which the marker case relies on.
    const QJsonObject block =
        manifest->value("files").toArray().at(1).toObject().value("blocks").toArray().at(0).toObject();
    const QString volume = volumes.at(block.value("volume").toInt()).toString();
    const qint64 offset = block.value("offset").toInteger();
    // The block must be a zlib stream, as the cases below aim at the header and the check value of
    // such a stream.
    QVERIFY(block.value("size").toInt() > 0);

    switch (damage) {
    case Damage::SectionMarker:
        flipByte(volume, offset - 4);
        break;
    case Damage::StreamTrailer:
        // From the size field, 4 + size - 1 leads to the last byte of the stream, part of the
        // Adler-32 check value. The data still unpacks, and only the comparison of the check value
        // can notice the damage.
        flipByte(volume, offset + 4 + block.value("size").toInt() - 1);
        break;
    case Damage::StreamHeader:
        flipByte(volume, offset + 4);
        break;
    case Damage::OversizeBlock:
        // Writes 16,385 into the size field, one more than a block may have, and leaves the stream
        // itself as it was.
        patch(volume, offset, int32(Block + 1));
        break;
    case Damage::TruncatedInBlock:
        // Leaves the size field and the first six bytes of the stream.
        QVERIFY(QFile::resize(volume, offset + 10));
        break;
    case Damage::TruncatedBeforeEnd: {
        QVERIFY(maxSize > 0 ? volumes.size() >= 2 : volumes.size() == 1);
        const QString last = volumes.last().toString();
        // Cuts off the four-byte end mark only: all file data is still there, and the archive is
        // refused all the same.
        QVERIFY(QFile::resize(last, QFileInfo(last).size() - 4));
        break;
    }
    case Damage::TruncatedHeader:
        // Six bytes are the title length and half of the total.
        QVERIFY(QFile::resize(archive, 6));
        break;
    case Damage::MissingVolume:
        QVERIFY(QFile::remove(volumes.last().toString()));
        break;
    case Damage::StreamTrailerThenCut: {
        const QJsonArray blocks =
            manifest->value("files").toArray().at(1).toObject().value("blocks").toArray();
        QCOMPARE(blocks.size(), 3);
        // The first of the three blocks gets a wrong check value, and the archive is then cut six
        // bytes into the stream of the third. Reading runs ahead of unpacking, so the cut is met
        // first, yet the error of the first block must win.
        flipByte(volume, offset + 4 + block.value("size").toInt() - 1);
        QVERIFY(QFile::resize(volume, blocks.at(2).toObject().value("offset").toInteger() + 10));
        break;
    }
    }

    const auto before = snapshot(path(QStringLiteral("dst")));
    TQVBackupFile restore;
    recordErrors(restore);
    QString thrown;
    // Starts as true and keeps that value when Restore throws. The check after the call therefore
    // accepts either a return value of false or an exception, but not a run that claims success.
    bool restored = true;
    try {
        restored = restore.Restore(archive, path(QStringLiteral("dst")));
    } catch (const Exception& e) {
        thrown = e.message();
    }
    QCOMPARE(thrown, exception);
    QVERIFY(!restored || !thrown.isEmpty());
    QCOMPARE(m_errors.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) {
        QCOMPARE(m_errors.at(0).second, error);
        // The damage is the archive's, not the disk's.
        QVERIFY(restore.ArchiveAtFault());
    }
    // Covers contents, times and stray files together. The first file was read without trouble, so
    // its older copy staying in place shows that files are not replaced one at a time as they are
    // read.
    QCOMPARE(snapshot(path(QStringLiteral("dst"))), before);
}

void TestQVBackupFile::damagedHeader_data() {
    // The bytes written from the file count's place on (title empty: offset 8).
    QTest::addColumn<QByteArray>("bytes");

    // The first two rows write eight bytes, covering the count and the name length of the first
    // record; the other two change the count alone, which is really 3.
    QTest::newRow("count and first name length overwritten") << int32(0x5A5A5A5A) + int32(0);
    QTest::newRow("count overwritten with ones") << int32(-1) + int32(0);
    QTest::newRow("count one too many") << int32(4);
    QTest::newRow("count one too few") << int32(2);
}

// A header whose count disagrees with the records is a damaged archive: the restore reports
// it and changes nothing, also when every record it finds reads well.
void TestQVBackupFile::damagedHeader() {
    QFETCH(QByteArray, bytes);
    makeSourceAndTarget();
    const QString archive = path(QStringLiteral("a.bak"));
    TQVBackupFile backup;
    QVERIFY(backup.Backup(path(QStringLiteral("src")), archive, true));
    // Confirms that offset 8 really holds the count, after the title length and the total, before
    // the patch overwrites it.
    QCOMPARE(int32At(readFile(archive), 8), 3);
    patch(archive, 8, bytes);

    const auto before = snapshot(path(QStringLiteral("dst")));
    TQVBackupFile restore;
    recordErrors(restore);
    QVERIFY(!restore.Restore(archive, path(QStringLiteral("dst"))));
    // Here the damage arrives through OnError with code 5, while damagedArchive expects the same
    // text as an exception for a broken section marker.
    QCOMPARE(m_errors, (QList<QPair<int, QString>>{{5, QStringLiteral("无效的备份文件")}}));
    QCOMPARE(snapshot(path(QStringLiteral("dst"))), before);
}

void TestQVBackupFile::volumeNamesNoNextOne_data() {
    // The column volume is a zero-based index into the manifest's list, while digits hold the
    // one-based number as it stands in the record. So volume 1 with the digits 002 is the second
    // volume naming itself.
    QTest::addColumn<int>("volume");
    QTest::addColumn<QByteArray>("digits");

    QTest::newRow("first names itself") << 0 << QByteArray("001");
    QTest::newRow("second names itself") << 1 << QByteArray("002");
    QTest::newRow("second names the first") << 1 << QByteArray("001");
    QTest::newRow("third names the second") << 2 << QByteArray("002");
    QTest::newRow("second skips one") << 1 << QByteArray("004");
}

// A continuation record that names any volume but the next is refused as damage at once, not
// asked for again and again.
void TestQVBackupFile::volumeNamesNoNextOne() {
    QFETCH(int, volume);
    QFETCH(QByteArray, digits);
    makeSourceAndTarget();
    const QString archive = path(QStringLiteral("a.bak"));
    TQVBackupFile backup;
    backup.MaxSize = 20000;
    QVERIFY(backup.Backup(path(QStringLiteral("src")), archive, true));
    const auto manifest = readWithPython(archive, path(QStringLiteral("py")));
    QVERIFY(manifest);
    const QJsonArray volumes = manifest->value("volumes").toArray();
    // The table damages volumes up to index 2. With more than three volumes, none of these is the
    // last one, so each ends with a continuation record that can be changed.
    QVERIFY(volumes.size() > 3);
    // A volume ends with its continuation record, whose last three bytes are the digits.
    const QString damaged = volumes.at(volume).toString();
    // The record's name is NEXT:DISK followed by three digits, the last twelve bytes of the
    // volume. The check makes sure that the patch hits the digits and nothing else.
    QCOMPARE(readFile(damaged).right(12).left(9), QByteArray("NEXT:DISK"));
    patch(damaged, QFileInfo(damaged).size() - 3, digits);

    const auto before = snapshot(path(QStringLiteral("dst")));
    TQVBackupFile restore;
    recordErrors(restore);
    QList<quint16> disks;
    restore.OnNeedDisk = [&](quint16 disk, bool& cont) {
        disks << disk;
        // Enough for every volume; more asks mean the same ones come round again.
        cont = disks.size() <= volumes.size();
    };
    QString thrown;
    try {
        restore.Restore(archive, path(QStringLiteral("dst")));
    } catch (const Exception& e) {
        thrown = e.message();
    }
    QCOMPARE(thrown, QStringLiteral("无效的备份文件"));
    QList<quint16> expected;
    // To get to the damaged volume, the restore asks for the volumes from 2 up to that one. With
    // the third damaged the list is 2, 3; with the first damaged it is empty. A further entry
    // would mean that the wrong number was followed.
    for (int disk = 2; disk <= volume + 1; ++disk)
        expected << quint16(disk);
    QCOMPARE(disks, expected);
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(snapshot(path(QStringLiteral("dst"))), before);
}

void TestQVBackupFile::refusedNames_data() {
    QTest::addColumn<QString>("name");
    // Selects where Restore writes: false gives it the target folder, so just the last part of the
    // stored name counts; true gives none, so the full stored path is used.
    QTest::addColumn<bool>("storedPaths");

    QTest::newRow("parent") << ".." << false;
    QTest::newRow("current") << "." << false;
    QTest::newRow("folder part only") << "db/" << false;
    // The last part is taken after a backslash as well, so this name comes down to "..".
    QTest::newRow("parent after backslash") << "c:\\db\\.." << false;
    QTest::newRow("stored path leaving its folder") << "dst/../escaped.db" << true;
    QTest::newRow("stored path not absolute") << "c:\\db\\a.db" << true;
}

// A name that is no file name stops the restore as a file that cannot be written; the file
// restored before it does not reach the target.
void TestQVBackupFile::refusedNames() {
    QFETCH(QString, name);
    QFETCH(bool, storedPaths);
    const QString target = path(QStringLiteral("dst"));
    writeFile(target + QStringLiteral("/good.db"), "older", localTime(2020, 1, 1));
    // Just the row that leaves its folder needs a real absolute path. It is joined without
    // cleaning, so the ".." is still in the stored name and would lead to escaped.db beside dst.
    const QString bad = storedPaths && name.startsWith(QLatin1String("dst/")) ? path(name) : name;
    ArchiveBuilder builder;
    // The good record carries the full path of the file in dst, so it aims at the same file
    // whether Restore uses the target folder or the stored paths. It comes first, so it has been
    // read when the bad name is met.
    builder.file(target + QStringLiteral("/good.db"), "newer", dosOf(localTime(2024, 1, 1)))
        .file(bad, "bad", dosOf(localTime(2024, 1, 1)));
    writeFile(path(QStringLiteral("crafted.bak")), builder.bytes(), localTime(2024, 1, 1));

    const auto before = snapshot(m_dir->path() + QStringLiteral("/dst"));
    TQVBackupFile restore;
    recordErrors(restore);
    QVERIFY(!restore.Restore(path(QStringLiteral("crafted.bak")), storedPaths ? QString() : target));
    QCOMPARE(m_errors, (QList<QPair<int, QString>>{{5, QStringLiteral("无效的备份文件")}}));
    QCOMPARE(snapshot(target), before);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("escaped.db"))));
}

void TestQVBackupFile::backupStopped_data() {
    QTest::addColumn<bool>("atVolumePrompt");
    QTest::newRow("stopped from the progress event") << false;
    QTest::newRow("volume prompt cancelled") << true;
}

// A stopped backup reports nothing and leaves the archive of the same name as it was.
void TestQVBackupFile::backupStopped() {
    QFETCH(bool, atVolumePrompt);
    makeSourceAndTarget();
    // Stands in for an earlier archive of the same name. The snapshot comparison at the end shows
    // that it was not replaced and that no volume or temporary file was left beside it.
    writeFile(path(QStringLiteral("out/a.bak")), "the previous archive", localTime(2020, 1, 1));
    const auto before = snapshot(path(QStringLiteral("out")));

    TQVBackupFile backup;
    recordErrors(backup);
    // The random third file alone fills more than this limit together with its record, so the
    // backup is bound to ask for a second volume.
    backup.MaxSize = 30000;
    int lastPercent = -1;
    backup.OnProgress = [&](const QString& file, TPercentage percent, bool& cont) {
        lastPercent = percent;
        if (!atVolumePrompt && !file.isEmpty())
            cont = false;
    };
    // No OnNeedDisk handler is set, so the request for the next volume comes as a message. The
    // handler refuses exactly this prompt, the one for disk 2, and agrees to others.
    backup.OnMessage = [&](TBackupMessageKind kind, const QString& text) {
        return !(kind == TBackupMessageKind::Information &&
                 text == QStringLiteral("请插入一个空白的磁盘2并且按《确定》按钮继续。"));
    };
    QVERIFY(!backup.Backup(path(QStringLiteral("src")), path(QStringLiteral("out/a.bak")), true));
    QVERIFY(m_errors.isEmpty());
    // The progress ends with 100 even though the run was stopped, so a progress display is brought
    // to its end in this case too.
    QCOMPARE(lastPercent, 100);
    QCOMPARE(snapshot(path(QStringLiteral("out"))), before);
}

void TestQVBackupFile::restoreStopped_data() {
    QTest::addColumn<bool>("atVolumePrompt");
    QTest::newRow("stopped from the progress event") << false;
    QTest::newRow("volume prompt cancelled") << true;
}

void TestQVBackupFile::restoreStopped() {
    QFETCH(bool, atVolumePrompt);
    makeSourceAndTarget();
    TQVBackupFile backup;
    backup.MaxSize = 30000;
    QVERIFY(backup.Backup(path(QStringLiteral("src")), path(QStringLiteral("a.bak")), true));

    const auto before = snapshot(path(QStringLiteral("dst")));
    TQVBackupFile restore;
    recordErrors(restore);
    int blocksWritten = 0;
    restore.OnProgress = [&](const QString& file, TPercentage, bool& cont) {
        // The counter goes up in both rows, but only the progress row stops, at the third block.
        // That is still in the first volume, so no volume has been asked for by then and the
        // expected list of disks is empty.
        if (!file.isEmpty() && ++blocksWritten == 3 && !atVolumePrompt)
            cont = false;
    };
    QList<quint16> disks;
    restore.OnNeedDisk = [&](quint16 disk, bool& cont) {
        disks << disk;
        cont = !atVolumePrompt;
    };
    QVERIFY(!restore.Restore(path(QStringLiteral("a.bak")), path(QStringLiteral("dst"))));
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(disks, atVolumePrompt ? QList<quint16>{2} : QList<quint16>{});
    QCOMPARE(snapshot(path(QStringLiteral("dst"))), before);
}

void TestQVBackupFile::backupErrors_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // Named with the system's reason (the destination's path stands for %1).
    QTest::newRow("destination folder missing")
        << "a.db"
        << "missing/a.bak" << 4 << "不能写备份的文件：不能写入 %1：文件或文件夹不存在";
}

void TestQVBackupFile::backupErrors() {
    QFETCH(QString, fileName);
    QFETCH(QString, destination);
    QFETCH(int, code);
    QFETCH(QString, text);
    writeFile(path(QStringLiteral("src/")) + fileName, "data", localTime(2020, 1, 1));
    TQVBackupFile backup;
    recordErrors(backup);
    QVERIFY(!backup.Backup(path(QStringLiteral("src")), path(destination), true));
    QCOMPARE(m_errors, (QList<QPair<int, QString>>{{code, text.arg(path(destination))}}));
    // Only the source folder is there afterwards: the missing destination folder was not created,
    // and no partly written archive is lying about.
    QCOMPARE(namesIn(m_dir->path()), QStringList{QStringLiteral("src")});
}

// A disk that refuses a write (here a file may not grow past 40,000 bytes): the run fails naming
// the file it could not write and the system's reason, which is no fault of the archive, and
// leaves the place it writes as it was; with room the same run goes through.
void TestQVBackupFile::refusedWrite_data() {
    QTest::addColumn<bool>("backup"); // else the restore
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // %1: the file refused
    QTest::newRow("the archive") << true << 4 << "不能写备份的文件：不能写入 %1：文件超过了系统允许的大小";
    QTest::newRow("a restored file") << false << 8
                                     << "不能写恢复的文件：不能写入 %1：文件超过了系统允许的大小";
}

void TestQVBackupFile::refusedWrite() {
    QFETCH(bool, backup);
    QFETCH(int, code);
    QFETCH(QString, text);
    // Random bytes do not pack, so both the archive and the restored file need more than the
    // 40,000 bytes allowed.
    writeFile(path(QStringLiteral("src/a.db")), incompressible(100000, 7), localTime(2020, 1, 1));
    const QString archive = path(QStringLiteral("a.bak"));
    const QString target = path(QStringLiteral("dst"));
    QDir().mkpath(target);
    // The archive for the restore row is made before the limit applies, by a separate object whose
    // errors are not recorded.
    if (!backup)
        QVERIFY(TQVBackupFile().Backup(path(QStringLiteral("src")), archive, true));
    // One complete run on a new object, returning whether it succeeded and whether it blames the
    // archive. It is used twice, with the limit and without, so that the limit is the only
    // difference between the runs.
    const auto run = [&] {
        TQVBackupFile file;
        recordErrors(file);
        const bool done =
            backup ? file.Backup(path(QStringLiteral("src")), archive, true) : file.Restore(archive, target);
        return std::pair{done, file.ArchiveAtFault()};
    };
    // What the run writes into, seen from inside (a folder's own time moves with what is staged).
    const QString watched = backup ? m_dir->path() : target;
    const auto before = snapshot(watched);
    std::pair<bool, bool> refused;
    {
        // The limit lasts as long as this object. The braces end it before the checks and the
        // second run, which needs to write the whole file.
        const FileSizeLimit noRoom(40000);
        refused = run();
    }
    QVERIFY(!refused.first);
    QVERIFY(!refused.second);
    // The message names the final file the user knows, not a temporary one used along the way.
    QCOMPARE(m_errors, (QList<QPair<int, QString>>{{code, text.arg(backup ? archive : target + "/a.db")}}));
    QCOMPARE(snapshot(watched), before);

    m_errors.clear();
    QVERIFY(run().first);
    QCOMPARE(m_errors, (QList<QPair<int, QString>>{}));
    QCOMPARE(readFile(backup ? archive : target + "/a.db").isEmpty(), false);
}

// Past 21 MB, bytes times 100 no longer fit 32 bits: the percentages must still climb from 0
// to 100 in both directions.
void TestQVBackupFile::progressStaysInRange() {
    // The file has 31,457,280 bytes; times 100 that is 3,145,728,000, above the 2,147,483,647 a
    // signed 32-bit number can hold. It would wrap to a negative value and give percentages below
    // 0.
    writeFile(path(QStringLiteral("src/big.db")), QByteArray(30 * 1024 * 1024, 'x'), localTime(2020, 1, 1));
    QList<int> percents;
    const auto record = [&](const QString&, TPercentage percent, bool&) { percents << percent; };

    TQVBackupFile backup;
    backup.OnProgress = record;
    QVERIFY(backup.Backup(path(QStringLiteral("src")), path(QStringLiteral("big.bak")), true));
    QList<int> sorted = percents;
    std::sort(sorted.begin(), sorted.end());
    // A list that equals its sorted copy does not go down anywhere; repeated values are allowed,
    // since many blocks share one percentage.
    QCOMPARE(percents, sorted);
    QCOMPARE(percents.first(), 0);
    QCOMPARE(percents.last(), 100);
    // A value from the middle rules out a progress that merely jumps from 0 to 100. At 1,920
    // blocks, one block is far less than one percent.
    QVERIFY(percents.contains(50));

    percents.clear();
    TQVBackupFile restore;
    restore.OnProgress = record;
    QVERIFY(restore.Restore(path(QStringLiteral("big.bak")), path(QStringLiteral("out"))));
    sorted = percents;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(percents, sorted);
    QVERIFY(percents.first() >= 0);
    QCOMPARE(percents.last(), 100);
    QVERIFY(percents.contains(50));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the code that moc
// generates for it has to be included here, after the class.
QV_TEST_GUILESS_MAIN(TestQVBackupFile)
#include "tst_qvbackupfile.moc"
