// brax: the desktop front-end of the suite.
#include <QApplication>
#include <QStringList>

#include "frontend/gui/main_frame.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("BRAX"));
    QApplication::setApplicationName(QStringLiteral("BRAX"));

    tessel::gui::CMainFrame frame;
    frame.resize(1024, 720);
    frame.show();
    frame.readSettings();

    // A file named on the command line opens nothing; the desktop's open verb ("--open FILE", from
    // the .desktop entry) opens the project, as the file manager's double click expects.
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QStringLiteral("--open")) frame.openProject(args[++i]);
    return app.exec();
}
