#pragma once

#include "StringGridCells.h"
#include "data/Proc_DB.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <QList>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;

namespace Quillon::Database {
class TmMemoryData;
class TmTableModel;
} // namespace Quillon::Database

namespace Quillon::Presentation {

class TmStringGrid;

/**
 * @brief "Database Management": pick a reference table, see it in a grid, and add, change or delete
 * one row at a time through an entry pad that follows the table's columns. Every accepted edit is
 * written to the database file at once.
 */
class TmWin_DB : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    /** @brief The number of label and edit pairs of the entry pad. */
    static constexpr int PadSize = 7;

    explicit TmWin_DB(QWidget* parent = nullptr);
    ~TmWin_DB() override;

    /** @brief The pad is copied and printed as "column name, entry" rows. */
    void CopyResult() override;
    void PrintResult() override;

    /** @brief "&Add", "&Change", "&Delete": trim, collect, validate, then edit the table and write it. */
    void btnAddClick();
    void btnChangeClick();
    void btnDeleteClick();
    /** @brief "Clear Entry Pad". */
    void btnClearEntryPadClick();

    /** @return the table of the checked entry (null when none). */
    [[nodiscard]] Database::TmMemoryData* CheckedTable() const;
    /** @return the pad as the scratch grid holds it for copy and print: column name, entry text. */
    [[nodiscard]] QString PadText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TableEntry
    {
        QString Caption;
        Database::TmMemoryData* Table = nullptr;
    };

    void BuildTableList();
    void TableItemChanged(QListWidgetItem* aItem);
    void TableItemSelected(QListWidgetItem* aItem);
    void ShowTable(int iEntry);
    void FitColumns();
    void FitGridRows();
    void PickRow();
    void RunOperation(int iMode);
    void SelectKeyRow(const QString& sKey);
    /** @brief Fills the main window's scratch grid (or a local one) with the pad. */
    /** @return the entry pad as a grid: each column name beside its entry. */
    [[nodiscard]] Corvane::TmStringGridCells PadCells() const;

    QList<TableEntry> FEntries;
    QListWidget* FTableNames = nullptr;
    QGroupBox* FGridBox = nullptr;
    QTableView* FAllGrid = nullptr;
    Database::TmTableModel* FModel = nullptr;
    QGroupBox* FInputPanel = nullptr;
    std::array<QLabel*, PadSize> FLabels {};
    std::array<QLineEdit*, PadSize> FEdits {};
    QPushButton* FClearEntryPad = nullptr;
    QPushButton* FAdd = nullptr;
    QPushButton* FChange = nullptr;
    QPushButton* FDelete = nullptr;
    std::unique_ptr<Logic::TmDBManData> FDBManData;
    bool FUpdatingChecks = false;
};

} // namespace Quillon::Presentation
