#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TQuery.h"
#include "platform/shell/TImeService.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhonePhoto.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/QVChooseFun.h"
#include "windowkit/choose/SelectFormUnit.h"
#include "windowkit/choose/SelectImesFormUnit.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/choose/SelectItemQueryFormUnit.h"
#include "windowkit/choose/SetAutoIDFormUnit.h"
#include "windowkit/choose/SetStatusFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"
#include "windowkit/forms/ShowPictureFormUnit.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using TestInput::click;

Q_DECLARE_METATYPE(std::function<int()>)

namespace {

class TwoInputMethods : public TImeService {
public:
    QList<TImeInfo> Installed() const override { return {{"微软拼音", 0x0804}, {"五笔型", 0x0804}}; }
};

void saveShot(QWidget* window, const QString& name, const QString& caption) {
    QCOMPARE(window->windowTitle(), caption);
    window->show();
    QCoreApplication::processEvents();
    QVERIFY(window->grab().save(TestFiles::picturePath(name + ".png")));
}

} // namespace

class TestChoiceDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_files;

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    }
    void cleanup() { m_db.reset(); }

    void chooseOne_data();
    void chooseOne();
    void noOptionChosen();
    void selectOrderBy_data();
    void selectOrderBy();
    void sortKeysStandApart_data();
    void sortKeysStandApart();
    void pickListWidths_data();
    void pickListWidths();
    void pickListKeys_data();
    void pickListKeys();
    void statusChooser_data();
    void statusChooser();
    void pictureFit_data();
    void pictureFit();
    void pictureFiles_data();
    void pictureFiles();
    void inputMethods();
    void requeryWithCount_data();
    void requeryWithCount();
    void requeryThatFails();
    void render();
};

// The radio choices: the first option stands chosen, the user moves with the arrows, OK
// answers the option's number and closing without OK answers 0.
void TestChoiceDialogs::chooseOne_data() {
    QTest::addColumn<std::function<int()>>("choose");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("leave"); // "ok", "esc" or "close"
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("groupHeight");

    const auto two = [] { return ChooseOneOfTwo("打印全部", "打印当前", "打印方式"); };
    const auto three = [] { return ChooseOneOfThree("一", "二", "三", "打印方式"); };
    const auto five = [] { return ChooseOneOfFive("一", "二", "三", "四", "五", "打印方式"); };
    const auto preset = [] { return ChooseOneOfTwoDefault(2, "男", "女", "性别"); };
    QTest::newRow("two, first") << std::function<int()>(two) << 0 << "ok" << 1 << 89;
    QTest::newRow("two, second") << std::function<int()>(two) << 1 << "ok" << 2 << 89;
    QTest::newRow("two, Esc presses OK") << std::function<int()>(two) << 1 << "esc" << 2 << 89;
    QTest::newRow("two, closed") << std::function<int()>(two) << 1 << "close" << 0 << 89;
    QTest::newRow("three, third") << std::function<int()>(three) << 2 << "ok" << 3 << 113;
    QTest::newRow("five, fifth") << std::function<int()>(five) << 4 << "ok" << 5 << 128;
    QTest::newRow("preset, Esc") << std::function<int()>(preset) << 0 << "esc" << 2 << 89;
    QTest::newRow("preset, moved up") << std::function<int()>(preset) << -1 << "ok" << 1 << 89;
}

void TestChoiceDialogs::chooseOne() {
    QFETCH(std::function<int()>, choose);
    QFETCH(int, downs);
    QFETCH(QString, leave);
    QFETCH(int, expected);
    QFETCH(int, groupHeight);
    MessageRecorder recorder;
    int height = 0;
    QString title;
    WhenModal<QDialog>([&](QDialog* window) {
        auto* group = window->findChild<TRadioGroup*>("RadioGroup");
        height = group->height();
        title = window->windowTitle();
        for (int i = 0; i < qAbs(downs); ++i)
            TestInput::press(window, downs > 0 ? Qt::Key_Down : Qt::Key_Up);
        if (leave == "ok")
            click(window->findChild<QPushButton*>("Button_ok"));
        else if (leave == "esc")
            TestInput::press(window, Qt::Key_Escape);
        else
            window->close();
    });
    QCOMPARE(choose(), expected);
    QCOMPARE(height, groupHeight);
    QVERIFY(title == "打印方式" || title == "性别");
    QVERIFY(recorder.texts().isEmpty());
}

