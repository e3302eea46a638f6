#include "framework/QVTreeView.h"

#include "framework/QVFun.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVReadAnswer.h"
#include "framework/QVRecordPlace.h"
#include "framework/QVValueFun.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"

#include <QPalette>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int DataRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
const QString Placeholder = QStringLiteral("temp");

QString nodeText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

} // namespace

TQVTreeView::TQVTreeView(QWidget* parent)
    : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    applySelectColor();
}

TQVTreeView::~TQVTreeView() = default;

void TQVTreeView::HookEvents() {
    if (m_hooked)
        return;
    m_hooked = true;
    connect(this, &QTreeWidget::itemExpanded, this, &TQVTreeView::expanded);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { selectionChanged(current); });
    // A collapsed node shows the closed folder again; level images stay as they are.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        if (!LevelImages)
            setImage(node, 0);
    });
}

void TQVTreeView::applySelectColor() {
    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, TColorToQColor(SelectColor));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(p);
}

void TQVTreeView::SetSQL(int kind, const QString& head, int captionWidth, const QString& captionSuffix,
                         const QString& keyType, const QString& tail) {
    if (kind != 0 && kind != 1)
        return;
    Statement& s = kind == 0 ? m_children : m_count;
    s.Head = head;
    s.CaptionWidth = QString::number(captionWidth);
    s.CaptionSuffix = captionSuffix;
    s.KeyType = keyType;
    s.Tail = tail;
}

TTreeData* TQVTreeView::data(const QTreeWidgetItem* node) const {
    return node ? reinterpret_cast<TTreeData*>(node->data(0, DataRole).value<quintptr>()) : nullptr;
}

bool TQVTreeView::IsPlaceholder(const QTreeWidgetItem* node) {
    return node && node->text(0) == Placeholder && !node->data(0, DataRole).isValid();
}

int TQVTreeView::NodeLevel(const QTreeWidgetItem* node) {
    int level = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

int TQVTreeView::ImageIndex(const QTreeWidgetItem* node) const {
    return node ? node->data(0, ImageRole).toInt() : -1;
}

void TQVTreeView::setImage(QTreeWidgetItem* node, int index) {
    node->setData(0, ImageRole, index);
    node->setIcon(0, index >= 0 && index < Images.size() ? Images.at(index) : QIcon());
}

void TQVTreeView::setSelectedImage(QTreeWidgetItem* node) {
    if (node)
        setImage(node, LevelImages ? NodeLevel(node) : (node->childCount() > 0 ? 0 : 2));
}

void TQVTreeView::placeImages(QTreeWidgetItem* parent, QTreeWidgetItem* child) {
    if (parent)
        setImage(parent, LevelImages ? NodeLevel(parent) : (parent->isExpanded() ? 1 : 0));
    setSelectedImage(child);
}

QString TQVTreeView::statementFor(const Statement& statement, const QString& key, QVariantList& values) {
    // The key reaches the statement as a bound value, so that no key text can change it.
    if (statement.KeyType.isEmpty())
        return statement.Head;
    values << key;
    return statement.Head + QStringLiteral("? ") + statement.Tail;
}

void TQVTreeView::addPlaceholder(QTreeWidgetItem* node) {
    auto* placeholder = new QTreeWidgetItem(node);
    placeholder->setText(0, Placeholder);
}

TTreeData* TQVTreeView::newRecord(const QString& key, const QString& caption) {
    m_data.push_front(TTreeData{key, caption});
    return &m_data.front();
}

QTreeWidgetItem* TQVTreeView::addNode(QTreeWidgetItem* parent, TTreeData* record, const QString& text) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, DataRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    if (parent && parent->childCount() == 1)
        parent->setExpanded(true);
    if (parent && !data(parent))
        return node;
    if (m_count.KeyType.toUpper() == QLatin1String("A"))
        addPlaceholder(node);
    if (m_count.Head.isEmpty() || DataBaseName.isEmpty())
        return node;
    QVariantList values;
    const QString sql = statementFor(m_count, record->Key, values);
    if (GetSqlNumber(DataBaseName, sql, values) > 0)
        addPlaceholder(node);
    return node;
}

void TQVTreeView::BuildRoot() {
    SelectColor = 0xC08000;
    applySelectColor();
    if (RootKey.isEmpty() || RootCaption.isEmpty()) {
        ShowPrompt(QStringLiteral("没有节点ID或没有节点名称，不能建立节点"));
        return;
    }
    clear();
    m_data.clear();
    QTreeWidgetItem* root = addNode(nullptr, newRecord(RootKey, RootCaption), RootCaption);
    setImage(root, 0);
    root->setExpanded(true);
}

QTreeWidgetItem* TQVTreeView::AddChildNode(QTreeWidgetItem* parent, const QString& caption,
                                           const QString& key) {
    if (parent && parent->childCount() == 1 && IsPlaceholder(parent->child(0)))
        return nullptr;
    if (m_data.empty()) {
        ShowPrompt(QStringLiteral("必须有头节点数据及未节点数据"));
        return nullptr;
    }
    QTreeWidgetItem* node = addNode(parent, newRecord(key, caption), caption);
    placeImages(parent, node);
    return node;
}

