#include "MessageBox.h"
#include "shell/GuiMessageBox.h"
#include "shell/Win_MDI.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    Corvane::MessageBox::SetService(std::make_unique<Quillon::Presentation::TmGuiMessageBoxService>());
    Quillon::Presentation::TmWin_MDI window;
    window.show();
    return QApplication::exec();
}
