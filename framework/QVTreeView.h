#pragma once

#include "framework/QVGlobal.h"
#include "framework/QVTypes.h"

#include <QIcon>
#include <QList>
#include <QTreeWidget>
#include <functional>
#include <list>
#include <optional>

struct TRecordPlaceRule;

class TQVQuery;

// The tree of the hierarchy windows (school year > grade > class, school > departments). A
// node's children are read from the database only when the node is first expanded; until then
// it holds one placeholder child with the text "temp". The window sets the statements of each
// level in its expanding handler, which the tree calls just before it loads.
class TQVTreeView : public QTreeWidget {
    Q_OBJECT

public:
    explicit TQVTreeView(QWidget* parent = nullptr);
    ~TQVTreeView() override;

    QString DataBaseName;
    // When set, the next change of the selected node is not reported to the window.
    bool SetColor = false;
    TColor SelectColor = 0xC08000;
    QString RootKey;
    QString RootCaption;
    // Images: true = every node's image is its level; false = 0 with children, 1 expanded,
    // 2 without children.
    bool LevelImages = false;
    // The pictures of the image indices; a node whose index has none shows no picture.
    QList<QIcon> Images;
    // Children taken from this list instead of the database when the children head is "A".
    TNoteText NoteText;

    // The window's handlers: before a node's children are loaded (it sets the statements of
    // that level), and on a change of the selected node.
    std::function<void(QTreeWidgetItem* node)> OnExpanding;
    std::function<void(QTreeWidgetItem* node)> OnChange;
    // Asked before OnChange at a change of the selected node: false (the user told why) puts the
    // tree back on the node it showed, and the window reads nothing for the other.
    std::function<bool()> MayChange;
    // The lists the window shows for the selected node, its own: when the change handler failed
    // for another node, these show again, without reading, what they showed for the node the
    // tree goes back to. The window's other queries read as ever.
    QList<TQVQuery*> Lists;

    // Puts the tree's own expanding, collapsing and change handlers in front of the window's.
    void HookEvents();
    // kind 0: the children statement; kind 1: the child-count statement. Key type "C" puts the
    // node's key between head and tail as a text value, another key type as a value, none
    // leaves head and tail alone; a count key type "A" gives every new node a placeholder.
    void SetSQL(int kind, const QString& head, int captionWidth, const QString& captionSuffix,
                const QString& keyType, const QString& tail);
    // Builds the tree anew from RootKey and RootCaption and loads the first level.
    void BuildRoot();
    // A new node under the parent (nullptr: a top node); nothing when the parent's children
    // are not loaded yet, as the new row will be read with them.
    QTreeWidgetItem* AddChildNode(QTreeWidgetItem* parent, const QString& caption, const QString& key);
    // Refuses a node with children unless forced; a forced delete takes the whole subtree.
    bool DeleteNode(QTreeWidgetItem* node, bool force);
    // The last node in tree order whose key is the key; loaded nodes only.
    QTreeWidgetItem* FindNodeByKey(const QString& key) const;
    QString GetNodeKey(const QTreeWidgetItem* node) const;
    QString GetNodeCaption(const QTreeWidgetItem* node) const;
    QString GetParentCaption(const QTreeWidgetItem* node) const;
    // The node's data caption; the text shown stays.
    void SetNodeCaption(QTreeWidgetItem* node, const QString& caption);
    // The text shown by every node of the key.
    void SetCaptionByKey(const QString& key, const QString& caption);
    // The place of the node as the tree shows it: its parent's key and its name.
    QStringList ShownPlace(const QTreeWidgetItem* node) const;
    // Whether the node stands in the table (by its tree's rule) as the tree shows it, under its
    // parent and with its name; else the user is told it is gone or another now, and the tree
    // follows the table. Throws on a database error.
    bool StandsAsShown(QTreeWidgetItem* node, const TRecordPlaceRule& rule);
    // The node as the table holds it now, once a write to it was refused: gone, it leaves the
    // tree with the nodes under it; else it shows the name it has now. Throws on a database error.
    void FollowStoredNode(QTreeWidgetItem* node, const TRecordPlaceRule& rule);
    // Removes every node and its data; 1 when done.
    int ClearNodes();

    static int NodeLevel(const QTreeWidgetItem* node);
    int ImageIndex(const QTreeWidgetItem* node) const;
    static bool IsPlaceholder(const QTreeWidgetItem* node);

private:
    struct Statement {
        QString Head;
        QString KeyType;
        QString Tail;
        QString CaptionWidth = QStringLiteral("0");
        QString CaptionSuffix;
    };

    // A new data record, at the front of the list.
    TTreeData* newRecord(const QString& key, const QString& caption);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, TTreeData* record, const QString& text);
    void addPlaceholder(QTreeWidgetItem* node);
    void loadChildren(QTreeWidgetItem* node);
    void expanded(QTreeWidgetItem* node);
    void selectionChanged(QTreeWidgetItem* current);
    // After the window's handler failed for another node (its list could not be read): the
    // node whose list the window still shows selected again, and the window told of it, its
    // lists shown again as they were, without reading.
    void goBackToShownNode();
    void setImage(QTreeWidgetItem* node, int index);
    void setSelectedImage(QTreeWidgetItem* node);
    // A node just added under its parent: both show their pictures from the start, the parent's
    // folder open or closed as the parent stands.
    void placeImages(QTreeWidgetItem* parent, QTreeWidgetItem* child);
    void applySelectColor();
    TTreeData* data(const QTreeWidgetItem* node) const;
    // The statement of a template for a key, with the key as its bound value.
    static QString statementFor(const Statement& statement, const QString& key, QVariantList& values);

    Statement m_children;
    Statement m_count;
    // The key of the node the window's handler last took without failing.
    std::optional<QString> m_shownKey;
    std::list<TTreeData> m_data; // every node's record; a node points at its own
    bool m_hooked = false;
};
