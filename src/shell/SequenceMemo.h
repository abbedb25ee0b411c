#pragma once

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace Quillon::Presentation {

/** @brief A memo iLines lines high. */
[[nodiscard]] QPlainTextEdit* CreateMemo(const char* name, int iLines, QWidget* parent);

/**
 * @brief Shows a sequence in a sequence memo as the windows of linear peptides take it from the main window:
 * trimmed, made linear, its cyclic brackets opened.
 * @throws Corvane::Exception for unbalanced brackets.
 */
void ShowLinearSequence(QPlainTextEdit* memo, const QString& ASeq);

/** @brief Converts the sequence of a memo to one-letter code (b321) or to three-letter code. */
void ToggleSequenceCode(QPlainTextEdit* memo, bool b321);

} // namespace Quillon::Presentation
