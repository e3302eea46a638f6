/*
 * Collects several find conditions into a list and closes with them. Each added condition goes
 * into SQLList as a fragment, into LineFields as its field and into ListBox1 as a readable line;
 * the three share their row numbers, so they must grow, shrink and empty together. From the second
 * line on, the fragment and the shown line start with their connective, which is taken off again
 * when that line becomes the first. Buttons and the keys F3 and F12 lead to the same handlers.
 */
#include "windowkit/find/QVFindFormUnit.h"

#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVPlaceWidget.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <memory>

namespace {

// Both words have two characters, and ClearButtonClick counts on that when it cuts them from a
// line.
const QString AndWord = QStringLiteral("并且");
const QString OrWord = QStringLiteral("或着");

} // namespace

// The base class has already made the shared controls; here they are only placed, and the window's
// own ones are added. The key preview is installed last, since it needs all controls to exist.
TQVFindForm::TQVFindForm()
    : TQVFindBaseForm(TFindWindow::Multi, QSize(427, 273)) {
    setObjectName(QStringLiteral("QVFindForm"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    setFont(font);

    Panel1->setGeometry(0, 0, 427, 138);
    Panel2->setGeometry(4, 4, 419, 91);

    GroupBox1 = PlaceWidget<QGroupBox>(Panel2, "GroupBox1", QRect(8, 50, 403, 35));
    Label4 = PlaceWidget<QLabel>(GroupBox1, "Label4", QRect(12, 12, 64, 16));
    Label4->setText(QStringLiteral("查找逻辑"));
    AndButton = PlaceWidget<QRadioButton>(GroupBox1, "AndButton", QRect(100, 10, 80, 20));
    AndButton->setText(QStringLiteral("并且"));
    OrButton = PlaceWidget<QRadioButton>(GroupBox1, "OrButton", QRect(200, 10, 80, 20));
    OrButton->setText(QStringLiteral("或者"));

    // One row of buttons below the inner panel: 增加, 清除, 确认[F3], 全部数据, 关闭[F12].
    DownButton = PlaceWidget<QPushButton>(Panel1, "DownButton", QRect(10, 103, 75, 25));
    DownButton->setText(QStringLiteral("增加"));
    ClearButton = PlaceWidget<QPushButton>(Panel1, "ClearButton", QRect(93, 103, 75, 25));
    ClearButton->setText(QStringLiteral("清除"));
    ClearButton->setEnabled(false);
    SureButton->setGeometry(176, 103, 75, 25);
    SureButton->setEnabled(false);
    AllDataButton->setGeometry(259, 103, 75, 25);
    CloseButton->setGeometry(342, 103, 75, 25);

    ListBox1 = PlaceWidget<QListWidget>(this, "ListBox1", QRect(0, 138, 427, 135));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    // Each call puts its second control right after its first, so the chain must be kept in order.
    // MoveFocus follows it too: Enter in the operator box goes to the first value editor that is
    // visible.
    setTabOrder(CloseButton, DownButton);
    setTabOrder(DownButton, ClearButton);
    setTabOrder(ClearButton, SureButton);
    setTabOrder(SureButton, AndButton);
    setTabOrder(AndButton, OrButton);
    setTabOrder(OrButton, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, YearEdit);
    setTabOrder(YearEdit, MonthEdit);
    setTabOrder(MonthEdit, TextEdit);
    setTabOrder(TextEdit, DateEdit);
    setTabOrder(DateEdit, ComboBox3);
    setTabOrder(ComboBox3, AllDataButton);
    setTabOrder(AllDataButton, ListBox1);

    connect(DownButton, &QPushButton::clicked, this, [this] { DownButtonClick(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
    connect(SureButton, &QPushButton::clicked, this, [this] { SureButtonClick(); });
    connect(AllDataButton, &QPushButton::clicked, this, [this] { AllDataButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    // A click on the line already selected does not change the selection, so the click signals run
    // the same check.
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { selectionChanged(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { selectionChanged(); });

    InstallKeyPreview();
}

void TQVFindForm::DownButtonClick() {
    // A refusal has already shown its prompt and set the focus. An accepted template can change
    // the operator box, so the box must be read after this call.
    const TFindCondition condition = BuildCondition();
    if (!condition.Ok)
        return;
    const QString field = ComboBox1->currentText();
    // A condition whose operator box is locked reads 等于, whatever the box held.
    const bool locked = !ComboBox2->isEnabled();
    const QString relation =
        locked ? QStringLiteral(" 等于 ") : QLatin1Char(' ') + ComboBox2->currentText() + QLatin1Char(' ');
    if (ListBox1->count() == 0) {
        SQLList << condition.Fragment;
        LineFields << field;
        ListBox1->addItem(QLatin1Char(' ') + field + relation + condition.Display);
    } else {
        // Checked before anything is appended, so a missing choice leaves the three lists in step.
        if (!AndButton->isChecked() && !OrButton->isChecked()) {
            ShowPrompt(QStringLiteral("必须有一个查找逻辑"));
            AndButton->setFocus();
            return;
        }
        const bool isAnd = AndButton->isChecked();
        // The connective keeps a blank on both sides, as in " or B = 2"; SureButtonClick looks for
        // exactly this start.
        SQLList << (isAnd ? QStringLiteral(" and ") : QStringLiteral(" or ")) + condition.Fragment;
        LineFields << field;
        const QString word = QLatin1Char(' ') + (isAnd ? AndWord : OrWord) +
                             (locked ? QStringLiteral("  ") : QStringLiteral(" "));
        ListBox1->addItem(word + field + relation + condition.Display);
    }
    SureButton->setEnabled(ListBox1->count() > 0);
}

void TQVFindForm::ClearButtonClick() {
    const int row = ListBox1->currentRow();
    // A list can have a current row with nothing selected, so both are required before a line is
    // removed.
    if (SelectItem() && row >= 0) {
        // Taking the item would otherwise run selectionChanged while the lists are out of step. As
        // the signals are muted, the button is set by hand below.
        const QSignalBlocker blocker(ListBox1);
        // takeItem hands the item over to the caller, so the pointer deletes it at the end of the
        // block.
        std::unique_ptr<QListWidgetItem> removed(ListBox1->takeItem(row));
        SQLList.removeAt(row);
        LineFields.removeAt(row);
        ListBox1->clearSelection();
        ListBox1->setCurrentRow(-1);
    }
    ClearButton->setEnabled(false);
    if (ListBox1->count() == 0) {
        SureButton->setEnabled(false);
        return;
    }
    // The new first line reads like a first line: without its connective word.
    QListWidgetItem* first = ListBox1->item(0);
    const QString line = first->text();
    // Drops the blank, the two-character word and the blank after it, four characters, and puts
    // one blank back: " 并且 A 等于 1" becomes " A 等于 1". The fragment in SQLList keeps its connective
    // until SureButtonClick.
    if (line.startsWith(QLatin1Char(' ') + AndWord) || line.startsWith(QLatin1Char(' ') + OrWord))
        first->setText(QLatin1Char(' ') + line.mid(4));
    SureButton->setEnabled(true);
}

bool TQVFindForm::SelectItem() const {
    return !ListBox1->selectedItems().isEmpty();
}

void TQVFindForm::selectionChanged() {
    ClearButton->setEnabled(SelectItem());
}

void TQVFindForm::SureButtonClick() {
    // Reset here because an earlier use of 全部数据 in the same window may have left it true.
    AllData = false;
    if (SQLList.isEmpty()) {
        ShowPrompt(QStringLiteral("没有查找表达式"));
        ComboBox1->setFocus();
        return;
    }
    // A reference, so the list itself is changed. If the original first line was removed, " and B
    // = 2" now leads and becomes "B = 2": five characters go for " and ", four for " or ". A
    // fragment without a connective stays as it is.
    QString& first = SQLList.first();
    if (first.startsWith(QLatin1String(" or ")))
        first = first.mid(4);
    else if (first.startsWith(QLatin1String(" and ")))
        first = first.mid(5);
    done(mrOk);
}

void TQVFindForm::AllDataButtonClick() {
    SQLList.clear();
    LineFields.clear();
    ListBox1->clear();
    ClearButton->setEnabled(false);
    SureButton->setEnabled(false);
    // The window closes with the same result as after 确认, so this flag is what tells the two
    // apart.
    AllData = true;
    done(mrOk);
}

void TQVFindForm::CloseButtonClick() {
    done(mrCancel);
}

bool TQVFindForm::FormKeyDown(QWidget* control, QKeyEvent* event) {
    const int key = event->key();
    // F3 and F12 are tested before the control is looked at, so they work wherever the focus is.
    if (key == Qt::Key_F3) {
        // Also while the button is disabled: an empty list then says so.
        SureButtonClick();
        return true;
    }
    if (key == Qt::Key_F12) {
        CloseButtonClick();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter acts like Tab in these boxes. DateEdit is left out because Enter there runs the value
    // button.
    if (enter && (control == ComboBox1 || control == ComboBox2 || control == TextEdit ||
                  control == YearEdit || control == MonthEdit)) {
        MoveFocus(true);
        return true;
    }
    if (control == DateEdit)
        return DateEditKeyDown(event);
    // Left and right leave the list box instead of changing its choice; its other keys go on to
    // the control.
    if (control == ComboBox3 && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        MoveFocus(key == Qt::Key_Right);
        return true;
    }
    return false;
}
