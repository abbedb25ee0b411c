/*
 * Drives TmWin_MSSpectra, the window that plots and lists a mass spectrum, inside a live TmWin_MDI
 * main window, finding its widgets by object name. Helpers build TmSpectrumResult peak lists by
 * merging compositions at charges 1 to 3 with TmProc_Mass::MergeSortSample. The fixture opens
 * these as result windows and reads the listing grid back as "m/z|mark|frequency" strings. The
 * tests cover placement and the creator's tab, range and charge filtering, marking by
 * double-click, copying and printing through scripted TmWin_OptPrintCopy answers, range errors,
 * and screenshots of three spectra.
 */
#include "charts/Win_MSSpectra.h"
#include "notation/Proc_Mass.h"
#include "shell/StringGrid.h"
#include "shell/TabSet.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptGraphics.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace Quillon::Presentation;
using Quillon::Logic::TmMWFreqSeqZ;
using Quillon::Logic::TmRatioFreq123Seq123Marked;
using Quillon::Logic::TmSpectrumResult;
using Quillon::Logic::TnFuncIndex;

namespace {

// One input composition: its neutral mass, its relative frequency, and the formula text that the
// listing and the sequence line show for it.
struct Composition
{
    double MW;
    long double Freq;
    const char* Seq;
};

/** @brief The peak list a mass function would hand over: the compositions merged for charges 1 to 3. */
TmSpectrumResult spectrum(std::initializer_list<Composition> compositions, int decimals, TnFuncIndex creator)
{
    // Each composition becomes one TmMWFreqSeqZ, and MergeSortSample merges the list into
    // result.Peaks, with decimals setting the rounding at which m/z values fall together. With 1,
    // the fragment 523.29 at charge 1 and 1046.537 at charge 2 both round to 524.3 and share one
    // peak of frequency 10 + 62 = 72.
    Corvane::TmEntityList<TmMWFreqSeqZ> list;
    for (const Composition& c : compositions) {
        TmMWFreqSeqZ& item = list.Instantiate_n_AppendEntityItem();
        item.MW = c.MW;
        item.Freq = c.Freq;
        item.Seq = QLatin1String(c.Seq);
    }
    TmSpectrumResult result;
    Quillon::Logic::TmProc_Mass().MergeSortSample(list, 0, result.Peaks, decimals);
    result.Creator = creator;
    return result;
}

/**
 * @brief An angiotensin II-like isotope cluster (monoisotopic 1045.534) and one fragment whose charge-1
 * m/z, 524.3, falls on the charge-2 peak of the first heavy isotope.
 */
TmSpectrumResult angiotensin()
{
    // A range of 340 to 1060 keeps every cluster peak at charges 1 to 3 and the fragment at charge
    // 1, but drops the fragment's charge-2 and charge-3 peaks.
    TmSpectrumResult result
        = spectrum({ { 1045.534, 100, "C50" }, { 1046.537, 62, "C49 [13C]1" }, { 1047.540, 25, "C48 [13C]2" },
                       { 1048.543, 7, "C47 [13C]3" }, { 1049.546, 1.5L, "C46 [13C]4" }, { 523.29, 10, "DRVY" } },
            1, TnFuncIndex::FNC_Iso);
    result.Caption = QStringLiteral("Isotopic Profile 1");
    result.From = 340;
    result.To = 1060;
    result.Summary = QStringLiteral("Weighted average formula weight: 1046.19");
    return result;
}

/** @brief A ubiquitin-like cluster: 15 isotope peaks from 8559.62 in a Poisson-like envelope (mean 4.8). */
TmSpectrumResult ubiquitin()
{
    Corvane::TmEntityList<TmMWFreqSeqZ> list;
    // Starting at e^-4.8 × 100 and multiplying by 4.8/k at each step gives 100 times the Poisson
    // probability of k, so the tallest weights are k = 4 (about 18.2) and k = 5 (about 17.5).
    long double weight = std::exp(-4.8L) * 100;
    for (int k = 0; k < 15; ++k) {
        if (k > 0)
            weight *= 4.8L / k;
        TmMWFreqSeqZ& item = list.Instantiate_n_AppendEntityItem();
        // Neighbouring isotopes lie 1.00336 apart, so the 15 masses run from 8559.62 to about
        // 8573.67.
        item.MW = 8559.62 + k * 1.00336;
        item.Freq = weight;
        item.Seq = QStringLiteral("[13C]%1").arg(k);
    }
    TmSpectrumResult result;
    Quillon::Logic::TmProc_Mass().MergeSortSample(list, 0, result.Peaks, 2);
    result.Creator = TnFuncIndex::FNC_Iso;
    result.Caption = QStringLiteral("Isotopic Profile 2");
    // This range starts just below the charge-3 cluster, near 2854, and ends above the charge-1
    // cluster.
    result.From = 2844;
    result.To = 8585;
    result.Summary = QStringLiteral("Ubiquitin-like cluster, 15 isotope peaks, charges 1 to 3");
    return result;
}

class WinMSSpectraTest : public Quillon::Test::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // A real main window, sized and exposed before each test, gives the MDI area the geometry
        // that clicks and screenshots need.
        FMain = new TmWin_MDI;
        FMain->resize(1100, 760);
        FMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain));
    }

    void TearDown() override
    {
        // Deleting the main window also deletes the spectrum windows inside its MDI area. FMain is
        // null here for the test that deletes it itself.
        delete FMain;
        UiFixture::TearDown();
    }

    TmWin_MSSpectra* Open(TmSpectrumResult result)
    {
        FWindow = OpenSpectrumWindow(std::move(result));
        // Widgets are found by object name, so renaming one in the window breaks these lookups.
        FList = FWindow->findChild<TmStringGrid*>(QStringLiteral("grdRatioMarkFreqIndex"));
        FFrom = FWindow->findChild<QLineEdit*>(QStringLiteral("XMinEdit"));
        FTo = FWindow->findChild<QLineEdit*>(QStringLiteral("XMaxEdit"));
        FSeqEdit = FWindow->findChild<QLineEdit*>(QStringLiteral("SeqEdit"));
        // Processing events lets the new window lay itself out and draw before the test reads it.
        QApplication::processEvents();
        return FWindow;
    }

    void Redraw(const QString& from, const QString& to)
    {
        // Applies a range the way a user does: both edits are filled, then OK is clicked.
        FFrom->setText(from);
        FTo->setText(to);
        QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    }

    QStringList ListRows() const
    {
        QStringList rows;
        // Row 0 is the header, so data rows start at 1. Column 1 holds the mark, "*" or empty, and
        // the index column 3 is left out of the string.
        for (int row = 1; row < FList->RowCount(); ++row)
            rows << FList->Cells(0, row) + u'|' + FList->Cells(1, row) + u'|' + FList->Cells(2, row);
        return rows;
    }

    int RowOf(const QString& ratio) const
    {
        for (int row = 1; row < FList->RowCount(); ++row)
            if (FList->Cells(0, row) == ratio)
                return row;
        // -1 means no listed row shows that m/z text, which the tests use to check that a peak is
        // gone.
        return -1;
    }

    QPoint RowCentre(int row) const
    {
        // Cells counts the header as row 0 while QTableWidget items start at the first data row,
        // hence row - 1. Scrolling first makes the item's rect visible so the click lands on it.
        QTableWidgetItem* item = FList->item(row - 1, 0);
        FList->scrollToItem(item);
        return FList->visualItemRect(item).center();
    }

    void ClickRow(int row) { QTest::mouseClick(FList->viewport(), Qt::LeftButton, {}, RowCentre(row)); }
    // A user's double-click: press and release, then the double-click on the same row.
    void DoubleClickRow(int row)
    {
        const QPoint centre = RowCentre(row);
        QTest::mouseClick(FList->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(FList->viewport(), Qt::LeftButton, {}, centre);
    }

    /** @brief Answers the "Print/Copy Option" dialog: the picture (in colour or not) or the table. */
    void ScriptOutput(bool spectra, bool coloured = true)
    {
        // The handler runs when the print/copy dialog opens and answers it as a user would.
        FUi->Script<TmWin_OptPrintCopy>([spectra, coloured](TmWin_OptPrintCopy& dialog) {
            auto* choice
                = dialog.findChild<QRadioButton*>(spectra ? QStringLiteral("rbSpectra") : QStringLiteral("rbTable"));
            // A point 8 pixels from the left edge stays on the indicator whatever width the button
            // is laid out with.
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
            auto* colour = dialog.findChild<QCheckBox*>(QStringLiteral("chkColored"));
            // The colour box is clicked only when its state differs, so each script leaves it
            // exactly as asked.
            if (colour->isChecked() != coloured)
                QTest::mouseClick(colour, Qt::LeftButton, {}, QPoint(8, colour->height() / 2));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            // Returning the dialog's result lets the caller see the OK as if a user had closed the
            // dialog.
            return dialog.result();
        });
    }

    TmWin_MDI* FMain = nullptr;
    TmWin_MSSpectra* FWindow = nullptr;
    TmStringGrid* FList = nullptr;
    QLineEdit* FFrom = nullptr;
    QLineEdit* FTo = nullptr;
    QLineEdit* FSeqEdit = nullptr;
};

