#pragma once

#include "base/SeqTrans_Def.h"

#include <QString>

namespace Quillon::Presentation {

/** @brief Which way the loader pane is shown. */
enum class TmSeqLoaderMode { SeqLoaderMode_None, SeqLoaderMode_Load, SeqLoaderMode_View };

/**
 * @brief What the sequence loader pane asks of the window that holds it (the main window): showing the pane,
 * the loading arrow, the status bar and the progress display. The pane knows the main window only through
 * this, so the two do not depend on each other.
 */
class ISequenceLoaderHost
{
public:
    virtual ~ISequenceLoaderHost() = default;

    /** @brief Shows or hides the loader pane in a mode. */
    virtual void ToggleSequenceLoaderPane(TmSeqLoaderMode nMode) = 0;
    [[nodiscard]] virtual bool IsSeqLoaderOn() const = 0;
    /** @brief Shows the upload arrow, the send arrow or neither. */
    virtual void SetSeqUpDownArrow(Logic::TmSequenceLoadDirection nDirection) = 0;
    /** @brief Sets the texts of status panels 0 and 1. */
    virtual void ShowStatusMessage(const QString& sLeft, const QString& sMiddle) = 0;
    virtual void InitProgress(const QString& sCaption, int iMin, int iMax) = 0;
    /** @brief Moves the progress display; -1 ends it. */
    virtual void ShowProgress(int iPosition) = 0;
    /** @brief Screen pixels per inch over 96, for sizes given at 96 pixels per inch. */
    [[nodiscard]] virtual double ScreenScaleFactor() const = 0;
};

} // namespace Quillon::Presentation
