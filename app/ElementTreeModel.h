// TElementTreeModel: the element names of the tree view, kept in one flat array instead of an
// object per item, so a document of hundreds of thousands of elements fills the view quickly.
// Items are added between BeginUpdate and EndUpdate (the view is told once, at the end);
// an item added outside that bracket is shown at once.
#pragma once

#include <QAbstractItemModel>
#include <string>
#include <vector>

namespace tarvelo {

class TElementTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Items deeper than this are shown as children of the item at this depth: the tree view
    // lays items out recursively and would exhaust the stack on extremely deep documents.
    static constexpr std::size_t MaxDepth = 1000;
    static constexpr int NoParent = -1;

    using QAbstractItemModel::QAbstractItemModel;

    void BeginUpdate();
    void EndUpdate();
    void Clear();
    // Adds an item under parent (NoParent for a top-level item); returns its number.
    int Add(int parent, std::string caption);
    int Count() const noexcept { return static_cast<int>(nodes_.size()); }
    void SetUtf8(bool utf8) noexcept { utf8_ = utf8; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Node {
        std::string caption;
        int parent;  // as shown, after the depth limit
        int row;     // position among the children of parent
    };

    void BuildChildLists();
    int ChildCount(int parent) const;

    std::vector<Node> nodes_;
    std::vector<int> logicalPath_;  // the last added item and its ancestors as added
    // The children of every item, item by item: those of item i are
    // children_[childStart_[i] .. childStart_[i + 1]); top-level items have their own list.
    std::vector<int> childStart_;
    std::vector<int> children_;
    std::vector<int> topLevel_;
    bool updating_ = false;
    bool utf8_ = true;
};

}  // namespace tarvelo
