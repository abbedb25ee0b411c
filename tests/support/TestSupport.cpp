/*
 * Implements the shared test helpers: the recorder, event-pump and fault guards each install a
 * replacement global service and hand the previous one back when destroyed. DataFolderFixture
 * points QUILLON_DATA_DIR and XDG_DATA_HOME at a temporary folder, installs a message box
 * recorder, and, unless FCreateOnSetUp is false, creates the stores there. TearDown undoes these
 * steps in reverse order.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace Quillon::Test {

Corvane::TmMsgDlgBtn TmRecordingMessageBox::Show(const Corvane::TmMessageBoxRequest& request)
{
    Boxes.append(request);
    // Scripted answers are used in order; once they run out, each box gets its own default button.
    return Answers.isEmpty() ? request.DefaultButton : Answers.takeFirst();
}

ScopedMessageBoxRecorder::ScopedMessageBoxRecorder()
{
    auto recorder = std::make_unique<TmRecordingMessageBox>();
    // The raw pointer is kept before ownership moves into the service, so the recorder can still
    // be read while installed.
    FRecorder = recorder.get();
    FPrevious = Corvane::MessageBox::SetService(std::move(recorder));
}

ScopedMessageBoxRecorder::~ScopedMessageBoxRecorder()
{
    Corvane::MessageBox::SetService(std::move(FPrevious));
}

void DataFolderFixture::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    // Whether the variable was set is stored apart from its value, because TearDown must unset a
    // variable that was absent rather than set it to an empty value.
    FHadDataDir = qEnvironmentVariableIsSet("QUILLON_DATA_DIR");
    FOldDataDir = qgetenv("QUILLON_DATA_DIR");
    qputenv("QUILLON_DATA_DIR", FDir.path().toUtf8());
    // The trash of deleted groups goes under the per-user data folder; keep it inside the test folder.
    FOldDataHome = qgetenv("XDG_DATA_HOME");
    FHadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    QDir().mkpath(FDir.filePath(QStringLiteral("xdg")));
    qputenv("XDG_DATA_HOME", FDir.filePath(QStringLiteral("xdg")).toUtf8());
    FBoxes = std::make_unique<ScopedMessageBoxRecorder>();
    if (FCreateOnSetUp)
        CreateStores();
}

void DataFolderFixture::TearDown()
{
    // Stores go first, while the recorder and the test folder's variables are still in place.
    DestroyStores();
    FBoxes.reset();
    if (FHadDataDir)
        qputenv("QUILLON_DATA_DIR", FOldDataDir);
    else
        qunsetenv("QUILLON_DATA_DIR");
    if (FHadDataHome)
        qputenv("XDG_DATA_HOME", FOldDataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

void DataFolderFixture::CreateStores()
{
    FContext = std::make_unique<Database::TmDataContext>();
    FSeq = std::make_unique<Database::TmAESeq>();
    FDB = std::make_unique<Database::TmAEDB>();
}

void DataFolderFixture::DestroyStores()
{
    FSeq.reset();
    FDB.reset();
    FContext.reset();
}

namespace {

class ActionPump : public Corvane::IEventPump
{
public:
    explicit ActionPump(std::function<void()> act)
        : FAct(std::move(act))
    {
    }
    // Each pump runs the test's action instead of processing real events.
    void ProcessPendingEvents() override { FAct(); }

private:
    std::function<void()> FAct;
};

} // namespace

ScopedEventPumpAction::ScopedEventPumpAction(std::function<void()> act)
    : FPrevious(Corvane::LmProgress::SetEventPump(std::make_unique<ActionPump>(std::move(act))))
{
}

ScopedEventPumpAction::~ScopedEventPumpAction()
{
    Corvane::LmProgress::SetEventPump(std::move(FPrevious));
}

QByteArray ReadBytes(const QString& sPath)
{
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteBytes(const QString& sPath, const QByteArray& bytes)
{
    QFile file(sPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    file.write(bytes);
}

} // namespace Quillon::Test
