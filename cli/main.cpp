#include "Cli.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // Only the commands that draw need fonts, and so a GUI application; it never needs a display.
    std::unique_ptr<QCoreApplication> app;
    if (Quillon::Cli::NeedsGuiApplication(args)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Standard error carries the command's own messages only, not the platform's notes (such as a
        // missing XDG_RUNTIME_DIR); real failures still get through.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                fprintf(stderr, "%s\n", qPrintable(text));
        });
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    args = QCoreApplication::arguments();
    args.removeFirst();
    return Quillon::Cli::Run(args);
}
