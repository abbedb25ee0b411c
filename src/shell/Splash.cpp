/*
 * Shows the start-up splash and then brings up the main window. TmWin_Splash is a fixed-size,
 * frameless, always-on-top teal window with a title label above a one-line loading label.
 * RunStartup creates the main window first and steps the splash through its loading lines, pausing
 * through the installed UI services. It then shows the main window, closes the splash, opens the
 * molecular-weight function and runs the release reminder. The final raise, height and tooltip
 * steps come last.
 */
#include "Splash.h"

#include "UiServices.h"
#include "Win_MDI.h"
#include "data/DataContext.h"
#include "data/ProgramMetaData.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace Quillon::Presentation {

TmWin_Splash::TmWin_Splash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TmWin_Splash"));
    // The size is fixed before the window is centred below, since the centring uses rect().
    setFixedSize(338, 235);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x80, 0x80));
    setPalette(palette);

    auto* info = new QLabel(this);
    info->setObjectName(QStringLiteral("lblInformation"));
    info->setAlignment(Qt::AlignCenter);
    info->setText(
        QStringLiteral("<div style='color:white'><span style='font-size:22pt; font-weight:bold'>Quillon</span>"
                       "<br><span style='font-size:10pt'>Peptide chemistry workbench</span>"
                       "<br><br><span style='font-size:8pt'>Version %1 &nbsp;&middot;&nbsp; Corvane</span></div>")
            .arg(QStringLiteral(QUILLON_VERSION)));
    FLoading = new QLabel(this);
    FLoading->setObjectName(QStringLiteral("lblLoading"));
    FLoading->setFixedHeight(23);
    FLoading->setAutoFillBackground(true);
    QPalette loading = FLoading->palette();
    loading.setColor(QPalette::Window, Qt::white);
    loading.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x80));
    FLoading->setPalette(loading);
    FLoading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(info, 1);
    layout->addWidget(FLoading);

    // The window's own centre is moved onto the primary screen's centre; without a primary screen
    // the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TmWin_Splash::ShowLoading(const QString& sText)
{
    FLoading->setText(sText);
    // repaint draws at once instead of queuing an update, so each loading line is visible before
    // the caller's next pause starts.
    FLoading->repaint();
}

QString TmWin_Splash::LoadingText() const
{
    return FLoading->text();
}

TmWin_MDI* RunStartup()
{
    IUiServices& ui = UiServices::Get();
    // The main window deletes itself when closed (WA_DeleteOnClose); the splash below lives on the
    // stack and is destroyed when this function returns.
    auto* window = new TmWin_MDI;
    window->setAttribute(Qt::WA_DeleteOnClose);
    ui.Pause(180);

    TmWin_Splash splash;
    ui.Pause(180);
    splash.show();
    splash.repaint();
    // Lets the splash's first paint through before the loading lines start.
    QCoreApplication::processEvents();
    for (const char* line : { "Sequencing ...  ", "Loading Databases ...  ", "Parsing Xml ...  ",
             "Loading Controls ...  ", "Reading Config ...  ", "Initializing Program ...  " }) {
        splash.ShowLoading(QLatin1String(line));
        ui.Pause(180);
    }

    window->show();
    window->repaint();
    ui.Pause(800);
    splash.close();
    QCoreApplication::processEvents();
    ui.Pause(800);
    window->ShowStatusMessage(QString(), QString());

    window->SwitchToFuncX(Logic::TnFuncIndex::FNC_MW);
    // Once a month, when a release page is set, the system's browser opens it.
    Database::TmProgramMetaData metaData(Database::DataContext().ConfigDirectory);
    // The on-line check is handed over as a callable that goes through the installed services, so
    // tests can answer it.
    if (Database::TmUpdateCheck::IsDue(metaData, QDateTime::currentDateTimeUtc(), [&ui] { return ui.IsOnline(); })) {
        ui.OpenUrl(metaData.Value(Database::TmProgramMetaData::DownloadPageAddressKey).trimmed());
        window->ShowStatusMessage(QString(), QStringLiteral("Please check latest release."));
    }
    try {
        // Saved whether or not the page was opened; only std::exception is caught here.
        metaData.Save();
    } catch (const std::exception&) {
        // A folder that cannot be written only means the reminder may come again.
    }

    window->raise();
    window->activateWindow();
    ui.Pause(800);
    // The final height is set only after the window has been shown, raised and activated.
    window->InitMDIHeight();
    // Every child that exists at this moment keeps its tooltip for 30000 ms, that is 30 seconds;
    // widgets created later keep their own duration.
    for (QWidget* widget : window->findChildren<QWidget*>())
        widget->setToolTipDuration(30000);
    QCoreApplication::processEvents();
    return window;
}

} // namespace Quillon::Presentation
