#pragma once

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QToolButton;

namespace Quillon::Presentation {

/** @brief The function tab bar: a row of tabs of which one or none is selected. */
class TmTabSet : public QWidget
{
    Q_OBJECT

public:
    explicit TmTabSet(QWidget* parent = nullptr);

    void AddTab(const QString& sText);
    /** @brief Removes every tab. */
    void Clear();
    [[nodiscard]] int TabCount() const;
    [[nodiscard]] QString TabText(int iIndex) const;
    void SetTabText(int iIndex, const QString& sText);
    /** @return the selected tab, or −1 when none is. */
    [[nodiscard]] int TabIndex() const;
    /** @brief Selects a tab; −1 selects none. Selecting does not signal a click. */
    void SetTabIndex(int iIndex);
    /** @return the first tab whose trimmed text equals the trimmed text given, or −1. */
    [[nodiscard]] int IndexOfText(const QString& sText) const;
    /** @brief The tab button, for tests and the quick-start tour. */
    [[nodiscard]] QToolButton* TabButton(int iIndex) const;

signals:
    /** @brief The user clicked a tab. */
    void TabClicked(int iIndex);

private:
    QHBoxLayout* FLayout;
    QList<QToolButton*> FTabs;
};

} // namespace Quillon::Presentation