bool hasColour(const QImage& image)
{
    // A pixel counts as colour when its red, green and blue differ; black, white and greys never
    // do.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() != c.green() || c.green() != c.blue())
                return true;
        }
    return false;
}

} // namespace

TEST_F(WinMSSpectraTest, OpensInFrontWithItsOwnPeaksRangeAndSummaryAndKeepsItsCreatorsTab)
{
    TmWin_FuncXChildTemplate* iso = FMain->SwitchToFuncX(TnFuncIndex::FNC_Iso);
    TmSpectrumResult result = angiotensin();
    // The count is read before the result is moved into the window.
    const int peakCount = result.Peaks.Count();
    Open(std::move(result));

    EXPECT_EQ(FWindow->windowTitle(), QStringLiteral("Isotopic Profile 1"));
    // A result window carries FNC_None as its own index and keeps its creator apart, which is why
    // the Iso tab stays current.
    EXPECT_EQ(FWindow->mFuncIndex, TnFuncIndex::FNC_None);
    EXPECT_EQ(FWindow->mCreatorFuncIndex, TnFuncIndex::FNC_Iso);
    EXPECT_EQ(FMain->ActiveFunctionWindow(), FWindow);
    EXPECT_EQ(FMain->TabSet()->TabIndex(), FMain->TabSet()->IndexOfText(QStringLiteral("Iso")));
    EXPECT_EQ(FWindow->Peaks().Count(), peakCount) << "the window holds its own copy";
    EXPECT_EQ(
        FWindow->findChild<TmStringGrid*>(QStringLiteral("grdRatioFreq123Seq123Marked"))->RowCount(), peakCount + 1);
    EXPECT_EQ(FFrom->text(), QStringLiteral("340"));
    EXPECT_EQ(FTo->text(), QStringLiteral("1060"));
    EXPECT_EQ(FWindow->findChild<QPlainTextEdit*>(QStringLiteral("memMSSummary"))->toPlainText(),
        QStringLiteral("Weighted average formula weight: 1046.19"));
    EXPECT_FALSE(FWindow->Picture().isNull());

    // Charge 3 first, the fragment's peaks (175.4, 262.7) out of range; isotopic sums with two decimals.
    const QStringList rows = ListRows();
    // 6 compositions at 3 charges give 18 peaks. The fragment's charge-2 and charge-3 peaks fall
    // below 340, and its charge-1 peak merges with an isotope's charge-2 peak, leaving 15.
    ASSERT_EQ(rows.size(), 15);
    // Rows run by rising m/z. 349.5 is the monoisotopic mass at charge 3, since (1045.534 + 3 ×
    // 1.007) / 3 ≈ 349.52, and 1050.6 is the fourth heavy isotope at charge 1.
    EXPECT_EQ(rows.first(), QStringLiteral("349.5||100.00"));
    EXPECT_TRUE(rows.contains(QStringLiteral("524.3||72.00"))) << "10 with charge 1 and 62 with charge 2";
    EXPECT_EQ(rows.last(), QStringLiteral("1050.6||1.50"));
    for (const char* name : { "chkIncludeZ1", "chkIncludeZ2", "chkIncludeZ3" })
        EXPECT_TRUE(FWindow->findChild<QCheckBox*>(QLatin1String(name))->isChecked()) << name;

    // A result window is no function's window, not even of the template's index it carries.
    EXPECT_NE(FMain->SwitchToFuncX(TnFuncIndex::FNC_None), FWindow);

    // The function's window stays the function's: switching to it again closes the spectrum.
    QPointer<TmWin_MSSpectra> spectrumWindow = FWindow;
    EXPECT_EQ(FMain->SwitchToFuncX(TnFuncIndex::FNC_Iso), iso);
    QApplication::processEvents();
    // processEvents does not run deleteLater deletions, so posted DeferredDelete events are sent
    // explicitly before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(spectrumWindow.isNull());
}

