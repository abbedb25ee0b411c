#include "MessageBox.h"
#include "shell/GuiMessageBox.h"
#include "shell/InstanceMonitor.h"
#include "shell/Splash.h"
#include "shell/Win_MDI.h"

#include <QApplication>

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
    Quillon::Presentation::TmWin_MDI* window = Quillon::Presentation::RunStartup();
    monitor.SetMainWindow(window);
    return QApplication::exec();
}
