/*
 * Computes monoisotopic masses from the amino acid, fragment and element tables. An element's mass
 * is that of its most abundant isotope; a formula sums its element masses; a token takes the
 * formula of its residue or fragment row; a sequence sums its tokens, then subtracts water and
 * hydrogen for its bonds. TmMonoMasses caches each result and its error text by name, and every
 * public method first calls Refresh, which empties the caches when a table revision has changed.
 * The calls chain down as Sequence, Token, TokenEntry, Formula, ElementEntry, so an error found at
 * any level comes back up with its text.
 */
#include "MonoMass.h"

#include "EntityList.h"
#include "base/SeqTrans_Def.h"
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <algorithm>
#include <iterator>

namespace Quillon::Logic {

namespace {

QString quoted(const QString& s)
{
    return QStringLiteral("'") + s + QStringLiteral("'");
}

// Many distinct names (a file of typing errors) must not grow a cache without bound.
constexpr qsizetype maxCached = 4096;

} // namespace

std::vector<TmIsotopeEntry> ParseIsotopeList(const QString& sIsotopes)
{
    std::vector<TmIsotopeEntry> entries;
    // Worked: "[12C] 12.0 : 98.9% [13C] 13.003 : 1.1%" gives the labels "[12C]" and "[13C]"
    // (brackets kept), the masses 12.0 and 13.003, and the percents 98.9 and 1.1.
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = sIsotopes.indexOf(u'[', from);
        const qsizetype close = open < 0 ? -1 : sIsotopes.indexOf(u']', open);
        const qsizetype colon = close < 0 ? -1 : sIsotopes.indexOf(u':', close);
        const qsizetype percent = colon < 0 ? -1 : sIsotopes.indexOf(u'%', colon);
        // Parsing stops at the first entry that lacks any of its four marks; a number that does
        // not parse reads as 0.
        if (percent < 0)
            break;
        entries.push_back(
            { sIsotopes.mid(open, close - open + 1), sIsotopes.mid(close + 1, colon - close - 1).trimmed().toDouble(),
                sIsotopes.mid(colon + 1, percent - colon - 1).trimmed().toDouble() });
        from = percent + 1;
    }
    return entries;
}

std::optional<double> MostAbundantIsotopeMass(const QString& sIsotopes)
{
    const std::vector<TmIsotopeEntry> entries = ParseIsotopeList(sIsotopes);
    if (entries.empty())
        return std::nullopt;
    const TmIsotopeEntry* best = &entries.front();
    for (const TmIsotopeEntry& entry : entries)
        if (entry.Percent > best->Percent)
            best = &entry;
    return best->MW;
}

TmMonoMasses::TmMonoMasses(const Database::TmAEDB& aDB)
    : FDB(aDB)
{
    Refresh();
}

void TmMonoMasses::Refresh() const
{
    const std::uint64_t now[3] = { FDB.tblAmino.Revision(), FDB.tblFrag.Revision(), FDB.tblElement.Revision() };
    // The caches are kept only while all three table revisions match the last ones seen; any
    // change empties every cache, including the water and hydrogen entries.
    if (std::equal(std::begin(now), std::end(now), std::begin(FRevisions)))
        return;
    std::copy(std::begin(now), std::end(now), std::begin(FRevisions));
    FCharTokens.fill(std::nullopt);
    FTokens.clear();
    FElements.clear();
    FWater.reset();
    FHydrogen.reset();
}

const TmMonoMasses::TmEntry& TmMonoMasses::ElementEntry(const QString& sSymbol) const
{
    if (const auto found = FElements.constFind(sSymbol); found != FElements.cend())
        return *found;
    // At the limit the whole cache is emptied, not trimmed.
    if (FElements.size() >= maxCached)
        FElements.clear();
    TmEntry entry;
    const Database::TmMemoryData& table = FDB.tblElement;
    const int row = table.FindKey(sSymbol);
    // A missing Isotope column reads as empty text, which leads to the no-isotope error.
    const int column = table.FindField(QStringLiteral("Isotope"));
    if (row < 0) {
        entry.Error = QStringLiteral("Element ") + quoted(sSymbol) + QStringLiteral(" is not in Element database.");
    } else if (const auto mass = MostAbundantIsotopeMass(column < 0 ? QString() : table.Text(row, column))) {
        entry.Mass = *mass;
    } else {
        entry.Error = QStringLiteral("Element ") + quoted(sSymbol)
            + QStringLiteral(" has no isotope list in Element database: it has no monoisotopic mass.");
    }
    // The reference points into the hash, so callers read or copy it before the next lookup: a
    // later insert or clear may move it.
    return *FElements.insert(sSymbol, entry);
}

bool TmMonoMasses::Element(const QString& sSymbol, double& mass, QString& sError) const
{
    Refresh();
    const TmEntry& entry = ElementEntry(sSymbol);
    sError = entry.Error;
    mass = entry.Mass;
    return sError.isEmpty();
}

