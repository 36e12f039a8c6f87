// The project window: the tree of problem files and their results, its context menus and the
// commands that act on the selected item.
#pragma once

#include <QWidget>
#include <QTreeWidget>
#include <map>
#include <memory>

#include "frontend/core/commands.h"
#include "frontend/core/project.h"
#include "frontend/core/project_tree.h"

class QMenu;
class QPrinter;

namespace tessel::gui {

class CMainFrame;

class CProjectView : public QTreeWidget, public frontend::TreeListener {
    Q_OBJECT
public:
    explicit CProjectView(QWidget* parent = nullptr);

    frontend::ItemId selectedId() const;
    void selectId(frontend::ItemId id);
    QTreeWidgetItem* itemOf(frontend::ItemId id) const;
    frontend::ItemId idOf(const QTreeWidgetItem* item) const;

    void itemInserted(frontend::ItemId id) override;
    void itemAboutToBeDeleted(frontend::ItemId id) override;
    void itemTextChanged(frontend::ItemId id) override;
    // The full path of an item's file (the tree shows its name).
    QString pathOf(frontend::ItemId id) const;

    frontend::ProjectTree* tree = nullptr;

signals:
    // Right click: the popup for the item under the mouse (0: empty space) at that position.
    void contextRequested(frontend::ItemId item, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::map<frontend::ItemId, QTreeWidgetItem*> items_;
};

// A project in the project pane: its tree of problem files and results.
class CChildFrame : public QWidget {
    Q_OBJECT
public:
    CChildFrame(CMainFrame& main, const QString& title);
    ~CChildFrame() override;

    frontend::CProjectDoc& doc() { return doc_; }
    frontend::ProjectTree& tree() { return tree_; }
    frontend::ProjectCommands& commands() { return *commands_; }
    CProjectView* view() const { return view_; }

    // The project file ("" until saved) and the title it gives the window.
    QString fileName;
    bool load(const QString& path, QString& error);
    bool save(const QString& path, QString& error);

    // Runs a project or method command on the selected item, if it is enabled.
    void run(frontend::Command command);
    bool isEnabled(frontend::Command command) const;
    // The popup menu for an item (130 for none, 131 for a problem file, 137 for a result).
    QMenu* contextMenu(frontend::ItemId item);
    void print(QPrinter* printer);
    // Closed and waiting to be destroyed: no longer one of the open projects.
    bool closed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closed_ = false;
    CMainFrame& main_;
    frontend::CProjectDoc doc_;
    frontend::ProjectTree tree_;
    std::unique_ptr<frontend::ProjectCommands> commands_;
    CProjectView* view_;
};

}  // namespace tessel::gui
