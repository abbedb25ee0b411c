#pragma once

#include <cstdint>

namespace Quillon::Logic {

/** @brief Average mass of water (g/mol), released by each peptide bond and each amide bridge. */
inline constexpr double WaterMW = 18.01528;
/** @brief Average mass of a hydrogen molecule (g/mol), released by each disulfide bridge. */
inline constexpr double HydrogenMoleculeMW = 2.0159;
/** @brief Average mass of a proton (g/mol), as mass-to-charge values add it. */
inline constexpr double ProtonMW = 1.00794;
/** @brief The proton terms of mass-to-charge values for the charges 1, 2 and 3 (g/mol). */
inline constexpr double ProtonTermMW[3] = { 1.00794, 2.01588, 3.02382 };
/** @brief Average mass of a hydrogen atom and of a hydroxyl group (g/mol), the terminal corrections of fragments. */
inline constexpr double HydrogenAtomMW = 1.0079;
inline constexpr double HydroxylMW = 17.0073;
/** @brief Mass of the physical proton (Da), for exact charging of monoisotopic masses. */
inline constexpr double ProtonMass = 1.007276467;
/** @brief Mass of an electron (Da). */
inline constexpr double ElectronMass = 0.000548580;

/**
 * @brief The water that the peptide bonds between iResidues residues release: (residues − 1) × water,
 * and nothing for one residue or none (g/mol).
 */
[[nodiscard]] constexpr double PeptideBondWaterMW(std::int64_t iResidues)
{
    return iResidues > 1 ? static_cast<double>(iResidues - 1) * WaterMW : 0.0;
}

} // namespace Quillon::Logic
