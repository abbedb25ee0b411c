#pragma once

#include "MessageBox.h"
#include "data/AEDB.h"
#include "data/AESeq.h"
#include "data/DataContext.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

/** @return the whole file as bytes (empty when missing). */
[[nodiscard]] QByteArray ReadBytes(const QString& sPath);
/** @brief Writes bytes to a file, creating it. */
void WriteBytes(const QString& sPath, const QByteArray& bytes);

} // namespace Quillon::Test
