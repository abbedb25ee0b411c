/*
 * Builds two option dialogs for charts. TmWin_OptGraphics starts its combo boxes from the
 * printer-target TmGraphicOption: three font rows and four size rows. Apply then writes the chosen
 * values into the tblOpt rows of the AEDB database, row by row. TmWin_OptPrintCopy lets the user
 * pick picture or table, and colour or not. Its static helpers show the dialog with only the
 * picture choice, and then either copy the image to the clipboard or print it.
 */
#include "Win_OptGraphics.h"

#include "Definition.h"
#include "FormHelper.h"
#include "MessageBox.h"
#include "UiServices.h"
#include "data/AEDB.h"
#include "paint/GraphicOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Quillon::Presentation {

namespace {

// Option row names in the same order as FFontName and FFontSize. Apply maps loop index i (0 to 2)
// onto these.
const char* const fontRows[3] = { "FontXAxis", "FontYAxis", "FontGraph" };
// Option row names in the same order as FSize and the sizes array in the constructor. Apply maps
// index i - 3 onto these.
const char* const sizeRows[4] = { "LineXAxisWidth", "LineYAxisWidth", "LineGraphWidth", "MarkerSize" };

// Builds a combo box of numbers with the current value selected. If the current value is not in
// the list, it is appended and selected, so the stored setting is never lost. Example: a point
// size of 13 against the font list gives the items 4…18 followed by 13.
QComboBox* numberBox(QWidget* parent, const QList<int>& values, int current)
{
    auto* box = new QComboBox(parent);
    for (const int value : values)
        box->addItem(QString::number(value));
    const int index = box->findText(QString::number(current));
    if (index >= 0)
        box->setCurrentIndex(index);
    else {
        box->addItem(QString::number(current));
        box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// Returns the inclusive range from, from+step, … up to to. Example: range(2, 36, 2) gives 2, 4, …,
// 36 (18 values). If from > to, the list is empty.
QList<int> range(int from, int to, int step = 1)
{
    QList<int> values;
    for (int v = from; v <= to; v += step)
        values.append(v);
    return values;
}

} // namespace

TmWin_OptGraphics::TmWin_OptGraphics(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TmWin_OptGraphics"));
    setWindowTitle(QStringLiteral("Graphic Options"));
    // The dialog shows and edits only the printer values; screen values are never loaded here.
    const TmGraphicOption printer(TmGraphicOption::TmTarget::Printer, 1.0);
    const QFont* fonts[3] = { &printer.FontXAxis, &printer.FontYAxis, &printer.FontGraph };
    const int sizes[4] = { printer.LineXAxisWidth, printer.LineYAxisWidth, printer.LineGraphWidth, printer.MarkerSize };

    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);

    auto* fontBox = new QGroupBox(QStringLiteral("Font"), this);
    fontBox->setObjectName(QStringLiteral("grpFont"));
    auto* fontGrid = new QGridLayout(fontBox);
    const char* const fontCaptions[3] = { "X Axis", "Y Axis", "Label" };
    for (int i = 0; i < 3; ++i) {
        fontGrid->addWidget(new QLabel(QLatin1String(fontCaptions[i]), fontBox), i, 0);
        FFontName[i] = new QComboBox(fontBox);
        FFontName[i]->setObjectName(QStringLiteral("cboFontName%1").arg(i));
        QStringList names = families;
        // If the printer font's family is not installed, it is added and the list re-sorted.
        // Without this, setCurrentText could not select it on this non-editable combo.
        if (!names.contains(fonts[i]->family())) {
            names.append(fonts[i]->family());
            names.sort(Qt::CaseInsensitive);
        }
        FFontName[i]->addItems(names);
        FFontName[i]->setCurrentText(fonts[i]->family());
        fontGrid->addWidget(FFontName[i], i, 1);
        FFontSize[i] = numberBox(fontBox, { 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18 }, fonts[i]->pointSize());
        FFontSize[i]->setObjectName(QStringLiteral("cboFontSize%1").arg(i));
        fontGrid->addWidget(FFontSize[i], i, 2);
    }

    auto* sizeBox = new QGroupBox(QStringLiteral("Size"), this);
    sizeBox->setObjectName(QStringLiteral("grpSize"));
    auto* sizeGrid = new QGridLayout(sizeBox);
    const char* const sizeCaptions[4] = { "X Axis", "Y Axis", "Graph", "Dot" };
    for (int i = 0; i < 4; ++i) {
        sizeGrid->addWidget(new QLabel(QLatin1String(sizeCaptions[i]), sizeBox), i, 0);
        // The dot size (index 3) offers even values from 2 to 36; the three line widths offer 1 to
        // 10.
        FSize[i] = numberBox(sizeBox, i == 3 ? range(2, 36, 2) : range(1, 10), sizes[i]);
        FSize[i]->setObjectName(QStringLiteral("cboSize%1").arg(i));
        sizeGrid->addWidget(FSize[i], i, 1);
    }

    auto* apply = new QPushButton(QStringLiteral("   Apply"), this);
    apply->setObjectName(QStringLiteral("btnApply"));
    connect(apply, &QPushButton::clicked, this, &TmWin_OptGraphics::Apply);
    QHBoxLayout* buttons = LmFormHelper::CentredButtonRow({ apply, LmFormHelper::CancelButton(this) });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fontBox);
    layout->addWidget(sizeBox);
    layout->addLayout(buttons);
}

