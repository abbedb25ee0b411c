/*
 * A plain-text edit that serves as the sequence entry line, with a small drop-down button at its
 * lower right corner. FHint marks the text as typed, as a named loaded sequence, or as the
 * multiple-selection summary. SetText raises FSettingText so that TextChanged skips the edit check
 * during setPlainText, then calls TextChanged again once the text is in place. When typing or
 * pasting makes the text differ from what the lookup returns for the hint, the hint is cleared and
 * LoadedSequenceEdited is emitted. Key, focus and mouse events show, hide or toggle the button.
 */
#include "EntryLine.h"

#include "notation/SeqUtility.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>

namespace Quillon::Presentation {

TmEntryLine::TmEntryLine(QWidget* parent)
    : QPlainTextEdit(parent)
    , FViewerButton(new QToolButton(this))
{
    setObjectName(QStringLiteral("g_memSeq"));
    // TextChanged turns the vertical bar on once the text reaches five lines.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A sequence has no spaces, so it must be able to break at any character.
    setWordWrapMode(QTextOption::WrapAnywhere);
    // Tab moves the focus instead of inserting a tab.
    setTabChangesFocus(true);
    FViewerButton->setObjectName(QStringLiteral("btnSeqViewer"));
    FViewerButton->setToolTip(QStringLiteral("Show Loaded Sequence(s)"));
    FViewerButton->setArrowType(Qt::DownArrow);
    FViewerButton->setAutoRaise(true);
    FViewerButton->setFixedSize(16, 14);
    FViewerButton->setCursor(Qt::ArrowCursor);
    connect(this, &QPlainTextEdit::textChanged, this, &TmEntryLine::TextChanged);
}

void TmEntryLine::SetHint(const QString& sHint)
{
    FHint = sHint;
    // A loaded sequence shows its name as the tool tip; the summary of several shows none.
    setToolTip(sHint == MultiSelectHint ? QString() : sHint);
}

void TmEntryLine::SetText(const QString& sText)
{
    // The flag stops the textChanged that fires inside setPlainText from being taken as an edit of
    // a loaded sequence.
    FSettingText = true;
    setPlainText(sText);
    FSettingText = false;
    TextChanged();
}

void TmEntryLine::insertFromMimeData(const QMimeData* source)
{
    // Trimmed texts are compared, so a paste that adds only surrounding whitespace keeps the hint.
    const QString before = toPlainText().trimmed();
    QPlainTextEdit::insertFromMimeData(source);
    const QString after = toPlainText().trimmed();
    if (before == after)
        return;
    // Pasted text is typed text: cleaned, and no longer a loaded sequence.
    const bool wasLoaded = !FHint.isEmpty();
    SetHint(QString());
    // With the hint already empty, TextChanged only adjusts the scroll bar.
    SetText(Logic::SeqUtility::CleanEntryText(toPlainText()));
    // setPlainText puts the caret at the start, so it is moved back after the pasted text.
    moveCursor(QTextCursor::End);
    if (wasLoaded)
        emit LoadedSequenceEdited();
}

void TmEntryLine::keyPressEvent(QKeyEvent* event)
{
    // Return, Enter and Escape toggle the button and insert no line break; only Escape goes on to
    // the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        FViewerButton->setVisible(!FViewerButton->isVisible());
        if (event->key() == Qt::Key_Escape)
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Any other key hides the button before it is handled.
    FViewerButton->hide();
    QPlainTextEdit::keyPressEvent(event);
}

void TmEntryLine::focusInEvent(QFocusEvent* event)
{
    FViewerButton->hide();
    QPlainTextEdit::focusInEvent(event);
}

void TmEntryLine::focusOutEvent(QFocusEvent* event)
{
    FViewerButton->show();
    QPlainTextEdit::focusOutEvent(event);
}

void TmEntryLine::mousePressEvent(QMouseEvent* event)
{
    FViewerButton->setVisible(!FViewerButton->isVisible());
    QPlainTextEdit::mousePressEvent(event);
}

void TmEntryLine::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // The button's position depends on the new size, so it is placed after the base resize.
    PlaceViewerButton();
}

void TmEntryLine::PlaceViewerButton()
{
    // The button sits 2 pixels in from the right and bottom edges; a 200 by 60 line puts the 16 by
    // 14 button at (182, 44).
    FViewerButton->move(width() - FViewerButton->width() - 2, height() - FViewerButton->height() - 2);
}

void TmEntryLine::TextChanged()
{
    // From five lines on the text gets a scroll bar.
    int lines = 0;
    // Wrapped visual lines are counted, and counting stops at 5; a block with no layout counts as
    // one line.
    for (QTextBlock block = document()->begin(); block.isValid() && lines < 5; block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    setVerticalScrollBarPolicy(lines >= 5 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    if (FSettingText || FHint.isEmpty() || FHint == MultiSelectHint || !FSequenceLookup)
        return;
    // Any difference from the named sequence, after trimming, counts as an edit; for example, a
    // letter typed onto a loaded sequence.
    if (FSequenceLookup(FHint) != toPlainText().trimmed()) {
        SetHint(QString());
        emit LoadedSequenceEdited();
    }
}

} // namespace Quillon::Presentation
