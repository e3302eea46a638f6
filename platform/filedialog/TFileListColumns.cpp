#include "platform/filedialog/TFileListColumns.h"

#include "platform/filedialog/TFileListModel.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

namespace {

// What the list needs for the column's texts: the widest of the listed ones, of its caption and of
// those the column can show at all, before the folder is read.
int widestText(const QTreeView& view, int column) {
    const QAbstractItemView& items = view;
    int widest = qMax(items.sizeHintForColumn(column), view.header()->sectionSizeHint(column));
    if (const QString text = TFileListModel::WidestText(column); !text.isEmpty()) {
        // An item view draws its text between a margin on either side.
        const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        widest = qMax(widest, view.fontMetrics().horizontalAdvance(text) + 2 * margin);
    }
    return widest;
}

} // namespace

TFileListColumns::TFileListColumns(QFileDialog& dialog, QTreeView& view, const TFileListModel& list)
    : QObject(&dialog)
    , m_dialog(dialog)
    , m_view(view)
    // Qt opens the name column as wide as 26 w's.
    , m_nameWidth(view.fontMetrics().horizontalAdvance(QString(26, QLatin1Char('w')))) {
    QHeaderView* header = view.header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    fitColumns();
    dialog.installEventFilter(this);

    m_refit.setSingleShot(true);
    m_refit.setInterval(0);
    connect(&m_refit, &QTimer::timeout, this, [this] {
        const int before = m_columnsWidth;
        fitColumns();
        if (m_columnsWidth > before)
            fitDialog();
    });
    const auto later = [this] { m_refit.start(); };
    connect(&list, &QAbstractItemModel::rowsInserted, this, later);
    connect(&list, &QAbstractItemModel::dataChanged, this, later);
    connect(&list, &QAbstractItemModel::layoutChanged, this, later);
    connect(&list, &QAbstractItemModel::modelReset, this, later);
    // A folder read before shows its rows without a change of the list.
    if (const auto* files = qobject_cast<const QFileSystemModel*>(list.sourceModel()))
        connect(files, &QFileSystemModel::rootPathChanged, this, later);
}

bool TFileListColumns::eventFilter(QObject* watched, QEvent* event) {
    // Its children laid out, before the dialog places itself over its owner and maps.
    if (watched == &m_dialog && event->type() == QEvent::Show && !event->spontaneous()) {
        fitColumns();
        fitDialog();
    }
    return false;
}

void TFileListColumns::fitColumns() {
    QHeaderView* header = m_view.header();
    // A long list brings its scroll bar.
    m_columnsWidth = m_nameWidth + 2 * m_view.frameWidth() +
                     m_view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_view);
    for (int column = 1; column < header->count(); ++column) {
        if (const int widest = widestText(m_view, column); widest > header->sectionSize(column))
            header->resizeSection(column, widest);
        if (!header->isSectionHidden(column))
            m_columnsWidth += header->sectionSize(column);
    }
}

void TFileListColumns::fitDialog() {
    // The list shows in one of two views; the other one's width is no measure.
    if (!m_view.isVisible() || m_view.width() >= m_columnsWidth)
        return;
    const int width = qMin(m_dialog.width() + m_columnsWidth - m_view.width(),
                           m_dialog.screen()->availableGeometry().width());
    if (width > m_dialog.width())
        m_dialog.resize(width, m_dialog.height());
}
