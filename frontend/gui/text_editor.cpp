/*
 * Shows one file in a monospace, non-wrapping window with a File menu to save and close it. The
 * document's modified flag ties the parts together: load and save clear it, editing sets it, each
 * change of it retitles the window, and closeEvent checks it before letting the window go. The
 * constructor only builds the window, so the owner calls load afterwards. A failed save leaves the
 * flag set, so the title keeps its star and closing asks again.
 */
#include "frontend/gui/text_editor.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>

#include "system/files.h"

namespace tessel::gui {

TextFileEditor::TextFileEditor(const QString& path, QWidget* parent) : QMainWindow(parent), path_(path) {
    // Makes the editor a top-level window even when it has a parent.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("TextFileEditor"));
    edit_ = new QPlainTextEdit(this);
    edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(edit_);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* save = file->addAction(QIcon::fromTheme(QStringLiteral("document-save")), QStringLiteral("&Save"));
    save->setShortcut(QKeySequence::Save);
    // The bool result is dropped here because save already reports a failure in its own message
    // box.
    connect(save, &QAction::triggered, this, [this] { this->save(); });
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Close"));
    close->setShortcut(QKeySequence::Close);
    // QWidget::close goes through closeEvent, so the menu item gets the same unsaved-changes
    // prompt as the title bar.
    connect(close, &QAction::triggered, this, &QWidget::close);
    // modificationChanged fires only when the flag flips, so the title changes on the first edit
    // and after a load or save, not on every keystroke.
    connect(edit_->document(), &QTextDocument::modificationChanged, this, [this] { updateTitle(); });
    statusBar()->showMessage(path_);
    resize(720, 560);
    updateTitle();
}

void TextFileEditor::updateTitle() {
    // For example, a modified "/data/a.tab" is titled "*a.tab" followed by the editor suffix.
    setWindowTitle((edit_->document()->isModified() ? QStringLiteral("*") : QString()) + QFileInfo(path_).fileName() +
                   QStringLiteral(" - BRAX editor"));
}

bool TextFileEditor::load(QString& error) {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    // The bytes are decoded as UTF-8.
    edit_->setPlainText(QString::fromUtf8(f.readAll()));
    // Clears the flag so freshly loaded text counts as unchanged and closing right away asks
    // nothing.
    edit_->document()->setModified(false);
    return true;
}

bool TextFileEditor::save() {
    // Both the path and the text are passed on as UTF-8.
    if (!replaceFile(path_.toStdString(), edit_->toPlainText().toStdString())) {
        QMessageBox::critical(this, QStringLiteral("BRAX"),
                              QStringLiteral("Cannot save %1: the file is unchanged.").arg(path_));
        return false;
    }
    edit_->document()->setModified(false);
    // The message is removed after 5000 ms.
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(path_), 5000);
    return true;
}

void TextFileEditor::closeEvent(QCloseEvent* event) {
    if (edit_->document()->isModified()) {
        const auto answer = QMessageBox::question(this, QStringLiteral("BRAX"),
                                                  QStringLiteral("Save the changes to %1?").arg(path_),
                                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Cancel, or Save followed by a failed save, ignores the event and keeps the window open,
        // while Discard falls through to accept.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

}  // namespace tessel::gui
