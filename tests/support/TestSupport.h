#pragma once

#include "FileHelper.h"
#include "MessageBox.h"
#include "Progress.h"
#include "data/AEDB.h"
#include "data/AESeq.h"
#include "data/DataContext.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Quillon::Test {

/** @brief Records every box and answers from a script, then with each box's default button. */
class TmRecordingMessageBox : public Corvane::IMessageBoxService
{
public:
    Corvane::TmMsgDlgBtn Show(const Corvane::TmMessageBoxRequest& request) override;

    QList<Corvane::TmMessageBoxRequest> Boxes;
    QList<Corvane::TmMsgDlgBtn> Answers;
};

/** @brief Installs a recording message box for its lifetime. */
class ScopedMessageBoxRecorder
{
public:
    ScopedMessageBoxRecorder();
    ~ScopedMessageBoxRecorder();
    ScopedMessageBoxRecorder(const ScopedMessageBoxRecorder&) = delete;
    ScopedMessageBoxRecorder& operator=(const ScopedMessageBoxRecorder&) = delete;

    TmRecordingMessageBox& operator*() const { return *FRecorder; }
    TmRecordingMessageBox* operator->() const { return FRecorder; }

private:
    TmRecordingMessageBox* FRecorder;
    std::unique_ptr<Corvane::IMessageBoxService> FPrevious;
};

/** @brief Makes a locale the default for its lifetime; the previous one comes back even when a test fails. */
class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(FPrevious); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale FPrevious;
};

/**
 * @brief A fresh temporary data folder (QUILLON_DATA_DIR) with the data context, the sequence store and
 * the reference database created in it, as the program creates them.
 */
class DataFolderFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** @brief Creates the three stores (after a test has prepared files in the folder). */
    void CreateStores();
    void DestroyStores();

    [[nodiscard]] QString DataDir() const { return FDir.path(); }
    [[nodiscard]] QString DatabasePath() const { return FDir.filePath(QStringLiteral("Quillon.DB")); }

    QTemporaryDir FDir;
    std::unique_ptr<ScopedMessageBoxRecorder> FBoxes;
    std::unique_ptr<Database::TmDataContext> FContext;
    std::unique_ptr<Database::TmAESeq> FSeq;
    std::unique_ptr<Database::TmAEDB> FDB;
    bool FCreateOnSetUp = true;

private:
    QByteArray FOldDataDir;
    bool FHadDataDir = false;
    QByteArray FOldDataHome;
    bool FHadDataHome = false;
};

/**
 * @brief Fails every save at one byte position for its lifetime: fewer bytes than the save's size fail the
 * write there, the size itself fails the rename, more let it succeed.
 */
class ScopedWriteFault
{
public:
    explicit ScopedWriteFault(std::function<qint64(qint64)> fault)
        : FPrevious(Corvane::LmFileHelper::SetWriteFault(
            [fault = std::move(fault)](const QString&, qint64 size) { return fault(size); }))
    {
    }
    ~ScopedWriteFault() { Corvane::LmFileHelper::SetWriteFault(std::move(FPrevious)); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

private:
    Corvane::LmFileHelper::TmWriteFault FPrevious;
};

/** @brief Fails one step after the write (flush, sync or rename) of every save for its lifetime. */
class ScopedStepFault
{
public:
    explicit ScopedStepFault(Corvane::LmFileHelper::TnSaveStep nStep)
        : FPrevious(Corvane::LmFileHelper::SetStepFault(
            [nStep](const QString&, Corvane::LmFileHelper::TnSaveStep step) { return step == nStep; }))
    {
    }
    ~ScopedStepFault() { Corvane::LmFileHelper::SetStepFault(std::move(FPrevious)); }
    ScopedStepFault(const ScopedStepFault&) = delete;
    ScopedStepFault& operator=(const ScopedStepFault&) = delete;

private:
    Corvane::LmFileHelper::TmStepFault FPrevious;
};

/** @brief Runs an action at every event pump of a long loop for its lifetime, as a user's click would arrive. */
class ScopedEventPumpAction
{
public:
    explicit ScopedEventPumpAction(std::function<void()> act);
    ~ScopedEventPumpAction();
    ScopedEventPumpAction(const ScopedEventPumpAction&) = delete;
    ScopedEventPumpAction& operator=(const ScopedEventPumpAction&) = delete;

private:
    std::unique_ptr<Corvane::IEventPump> FPrevious;
};

/** @return the whole file as bytes (empty when missing). */
[[nodiscard]] QByteArray ReadBytes(const QString& sPath);
/** @brief Writes bytes to a file, creating it. */
void WriteBytes(const QString& sPath, const QByteArray& bytes);

} // namespace Quillon::Test
