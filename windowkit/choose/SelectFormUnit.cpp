/*
 * Shows the rows of a query in a grid and ends with mrOk or mrCancel; the choice itself is the
 * query's current row, which the caller reads afterwards. The window owns the query but gives it
 * no SQL, so the caller fills and opens Query_Select before showing it. On showing, the column
 * widths are fitted to the window, and an event filter on the child controls handles the keys for
 * choosing and closing.
 */
#include "windowkit/choose/SelectFormUnit.h"

#include "framework/QVGridPaint.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "platform/db/TQuery.h"
#include "platform/desktop/CloseBoxOnly.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TSelectForm::TSelectForm(QWidget* parent)
    : QDialog(parent)
    , m_query(std::make_unique<TQuery>()) {
    setObjectName(QStringLiteral("SelectForm"));
    setWindowTitle(QStringLiteral("数据选择窗口"));
    CloseBoxOnly(*this);
    resize(660, 384);
    Query_Select = m_query.get();
    Query_Select->Name = QStringLiteral("Query_Select");

    auto* formLayout = new QVBoxLayout(this);
    DBGrid = new TQVNDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->ShowEmptyRows = true;
    DBGrid->SetDataSet(Query_Select);
    formLayout->addWidget(DBGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button_OK = new QPushButton(QStringLiteral("确认[F3]"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setDefault(true);
    buttons->addWidget(Button_OK);
    Button_Cancel = new QPushButton(QStringLiteral("关闭[F12]"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    buttons->addWidget(Button_Cancel);
    formLayout->addLayout(buttons);

    connect(Button_OK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // A double click counts as OK only when there is a row to take.
    DBGrid->OnDblClick = [this] {
        if (!Query_Select->IsEmpty())
            Button_OK->click();
    };
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TSelectForm::~TSelectForm() {
    // Closed while the grid attached to it still exists: m_query is released after this body, and
    // the child widgets go later still.
    Query_Select->Close();
}

void TSelectForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitDisplayWidths();
    DBGrid->setFocus();
}

// Changes the fields' display widths, not the grid's columns, so the query has to have its fields
// before the window is shown. The count divides below, hence the early return when there are none.
void TSelectForm::fitDisplayWidths() {
    const int count = Query_Select->FieldCount();
    if (count == 0)
        return;
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += Query_Select->Fields(i)->DisplayWidth();
    // The columns together come to about 102 characters: wide lists give up most on their
    // widest columns, narrow ones widen every column alike.
    if (sum > 101) {
        // The average excess per column, less one, is the step for the cuts. Widths 100, 20, 12
        // and 10 sum to 142, so a = 40 / 4 - 1 = 9: the 100 is above 90 and loses 36, while the
        // others are not above 27 and stay, leaving 106. The tests run from the widest down, so
        // each column takes only its largest cut.
        const int a = RoundHalfEven(double(sum - 102) / count - 1);
        for (int i = 0; i < count; ++i) {
            TField* field = Query_Select->Fields(i);
            const int w = field->DisplayWidth();
            if (w > 10 * a)
                field->SetDisplayWidth(w - 4 * a);
            else if (w > 8 * a)
                field->SetDisplayWidth(w - 3 * a);
            else if (w > 6 * a)
                field->SetDisplayWidth(w - 2 * a);
            else if (w > 3 * a)
                field->SetDisplayWidth(w - a);
        }
    } else {
        // Three columns with a sum of 60 give 42 / 3 - 1 = 13, so each grows by 13 and the sum
        // becomes 99.
        const int grow = RoundHalfEven(double(102 - sum) / count - 1);
        for (int i = 0; i < count; ++i)
            Query_Select->Fields(i)->SetDisplayWidth(Query_Select->Fields(i)->DisplayWidth() + grow);
    }
    // The grid takes the new widths with the next full refresh.
    if (Query_Select->Active()) {
        Query_Select->DisableControls();
        Query_Select->EnableControls();
    }
}

// Enter is caught before the focused control sees it, so it chooses the row even when the focus is
// on Button_Cancel. Unlike the double click, the keys do not ask whether the query has rows.
bool TSelectForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_F3:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            done(mrOk);
            return true;
        case Qt::Key_F12:
        case Qt::Key_Escape:
            done(mrCancel);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