void TestChoiceDialogs::noOptionChosen() {
    MessageRecorder recorder;
    TSelectItemQueryForm form;
    WhenModal<TSelectItemQueryForm>([&](TSelectItemQueryForm* window) {
        click(window->Button_ok);
        QVERIFY(window->isVisible());
        click(window->Button_Close);
    });
    QCOMPARE(form.exec(), mrCancel);
    QCOMPARE(recorder.texts(), QStringList{"必须选择一个选项"});
}

// At most 12 sort keys are offered; the answer names the chosen key's column. A few keys
// leave the window at its height; many make it taller.
void TestChoiceDialogs::selectOrderBy_data() {
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("choice"); // 0: closed without OK
    QTest::addColumn<QString>("alias");
    QTest::addColumn<int>("offered");
    QTest::addColumn<bool>("grows");
    QTest::addColumn<QString>("expected");
    QTest::newRow("14 keys, the 12th") << 14 << 12 << "A" << 12 << true << " ORDER BY A.COL12";
    QTest::newRow("9 keys, the first") << 9 << 1 << "" << 9 << true << " ORDER BY COL1";
    QTest::newRow("3 keys, the second") << 3 << 2 << "B" << 3 << false << " ORDER BY B.COL2";
    QTest::newRow("closed") << 3 << 0 << "" << 3 << false << "";
}

void TestChoiceDialogs::selectOrderBy() {
    QFETCH(int, keys);
    QFETCH(int, choice);
    QFETCH(QString, alias);
    QFETCH(int, offered);
    QFETCH(bool, grows);
    QFETCH(QString, expected);
    QStringList captions;
    QStringList columns;
    for (int i = 1; i <= keys; ++i) {
        captions << QString("字段%1").arg(i);
        columns << QString("COL%1").arg(i);
    }
    int shown = 0;
    int height = 0;
    QString first;
    WhenModal<TSelectItemForm>([&](TSelectItemForm* window) {
        shown = window->RadioGroup->Count();
        height = window->height();
        first = window->RadioGroup->Button(0)->text();
        if (choice == 0) {
            window->close();
            return;
        }
        QTest::mouseClick(window->RadioGroup->Button(choice - 1), Qt::LeftButton, {},
                          QPoint(6, window->RadioGroup->Button(choice - 1)->height() / 2));
        click(window->Button_ok);
    });
    QCOMPARE(SelectOrderBy(captions, columns, alias, "排序方式选择"), expected);
    QCOMPARE(shown, offered);
    QCOMPARE(height > 186, grows);
    QVERIFY(height >= 186);
    QCOMPARE(first, QString("按字段1排序"));
}

// The staff register offers eleven sort keys, and a list may offer twelve: each key keeps the
// room its button asks for, none over another, all inside the window clear of its edges and
// above the OK button.
void TestChoiceDialogs::sortKeysStandApart_data() {
    QTest::addColumn<int>("keys");
    QTest::newRow("11 keys") << 11;
    QTest::newRow("12 keys") << 12;
}

void TestChoiceDialogs::sortKeysStandApart() {
    QFETCH(int, keys);
    QStringList captions;
    QStringList columns;
    for (int i = 1; i <= keys; ++i) {
        captions << QString("出生年月日%1").arg(i);
        columns << QString("COL%1").arg(i);
    }
    constexpr int Margin = 4;
    WhenModal<TSelectItemForm>([&](TSelectItemForm* window) {
        QCOMPARE(window->RadioGroup->Count(), keys);
        const QRect client = window->rect().adjusted(Margin, Margin, -Margin, -Margin);
        QList<QRect> placed;
        for (int i = 0; i < keys; ++i) {
            QRadioButton* button = window->RadioGroup->Button(i);
            const QRect shown(button->mapTo(window, QPoint(0, 0)), button->size());
            QVERIFY2(button->height() >= button->sizeHint().height(), qPrintable(button->text()));
            QVERIFY2(client.contains(shown), qPrintable(button->text()));
            QVERIFY2(!shown.intersects(window->Button_ok->geometry()), qPrintable(button->text()));
            for (const QRect& other : std::as_const(placed))
                QVERIFY2(!shown.intersects(other), qPrintable(button->text()));
            placed << shown;
        }
        QVERIFY(client.contains(window->Button_ok->geometry()));
        click(window->Button_ok);
    });
    QCOMPARE(SelectOrderBy(captions, columns, QString(), "排序方式选择"), QString(" ORDER BY COL1"));
}

