/*
 * Builds the frame that every result window shares: a sub window that owns its result document,
 * embeds an inner main window for toolbars and views, and is reached by the project through a
 * WindowHandle. Handle and window point at each other, and whichever is torn down first clears the
 * other's pointer before deleting it, so neither is deleted twice. The mode toolbar keeps mode_
 * and the checked button in step and calls refresh on every change. createResultWindow picks the
 * frame subclass from the document's kind and hands it the downcast document.
 */
#include "frontend/gui/result_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMdiArea>
#include <QPainter>
#include <QToolBar>

#include "frontend/gui/result_views.h"
#include "frontend/gui/view_helpers.h"

namespace tessel::gui {

using frontend::CApproximationDoc;
using frontend::CCrossValidationDoc;
using frontend::CReductDoc;
using frontend::CRulesDoc;
using namespace views;

namespace {

// The small numbered pictures of the mode buttons.
QIcon modeIcon(int n) {
    // The pixmap matches the 16 by 15 icon size that addModeToolbar sets, and the outline is drawn
    // one pixel smaller so that it stays inside the pixmap.
    QPixmap p(16, 15);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 14);
    QFont f = painter.font();
    f.setPixelSize(11);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QString::number(n));
    return QIcon(p);
}

}  // namespace

// Frames

WindowHandle::~WindowHandle() {
    // Detaching first matters: the window's destructor runs forget(), which then finds no handle
    // and does not delete this handle a second time.
    if (window_) {
        window_->detachHandle();
        delete window_;
    }
}

void WindowHandle::activate() {
    // The window may have closed already, which leaves this handle detached.
    if (!window_) return;
    window_->show();
    if (QMdiArea* area = window_->mdiArea()) {
        // As a tab the window fills the area; as a window it comes back from an icon.
        if (area->viewMode() == QMdiArea::SubWindowView && window_->isMinimized()) window_->showNormal();
        area->setActiveSubWindow(window_);
    }
    window_->raise();
}

ResultSubWindow::ResultSubWindow(std::unique_ptr<frontend::ResultDocument> document, frontend::ProblemFile& owner)
    : document_(std::move(document)), owner_(&owner) {
    // Closing deletes the window, and closeEvent forgets the handle before that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    inner_ = new QMainWindow;
    // The Qt::Widget flag makes the inner main window a plain child, so the frame gets toolbar and
    // central-widget support inside the sub window.
    inner_->setWindowFlags(Qt::Widget);
    setWidget(inner_);
    setWindowTitle(str(document_->title));
}

ResultSubWindow::~ResultSubWindow() { forget(); }

void ResultSubWindow::closeEvent(QCloseEvent* event) {
    QMdiSubWindow::closeEvent(event);
    // Forgotten at once, not when the window is finally deleted: Show Window right after a close
    // opens a new window rather than one on its way out.
    if (event->isAccepted()) forget();
}

void ResultSubWindow::forget() {
    // Closed by the user: the project forgets the window so that Show Window can reopen it.
    if (handle_) {
        // handle_ is cleared and the handle is detached before the delete, so the handle's
        // destructor sees no window and does not delete this one.
        WindowHandle* h = handle_;
        handle_ = nullptr;
        h->detach();
        owner_->forgetWindow(h);
        delete h;
    }
}

void ResultSubWindow::addModeToolbar(const QStringList& names, int initial) {
    mode_ = initial;
    auto* bar = inner_->addToolBar(QStringLiteral("Modes"));
    bar->setIconSize(QSize(16, 15));
    bar->setMovable(false);
    // Each action's data holds its 1-based mode. For example, names {A, B, C} with initial 2 give
    // three buttons with only B checked.
    modes_ = new QActionGroup(this);
    for (int i = 0; i < names.size(); ++i) {
        QAction* a = bar->addAction(modeIcon(i + 1), names[i]);
        a->setCheckable(true);
        a->setChecked(i + 1 == initial);
        a->setData(i + 1);
        modes_->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { setMode(i + 1); });
    }
}

void ResultSubWindow::setMode(int mode) {
    mode_ = mode;
    // Without a toolbar the mode is still stored and the views are refreshed.
    if (modes_)
        for (QAction* a : modes_->actions()) a->setChecked(a->data().toInt() == mode);
    refresh();
}

// QList::value returns nullptr for an index out of range, so mode 0, or a mode above the button
// count, gives no action.
QAction* ResultSubWindow::modeAction(int mode) const { return modes_ ? modes_->actions().value(mode - 1) : nullptr; }

void ResultSubWindow::print(QPrinter* printer) { printGrid()->print(printer); }

// For a 600 by 600 area this gives the rectangle from (100, 0) to (500, 400): the middle two
// thirds of the width and the top two thirds of the height.
QRect ResultSubWindow::placement(int w, int h) const { return QRect(QPoint(w / 6, 0), QPoint(5 * w / 6, 4 * h / 6)); }

ResultSubWindow* createResultWindow(std::unique_ptr<frontend::ResultDocument> document, frontend::ProblemFile& owner) {
    // Each static_cast relies on kind() matching the document's concrete class. Rules and
    // Classification share one frame. For any other kind the document stays in the parameter and
    // is destroyed on return.
    switch (document->kind()) {
    case frontend::ResultKind::Approximations:
        return new CApproximationFrame(
            std::unique_ptr<CApproximationDoc>(static_cast<CApproximationDoc*>(document.release())), owner);
    case frontend::ResultKind::Reducts:
        return new CReductFrame(std::unique_ptr<CReductDoc>(static_cast<CReductDoc*>(document.release())), owner);
    case frontend::ResultKind::Rules:
    case frontend::ResultKind::Classification:
        return new CRulesFrame(std::unique_ptr<CRulesDoc>(static_cast<CRulesDoc*>(document.release())), owner);
    case frontend::ResultKind::CrossValidation:
        return new CCrossValidationFrame(
            std::unique_ptr<CCrossValidationDoc>(static_cast<CCrossValidationDoc*>(document.release())), owner);
    }
    return nullptr;
}

}  // namespace tessel::gui
