/*
 * Provides the desktop implementation of the UI services and the process-wide slot that holds
 * whichever implementation is installed. The slot is a function-local static filled with
 * TmDesktopUiServices on first use. Get dereferences it, and Set swaps in a replacement, falling
 * back to the desktop services for null, so Get always finds an object. The printer shared by the
 * print commands is a separate function-local static.
 */
#include "UiServices.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QNetworkInformation>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QThread>
#include <QUrl>

namespace Quillon::Presentation {

namespace {
std::unique_ptr<IUiServices>& services()
{
    // Created on the first call to services(), whether that comes through Get or Set.
    static std::unique_ptr<IUiServices> instance = std::make_unique<TmDesktopUiServices>();
    return instance;
}
} // namespace

bool TmDesktopUiServices::ExecPrintDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool TmDesktopUiServices::ExecPrinterSetup(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int TmDesktopUiServices::ExecDialog(QDialog& dialog)
{
    return dialog.exec();
}

QRect TmDesktopUiServices::ScreenWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

double TmDesktopUiServices::ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 pixels per inch is assumed, which gives a scale factor of 1.
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

void TmDesktopUiServices::Pause(int iMilliseconds)
{
    // Events are handled in slices of up to 20 ms with 5 ms sleeps until the deadline passes, so
    // the window keeps painting and answering during the pause; a time of 0 returns at once.
    const QDeadlineTimer deadline(iMilliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool TmDesktopUiServices::OpenFolder(const QString& sPath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(sPath));
}

bool TmDesktopUiServices::OpenUrl(const QString& sUrl)
{
    return QDesktopServices::openUrl(QUrl(sUrl));
}

bool TmDesktopUiServices::IsOnline()
{
    // The system's network information, where a backend reports it; without one the check goes ahead.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return true;
    // Only Disconnected counts as off-line; Unknown, Local, Site and Online all count as on-line.
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QPoint TmDesktopUiServices::PointerPosition()
{
    return QCursor::pos();
}

void TmDesktopUiServices::MovePointer(const QPoint& aPosition)
{
    QCursor::setPos(aPosition);
}

IUiServices& UiServices::Get()
{
    return *services();
}

std::unique_ptr<IUiServices> UiServices::Set(std::unique_ptr<IUiServices> newServices)
{
    // The old object is moved out before the slot is refilled, so the caller gets it back intact.
    std::unique_ptr<IUiServices> previous = std::move(services());
    // A null argument puts the desktop services back instead of leaving the slot empty.
    services() = newServices ? std::move(newServices) : std::make_unique<TmDesktopUiServices>();
    return previous;
}

QPrinter& UiServices::Printer()
{
    // Created on first use and kept for the whole run, so settings chosen in the set-up dialog
    // carry over to every later print.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

} // namespace Quillon::Presentation
