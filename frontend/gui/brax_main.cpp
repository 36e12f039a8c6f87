// brax: the desktop front-end of the suite.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "frontend/gui/main_frame.h"

namespace {

const char* const kVersion = "1.02";

const char* const kUsage =
    "Usage: brax [FILE.brx | FILE.isf]\n"
    "\n"
    "The desktop front-end of Tessel: projects of information tables and what the modules compute\n"
    "for them (approximations, reducts, rules, classifications, cross-validation).\n"
    "\n"
    "  FILE.brx        open this project\n"
    "  FILE.isf        start a new project with this table\n"
    "  --open FILE     the same (as the desktop's file association starts it)\n"
    "  -h, --help      print this help and exit\n"
    "  -v, --version   print the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    // Help and version need no display: they are answered before the application starts.
    QStringList files;
    // Help and version are looked for in the raw argv, and whichever comes first wins with exit
    // code 0. Any other argument is left for the second pass.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == QStringLiteral("--version") || a == QStringLiteral("-v")) {
            std::printf("brax %s\n", kVersion);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("BRAX"));
    QApplication::setApplicationName(QStringLiteral("BRAX"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));

    // What is left after Qt took its own options: the files to open ("--open FILE" as well).
    const QStringList args = QApplication::arguments();
    // arguments() no longer holds the options Qt consumed. "--open" is simply skipped, so "--open
    // a.isf" opens a.isf. Any other argument starting with '-' prints the usage to stderr and
    // exits with status 2, before any window exists.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--open")) continue;
        if (args[i].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "brax: unknown option %s\n%s", qPrintable(args[i]), kUsage);
            return 2;
        }
        files << args[i];
    }

    // The layout is restored before the frame is shown, and the settings are read after it is
    // visible.
    tessel::gui::CMainFrame frame;
    frame.resize(1100, 760);
    frame.restoreLayout();
    frame.show();
    frame.readSettings();
    // Files open in the order given, each through the same openFile path.
    for (const QString& f : files) frame.openFile(f);
    return app.exec();
}
