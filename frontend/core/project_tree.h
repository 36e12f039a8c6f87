// The project tree as the project view shows it: a root item per problem file (its path) and a
// child item per result (its name). It is kept beside the project rather than derived from it,
// because a few commands leave an item whose result is gone. The GUI shows it through a
// TreeListener.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frontend/core/project.h"

namespace tessel::frontend {

using ItemId = int;  // 0: no item

class TreeListener {
public:
    virtual ~TreeListener() = default;
    virtual void itemInserted(ItemId /*item*/) {}
    virtual void itemAboutToBeDeleted(ItemId /*item*/) {}
    virtual void itemTextChanged(ItemId /*item*/) {}
};

class ProjectTree : public ProjectObserver {
public:
    struct Item {
        std::string text;
        ItemId parent = 0;  // 0 for a root
        std::vector<ItemId> children;
        bool expanded = false;
    };

    ItemId insertProblemItem(const std::string& path);
    // Appends a child and expands the parent.
    ItemId insertResultItem(const std::string& name, ItemId parent);
    void deleteItem(ItemId item);
    void setText(ItemId item, const std::string& text);

    const std::vector<ItemId>& roots() const { return roots_; }
    const Item* item(ItemId id) const;
    const std::string& text(ItemId id) const;
    ItemId parentOf(ItemId id) const;
    bool isRoot(ItemId id) const { return item(id) && item(id)->parent == 0; }
    ItemId findRoot(const std::string& text) const;
    ItemId findChild(ItemId parent, const std::string& text) const;
    // The first item of that text among all roots and their children.
    ItemId findAnywhere(const std::string& text) const;

    // The tree of a project just opened: a root per problem file, a child per result, roots expanded.
    void buildFrom(const CProjectDoc& doc);
    void clear();

    // A classification removed with its rules: its item under its problem file goes.
    void resultRemoved(const std::string& problemPath, const std::string& resultName) override;

    TreeListener* listener = nullptr;

private:
    std::map<ItemId, Item> items_;
    std::vector<ItemId> roots_;
    ItemId next_ = 1;
};

}  // namespace tessel::frontend
