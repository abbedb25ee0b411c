#pragma once

#include "notation/MSSpectraData.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QRadioButton;

namespace Quillon::Logic {
class TmDataCollectorBase;
}

namespace Quillon::Presentation {

/**
 * @brief The MS-mode frame of the mass functions: the resolution (its decimals become those of every m/z),
 * positive or negative mode, each mode shown with a small spectrum picture beside its button, and the mass a
 * charge adds: the hydrogen atom (the default) or the proton.
 */
class TmCTL_MSMode : public QWidget
{
    Q_OBJECT

public:
    explicit TmCTL_MSMode(QWidget* parent = nullptr);

    /**
     * @brief Reads the resolution, the mode and the proton choice; a resolution that is not a number is filed in
     * aData under "Option", field "Resolution".
     */
    [[nodiscard]] Logic::TmMSMode Collect(Logic::TmDataCollectorBase& aData) const;

    [[nodiscard]] QComboBox* cboResolution() const { return FResolution; }
    [[nodiscard]] QRadioButton* optPosMode() const { return FPosMode; }
    [[nodiscard]] QRadioButton* optNegMode() const { return FNegMode; }
    [[nodiscard]] QComboBox* cboProton() const { return FProton; }
    /** @return whether charges add the proton rather than the hydrogen atom. */
    [[nodiscard]] bool ExactProton() const;

protected:
    /** @brief A click on a mode's picture chooses that mode. */
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* FResolution;
    QRadioButton* FPosMode;
    QRadioButton* FNegMode;
    QComboBox* FProton;
    QLabel* FImgPos;
    QLabel* FImgNeg;
};

} // namespace Quillon::Presentation
