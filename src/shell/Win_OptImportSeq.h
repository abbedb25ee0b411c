#pragma once

#include "EntityList.h"
#include "base/SeqTrans_Def.h"
#include "data/SeqImport.h"

#include <QDialog>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace Quillon::Presentation {

class TmStringGrid;

/**
 * @brief "Import Sequences": a four-step wizard that reads named sequences from a delimited text file into
 * a new or an existing sequence group. Nothing is written before "Finish"; the caller fills
 * cboExistingDBName with the group list and, after OK, loads sTargetDBName.
 *
 * Pages: 1 "Source" (the file), 2 "Options" (mode, delimiter, qualifier, sample), 3 "Preview" (one entry at a
 * time), 4 "Save As" (new group by name, or an existing one).
 */
class TmWin_OptImportSeq : public QDialog
{
    Q_OBJECT

public:
    explicit TmWin_OptImportSeq(QWidget* parent = nullptr);
    ~TmWin_OptImportSeq() override;

    [[nodiscard]] QComboBox* cboExistingDBName() const { return FExistingDBName; }
    /** @return the group written to by "Finish"; empty before. */
    [[nodiscard]] QString sTargetDBName() const { return FTargetDBName; }

    /** @return the page shown, 0 to 3. */
    [[nodiscard]] int PageIndex() const;
    /** @return the file chooser of the first page. */
    [[nodiscard]] QFileDialog* FileChooser() const { return FFileChooser; }
    /** @return the entries of the last successful parse, in file order. */
    [[nodiscard]] const Corvane::TmEntityList<Logic::TmNameSeq>& Entries() const { return FEntries; }
    /** @return the entry shown on the preview page, from 1; 0 when there is none. */
    [[nodiscard]] int PreviewRow() const { return FPreviewRow; }

    /** @brief The forward button: checks the page and moves on, or finishes on the last page. */
    void Next();
    /** @brief Moves one page back; nothing is undone because nothing is written before "Finish". */
    void Back();

    /**
     * @brief Cancel (Escape, the window's close button). While "Finish" writes, it is the import's Stop: asked
     * before the group is written, nothing is written and the wizard closes cancelled; once the write has
     * begun, the import completes and the wizard closes with OK.
     */
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FocusFileList();
    QWidget* BuildSourcePage();
    QWidget* BuildOptionsPage();
    QWidget* BuildPreviewPage();
    QWidget* BuildSaveAsPage();

    void ShowPage(int iIndex);
    bool LeaveSource();
    /** @brief Reads page 2. @return whether there is a delimiter to cut at. */
    bool ReadSettings(Database::TmSeqImportSettings& aSettings) const;
    /** @brief Parses the file with the settings of page 2 and refills the sample grid; without a delimiter it says so.
     */
    bool ParseFile();
    void FillSample();
    void OptionsChanged();
    void ShowPreview(int iRow);
    void NewDBNameChanged();
    void Finish();

    QStackedWidget* FPages = nullptr;
    QLabel* FStep = nullptr;
    QPushButton* FBack = nullptr;
    QPushButton* FNext = nullptr;

    QFileDialog* FFileChooser = nullptr;

    QRadioButton* FNameSeqPair = nullptr;
    QRadioButton* FSeqOnly = nullptr;
    QComboBox* FFieldDelimiter = nullptr;
    QLineEdit* FOtherDelimiter = nullptr;
    QComboBox* FTextQualifier = nullptr;
    QLineEdit* FOtherQualifier = nullptr;
    TmStringGrid* FSample = nullptr;

    QLineEdit* FPreviewName = nullptr;
    QPlainTextEdit* FPreviewSequence = nullptr;
    QPushButton* FPreviewFirst = nullptr;
    QPushButton* FPreviewBack = nullptr;
    QPushButton* FPreviewForward = nullptr;
    QPushButton* FPreviewLast = nullptr;

    QRadioButton* FNewDB = nullptr;
    QLineEdit* FNewDBName = nullptr;
    QLabel* FStatus = nullptr;
    QRadioButton* FExistingDB = nullptr;
    QComboBox* FExistingDBName = nullptr;

    QString FFileName;
    QString FFileText;
    Database::TnSeqImportMode FParsedMode = Database::TnSeqImportMode::simNameSeqPair;
    /** @brief A large file is being read, parsed or imported: the events processed meanwhile start nothing. */
    bool FBusy = false;
    bool FFinishing = false;
    Corvane::TmEntityList<Logic::TmNameSeq> FEntries;
    int FPreviewRow = 0;
    QString FTargetDBName;
};

} // namespace Quillon::Presentation
