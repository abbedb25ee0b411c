/*
 * Builds the window that draws a helical wheel and a helical net from a row of residues. The
 * constructor lays out the residue row, the From, To and Mark By options, Exec and Clear, and two
 * picture panels whose radio buttons pick the picture for copy and print; both pictures start as
 * white images. Exec blanks the pictures and closes gaps in the row. It then hands the inputs to
 * TmHelixData and writes back the stretch it settled on. TmHelixProcessor computes the geometry,
 * and HelixImage renders both pictures. FDrawn records whether the last Exec produced pictures,
 * and Copy and Print rely on it after re-running Exec in the chosen colour mode.
 */
#include "Win_Helix.h"

#include "MessageBox.h"
#include "data/AEDB.h"
#include "functions/helix/HelixPainter.h"
#include "notation/SeqUtility.h"
#include "paint/GraphicOption.h"
#include "shell/CTL_ResidueRow.h"
#include "shell/FormHelper.h"
#include "shell/Win_OptGraphics.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Quillon::Presentation {

namespace {

// Gives a white image of the processor's picture size, so a blanked view keeps the same size as a
// drawn one.
QImage blankPicture()
{
    QImage image(Logic::TmHelixProcessor::PictureWidth, Logic::TmHelixProcessor::PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

/** A picture on a white panel, with the radio button that picks it for copy and print below. */
QWidget* picturePanel(
    const QString& sName, const QString& sHint, QLabel*& aView, QRadioButton*& aChoice, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    aView = new QLabel(panel);
    aView->setObjectName(QStringLiteral("img") + sName);
    aView->setFrameShape(QFrame::Box);
    aView->setFrameShadow(QFrame::Plain);
    aView->setAutoFillBackground(true);
    QPalette palette = aView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    aView->setPalette(palette);
    aView->setAlignment(Qt::AlignCenter);
    // The label grows by its frame on both sides, so the whole picture fits inside the box; with a
    // frame width of 1 the label is two pixels wider and higher than the picture.
    aView->setFixedSize(Logic::TmHelixProcessor::PictureWidth + 2 * aView->frameWidth(),
        Logic::TmHelixProcessor::PictureHeight + 2 * aView->frameWidth());
    aChoice = new QRadioButton(sName, panel);
    aChoice->setObjectName(QStringLiteral("rb") + sName);
    aChoice->setToolTip(sHint);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(aView);
    layout->addWidget(aChoice, 0, Qt::AlignHCenter);
    return panel;
}

} // namespace

TmWin_Helix::TmWin_Helix(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FHelixData(std::make_unique<Logic::TmHelixData>())
    , FWheelImage(blankPicture())
    , FNetImage(blankPicture())
{
    setObjectName(QStringLiteral("TmWin_Helix"));
    setWindowTitle(QStringLiteral("Helix Wheel/Net"));
    SetSpaceActsAsTab(true);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* sequence = LmFormHelper::BoldGroupBox(QStringLiteral("Sequence"), QStringLiteral("grpSequence"), base);
    FResidues = new TmCTL_ResidueRow(sequence);
    (new QVBoxLayout(sequence))->addWidget(FResidues);

    QGroupBox* options = LmFormHelper::BoldGroupBox(QStringLiteral("Options"), QStringLiteral("grpOptions"), base);
    FFrom = new QLineEdit(options);
    FFrom->setObjectName(QStringLiteral("edtAvgStart"));
    FTo = new QLineEdit(options);
    FTo->setObjectName(QStringLiteral("edtAvgEnd"));
    FMarkBy = new QComboBox(options);
    FMarkBy->setObjectName(QStringLiteral("cboMarkBy"));
    for (Logic::TnHelixMark mark : { Logic::TnHelixMark::hmNone, Logic::TnHelixMark::hmName,
             Logic::TnHelixMark::hmNumber, Logic::TnHelixMark::hmBoth })
        FMarkBy->addItem(Logic::HelixMarkText(mark));
    // Name is the starting mode and also the fallback Exec uses when the combo text maps to no
    // mark.
    FMarkBy->setCurrentText(Logic::HelixMarkText(Logic::TnHelixMark::hmName));
    auto* optionLayout = new QGridLayout(options);
    const auto caption = [options](const QString& text, const QString& name) {
        auto* label = new QLabel(text, options);
        label->setObjectName(name);
        return label;
    };
    optionLayout->addWidget(caption(QStringLiteral("From "), QStringLiteral("lblFrom")), 0, 0);
    optionLayout->addWidget(FFrom, 0, 1);
    optionLayout->addWidget(caption(QStringLiteral("To "), QStringLiteral("lblTo")), 1, 0);
    optionLayout->addWidget(FTo, 1, 1);
    optionLayout->addWidget(caption(QStringLiteral("Mark By"), QStringLiteral("lblMarkBy")), 2, 0, 1, 2);
    optionLayout->addWidget(FMarkBy, 3, 0, 1, 2);
    // Each edit fits six digit advances plus 12 pixels; with a 7-pixel digit that is 54 pixels.
    const int digit = FFrom->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    FFrom->setFixedWidth(digit * 6 + 12);
    FTo->setFixedWidth(digit * 6 + 12);

    FExec = LmFormHelper::CommandButton(QStringLiteral("&Exec"), QStringLiteral("btnExec"), base);
    FClear = LmFormHelper::CommandButton(QStringLiteral("&Clear"), QStringLiteral("btnClear"), base);
    connect(FExec, &QPushButton::clicked, this, &TmWin_Helix::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_Helix::btnClearClick);
    SetCalculationButtons(FExec, FClear, nullptr);

    QWidget* wheel = picturePanel(
        QStringLiteral("Wheel"), QStringLiteral("Copy/Print Helix Wheel"), FWheelView, FWheelChoice, base);
    QWidget* net
        = picturePanel(QStringLiteral("Net"), QStringLiteral("Copy/Print Helix Net"), FNetView, FNetChoice, base);
    // The wheel is the picture copy and print give until Net is picked.
    FWheelChoice->setChecked(true);

    auto* left = new QVBoxLayout;
    left->addWidget(options);
    left->addStretch(1);
    left->addWidget(FExec);
    left->addWidget(FClear);
    auto* pictures = new QHBoxLayout;
    pictures->addLayout(left);
    pictures->addWidget(wheel);
    pictures->addWidget(net);
    auto* layout = new QVBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(sequence);
    layout->addLayout(pictures);

    // Fonts are set and columns fitted before the base takes its size hint, since both change that
    // hint; the base is then frozen at that size and centred in the scrolling panel.
    LmFormHelper::UseNormalFontInside({ sequence, options });
    FResidues->FitVisibleColumns();
    base->adjustSize();
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    // Typing starts in the first residue cell, not in the row's label.
    FResidues->setCurrentCell(0, 1);
    // The images already hold blank pictures, but the labels have no pixmap until they are shown
    // here.
    BlankPictures();
    SetEntriesEnabled(true);
}

TmWin_Helix::~TmWin_Helix() = default;

// Clears the drawn flag and both geometries as well as the images, so a run that stops early
// leaves nothing stale for Output or the accessors.
void TmWin_Helix::BlankPictures()
{
    FDrawn = false;
    FWheel = {};
    FNet = {};
    FWheelImage = blankPicture();
    FNetImage = blankPicture();
    ShowPictures();
}

void TmWin_Helix::ShowPictures()
{
    FWheelView->setPixmap(QPixmap::fromImage(FWheelImage));
    FNetView->setPixmap(QPixmap::fromImage(FNetImage));
}

Logic::TmHelixInput TmWin_Helix::Input() const
{
    Logic::TmHelixInput input;
    input.Residues = FResidues->Residues();
    input.From = FFrom->text();
    input.To = FTo->text();
    return input;
}

void TmWin_Helix::btnExecClick()
{
    RunCalculation([this] {
        // Blanking comes first, so each early return below leaves white pictures and FDrawn false.
        BlankPictures();
        TrimEntries();
        // The row is closed up where the user left gaps.
        FResidues->CollectRow();
        const Logic::TmHelixInput input = Input();
        if (input.Residues.isEmpty()) {
            Corvane::MessageBox::Show(QStringLiteral("Information"), QStringLiteral("No residues have been entered."),
                Corvane::TmMsgDlgType::mtInformation);
            return;
        }
        // When the input is refused, the pictures stay blank.
        if (!FHelixData->CollectInput(input, true))
            return;
        // From and To show the stretch the data settled on, so the fields match what is drawn.
        FFrom->setText(QString::number(FHelixData->AvgStart));
        FTo->setText(QString::number(FHelixData->AvgEnd));

        Logic::TmHelixProcessor processor(*FHelixData);
        processor.Calculate();
        // The processor may replace the requested mark, and the combo is set to whichever mark was
        // actually used.
        const Logic::TnHelixMark mark = processor.EffectiveMark(
            Logic::HelixMarkFromText(FMarkBy->currentText()).value_or(Logic::TnHelixMark::hmName));
        FMarkBy->setCurrentText(Logic::HelixMarkText(mark));

        // Both pictures are drawn with the screen style at scale 1.0 and at the fixed picture
        // size, also when they are made for copying or printing.
        const TmGraphicOption option(TmGraphicOption::TmTarget::Screen, 1.0);
        const Logic::TmHelixStyle style = HelixStyle(option.FontGraph, option.LineGraphWidth, option.MarkerSize);
        constexpr int width = Logic::TmHelixProcessor::PictureWidth;
        constexpr int height = Logic::TmHelixProcessor::PictureHeight;
        FWheel = processor.Wheel(mark, style, width, height);
        FNet = processor.Net(mark, style, width, height);
        FWheelImage = HelixImage(FWheel, option.FontGraph, OutputInColor);
        FNetImage = HelixImage(FNet, option.FontGraph, OutputInColor);
        FDrawn = true;
        ShowPictures();
    });
}

// From, To and the mark mode are not touched here.
void TmWin_Helix::btnClearClick()
{
    FHelixData->Reset();
    FResidues->ClearResidues();
    BlankPictures();
}

void TmWin_Helix::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    // Clearing first drops the old residues, data and pictures; emptying From and To keeps the
    // previous sequence's stretch from carrying over.
    btnClearClick();
    FFrom->clear();
    FTo->clear();
    FResidues->SetResidues(Logic::TmHelixData::ResiduesOfSequence(ASeq));
}

void TmWin_Helix::Toggle321()
{
    // Entries are trimmed before converting to one-letter codes, whereas Toggle123 converts the
    // row as it stands.
    TrimEntries();
    FResidues->Toggle321(ReferenceDatabase().tbl321);
}

void TmWin_Helix::Toggle123()
{
    FResidues->Toggle123(ReferenceDatabase().tbl321);
}

void TmWin_Helix::CopyResult()
{
    Output(false);
}

void TmWin_Helix::PrintResult()
{
    Output(true);
}

// Asks for colour or black and white and returns on cancel. It then redraws in that mode and puts
// the flag back to true at once, so every later Exec draws in colour. After giving the picked
// picture it runs Exec again, so the screen shows colour pictures again.
void TmWin_Helix::Output(bool bPrint)
{
    bool colored = true;
    if (!TmWin_OptPrintCopy::AskForPicture(this, colored))
        return;
    OutputInColor = colored;
    btnExecClick();
    OutputInColor = true;
    // A run that drew nothing (no residues, bad options) has shown why and leaves nothing to give.
    if (!FDrawn)
        return;
    TmWin_OptPrintCopy::GivePicture(FNetChoice->isChecked() ? FNetImage : FWheelImage, bPrint);
    btnExecClick();
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::helix {

// Creates the helix window as the generic function child that the shell hosts.
Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_Helix(parent);
}

} // namespace Quillon::Functions::helix
