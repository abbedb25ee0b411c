#pragma once

#include "base/SeqTrans_Def.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace Quillon::Database {

/**
 * @brief The work list of loaded sequences: name and sequence pairs in the order they were loaded, and at
 * most one of them checked (the current sequence). Hashed, so asking whether a pair is loaded and finding
 * a sequence by name do not depend on the length of the list. Positions count from 0.
 */
class TmWorkList
{
public:
    [[nodiscard]] int Count() const { return static_cast<int>(FItems.size()); }
    /** @return the item at a position from 0 to Count() − 1. */
    [[nodiscard]] const Logic::TmNameSeq& Item(int position) const { return FItems.at(position); }
    /** @brief Appends a pair, loaded or not. @return its position. */
    int Add(const QString& name, const QString& seq);
    /** @brief Removes the item; the checked one after it keeps its check, a checked one removed leaves none. */
    void RemoveAt(int position);
    void Clear();
    /** @brief Checks the item (−1: none); the one checked before is unchecked. A position out of range does nothing. */
    void SetChecked(int position);
    /** @return the position of the checked item, or −1. */
    [[nodiscard]] int CheckedIndex() const { return FChecked; }
    /** @brief Replaces the sequence text of an item, its name staying. */
    void ReplaceSequence(int position, const QString& seq);
    /** @return whether an item has exactly this name and this sequence (case-sensitive). */
    [[nodiscard]] bool Exists(const QString& name, const QString& seq) const;
    /** @return the sequence of the first item of that name, or a null text when none has it. */
    [[nodiscard]] QString SequenceByName(const QString& name) const;

private:
    void Forget(const QString& name, const QString& seq);

    QList<Logic::TmNameSeq> FItems;
    int FChecked = -1;
    // How many items hold each pair: the same pair may be loaded twice through AddSequence.
    QHash<std::pair<QString, QString>, int> FPairs;
    QHash<QString, int> FFirstByName;
};

/**
 * @brief Shows a work list in a two-column view ("Name", "Sequence") with a check box in the first
 * column. Checking an item unchecks the others; unchecking the checked one leaves none checked.
 *
 * Rows appended between BeginBatch() and EndBatch() reach the views in one insertion at the end; until
 * then the model shows the rows it had, while List() already holds them all. Any other change shows the
 * pending rows first, so the views never see a row move under them.
 */
class TmWorkListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TmWorkListModel(QObject* parent = nullptr);

    [[nodiscard]] const TmWorkList& List() const { return FList; }

    /** @brief Appends a pair. @return its position in the list. */
    int Append(const QString& name, const QString& seq);
    void RemoveAt(int position);
    void Clear();
    void SetChecked(int position);
    void ReplaceSequence(int position, const QString& seq);
    /** @brief Batches may nest; the outermost EndBatch() shows the rows. */
    void BeginBatch() { ++FBatchDepth; }
    void EndBatch();
    [[nodiscard]] bool InBatch() const { return FBatchDepth > 0; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    /** @brief Shows the rows appended since the last time, in one insertion. */
    void ShowPendingRows();
    void CheckChanged(int row);

    TmWorkList FList;
    int FShownRows = 0;
    int FBatchDepth = 0;
};

} // namespace Quillon::Database