bool TmMonoMasses::Formula(const QString& sFormula, double& mass, QString& sError) const
{
    Refresh();
    Corvane::TmEntityList<TmElementInfo> elements;
    SeqUtility::GetElementList(sFormula, elements);
    mass = 0.0;
    for (const TmElementInfo& element : elements) {
        const TmEntry& entry = ElementEntry(element.Name);
        // The first element with an error stops the sum; mass then holds the partial sum. sError
        // is written only on failure.
        if (!entry.Error.isEmpty()) {
            sError = entry.Error;
            return false;
        }
        mass += element.Count * entry.Mass;
    }
    return true;
}

const TmMonoMasses::TmEntry& TmMonoMasses::TokenEntry(const QString& sName) const
{
    const auto find = [this, &sName] {
        TmEntry entry;
        const QString formulaColumn = QStringLiteral("Formula");
        const auto residue = FDB.tblAmino.TextOf(sName, formulaColumn);
        const auto group = FDB.tblFrag.TextOf(sName, formulaColumn);
        // A name must be in exactly one of the two tables; the residue flag and the formula come
        // from that table.
        if (residue && group) {
            entry.Error = QStringLiteral("Residue : ") + quoted(sName)
                + QStringLiteral(" is in both Amino Acid and Fragment databases.");
        } else if (!residue && !group) {
            entry.Error = QStringLiteral("Residue : ") + quoted(sName)
                + QStringLiteral(" is not in Amino Acid or Fragment database.");
        } else if ((residue ? *residue : *group).trimmed().isEmpty()) {
            entry.Error = residue ? QStringLiteral("No formula has been provided for residue : ") + quoted(sName)
                    + QStringLiteral(" in Amino Acid database.")
                                  : QStringLiteral("No formula has been provided for fragment : ") + quoted(sName)
                    + QStringLiteral(" in Fragment database.");
        } else {
            entry.Residue = residue.has_value();
            QString error;
            // The formula's error is prefixed with the quoted token name, so the message says
            // which token failed.
            if (!Formula((residue ? *residue : *group).trimmed(), entry.Mass, error))
                entry.Error = quoted(sName) + QStringLiteral(": ") + error;
        }
        return entry;
    };
    // A one-character name whose code is below the array's size gets a fixed slot instead of a
    // hash entry, and the size limit never evicts it.
    if (sName.size() == 1 && sName.front().unicode() < FCharTokens.size()) {
        auto& slot = FCharTokens[sName.front().unicode()];
        if (!slot)
            slot = find();
        return *slot;
    }
    if (const auto found = FTokens.constFind(sName); found != FTokens.cend())
        return *found;
    if (FTokens.size() >= maxCached)
        FTokens.clear();
    return *FTokens.insert(sName, find());
}

bool TmMonoMasses::Token(const QString& sName, double& mass, bool& bResidue, QString& sError) const
{
    Refresh();
    const TmEntry& entry = TokenEntry(sName);
    mass = entry.Mass;
    bResidue = entry.Residue;
    sError = entry.Error;
    return sError.isEmpty();
}

bool TmMonoMasses::Water(double& mass, QString& sError) const
{
    Refresh();
    if (!FWater) {
        TmEntry entry;
        if (!Formula(QStringLiteral("H2O"), entry.Mass, entry.Error) && entry.Error.isEmpty())
            entry.Error = QStringLiteral("Water has no monoisotopic mass.");
        // Water's result, including any error, stays cached until Refresh clears it.
        FWater = entry;
    }
    mass = FWater->Mass;
    sError = FWater->Error;
    return sError.isEmpty();
}

bool TmMonoMasses::Peptide(double tokenSum, std::int64_t iResidues, std::int32_t iAmide, std::int32_t iDisulfide,
    double& mass, QString& sError) const
{
    double water = 0.0;
    if (!Water(water, sError))
        return false;
    if (!FHydrogen)
        FHydrogen = ElementEntry(QStringLiteral("H"));
    const double hydrogen = FHydrogen->Mass;
    mass = tokenSum;
    // Joining n residues releases n − 1 waters, each amide bridge one more water, and each
    // disulfide two hydrogens. Worked: three residues with one amide and one disulfide subtract 3
    // waters and 2 hydrogens.
    if (iResidues > 1)
        mass -= static_cast<double>(iResidues - 1) * water;
    if (iAmide > 0)
        mass -= iAmide * water;
    if (iDisulfide > 0)
        mass -= iDisulfide * 2.0 * hydrogen;
    return true;
}

bool TmMonoMasses::Sequence(const QString& ASeq, double& mass, QString& sError) const
{
    Corvane::TmEntityList<TmSeqTokenInfo> tokens;
    SeqTransFacade::SeqToStackList(tokens, ASeq, SeqUtility::GetSeqCodeBase(ASeq));
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    SeqUtility::GetBothBridgeCount(ASeq, amide, disulfide);
    double sum = 0.0;
    std::int64_t residues = 0;
    for (const TmSeqTokenInfo& token : tokens) {
        double tokenMass = 0.0;
        bool residue = false;
        // The first token that fails returns its error.
        if (!Token(token.Name, tokenMass, residue, sError))
            return false;
        sum += token.Count * tokenMass;
        // Only tokens from the amino acid table count as residues, so fragment tokens add mass but
        // no water loss.
        if (residue)
            residues += token.Count;
    }
    return Peptide(sum, residues, amide, disulfide, mass, sError);
}

} // namespace Quillon::Logic
