/*
 * Unit tests of the helix logic. TmHelixData::CollectInput picks a from/to stretch out of a
 * residue list. TmHelixProcessor turns that stretch into TmHelixPicture geometry for a wheel or a
 * net, measuring text through the TmHelixStyle it is given, and HelixPictureSvg renders such a
 * picture. fixedStyle makes all text sizes predictable, so that expected pixel positions can be
 * worked out by hand.
 */
#include "functions/helix/Proc_Helix.h"
#include "support/TestSupport.h"

#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Quillon::Logic;

namespace {

/** Text sizes of a fixed-pitch font: 6 pixels a character, 10 high. */
TmHelixStyle fixedStyle()
{
    TmHelixStyle style;
    // Pen 1 and marker 4; the worked numbers below rely on these values together with 6 pixels per
    // character and a text height of 10.
    style.PenWidth = 1;
    style.MarkerSize = 4;
    style.TextWidth = [](const QString& text) { return static_cast<int>(text.size()) * 6; };
    style.TextHeight = 10;
    return style;
}

/** A collector of a stretch of the residues that has no input error. */
std::unique_ptr<TmHelixData> stretch(const QStringList& residues, const QString& from = {}, const QString& to = {})
{
    // The second argument is false in every call here. A failure is non-fatal and prints the
    // collected error text, and the data is returned even then.
    auto data = std::make_unique<TmHelixData>();
    EXPECT_TRUE(data->CollectInput({ { residues, from, to } }, false))
        << data->ValidationErrorList.ErrorText().toStdString();
    return data;
}

// Names R1..Rcount, so a residue's position can be read off its name.
QStringList residues(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("R%1").arg(i + 1);
    return list;
}

} // namespace

TEST(ProcHelixTest, FromAndToAreCorrectedAndSwapped)
{
    struct Case
    {
        const char* From;
        const char* To;
        int Start;
        int End;
    };
    const Case cases[] = {
        { "", "", 1, 20 }, // blank: the whole sequence
        { "10", "3", 3, 10 }, // swapped
        { "0", "25", 1, 20 }, // out of range on either side
        { "21", "-4", 1, 20 }, { "20", "", 20, 20 }, // the last residue alone
        { " 5 ", " 7 ", 5, 7 }, // blanks around a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " / " + c.To);
        const auto data = stretch(residues(20), QString::fromLatin1(c.From), QString::fromLatin1(c.To));
        EXPECT_EQ(data->AvgStart, c.Start);
        EXPECT_EQ(data->AvgEnd, c.End);
        // lstName holds only the chosen stretch, from AvgStart to AvgEnd inclusive.
        EXPECT_EQ(data->lstName.size(), c.End - c.Start + 1);
        EXPECT_EQ(data->lstName.first(), QStringLiteral("R%1").arg(c.Start));
        EXPECT_EQ(data->lstName.last(), QStringLiteral("R%1").arg(c.End));
    }
}

TEST(ProcHelixTest, NonIntegerFromAndToAreInputErrors)
{
    TmHelixData data;
    // Both fields are checked, so both errors appear under one "Section: Options" heading, each on
    // a CRLF line, followed by a blank line.
    EXPECT_FALSE(data.CollectInput({ { residues(5), QStringLiteral("abc"), QStringLiteral("2.5") } }, false));
    EXPECT_EQ(data.ValidationErrorList.ErrorText(),
        QStringLiteral("Section: Options\r\nFrom: \"abc\" Is Not Integer.\r\nTo: \"2.5\" Is Not Integer.\r\n\r\n"));
    // Reset empties the error list and the collected names.
    data.Reset();
    EXPECT_TRUE(data.ValidationErrorList.IsEmpty());
    EXPECT_TRUE(data.lstName.isEmpty());
}

TEST(ProcHelixTest, ResiduesStandAHundredDegreesApart)
{
    // The angle is 10 + (n − 1)·100 and is not reduced modulo 360, which is why residue 5 gives
    // 410.
    EXPECT_EQ(TmHelixProcessor::ResidueDegrees(1), 10);
    EXPECT_EQ(TmHelixProcessor::ResidueDegrees(2), 110);
    EXPECT_EQ(TmHelixProcessor::ResidueDegrees(5), 410);
    // Far along a long protein the angle stays exact.
    EXPECT_EQ(TmHelixProcessor::ResidueDegrees(100000) % 360, (10 + 99999LL * 100) % 360);

    const auto data = stretch(residues(5));
    // Wheel takes the mark mode, the style, and the picture's width and height.
    const TmHelixPicture wheel = TmHelixProcessor(*data).Wheel(TnHelixMark::hmNone, fixedStyle(), 300, 300);
    ASSERT_EQ(wheel.Spots.size(), 5);
    EXPECT_EQ(wheel.Spots[4].AngleDegrees, 50);
    // Centre 300 div 2 + 1; dot radius 85 + 4 - (4 div 2 + 1 + 1).
    EXPECT_EQ(wheel.DotRadius, 4);
    EXPECT_EQ(wheel.Spots[0].Dot, QPoint(151 + 84, 151 + 15)); // 85 cos 10°, 85 sin 10° rounded
    EXPECT_EQ(wheel.Spots[1].Dot, QPoint(151 - 29, 151 + 80)); // 110°, y downwards
    EXPECT_EQ(wheel.Spots[4].Dot, QPoint(151 + 55, 151 + 65)); // 410° = 50°
    // Consecutive dots are joined, so 5 spots give 4 lines, the first from spot 0 to spot 1.
    EXPECT_EQ(wheel.Lines.size(), 4);
    EXPECT_EQ(wheel.Lines[0], QLine(wheel.Spots[0].Dot, wheel.Spots[1].Dot));
}

