#pragma once

#include <QPlainTextEdit>

#include <functional>

class QToolButton;

namespace Quillon::Presentation {

/**
 * @brief The main window's sequence entry line. Its hint tells what the text is: empty for typed text, a
 * sequence name for a loaded sequence (shown as the tool tip), or the multiple-selection marker.
 * A paste that changes the text cleans it and clears the hint.
 */
class TmEntryLine : public QPlainTextEdit
{
    Q_OBJECT

public:
    /** @brief The hint of an entry line that shows the summary of several loaded sequences. */
    static inline const QString MultiSelectHint = QStringLiteral("Qlon:MultiSelect");

    explicit TmEntryLine(QWidget* parent = nullptr);

    [[nodiscard]] const QString& Hint() const { return FHint; }
    void SetHint(const QString& sHint);
    /** @brief Sets the text without touching the hint. */
    void SetText(const QString& sText);
    [[nodiscard]] QString Text() const { return toPlainText(); }

    /** @brief The drop-down button at the lower right corner ("Show Loaded Sequence(s)"). */
    [[nodiscard]] QToolButton* ViewerButton() const { return FViewerButton; }
    /** @brief Looks a loaded sequence up by name; a null text when there is none. */
    void SetSequenceLookup(std::function<QString(const QString& name)> lookup) { FSequenceLookup = std::move(lookup); }

signals:
    /** @brief The user typed or pasted over a loaded sequence: the line no longer holds it. */
    void LoadedSequenceEdited();

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void TextChanged();
    void PlaceViewerButton();

    QString FHint;
    QToolButton* FViewerButton = nullptr;
    std::function<QString(const QString& name)> FSequenceLookup;
    bool FSettingText = false;
};

} // namespace Quillon::Presentation
