/*
 * Tests the MS-mode control as a mass function would host it. A fixture builds the control inside
 * the bold "MS Mode" group box on a shown host widget. Each test reads the control's widgets by
 * object name or through its accessors, then calls Collect with a data collector to check the mode
 * it yields and whether the collector validates.
 */
#include "base/DataCollector.h"
#include "shell/CTL_MSMode.h"
#include "shell/FormHelper.h"
#include "support/UiTestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;

namespace {

class MSModeTest : public Quillon::Test::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // As the mass functions place it: inside the bold "MS Mode" box.
        QGroupBox* box = LmFormHelper::BoldGroupBox(QStringLiteral("MS Mode"), QStringLiteral("grpMSMode"), &FHost);
        FControl = new TmCTL_MSMode(box);
        auto* inner = new QVBoxLayout(box);
        inner->addWidget(FControl);
        auto* layout = new QVBoxLayout(&FHost);
        layout->addWidget(box);
        FHost.show();
        // The host must be exposed before the tests' mouse clicks on the radio button and the
        // picture can reach them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FHost));
    }

    // The current text is selected first, so the typed keys replace it rather than append: typing
    // "1" after "0.001" leaves "1", not "0.0011".
    void Type(const QString& text)
    {
        QLineEdit* edit = FControl->cboResolution()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    QWidget FHost;
    TmCTL_MSMode* FControl = nullptr;
};

} // namespace

TEST_F(MSModeTest, DefaultsAreATenthAndPositiveMode)
{
    QComboBox* resolution = FControl->findChild<QComboBox*>(QStringLiteral("cboResolution"));
    ASSERT_EQ(resolution, FControl->cboResolution());
    QStringList items;
    for (int i = 0; i < resolution->count(); ++i)
        items << resolution->itemText(i);
    EXPECT_EQ(items, (QStringList { "1", "0.1", "0.01", "0.001", "0.0001" }));
    EXPECT_EQ(resolution->currentText(), QStringLiteral("0.1"));
    EXPECT_TRUE(resolution->isEditable());
    EXPECT_EQ(FControl->findChild<QLabel*>(QStringLiteral("pnlMSModeReso"))->text(), QStringLiteral("Resolution"));
    EXPECT_TRUE(FControl->findChild<QRadioButton*>(QStringLiteral("optPosMode"))->isChecked());
    EXPECT_FALSE(FControl->findChild<QRadioButton*>(QStringLiteral("optNegMode"))->isChecked());
    for (const char* name : { "imgMSPos", "imgMSNeg" })
        EXPECT_FALSE(FControl->findChild<QLabel*>(QLatin1String(name))->pixmap().isNull()) << name;

    Quillon::Logic::TmDataCollectorBase data;
    const Quillon::Logic::TmMSMode mode = FControl->Collect(data);
    // ChargeSign 0 goes with the positive button checked; the next test collects 1 after the
    // negative button is clicked.
    EXPECT_EQ(mode.ChargeSign, 0);
    EXPECT_DOUBLE_EQ(mode.Resolution, 0.1);
    // DeciWidth counts the resolution's decimals: "0.1" gives 1.
    EXPECT_EQ(mode.DeciWidth, 1);
    EXPECT_TRUE(data.Validate(false));
    Quillon::Test::SaveScreenshot(FHost, QStringLiteral("ms_mode"), FDir);
}

TEST_F(MSModeTest, TypedResolutionAndClickedModeAreCollected)
{
    Quillon::Logic::TmDataCollectorBase data;
    // The surrounding spaces are typed too, yet Collect still yields DeciWidth 3 for " 0.001 ".
    Type(QStringLiteral(" 0.001 "));
    QRadioButton* negative = FControl->optNegMode();
    // The click lands 8 pixels from the left and halfway down, on the button's indicator and text
    // rather than its centre.
    QTest::mouseClick(negative, Qt::LeftButton, {}, QPoint(8, negative->height() / 2));
    Quillon::Logic::TmMSMode mode = FControl->Collect(data);
    EXPECT_EQ(mode.ChargeSign, 1);
    EXPECT_EQ(mode.DeciWidth, 3);

    // A click on the positive picture chooses positive mode.
    QTest::mouseClick(FControl->findChild<QLabel*>(QStringLiteral("imgMSPos")), Qt::LeftButton);
    EXPECT_TRUE(FControl->optPosMode()->isChecked());
    Type(QStringLiteral("1"));
    // "1" has no decimals, so DeciWidth drops to 0.
    EXPECT_EQ(FControl->Collect(data).DeciWidth, 0);

    Type(QStringLiteral("fine"));
    mode = FControl->Collect(data);
    // Collect still returns for a non-numeric resolution; the failure shows only in the collector,
    // listed under "Option".
    EXPECT_FALSE(data.Validate(false));
    EXPECT_EQ(data.ValidationErrorList.Errors(QStringLiteral("Option")),
        QStringList { "Resolution: Entry fine is not numeric." });
}

TEST_F(MSModeTest, ChargesAddTheHydrogenAtomUnlessTheProtonIsChosen)
{
    QComboBox* proton = FControl->findChild<QComboBox*>(QStringLiteral("cboProton"));
    ASSERT_EQ(proton, FControl->cboProton());
    ASSERT_EQ(proton->count(), 2);
    EXPECT_EQ(proton->itemText(0), QStringLiteral("1.00794 (H atom)"));
    EXPECT_EQ(proton->itemText(1), QStringLiteral("1.007276 (proton)"));
    EXPECT_EQ(proton->currentIndex(), 0);
    Quillon::Logic::TmDataCollectorBase data;
    EXPECT_DOUBLE_EQ(FControl->Collect(data).Proton, 1.00794);
    EXPECT_FALSE(FControl->ExactProton());
    proton->setCurrentIndex(1);
    EXPECT_TRUE(FControl->ExactProton());
    // The proton choice collects 1.007276467, more digits than its item text shows, while the
    // H-atom choice collects exactly the 1.00794 shown.
    EXPECT_DOUBLE_EQ(FControl->Collect(data).Proton, 1.007276467);
}
