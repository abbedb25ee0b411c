#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class QDialog;
class QPrinter;
class QWidget;

namespace Quillon::Presentation {

/**
 * @brief Everything a window needs from the desktop that a test can neither click nor wait for: the
 * print and printer-setup dialogs, the program's own modal dialogs, the screen, pauses, the file manager
 * and the web browser.
 * The program installs the desktop implementation; tests install their own.
 */
class IUiServices
{
public:
    virtual ~IUiServices() = default;

    /** @brief Shows the print dialog for the printer. @return whether the user confirmed it. */
    virtual bool ExecPrintDialog(QPrinter& printer, QWidget* parent) = 0;
    /** @brief Shows the printer set-up dialog. @return whether the user confirmed it. */
    virtual bool ExecPrinterSetup(QPrinter& printer, QWidget* parent) = 0;
    /** @brief Runs one of the program's own modal dialogs. @return its result code (QDialog::Accepted, ...). */
    virtual int ExecDialog(QDialog& dialog) = 0;
    /** @return the screen's work area (the desktop without panels); an empty rectangle when unknown. */
    [[nodiscard]] virtual QRect ScreenWorkArea() = 0;
    /** @return the screen's logical pixels per inch. */
    [[nodiscard]] virtual double ScreenPixelsPerInch() = 0;
    /** @brief Waits the given time while the window system goes on (start-up pauses). */
    virtual void Pause(int iMilliseconds) = 0;
    /** @brief Opens a folder in the file manager. @return whether that worked. */
    virtual bool OpenFolder(const QString& sPath) = 0;
    /** @brief Opens a web address in the browser. @return whether that worked. */
    virtual bool OpenUrl(const QString& sUrl) = 0;
    /** @return whether the computer is on-line, as far as the system can tell (unknown counts as on-line). */
    [[nodiscard]] virtual bool IsOnline() = 0;
    /** @return where the mouse pointer is, in screen coordinates. */
    [[nodiscard]] virtual QPoint PointerPosition() = 0;
    /** @brief Puts the mouse pointer at a point of the screen (the quick-start tour leads it). */
    virtual void MovePointer(const QPoint& aPosition) = 0;
};

/** @brief The desktop's own dialogs and screen. */
class TmDesktopUiServices : public IUiServices
{
public:
    bool ExecPrintDialog(QPrinter& printer, QWidget* parent) override;
    bool ExecPrinterSetup(QPrinter& printer, QWidget* parent) override;
    int ExecDialog(QDialog& dialog) override;
    [[nodiscard]] QRect ScreenWorkArea() override;
    [[nodiscard]] double ScreenPixelsPerInch() override;
    void Pause(int iMilliseconds) override;
    bool OpenFolder(const QString& sPath) override;
    bool OpenUrl(const QString& sUrl) override;
    [[nodiscard]] bool IsOnline() override;
    [[nodiscard]] QPoint PointerPosition() override;
    void MovePointer(const QPoint& aPosition) override;
};

/** @brief The installed services (the desktop ones unless something else was installed). */
class UiServices
{
public:
    UiServices() = delete;
    [[nodiscard]] static IUiServices& Get();
    /** @return the previous services, so a caller can put them back. */
    static std::unique_ptr<IUiServices> Set(std::unique_ptr<IUiServices> services);
    /** @return the printer chosen by "Printer Setup" and used by every print command. */
    [[nodiscard]] static QPrinter& Printer();
};

} // namespace Quillon::Presentation