// The pick list's columns come to about 102 characters together.
void TestChoiceDialogs::pickListWidths_data() {
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("narrow") << QList<int>{20, 30, 40} << QList<int>{23, 33, 43};
    QTest::newRow("wide, alike") << QList<int>{40, 40, 40} << QList<int>{30, 30, 30};
    QTest::newRow("wide, mixed") << QList<int>{60, 20, 30} << QList<int>{52, 14, 22};
    QTest::newRow("102 characters") << QList<int>{34, 34, 34} << QList<int>{38, 38, 38};
    QTest::newRow("101 characters") << QList<int>{41, 30, 30} << QList<int>{40, 29, 29};
}

void TestChoiceDialogs::pickListWidths() {
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, expected);
    TSelectForm form;
    form.Query_Select->SetSQLText(
        "SELECT NAME_ID, AUTO_ID, NAME_ID AS NAME2 FROM SYS_ID_TABLE ORDER BY NAME_ID");
    form.Query_Select->Open();
    for (int i = 0; i < widths.size(); ++i)
        form.Query_Select->Fields(i)->SetDisplayWidth(widths.at(i));
    QList<int> actual;
    WhenModal<TSelectForm>([&](TSelectForm* window) {
        for (int i = 0; i < window->Query_Select->FieldCount(); ++i)
            actual << window->Query_Select->Fields(i)->DisplayWidth();
        QCOMPARE(window->focusWidget(), window->DBGrid);
        QTest::keyClick(window->DBGrid, Qt::Key_F12);
    });
    form.exec();
    QCOMPARE(actual, expected);
}

void TestChoiceDialogs::pickListKeys_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("F3") << "F3" << mrOk;
    QTest::newRow("Enter") << "Enter" << mrOk;
    QTest::newRow("F12") << "F12" << mrCancel;
    QTest::newRow("Esc") << "Esc" << mrCancel;
    QTest::newRow("确认") << "ok" << mrOk;
    QTest::newRow("关闭") << "close" << mrCancel;
    QTest::newRow("double click") << "double" << mrOk;
}

void TestChoiceDialogs::pickListKeys() {
    QFETCH(QString, action);
    QFETCH(int, result);
    TSelectForm form;
    QCOMPARE(form.windowTitle(), QString("数据选择窗口"));
    form.Query_Select->SetSQLText("SELECT NAME_ID FROM SYS_ID_TABLE ORDER BY NAME_ID");
    form.Query_Select->Open();
    WhenModal<TSelectForm>([&](TSelectForm* window) {
        QWidget* grid = window->DBGrid;
        if (action == "F3")
            QTest::keyClick(grid, Qt::Key_F3);
        else if (action == "Enter")
            QTest::keyClick(grid, Qt::Key_Return);
        else if (action == "F12")
            QTest::keyClick(grid, Qt::Key_F12);
        else if (action == "Esc")
            QTest::keyClick(grid, Qt::Key_Escape);
        else if (action == "ok")
            click(window->Button_OK);
        else if (action == "close")
            click(window->Button_Cancel);
        else {
            TestInput::doubleClickRow(window->DBGrid, 1);
        }
    });
    QCOMPARE(form.exec(), result);
    if (action == "double")
        QCOMPARE(form.Query_Select->RecNo(), 2);
}

// The other status of the record is offered.
void TestChoiceDialogs::statusChooser_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("unverified") << QStringList{"未审核", "已审核"} << "未审核"
                                << "已审核" << mrOk << QStringList{};
    QTest::newRow("verified") << QStringList{"未审核", "已审核"} << "已审核"
                              << "未审核" << mrOk << QStringList{};
    QTest::newRow("unknown status") << QStringList{"未审核", "已审核"} << "停用"
                                    << "未审核" << mrOk << QStringList{};
    QTest::newRow("no statuses") << QStringList{} << ""
                                 << "" << mrCancel << QStringList{"必须选择状态"};
}

void TestChoiceDialogs::statusChooser() {
    QFETCH(QStringList, entries);
    QFETCH(QString, current);
    QFETCH(QString, offered);
    QFETCH(int, result);
    QFETCH(QStringList, messages);
    MessageRecorder recorder;
    TSetStatusForm form;
    form.QVComboBox1->addItems(entries);
    form.CurrentStatus = current;
    QString shown;
    WhenModal<TSetStatusForm>([&](TSetStatusForm* window) {
        shown = window->QVComboBox1->currentText();
        QCOMPARE(QApplication::focusWidget(), window->QVComboBox1);
        click(window->Button_ok);
        if (window->isVisible())
            click(window->Button_Close);
    });
    QCOMPARE(form.exec(), result);
    QCOMPARE(shown, offered);
    QCOMPARE(recorder.texts(), messages);
}

