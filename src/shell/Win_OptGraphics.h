#pragma once

#include <QDialog>

#include <optional>

class QCheckBox;
class QImage;
class QComboBox;
class QRadioButton;

namespace Quillon::Presentation {

/**
 * @brief "Graphic Options": the printer fonts, line widths and marker size of charts. "Apply" writes the
 * printer columns of the options table at once; the screen columns are never changed.
 */
class TmWin_OptGraphics : public QDialog
{
    Q_OBJECT

public:
    explicit TmWin_OptGraphics(QWidget* parent = nullptr);

    /** @brief Writes the seven option rows and closes with OK; an error is shown and the dialog stays. */
    void Apply();

private:
    QComboBox* FFontName[3] = {};
    QComboBox* FFontSize[3] = {};
    QComboBox* FSize[4] = {};
};

/** @brief "Print/Copy Option": whether a chart copies or prints its picture (in colour or not) or its table. */
class TmWin_OptPrintCopy : public QDialog
{
    Q_OBJECT

public:
    explicit TmWin_OptPrintCopy(QWidget* parent = nullptr);

    [[nodiscard]] bool IsSpectra() const;
    [[nodiscard]] bool IsColored() const;

    /**
     * @brief Asks a chart that has no table how to give its picture ("Table" disabled).
     * @return whether OK was pressed; bColored then says whether the picture is wanted in colour.
     */
    [[nodiscard]] static bool AskForPicture(QWidget* parent, bool& bColored);
    /** @brief Copies the picture, or prints it at its on-screen size on the printer the main window chose. */
    static void GivePicture(const QImage& picture, bool bPrint);

private:
    QRadioButton* FSpectra = nullptr;
    QRadioButton* FTable = nullptr;
    QCheckBox* FColored = nullptr;
};

} // namespace Quillon::Presentation
