/*
 * Serves a Qt tree view from one flat node array. Add appends nodes with their shown parent.
 * BuildChildLists turns those parent links into per-item child ranges, which index, parent and
 * rowCount read. Inside BeginUpdate/EndUpdate, Add only appends, and the lists are rebuilt once in
 * EndUpdate within a single model reset. An Add outside the bracket opens and closes its own
 * bracket, so all lists are rebuilt each time. logicalPath_ follows the ancestry of the last added
 * item, so depth can be capped at MaxDepth without walking parent links for every item.
 */
#include "app/ElementTreeModel.h"

#include "app/TextDisplay.h"

namespace tarvelo {

void TElementTreeModel::BeginUpdate() {
    // Repeated calls are ignored: only the first BeginUpdate starts a reset, and the first
    // EndUpdate after it ends it.
    if (!updating_) {
        updating_ = true;
        beginResetModel();
    }
}

void TElementTreeModel::EndUpdate() {
    if (updating_) {
        BuildChildLists();
        updating_ = false;
        endResetModel();
    }
}

void TElementTreeModel::Clear() {
    // Inside an update bracket the outer reset already covers the clear; outside it, the clear is
    // its own reset.
    const bool bracket = !updating_;
    if (bracket) {
        beginResetModel();
    }
    nodes_.clear();
    // Releases the memory a large document used.
    nodes_.shrink_to_fit();
    logicalPath_.clear();
    BuildChildLists();
    if (bracket) {
        endResetModel();
    }
}

int TElementTreeModel::Add(int parent, std::string caption) {
    const bool bracket = !updating_;
    if (bracket) {
        BeginUpdate();
    }
    // Items come depth first, so the parent is almost always on the path of the last item.
    while (!logicalPath_.empty() && logicalPath_.back() != parent) {
        logicalPath_.pop_back();
    }
    if (parent != NoParent && logicalPath_.empty()) {
        // Walks the stored parent links up to the root, inserting at the front so the root comes
        // first.
        for (int up = parent; up != NoParent; up = nodes_[static_cast<std::size_t>(up)].parent) {
            logicalPath_.insert(logicalPath_.begin(), up);
        }
    }
    // The path holds parent and its ancestors, so its size is parent's depth. With 1000 entries
    // the new item would be at depth 1001; it is hung under logicalPath_[998], the 999th entry,
    // and shown at depth 1000.
    const int shownParent =
        parent == NoParent || logicalPath_.size() < MaxDepth ? parent : logicalPath_[MaxDepth - 2];
    const int item = static_cast<int>(nodes_.size());
    nodes_.push_back({std::move(caption), shownParent, 0});
    // The new item joins the path even when it is shown higher, so its own children still count
    // their real depth.
    logicalPath_.push_back(item);
    if (bracket) {
        EndUpdate();
    }
    return item;
}

// A counting sort by parent: counts go into childStart_[p + 1], prefix sums make childStart_[p]
// the start of p's range, then nodes are placed in order. Parents {-1, 0, 0, 1} give counts
// [0,2,1,0,0], sums [0,2,3,3,3] and children_ [1,2,3], with rows 0 and 1 under item 0 and row 0
// under item 1.
void TElementTreeModel::BuildChildLists() {
    const std::size_t count = nodes_.size();
    childStart_.assign(count + 1, 0);
    topLevel_.clear();
    for (const Node& node : nodes_) {
        if (node.parent != NoParent) {
            ++childStart_[static_cast<std::size_t>(node.parent) + 1];
        }
    }
    for (std::size_t i = 1; i <= count; ++i) {
        childStart_[i] += childStart_[i - 1];
    }
    children_.assign(static_cast<std::size_t>(childStart_[count]), 0);
    std::vector<int> filled(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        Node& node = nodes_[i];
        if (node.parent == NoParent) {
            node.row = static_cast<int>(topLevel_.size());
            topLevel_.push_back(static_cast<int>(i));
        } else {
            const auto p = static_cast<std::size_t>(node.parent);
            node.row = filled[p]++;
            children_[static_cast<std::size_t>(childStart_[p] + node.row)] = static_cast<int>(i);
        }
    }
}

int TElementTreeModel::ChildCount(int parent) const {
    if (parent == NoParent) {
        return static_cast<int>(topLevel_.size());
    }
    const auto p = static_cast<std::size_t>(parent);
    // Items added since the last rebuild lie past childStart_ and report no children.
    return p + 1 < childStart_.size() ? childStart_[p + 1] - childStart_[p] : 0;
}

QModelIndex TElementTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // An index's internal id is the item's number in nodes_, so a parent index maps straight to
    // its child range.
    const int p = parent.isValid() ? static_cast<int>(parent.internalId()) : NoParent;
    if (column != 0 || row < 0 || row >= ChildCount(p)) {
        return {};
    }
    const int item =
        p == NoParent
            ? topLevel_[static_cast<std::size_t>(row)]
            : children_[static_cast<std::size_t>(childStart_[static_cast<std::size_t>(p)] + row)];
    return createIndex(row, 0, static_cast<quintptr>(item));
}

QModelIndex TElementTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) {
        return {};
    }
    const int p = nodes_[static_cast<std::size_t>(child.internalId())].parent;
    if (p == NoParent) {
        return {};
    }
    // The parent's row was stored by BuildChildLists, so no search is needed.
    return createIndex(nodes_[static_cast<std::size_t>(p)].row, 0, static_cast<quintptr>(p));
}

int TElementTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) {
        return 0;
    }
    return ChildCount(parent.isValid() ? static_cast<int>(parent.internalId()) : NoParent);
}

int TElementTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

bool TElementTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant TElementTreeModel::data(const QModelIndex& index, int role) const {
    // Display and tool tip both give the caption, decoded according to the flag set by SetUtf8;
    // other roles give no data.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    return DecodeForDisplay(nodes_[static_cast<std::size_t>(index.internalId())].caption, utf8_);
}

}  // namespace tarvelo
