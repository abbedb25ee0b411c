/*
 * Checks monoisotopic masses from TmMonoMasses::Sequence against masses summed from an independent
 * table of element masses. It also checks that the Molecular Weight function's collector path
 * agrees with them to 1e-9. Further checks cover IonMZ charge arithmetic, picking the most
 * abundant isotope from an isotope-list string, and the error texts for unknown residues, missing
 * formulas and missing isotope lists. The fixture supplies the loaded database FDB, and SetColumn
 * edits its tables in place to provoke those errors.
 */
#include "data/AEDB.h"
#include "functions/mw/Proc_MW.h"
#include "notation/MonoMass.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quillon::Logic;

namespace {

// Standard monoisotopic masses of the most abundant isotopes, independent of the program's table.
double formulaMass(const std::map<char, int>& atoms)
{
    // std::map::at throws for any symbol not listed, so formulas given to this helper may use only
    // C, H, N, O and S.
    const std::map<char, double> standard = { { 'C', 12.0 }, { 'H', 1.00782503207 }, { 'N', 14.0030740048 },
        { 'O', 15.99491461956 }, { 'S', 31.97207100 } };
    double mass = 0.0;
    // Sums count times mass over the atoms; for H2O that is 2 × 1.00782503207 + 15.99491461956 =
    // 18.0105646837.
    for (const auto& [symbol, count] : atoms)
        mass += count * standard.at(symbol);
    return mass;
}

class MonoMassTest : public Quillon::Test::DataFolderFixture
{
protected:
    // The mass as the Molecular Weight function gives it, through its collector's rows.
    double CollectedMass(const QString& seq)
    {
        TmMWData data(*FDB);
        // EXPECT rather than ASSERT, so on failure the helper still returns (then 0.0) and the
        // comparison in the caller fails too.
        EXPECT_TRUE(data.CollectInput(TmMWInput::FromSequence(seq), false)) << seq.toStdString();
        double mass = 0.0;
        QString error;
        EXPECT_TRUE(TmMWProcessor().GetMonoMW(data, mass, error)) << error.toStdString();
        return mass;
    }

    void SetColumn(
        Quillon::Database::TmMemoryData& table, const QString& key, const QString& column, const QString& text)
    {
        // A fatal ASSERT in a void helper returns only from the helper, so a missing key stops the
        // edit but not the test.
        const int row = table.FindKey(key);
        ASSERT_GE(row, 0);
        table.SetText(row, table.FindField(column), text);
    }
};

} // namespace

TEST_F(MonoMassTest, PeptidesAndTheirChargesMatchTheStandardMasses)
{
    struct Case
    {
        const char* Name;
        const char* Seq;
        std::map<char, int> Formula;
    };
    // The two oxytocin cases differ only by two hydrogens (H68 against H66), so the square
    // brackets must make the calculation take away two H.
    const Case cases[] = {
        { "angiotensin II", "DRVYIHPF", { { 'C', 50 }, { 'H', 71 }, { 'N', 13 }, { 'O', 12 } } },
        { "bradykinin", "RPPGFSPFR", { { 'C', 50 }, { 'H', 73 }, { 'N', 15 }, { 'O', 11 } } },
        { "Leu-enkephalin", "H-Tyr-Gly-Gly-Phe-Leu-OH", { { 'C', 28 }, { 'H', 37 }, { 'N', 5 }, { 'O', 7 } } },
        { "oxytocin, linear", "H-Cys-Tyr-Ile-Gln-Asn-Cys-Pro-Leu-Gly-NH2",
            { { 'C', 43 }, { 'H', 68 }, { 'N', 12 }, { 'O', 12 }, { 'S', 2 } } },
        { "oxytocin, disulfide bridge", "H-[Cys-Tyr-Ile-Gln-Asn-Cys]-Pro-Leu-Gly-NH2",
            { { 'C', 43 }, { 'H', 66 }, { 'N', 12 }, { 'O', 12 }, { 'S', 2 } } },
        { "substance P amide", "H-Arg-Pro-Lys-Pro-Gln-Gln-Phe-Phe-Gly-Leu-Met-NH2",
            { { 'C', 63 }, { 'H', 98 }, { 'N', 18 }, { 'O', 13 }, { 'S', 1 } } },
        { "Boc-Lys(Z)-OH", "Boc-Lys(Z)-OH", { { 'C', 19 }, { 'H', 28 }, { 'N', 2 }, { 'O', 6 } } },
    };
    const TmMonoMasses mono(*FDB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const double expected = formulaMass(c.Formula);
        double mass = 0.0;
        QString error;
        ASSERT_TRUE(mono.Sequence(QString::fromLatin1(c.Seq), mass, error)) << error.toStdString();
        // Worked for angiotensin II, C50H71N13O12: 600 + 71.5555773 + 182.0399621 + 191.9389754 =
        // 1045.5345148.
        EXPECT_NEAR(mass, expected, 0.001);
        EXPECT_NEAR(CollectedMass(QString::fromLatin1(c.Seq)), mass, 1e-9);
        // m/z is (M + z × proton)/z, so angiotensin II at z = 2 gives (1045.5345 + 2.0146)/2 ≈
        // 523.7745.
        for (int z = 1; z <= 3; ++z)
            EXPECT_NEAR(IonMZ(mass, z, false, ProtonMass), (expected + z * 1.007276467) / z, 0.001) << "z " << z;
    }
}

