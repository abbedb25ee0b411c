#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QRadioButton;

namespace Quillon::Presentation {

/**
 * @brief The methods panel of the sampling functions (pnlMethods): "Combinatorial Scan" (tag 0, chosen at
 * first) or "Monte Carlo Sampling" (tag 1) with its editable sample count. The sample count looks like an
 * entry only while sampling is chosen; it stays editable either way.
 */
class TmCTL_Methods : public QWidget
{
    Q_OBJECT

public:
    /** @brief A panel whose sample count offers aSampleCounts and shows sCurrent. */
    TmCTL_Methods(const QStringList& aSampleCounts, const QString& sCurrent, QWidget* parent = nullptr);

    [[nodiscard]] QRadioButton* optCombinatorial() const { return FCombinatorial; }
    [[nodiscard]] QRadioButton* optMonteCarlo() const { return FMonteCarlo; }
    [[nodiscard]] QComboBox* cboRNDSampleCount() const { return FSampleCount; }
    /** @return whether Monte Carlo sampling is chosen. */
    [[nodiscard]] bool IsMonteCarlo() const;

private:
    void MethodChanged();

    QRadioButton* FCombinatorial;
    QRadioButton* FMonteCarlo;
    QComboBox* FSampleCount;
};

} // namespace Quillon::Presentation
