#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace Quillon::Presentation {

/**
 * @brief The cyclic-bridge frame: an "Amide" and a "Disulfide" box, each with its count. Checking a box
 * puts the cursor into its count; unchecking clears the count.
 */
class TmCTL_CyclicBridge : public QWidget
{
    Q_OBJECT

public:
    explicit TmCTL_CyclicBridge(QWidget* parent = nullptr);

    [[nodiscard]] QCheckBox* chkAmideBridge() const { return FChkAmide; }
    [[nodiscard]] QLineEdit* edtAmideBridgeCount() const { return FEdtAmide; }
    [[nodiscard]] QCheckBox* chkDisulfideBridge() const { return FChkDisulfide; }
    [[nodiscard]] QLineEdit* edtDisulfideBridgeCount() const { return FEdtDisulfide; }

private:
    QCheckBox* FChkAmide;
    QLineEdit* FEdtAmide;
    QCheckBox* FChkDisulfide;
    QLineEdit* FEdtDisulfide;
};

} // namespace Quillon::Presentation