TEST(ProcHelixTest, TheWheelShowsTheFirstEighteenOfTheStretch)
{
    // The stretch 3..30 has 28 residues; the wheel keeps the first 18 of them, positions 3..20,
    // joined by 17 lines.
    const auto data = stretch(residues(40), QStringLiteral("3"), QStringLiteral("30"));
    const TmHelixPicture wheel = TmHelixProcessor(*data).Wheel(TnHelixMark::hmNumber, fixedStyle(), 300, 300);
    ASSERT_EQ(wheel.Spots.size(), 18);
    EXPECT_EQ(wheel.Lines.size(), 17);
    EXPECT_EQ(wheel.Spots.first().Label, QStringLiteral("3"));
    EXPECT_EQ(wheel.Spots.last().Label, QStringLiteral("20"));
    EXPECT_EQ(wheel.Spots.first().AngleDegrees, 210); // residue 3
    // All dots on one circle about the centre.
    for (const TmHelixSpot& spot : wheel.Spots)
        EXPECT_NEAR(std::hypot(spot.Dot.x() - 151, spot.Dot.y() - 151), 85.0, 0.8) << spot.Position;
}

TEST(ProcHelixTest, LabelsFollowTheMarkMode)
{
    const auto data = stretch({ "Ala", "Gly", "D-Leu" }, QStringLiteral("2"));
    const TmHelixProcessor processor(*data);
    // Label takes an index into the stretch, while hmNumber prints the position in the whole
    // sequence: with from = 2, index 1 is residue 3.
    EXPECT_EQ(processor.Label(0, TnHelixMark::hmName), QStringLiteral("Gly"));
    EXPECT_EQ(processor.Label(1, TnHelixMark::hmNumber), QStringLiteral("3"));
    EXPECT_EQ(processor.Label(1, TnHelixMark::hmBoth), QStringLiteral("3:D-Leu"));
    EXPECT_EQ(processor.Label(0, TnHelixMark::hmNone), QString());

    const TmHelixPicture wheel = processor.Wheel(TnHelixMark::hmNone, fixedStyle(), 300, 300);
    // With no marks every label has zero width.
    for (const TmHelixSpot& spot : wheel.Spots)
        EXPECT_EQ(spot.LabelWidth, 0);
    for (TnHelixMark mark : { TnHelixMark::hmNone, TnHelixMark::hmName, TnHelixMark::hmNumber, TnHelixMark::hmBoth })
        EXPECT_EQ(HelixMarkFromText(HelixMarkText(mark)), mark);
    EXPECT_EQ(HelixMarkText(TnHelixMark::hmNone), QStringLiteral("(None)"));
    // The mark texts round-trip, but the lower-case word "name" is not one of them.
    EXPECT_FALSE(HelixMarkFromText(QStringLiteral("name")).has_value());
}

TEST(ProcHelixTest, LabelsSitOutsideTheirDotsByTheLabelAllowance)
{
    // "Ala" is 18 wide: allowance Round(√2 × 9) = 13, label radius 13 + 1 + 85 + 4 + 5 - 4 = 104.
    const auto data = stretch({ "Ala", "Ala" });
    const TmHelixPicture wheel = TmHelixProcessor(*data).Wheel(TnHelixMark::hmName, fixedStyle(), 300, 300);
    // At 10° the radius 104 gives 104·cos 10° ≈ 102.4 → 102 and 104·sin 10° ≈ 18.1 → 18.
    EXPECT_EQ(wheel.Spots[0].LabelCentre, QPoint(151 + 102, 151 + 18));

    // The allowance comes from the last name; a longer name earlier in the row must not cover its dot.
    const auto mixed = stretch({ "D-Leu", "A", "D-Leu", "A", "A", "D-Leu", "A", "A", "A", "G" });
    for (TnHelixMark mark : { TnHelixMark::hmName, TnHelixMark::hmBoth }) {
        const TmHelixPicture picture = TmHelixProcessor(*mixed).Wheel(mark, fixedStyle(), 300, 300);
        for (const TmHelixSpot& spot : picture.Spots) {
            // Label box from its centre and size, dot box as the square around it; the two must
            // not overlap for any spot.
            const QRect label(spot.LabelCentre.x() - spot.LabelWidth / 2, spot.LabelCentre.y() - spot.LabelHeight / 2,
                spot.LabelWidth, spot.LabelHeight);
            const QRect dot(spot.Dot.x() - picture.DotRadius, spot.Dot.y() - picture.DotRadius, 2 * picture.DotRadius,
                2 * picture.DotRadius);
            EXPECT_FALSE(label.intersects(dot)) << spot.Label.toStdString();
        }
    }
}

