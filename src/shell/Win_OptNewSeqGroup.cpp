/*
 * Builds the dialog that asks for a new sequence group's name: a name edit and a red status label
 * in a group box, above a centred OK/Cancel row. Each text change runs the name through
 * LmFileHelper::IsValidFileName and shows or clears the error. OK runs the same check again and
 * accepts only when it passes.
 */
#include "Win_OptNewSeqGroup.h"

#include "FormHelper.h"

#include "FileHelper.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillon::Presentation {

using Corvane::LmFileHelper;

TmWin_OptNewSeqGroup::TmWin_OptNewSeqGroup(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TmWin_OptNewSeqGroup"));
    setWindowTitle(QStringLiteral("New Sequence Group"));

    auto* box = new QGroupBox(QStringLiteral("Enter Name"), this);
    box->setObjectName(QStringLiteral("grpEnterName"));
    FName = new QLineEdit(box);
    FName->setObjectName(QStringLiteral("edtNewSeqGroupName"));
    FName->setMinimumWidth(300);
    FStatus = LmFormHelper::RedStatusLabel(QStringLiteral("lblStatus"), box);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(FName);
    boxLayout->addWidget(FStatus);

    auto* ok = new QPushButton(QStringLiteral("   OK    "), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is pressed by Return in the name field, so keyboard users go
    // through the same check as a click.
    ok->setDefault(true);
    QHBoxLayout* buttons = LmFormHelper::CentredButtonRow({ ok, LmFormHelper::CancelButton(this) });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);

    // textChanged fires on every edit, so the status line follows the text without waiting for OK.
    connect(FName, &QLineEdit::textChanged, this, &TmWin_OptNewSeqGroup::NameChanged);
    connect(ok, &QPushButton::clicked, this, &TmWin_OptNewSeqGroup::OKClicked);
}

void TmWin_OptNewSeqGroup::NameChanged()
{
    QString error;
    if (LmFileHelper::IsValidFileName(FName->text(), error)) {
        // The label is cleared only when it holds text, so a run of valid keystrokes does not
        // reset an already empty label each time.
        if (!FStatus->text().isEmpty())
            FStatus->clear();
        FName->setCursorPosition(static_cast<int>(FName->text().size()));
    } else {
        // The text is left as typed, and the message from IsValidFileName is formatted by
        // StatusText, so the user can correct the name in place.
        FStatus->setText(LmFileHelper::StatusText(error));
    }
}

// OK checks again rather than relying on the status label, which is still empty for a name that
// was never edited, because textChanged has not fired yet.
void TmWin_OptNewSeqGroup::OKClicked()
{
    QString error;
    if (LmFileHelper::IsValidFileName(FName->text(), error))
        accept();
    else
        FStatus->setText(LmFileHelper::StatusText(error));
}

} // namespace Quillon::Presentation
