/*
 * Builds the MS-mode frame and turns its choices into a TmMSMode. The constructor lays out three
 * grid rows: the resolution, the two mode buttons each followed by its picture, and the proton
 * choice. Collect passes the resolution text, the negative-mode check and ExactProton to
 * Logic::CollectMSMode, which turns them into the result. The event filter on the two pictures
 * lets a click on either picture choose its mode, as the buttons do.
 */
#include "CTL_MSMode.h"

#include "Icons.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace Quillon::Presentation {

TmCTL_MSMode::TmCTL_MSMode(QWidget* parent)
    : QWidget(parent)
    , FResolution(new QComboBox(this))
    , FPosMode(new QRadioButton(this))
    , FNegMode(new QRadioButton(this))
    , FProton(new QComboBox(this))
    , FImgPos(new QLabel(this))
    , FImgNeg(new QLabel(this))
{
    setObjectName(QStringLiteral("CTL_MSMode"));
    // The frame sits in a box with a bold caption; its own texts stay normal.
    QFont normal = font();
    normal.setBold(false);
    setFont(normal);
    auto* caption = new QLabel(QStringLiteral("Resolution"), this);
    caption->setObjectName(QStringLiteral("pnlMSModeReso"));
    caption->setBuddy(FResolution);

    FResolution->setObjectName(QStringLiteral("cboResolution"));
    // Editable with NoInsert: a typed resolution is read through currentText but is never added to
    // the list.
    FResolution->setEditable(true);
    FResolution->setInsertPolicy(QComboBox::NoInsert);
    FResolution->addItems({ QStringLiteral("1"), QStringLiteral("0.1"), QStringLiteral("0.01"), QStringLiteral("0.001"),
        QStringLiteral("0.0001") });
    // Index 1 makes "0.1" the starting resolution.
    FResolution->setCurrentIndex(1);
    FResolution->setMinimumContentsLength(7);

    FPosMode->setObjectName(QStringLiteral("optPosMode"));
    FNegMode->setObjectName(QStringLiteral("optNegMode"));
    // The two radio buttons share this parent and are auto-exclusive by default, so checking one
    // unchecks the other; positive mode is the start.
    FPosMode->setChecked(true);
    FPosMode->setToolTip(QStringLiteral("Positive mode"));
    FNegMode->setToolTip(QStringLiteral("Negative mode"));
    FImgPos->setObjectName(QStringLiteral("imgMSPos"));
    FImgNeg->setObjectName(QStringLiteral("imgMSNeg"));
    FImgPos->setPixmap(TmIcons::MSPositive());
    FImgNeg->setPixmap(TmIcons::MSNegative());
    // The pictures are plain labels with no click signal, so the frame watches their events
    // itself.
    for (QLabel* image : { FImgPos, FImgNeg })
        image->installEventFilter(this);
    auto* protonCaption = new QLabel(QStringLiteral("Proton"), this);
    protonCaption->setObjectName(QStringLiteral("pnlMSModeProton"));
    protonCaption->setBuddy(FProton);
    FProton->setObjectName(QStringLiteral("cboProton"));
    // The item order matters: ExactProton reads index 1 as the proton, so index 0, the hydrogen
    // atom, is the default.
    FProton->addItems({ QStringLiteral("1.00794 (H atom)"), QStringLiteral("1.007276 (proton)") });
    FProton->setToolTip(QStringLiteral("The mass each charge adds or removes"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setHorizontalSpacing(4);
    layout->addWidget(caption, 0, 0, 1, 2);
    layout->addWidget(FResolution, 0, 2, 1, 3);
    layout->addWidget(FPosMode, 1, 0);
    layout->addWidget(FImgPos, 1, 1);
    // Column 2 holds no widget in the mode row; its minimum width spaces the negative button from
    // the positive picture.
    layout->setColumnMinimumWidth(2, 8);
    layout->addWidget(FNegMode, 1, 3);
    layout->addWidget(FImgNeg, 1, 4);
    layout->addWidget(protonCaption, 2, 0, 1, 2);
    layout->addWidget(FProton, 2, 2, 1, 3);
    // The empty column 5 takes all spare width, so the controls stay packed at the left.
    layout->setColumnStretch(5, 1);
}

Logic::TmMSMode TmCTL_MSMode::Collect(Logic::TmDataCollectorBase& aData) const
{
    return Logic::CollectMSMode(aData, FResolution->currentText(), FNegMode->isChecked(), ExactProton());
}

bool TmCTL_MSMode::ExactProton() const
{
    // Any other index, including -1 for an empty list, counts as the hydrogen atom.
    return FProton->currentIndex() == 1;
}

bool TmCTL_MSMode::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release and only while the frame is enabled, so a disabled frame's mode can't be
    // changed through its pictures.
    if (event->type() == QEvent::MouseButtonRelease && isEnabled()) {
        if (watched == FImgPos)
            FPosMode->setChecked(true);
        else if (watched == FImgNeg)
            FNegMode->setChecked(true);
    }
    // The event is passed on, not consumed, so the label still receives it.
    return QWidget::eventFilter(watched, event);
}

} // namespace Quillon::Presentation
