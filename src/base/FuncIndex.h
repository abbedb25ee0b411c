#pragma once

#include <cstdint>

namespace Quillon::Logic {

/** @brief The functions of the system, in registry order. */
enum class TnFuncIndex : std::uint8_t {
    FNC_None,
    FNC_AAA,
    FNC_Comp,
    FNC_Digest,
    FNC_EA,
    FNC_Frag,
    FNC_HPLC,
    FNC_Helix,
    FNC_Iso,
    FNC_Lib,
    FNC_Motif,
    FNC_MW,
    FNC_Ref,
    FNC_Seq,
    FNC_ZpH,
    FNC_DB,
    FNC_Help,
    FNC_Net
};

inline constexpr int FuncIndexCount = 18;

/** @return the enumeration name of a function index ("FNC_MW"), the help keyword of its window. */
[[nodiscard]] const char* FuncIndexName(TnFuncIndex nIndex);

} // namespace Quillon::Logic
