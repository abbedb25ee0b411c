#include "MessageBox.h"
#include "shell/GuiMessageBox.h"
#include "shell/InstanceMonitor.h"
#include "shell/Splash.h"
#include "shell/Win_MDI.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <csignal>

namespace {

// Set by SIGINT or SIGTERM; the event loop then closes the main window as "Exit" does, so changed
// tables are written before the program ends.
std::atomic<bool> quitRequested { false };

void requestQuit(int)
{
    quitRequested = true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));

    // One copy per user: a second start brings the first forward and ends.
    Quillon::Presentation::TmInstanceMonitor monitor(
        Quillon::Presentation::TmInstanceMonitor::KeyFor(QCoreApplication::applicationFilePath()));
    if (monitor.HandOverToRunningCopy())
        return 0;

    QApplication::setApplicationDisplayName(Quillon::Presentation::TmWin_MDI::ApplicationTitle);
    Corvane::MessageBox::SetService(std::make_unique<Quillon::Presentation::TmGuiMessageBoxService>());

    std::signal(SIGINT, requestQuit);
    std::signal(SIGTERM, requestQuit);
    QPointer<Quillon::Presentation::TmWin_MDI> window = Quillon::Presentation::RunStartup();
    monitor.SetMainWindow(window);

    QTimer quitWatch;
    QObject::connect(&quitWatch, &QTimer::timeout, [&window] {
        if (!quitRequested.exchange(false))
            return;
        if (window)
            window->close();
        else
            QCoreApplication::quit();
    });
    quitWatch.start(200);
    return QApplication::exec();
}
