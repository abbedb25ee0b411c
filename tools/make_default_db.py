#!/usr/bin/env python3
"""Generate the built-in reference database document.

The document is committed as generated (src/data/resources/Quillon_Database.xml)
and compiled into the program as a resource; rerun this script only when the
default data changes.  Isotope masses, abundances and element names come from
the Blue Obelisk data repository (Debian package "bodr").

Usage: make_default_db.py [--bodr DIR] [--out FILE]
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ET
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

ROOT_NAME = "Quillon60"
CRLF = "\r\n"

# ---------------------------------------------------------------------------
# Column definitions: (name, type, size).  Floats and smallints carry size 0.

S, F, I = "ftString", "ftFloat", "ftSmallint"

SCHEMAS = {
    "tblAmino": [("Abbrev", S, 10), ("MW", F, 0), ("Formula", S, 30), ("Name", S, 30)],
    "tblDigest": [("Method", S, 20), ("Pattern", S, 50), ("Detail", S, 10)],
    "tblElement": [("Symbol", S, 10), ("AW", F, 0), ("Isotope", S, 250), ("Name", S, 30)],
    "tbl321": [("Code3", S, 3), ("Code1", S, 1), ("Name", S, 30)],
    "tblDeriv": [("Cause", S, 30), ("Difference", F, 0)],
    "tblFrag": [("Abbrev", S, 20), ("Add_On", F, 0), ("Formula", S, 30), ("Name", S, 100)],
    "tblOpt": [("ParaName", S, 20), ("ScrName", S, 30), ("ScrSize", I, 0),
               ("PrnName", S, 30), ("PrnSize", I, 0)],
    "tblHPLC": [("Abbrev", S, 17), ("pH2", F, 0), ("pH7", F, 0), ("Name", S, 20)],
    "tblpKa": [("Abbrev", S, 10), ("pKa", F, 0), ("pKb", F, 0), ("pKxa", F, 0), ("pKxb", F, 0)],
    "tblSeqPara": [("Abbrev", S, 10), ("PAggreg", F, 0), ("PCoil", F, 0), ("PAlpha", F, 0),
                   ("PB_Sheet", F, 0), ("PB_Turn", F, 0), ("Hydrophob", F, 0)],
}

# Order of the tables inside the document (not the order the program keeps them in).
DOCUMENT_ORDER = ["tbl321", "tblAmino", "tblDeriv", "tblDigest", "tblElement",
                  "tblFrag", "tblHPLC", "tblSeqPara", "tblOpt", "tblpKa"]

ROW_COUNTS = {"tblAmino": 81, "tblDigest": 18, "tblElement": 84, "tbl321": 20,
              "tblDeriv": 36, "tblFrag": 56, "tblOpt": 8, "tblHPLC": 40,
              "tblpKa": 40, "tblSeqPara": 40}

# ---------------------------------------------------------------------------
# Short tables.  Numbers are kept as the text that goes into the document;
# build_document() checks that each one is already in canonical float form.

TBL321 = [
    ("Gly", "G", "Glycine"), ("His", "H", "Histidine"), ("Ile", "I", "Isoleucine"),
    ("Leu", "L", "Leucine"), ("Lys", "K", "Lysine"), ("Met", "M", "Methionine"),
    ("Phe", "F", "Phenylalanine"), ("Pro", "P", "Proline"), ("Ser", "S", "Serine"),
    ("Thr", "T", "Threonine"), ("Trp", "W", "Tryptophan"), ("Tyr", "Y", "Tyrosine"),
    ("Val", "V", "Valine"), ("Ala", "A", "Alanine"), ("Arg", "R", "Arginine"),
    ("Asn", "N", "Asparagine"), ("Asp", "D", "Aspartic Acid"), ("Cys", "C", "Cysteine"),
    ("Gln", "Q", "Glutamine"), ("Glu", "E", "Glutamic Acid"),
]

# "t-Amyloxycarbonyl" is listed twice on purpose: the key column need not be unique.
TBL_DERIV = [
    ("Disulphide bond formation", "-2.0157"), ("Deamidation of Asn and Gln", "0.984"),
    ("Methyl", "14.0268"), ("Formyl", "28.0104"), ("Ethyl", "28.0536"),
    ("Acetylation", "42.0106"), ("Actyl", "42.0372"), ("Nitro", "44.9976"),
    ("t-Butyl", "56.1072"), ("5-Acetamidomethyl", "71.0786"),
    ("Phosphorylation", "79.9663"), ("Anisyl", "90.047"), ("Benzyl(O-,N-,S)", "90.1244"),
    ("Trifluoroacetyl", "96.0087"), ("N-Hydroxysuccinimide", "97.0732"),
    ("t-Butyloxycarbonyl", "100.117"), ("Benzoyl", "104.108"),
    ("t-Amyloxycarbonyl", "114.1438"), ("t-Amyloxycarbonyl", "114.1438"),
    ("Phenylthiohydantoin", "117.168"), ("Cysteinylation", "119.0041"),
    ("p-Methoxybenzyl", "120.1506"), ("p-Nitrophenylester", "121.0952"),
    ("Benzyloxycarbonyl", "134.1342"), ("p-Nitrobenzylester", "135.122"),
    ("Phthalyl", "145.1172"), ("Deoxyhexoses(Fuc, Rha)", "146.0579"),
    ("o-Nitrophenylsullenyl", "153.1552"), ("Hexoses(Fru, Gal, Glc, Man)", "162.0528"),
    ("2,4-Dinitrophenyl", "166.0928"), ("p-Toluenesulfonyl", "168.1899"),
    ("p-Nitrobenzyloxycarbonyl", "179.1318"), ("9-Fluorenylmethyloxycarbonyl", "222.2428"),
    ("Dansyl", "233.2923"), ("isopropyloxycarbonyl", "238.2854"), ("Trityl", "242.3196"),
]

# Note the two blanks before "Trp/" in the chymotrypsin pattern; it is kept as shipped.
TBL_DIGEST = [
    ("Ancrod", "Arg/", ""),
    ("Chymotrypsin", "Phe/, Tyr/,  Trp/", ""),
    ("Collagenase", "Pro-Xxx/Gly-Pro", ""),
    ("Thrombin", "Arg/Gly", ""),
    ("Asparaginyl", "Asn/", "Asparaginy"),
    ("Bromelain", "Lys/, Ala/, Tyr/", "Bromelain"),
    ("Clostripain", "Arg/", "Clostripai"),
    ("Ficin", "Ala/, Phe/, Ile/, Leu/, Met/, Val/, Trp/, Tyr/", "Ficin"),
    ("Lallikrein", "Phe-Arg/, Leu-Arg/", "Lallikrein"),
    ("Post-Proline", "Pro/", "Post-Proli"),
    ("Submaxillaris", "Arg/", "Submaxilla"),
    ("Thermolysin", "Xxx/Leu, Xxx/Phe", "Thermolysi"),
    ("Trypsin", "Lys/, Arg/", "Trypsin"),
    ("BNPS", "Trp/", "BNPS-Skato"),
    ("Cyanogen", "Met/", "Cyanogen B"),
    ("Ethylene Imine", "Cys/, Lys/, Arg/", "Ethylene I"),
    ("HydroxylamineHCl", "Asn/Gly", "Hydroxylam"),
    ("o-Iodosobenzoic Acid", "Trp/", "o-Iodosobe"),
]

# Line widths and marker sizes have no font; their name columns hold one blank.
TBL_OPT = [
    ("FontGraph", "MS Sans Serif", "8", "Arial", "8"),
    ("FontOther", "Arial", "10", "Arial", "10"),
    ("FontXAxis", "MS Sans Serif", "8", "Arial", "8"),
    ("FontYAxis", "MS Sans Serif", "8", "Arial", "8"),
    ("LineGraphWidth", " ", "1", " ", "3"),
    ("LineXAxisWidth", " ", "2", " ", "6"),
    ("LineYAxisWidth", " ", "2", " ", "6"),
    ("MarkerSize", " ", "4", " ", "12"),
]

# Abbrev, pH2, pH7; the Name column is left empty.
TBL_HPLC = [
    ("Gly", "-0.2", "-0.2"), ("H", "-2.1", "2.2"), ("His", "-2.1", "2.2"),
    ("I", "7.4", "8.3"), ("Ile", "7.4", "8.3"), ("K", "-2.1", "-0.2"),
    ("L", "8.1", "9"), ("Leu", "8.1", "9"), ("Lys", "-2.1", "-0.2"),
    ("M", "5.5", "6"), ("Met", "5.5", "6"), ("N", "-0.6", "-0.8"),
    ("P", "2", "2.2"), ("Phe", "8.1", "9"), ("Pro", "2", "2.2"),
    ("Q", "0", "0"), ("R", "-0.6", "0.9"), ("S", "-0.2", "-0.5"),
    ("Ser", "-0.2", "-0.5"), ("T", "0.6", "0.3"), ("Thr", "0.6", "0.3"),
    ("Trp", "8.8", "9.5"), ("Tyr", "4.5", "4.6"), ("V", "5", "5.7"),
    ("Val", "5", "5.7"), ("W", "8.8", "9.5"), ("Y", "4.5", "4.6"),
    ("A", "2", "2.2"), ("Ala", "2", "2.2"), ("Arg", "-0.6", "0.9"),
    ("Asn", "-0.6", "-0.8"), ("Asp", "0.2", "-2.6"), ("C", "2.6", "2.6"),
    ("Cys", "2.6", "2.6"), ("D", "0.2", "-2.6"), ("E", "1.1", "-1.3"),
    ("F", "8.1", "9"), ("G", "-0.2", "-0.2"), ("Gln", "0", "0"),
    ("Glu", "1.1", "-1.3"),
]

# Abbrev, pKa (alpha-COOH), pKb (alpha-NH2), pKxa (acidic side chain),
# pKxb (basic side chain); 0 = no such group.
TBL_PKA = """
Gly 2.34 9.6 0 0; H 1.82 9.17 0 6; His 1.82 9.17 0 6; I 2.36 9.6 0 0;
Ile 2.36 9.6 0 0; K 2.18 8.95 0 10.53; L 2.36 9.6 0 0; Leu 2.36 9.6 0 0;
Lys 2.18 8.95 0 10.53; M 2.28 9.21 0 0; Met 2.28 9.21 0 0; N 2.02 8.8 0 0;
P 1.99 10.6 0 0; Phe 1.83 9.13 0 0; Pro 1.99 10.6 0 0; Q 2.17 9.13 0 0;
R 2.17 9.04 0 12.48; S 2.21 9.15 0 0; Ser 2.21 9.15 0 0; T 2.09 9.1 0 0;
Thr 2.09 9.1 0 0; Trp 2.83 9.39 0 0; Tyr 2.2 9.11 10.07 0; V 2.32 9.62 0 0;
Val 2.32 9.62 0 0; W 2.83 9.39 0 0; Y 2.2 9.11 10.07 0; A 2.34 9.69 0 0;
Ala 2.34 9.69 0 0; Arg 2.17 9.04 0 12.48; Asn 2.02 8.8 0 0; Asp 1.88 9.6 3.65 0;
C 1.96 10.28 8.18 0; Cys 1.96 10.28 8.18 0; D 1.88 9.6 3.65 0; E 2.19 9.67 4.25 0;
F 1.83 9.13 0 0; G 2.34 9.6 0 0; Gln 2.17 9.13 0 0; Glu 2.19 9.67 4.25 0
"""

# Abbrev, PAggreg, PCoil, PAlpha, PB_Sheet, PB_Turn, Hydrophob.
TBL_SEQPARA = """
A 1.32 0.75 1.42 0.83 0.74 0.62; Ala 1.32 0.75 1.42 0.83 0.74 0.62;
Arg 0.49 0.96 0.98 0.93 1.01 -2.53; Asn 0.96 1.26 0.67 0.89 1.46 -0.78;
Asp 0.73 1.07 1.01 0.54 1.52 -0.9; C 1.07 1.08 0.7 1.19 0.96 0.29;
Cys 1.07 1.08 0.7 1.19 0.96 0.29; D 0.73 1.07 1.01 0.54 1.52 -0.9;
E 1.16 0.8 1.51 0.37 0.95 -0.74; F 1.16 0.76 1.13 1.38 0.66 1.19;
G 0.96 1.47 0.57 0.75 1.56 0.48; Gln 0.82 0.83 1.11 1.1 0.96 -0.85;
Glu 1.16 0.8 1.51 0.37 0.95 -0.74; Gly 0.96 1.47 0.57 0.75 1.56 0.48;
H 0.4 0.96 1 0.87 0.95 -0.4; His 0.4 0.96 1 0.87 0.95 -0.4;
I 1.53 0.74 1.08 1.6 0.47 1.38; Ile 1.53 0.74 1.08 1.6 0.47 1.38;
K 1.19 0.9 1.16 0.74 1.19 -1.5; L 1.18 0.75 1.21 1.3 0.5 1.06;
Leu 1.18 0.75 1.21 1.3 0.5 1.06; Lys 1.19 0.9 1.16 0.74 1.19 -1.5;
M 1.34 0.7 1.45 1.05 0.6 0.64; Met 1.34 0.7 1.45 1.05 0.6 0.64;
N 0.96 1.26 0.67 0.89 1.46 -0.78; P 0.49 1.64 0.57 0.55 1.56 0.12;
Phe 1.16 0.76 1.13 1.38 0.66 1.19; Pro 0.49 1.64 0.57 0.55 1.56 0.12;
Q 0.82 0.83 1.11 1.1 0.96 -0.85; R 0.49 0.96 0.98 0.93 1.01 -2.53;
S 0.89 1.21 0.77 0.75 1.43 -0.18; Ser 0.89 1.21 0.77 0.75 1.43 -0.18;
T 1.1 0.98 0.83 1.19 0.98 -0.05; Thr 1.1 0.98 0.83 1.19 0.98 -0.05;
Trp 0.91 0.79 1.08 1.37 0.6 0.81; Tyr 1.03 0.98 0.69 1.47 1.14 0.26;
V 1.45 0.73 1.06 1.7 0.59 1.08; Val 1.45 0.73 1.06 1.7 0.59 1.08;
W 0.91 0.79 1.08 1.37 0.6 0.81; Y 1.03 0.98 0.69 1.47 1.14 0.26
"""


def parse_rows(text):
    """Rows written as 'key num num ...;' (keys and numbers hold no blanks)."""
    return [tuple(item.split()) for item in text.split(";") if item.strip()]


# ---------------------------------------------------------------------------
# Residues.  MW is that of the free amino acid.

AMINO_SETS = [
    # one-letter, three-letter, MW, formula, name
    ("A", "Ala", "89.0938", "C3H7NO2", "Alanine"),
    ("R", "Arg", "174.2022", "C6H14N4O2", "Arginine"),
    ("N", "Asn", "132.1188", "C4H8N2O3", "Asparagine"),
    ("D", "Asp", "133.1036", "C4H7NO4", "Aspartic Acid"),
    ("C", "Cys", "121.1538", "C3H7NO2S", "Cysteine"),
    ("E", "Glu", "147.1304", "C5H9NO4", "Glutamic Acid"),
    ("Q", "Gln", "146.1456", "C5H10N2O3", "Glutamine"),
    ("G", "Gly", "75.067", "C2H5NO2", "Glycine"),
    ("H", "His", "155.156", "C6H9N3O2", "Histidine"),
    ("I", "Ile", "131.1742", "C6H13NO2", "Isoleucine"),
    ("L", "Leu", "131.1742", "C6H13NO2", "Leucine"),
    ("K", "Lys", "146.1888", "C6H14N2O2", "Lysine"),
    ("M", "Met", "149.2047", "C5H11NO2S", "Methionine"),
    ("F", "Phe", "165.1914", "C9H11NO2", "Phenylalanine"),
    ("P", "Pro", "115.1316", "C5H9NO2", "Proline"),
    ("S", "Ser", "105.0932", "C3H7NO3", "Serine"),
    ("T", "Thr", "119.12", "C4H9NO3", "Threonine"),
    ("W", "Trp", "204.228", "C11H12N2O2", "Tryptophan"),
    ("Y", "Tyr", "181.1908", "C9H11NO3", "Tyrosine"),
    ("V", "Val", "117.1474", "C5H11NO2", "Valine"),
    (None, "Hyp", "131.131", "C5H9NO3", "Hydroxyproline"),
    (None, "Nle", "131.1742", "C6H13NO2", "Norleucine"),
    (None, "Orn", "132.162", "C5H12N2O2", "Ornithine"),
    (None, "Sar", "89.0938", "C3H7NO2", "Sarcosine"),
    (None, "p-Glu", "129.1152", "C5H7NO3", "Pyroglutamic Acid"),
]

# Glycine is achiral; valine has no D-/L- rows in the shipped table either.
NO_ENANTIOMER_ROWS = {"Gly", "Val"}

AMINO_KEY_ORDER = """
Gly H His Hyp I Ile K L Leu Lys M Met N Nle Orn P Phe Pro Q R S Sar Ser T Thr
Trp Tyr V Val W Y p-Glu A Ala Arg Asn Asp C Cys D E F G Gln Glu
D-Ala D-Arg D-Asn D-Asp D-Cys D-Gln D-Glu D-His D-Ile D-Leu D-Lys D-Met D-Phe
D-Pro D-Thr D-Ser D-Trp D-Tyr
L-Ala L-Arg L-Asn L-Asp L-Cys L-Gln L-Glu L-His L-Ile L-Leu L-Lys L-Met L-Phe
L-Pro L-Ser L-Thr L-Trp L-Tyr
""".split()


def amino_rows():
    by_key = {}

    def add(key, mw, formula, name):
        assert key not in by_key, key
        by_key[key] = (key, mw, formula, name)

    for one, three, mw, formula, name in AMINO_SETS:
        if one is not None:
            add(one, mw, formula, name)
        add(three, mw, formula, name)
        if one is not None and three not in NO_ENANTIOMER_ROWS:
            for prefix in ("D-", "L-"):
                add(prefix + three, mw, formula, prefix + name)
    # Every generated row is placed exactly once by the shipped key order.
    assert sorted(by_key) == sorted(AMINO_KEY_ORDER), \
        set(by_key).symmetric_difference(AMINO_KEY_ORDER)
    return [by_key[k] for k in AMINO_KEY_ORDER]


# ---------------------------------------------------------------------------
# Elements: symbol and average atomic weight as shipped.  The weights are the
# program's own defaults (some older than current IUPAC values) and every
# group add-on mass in tblFrag is derived from them.

ELEMENT_AW = [
    ("Ag", "107.8682"), ("Al", "26.98154"), ("Ar", "39.948"), ("As", "74.92159"),
    ("Au", "196.96654"), ("B", "10.811"), ("Ba", "137.327"), ("Be", "9.01218"),
    ("Bi", "208.98037"), ("Br", "79.904"), ("C", "12.011"), ("Ca", "40.078"),
    ("Cd", "112.411"), ("Ce", "140.115"), ("Cl", "35.4527"), ("Co", "58.9332"),
    ("Cr", "51.9961"), ("Cs", "132.90543"), ("Cu", "63.546"), ("Dy", "162.5"),
    ("Er", "167.26"), ("Eu", "151.965"), ("F", "18.9984"), ("Fe", "55.847"),
    ("Ga", "69.723"), ("Gd", "157.25"), ("Ge", "72.61"), ("H", "1.00794"),
    ("He", "4.00206"), ("Hf", "178.49"), ("Hg", "200.59"), ("Ho", "164.93032"),
    ("I", "126.90447"), ("In", "114.82"), ("Ir", "192.22"), ("K", "39.0983"),
    ("Kr", "83.8"), ("La", "138.9055"), ("Li", "6.941"), ("Lu", "174.967"),
    ("Mg", "24.305"), ("Mn", "54.93085"), ("Mo", "95.94"), ("N", "14.00674"),
    ("Na", "22.98977"), ("Nb", "92.90638"), ("Nd", "144.24"), ("Ne", "20.1797"),
    ("Ni", "58.69"), ("O", "15.9994"), ("Os", "190.2"), ("P", "30.97362"),
    ("Pa", "231.03588"), ("Pb", "207.2"), ("Pd", "106.42"), ("Pr", "140.90765"),
    ("Pt", "195.08"), ("Rb", "85.4678"), ("Re", "186.207"), ("Rh", "102.9055"),
    ("Ru", "101.07"), ("S", "32.066"), ("Sb", "121.75"), ("Sc", "44.95591"),
    ("Se", "78.96"), ("Si", "28.0855"), ("Sm", "150.36"), ("Sn", "118.71"),
    ("Sr", "87.62"), ("Ta", "180.9479"), ("Tb", "158.92534"), ("Te", "127.6"),
    ("Th", "232.0381"), ("Ti", "47.88"), ("Tl", "204.3833"), ("Tm", "168.93421"),
    ("U", "238.0289"), ("V", "50.9415"), ("W", "183.85"), ("Xe", "131.29"),
    ("Y", "88.90585"), ("Yb", "173.04"), ("Zn", "65.39"), ("Zr", "91.224"),
]

# Isotope lists that the program ships verbatim instead of taking them from
# the data files.  The peptide elements keep their historical values (O lists
# only O16 on purpose; the abundances do not add up to 100 %).
FIXED_ISOTOPES = {
    "C": "[C12]12.0000:98.89%; [C13]13.00335:1.11%;",
    "H": "[H1]1.007825:99.985%; [H2]2.0140:0.015%;",
    "N": "[N14]14.00307:99.63%; [N15]15.00011:0.37%;",
    "O": "[O16]15.99491:99.759%;",
    "S": "[S32]31.97207:95.0%; [S33]32.97146:0.76%; [S34]33.96786:4.22%; "
         "[S36]35.96709:0.014%;",
    "Cl": "[Cl35]34.96885:75.53%;",
    "As": "", "Au": "", "Pa": "", "Th": "", "U": "",
}

# bodr uses British spellings; the program shows American ones.
AMERICAN_NAMES = {"Aluminium": "Aluminum", "Caesium": "Cesium", "Sulphur": "Sulfur"}

ISOTOPE_FIELD_SIZE = 250
MASS_DECIMALS = 5
ABUNDANCE_DECIMALS = 4

CML = "{http://www.xml-cml.org/schema}"
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def read_element_names(path):
    names = {}
    for atom in ET.parse(path).getroot().iter(CML + "atom"):
        symbol = name = None
        for label in atom.findall(CML + "label"):
            if label.get("dictRef") == "bo:symbol":
                symbol = label.get("value")
            elif label.get("dictRef") == "bo:name" and label.get(XML_LANG, "en") == "en":
                name = label.get("value")
        if symbol and name:
            names[symbol] = AMERICAN_NAMES.get(name, name)
    return names


def read_natural_isotopes(path):
    """symbol -> [(mass number, exact mass text, abundance text)], ascending."""
    result = {}
    for iso in ET.parse(path).getroot().iter(CML + "isotope"):
        scalars = {s.get("dictRef"): (s.text or "").strip() for s in iso.findall(CML + "scalar")}
        abundance = scalars.get("bo:relativeAbundance")
        if not abundance or Decimal(abundance) <= 0:
            continue
        result.setdefault(iso.get("elementType"), []).append(
            (int(iso.get("number")), scalars["bo:exactMass"], abundance))
    for isotopes in result.values():
        isotopes.sort()
    return result


def fixed_decimals(text, places):
    q = Decimal(text).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
    return f"{q:f}"


def format_abundance(text):
    """Percent with at most four decimals, no trailing zeros ("100", "0.015")."""
    s = fixed_decimals(text, ABUNDANCE_DECIMALS)
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    assert Decimal(s) > 0, f"abundance {text} vanishes when rounded"
    return s


def isotope_list(symbol, isotopes, mass_decimals):
    entries = [f"[{symbol}{a}]{fixed_decimals(m, mass_decimals)}:{format_abundance(p)}%;"
               for a, m, p in isotopes]
    if symbol == "Sn":
        # The shipped tin list has a doubled blank before its last entry.
        text = " ".join(entries[:-1]) + "  " + entries[-1]
    else:
        text = " ".join(entries)
    if symbol == "Mo":
        # ...and the molybdenum list lacks the closing ";".
        text = text[:-1]
    return text


def element_rows(bodr_dir):
    names = read_element_names(bodr_dir / "elements.xml")
    natural = read_natural_isotopes(bodr_dir / "isotopes.xml")
    rows = []
    for symbol, aw in ELEMENT_AW:
        if symbol in FIXED_ISOTOPES:
            iso = FIXED_ISOTOPES[symbol]
        else:
            assert natural.get(symbol), f"no natural isotopes for {symbol}"
            # Fewer mass decimals only where the full list would not fit the column.
            for places in range(MASS_DECIMALS, 1, -1):
                iso = isotope_list(symbol, natural[symbol], places)
                if len(iso) <= ISOTOPE_FIELD_SIZE:
                    break
        assert len(iso) <= ISOTOPE_FIELD_SIZE, (symbol, len(iso))
        rows.append((symbol, aw, iso, names[symbol]))
    return rows


def check_isotope_syntax(symbol, iso):
    """The same rule the program applies to an isotope list."""
    counts = [iso.count(c) for c in "[]:%"]
    assert len(set(counts)) == 1, (symbol, counts)
    number = re.compile(r"[+-]?\d+(\.\d*)?([eE][+-]?\d+)?$")
    for name, mass, abundance in re.findall(r"\[([^\]]*)\]([^:]*):([^%]*)%", iso):
        assert name.startswith(symbol) and name[len(symbol):].isdigit(), (symbol, name)
        assert number.match(mass) and number.match(abundance), (symbol, mass, abundance)


# ---------------------------------------------------------------------------
# Protecting, terminal and salt groups: abbrev, formula "group/replaced part", name.

FRAG = [
    ("Boc", "C5H9O2/H", "t-Butyloxycarbonyl"),
    ("Fmoc", "C15H11O2/H", "Fluorenylmethyloxycarbonyl"),
    ("Z", "C8H7O2/H", "Benzyloxycarbonyl"),
    ("For", "CHO/H", "Formyl"),
    ("Xan", "C13H9O/H", "Xanthyl"),
    ("Tfa", "C2OF3/H", "Trifluoroacetyl"),
    ("Trt", "C19H15/H", "Trityl"),
    ("Bzl", "C7H7/H", "Benzyl ether"),
    ("pMeBzl", "C8H9/H", "p-Methylbenzyl"),
    ("pMeOBzl", "C8H9O/H", "p-Methoxybenzyl"),
    ("Tos", "C7H7O2S/H", "p-Toluenesulfonyl"),
    ("NO2", "NO2/H", "Nitro"),
    ("Mts", "C9H11O2S/H", "Mesitylene-2-sulfonyl"),
    ("t-Bu", "C4H9/H", "t-Butyl"),
    ("tBu", "C4H9/H", "t-Butyl"),
    ("Et", "C2H5/H", "Ethyl"),
    ("Me", "CH3/H", "Methyl"),
    ("OMe", "CH3O/OH", "Methyl ester"),
    ("OtBu", "C4H9O/OH", "t-Butyl ester"),
    ("OChx", "C6H11O/OH", "Cyclohexyl ester"),
    ("OcHex", "C6H11O/OH", "Cyclohexyl ester"),
    ("NH2", "NH2/OH", "Amide"),
    ("OFm", "C14H11O/OH", "Fluorenylmethyl ester"),
    ("ONp", "C6H4NO3/OH", "p-Nitrophenyl ester"),
    ("OBzl", "C7H7O/OH", "Benzyl ester"),
    ("OPfp", "C6OF5/OH", "Penta fluorophenyl ester"),
    ("OSu", "C4H4NO3/OH", "Hydroxysuccinimide ester"),
    ("OEt", "C2H5O/OH", "Ethyl ester"),
    ("NHMe", "CH4N/OH", "Methyl amide"),
    ("NMe2", "C2H6N/OH", "N, N-Dimethyl amide"),
    ("OcPent", "C5H9O/OH", "Cyclopentyl ester"),
    ("ODmb", "C9H11O3/OH", "2,4-Dimethoxybenzyl ester"),
    ("OPcp", "C6OCl5/OH", "Pentachlorophenyl ester"),
    ("NHNH2", "H3N2/OH", "Hydrazide"),
    ("ODhbt", "C7H4N3O2/OH", "3,4-Dihydro-3-hydroxy-4-oxo-1,2,3-benzotriazine ester"),
    ("SBzl", "C7H7S/OH", "Thiobenzyl ester"),
    ("OHex", "C6H13O/OH", "Hexyl ester"),
    ("Alloc", "C4H5O2/H", "Allyloxycarbonyl"),
    ("Pbf", "C13H17O3S/H", "Pentamethyldihydrobenzofura-5-sulfonyl"),
    ("Mbh", "C15H15O2/H", "Dimethoxybenzhydryl"),
    ("Acm", "C3H6NO/H", "Acetamidomethyl"),
    ("Bom", "C8H9O/H", "Benzyloxymethyl"),
    ("Adpoc", "C14H21O2/H", "1-(1'-Adamantyl)-1-methyl-ethoxycarbonyl"),
    ("Mtr", "C10H13O3S/H", "4-Methoxy-2,3,6-trimethylbenzenesulfonyl"),
    ("2,6-di-Cl-Bzl", "C7H5Cl2/H", "2,6-dichlorobenzyl ether"),
    ("Cl2Bzl", "C7H5Cl2/H", "2,6-dichlorobenzyl ether"),
    ("Mtt", "C20H17/H", "4-Methyltrityl"),
    ("Fm", "C14H11/H", "Fluorenylmethyl"),
    ("Mob", "C8H9O/H", "4-Methoxybenzyl"),
    ("DCHA", "C12H23N", "Dicyclohexylammonium salt"),
    ("Ac", "C2H3O/H", "Acetyl"),
    ("Dnp", "C6H3N2O4/H", "Dinitrophenyl"),
    ("Dod", "C15H15O2/H", "4,4'-Dimethyoxydityl/Bis-[4-methoxyphenyl]-methyl"),
    ("ODmab", "C16H18NO3/OH",
     "4-(N-[1(4,4-Dimethyl-2,6-dioxocyclo-hexylidene)-3-methylbutyl]amino)benzyl ester"),
    ("Pmc", "C14H19O3S/H", "2,2,5,7,8-Pentamethylchroman-6-sulfonyl"),
    ("Tmob", "C10H13O3/H", "2,4,6-Trimethyoxybenzyl"),
]

FORMULA_PART = re.compile(r"([A-Z][a-z]?)(\d*)")


def formula_weight(formula, aw):
    assert FORMULA_PART.sub("", formula) == "", f"bad formula {formula!r}"
    return sum(aw[sym] * (int(n) if n else 1) for sym, n in FORMULA_PART.findall(formula))


def add_on(formula, aw):
    """Mass the group adds: group part minus the part it replaces."""
    group, _, replaced = formula.partition("/")
    return round(formula_weight(group, aw) - formula_weight(replaced, aw), 5)


def frag_rows():
    aw = {sym: float(w) for sym, w in ELEMENT_AW}
    return [(abbrev, format_float(add_on(formula, aw)), formula, name)
            for abbrev, formula, name in FRAG]


# ---------------------------------------------------------------------------
# Document text.

def format_float(value):
    """General format, up to 15 significant digits, as the program writes floats."""
    s = "%.15g" % value
    assert "e" not in s and "inf" not in s and "nan" not in s, s
    return "0" if s == "-0" else s


def check_value(table, column, value):
    _, ftype, size = column
    assert value.isascii(), (table, value)
    # Values go in unescaped, so none may hold a character the reader would unescape.
    assert "<" not in value and "&" not in value, (table, value)
    if ftype == F:
        assert value == "" or format_float(float(value)) == value, (table, column[0], value)
    elif ftype == I:
        assert re.fullmatch(r"-?\d+", value) and -32768 <= int(value) <= 32767, (table, value)
    else:
        assert len(value) <= size, (table, column[0], value)


def table_lines(name, rows):
    columns = SCHEMAS[name]
    assert len(rows) == ROW_COUNTS[name], (name, len(rows))
    lines = [f'<Qlon_Table Name="{name}">', "  <Qlon_Schema>"]
    for col, ftype, size in columns:
        lines.append(
            f"    <Qlon_ColumnDef><Qlon_DefName>{col}</Qlon_DefName>"
            f"<Qlon_DefType>{ftype}</Qlon_DefType><Qlon_DefSize>{size}</Qlon_DefSize>"
            f"<Qlon_DefRequired>True</Qlon_DefRequired></Qlon_ColumnDef>")
    lines.append("  </Qlon_Schema>")
    for row in rows:
        assert len(row) == len(columns), (name, row)
        lines.append("  <Qlon_Row>")
        for column, value in zip(columns, row):
            check_value(name, column, value)
            lines.append(f"    <Qlon_Field>{value}</Qlon_Field>")
        lines.append("  </Qlon_Row>")
    lines.append("</Qlon_Table>")
    return lines


def build_tables(bodr_dir):
    elements = element_rows(bodr_dir)
    for symbol, _, iso, _ in elements:
        check_isotope_syntax(symbol, iso)
    frags = frag_rows()
    add_ons = {abbrev: value for abbrev, value, _, _ in frags}
    # Known add-on masses (from the shipped weights) guard the weight table and the parser.
    for abbrev, expected in [("Boc", "100.11732"), ("OMe", "14.02688"),
                             ("NH2", "-0.98472"), ("DCHA", "181.32136")]:
        assert add_ons[abbrev] == expected, (abbrev, add_ons[abbrev], expected)
    return {
        "tbl321": TBL321,
        "tblAmino": amino_rows(),
        "tblDeriv": TBL_DERIV,
        "tblDigest": TBL_DIGEST,
        "tblElement": elements,
        "tblFrag": frags,
        "tblHPLC": [row + ("",) for row in TBL_HPLC],
        "tblSeqPara": parse_rows(TBL_SEQPARA),
        "tblOpt": TBL_OPT,
        "tblpKa": parse_rows(TBL_PKA),
    }


def build_document(tables):
    lines = [f'<Qlon_Database Name="{ROOT_NAME}">', ""]
    for name in DOCUMENT_ORDER:
        lines += table_lines(name, tables[name])
        lines.append("")
    lines.append("</Qlon_Database>")
    text = CRLF.join(lines) + CRLF
    assert text.isascii()
    return text


def main(argv=None):
    repo = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bodr", type=Path, default=Path("/usr/share/bodr"),
                        help="folder holding elements.xml and isotopes.xml")
    parser.add_argument("--out", type=Path,
                        default=repo / "src" / "data" / "resources" / "Quillon_Database.xml")
    args = parser.parse_args(argv)

    text = build_document(build_tables(args.bodr))
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_bytes(text.encode("ascii"))
    print(f"wrote {args.out} ({len(text)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