TEST_F(WinMSSpectraTest, RangeIsExchangedWidenedAndChargesFilterTheList)
{
    Open(angiotensin());
    const QStringList all = ListRows();

    Redraw(QStringLiteral("1060"), QStringLiteral("340"));
    EXPECT_EQ(ListRows(), all) << "From above To draws the range exchanged";
    // The stored range starts at the smaller of the two entered bounds.
    EXPECT_EQ(FWindow->MSSpectraData().XRangeMin, 340.0);

    Redraw(QStringLiteral("1046.5"), QStringLiteral("1046.5"));
    EXPECT_EQ(ListRows(), QStringList { "1046.5||100.00" });
    // Equal bounds are widened by 0.1 on each side, so the range is not empty and the 1046.5 peak
    // stays listed.
    EXPECT_DOUBLE_EQ(FWindow->MSSpectraData().XRangeMin, 1046.4);
    EXPECT_DOUBLE_EQ(FWindow->MSSpectraData().XRangeMax, 1046.6);

    // Without charge 1 the shared peak keeps its charge-2 part and the charge-1 cluster goes.
    Redraw(QStringLiteral("340"), QStringLiteral("1060"));
    QTest::mouseClick(FWindow->findChild<QCheckBox*>(QStringLiteral("chkIncludeZ1")), Qt::LeftButton);
    QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    const QStringList rows = ListRows();
    // Charges 2 and 3 give 12 peaks, less the fragment's two below 340, which leaves 10.
    EXPECT_EQ(rows.size(), 10);
    EXPECT_TRUE(rows.contains(QStringLiteral("524.3||62.00")));
    EXPECT_EQ(RowOf(QStringLiteral("1046.5")), -1);

    // A range as wide as a double goes lists every peak and draws without hanging.
    Redraw(QStringLiteral("1e308"), QStringLiteral("-1e308"));
    EXPECT_EQ(ListRows().size(), 12) << "charge 1 is still left out";
    // Charge 1 is switched back on here and takes effect with the next redraw.
    QTest::mouseClick(FWindow->findChild<QCheckBox*>(QStringLiteral("chkIncludeZ1")), Qt::LeftButton);

    // A range without peaks: empty list, and still a picture (bare axes).
    Redraw(QStringLiteral("2000"), QStringLiteral("3000"));
    EXPECT_TRUE(ListRows().isEmpty());
    // With no peak in range the y axis tops out at 0, and no message box appears.
    EXPECT_EQ(FWindow->MSSpectraData().YRangeMax, 0.0L);
    EXPECT_FALSE(FWindow->Picture().isNull());
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());
}

