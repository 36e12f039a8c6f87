/*
 * Keeps the project view's two-level tree as a map from item id to item, with the root ids in a
 * separate vector in insertion order. Ids come from a counter that starts at 1, so 0 always means
 * no item. Each insertion tells the optional listener after the item exists, and deleteItem tells
 * it before anything is removed. buildFrom rebuilds the whole tree from a project, and
 * resultRemoved, called as the project's observer, deletes the item of a result the project
 * dropped.
 */
#include "frontend/core/project_tree.h"

#include <algorithm>

namespace tessel::frontend {

ItemId ProjectTree::insertProblemItem(const std::string& path) {
    // next_ only grows, clear included, so an id the GUI still holds for a deleted item never
    // names a later one.
    ItemId id = next_++;
    items_[id] = Item{path, 0, {}, false};
    roots_.push_back(id);
    if (listener) listener->itemInserted(id);
    return id;
}

ItemId ProjectTree::insertResultItem(const std::string& name, ItemId parent) {
    auto p = items_.find(parent);
    // An unknown parent inserts nothing and returns 0.
    if (p == items_.end()) return 0;
    ItemId id = next_++;
    items_[id] = Item{name, parent, {}, false};
    p->second.children.push_back(id);
    p->second.expanded = true;
    if (listener) listener->itemInserted(id);
    return id;
}

void ProjectTree::deleteItem(ItemId id) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    if (listener) listener->itemAboutToBeDeleted(id);
    // Only one level of children is erased, which is the tree's whole depth; the listener hears of
    // the deleted item alone, not of its children.
    for (ItemId child : std::vector<ItemId>(it->second.children)) items_.erase(child);
    if (it->second.parent == 0) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), id), roots_.end());
    } else {
        // Unlinking the item from its parent's list is what keeps findChild and findAnywhere from
        // returning a dead id.
        auto& siblings = items_[it->second.parent].children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    }
    items_.erase(id);
}

void ProjectTree::setText(ItemId id, const std::string& text) {
    auto it = items_.find(id);
    if (it == items_.end()) return;
    it->second.text = text;
    if (listener) listener->itemTextChanged(id);
}

const ProjectTree::Item* ProjectTree::item(ItemId id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

const std::string& ProjectTree::text(ItemId id) const {
    // An unknown id gets a reference to this static empty string, which outlives the call.
    static const std::string none;
    const Item* i = item(id);
    return i ? i->text : none;
}

ItemId ProjectTree::parentOf(ItemId id) const {
    const Item* i = item(id);
    return i ? i->parent : 0;
}

// Roots are scanned in insertion order, so of two roots with one text the earlier wins.
ItemId ProjectTree::findRoot(const std::string& text) const {
    for (ItemId r : roots_)
        if (items_.at(r).text == text) return r;
    return 0;
}

ItemId ProjectTree::findChild(ItemId parent, const std::string& text) const {
    const Item* p = item(parent);
    if (!p) return 0;
    for (ItemId c : p->children)
        if (items_.at(c).text == text) return c;
    return 0;
}

ItemId ProjectTree::findAnywhere(const std::string& text) const {
    for (ItemId r : roots_) {
        if (items_.at(r).text == text) return r;
        if (ItemId c = findChild(r, text)) return c;
    }
    return 0;
}

void ProjectTree::buildFrom(const CProjectDoc& doc) {
    clear();
    for (const auto& p : doc.problems) {
        ItemId root = insertProblemItem(p->path);
        for (const auto& r : p->results) insertResultItem(r->name, root);
        // insertResultItem already expands a root that gets a child; this also expands a problem
        // file without results.
        items_[root].expanded = true;
    }
}

void ProjectTree::clear() {
    // deleteItem edits roots_, so the loop walks a copy.
    for (ItemId r : std::vector<ItemId>(roots_)) deleteItem(r);
}

void ProjectTree::resultRemoved(const std::string& problemPath, const std::string& resultName) {
    // Two problem files may each hold a classification of one name (the same table classified
    // with the rules of each): the item under the result's own problem file is the one to go.
    ItemId id = findChild(findRoot(problemPath), resultName);
    // No match under that problem file: the first item of that name anywhere goes instead.
    if (!id) id = findAnywhere(resultName);
    if (id) deleteItem(id);
}

}  // namespace tessel::frontend
