// Isotope definitions as a labelled row or the element table holds them: "[C13]13.00335:99%;[C12]12.0000:1%;".
// Besides not crashing: the check names each problem, and a definition it passes reads as entries whose names are
// bracketed and whose masses and abundances are numbers.
#include "functions/iso/Proc_Iso.h"
#include "notation/SeqUtility.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    using namespace Quillon::Logic;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList problems = SeqUtility::CheckIsotopeFormula(text);
    for (const QString& problem : problems)
        require(!problem.trimmed().isEmpty(), "each problem is named");
    const auto entries = ParseIsotopeList(text);
    if (!problems.isEmpty())
        return 0;
    for (const TmIsotopeEntry& entry : entries) {
        require(entry.Name.startsWith(u'[') && entry.Name.endsWith(u']'), "an isotope name is bracketed");
        require(std::isfinite(entry.MW) && std::isfinite(entry.Percent), "masses and abundances are numbers");
    }
    (void)LabelledIsotopeName(entries.empty() ? QStringLiteral("[C13]") : entries.front().Name);
    return 0;
}