TEST_F(WinMSSpectraTest, ClickingShowsTheCompositionsAndDoubleClickingMarksAndUnmarks)
{
    Open(angiotensin());
    // The row is found by its m/z text because its position depends on the sort.
    const int row = RowOf(QStringLiteral("524.3"));
    ASSERT_GT(row, 0);
    ClickRow(row);
    // A single click fills the sequence line with the m/z, the summed frequency, and each
    // contributing composition by charge.
    EXPECT_EQ(FSeqEdit->text(), QStringLiteral(" m/Z: 524.3 Freq: 72.00   By: Z/1: DRVY;    Z/2: C49 [13C]1;    "));

    const QImage before = FWindow->Picture();
    // Column 3 holds the peak's index into Peaks(), which also addresses the full grid at index +
    // 1, past its header.
    const int index = FList->Cells(3, row).toInt();
    DoubleClickRow(row);
    EXPECT_EQ(FList->Cells(1, row), QStringLiteral("*"));
    EXPECT_EQ(FWindow->Peaks()[index].Marked, QStringLiteral("Y"));
    EXPECT_EQ(FWindow->findChild<TmStringGrid*>(QStringLiteral("grdRatioFreq123Seq123Marked"))->Cells(7, index + 1),
        QStringLiteral("Y"));
    EXPECT_NE(FWindow->Picture(), before) << "the label is written";

    // The mark survives a redraw; a second double-click takes it away and leaves no trace.
    QTest::mouseClick(FWindow->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_EQ(FList->Cells(1, RowOf(QStringLiteral("524.3"))), QStringLiteral("*"));
    DoubleClickRow(RowOf(QStringLiteral("524.3")));
    EXPECT_TRUE(FList->Cells(1, RowOf(QStringLiteral("524.3"))).isEmpty());
    EXPECT_EQ(FWindow->Peaks()[index].Marked, QStringLiteral("N"));
    // Unmarking restores the earlier picture pixel for pixel.
    EXPECT_EQ(FWindow->Picture(), before);
}

TEST_F(WinMSSpectraTest, CopiesTheListedTableOrThePictureInColourOrBlack)
{
    Open(angiotensin());
    // From 523 to 526 only the charge-2 cluster is listed, and its 524.3 peak also holds the
    // fragment.
    Redraw(QStringLiteral("523"), QStringLiteral("526"));
    ScriptOutput(false);
    FWindow->CopyResult();
    // The table copy is tab-separated with CRLF line ends, one line per listed peak, and each
    // composition is followed by a semicolon and four spaces.
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("m/Z\tFrequency\tRandom Section Combinations\r\n"
                       "523.8\t100.00\tZ/2: C50;    \r\n"
                       "524.3\t72.00\tZ/1: DRVY;    Z/2: C49 [13C]1;    \r\n"
                       "524.8\t25.00\tZ/2: C48 [13C]2;    \r\n"
                       "525.3\t7.00\tZ/2: C47 [13C]3;    \r\n"
                       "525.8\t1.50\tZ/2: C46 [13C]4;    \r\n"));

    ScriptOutput(true, false);
    FWindow->CopyResult();
    const QImage black = QApplication::clipboard()->image();
    ASSERT_FALSE(black.isNull());
    // The copy has the picture's size, and drawing it in black leaves the window's own picture
    // coloured, as the next line checks.
    EXPECT_EQ(black.size(), FWindow->Picture().size());
    EXPECT_FALSE(hasColour(black)) << "a black-and-white copy has no coloured stick";
    EXPECT_TRUE(hasColour(FWindow->Picture())) << "the window shows colours again";

    ScriptOutput(true, true);
    FWindow->CopyResult();
    EXPECT_TRUE(hasColour(QApplication::clipboard()->image()));
    // Every scripted dialog was consumed, so no answer is left over for a later dialog.
    EXPECT_TRUE(FUi->DialogScripts.isEmpty());
}