void TQVTreeView::loadChildren(QTreeWidgetItem* node) {
    if (node->childCount() != 1 || !IsPlaceholder(node->child(0)))
        return;
    if (m_children.Head.isEmpty()) {
        delete node->takeChild(0);
        return;
    }
    if (m_children.Head == QLatin1String("A")) {
        delete node->takeChild(0);
        for (const TNoteTextItem& item : NoteText)
            placeImages(node, addNode(node, newRecord(item.Key, item.Caption), item.Caption));
        return;
    }
    const TTreeData* record = data(node);
    if (!m_children.KeyType.isEmpty() && !record) {
        delete node->takeChild(0);
        ShowPrompt(QStringLiteral("节点空"));
        return;
    }
    QVariantList values;
    const QString sql = m_children.KeyType.isEmpty() ? m_children.Head + QLatin1Char(' ') + m_children.Tail
                                                     : statementFor(m_children, record->Key, values);
    // The placeholder stays until every child is read: a read the database refuses (another
    // copy holding it) leaves the node closed as it was, to be read again when next opened,
    // and no node the tree showed is lost.
    try {
        QSqlQuery query = OpenSqlQuery(DataBaseName, sql, values);
        const int width = m_children.CaptionWidth.toInt();
        while (query.next()) {
            const QString key = nodeText(query.value(0));
            const QString caption = nodeText(query.value(1));
            const QString text = (width != 0 ? ZeroPad(caption, width) : caption) + m_children.CaptionSuffix;
            placeImages(node, addNode(node, newRecord(key, caption), text));
        }
        if (query.lastError().isValid())
            throw EDBEngineError::fromSqlError(query.lastError(), query.driver());
    } catch (...) {
        while (node->childCount() > 1)
            DeleteNode(node->child(1), true);
        node->setExpanded(false);
        throw;
    }
    delete node->takeChild(0);
}

void TQVTreeView::expanded(QTreeWidgetItem* node) {
    if (node->childCount() > 0 && IsPlaceholder(node->child(0)) && OnExpanding)
        OnExpanding(node);
    loadChildren(node);
    setImage(node, LevelImages ? NodeLevel(node) : 1);
}

void TQVTreeView::selectionChanged(QTreeWidgetItem* current) {
    if (SetColor) {
        SetColor = false;
        return;
    }
    if (!OnChange)
        return;
    if (MayChange && !AnswerReadOrSay(MayChange)) {
        QMetaObject::invokeMethod(
            this, [this] { goBackToShownNode(); }, Qt::QueuedConnection);
        return;
    }
    try {
        OnChange(current);
    } catch (...) {
        // Once the click that chose the node is done with it.
        QMetaObject::invokeMethod(
            this, [this] { goBackToShownNode(); }, Qt::QueuedConnection);
        throw;
    }
    m_shownKey = current ? std::optional(GetNodeKey(current)) : std::nullopt;
}

void TQVTreeView::goBackToShownNode() {
    QTreeWidgetItem* shown = m_shownKey ? FindNodeByKey(*m_shownKey) : nullptr;
    if (!shown || shown == currentItem() || !OnChange)
        return;
    SetColor = true;
    setCurrentItem(shown);
    SetColor = false;
    const TQVQuery::ShownAgain shownAgain(Lists);
    try {
        OnChange(shown);
    } catch (...) {
        // What failed was said; the window stays on the node it shows.
    }
}

bool TQVTreeView::DeleteNode(QTreeWidgetItem* node, bool force) {
    if (!node)
        return false;
    if (node->childCount() > 0 && !force) {
        ShowPrompt(QStringLiteral("请先删除该节点的子节点"));
        return false;
    }
    while (node->childCount() > 0)
        DeleteNode(node->child(0), true);
    if (TTreeData* record = data(node))
        m_data.remove_if([record](const TTreeData& d) { return &d == record; });
    delete node;
    setSelectedImage(currentItem());
    return true;
}

QTreeWidgetItem* TQVTreeView::FindNodeByKey(const QString& key) const {
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(const_cast<TQVTreeView*>(this)); *it; ++it)
        if (const TTreeData* record = data(*it); record && record->Key == key)
            found = *it;
    return found;
}

QString TQVTreeView::GetNodeKey(const QTreeWidgetItem* node) const {
    const TTreeData* record = data(node);
    return record ? record->Key : QString();
}

QString TQVTreeView::GetNodeCaption(const QTreeWidgetItem* node) const {
    const TTreeData* record = data(node);
    return record ? record->Caption : QString();
}

QString TQVTreeView::GetParentCaption(const QTreeWidgetItem* node) const {
    return node ? GetNodeCaption(node->parent()) : QString();
}

void TQVTreeView::SetNodeCaption(QTreeWidgetItem* node, const QString& caption) {
    if (TTreeData* record = data(node))
        record->Caption = caption;
}

void TQVTreeView::SetCaptionByKey(const QString& key, const QString& caption) {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (const TTreeData* record = data(*it); record && record->Key == key)
            (*it)->setText(0, caption);
}

QStringList TQVTreeView::ShownPlace(const QTreeWidgetItem* node) const {
    return {node->parent() ? GetNodeKey(node->parent()) : QString(), GetNodeCaption(node)};
}

bool TQVTreeView::StandsAsShown(QTreeWidgetItem* node, const TRecordPlaceRule& rule) {
    const QString refusal =
        NodeReadRefusal(TDatabase::byName(DataBaseName), rule, GetNodeKey(node), ShownPlace(node));
    if (refusal.isEmpty())
        return true;
    ShowPrompt(refusal);
    FollowStoredNode(node, rule);
    return false;
}

void TQVTreeView::FollowStoredNode(QTreeWidgetItem* node, const TRecordPlaceRule& rule) {
    const std::optional<QString> name = ReadNodeName(TDatabase::byName(DataBaseName), rule, GetNodeKey(node));
    if (!name) {
        DeleteNode(node, true);
        return;
    }
    node->setText(0, *name);
    SetNodeCaption(node, *name);
}

int TQVTreeView::ClearNodes() {
    clear();
    m_data.clear();
    return 1;
}
