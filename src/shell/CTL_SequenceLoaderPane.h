#pragma once

#include "StringGridCells.h"
#include "base/SeqTrans_Def.h"
#include "data/AESeq.h"

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QFileSystemWatcher;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class QTreeView;

namespace Quillon::Database {
class TmTableModel;
class TmWorkListModel;
} // namespace Quillon::Database

namespace Quillon::Presentation {

class TmEntryLine;
class ISequenceLoaderHost;

/**
 * @brief The sequence loader pane: the editor of the open sequence group and the work list of loaded
 * sequences that the main window sends to the function windows. Two pages: load (pick, edit, build) and
 * view (the work list).
 */
class TmCTL_SequenceLoaderPane : public QWidget
{
    Q_OBJECT

public:
    TmCTL_SequenceLoaderPane(ISequenceLoaderHost* aMainWindow, TmEntryLine* aEntryLine, QAction* aSequenceInfo,
        QAction* aSeqSingleN, QWidget* parent = nullptr);
    ~TmCTL_SequenceLoaderPane() override;

    /** @brief Single or multiple selection; single keeps only the first checked sequence checked. */
    void SetSeqMultipleSelect(bool bMultiple);
    [[nodiscard]] bool SeqMultipleSelect() const { return FSeqMultipleSelect; }
    [[nodiscard]] int GetSequenceCount() const;
    [[nodiscard]] int LoadedSequenceCount() const { return GetSequenceCount(); }
    /** @return the loaded sequence at a position from 1. */
    [[nodiscard]] Logic::TmNameSeq GetSequence(int iIndex) const;
    /** @return the sequence of the first loaded item of that name, or a null text. */
    [[nodiscard]] QString GetSequenceByName(const QString& sName) const;
    [[nodiscard]] bool SequenceExist(const QString& sName, const QString& sSeq) const;
    /** @brief Appends a loaded sequence and makes it the current one. */
    void AddSequence(const QString& sName, const QString& sSeq);
    /** @brief Refreshes the entry line, the two menu items and the status bar. */
    void ShowLoadedSequenceInfo();
    /** @brief Says in the menu bar and the status bar that the entry line holds an edited sequence. */
    void ShowEditedSequenceInfo();
    /** @brief What the indicator says once the entry line no longer holds the loaded sequence. */
    static inline const QString EditedText = QStringLiteral("(edited)");
    /** @brief "  Load": the selected rows of the group, or the entry pad. */
    void SeqUpLoad();
    /**
     * @brief "  Load All  ": every row of the open group not loaded yet. Runs with the event pump and stops
     * at the stop flag ("  Stop" sets it); the rows loaded until then stay. A call while it runs is refused.
     */
    void LoadAll();
    /** @return whether Load All runs (its loop lets events in, so the main window must not close under it). */
    [[nodiscard]] bool IsLoadingAll() const { return FLoadingAll; }
    /** @brief Lays the pane out for its options. */
    void ShowControls();
    void Toggle321();
    void Toggle123();
    void CopyResult();
    void PrintResult();

    /** @brief Chooses the load or the view page. */
    void SetViewPage(bool bView);
    [[nodiscard]] bool IsViewPage() const;
    /** @brief Chooses Data or Build mode on the load page. */
    void SetBuildMode(bool bBuild);

    /** @brief Group commands of the "  Seq DB" menu and the view page. */
    void NewSequenceGroup();
    void ImportFromTextFile();
    void DeleteSequenceGroup();
    void AddToGroup();
    void ChangeInGroup();
    void DeleteFromGroup();
    void ClearOne();
    void ClearAll();
    void SaveAs();
    /** @brief Loads the group chosen in the drop-down. */
    void LoadChosenGroup();
    /** @brief Refills the group drop-down from the group folder, sorted without regard to case. */
    void FillGroups(const QString& sSelect = {});
    /**
     * @brief Shows the open group as its file is now when another program wrote it (and nothing changed here
     * waits to be written); the pane's file watcher calls it.
     */
    void ReloadChangedGroup();

    /** @brief Inserts a code of the Build mode's grids at the caret, as a click on its row does. */
    void InsertAmino(const QString& sCode);
    void InsertGroup(const QString& sCode);
    void InsertSymbol(const QString& sSymbol);

    [[nodiscard]] QTreeView* WorkList() const { return FWorkList; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildLoadPage();
    void BuildViewPage();
    void BuildTopBar();
    /** @brief Single mode keeps only the first checked item checked. */
    void KeepOne();
    void FitColumns();
    void FitGrid(QTableView* aGrid);
    /** @brief Load All running: Stop instead of Load All, and the group held still. */
    void ShowLoadAllRunning();
    /** @return the name and sequence of the pad, checked; false after a box. */
    bool PadEntry(QString& sName, QString& sSeq);
    /** @brief Add, Change and Delete: an open group and a checked pad entry first, then the store's edit. */
    void EditGroup(
        const std::function<Database::TnSeqGroupEdit(Database::TmAESeq&, const QString&, const QString&)>& edit);
    bool AskNewGroupName(QString& sName);
    /** @brief Watches the open group's file (and its folder, which sees the file replaced). */
    void WatchOpenGroup();
    void CreateAndLoadGroup(const QString& sName);
    /** @return what copy and print take: the work list on the view page, the open group on the load page. */
    [[nodiscard]] Corvane::TmStringGridCells ContentCells() const;

    ISequenceLoaderHost* FMainWindow;
    TmEntryLine* Pg_memSeq;
    QAction* Pg_mnuSequenceInfo;
    QAction* Pg_mnuSeqSingleN;
    bool FSeqMultipleSelect = true;
    bool FUpdatingChecks = false;
    bool FLoadingAll = false;

    QRadioButton* FOptLoad = nullptr;
    QRadioButton* FOptView = nullptr;
    QWidget* FLoadBar = nullptr;
    QWidget* FViewBar = nullptr;
    QToolButton* FLoadAllButton = nullptr;
    QToolButton* FStopLoadButton = nullptr;
    QWidget* FLoadPage = nullptr;
    QWidget* FViewPage = nullptr;
    QLineEdit* FSeqName = nullptr;
    QPlainTextEdit* FMemSeq = nullptr;
    QRadioButton* FOptData = nullptr;
    QRadioButton* FOptBuild = nullptr;
    QComboBox* FGroups = nullptr;
    QWidget* FGroupsBox = nullptr;
    QWidget* FSymbolBar = nullptr;
    QGroupBox* FGridBox = nullptr;
    QTableView* FAllGrid = nullptr;
    QTableView* FAminoGrid = nullptr;
    QTableView* FGroupGrid = nullptr;
    Database::TmTableModel* FSequenceModel = nullptr;
    Database::TmTableModel* FAminoModel = nullptr;
    Database::TmTableModel* FGroupModel = nullptr;
    Database::TmWorkListModel* FWorkListModel = nullptr;
    QTreeView* FWorkList = nullptr;
    QFileSystemWatcher* FGroupWatcher = nullptr;
};

} // namespace Quillon::Presentation
