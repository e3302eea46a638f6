#include "framework/WebLabel.h"
#include "tests/support/TestMain.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

// Stands in for the browser: the desktop hands it the web addresses it would open.
class Browser : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

// The link label under the mouse: colours while pressed and hovered, what it opens, and what
// it reports when nothing can be opened.
class TestWebLabel : public QObject {
    Q_OBJECT

    Browser m_browser;
    std::unique_ptr<TWebLabel> m_label;
    QStringList m_errors;
    int m_hovers = 0;

    QColor fontColour() const { return m_label->palette().color(QPalette::WindowText); }

private Q_SLOTS:
    void init() {
        QDesktopServices::setUrlHandler("https", &m_browser, "open");
        m_browser.opened.clear();
        m_errors.clear();
        m_hovers = 0;
        m_label = std::make_unique<TWebLabel>();
        m_label->resize(200, 20);
        m_label->OnErrorLoading = [this](TWebLabel&, const QString& message) { m_errors << message; };
        m_label->OnHover = [this] { ++m_hovers; };
        m_label->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_label.get()));
    }
    void cleanup() {
        m_label.reset();
        QDesktopServices::unsetUrlHandler("https");
    }

    void looksLikeALink() {
        QCOMPARE(fontColour(), QColor("#0000FF"));
        QCOMPARE(m_label->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(m_label->text().startsWith("mailto:"));
    }

    void aLeftClickOpensTheAddress() {
        m_label->URLAdd = "https://www.example.com/school";
        QTest::mousePress(m_label.get(), Qt::LeftButton);
        QCOMPARE(fontColour(), QColor("#FF0000"));
        QVERIFY(m_browser.opened.isEmpty());
        QTest::mouseRelease(m_label.get(), Qt::LeftButton);
        QCOMPARE(fontColour(), QColor("#0000FF"));
        QCOMPARE(m_browser.opened, QList<QUrl>{QUrl("https://www.example.com/school")});
        QVERIFY(m_errors.isEmpty());
    }

    void anEmptyAddressReportsTheFailure() {
        QTest::mouseClick(m_label.get(), Qt::LeftButton);
        QCOMPARE(m_errors, QStringList{"Unable to load browser"});
        QVERIFY(m_browser.opened.isEmpty());
    }

    void aRightClickDoesNothing() {
        m_label->URLAdd = "https://www.example.com";
        QTest::mousePress(m_label.get(), Qt::RightButton);
        QCOMPARE(fontColour(), QColor("#0000FF"));
        QTest::mouseRelease(m_label.get(), Qt::RightButton);
        QVERIFY(m_browser.opened.isEmpty());
        QVERIFY(m_errors.isEmpty());
    }

    void hoverColourStaysAfterAClick() {
        m_label->URLAdd = "https://www.example.com";
        m_label->EnableHover = true;
        QTest::mouseMove(m_label.get(), QPoint(10, 10));
        QTRY_COMPARE(fontColour(), QColor("#008080"));
        QVERIFY(m_hovers >= 1);
        QTest::mouseClick(m_label.get(), Qt::LeftButton, {}, QPoint(12, 10));
        QCOMPARE(fontColour(), QColor("#008080"));
        QCOMPARE(m_browser.opened.size(), 1);
    }

    void noHoverUnlessEnabled() {
        QTest::mouseMove(m_label.get(), QPoint(10, 10));
        QTest::mouseMove(m_label.get(), QPoint(20, 10));
        QCOMPARE(fontColour(), QColor("#0000FF"));
        QCOMPARE(m_hovers, 0);
    }
};

QV_TEST_MAIN(TestWebLabel)
#include "tst_weblabel.moc"
