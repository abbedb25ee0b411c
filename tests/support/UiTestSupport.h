#pragma once

#include "Progress.h"
#include "shell/UiServices.h"
#include "shell/Win_FuncXChildTemplate.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPoint>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace Quillon::Test {

/**
 * @brief Desktop services for tests: a fixed screen, no pauses, print dialogs answered from a script, and
 * the program's own modal dialogs driven by scripts the test queues.
 */
class TmTestUiServices : public Presentation::IUiServices
{
public:
    /** @brief Drives a dialog's widgets as a user would and returns the dialog's result code. */
    using DialogScript = std::function<int(QDialog&)>;

    /**
     * @brief Shows the dialog (not modal) and runs the next queued script on it. A dialog that opens with
     * no script left fails the test and is rejected, so a test never waits on a modal dialog.
     */
    int ExecDialog(QDialog& dialog) override
    {
        if (DialogScripts.isEmpty()) {
            ADD_FAILURE() << "A dialog opened that the test did not script: " << dialog.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        const DialogScript script = DialogScripts.takeFirst();
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const int result = script(dialog);
        dialog.hide();
        return result;
    }

    /** @brief Queues a script for a dialog of the given class; another dialog fails the test and is rejected. */
    template <class TDialog> void Script(std::function<int(TDialog&)> script)
    {
        DialogScripts.append([script = std::move(script)](QDialog& dialog) {
            auto* expected = qobject_cast<TDialog*>(&dialog);
            if (!expected) {
                ADD_FAILURE() << "Another dialog opened than the one scripted: " << dialog.windowTitle().toStdString();
                return static_cast<int>(QDialog::Rejected);
            }
            return script(*expected);
        });
    }

    bool ExecPrintDialog(QPrinter& printer, QWidget*) override
    {
        ++PrintDialogs;
        if (!PrintAnswer)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath);
        return true;
    }
    bool ExecPrinterSetup(QPrinter&, QWidget*) override
    {
        ++PrinterSetups;
        return true;
    }
    QRect ScreenWorkArea() override { return WorkArea; }
    double ScreenPixelsPerInch() override { return 96.0; }
    void Pause(int iMilliseconds) override { Pauses.append(iMilliseconds); }
    bool OpenFolder(const QString& sPath) override
    {
        Opened.append(sPath);
        return true;
    }
    bool OpenUrl(const QString& sUrl) override
    {
        Opened.append(sUrl);
        return OpenUrlWorks;
    }
    bool IsOnline() override
    {
        ++OnlineQuestions;
        return Online;
    }
    QPoint PointerPosition() override { return Pointer; }
    void MovePointer(const QPoint& aPosition) override
    {
        Pointer = aPosition;
        PointerMoves.append(aPosition);
        if (OnPointerMove)
            OnPointerMove(aPosition);
    }

    QRect WorkArea { 0, 0, 1280, 984 };
    bool PrintAnswer = true;
    QString PdfPath;
    int PrintDialogs = 0;
    int PrinterSetups = 0;
    QList<int> Pauses;
    QStringList Opened;
    bool OpenUrlWorks = true;
    bool Online = true;
    int OnlineQuestions = 0;
    /** @brief The pointer, which only MovePointer moves; every move is kept, and a test may act on each. */
    QPoint Pointer { 0, 0 };
    QList<QPoint> PointerMoves;
    std::function<void(const QPoint&)> OnPointerMove;
    QList<DialogScript> DialogScripts;
};

/**
 * @brief Saves a picture of a widget for a person to look at (never compared): into the test's temporary
 * folder, or into the folder named by QUILLON_SCREENSHOT_DIR when that is set, to keep it after the run.
 * @return the file written.
 */
inline QString SaveScreenshot(QWidget& widget, const QString& sName, const QTemporaryDir& dir)
{
    const QString keep = qEnvironmentVariable("QUILLON_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        QDir().mkpath(keep);
    const QString path = QDir(keep.isEmpty() ? dir.path() : keep).filePath(sName + QStringLiteral(".png"));
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    return path;
}

/** @return whether any pixel of the picture has exactly this colour (alpha aside). */
inline bool HasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

/** @brief A function window that records what the main window hands it. */
class TmRecordingFunctionWindow : public Presentation::TmWin_FuncXChildTemplate
{
public:
    using TmWin_FuncXChildTemplate::TmWin_FuncXChildTemplate;

    void SeqDnLoad(const QString& AName, const QString& ASeq) override { Received.append(AName + u'|' + ASeq); }
    void Toggle321() override { Calls.append(QStringLiteral("321")); }
    void Toggle123() override { Calls.append(QStringLiteral("123")); }
    void CopyResult() override { Calls.append(QStringLiteral("copy")); }
    void PrintResult() override { Calls.append(QStringLiteral("print")); }
    [[nodiscard]] bool HasStoppableProcess() const override { return Running; }
    void StopProcess() override { Calls.append(QStringLiteral("stop")); }

    QStringList Received;
    QStringList Calls;
    bool Running = false;
};

/**
 * @brief A temporary data folder with the test desktop services installed (fixed screen, no pauses,
 * print dialogs answered from FUi); the stores are left to the windows a test makes.
 */
class UiFixture : public DataFolderFixture
{
protected:
    UiFixture() { FCreateOnSetUp = false; }

    void SetUp() override
    {
        DataFolderFixture::SetUp();
        auto services = std::make_unique<TmTestUiServices>();
        FUi = services.get();
        FUi->PdfPath = FDir.filePath(QStringLiteral("print.pdf"));
        FPreviousUi = Presentation::UiServices::Set(std::move(services));
    }

    /** @brief A derived fixture frees its windows first, then calls this. */
    void TearDown() override
    {
        Presentation::UiServices::Set(std::move(FPreviousUi));
        DataFolderFixture::TearDown();
    }

    TmTestUiServices* FUi = nullptr;

private:
    std::unique_ptr<Presentation::IUiServices> FPreviousUi;
};

// Lets a test act from inside a running loop, where a user's clicks arrive through the event pump.
class ActingEventPump : public Corvane::IEventPump
{
public:
    explicit ActingEventPump(std::function<void()> act)
        : FAct(std::move(act))
    {
    }
    void ProcessPendingEvents() override { FAct(); }

private:
    std::function<void()> FAct;
};

// Puts the main window's own pump back however the test ends.
class ScopedEventPump
{
public:
    explicit ScopedEventPump(std::function<void()> act)
        : FPrevious(Corvane::LmProgress::SetEventPump(std::make_unique<ActingEventPump>(std::move(act))))
    {
    }
    ~ScopedEventPump() { Corvane::LmProgress::SetEventPump(std::move(FPrevious)); }
    ScopedEventPump(const ScopedEventPump&) = delete;
    ScopedEventPump& operator=(const ScopedEventPump&) = delete;

private:
    std::unique_ptr<Corvane::IEventPump> FPrevious;
};

} // namespace Quillon::Test