TEST(ProcHelixTest, LabelsStayInsideThePicture)
{
    // 18 long names at 200 px are meant to push labels toward the edges; the left, right and top
    // edges are checked.
    QStringList names(18, QStringLiteral("Lys(Boc)"));
    const auto data = stretch(names);
    for (TnHelixMark mark : { TnHelixMark::hmName, TnHelixMark::hmBoth }) {
        const TmHelixProcessor processor(*data);
        for (const TmHelixPicture& picture :
            { processor.Wheel(mark, fixedStyle(), 200, 200), processor.Net(mark, fixedStyle(), 200, 300) })
            for (const TmHelixSpot& spot : picture.Spots) {
                EXPECT_GE(spot.LabelCentre.x() - spot.LabelWidth / 2, 0);
                EXPECT_LE(spot.LabelCentre.x() + spot.LabelWidth / 2, picture.Width);
                EXPECT_GE(spot.LabelCentre.y() - spot.LabelHeight / 2, 0);
            }
    }
}

TEST(ProcHelixTest, MoreThanFiftyOneResiduesAreMarkedByNumber)
{
    // Up to 51 residues the requested mark is kept; from 52 on, every mode, hmNone included,
    // becomes hmNumber.
    const auto fiftyOne = stretch(residues(60), QStringLiteral("1"), QStringLiteral("51"));
    EXPECT_EQ(TmHelixProcessor(*fiftyOne).EffectiveMark(TnHelixMark::hmName), TnHelixMark::hmName);
    const auto fiftyTwo = stretch(residues(60), QStringLiteral("1"), QStringLiteral("52"));
    EXPECT_EQ(TmHelixProcessor(*fiftyTwo).EffectiveMark(TnHelixMark::hmName), TnHelixMark::hmNumber);
    EXPECT_EQ(TmHelixProcessor(*fiftyTwo).EffectiveMark(TnHelixMark::hmNone), TnHelixMark::hmNumber);
}

TEST(ProcHelixTest, NetRowsRestartAsTheAnglePassesAFullTurn)
{
    // Row height: text 10 + 2 × pen 1 + 2 × dot radius 4 + 2 × spike 5 = 30.
    const TmHelixStyle style = fixedStyle();
    constexpr int rowHeight = 30;
    const auto rowsOf = [&](const TmHelixPicture& net) {
        // The base line of a dot's row: the dot lies θ/360 of a row above it.
        QList<int> rows;
        // The first row's base line: 300 minus dot radius 4, pen 1 and spike 5 gives 290.
        const int firstBase = net.Height - 4 - 1 - 5;
        for (const TmHelixSpot& spot : net.Spots) {
            // A dot sits θ/360 of a row above its base, so adding that back and dividing the
            // distance from the first base by 30 gives the row index.
            const int base = spot.Dot.y() + static_cast<int>(std::lround(rowHeight * spot.AngleDegrees / 360.0));
            rows << static_cast<int>(std::lround(static_cast<double>(firstBase - base) / rowHeight));
            // x runs across 260 pixels from a margin of 20, so 0° lies at x = 20 and 360° at x =
            // 280.
            EXPECT_EQ(spot.Dot.x(), 20 + static_cast<int>(std::lround(260 * spot.AngleDegrees / 360.0)))
                << spot.Position;
        }
        return rows;
    };

    const auto fromOne = stretch(residues(14));
    const TmHelixPicture net = TmHelixProcessor(*fromOne).Net(TnHelixMark::hmName, style, 300, 300);
    // 10 110 210 310 | 50 150 250 350 | 90 190 290 | 30 130 230: three or four residues a row.
    EXPECT_EQ(rowsOf(net), (QList<int> { 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3 }));
    ASSERT_EQ(net.Lines.size(), 4);
    // Each row line climbs one row height, 30, from x = 20 to x = 280; one line is drawn per row.
    EXPECT_EQ(net.Lines[0], QLine(20, 290, 280, 260));
    EXPECT_EQ(net.Lines[1], QLine(20, 260, 280, 230));
    // A label stands centred above its dot, its bottom a spike above the dot's top.
    const TmHelixSpot& first = net.Spots[0];
    // Label centre = dot y − dot radius 4 − spike 5 − half the text height 5, directly above the
    // dot.
    EXPECT_EQ(first.LabelCentre, QPoint(first.Dot.x() + 0, first.Dot.y() - 4 - 5 - 5));

    // From residue 5 the net starts at 410° less a full turn.
    const auto fromFive = stretch(residues(14), QStringLiteral("5"));
    const TmHelixPicture shifted = TmHelixProcessor(*fromFive).Net(TnHelixMark::hmName, style, 300, 300);
    EXPECT_EQ(shifted.Spots[0].AngleDegrees, 50);
    // The stretch 5..14 has 10 residues, starting at 410 − 360 = 50°.
    EXPECT_EQ(rowsOf(shifted), (QList<int> { 0, 0, 0, 0, 1, 1, 1, 2, 2, 2 }));
}