TEST(IonMZ, ChargesAddOrRemoveProtonsAndSkipTheCarriedOnes)
{
    // Argument order as used here: neutral mass, charge, whether protons are removed, the particle
    // mass to add or remove, and optionally the charges already carried.
    const double m = 1000.0;
    EXPECT_DOUBLE_EQ(IonMZ(m, 1, false, ProtonMass), 1001.007276467);
    // Negative mode removes protons: (1000 − 2.014552934)/2 = 498.992723533.
    EXPECT_DOUBLE_EQ(IonMZ(m, 2, true, ProtonMass), (1000.0 - 2 * 1.007276467) / 2);
    EXPECT_DOUBLE_EQ(IonMZ(m, 2, false, ProtonMW), (1000.0 + 2 * 1.00794) / 2);
    // An ion with one charge on it gains one more proton at charge 2, none at charge 1.
    EXPECT_DOUBLE_EQ(IonMZ(m, 1, false, ProtonMass, 1), 1000.0);
    // With one charge carried, only z − 1 = 1 proton is added: (1000 + 1.007276467)/2 =
    // 500.503638.
    EXPECT_DOUBLE_EQ(IonMZ(m, 2, false, ProtonMass, 1), (1000.0 + 1.007276467) / 2);
}

TEST(IsotopeList, MostAbundantIsotopeIsTheFirstOfTheLargestShare)
{
    // Entries read "[label]mass:percent;". On a tie of 60% the first entry, 2.5, wins, and an
    // empty list yields no value.
    EXPECT_EQ(MostAbundantIsotopeMass(QStringLiteral("[C12]12.0000:98.89%; [C13]13.00335:1.11%;")), 12.0);
    EXPECT_EQ(MostAbundantIsotopeMass(QStringLiteral("[X1]1.5:10%; [X2]2.5:60%; [X3]3.5:60%;")), 2.5);
    EXPECT_FALSE(MostAbundantIsotopeMass(QString()).has_value());
}

TEST_F(MonoMassTest, MissingFormulasAndIsotopeListsAreNamed)
{
    const TmMonoMasses mono(*FDB);
    double mass = 0.0;
    QString error;
    EXPECT_FALSE(mono.Sequence(QStringLiteral("H-Ala-Xyz-OH"), mass, error));
    EXPECT_EQ(error, QStringLiteral("Residue : 'Xyz' is not in Amino Acid or Fragment database."));

    // Blanking Gly's formula makes any sequence with Gly fail, and the message names the residue
    // and the table.
    SetColumn(FDB->tblAmino, QStringLiteral("Gly"), QStringLiteral("Formula"), QString());
    EXPECT_FALSE(mono.Sequence(QStringLiteral("H-Ala-Gly-OH"), mass, error));
    EXPECT_EQ(error, QStringLiteral("No formula has been provided for residue : 'Gly' in Amino Acid database."));

    // Met is the residue here that holds sulfur, so only sequences with it fail; the message puts
    // the residue first, then the element.
    SetColumn(FDB->tblElement, QStringLiteral("S"), QStringLiteral("Isotope"), QString());
    EXPECT_FALSE(mono.Sequence(QStringLiteral("H-Ala-Met-OH"), mass, error));
    EXPECT_EQ(error,
        QStringLiteral("'Met': Element 'S' has no isotope list in Element database: it has no monoisotopic mass."));
    // Ala holds no S and Gly is not used, so the edited tables still give a mass.
    EXPECT_TRUE(mono.Sequence(QStringLiteral("H-Ala-Ala-OH"), mass, error)) << error.toStdString();
}
