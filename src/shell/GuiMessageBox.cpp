/*
 * Turns a common message-box request into a modal QMessageBox on the active window. It maps the
 * pressed Qt button back to the request's button type, using one fixed table in both directions.
 */
#include "GuiMessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace Quillon::Presentation {

using Corvane::TmMsgDlgBtn;
using Corvane::TmMsgDlgType;

namespace {
struct ButtonMap
{
    TmMsgDlgBtn Button;
    QMessageBox::StandardButton Standard;
};

constexpr ButtonMap buttonMap[] = {
    { TmMsgDlgBtn::mbOK, QMessageBox::Ok },
    { TmMsgDlgBtn::mbCancel, QMessageBox::Cancel },
    { TmMsgDlgBtn::mbAbort, QMessageBox::Abort },
    { TmMsgDlgBtn::mbRetry, QMessageBox::Retry },
    { TmMsgDlgBtn::mbIgnore, QMessageBox::Ignore },
    { TmMsgDlgBtn::mbYes, QMessageBox::Yes },
    { TmMsgDlgBtn::mbNo, QMessageBox::No },
};
} // namespace

TmMsgDlgBtn TmGuiMessageBoxService::Show(const Corvane::TmMessageBoxRequest& request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.Type) {
    case TmMsgDlgType::mtInformation:
        icon = QMessageBox::Information;
        break;
    case TmMsgDlgType::mtWarning:
        icon = QMessageBox::Warning;
        break;
    case TmMsgDlgType::mtConfirmation:
        icon = QMessageBox::Question;
        break;
    case TmMsgDlgType::mtError:
        icon = QMessageBox::Critical;
        break;
    case TmMsgDlgType::mtCustom:
        break;
    }
    QMessageBox box(icon, request.Caption, request.Text, QMessageBox::NoButton, QApplication::activeWindow());
    // Adds the requested buttons in table order, and marks the default when the table has an entry
    // for it.
    for (const ButtonMap& map : buttonMap) {
        if (request.Buttons.Contains(map.Button))
            box.addButton(map.Standard);
        if (map.Button == request.DefaultButton)
            box.setDefaultButton(map.Standard);
    }
    // An empty button set still gets an OK button, so the box has something to close it with.
    if (request.Buttons.IsEmpty())
        box.addButton(QMessageBox::Ok);
    const int pressed = box.exec();
    for (const ButtonMap& map : buttonMap)
        if (map.Standard == pressed)
            return map.Button;
    // A pressed value outside the table falls back to the request's default button.
    return request.DefaultButton;
}

} // namespace Quillon::Presentation
