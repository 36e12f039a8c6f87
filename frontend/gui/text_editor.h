// A plain-text editor for a table, for when no editor of the desktop can be started: it saves
// through a temporary file renamed over the table, so a failed save never leaves half a table.
#pragma once

#include <QMainWindow>

class QPlainTextEdit;

namespace tessel::gui {

class TextFileEditor : public QMainWindow {
    Q_OBJECT
public:
    TextFileEditor(const QString& path, QWidget* parent = nullptr);
    // Reads the file; false (with the reason) when it does not read.
    bool load(QString& error);
    // Writes the text back; false (with a message shown) when it fails, the file unchanged.
    bool save();
    QPlainTextEdit* edit() const { return edit_; }
    QString path() const { return path_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void updateTitle();
    QString path_;
    QPlainTextEdit* edit_;
};

}  // namespace tessel::gui
