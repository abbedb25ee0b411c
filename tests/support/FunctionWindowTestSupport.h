#pragma once

#include "charts/Win_MSSpectra.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

namespace Quillon::Test {

/**
 * @brief A main window with one function window open, driven as a user would: typing into grid cells and
 * lists, and reading the spectrum windows a run opens.
 */
class FunctionWindowFixture : public UiFixture
{
protected:
    /**
     * @brief Makes the main window (at the given size; an invalid size keeps the program's default), opens the
     * function and returns its window (null when it is not a T).
     */
    template <class T> T* OpenFunction(Logic::TnFuncIndex nIndex, QSize size = QSize(1280, 900))
    {
        FMain = new Presentation::TmWin_MDI;
        if (size.isValid())
            FMain->resize(size);
        FMain->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FMain));
        auto* window = qobject_cast<T*>(FMain->SwitchToFuncX(nIndex));
        FFunctionWindow = window;
        return window;
    }

    void TearDown() override
    {
        delete FMain;
        UiFixture::TearDown();
    }

    /** @brief Types a text into a cell as a user does (select it, type) and leaves it with the given key. */
    static void Type(
        Presentation::TmStringGrid* grid, int col, int row, const QString& text, Qt::Key leave = Qt::Key_Return)
    {
        grid->setFocus();
        grid->setCurrentCell(row - 1, col);
        // The first key opens the cell's editor; the rest go to whatever has the focus then.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), leave);
        QApplication::processEvents();
    }

    /** @brief Replaces the text of an editable list of the function window by typing. */
    void SetCombo(const char* name, const QString& text)
    {
        auto* box = FFunctionWindow->findChild<QComboBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }

    /** @return the spectrum windows open in the main window. */
    QList<Presentation::TmWin_MSSpectra*> Spectra() const
    {
        QList<Presentation::TmWin_MSSpectra*> found;
        for (QMdiSubWindow* sub : FMain->MdiArea()->subWindowList())
            if (auto* spectrum = qobject_cast<Presentation::TmWin_MSSpectra*>(sub->widget()))
                found.append(spectrum);
        return found;
    }

    /** @return the listed peaks of a spectrum window as "m/z frequency". */
    static QStringList ListedRows(Presentation::TmWin_MSSpectra* spectrum)
    {
        auto* list = spectrum->findChild<Presentation::TmStringGrid*>(QStringLiteral("grdRatioMarkFreqIndex"));
        QStringList rows;
        for (int row = 1; row < list->RowCount(); ++row)
            if (!list->Cells(0, row).isEmpty())
                rows << list->Cells(0, row) + u' ' + list->Cells(2, row);
        return rows;
    }

    Presentation::TmWin_MDI* FMain = nullptr;

private:
    QWidget* FFunctionWindow = nullptr;
};

} // namespace Quillon::Test