void TestChoiceDialogs::pictureFit_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("too wide") << QSize(2000, 1000) << QSize(1000, 830) << QRect(0, 150, 1000, 500);
    QTest::newRow("too high") << QSize(1000, 2000) << QSize(1000, 830) << QRect(300, 0, 400, 800);
    QTest::newRow("both, height decides") << QSize(2000, 1900) << QSize(1000, 830) << QRect(79, 0, 842, 800);
    QTest::newRow("fits") << QSize(200, 100) << QSize(1000, 830) << QRect(400, 350, 200, 100);
    QTest::newRow("fits tightly") << QSize(1000, 800) << QSize(1000, 830) << QRect(0, 0, 1000, 800);
}

void TestChoiceDialogs::pictureFit() {
    QFETCH(QSize, picture);
    QFETCH(QSize, panel);
    QFETCH(QRect, expected);
    QCOMPARE(TShowPictureForm::FitPicture(picture, panel), expected);
}

// Bitmaps and JPEG pictures are shown, a phone's photograph upright as its file says it stands;
// another kind shows an empty viewer; a file that cannot be read whole is reported twice, naming
// the picture and why, and shows nothing.
void TestChoiceDialogs::pictureFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QSize>("size"); // empty: no picture
    QTest::addColumn<QString>("stands");
    QTest::addColumn<QStringList>("messages");
    const auto encoded = [](const char* format) {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    const QByteArray jpeg = encoded("JPEG");
    const QSize size(120, 80);
    QTest::newRow("bitmap") << "照片.bmp" << encoded("BMP") << true << size << QString() << QStringList{};
    QTest::newRow("jpeg") << "照片.JPG" << jpeg << true << size << QString() << QStringList{};
    QTest::newRow("jpeg, long extension")
        << "photo.jpeg" << jpeg << true << size << QString() << QStringList{};
    QTest::newRow("a phone's photograph") << "手机照片.jpg" << PhonePhoto::Jpeg(6) << true << QSize(600, 800)
                                          << "portrait red:TR green:BR" << QStringList{};
    QTest::newRow("gif") << "photo.gif" << encoded("PNG") << true << QSize() << QString() << QStringList{};
    QTest::newRow("damaged jpeg")
        << "photo.jpg" << QByteArray("not a picture") << false << QSize() << QString()
        << QStringList{"图形文件装载过程发生错误\r\n图片：photo.jpg\r\n文件的内容不是 JPEG 图片",
                       "图片文件打开错误"};
    QTest::newRow("jpeg cut short") << "photo.jpg" << jpeg.chopped(2) << false << QSize() << QString()
                                    << QStringList{
                                           "图形文件装载过程发生错误\r\n图片：photo.jpg\r\n"
                                           "图片不完整：文件在图片结束之前就断了（可能没有复制或下载完整）",
                                           "图片文件打开错误"};
}

void TestChoiceDialogs::pictureFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    QFETCH(QSize, size);
    QFETCH(QString, stands);
    QFETCH(QStringList, messages);
    // Attachments are stored under their record identifier, without extension.
    const QString path = m_files.filePath("X240101120000");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    MessageRecorder recorder;
    bool viewerShown = false;
    QImage picture;
    // A viewer that is not shown is told by the messages alone.
    if (shown)
        WhenModal<TShowPictureForm>([&](TShowPictureForm* window) {
            viewerShown = true;
            QCOMPARE(window->windowTitle(), QString("学生图片"));
            picture = window->Image1->pixmap().toImage();
            QVERIFY(window->Image1->isVisible());
            window->close();
        });
    ShowPictureFile("学生图片", path, name);
    QCOMPARE(viewerShown, shown);
    QCOMPARE(picture.isNull() ? QSize() : picture.size(), size);
    if (!stands.isEmpty())
        QCOMPARE(PhonePhoto::Stands(picture), stands);
    QCOMPARE(recorder.texts(), messages);
}

