#pragma once

#include "MessageBox.h"

namespace Quillon::Presentation {

/** @brief Shows the common message box as a modal QMessageBox on the active window. */
class TmGuiMessageBoxService : public Corvane::IMessageBoxService
{
public:
    Corvane::TmMsgDlgBtn Show(const Corvane::TmMessageBoxRequest& request) override;
};

} // namespace Quillon::Presentation
