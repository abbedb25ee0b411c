/*
 * Builds the bridge frame as a two-row grid, each check box with a narrow right-aligned count
 * field beside it, and wires each box to its own field.
 */
#include "CTL_CyclicBridge.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace Quillon::Presentation {

TmCTL_CyclicBridge::TmCTL_CyclicBridge(QWidget* parent)
    : QWidget(parent)
    , FChkAmide(new QCheckBox(QStringLiteral("Amide"), this))
    , FEdtAmide(new QLineEdit(this))
    , FChkDisulfide(new QCheckBox(QStringLiteral("Disulfide"), this))
    , FEdtDisulfide(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CTL_CyclicBridge"));
    FChkAmide->setObjectName(QStringLiteral("chkAmideBridge"));
    FEdtAmide->setObjectName(QStringLiteral("edtAmideBridgeCount"));
    FChkDisulfide->setObjectName(QStringLiteral("chkDisulfideBridge"));
    FEdtDisulfide->setObjectName(QStringLiteral("edtDisulfideBridgeCount"));
    for (QLineEdit* edit : { FEdtAmide, FEdtDisulfide }) {
        edit->setFixedWidth(48);
        edit->setAlignment(Qt::AlignRight);
    }
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(FChkAmide, 0, 0);
    layout->addWidget(FEdtAmide, 0, 1);
    layout->addWidget(FChkDisulfide, 1, 0);
    layout->addWidget(FEdtDisulfide, 1, 1);

    // The init-capture copies the field pointer into each lambda, so every box acts only on its
    // own field after the loop has ended.
    for (const auto& [box, edit] : { std::pair { FChkAmide, FEdtAmide }, std::pair { FChkDisulfide, FEdtDisulfide } }) {
        connect(box, &QCheckBox::toggled, this, [edit = edit](bool checked) {
            // Checking puts the cursor into the count for typing; unchecking empties it, so an
            // unchecked bridge never keeps a stale count.
            if (checked)
                edit->setFocus();
            else
                edit->clear();
        });
    }
}

} // namespace Quillon::Presentation