TEST_F(WinMSSpectraTest, PrintsThePictureOrTheTableOnTheChosenPrinter)
{
    Open(angiotensin());
    ScriptOutput(true);
    FMain->PrintResult();
    ASSERT_TRUE(QFileInfo::exists(FUi->PdfPath));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), { "-list", FUi->PdfPath });
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << "one picture on the page";
    // pdfimages -list prints two heading lines, so lines[2] describes the first image: page 1,
    // number 0, sized like the window's picture.
    EXPECT_TRUE(lines[2].simplified().startsWith(
        QStringLiteral("1 0 image %1 %2").arg(FWindow->Picture().width()).arg(FWindow->Picture().height())))
        << lines[2].toStdString();

    // Removing the file ensures that the text read next comes from the table print alone.
    QFile::remove(FUi->PdfPath);
    Redraw(QStringLiteral("523"), QStringLiteral("526"));
    ScriptOutput(false);
    FMain->PrintResult();
    QProcess text;
    // The output file "-" sends the text to standard output, and -layout keeps the table's columns
    // on their lines.
    text.start(QStringLiteral("pdftotext"), { "-layout", FUi->PdfPath, "-" });
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // Only fragments are searched, so the check does not depend on the spacing pdftotext chooses.
    for (const char* expected : { "m/Z", "Random Section Combinations", "524.3", "Z/1: DRVY;" })
        EXPECT_TRUE(printed.contains(QLatin1String(expected))) << expected << " in " << printed.toStdString();
}