void TmWin_OptGraphics::Apply()
{
    Database::TmAEDB& db = Database::AEDB();
    Database::TmMemoryData& table = db.tblOpt;
    try {
        // Indices 0 to 2 are the font rows, whose name and size come from FFontName and FFontSize.
        // Indices 3 to 6 are the size rows, whose size comes from FSize[i - 3] and whose name is a
        // single space.
        for (int i = 0; i < 7; ++i) {
            const bool font = i < 3;
            const QString paraName = QLatin1String(font ? fontRows[i] : sizeRows[i - 3]);
            const QString prnName = font ? FFontName[i]->currentText() : QStringLiteral(" ");
            const QString prnSize = (font ? FFontSize[i] : FSize[i - 3])->currentText().trimmed();
            int row = table.Locate(paraName);
            if (row < 0) {
                // A new row has no screen values of its own: it starts with the printer's.
                row = table.AppendRow();
                table.SetText(row, table.FieldIndex(QStringLiteral("ParaName")), paraName);
                table.SetText(row, table.FieldIndex(QStringLiteral("ScrName")), prnName);
                table.SetText(row, table.FieldIndex(QStringLiteral("ScrSize")), prnSize);
            }
            table.SetText(row, table.FieldIndex(QStringLiteral("PrnName")), prnName);
            table.SetText(row, table.FieldIndex(QStringLiteral("PrnSize")), prnSize);
            table.CheckRequired(row);
            table.SetChangeMark(1);
            // Each row is posted as soon as it is written. If a later row throws, the rows before
            // it have already gone through PostModifiedTable.
            db.PostModifiedTable();
        }
    } catch (const Corvane::Exception& e) {
        // On failure the message is shown and accept is skipped, so the dialog stays open.
        Corvane::MessageBox::Error(e.Message());
        return;
    }
    accept();
}

TmWin_OptPrintCopy::TmWin_OptPrintCopy(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TmWin_OptPrintCopy"));
    setWindowTitle(QStringLiteral("Print/Copy Option"));
    auto* item = new QGroupBox(QStringLiteral("Item"), this);
    item->setObjectName(QStringLiteral("grpItem"));
    FSpectra = new QRadioButton(QStringLiteral("Spectra"), item);
    FSpectra->setObjectName(QStringLiteral("rbSpectra"));
    FSpectra->setChecked(true);
    FTable = new QRadioButton(QStringLiteral("Table"), item);
    FTable->setObjectName(QStringLiteral("rbTable"));
    FColored = new QCheckBox(QStringLiteral("Colored"), item);
    FColored->setObjectName(QStringLiteral("chkColored"));
    FColored->setChecked(true);
    auto* itemLayout = new QVBoxLayout(item);
    itemLayout->addWidget(FSpectra);
    itemLayout->addWidget(FTable);
    itemLayout->addWidget(FColored);
    // A picture may be printed in colour; a table never is.
    const auto follow = [this] { FColored->setChecked(FSpectra->isChecked()); };
    connect(FSpectra, &QRadioButton::clicked, this, follow);
    connect(FTable, &QRadioButton::clicked, this, follow);
    connect(item, &QGroupBox::clicked, this, follow);

    auto* ok = new QPushButton(QStringLiteral("   OK    "), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QHBoxLayout* buttons = LmFormHelper::CentredButtonRow({ ok, LmFormHelper::CancelButton(this) });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(item);
    layout->addLayout(buttons);
}

bool TmWin_OptPrintCopy::IsSpectra() const
{
    return FSpectra->isChecked();
}

bool TmWin_OptPrintCopy::IsColored() const
{
    return FColored->isChecked();
}

bool TmWin_OptPrintCopy::AskForPicture(QWidget* parent, bool& bColored)
{
    TmWin_OptPrintCopy dialog(parent);
    // With Table disabled, Spectra stays checked, so only the colour choice matters to the caller.
    dialog.FTable->setEnabled(false);
    // On cancel, false is returned and bColored is left as the caller passed it.
    if (UiServices::Get().ExecDialog(dialog) != QDialog::Accepted)
        return false;
    bColored = dialog.IsColored();
    return true;
}

void TmWin_OptPrintCopy::GivePicture(const QImage& picture, bool bPrint)
{
    // A false bPrint copies to the clipboard and never reaches the printer.
    if (!bPrint) {
        LmFormHelper::CopyImageToClipboard(picture);
        return;
    }
    // A screen that reports no density prints at the usual 96 pixels per inch.
    const double ppi = UiServices::Get().ScreenPixelsPerInch();
    LmFormHelper::PrintImage(picture, UiServices::Printer(), ppi > 0 ? ppi : 96.0);
}

} // namespace Quillon::Presentation
