/*
 * Builds the methods panel: two radio buttons, the second with an editable sample-count list
 * beside it, and recolours the list's background whenever the choice changes. The buttons carry
 * their numbers 0 and 1 in a dynamic property named "tag".
 */
#include "CTL_Methods.h"

#include "FormHelper.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Quillon::Presentation {

TmCTL_Methods::TmCTL_Methods(const QStringList& aSampleCounts, const QString& sCurrent, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlMethods"));
    FCombinatorial = new QRadioButton(QStringLiteral("Combinatorial Scan"), this);
    FCombinatorial->setObjectName(QStringLiteral("optCombinatorial"));
    FCombinatorial->setProperty("tag", 0);
    FCombinatorial->setChecked(true);
    FMonteCarlo = new QRadioButton(QStringLiteral("Monte Carlo Sampling"), this);
    FMonteCarlo->setObjectName(QStringLiteral("optMonteCarlo"));
    FMonteCarlo->setProperty("tag", 1);
    FSampleCount = LmFormHelper::EditableList(QStringLiteral("cboRNDSampleCount"), aSampleCounts, sCurrent, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FCombinatorial);
    auto* sampled = new QHBoxLayout;
    sampled->addWidget(FMonteCarlo);
    sampled->addWidget(FSampleCount, 1);
    layout->addLayout(sampled);
    // Connected to the first button only: the two are exclusive, so each change of method toggles
    // it and one connection covers both directions.
    connect(FCombinatorial, &QRadioButton::toggled, this, &TmCTL_Methods::MethodChanged);
    // Called once so the starting state, combinatorial, already shows the inactive look before any
    // toggle.
    MethodChanged();
}

bool TmCTL_Methods::IsMonteCarlo() const
{
    return FMonteCarlo->isChecked();
}

void TmCTL_Methods::MethodChanged()
{
    QPalette palette = FSampleCount->palette();
    // With sampling off the entry's base takes the button colour, so it looks inactive although it
    // stays editable.
    palette.setColor(QPalette::Base, IsMonteCarlo() ? QColor(Qt::white) : palette.color(QPalette::Button));
    FSampleCount->setPalette(palette);
}

} // namespace Quillon::Presentation