TEST_F(WinMSSpectraTest, AnInvalidRangeShowsTheInputErrorAndDrawsNothing)
{
    delete FMain;
    FMain = nullptr;
    // Without a main window the window stands on its own.
    auto* window = new TmWin_MSSpectra;
    QPointer<TmWin_MSSpectra> guard = window;
    window->mCreatorFuncIndex = TnFuncIndex::FNC_Lib;
    // SetData takes only the peaks, so both range edits start empty and the test types the bounds
    // itself.
    window->SetData(angiotensin().Peaks);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* from = window->findChild<QLineEdit*>(QStringLiteral("XMinEdit"));
    auto* to = window->findChild<QLineEdit*>(QStringLiteral("XMaxEdit"));
    QTest::keyClicks(from, QStringLiteral("abc"));
    QTest::keyClicks(to, QStringLiteral("1060"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    // The bad bound is reported through one "Input Error" box that names the field and the text
    // entered.
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Input Error"));
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QStringLiteral("From: Entry abc is not numeric.")))
        << (*FBoxes)->Boxes[0].Text.toStdString();
    // Nothing is drawn, and the list keeps only its header row.
    EXPECT_TRUE(window->Picture().isNull());
    EXPECT_EQ(window->findChild<TmStringGrid*>(QStringLiteral("grdRatioMarkFreqIndex"))->RowCount(), 1);

    // The space key moves on as Tab does; a library spectrum lists its sums in general form.
    from->clear();
    from->setFocus();
    QTest::keyClicks(from, QStringLiteral("523"));
    QTest::keyClick(from, Qt::Key_Space);
    EXPECT_EQ(from->text(), QStringLiteral("523"));
    EXPECT_NE(QApplication::focusWidget(), from);
    to->setText(QStringLiteral("525"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    // From 523 to 525, 523.8, 524.3 and 524.8 are listed. With FNC_Lib as the creator, frequencies
    // are written without decimals, so the merged peak reads 72.
    EXPECT_EQ(window->ListedPeaks().size(), 3U);
    EXPECT_EQ(window->ListedPeaks()[1].FreqText, QStringLiteral("72"));
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "closing frees the window";
}

TEST_F(WinMSSpectraTest, PicturesOfPeptideAndProteinClusters)
{
    FMain->SwitchToFuncX(TnFuncIndex::FNC_Iso);
    Open(angiotensin());
    // These are the monoisotopic mass at charges 1, 2 and 3, so marks on all three appear in the
    // picture.
    for (const char* ratio : { "1046.5", "524.3", "349.5" }) {
        DoubleClickRow(RowOf(QLatin1String(ratio)));
        EXPECT_EQ(FList->Cells(1, RowOf(QLatin1String(ratio))), QStringLiteral("*")) << ratio;
    }
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("spectrum_angiotensin_mdi"), FDir);
    // The spectrum window sits in a QMdiSubWindow, which is maximised so the screenshot shows the
    // window at full size.
    auto* sub = qobject_cast<QMdiSubWindow*>(FWindow->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->showMaximized();
    QApplication::processEvents();
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("spectrum_angiotensin"), FDir);
    Redraw(QStringLiteral("1040"), QStringLiteral("1055"));
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("spectrum_angiotensin_zoom"), FDir);

    // Opening another result points the fixture's widget pointers at the new window.
    Open(ubiquitin());
    auto* ubiquitinSub = qobject_cast<QMdiSubWindow*>(FWindow->parentWidget());
    ubiquitinSub->showMaximized();
    QApplication::processEvents();
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("spectrum_ubiquitin"), FDir);
    Redraw(QStringLiteral("8555"), QStringLiteral("8580"));
    // At charge 1 these are isotopes k = 4 and 5, the two tallest of the envelope.
    for (const char* ratio : { "8564.64", "8565.64" }) {
        DoubleClickRow(RowOf(QLatin1String(ratio)));
        EXPECT_EQ(FList->Cells(1, RowOf(QLatin1String(ratio))), QStringLiteral("*")) << ratio;
    }
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("spectrum_ubiquitin_zoom"), FDir);
    // Between 8555 and 8580 only charge 1 is in range, so each of the 15 isotopes is listed once.
    EXPECT_EQ(FWindow->ListedPeaks().size(), 15U);

    // A library's counts above 99999 label the y axis as exponents.
    TmSpectrumResult library = spectrum(
        { { 998.99, 250000, "AG" }, { 999.99, 120000, "AK" }, { 1002.5, 40000, "GK" } }, 1, TnFuncIndex::FNC_Lib);
    library.From = 990;
    library.To = 1014;
    Open(std::move(library));
    qobject_cast<QMdiSubWindow*>(FWindow->parentWidget())->showMaximized();
    QApplication::processEvents();
    // 998.99 at charge 1 rounds to 1000.0, and a library's frequency is listed as a whole number.
    DoubleClickRow(RowOf(QStringLiteral("1000.0")));
    // This is the first row because every charge-2 and charge-3 peak lies below 990.
    EXPECT_EQ(ListRows().first(), QStringLiteral("1000.0|*|250000"));
    Quillon::Test::SaveScreenshot(*FWindow, QStringLiteral("spectrum_library"), FDir);
}
