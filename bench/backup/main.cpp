// Backs up a generated database folder of 200 MB at the default compression level and restores
// it, and runs gzip -6 and gunzip over the same files in the same run. Prints
//   backup_ratio: N    our backup throughput over gzip -6's
//   restore_ratio: N   our restore throughput over gunzip's
// and, where pigz is installed, the same against pigz -6 and pigz -d on every core:
//   backup_ratio_pigz: N
//   restore_ratio_pigz: N
// Each side is timed twice and its better time kept, so that a stray pause of the machine
// does not decide the figure.
#include "archive/QVbackupUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qint64 MB = 1024 * 1024;
constexpr int PageSize = 4096;
// Both sides of a ratio go through bestOf with this same count, so changing it keeps the
// comparison even and only lengthens the run.
constexpr int Rounds = 2;

QByteArray randomBytes(qsizetype size, QRandomGenerator& random) {
    QByteArray bytes(size, Qt::Uninitialized);
    // fillRange counts 32-bit words rather than bytes, hence the division: a page of 4096 bytes
    // takes 1024 words. The buffer starts uninitialized because zeroing it first would be wasted
    // work.
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Each arg() call fills the lowest-numbered marker still left, so the calls must stay in the order
// of the markers; none of the values put in contains a percent sign that could pass for one. The
// row number is padded to six digits, so row 42 starts with S2023000042. The upper bound of
// bounded() is excluded: months run from 1 to 12 and days from 1 to 28, which exist in every
// month.
QByteArray textRow(int n, QRandomGenerator& random) {
    static const QStringList names{QStringLiteral("张伟"), QStringLiteral("王芳"), QStringLiteral("李娜"),
                                   QStringLiteral("刘洋"), QStringLiteral("陈静"), QStringLiteral("杨磊")};
    return QStringLiteral("S2023%1|%2%3|%4|2008-%5-%6|高一(%7)班|%8.%9|北京市海淀区学院路%10号|")
        .arg(n, 6, 10, QLatin1Char('0'))
        .arg(names.at(random.bounded(names.size())))
        .arg(random.bounded(1000))
        .arg(random.bounded(2) ? QStringLiteral("男") : QStringLiteral("女"))
        .arg(random.bounded(1, 13), 2, 10, QLatin1Char('0'))
        .arg(random.bounded(1, 29), 2, 10, QLatin1Char('0'))
        .arg(random.bounded(1, 12))
        .arg(random.bounded(40, 100))
        .arg(random.bounded(10))
        .arg(random.bounded(1, 300))
        .toUtf8();
}

// Pages as a database file holds them: table pages of rows with free room at their end,
// index pages of sorted keys, empty pages, and pages of stored pictures.
QByteArray databaseFile(qint64 size, QRandomGenerator& random) {
    QByteArray file;
    file.reserve(size);
    int row = 0;
    while (file.size() < size) {
        QByteArray page(PageSize, '\0');
        // Ten equally likely draws set the mix: 0 to 5 a table page, 6 and 7 an index page, 8
        // random bytes, and 9 matches no branch, so the page keeps its zeros.
        const int kind = random.bounded(10);
        if (kind < 6) {
            page[0] = 0x0D;
            int at = 8;
            // The page is filled up to a mark between 2867 and 4087, so the free room at the end
            // differs from page to page and stays zero.
            const int fill = random.bounded(PageSize * 7 / 10, PageSize - 8);
            while (true) {
                const QByteArray text = textRow(++row, random);
                // The row that would pass the mark is dropped, though its number is already used
                // up; the next table page goes on with the number after it.
                if (at + text.size() > fill)
                    break;
                // Replacing as many bytes as the text has keeps the page at exactly PageSize.
                page.replace(at, text.size(), text);
                at += text.size();
            }
        } else if (kind < 8) {
            page[0] = 0x0A;
            // Slots of 16 bytes hold a key of 12 hex digits and four zero bytes. Keys rise by 16
            // along the page: with row at 100 the first is 1008, written 0000000003f0, and the
            // next 000000000400.
            for (int at = 8; at + 16 <= PageSize; at += 16) {
                const QByteArray key = QByteArray::number(row * 10 + at, 16).rightJustified(12, '0');
                page.replace(at, key.size(), key);
            }
        } else if (kind < 9) {
            page = randomBytes(PageSize, random);
        }
        file += page;
    }
    file.truncate(size);
    return file;
}

// Entropy-coded picture data behind a JPEG header: as good as incompressible.
QByteArray photograph(qint64 size, QRandomGenerator& random) {
    QByteArray file = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000FFDB0043");
    // The header and the two closing bytes are taken off the random part, so the file comes out at
    // exactly the size asked for.
    file += randomBytes(size - file.size() - 2, random);
    file += QByteArray::fromHex("FFD9");
    return file;
}

// Half plain text, half an already compressed office file, as a folder of documents holds.
QByteArray document(qint64 size, bool packed, QRandomGenerator& random) {
    if (packed)
        return randomBytes(size, random);
    QByteArray text;
    text.reserve(size);
    int line = 0;
    while (text.size() < size)
        text +=
            QStringLiteral("第%1条 学生应当遵守学校的各项规章制度，按时到校，认真完成作业。成绩 %2 分。\n")
                .arg(++line)
                .arg(random.bounded(100))
                .toUtf8();
    // The cut is made in bytes and may split a UTF-8 character; the content is only compressed and
    // compared as bytes, so that does no harm.
    text.truncate(size);
    return text;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList makeFolder(const QString& folder) {
    // The fixed seed repeats the same sequence of draws on every run, which keeps figures from
    // different runs comparable. All files draw from this one generator in turn, so adding,
    // resizing or reordering one changes the content of those after it.
    QRandomGenerator random(2024);
    QDir().mkpath(folder);
    QStringList files;
    const auto add = [&](const QString& name, const QByteArray& bytes) {
        const QString path = folder + u'/' + name;
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        files << path;
    };
    // The sizes add up to the 200 MB: 120 for the database, 12 times 5 for the pictures and 8
    // times 2.5 for the documents.
    add(QStringLiteral("QVStudents.db"), databaseFile(120 * MB, random));
    for (int i = 1; i <= 12; ++i)
        add(QStringLiteral("照片%1.jpg").arg(i, 3, 10, QLatin1Char('0')), photograph(5 * MB, random));
    // Odd numbers become plain text and even ones packed data; the extension and the packed flag
    // test the same parity and must change together.
    for (int i = 1; i <= 8; ++i)
        add(QStringLiteral("文档%1.%2").arg(i).arg(i % 2 ? QStringLiteral("txt") : QStringLiteral("docx")),
            document(5 * MB / 2, i % 2 == 0, random));
    return files;
}

// The better of the rounds' times, in seconds.
double bestOf(const std::function<void()>& prepare, const std::function<void()>& run) {
    double best = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        // Preparation runs before the timer starts, so clearing away the last round's output is
        // not charged to the round.
        prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

void runTool(const QString& program, const QStringList& arguments, const QString& output) {
    QProcess process;
    // The output file is truncated at each start, so a second round overwrites the first and needs
    // no preparation.
    process.setStandardOutputFile(output);
    process.start(program, arguments);
    // A wait of -1 has no time limit, where the default would give up after 30 seconds. A program
    // that cannot be started makes the wait return false and ends the benchmark too.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
}

qint64 folderSize(const QString& folder) {
    qint64 size = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        size += info.size();
    return size;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid())
        qFatal("no temporary folder");
    const QString source = work.filePath(QStringLiteral("data"));
    const QString archive = work.filePath(QStringLiteral("backup.bak"));
    const QString restored = work.filePath(QStringLiteral("restored"));
    const QString gzipped = work.filePath(QStringLiteral("gz"));
    const QString gunzipped = work.filePath(QStringLiteral("gunzipped"));
    const QStringList files = makeFolder(source);
    const qint64 bytes = folderSize(source);
    QDir().mkpath(gzipped);
    QDir().mkpath(gunzipped);

    TQVBackupFile backup;
    backup.CompressionLevel = clDefault;
    backup.OnIdle = [] { QCoreApplication::processEvents(); };

    // The archive is removed before each round; the one left by the last round is what the restore
    // below reads.
    const double ourBackup = bestOf([&] { QFile::remove(archive); },
                                    [&] {
                                        if (!backup.Backup(source, archive, true))
                                            qFatal("backup failed");
                                    });
    const double gzipTime =
        bestOf([] {},
               [&] {
                   for (const QString& file : files)
                       runTool(QStringLiteral("gzip"), {QStringLiteral("-6"), QStringLiteral("-c"), file},
                               gzipped + u'/' + QFileInfo(file).fileName() + QLatin1String(".gz"));
               });
    const double ourRestore = bestOf([&] { QDir(restored).removeRecursively(); },
                                     [&] {
                                         if (!backup.Restore(archive, restored))
                                             qFatal("restore failed");
                                     });
    // This must follow the gzip rounds, whose output it unpacks.
    const double gunzipTime =
        bestOf([] {},
               [&] {
                   for (const QString& file : files)
                       runTool(QStringLiteral("gunzip"),
                               {QStringLiteral("-c"),
                                gzipped + u'/' + QFileInfo(file).fileName() + QLatin1String(".gz")},
                               gunzipped + u'/' + QFileInfo(file).fileName());
               });

    // Read now, because pigz below writes its own output over the same .gz names.
    const qint64 gzipBytes = folderSize(gzipped);

    // pigz packs and unpacks on every core, as the backup does; it is measured where it is there.
    const QString pigz = QStandardPaths::findExecutable(QStringLiteral("pigz"));
    double pigzTime = 0;
    double unpigzTime = 0;
    if (!pigz.isEmpty()) {
        pigzTime = bestOf([] {},
                          [&] {
                              for (const QString& file : files)
                                  runTool(pigz, {QStringLiteral("-6"), QStringLiteral("-c"), file},
                                          gzipped + u'/' + QFileInfo(file).fileName() + QLatin1String(".gz"));
                          });
        unpigzTime =
            bestOf([] {},
                   [&] {
                       // These are the files pigz has just packed, not gzip's.
                       for (const QString& file : files)
                           runTool(pigz,
                                   {QStringLiteral("-d"), QStringLiteral("-c"),
                                    gzipped + u'/' + QFileInfo(file).fileName() + QLatin1String(".gz")},
                                   gunzipped + u'/' + QFileInfo(file).fileName());
                   });
    }

    // The restored files are compared byte for byte outside the timed rounds; a missing or
    // differing one ends the program before any figure is printed.
    for (const QString& file : files) {
        QFile original(file);
        QFile copy(restored + u'/' + QFileInfo(file).fileName());
        if (!original.open(QIODevice::ReadOnly) || !copy.open(QIODevice::ReadOnly) ||
            original.readAll() != copy.readAll())
            qFatal("restored %s differs", qPrintable(file));
    }

    // Both sides handle the same source bytes, so a ratio of throughputs is the inverse ratio of
    // times: 10 s for gzip against 2.5 s for the backup prints 4, and above 1 the backup is
    // faster.
    QTextStream out(stdout);
    out << "threads: " << QThread::idealThreadCount() << "\n"
        << "source_mb: " << bytes / double(MB) << "\n"
        << "archive_mb: " << QFileInfo(archive).size() / double(MB) << "\n"
        << "gzip_mb: " << gzipBytes / double(MB) << "\n"
        << "backup_s: " << ourBackup << "\n"
        << "gzip_s: " << gzipTime << "\n"
        << "restore_s: " << ourRestore << "\n"
        << "gunzip_s: " << gunzipTime << "\n"
        << "backup_ratio: " << gzipTime / ourBackup << "\n"
        << "restore_ratio: " << gunzipTime / ourRestore << "\n";
    // The same test as around the measurement, so the zero starting times are never printed or
    // divided.
    if (pigz.isEmpty()) {
        out << "pigz: not installed\n";
    } else {
        out << "pigz_s: " << pigzTime << "\n"
            << "unpigz_s: " << unpigzTime << "\n"
            << "backup_ratio_pigz: " << pigzTime / ourBackup << "\n"
            << "restore_ratio_pigz: " << unpigzTime / ourRestore << "\n";
    }
    return 0;
}
