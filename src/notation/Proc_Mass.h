#pragma once

namespace Quillon::Logic {

/**
 * @brief Common base of the processors that build mass spectra (fragmentation, isotopic profile,
 * combinatorial library); the peak-list builder they share joins it with the mass engine.
 */
class TmProc_Mass
{
public:
    TmProc_Mass() = default;
    virtual ~TmProc_Mass() = default;
    TmProc_Mass(const TmProc_Mass&) = delete;
    TmProc_Mass& operator=(const TmProc_Mass&) = delete;
};

} // namespace Quillon::Logic
