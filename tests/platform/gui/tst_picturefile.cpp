#include "platform/gui/PictureFile.h"
#include "tests/support/PhonePhoto.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// A picture file read as every window, viewer and printout draws it: upright as the file says
// it stands, and only when it is read whole; a file refused says why.
namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A small JPEG whose frame header says it is the size given: whole in its markers, and larger
// than any picture Qt reads.
QByteArray claimingSize(int width, int height) {
    QByteArray jpeg = PhonePhoto::Plain(64, 48);
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    if (frame < 0)
        return {};
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

private Q_SLOTS:
    // Each of the eight orientations of the EXIF segment, on pixels lying 800 by 600 with red in
    // their top left corner and green in their top right; and files read whole besides.
    void standsAsTheFileSays_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("stands");
        const QSize lying(800, 600);
        const QSize upright(600, 800);
        const char* expected[] = {"landscape red:TL green:TR", "landscape red:TR green:TL",
                                  "landscape red:BR green:BL", "landscape red:BL green:BR",
                                  "portrait red:TL green:BL",  "portrait red:TR green:BR",
                                  "portrait red:BR green:TR",  "portrait red:BL green:TL"};
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::addRow("orientation %d", orientation)
                << PhonePhoto::Jpeg(orientation) << QByteArray("JPEG") << (orientation < 5 ? lying : upright)
                << QString(expected[orientation - 1]);
        QTest::newRow("progressive, orientation 6")
            << PhonePhoto::Jpeg(6, 800, 600, true) << QByteArray("JPEG") << upright << QString(expected[5]);
        QTest::newRow("bytes after the end marker")
            << QByteArray(PhonePhoto::Jpeg(6) + QByteArray(300, '\x55')) << QByteArray("JPEG") << upright
            << QString(expected[5]);
        QTest::newRow("bitmap") << encoded(PhonePhoto::Pixels(), "BMP") << QByteArray("BMP") << lying
                                << QString(expected[0]);
        QTest::newRow("any format Qt reads")
            << encoded(PhonePhoto::Pixels(), "PNG") << QByteArray() << lying << QString(expected[0]);
    }
    void standsAsTheFileSays() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(QString, stands);
        const PictureFile::TRead read =
            PictureFile::Read(write("photo", bytes), format, PictureFile::PageRoom());
        QCOMPARE(read.Reason, QString());
        QCOMPARE(read.Image.size(), size);
        QCOMPARE(PhonePhoto::Stands(read.Image), stands);
    }

    // A picture larger than the room it is drawn in is read scaled down into it, its proportions
    // kept and upright as the file says it stands; one that fits is read at its own size. A
    // phone's 48-megapixel photograph reads so into a photograph frame, a printed page and a
    // screen, however the file says it stands.
    void readNoLargerThanItsRoom_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("stands");
        const QString lying = "landscape red:TL green:TR";
        const QString upright = "portrait red:TR green:BR";
        QTest::newRow("48 megapixels lying, into a photograph frame")
            << PhonePhoto::FortyEightMegapixels(1) << QSize(111, 130) << QSize(111, 83) << lying;
        QTest::newRow("48 megapixels upright, into a photograph frame")
            << PhonePhoto::FortyEightMegapixels(6) << QSize(111, 130) << QSize(97, 130) << upright;
        QTest::newRow("48 megapixels upright, onto a page")
            << PhonePhoto::FortyEightMegapixels(6) << PictureFile::PageRoom() << QSize(1860, 2480) << upright;
        QTest::newRow("48 megapixels lying, onto a wide screen")
            << PhonePhoto::FortyEightMegapixels(1) << QSize(1920, 1080) << QSize(1440, 1080) << lying;
        QTest::newRow("a small picture at its own size")
            << PhonePhoto::Jpeg(6) << QSize(1920, 1080) << QSize(600, 800) << upright;
    }
    void readNoLargerThanItsRoom() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, room);
        QFETCH(QSize, size);
        QFETCH(QString, stands);
        const PictureFile::TRead read = PictureFile::Read(write("photo.jpg", bytes), "JPEG", room);
        QCOMPARE(read.Reason, QString());
        QCOMPARE(read.Image.size(), size);
        QCOMPARE(PhonePhoto::Stands(read.Image), stands);
    }

    // A file that cannot be read whole is refused with the reason, never a picture half grey;
    // a pipe is never opened, so the read does not wait for a writer.
    void refusedWithTheReason_data() {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("reason");
        const QByteArray jpeg = PhonePhoto::Jpeg(6);
        const QByteArray bitmap = encoded(PhonePhoto::Pixels(), "BMP");
        QTest::newRow("empty") << "file" << QByteArray() << QByteArray("JPEG")
                               << QString("文件是空的（0 字节），没有图片");
        QTest::newRow("a PNG named .jpg")
            << "file" << encoded(PhonePhoto::Pixels(), "PNG") << QByteArray("JPEG")
            << QString("文件的内容是 PNG 图片，不是 JPEG 图片");
        QTest::newRow("a PDF named .jpg") << "file" << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n")
                                          << QByteArray("JPEG") << QString("文件的内容不是 JPEG 图片");
        QTest::newRow("a JPEG named .bmp")
            << "file" << jpeg << QByteArray("BMP") << QString("文件的内容是 JPEG 图片，不是 BMP 图片");
        const QString cut = QString("图片不完整：文件在图片结束之前就断了（可能没有复制或下载完整）");
        QTest::newRow("a JPEG cut in half")
            << "file" << jpeg.left(jpeg.size() / 2) << QByteArray("JPEG") << cut;
        QTest::newRow("a JPEG without its end marker")
            << "file" << jpeg.chopped(2) << QByteArray("JPEG") << cut;
        QTest::newRow("a JPEG cut in its headers") << "file" << jpeg.left(100) << QByteArray("JPEG") << cut;
        QTest::newRow("a progressive JPEG cut")
            << "file" << PhonePhoto::Jpeg(1, 800, 600, true).chopped(500) << QByteArray("JPEG") << cut;
        QTest::newRow("a bitmap cut short") << "file" << bitmap.chopped(4000) << QByteArray("BMP") << cut;
        QTest::newRow("too large to read")
            << "file" << claimingSize(65000, 65000) << QByteArray("JPEG")
            << QString("图片太大（65000 × 65000 像素），程序读不出这么大的图片");
        QTest::newRow("a folder") << "folder" << QByteArray() << QByteArray("JPEG")
                                  << QString("这是一个文件夹，不是文件");
        QTest::newRow("a pipe") << "fifo" << QByteArray() << QByteArray("JPEG")
                                << QString("这不是普通文件（是管道、设备或套接字），不能读取");
        QTest::newRow("missing") << "none" << QByteArray() << QByteArray("JPEG") << QString("文件不存在");
    }
    void refusedWithTheReason() {
        QFETCH(QString, make);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(QString, reason);
        QString path = m_dir.filePath(QString("picture-%1").arg(QTest::currentDataTag()));
        if (make == "file")
            path = write(QFileInfo(path).fileName(), bytes);
        else if (make == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (make == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const PictureFile::TRead read = PictureFile::Read(path, format, PictureFile::PageRoom());
        QCOMPARE(read.Reason, reason);
        QVERIFY(read.Image.isNull());
    }

    void kinds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpg") << "照片.jpg"
                             << ".JPG" << QByteArray("JPEG");
        QTest::newRow("jpeg") << "a.b.Jpeg"
                              << ".JPEG" << QByteArray("JPEG");
        QTest::newRow("bmp") << "a.Bmp"
                             << ".BMP" << QByteArray("BMP");
        QTest::newRow("png") << "a.png"
                             << ".PNG" << QByteArray();
        QTest::newRow("no extension") << "photo"
                                      << "" << QByteArray();
    }
    void kinds() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QByteArray, format);
        QCOMPARE(PictureFile::KindOf(name), kind);
        QCOMPARE(PictureFile::FormatOf(kind), format);
    }
};

QV_TEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
