#pragma once

#include <random>
#include <string>

// A random protein in one-letter code, the same every run, for the digest and its yardstick alike.
inline std::string DigestBenchProtein(int iLength)
{
    static const char residues[] = "ACDEFGHIKLMNPQRSTVWY";
    std::mt19937 random(15);
    std::uniform_int_distribution<int> pick(0, 19);
    std::string protein;
    protein.reserve(static_cast<std::size_t>(iLength));
    for (int i = 0; i < iLength; ++i)
        protein += residues[pick(random)];
    return protein;
}
