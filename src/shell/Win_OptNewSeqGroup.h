#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace Quillon::Presentation {

/**
 * @brief "New Sequence Group": asks for the name of a new group. The name is checked by the file-name rule
 * after every change (the error in a red status line); OK closes only with a valid name. The caller reads
 * the name from edtNewSeqGroupName and trims it.
 */
class TmWin_OptNewSeqGroup : public QDialog
{
    Q_OBJECT

public:
    explicit TmWin_OptNewSeqGroup(QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* edtNewSeqGroupName() const { return FName; }
    [[nodiscard]] QLabel* lblStatus() const { return FStatus; }

private:
    void NameChanged();
    void OKClicked();

    QLineEdit* FName = nullptr;
    QLabel* FStatus = nullptr;
};

} // namespace Quillon::Presentation
