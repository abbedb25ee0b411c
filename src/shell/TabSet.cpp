/*
 * Implements a row of checkable tool buttons that act as tabs, with at most one checked. AddTab
 * inserts each button before a trailing stretch, so the tabs pack to the left. A click checks only
 * its own tab and then emits TabClicked with the index captured when the tab was added.
 * SetTabIndex changes the checked tab without signalling. FTabs holds the buttons in index order,
 * and every lookup checks its range against it.
 */
#include "TabSet.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace Quillon::Presentation {

TmTabSet::TmTabSet(QWidget* parent)
    : QWidget(parent)
    , FLayout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("CtrTabSet"));
    FLayout->setContentsMargins(2, 0, 2, 0);
    FLayout->setSpacing(0);
    // The stretch must stay the last layout item; AddTab inserts each new tab at count() − 1, just
    // before it.
    FLayout->addStretch(1);
    setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid #A0A0A0; border-top: none; border-bottom-left-radius: 3px; "
                       "border-bottom-right-radius: 3px; padding: 2px 4px; background: #E4E4E4; }"
                       "QToolButton:checked { background: #FFFFFF; font-weight: bold; color: #008080; }"));
}

void TmTabSet::AddTab(const QString& sText)
{
    auto* tab = new QToolButton(this);
    tab->setText(sText);
    tab->setCheckable(true);
    // For example, the text " Mol Weight " gives the object name "tabMolWeight".
    tab->setObjectName(QStringLiteral("tab") + sText.trimmed().remove(u' '));
    // The index is captured by value and equals the tab's position in FTabs, which holds as long
    // as tabs are only appended or all cleared together.
    const int index = static_cast<int>(FTabs.size());
    connect(tab, &QToolButton::clicked, this, [this, index] {
        // A click selects the tab at once; the owner decides what the tab opens.
        SetTabIndex(index);
        emit TabClicked(index);
    });
    FTabs.append(tab);
    FLayout->insertWidget(FLayout->count() - 1, tab);
    // A tab added to a set on the screen shows at once, not after the next event loop turn.
    if (isVisible())
        tab->show();
}

void TmTabSet::Clear()
{
    // Deleting a widget also removes it from the layout, so only the stretch remains.
    for (QToolButton* tab : FTabs)
        delete tab;
    FTabs.clear();
}

int TmTabSet::TabCount() const
{
    return static_cast<int>(FTabs.size());
}

QString TmTabSet::TabText(int iIndex) const
{
    return iIndex >= 0 && iIndex < FTabs.size() ? FTabs[iIndex]->text() : QString();
}

void TmTabSet::SetTabText(int iIndex, const QString& sText)
{
    if (iIndex >= 0 && iIndex < FTabs.size())
        FTabs[iIndex]->setText(sText);
}

int TmTabSet::TabIndex() const
{
    // The first checked tab wins; SetTabIndex and clicks leave at most one checked.
    for (int i = 0; i < FTabs.size(); ++i)
        if (FTabs[i]->isChecked())
            return i;
    return -1;
}

void TmTabSet::SetTabIndex(int iIndex)
{
    // Every tab is rewritten, so an index out of range, such as −1, unchecks them all.
    for (int i = 0; i < FTabs.size(); ++i)
        FTabs[i]->setChecked(i == iIndex);
}

int TmTabSet::IndexOfText(const QString& sText) const
{
    const QString wanted = sText.trimmed();
    for (int i = 0; i < FTabs.size(); ++i)
        if (FTabs[i]->text().trimmed() == wanted)
            return i;
    return -1;
}

QToolButton* TmTabSet::TabButton(int iIndex) const
{
    return iIndex >= 0 && iIndex < FTabs.size() ? FTabs[iIndex] : nullptr;
}

} // namespace Quillon::Presentation