TEST(ProcHelixTest, TheNetStopsAtTheTopOfThePicture)
{
    // Each row is 30 high; a row is drawn only while its labels fit above it.
    const auto data = stretch(residues(200));
    const TmHelixProcessor processor(*data);
    const TmHelixPicture net = processor.Net(TnHelixMark::hmName, fixedStyle(), 300, 300);
    // 200 residues need about 60 rows of 30, far more than 300 pixels hold, so the net stops
    // early.
    EXPECT_LT(net.Spots.size(), 200);
    for (const TmHelixSpot& spot : net.Spots)
        EXPECT_GE(spot.LabelCentre.y() - spot.LabelHeight / 2, 0) << spot.Position;
    // Without labels the rows may climb closer to the top.
    EXPECT_GE(processor.Net(TnHelixMark::hmNone, fixedStyle(), 300, 300).Spots.size(), net.Spots.size());
    // A picture without room for a second row still shows the first.
    EXPECT_FALSE(processor.Net(TnHelixMark::hmName, fixedStyle(), 300, 40).Spots.isEmpty());
}

TEST(ProcHelixTest, SvgCarriesTheLinesDotsAndEscapedLabels)
{
    // The middle name contains <, & and >, which must arrive escaped in the SVG text.
    const auto data = stretch({ "Ala", "<X&>", "Gly" });
    const TmHelixPicture wheel = TmHelixProcessor(*data).Wheel(TnHelixMark::hmName, fixedStyle(), 300, 300);
    const QString colour = HelixPictureSvg(wheel, true, QStringLiteral("Sans"), 8);
    // Three residues give three dots and two joining lines.
    EXPECT_EQ(colour.count(QStringLiteral("<circle ")), 3);
    EXPECT_EQ(colour.count(QStringLiteral("<line ")), 2);
    EXPECT_TRUE(colour.contains(QStringLiteral("stroke=\"aqua\"")));
    EXPECT_TRUE(colour.contains(QStringLiteral("fill=\"lime\"")));
    EXPECT_TRUE(colour.contains(QStringLiteral(">&lt;X&amp;&gt;</text>")));
    EXPECT_TRUE(colour.contains(QStringLiteral("width=\"300\" height=\"300\"")));
    // In black and white neither the aqua lines nor the lime dots appear.
    const QString black = HelixPictureSvg(wheel, false, QStringLiteral("Sans"), 8);
    EXPECT_FALSE(black.contains(QStringLiteral("aqua")));
    EXPECT_FALSE(black.contains(QStringLiteral("lime")));
}

// Sequence parsing runs under DataFolderFixture instead of a plain TEST.
class ProcHelixSequenceTest : public Quillon::Test::DataFolderFixture
{
};

TEST_F(ProcHelixSequenceTest, SequencesGiveTheirResiduesWithoutTheEndGroup)
{
    struct Case
    {
        const char* Seq;
        QStringList Residues;
    };
    // H- and -OH are dropped as end groups while Ac is kept as a residue, NH2 is dropped, and
    // (Ala)3 expands to three Ala.
    const Case cases[] = {
        { "H-Ala-D-Leu-Gly-OH", { "Ala", "D-Leu", "Gly" } },
        { "AGK", { "A", "G", "K" } },
        { "Ac-Ala-Gly-NH2", { "Ac", "Ala", "Gly" } },
        { "H-(Ala)3-Gly-OH", { "Ala", "Ala", "Ala", "Gly" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seq);
        EXPECT_EQ(TmHelixData::ResiduesOfSequence(QString::fromLatin1(c.Seq)), c.Residues);
    }
    // An unbalanced parenthesis makes the parse throw; the CLI turns this into its "Unbalanced"
    // error.
    EXPECT_THROW((void)TmHelixData::ResiduesOfSequence(QStringLiteral("Ala)-(Gly")), std::exception);
}