void TestChoiceDialogs::inputMethods() {
    {
        TSelectImesForm form;
        QCOMPARE(form.QVComboBox1->count(), 3);
    }
    TwoInputMethods ime;
    TImeService::SetCurrent(&ime);
    TSelectImesForm form;
    QStringList entries;
    for (int i = 0; i < form.QVComboBox1->count(); ++i)
        entries << form.QVComboBox1->itemText(i);
    QCOMPARE(entries, (QStringList{"微软拼音", "五笔型", "", "", ""}));
    WhenModal<TSelectImesForm>([](TSelectImesForm* window) {
        window->QVComboBox1->setCurrentIndex(1);
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QCOMPARE(form.exec(), mrOk);
    QCOMPARE(form.QVComboBox1->currentText(), QString("五笔型"));
    TImeService::SetCurrent(nullptr);

    QWidget window;
    auto* edit = new TQVEdit(&window);
    auto* memo = new TQVDBMemo(&window);
    auto* masked = new TQVMEdit(&window);
    SetFormImeName(&window, "五笔型");
    QCOMPARE(edit->ImeName, QString("五笔型"));
    QCOMPARE(memo->ImeName, QString("五笔型"));
    QCOMPARE(masked->ImeName, QString());
}

// The list is opened on the new SQL and the user is told the number of hits.
void TestChoiceDialogs::requeryWithCount_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("hits") << "SELECT * FROM SYS_ID_TABLE ORDER BY NAME_ID" << 5
                          << "共找到 5 个符合条件的纪录";
    QTest::newRow("one hit") << "SELECT * FROM SYS_ID_TABLE WHERE NAME_ID = '小学'" << 1
                             << "共找到 1 个符合条件的纪录";
    QTest::newRow("no hits") << "SELECT * FROM SYS_ID_TABLE WHERE NAME_ID = '-'" << 0
                             << "没有找到符合条件的纪录";
}

void TestChoiceDialogs::requeryWithCount() {
    QFETCH(QString, sql);
    QFETCH(int, rows);
    QFETCH(QString, message);
    TQVQuery list;
    list.SetSQLText("SELECT * FROM SYS_ID_TABLE WHERE NAME_ID = '小学'");
    list.OpenQuery();
    MessageRecorder recorder;
    OpenQueryWithCount(&list, sql);
    QVERIFY(list.Active());
    QCOMPARE(list.SQLText(), sql);
    QCOMPARE(list.RecordCount(), rows);
    QCOMPARE(list.RecNo(), rows > 0 ? 1 : 0);
    QCOMPARE(recorder.texts(), QStringList{message});
    QVERIFY(!QApplication::overrideCursor());
}

void TestChoiceDialogs::requeryThatFails() {
    TQVQuery list;
    MessageRecorder recorder;
    QVERIFY_THROWS_EXCEPTION(EAbort, OpenQueryWithCount(&list, "SELECT * FROM NO_SUCH_TABLE"));
    QCOMPARE(recorder.texts(), QStringList{"数据库操作过程发生错误"});
    QVERIFY(!QApplication::overrideCursor());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void TestChoiceDialogs::render() {
    {
        TSelectItemQueryForm form;
        for (const char* option : {"打印全部学生", "打印当前班级", "打印当前学生"})
            form.RadioGroup->AddItem(option);
        saveShot(&form, "choice_selectitemquery", "打印选择窗口");
    }
    {
        TSelectItemForm form;
        for (int i = 1; i <= 12; ++i)
            form.RadioGroup->AddItem(QString("按字段%1排序").arg(i));
        form.setWindowTitle("排序方式选择");
        saveShot(&form, "choice_selectorderby", "排序方式选择");
    }
    {
        TSelectForm form;
        form.Query_Select->SetSQLText("SELECT NAME_ID, AUTO_ID FROM SYS_ID_TABLE ORDER BY NAME_ID");
        form.Query_Select->Open();
        form.Query_Select->FieldByName("NAME_ID")->SetDisplayLabel("选项名称");
        form.Query_Select->FieldByName("AUTO_ID")->SetDisplayLabel("是否");
        saveShot(&form, "choice_selectform", "数据选择窗口");
    }
    {
        TSetStatusForm form;
        form.QVComboBox1->addItems({"未审核", "已审核"});
        form.CheckBox1->setVisible(true);
        form.CurrentStatus = "未审核";
        saveShot(&form, "choice_setstatus", "状态选择窗口");
    }
    {
        TShowPictureForm form;
        const QString path = m_files.filePath("picture");
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(path, "BMP"));
        QVERIFY(form.LoadPicture(path, "a.bmp"));
        saveShot(&form, "choice_showpicture", "图片浏览");
    }
    {
        TSelectImesForm form;
        saveShot(&form, "choice_selectimes", "输入法选择窗口");
    }
    {
        TSetAutoIDForm form;
        saveShot(&form, "choice_setautoid", "编号方式设置窗口");
    }
}

QV_TEST_QVAPP_MAIN(TestChoiceDialogs)

#include "tst_choicedialogs.moc"
