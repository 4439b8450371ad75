#!/usr/bin/env python3
"""Generates data/FluidPropertyValues.cpp, the saturated property tables of the
nine working fluids at the eighteen temperature rows (-40 C to 130 C), and the
fluid files of data/fluids/.

Python 3 standard library only. The output is deterministic; the committed
table file is exactly what this script writes, and a CTest step reruns it with
--check and fails on any difference.

How every value comes about (docs/property-data.md has the full account):

* Fixed values are written exactly as listed below in FIXED_*: Water at all
  eighteen rows, every fluid's 30 C row (the anchor row), the placeholders of
  refused cells, and two further pressures (NH3 at 50 C, FC-87 at 120 C).
* Every other cell is anchor value x shape(T) / shape(30 C). For R134a, R113,
  NH3 and OS-10 (as hexamethyldisiloxane) the shape is the saturated state of
  the fluid's reference equation of state, read from the project's copy
  data/reference/reference-properties.tsv, wherever that file has a value at
  T and at 30 C. Elsewhere (R113's and OS-10's viscosities and conductivities,
  R113 below its triple point) and for the four fluorocarbon liquids, shape is
  a published correlation of that property for that fluid. Either way the
  curve passes exactly through the anchor and keeps the shape of its source
  on both sides of it.

It also writes the five fluids shipped as fluid files, data/fluids/*.csv
(docs/fluid-files.md), from data/reference/reference-properties-more.tsv:
each accepted row is the reference's saturated state rounded as the tables
are, and each row's status follows from the reference by one rule (Plimit
above 20 bar or at or above the critical point, Freeze below the triple point).

Usage:
  make_fluid_tables.py                   write data/FluidPropertyValues.cpp and data/fluids/
  make_fluid_tables.py --output FILE     write the table source to FILE instead
  make_fluid_tables.py --check FILE      exit 1 unless FILE equals the table source
  make_fluid_tables.py --fluids-dir DIR  write the fluid files into DIR instead
  make_fluid_tables.py --check-fluids DIR
                                         exit 1 unless DIR holds exactly the fluid files
  make_fluid_tables.py --report          print the cross-checks quoted in docs
"""

import argparse
import decimal
import math
import os
import sys

R = 8.314462618  # J/(mol K), CODATA 2018
ROWS = 18
ANCHOR = 7  # 0-based index of the 30 C row
TEMPS_C = [-40 + 10 * k for k in range(ROWS)]
TEMPS_K = [t + 273.15 for t in TEMPS_C]
T_ANCHOR = TEMPS_K[ANCHOR]

PROPERTIES = [
    "LiquidDensity", "VaporDensity", "LiquidSpecificHeat", "VaporSpecificHeat",
    "LiquidViscosity", "VaporViscosity", "LiquidConductivity", "VaporConductivity",
    "SurfaceTension", "SaturationPressure", "LatentHeat",
]
# Tables written in powers-of-ten notation, as the fixed values are.
SCIENTIFIC = {"LiquidViscosity", "VaporViscosity"}

FLUIDS = ["FC-87", "FC-72", "FC-84", "FC-77", "OS-10", "R134a", "Water", "R113", "NH3"]

# ---------------------------------------------------------------------------
# Fixed values, as decimal text. They are written to the table unchanged.
# ---------------------------------------------------------------------------

# Each fluid's 30 C row, in PROPERTIES order.
#
# The five mass-based values of R134a and R113 (both densities, both heat
# capacities, the latent heat) were once given per mole with ammonia's molar
# mass (17.03 g/mol) in place of the fluid's own: densities M/17.03 times too
# small, heat capacities and latent heat M/17.03 times too large. They are
# corrected here by that factor (M = 102.03 for R134a, 187.37 for R113), kept
# to the digits they were given with. The original values:
#   R134a: 197.85, 6.14525, 9.008, 5.543, ..., 1060.66
#   R113:  141.14, 0.38274, 9.975, 7.5464, ..., 1625.82
# docs/property-data.md gives the evidence.
FIXED_ANCHOR = {
    "FC-87": ["1892.64", "12.2558", "1.033", "0.8146", "2.8204e-4", "1.175e-5",
              "0.0651", "0.0111", "0.0096", "1.01615", "92.031"],
    "FC-72": ["2299.57", "2.75388", "1.068", "0.8129", "3.862e-4", "1.085e-5",
              "0.0658", "0.0103", "0.0109", "0.20211", "109.564"],
    "FC-84": ["1979.03", "2.31825", "0.995", "0.8154", "3.8047e-4", "1.021e-5",
              "0.0666", "0.0097", "0.0116", "0.14843", "90.613"],
    "FC-77": ["2000.65", "1.29895", "0.985", "0.817", "4.3133e-4", "9.65e-6",
              "0.0664", "0.0092", "0.0117", "0.07407", "87.211"],
    "OS-10": ["754.79", "0.4823", "1.82", "1.4828", "4.5342e-4", "6.83e-6",
              "0.1273", "0.0125", "0.0149", "0.07431", "221.184"],
    "R134a": ["1185.4", "36.8174", "1.504", "0.9252", "1.8978e-4", "1.229e-5",
              "0.0798", "0.0135", "0.0074", "7.69118", "177.037"],
    "Water": ["995.72", "0.03036", "4.173", "1.8691", "7.9768e-4", "1.001e-5",
              "0.615", "0.0189", "0.0712", "0.04241", "2430.24"],
    "R113": ["1552.9", "4.211", "0.9066", "0.68589", "6.1618e-4", "1.079e-5",
             "0.073", "0.0082", "0.0166", "0.55279", "147.77"],
    "NH3": ["593.89", "8.67827", "5.096", "2.3363", "1.2485e-4", "1.052e-5",
            "0.4675", "0.0254", "0.0191", "11.5785", "1187.36"],
}

# Water at every row, by property.
FIXED_WATER = {
    "LiquidDensity": "996.44 997.28 998.13 998.98 999.78 999.75 998.29 995.72 992.26 "
                     "988.04 983.15 977.67 971.64 965.12 958.13 950.7 942.84 934.57",
    "VaporDensity": "0.00027 0.00055 0.00113 0.00235 0.00484 0.00939 0.01728 0.03036 0.05116 "
                    "0.08302 0.13023 0.19817 0.29334 0.4235 0.59773 0.8265 1.12168 1.49671",
    "LiquidSpecificHeat": "4.208 4.209 4.21 4.212 4.213 4.188 4.177 4.173 4.173 "
                          "4.175 4.179 4.184 4.191 4.2 4.212 4.226 4.243 4.263",
    "VaporSpecificHeat": "1.8541 1.855 1.856 1.8573 1.8509 1.8554 1.8613 1.8691 1.8793 "
                         "1.8916 1.907 1.926 1.9492 1.977 2.01 2.049 2.0948 2.1488",
    "LiquidViscosity": "1.7455e-2 7.8335e-3 4.2569e-3 2.6373e-3 1.7931e-3 1.3065e-3 1.002e-3 "
                       "7.9768e-4 6.5324e-4 5.4704e-4 4.6651e-4 4.0395e-4 3.5435e-4 3.1436e-4 "
                       "2.8167e-4 2.546e-4 2.3194e-4 2.1279e-4",
    "VaporViscosity": "8.57e-6 8.66e-6 8.81e-6 9e-6 9.22e-6 9.46e-6 9.73e-6 1.001e-5 1.031e-5 "
                      "1.062e-5 1.093e-5 1.126e-5 1.159e-5 1.193e-5 1.227e-5 1.261e-5 1.296e-5 1.33e-5",
    "LiquidConductivity": "0.5358 0.5254 0.5299 0.5429 0.5605 0.5796 0.598 0.615 0.6301 "
                          "0.643 0.6537 0.6624 0.6692 0.6744 0.6782 0.6808 0.6823 0.6828",
    "VaporConductivity": "0.0156 0.0158 0.0162 0.0166 0.0171 0.0176 0.0182 0.0189 0.0196 "
                         "0.0204 0.0212 0.0221 0.023 0.024 0.0251 0.0262 0.0275 0.0288",
    "SurfaceTension": "0 0 0 0 0 0.0742 0.0727 0.0712 0.0696 "
                      "0.0679 0.0662 0.0645 0.0627 0.0608 0.0589 0.057 0.055 0.0529",
    "SaturationPressure": "0.00033 0.00069 0.00143 0.00296 0.0061 0.01226 0.02336 0.04241 0.07375 "
                          "0.12336 0.19923 0.31169 0.47373 0.7013 1.01359 1.43315 1.9861 2.70217",
    "LatentHeat": "2595.41 2571.85 2548.28 2524.68 2501.12 2477.44 2453.86 2430.24 2406.46 "
                  "2382.47 2358.17 2333.51 2308.41 2282.77 2256.53 2229.57 2201.83 2173.19",
}

# Two further pressures that stand: (fluid, 0-based row) -> bar. FC-87's
# correlation-shaped pressure curve is bent (exponent s below) to pass through
# its value. NH3's pressure column follows the reference shape unbent; its
# given 50 C value stands as given, 0.23 % above that curve, and the generator
# stops if it ever lies more than SECOND_PRESSURE_SLACK away from it.
FIXED_SECOND_PRESSURE = {("NH3", 9): "20.2247", ("FC-87", 16): "12.1867"}
SECOND_PRESSURE_SLACK = 0.005

# Placeholders of refused R134a rows above its critical point (101.06 C).
PLACEHOLDER_ROWS = {
    ("R134a", 15): {p: ("0.001" if p == "LatentHeat" else "0.01") for p in PROPERTIES},
    ("R134a", 16): {p: "0" for p in PROPERTIES},
    ("R134a", 17): {p: "0" for p in PROPERTIES},
}

# ---------------------------------------------------------------------------
# Reference equations of state: the project's copy of their saturated states
# ---------------------------------------------------------------------------

REFERENCE_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "reference",
                              "reference-properties.tsv")
# The fluids whose shapes come from the reference, by the file's fluid names.
REFERENCE_FLUIDS = {"R134a": "R134a", "R113": "R113", "NH3": "Ammonia", "OS-10": "MM"}
# The file's property names and units for each table; the units are the
# tables' own (Pa s is kg/(m s)), so values are used as they stand.
REFERENCE_COLUMNS = {
    "LiquidDensity": ("rho_l", "kg/m3"), "VaporDensity": ("rho_v", "kg/m3"),
    "LiquidSpecificHeat": ("cp_l", "kJ/kg/K"), "VaporSpecificHeat": ("cp_v", "kJ/kg/K"),
    "LiquidViscosity": ("mu_l", "Pa s"), "VaporViscosity": ("mu_v", "Pa s"),
    "LiquidConductivity": ("k_l", "W/m/K"), "VaporConductivity": ("k_v", "W/m/K"),
    "SurfaceTension": ("sigma", "N/m"), "SaturationPressure": ("p", "bar"), "LatentHeat": ("h_fg", "kJ/kg"),
}


def read_reference_cells(path):
    """[(file fluid name, property, 0-based row, value or None, status)] of a
    reference file, one cell per line; a unit other than the table's or an
    unknown status stops the generator. Only cells with status 'ok' carry a
    value."""
    by_name = {name: prop for prop, (name, _) in REFERENCE_COLUMNS.items()}
    cells = []
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if not line.startswith("#")]
    header = lines[0].split("\t")
    for line in lines[1:]:
        cell = dict(zip(header, line.split("\t")))
        prop = by_name[cell["property"]]
        if cell["unit"] != REFERENCE_COLUMNS[prop][1]:
            raise SystemExit("reference %s %s: unit %s" % (cell["fluid"], cell["property"], cell["unit"]))
        row = TEMPS_C.index(int(cell["T_C"]))
        if cell["status"] not in ("ok", "proxy_at_Ttriple", "below_triple", "above_critical", "unavailable"):
            raise SystemExit("reference %s %s %s C: status %s"
                             % (cell["fluid"], cell["property"], cell["T_C"], cell["status"]))
        value = float(cell["value"]) if cell["status"] == "ok" else None
        cells.append((cell["fluid"], prop, row, value, cell["status"]))
    return cells


def load_reference(path=REFERENCE_FILE):
    """{(file fluid name, property, 0-based row): value} of the cells whose
    status is 'ok'. The others are left out: no value (below the triple point,
    above the critical point, no model for the property), or Water's 0 C
    stand-in evaluated at the triple point."""
    return {(fluid, prop, row): value for fluid, prop, row, value, status in read_reference_cells(path)
            if status == "ok"}


REFERENCE = load_reference()


def reference_value(fluid, prop, row):
    """The reference state's value of one cell, or None where it has none."""
    name = REFERENCE_FLUIDS.get(fluid, fluid)
    return REFERENCE.get((name, prop, row))


# ---------------------------------------------------------------------------
# Correlations shared by several fluids
# ---------------------------------------------------------------------------


def wagner_pressure(T, a):
    """CoolProp ancillary 'pV': p = pc exp((Tr/T) sum n_i theta^t_i), theta = 1 - T/Tr."""
    theta = 1.0 - T / a["Tr"]
    return a["pc"] * math.exp(a["Tr"] / T * sum(n * theta ** t for n, t in zip(a["n"], a["t"])))


def wagner_pressure_slope(T, a):
    """dp/dT of wagner_pressure, analytically."""
    Tr = a["Tr"]
    theta = 1.0 - T / Tr
    s = sum(n * theta ** t for n, t in zip(a["n"], a["t"]))
    ds = sum(n * t * theta ** (t - 1) for n, t in zip(a["n"], a["t"]))  # d s / d theta
    return wagner_pressure(T, a) * (-Tr * s / T ** 2 - ds / T)


def ancillary_liquid_density(T, a, molar_mass):
    """CoolProp ancillary 'rhoLnoexp': rho = rhoc (1 + sum n_i theta^t_i), kg/m3."""
    theta = 1.0 - T / a["Tr"]
    return a["rhoc"] * (1.0 + sum(n * theta ** t for n, t in zip(a["n"], a["t"]))) * molar_mass


def ancillary_vapor_density(T, a, molar_mass):
    """CoolProp ancillary 'rhoV': rho = rhoc exp(f sum n_i theta^t_i), f = Tr/T or 1, kg/m3."""
    theta = 1.0 - T / a["Tr"]
    factor = a["Tr"] / T if a["using_tau_r"] else 1.0
    return a["rhoc"] * math.exp(factor * sum(n * theta ** t for n, t in zip(a["n"], a["t"]))) * molar_mass


def lee_kesler_pressure(T, Tc, pc, omega):
    """Lee-Kesler (1975) generalized vapour pressure, Pa."""
    tr = T / Tc
    f0 = 5.92714 - 6.09648 / tr - 1.28862 * math.log(tr) + 0.169347 * tr ** 6
    f1 = 15.2518 - 15.6875 / tr - 13.4721 * math.log(tr) + 0.43577 * tr ** 6
    return pc * math.exp(f0 + omega * f1)


def acentric_through_boiling_point(Tb, Tc, pc):
    """The acentric factor for which Lee-Kesler gives 101325 Pa at Tb."""
    tr = Tb / Tc
    f0 = 5.92714 - 6.09648 / tr - 1.28862 * math.log(tr) + 0.169347 * tr ** 6
    f1 = 15.2518 - 15.6875 / tr - 13.4721 * math.log(tr) + 0.43577 * tr ** 6
    return (math.log(101325.0 / pc) - f0) / f1


def rackett_density(T, Tc, pc, omega, molar_mass):
    """Rackett equation with the Yamada-Gunn (1973) compressibility, kg/m3:
    1/rho = (R Tc / (M pc)) Z_RA^(1 + (1 - Tr)^(2/7)), Z_RA = 0.29056 - 0.08775 omega."""
    z_ra = 0.29056 - 0.08775 * omega
    return molar_mass * pc / (R * Tc * z_ra ** (1.0 + (1.0 - T / Tc) ** (2.0 / 7.0)))


def virial_compressibility(T, p, Tc, pc, omega):
    """Z = 1 + B p / (R T) with the Pitzer-Abbott second virial coefficient."""
    tr, pr = T / Tc, p / pc
    b0 = 0.083 - 0.422 / tr ** 1.6
    b1 = 0.139 - 0.172 / tr ** 4.2
    return 1.0 + (b0 + omega * b1) * pr / tr


def virial_residual_cp(T, p, Tc, pc, omega):
    """(cp - cp0)/R of a gas obeying Z = 1 + B p/(R T), Pitzer-Abbott B:
    -T p d2B/dT2 / R = Pr (1.75552 Tr^-2.6 + 3.75648 omega Tr^-5.2)."""
    tr, pr = T / Tc, p / pc
    return pr * (1.75552 * tr ** -2.6 + 3.75648 * omega * tr ** -5.2)


def rowlinson_bondi_residual(T, Tc, omega):
    """(cp,L - cp0)/R, Rowlinson-Bondi corresponding-states form."""
    x = 1.0 - T / Tc
    return 1.586 + 0.49 / x + omega * (4.2775 + 6.3 * x ** (1.0 / 3.0) / (T / Tc) + 0.4355 / x)


def lucas_dilute_viscosity(T, Tc):
    """Shape of the Lucas low-pressure gas viscosity (nonpolar form)."""
    tr = T / Tc
    return 0.807 * tr ** 0.618 - 0.357 * math.exp(-0.449 * tr) + 0.340 * math.exp(-4.058 * tr) + 0.018


def chapman_enskog_viscosity(T, eps_k, a):
    """Shape of sqrt(T)/Omega(T*), ln Omega = sum a_i (ln T*)^i."""
    ln_t = math.log(T / eps_k)
    return math.sqrt(T) / math.exp(sum(c * ln_t ** i for i, c in enumerate(a)))


def sato_riedel_conductivity(T, Tc):
    """Shape of the Sato-Riedel liquid conductivity: 3 + 20 (1 - Tr)^(2/3)."""
    return 3.0 + 20.0 * (1.0 - T / Tc) ** (2.0 / 3.0)


def eucken_conductivity(viscosity, cp0):
    """Shape of the modified Eucken form k M / mu = 1.32 Cv0 + 1.77 R."""
    return viscosity * (1.32 * (cp0 - R) + 1.77 * R)


def watson_latent_heat(T, Tc):
    """Shape of Watson's relation, (1 - Tr)^0.38."""
    return (1.0 - T / Tc) ** 0.38


def power_law_surface_tension(T, terms, Tc):
    """sigma = sum a_i (1 - T/Tc)^n_i (Mulero & Cachadina form)."""
    x = 1.0 - T / Tc
    return sum(a * x ** n for a, n in terms)


def planck_einstein_cp0(T, Tc, c0, n, t):
    """cp0/R = c0 + sum n_i u^2 e^u / (e^u - 1)^2, u = t_i Tc / T (CoolProp
    'IdealGasHelmholtzLogTau' a = c0 - 1 and 'IdealGasHelmholtzPlanckEinstein')."""
    total = c0
    for ni, ti in zip(n, t):
        u = ti * Tc / T
        total += ni * u * u * math.exp(u) / (math.exp(u) - 1.0) ** 2
    return total * R


def power_cp0(T, Tc, c0, n, t):
    """cp0/R = c0 - sum n_i t_i (t_i - 1) tau^t_i, tau = Tc/T (CoolProp
    'IdealGasHelmholtzLogTau' a = c0 - 1 and 'IdealGasHelmholtzPower')."""
    tau = Tc / T
    return R * (c0 - sum(ni * ti * (ti - 1.0) * tau ** ti for ni, ti in zip(n, t)))


# ---------------------------------------------------------------------------
# The fluids. Units: T K, p Pa, densities kg/m3, molar mass kg/mol, cp0 J/(mol K).
# Every constant carries its source.
# ---------------------------------------------------------------------------


class Fluid:
    """Published model of one fluid. Only the temperature dependence of each
    property is taken from it; the level comes from the anchor row."""

    def __init__(self, name, **kw):
        self.name = name
        self.__dict__.update(kw)

    # Saturation pressure from the fluid's published vapour-pressure equation.
    def psat(self, T):
        return self.vapor_pressure(T)

    def rho_l(self, T):
        if getattr(self, "rhoL", None):
            return ancillary_liquid_density(T, self.rhoL, self.M)
        return rackett_density(T, self.Tc, self.pc, self.omega, self.M)

    # Saturated vapour density over pressure, whose shape carries the vapour
    # density beside the table's own pressure curve.
    def rho_v_over_p(self, T):
        if getattr(self, "rhoV", None):
            return ancillary_vapor_density(T, self.rhoV, self.M) / self.psat(T)
        p = self.psat(T)
        return self.M / (virial_compressibility(T, p, self.Tc, self.pc, self.omega) * R * T)

    def latent_heat(self, T):
        if getattr(self, "clausius_clapeyron", False):
            return clausius_clapeyron(self, T)
        return watson_latent_heat(T, self.Tc)

    def cp_liquid(self, T):
        if getattr(self, "liquid_cp", None):
            return self.liquid_cp(T)
        return self.cp0(T) + R * rowlinson_bondi_residual(T, self.Tc, self.omega)

    def cp_vapor(self, T):
        return self.cp0(T) + R * virial_residual_cp(T, self.psat(T), self.Tc, self.pc, self.omega)

    def mu_vapor(self, T):
        if getattr(self, "dilute_viscosity", None):
            return self.dilute_viscosity(T)
        return lucas_dilute_viscosity(T, self.Tc)

    def k_liquid(self, T):
        return sato_riedel_conductivity(T, self.Tc)

    def k_vapor(self, T):
        if getattr(self, "dilute_conductivity", None):
            return self.dilute_conductivity(T)
        return eucken_conductivity(self.mu_vapor(T), self.cp0(T))

    def sigma(self, T):
        return power_law_surface_tension(T, self.surface_tension, self.sigma_Tc)


def clausius_clapeyron(fluid, T):
    """h_fg = T (1/rho_v - 1/rho_l) dp/dT from the fluid's ancillary equations, J/kg."""
    rho_l = fluid.rho_l(T)
    rho_v = ancillary_vapor_density(T, fluid.rhoV, fluid.M)
    return T * (1.0 / rho_v - 1.0 / rho_l) * wagner_pressure_slope(T, fluid.pS)


# --- FC-87: n-perfluoropentane, C5F12 ---------------------------------------
# Gao et al., Ind. Eng. Chem. Res. (2022), equations of state for the
# n-perfluoroalkanes, doi:10.1021/acs.iecr.1c02969: critical
# point, molar mass, acentric factor, ideal-gas heat capacity and ancillary
# equations as given in CoolProp's dev/fluids/n-Perfluoropentane.json.
C5F12_PS = dict(Tr=421.0, pc=2063000.0, n=[-8.4733, 3.5899, -3.3162, -4.1966, -1.6897],
                t=[1.0, 1.5, 1.97, 3.63, 11.74])
C5F12_CP0 = dict(Tc=421.0, c0=15.0, n=[5.761, 19.37, 7.096],
                 t=[1.152019002375297, 2.4370546318289787, 4.771971496437055])
# n-perfluorohexane, same source (dev/fluids/n-Perfluorohexane.json).
C6F14_PS = dict(Tr=448.0, pc=1741600.0, n=[-9.0231, 5.1365, -4.8413, -5.2906, -2.937],
                t=[1.0, 1.5, 1.9, 3.75, 11.7])
C6F14_CP0 = dict(Tc=448.0, c0=17.0, n=[4.902, 23.43, 10.52],
                 t=[0.9665178571428571, 2.03125, 4.424107142857143])


def cp0_c5f12(T):
    return planck_einstein_cp0(T, **C5F12_CP0)


def cp0_c6f14(T):
    return planck_einstein_cp0(T, **C6F14_CP0)


def cp0_perfluoroalkane(T, carbons):
    """Ideal-gas heat capacity of C(n)F(2n+2) by adding one CF2 increment per
    carbon beyond six; the increment is cp0(C6F14) - cp0(C5F12) at the same T."""
    return cp0_c6f14(T) + (carbons - 6) * (cp0_c6f14(T) - cp0_c5f12(T))


FC87 = Fluid(
    "FC-87", M=0.288034, Tc=421.0, pc=2063000.0, omega=0.436,
    vapor_pressure=lambda T: wagner_pressure(T, C5F12_PS), pS=C5F12_PS,
    rhoL=dict(Tr=421.0, rhoc=2170.0, n=[3.9956, -4.6464, 8.1411, -7.7694, 3.4916],
              t=[0.464, 0.9, 1.4, 1.9, 2.6]),
    rhoV=dict(Tr=421.0, rhoc=2170.0, using_tau_r=False, n=[-4.456, -7.6886, -24.64, -62.48, -163.57],
              t=[0.479, 1.51, 3.35, 6.71, 14.76]),
    clausius_clapeyron=True, cp0=cp0_c5f12,
    # Mulero & Cachadina, J. Phys. Chem. Ref. Data 43, 023104 (2014): perfluoropentane.
    surface_tension=[(0.04394, 1.254)], sigma_Tc=420.555,
)

# --- FC-72: n-perfluorohexane, C6F14 (Gao et al. 2022, as above) -------------
FC72 = Fluid(
    "FC-72", M=0.338042, Tc=448.0, pc=1741600.0, omega=0.497,
    vapor_pressure=lambda T: wagner_pressure(T, C6F14_PS), pS=C6F14_PS,
    rhoL=dict(Tr=448.0, rhoc=1825.0, n=[4.5417, -5.3549, 5.7116, -2.6333, 1.1928],
              t=[0.463, 0.85, 1.25, 1.75, 3.45]),
    rhoV=dict(Tr=448.0, rhoc=1825.0, using_tau_r=False, n=[-4.9298, -13.949, -53.702, -113.62, -262.16],
              t=[0.476, 1.88, 4.73, 10.4, 21.05]),
    clausius_clapeyron=True, cp0=cp0_c6f14,
    # No Mulero-Cachadina fit exists for C6F14; the (1 - Tr)^n form takes the
    # exponent of their perfluoropentane fit (1.254; perfluorobutane 1.242).
    surface_tension=[(1.0, 1.254)], sigma_Tc=448.0,
)

# --- FC-84: n-perfluoroheptane, C7F16 -----------------------------------------
# Critical point: Marsh et al., "Vapor-liquid critical properties of elements
# and compounds. 10. Organic compounds containing halogens", J. Chem. Eng. Data
# 52, 1509 (2007): Tc 476 K, pc 1.63 MPa, M 388.049 g/mol.
# Vapour pressure: Antoine constants of Reid, Prausnitz & Poling, The
# Properties of Gases and Liquids, 4th ed. (1987), Appendix A:
# ln(p/mmHg) = 15.9747 - 2719.68 / (T/K - 64.50).
C7F16_ANTOINE = (15.9747, 2719.68, -64.50)


def antoine_c7f16(T):
    a, b, c = C7F16_ANTOINE
    return math.exp(a - b / (T + c)) * 133.322368


# Acentric factor by its definition, from the Antoine curve at Tr = 0.7.
C7F16_OMEGA = -math.log10(antoine_c7f16(0.7 * 476.0) / 1.63e6) - 1.0

FC84 = Fluid(
    "FC-84", M=0.388049, Tc=476.0, pc=1.63e6, omega=C7F16_OMEGA,
    vapor_pressure=antoine_c7f16, cp0=lambda T: cp0_perfluoroalkane(T, 7),
    surface_tension=[(1.0, 1.254)], sigma_Tc=476.0,
)

# --- FC-77: modelled as n-perfluorooctane, C8F18 ------------------------------
# Critical point: Marsh et al. (2007), as above: Tc 498.2 K, pc 1.50 MPa,
# M 438.057 g/mol. Normal boiling point 103-104 C (Sigma-Aldrich catalogue,
# perfluorooctane 98 %); 376.65 K is used. No published Antoine constants were
# found, so the vapour pressure is Lee-Kesler with the acentric factor that
# puts the normal boiling point on the curve.
C8F18_TB = 376.65
C8F18_OMEGA = acentric_through_boiling_point(C8F18_TB, 498.2, 1.50e6)

FC77 = Fluid(
    "FC-77", M=0.438057, Tc=498.2, pc=1.50e6, omega=C8F18_OMEGA,
    vapor_pressure=lambda T: lee_kesler_pressure(T, 498.2, 1.50e6, C8F18_OMEGA),
    cp0=lambda T: cp0_perfluoroalkane(T, 8),
    surface_tension=[(1.0, 1.254)], sigma_Tc=498.2,
)

# --- OS-10: modelled as hexamethyldisiloxane (MM) -----------------------------
# Thol, Dubberke, Rutkai, Windmann, Koester, Span, Vrabec, Fluid Phase Equilib.
# 418, 133 (2016): molar mass, acentric factor, ideal-gas heat capacity
# (reducing temperature 518.7 K); ancillary equations and critical point
# (518.75 K, 1.939 MPa) as in CoolProp's dev/fluids/MM.json.
MM_PS = dict(Tr=518.75, pc=1939000.0,
             n=[-4.060293696270762, 4.510185129815067, -4.885232278579032, -2.6822903046438245,
                -5.299617058057907, -0.6930990905959292],
             t=[0.37949999999999995, 0.39249999999999996, 0.8333333333333334, 1.1666666666666667, 3.5, 7.0])
OS10 = Fluid(
    "OS-10", M=0.16237752, Tc=518.75, pc=1939000.0, omega=0.418,
    vapor_pressure=lambda T: wagner_pressure(T, MM_PS), pS=MM_PS,
    rhoL=dict(Tr=518.75, rhoc=1589.825,
              n=[-8303.078722649547, 19907.82160633168, -58594.419720744074, 46994.93794195376,
                 -3.7736967695961456, 1.5306273870930966],
              t=[0.053000000000000005, 0.060000000000000005, 0.07300000000000001, 0.07500000000000001,
                 0.38149999999999995, 1.0]),
    rhoV=dict(Tr=518.75, rhoc=1589.825, using_tau_r=True,
              n=[1.9064998880167185, -2.8523897486872647, -0.5934746441822841, -5.144563593564645,
                 1.0148163085613484, -7.087704476079893],
              t=[0.069, 0.11800000000000001, 0.374, 0.8333333333333334, 1.3333333333333333, 3.5]),
    clausius_clapeyron=True,
    cp0=lambda T: planck_einstein_cp0(T, Tc=518.7, c0=4.0, n=[19.74, 29.58, 18.59, 4.87],
                                      t=[6.940427993, 2.699055331, 0.038557933, 12.14574899]),
    # Mulero & Cachadina (2014): hexamethyldisiloxane.
    surface_tension=[(0.04576, 1.272)], sigma_Tc=518.75,
)

# --- R134a --------------------------------------------------------------------
# Tillner-Roth & Baehr, J. Phys. Chem. Ref. Data 23, 657 (1994): molar mass,
# acentric factor, ideal-gas heat capacity (reducing temperature 374.18 K);
# ancillary equations and critical point (374.21 K, 4.05928 MPa) as in
# CoolProp's dev/fluids/R134a.json. Dilute-gas viscosity: Huber, Laesecke &
# Perkins, Ind. Eng. Chem. Res. 42, 3163 (2003). Dilute-gas conductivity:
# McLinden, Klein & Perkins, Int. J. Refrig. 23, 43 (2000).
R134A_PS = dict(Tr=374.21, pc=4059280.0,
                n=[0.4331478287291047, -9.090302559074352, 2.1476074125217703, -1.557687007603464,
                   -3.5020328972698604, 14.958442337201044],
                t=[0.845, 0.99, 1.14, 2.651, 4.507, 17.235])
R134A = Fluid(
    "R134a", M=0.102032, Tc=374.21, pc=4059280.0, omega=0.32684,
    vapor_pressure=lambda T: wagner_pressure(T, R134A_PS), pS=R134A_PS,
    # The liquid-density ancillary of the fluid file (stated maximum error
    # 4.7 %) bends irregularly between -40 and 60 C; the Rackett form is
    # smooth and keeps within about 0.5 % of tabulated densities to 80 C.
    rhoV=dict(Tr=374.21, rhoc=5017.053, using_tau_r=True,
              n=[-5.147386240766544, 5.34618043286371, -7.611015272838434, -28.85436432788653,
                 -9.079306067130748, 64.0],
              t=[0.476, 0.966, 1.321, 8.491, 13.463, 13.463]),
    clausius_clapeyron=True,
    cp0=lambda T: power_cp0(T, Tc=374.18, c0=1.0 - 1.629789, n=[-9.723916, -3.92717], t=[-0.5, -0.75]),
    dilute_viscosity=lambda T: chapman_enskog_viscosity(T, 299.363, [0.355404, -0.464337, 0.0257353]),
    dilute_conductivity=lambda T: -0.0105248 + 8.00982e-5 * T,
    # Mulero, Cachadina & Parra, J. Phys. Chem. Ref. Data 41, 043105 (2012): R134a.
    surface_tension=[(0.05801, 1.241)], sigma_Tc=374.21,
)

# --- R113 ---------------------------------------------------------------------
# Marx, Pruss & Wagner, "Neue Zustandsgleichungen fuer R 12, R 22, R 11 und
# R 113", Fortschr.-Ber. VDI 19/57 (1992): molar mass, acentric factor,
# ideal-gas heat capacity; ancillary equations and critical point (487.21 K,
# 3.3922 MPa) as in CoolProp's dev/fluids/R113.json. Its triple point is
# 236.93 K: the -40 C row (refused, frozen) keeps the subcooled-liquid values
# of these correlations, 3.8 K below it.
R113_PS = dict(Tr=487.21, pc=3392200.0,
               n=[-7.513797278929454, 1.5095312092676123, -1.9699733346499353, 1.7578730760232852,
                  -4.592035089583662, -0.41772646096774985],
               t=[1.0, 1.296, 2.592, 3.34, 4.285, 10.465])


def ppds_liquid_viscosity(T, a, b, c, d, e):
    """VDI Heat Atlas (2010), PPDS equation: e exp(a x^(1/3) + b x^(4/3)), x = (c - T)/(T - d)."""
    x = (c - T) / (T - d)
    return e * math.exp(a * x ** (1.0 / 3.0) + b * x ** (4.0 / 3.0))


R113 = Fluid(
    "R113", M=0.187375, Tc=487.21, pc=3392200.0, omega=0.252535,
    vapor_pressure=lambda T: wagner_pressure(T, R113_PS), pS=R113_PS,
    # The liquid-density ancillary of the fluid file bends the wrong way
    # between -40 C and 30 C (its extrapolation below the triple point); the
    # Rackett form is used instead.
    rhoV=dict(Tr=487.21, rhoc=2988.6591060707137, using_tau_r=True,
              n=[-53.51591930070364, 1179.0791709251655, -1132.4832595523026, 1.7901473308750928,
                 -6.764890888618531, 2.256439191313591],
              t=[0.547, 0.639, 0.644, 1.238, 3.962, 5.593]),
    clausius_clapeyron=True,
    cp0=lambda T: planck_einstein_cp0(T, Tc=487.21, c0=3.9999966,
                                      n=[12.4464495, 2.72181845, 0.692712415, 3.32248298],
                                      t=[1.04971737, 3.29788641, 8.62650812, 3.29670446]),
    # VDI Heat Atlas, 2nd ed. (2010), D3.1 (PPDS): 1,1,2-trichlorotrifluoroethane.
    liquid_viscosity=lambda T: ppds_liquid_viscosity(T, 0.82677, 1.39278, 641.776, -33.411, 6.607e-5),
    # Mulero, Cachadina & Parra (2012): R113.
    surface_tension=[(0.0556, 1.24)], sigma_Tc=487.21,
)

# --- NH3 ------------------------------------------------------------------------
# Tillner-Roth, Harms-Watzenberg & Baehr, DKV-Tagungsbericht 20, 167 (1993):
# molar mass, acentric factor, ideal-gas heat capacity; ancillary equations and
# critical point (405.4 K, 11.333 MPa) as in CoolProp's dev/fluids/Ammonia.json.
# Dilute-gas viscosity: Fenghour et al., J. Phys. Chem. Ref. Data 24, 1649
# (1995). Dilute-gas conductivity: Tufeu, Ivanov, Garrabos & Le Neindre, Ber.
# Bunsenges. Phys. Chem. 88, 422 (1984). Liquid viscosity and liquid heat
# capacity: Perry's Chemical Engineers' Handbook, 8th ed., Tables 2-313
# (DIPPR equation 101) and 2-153 (DIPPR equation 114, with DIPPR's
# Tc = 405.65 K).
def dippr114_heat_capacity(T, Tc, a, b, c, d):
    """DIPPR equation 114 for the liquid heat capacity near the critical point,
    tau = 1 - T/Tc, J/(kmol K)."""
    x = 1.0 - T / Tc
    return (a * a / x + b - 2.0 * a * c * x - a * d * x ** 2 - c * c * x ** 3 / 3.0
            - c * d * x ** 4 / 2.0 - d * d * x ** 5 / 5.0)


NH3_PS = dict(Tr=405.4, pc=11333000.0,
              n=[0.0016131703802769548, 0.01339903644956835, -6.4517151211338994, -4.349105787320862,
                 1.8295554336003688, 7.011533373126273],
              t=[0.108, 0.435, 0.971, 4.023, 4.944, 17.494])
NH3 = Fluid(
    "NH3", M=0.01703026, Tc=405.4, pc=11333000.0, omega=0.25601,
    vapor_pressure=lambda T: wagner_pressure(T, NH3_PS), pS=NH3_PS,
    rhoL=dict(Tr=405.4, rhoc=13211.777154312385,
              n=[0.6217530323464998, 116.65648581323893, -116.06575843470785, 2.722640286484237,
                 -2.6080795358675433, 18.393705416728867],
              t=[0.217, 0.713, 0.724, 1.557, 3.994, 9.339]),
    rhoV=dict(Tr=405.4, rhoc=13211.777154312385, using_tau_r=True,
              n=[1.2911157089516188, -1.4201786958021996, -145.4871281248165, 140.71212306607288,
                 -3.147462914747211, -0.9907144617787934],
              t=[0.037, 0.04, 0.584, 0.585, 2.858, 6.099]),
    clausius_clapeyron=True,
    cp0=lambda T: power_cp0(T, Tc=405.4, c0=0.0, n=[11.47434, -1.296211, 0.5706757],
                            t=[1.0 / 3.0, -1.5, -1.75]),
    liquid_viscosity=lambda T: math.exp(-6.743 + 598.3 / T - 0.7341 * math.log(T) - 3.69e-27 * T ** 10),
    liquid_cp=lambda T: dippr114_heat_capacity(T, 405.65, 61.289, 80925.0, 799.4, -2651.0),
    dilute_viscosity=lambda T: chapman_enskog_viscosity(T, 386.0, [4.9931822, -0.61122364, 0.0,
                                                                   0.18535124, -0.11160946]),
    dilute_conductivity=lambda T: (0.03589 - 0.000175 * T + 4.551e-7 * T ** 2 + 1.685e-10 * T ** 3
                                   - 4.828e-13 * T ** 4),
    # Mulero, Cachadina & Parra (2012): ammonia.
    surface_tension=[(0.1028, 1.211), (-0.09453, 5.585)], sigma_Tc=405.4,
)

MODELS = {f.name: f for f in (FC87, FC72, FC84, FC77, OS10, R134A, R113, NH3)}

# ---------------------------------------------------------------------------
# Building the columns
# ---------------------------------------------------------------------------


def lewis_squires(T, mu_anchor):
    """Lewis & Squires liquid viscosity chart through one known value:
    mu^-0.2661 = mu_K^-0.2661 + (T - T_K)/233, mu in mPa s, T in K."""
    base = (mu_anchor * 1000.0) ** -0.2661 + (T - T_ANCHOR) / 233.0
    return base ** (-1.0 / 0.2661) / 1000.0


def shape_function(fluid, prop):
    """The published temperature dependence used for one property of one fluid."""
    m = MODELS[fluid]
    return {
        "LiquidDensity": m.rho_l,
        "LiquidSpecificHeat": m.cp_liquid,
        "VaporSpecificHeat": m.cp_vapor,
        "LiquidViscosity": getattr(m, "liquid_viscosity", None),
        "VaporViscosity": m.mu_vapor,
        "LiquidConductivity": m.k_liquid,
        "VaporConductivity": m.k_vapor,
        "SurfaceTension": m.sigma,
        "LatentHeat": m.latent_heat,
    }[prop]


def pressure_exponent(fluid, anchor_value):
    """1, or for a fluid with a second fixed pressure the exponent s that puts
    p8 (P(T)/P(T8))^s through it."""
    for (name, row), text in FIXED_SECOND_PRESSURE.items():
        if name == fluid:
            P = MODELS[fluid].psat
            return math.log(float(text) / anchor_value) / math.log(P(TEMPS_K[row]) / P(T_ANCHOR))
    return 1.0


def reference_shaped(fluid, prop):
    """Whether this column takes the reference shape: one of the four fluids,
    and the reference has a value at 30 C."""
    return fluid in REFERENCE_FLUIDS and reference_value(fluid, prop, ANCHOR) is not None


def computed_column(fluid, prop):
    """Floating-point values of one fluid's column, anchored: the reference
    shape where it applies and has a value at the row, else the correlation's."""
    column = model_column(fluid, prop)
    if not reference_shaped(fluid, prop):
        return column
    anchor = float(FIXED_ANCHOR[fluid][PROPERTIES.index(prop)])
    ref30 = reference_value(fluid, prop, ANCHOR)
    for row in range(ROWS):
        ref = reference_value(fluid, prop, row)
        if ref is not None:
            column[row] = anchor * ref / ref30
    return column


def model_column(fluid, prop):
    """Floating-point values of one fluid's column shaped by its correlations,
    anchored; None at rows at or above the critical temperature, where no
    saturated state exists."""
    anchor = float(FIXED_ANCHOR[fluid][PROPERTIES.index(prop)])
    m = MODELS[fluid]
    rows = [T if T < m.Tc else None for T in TEMPS_K]
    if prop == "SaturationPressure":
        s = pressure_exponent(fluid, anchor)
        return [T and anchor * (m.psat(T) / m.psat(T_ANCHOR)) ** s for T in rows]
    if prop == "VaporDensity":
        p = model_column(fluid, "SaturationPressure")
        return [T and anchor * (p[k] / p[ANCHOR]) * (m.rho_v_over_p(T) / m.rho_v_over_p(T_ANCHOR))
                for k, T in enumerate(rows)]
    if prop == "LiquidViscosity" and shape_function(fluid, prop) is None:
        return [T and lewis_squires(T, anchor) for T in rows]
    f = shape_function(fluid, prop)
    return [T and anchor * f(T) / f(T_ANCHOR) for T in rows]


def round_decimal(value):
    """The value rounded to six significant digits, as a Decimal."""
    return decimal.Decimal("%.6g" % value)


def format_value(value, prop):
    """Decimal text of at most six significant digits, without trailing zeros."""
    d = round_decimal(value).normalize()
    if prop in SCIENTIFIC:
        sign, digits, exponent = d.as_tuple()
        mantissa = "".join(map(str, digits))
        power = len(digits) - 1 + exponent
        text = mantissa[0] + ("." + mantissa[1:] if len(mantissa) > 1 else "")
        return ("-" if sign else "") + text + "e" + str(power)
    return format(d, "f")


def table_texts(column=None):
    """{property: {fluid: [18 decimal texts]}}; column(fluid, prop) gives the
    floating-point values (computed_column unless told otherwise)."""
    column = column or computed_column
    tables = {}
    for prop in PROPERTIES:
        columns = {}
        for fluid in FLUIDS:
            if fluid == "Water":
                columns[fluid] = FIXED_WATER[prop].split()
                continue
            values = column(fluid, prop)
            texts = []
            for row, value in enumerate(values):
                if (fluid, row) in PLACEHOLDER_ROWS:
                    texts.append(PLACEHOLDER_ROWS[(fluid, row)][prop])
                    continue
                if value is None or not math.isfinite(value) or value <= 0:
                    raise SystemExit("%s %s row %d: no positive value (%r)" % (fluid, prop, row + 1, value))
                if row == ANCHOR:
                    texts.append(FIXED_ANCHOR[fluid][PROPERTIES.index(prop)])
                elif prop == "SaturationPressure" and (fluid, row) in FIXED_SECOND_PRESSURE:
                    fixed = FIXED_SECOND_PRESSURE[(fluid, row)]
                    if reference_shaped(fluid, prop):
                        if abs(float(fixed) / value - 1.0) > SECOND_PRESSURE_SLACK:
                            raise SystemExit("%s %s bar is off the reference-shaped curve (%.6g)"
                                             % (fluid, fixed, value))
                    elif round_decimal(value) != decimal.Decimal(fixed):
                        raise SystemExit("%s pressure curve misses %s bar" % (fluid, fixed))
                    texts.append(fixed)
                else:
                    texts.append(format_value(value, prop))
            columns[fluid] = texts
        tables[prop] = columns
    return tables


HEADER = """\
// Saturated property tables of the nine fluids, rows -40 C to 130 C.
// GENERATED by tools/make_fluid_tables.py -- do not edit by hand; change the
// generator and run it again. Methods and sources: docs/property-data.md.
#include "data/FluidPropertyTables.h"

namespace FluidPropertyTables {
"""


def render():
    tables = table_texts()
    out = [HEADER]
    for prop in PROPERTIES:
        out.append("\nconst PropertyTable %s = {\n" % prop)
        for fluid in FLUIDS:
            literals = [t + "L" for t in tables[prop][fluid]]
            out.append("    // %s\n" % fluid)
            out.append("    {" + ", ".join(literals[:9]) + ",\n")
            out.append("     " + ", ".join(literals[9:]) + "},\n")
        out.append("};\n")
    out.append("\n}  // namespace FluidPropertyTables\n")
    return "".join(out)


# ---------------------------------------------------------------------------
# Fluid files: five fluids shipped as data (docs/fluid-files.md), each row
# the reference's saturated state rounded as the tables are
# ---------------------------------------------------------------------------

MORE_REFERENCE_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "reference",
                                   "reference-properties-more.tsv")
FLUIDS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "fluids")

# A row whose saturation pressure exceeds this is refused with Plimit, as is
# a row at or above the critical point; a row below the triple point with Freeze.
PRESSURE_LIMIT_BAR = 20.0

# The columns of a fluid file after Temperature, their units as the file
# writes them, and the properties a file may mark unknown (the model reads
# the other six).
FLUID_FILE_UNITS = {
    "LiquidDensity": "kg/m3", "VaporDensity": "kg/m3", "LiquidSpecificHeat": "kJ/(kg K)",
    "VaporSpecificHeat": "kJ/(kg K)", "LiquidViscosity": "kg/(m s)", "VaporViscosity": "kg/(m s)",
    "LiquidConductivity": "W/(m K)", "VaporConductivity": "W/(m K)", "SurfaceTension": "N/m",
    "SaturationPressure": "bar", "LatentHeat": "kJ/kg",
}
REPORT_ONLY = {"VaporSpecificHeat", "VaporViscosity", "LiquidConductivity", "VaporConductivity",
               "SaturationPressure"}

COOLPROP = ("CoolProp 6.8.0 (I. H. Bell, J. Wronski, S. Quoilin, V. Lemort, Ind. Eng. Chem. Res. 53, 2498 (2014)), "
            "HEOS backend: saturated liquid at quality 0, vapour at quality 1, h_fg = h(Q=1) - h(Q=0)")
BELL_LAESECKE = ("Viscosity: I. H. Bell, A. Laesecke, residual-entropy scaling, 16th International Refrigeration "
                 "and Air Conditioning Conference at Purdue (2016)")
MULERO_2012 = "Surface tension: A. Mulero, I. Cachadina, M. I. Parra, J. Phys. Chem. Ref. Data 41, 043105 (2012)"
PERKINS_HUBER = "Thermal conductivity: R. A. Perkins, M. L. Huber, J. Chem. Eng. Data 56, 4868 (2011)"

# The shipped fluids in the order fluids are listed: the reference file's
# fluid name, short and display names, the molar mass, triple and critical
# points (C) and the sources, as the reference file's header gives them.
# 'header' lists texts the header must hold, so that a changed reference
# file cannot go unnoticed under an old citation.
SHIPPED_FLUIDS = [
    dict(reference="R1234yf", short="R1234yf", display="R1234yf (MW=114)", molar_mass="114.042",
         triple="-53.15", critical="94.70",
         sources=["Equation of state: M. Richter, M. O. McLinden, E. W. Lemmon, J. Chem. Eng. Data 56, 3254 (2011)",
                  BELL_LAESECKE, PERKINS_HUBER, MULERO_2012],
         header=["Richter et al. 2011 (R1234yf)", "Perkins & Huber 2011 (R1234yf, R1234ze(E))",
                 "Mulero et al. 2012 (R1234yf, R245fa, methanol)"]),
    dict(reference="R1234ze(E)", short="R1234ze", display="R1234ze(E) (MW=114)", molar_mass="114.042",
         triple="-104.53", critical="109.37",
         sources=["Equation of state: M. Thol, E. W. Lemmon, Int. J. Thermophys. 37 (2016), "
                  "doi:10.1007/s10765-016-2040-6",
                  BELL_LAESECKE, PERKINS_HUBER,
                  "Surface tension: A. Mulero, I. Cachadina, J. Phys. Chem. Ref. Data 43, 023104 (2014)"],
         header=["Thol & Lemmon 2016 (R1234ze(E))", "Perkins & Huber 2011 (R1234yf, R1234ze(E))",
                 "Mulero & Cachadina 2014 (R1234ze(E))"]),
    dict(reference="R245fa", short="R245fa", display="R245fa (MW=134)", molar_mass="134.048",
         triple="-102.10", critical="153.86",
         sources=["Equation of state: R. Akasaka, Y. Zhou, E. W. Lemmon, J. Phys. Chem. Ref. Data 44, 013104 (2015)",
                  BELL_LAESECKE,
                  "Thermal conductivity: extended corresponding states, M. L. Huber, A. Laesecke, R. A. Perkins, "
                  "Ind. Eng. Chem. Res. 42, 3163 (2003)",
                  MULERO_2012],
         header=["Akasaka et al. 2015 (R245fa)", "Huber et al. 2003, ECS (R245fa)",
                 "Mulero et al. 2012 (R1234yf, R245fa, methanol)"]),
    dict(reference="R1233zd(E)", short="R1233zd", display="R1233zd(E) (MW=130)", molar_mass="130.494",
         triple="-78.00", critical="166.45",
         sources=["Equation of state: M. E. Mondejar, M. O. McLinden, E. W. Lemmon, J. Chem. Eng. Data 60, 2477 (2015)",
                  BELL_LAESECKE,
                  "Thermal conductivity: no model in CoolProp 6.8.0 for this fluid; both conductivities are unknown",
                  "Surface tension: C. Kondou, R. Nagata, N. Nii, S. Koyama, Y. Higashi, Int. J. Refrig. 53, 80 (2015)"],
         header=["Mondejar et al. 2015 (R1233zd(E))", "none (R1233zd(E))", "Kondou et al. 2015 (R1233zd(E))"]),
    dict(reference="Methanol", short="Methanol", display="Methanol (MW=32)", molar_mass="32.0422",
         triple="-97.54", critical="239.35",
         sources=["Equation of state: L. Piazza, R. Span, Fluid Phase Equilib. 349, 12 (2013)",
                  "Viscosity: H. W. Xiang, A. Laesecke, M. L. Huber, J. Phys. Chem. Ref. Data 35, 1597 (2006)",
                  "Thermal conductivity: E. A. Sykioti, M. J. Assael, M. L. Huber, R. A. Perkins, "
                  "J. Phys. Chem. Ref. Data 42, 043101 (2013)",
                  MULERO_2012],
         header=["Piazza & Span 2013 (methanol)", "Xiang et al. 2006 (methanol)", "Sykioti et al. 2013 (methanol)",
                 "Mulero et al. 2012 (R1234yf, R245fa, methanol)"]),
]
SHARED_HEADER = ["CoolProp 6.8.0", "Bell & Laesecke 2016, residual-entropy scaling (R1234yf, R1234ze(E), R245fa, R1233zd(E))",
                 "Molar masses (g/mol): " + ", ".join(f["molar_mass"] for f in SHIPPED_FLUIDS) + "."]


def reference_header(path):
    """The reference file's '#' header as one line of text."""
    with open(path, encoding="utf-8") as f:
        return " ".join(line[1:].strip() for line in f if line.startswith("#"))


def check_shipped_sources(path=MORE_REFERENCE_FILE):
    """Stops unless the reference file's header names what SHIPPED_FLUIDS cites."""
    header = reference_header(path)
    for f in SHIPPED_FLUIDS:
        points = "%s %s / %s" % (f["reference"], f["triple"], f["critical"])
        for text in f["header"] + [points]:
            if text not in header:
                raise SystemExit("%s: the header does not name '%s'" % (path, text))
        if f["display"] != "%s (MW=%d)" % (f["display"].split(" (")[0], round(float(f["molar_mass"]))):
            raise SystemExit("%s: display name and molar mass %s differ" % (f["display"], f["molar_mass"]))
    for text in SHARED_HEADER:
        if text not in header:
            raise SystemExit("%s: the header does not name '%s'" % (path, text))


def shipped_status(fluid, row, cells):
    """The status of one row by the rule: Freeze below the triple point,
    Plimit at or above the critical point or above the pressure limit,
    otherwise Okay. The reference's own statuses must agree with the points."""
    t = TEMPS_C[row]
    above_critical = t >= float(fluid["critical"])
    for prop in PROPERTIES:
        value, status = cells[(fluid["reference"], prop, row)]
        if (status == "above_critical") != above_critical or status == "below_triple":
            raise SystemExit("%s %d C %s: reference status %s" % (fluid["reference"], t, prop, status))
    if t < float(fluid["triple"]):
        return "Freeze"
    if above_critical or cells[(fluid["reference"], "SaturationPressure", row)][0] > PRESSURE_LIMIT_BAR:
        return "Plimit"
    return "Okay"


def csv_field(text):
    """One field of a comma-separated line, quoted where it holds a comma or a quote."""
    if "," in text or '"' in text or text != text.strip():
        return '"' + text.replace('"', '""') + '"'
    return text


def fluid_file_text(fluid, cells):
    """The whole text of one shipped fluid file."""
    name = fluid["reference"]
    lines = [
        "# %s: saturated properties at the program's table temperatures, -40 to 130 C by 10 K." % fluid["display"],
        "# Written by tools/make_fluid_tables.py from data/reference/reference-properties-more.tsv;",
        "# do not edit by hand. The format: docs/fluid-files.md.",
        "# Values are the reference's rounded to six significant digits. A row above %g bar or at or above"
        % PRESSURE_LIMIT_BAR,
        "# the critical point (%s C) is Plimit, one below the triple point (%s C) Freeze."
        % (fluid["critical"], fluid["triple"]),
        "name," + csv_field(fluid["display"]),
        "short name," + csv_field(fluid["short"]),
        "source," + csv_field(COOLPROP),
    ]
    lines += ["source," + csv_field(text) for text in fluid["sources"]]
    lines.append(",".join(["Temperature"] + PROPERTIES))
    lines.append(",".join(["C"] + [FLUID_FILE_UNITS[p] for p in PROPERTIES]))
    for row in range(ROWS):
        status = shipped_status(fluid, row, cells)
        if status != "Okay":
            lines.append("%d,%s" % (TEMPS_C[row], status))
            continue
        fields = [str(TEMPS_C[row])]
        for prop in PROPERTIES:
            value, reference_status = cells[(name, prop, row)]
            if value is None:
                if prop not in REPORT_ONLY or reference_status != "unavailable":
                    raise SystemExit("%s %d C: no %s for an accepted row" % (name, TEMPS_C[row], prop))
                fields.append("unknown")
            elif not math.isfinite(value) or value <= 0:
                raise SystemExit("%s %d C %s: no positive value (%r)" % (name, TEMPS_C[row], prop, value))
            else:
                fields.append(format_value(value, prop))
        lines.append(",".join(fields))
    return "\n".join(lines) + "\n"


def fluid_files():
    """{file name: text} of the shipped fluid files."""
    check_shipped_sources()
    cells = {(fluid, prop, row): (value, status)
             for fluid, prop, row, value, status in read_reference_cells(MORE_REFERENCE_FILE)}
    return {f["short"] + ".csv": fluid_file_text(f, cells) for f in SHIPPED_FLUIDS}


def check_fluid_files(folder):
    """Differences between the fluid files in folder and the generated ones, as lines; none when equal."""
    wanted = fluid_files()
    present = sorted(n for n in os.listdir(folder) if n.endswith(".csv"))
    problems = ["%s: not written by the generator" % n for n in present if n not in wanted]
    for name, text in wanted.items():
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            problems.append("%s: missing" % path)
            continue
        with open(path, encoding="utf-8", newline="") as f:
            current = f.read()
        if current != text:
            import difflib
            diff = difflib.unified_diff(current.splitlines(True), text.splitlines(True), path, "generated", n=1)
            problems.extend(line.rstrip("\n") for line in list(diff)[:40])
    return problems


# ---------------------------------------------------------------------------
# Cross-checks for the documentation (--report)
# ---------------------------------------------------------------------------


# Accepted rows (0-based) of the fluids compared with the reference, as the
# status table in data/FluidPropertyTables.cpp has them.
ACCEPTED_ROWS = {"R134a": range(0, 11), "Water": range(5, 18), "R113": range(1, 18), "NH3": range(0, 10),
                 "OS-10": range(0, 18)}


def reference_deviations():
    """Worst deviation of the written tables from the reference over accepted
    cells, per fluid and property, before (every column shaped by its
    correlations, as the tables were) and after (reference shapes), and the
    offset of the given 30 C value."""
    before, after = table_texts(model_column), table_texts()
    print("\nDeviation from the reference equations of state over accepted cells, table/reference - 1:")
    print("  fluid   property            30 C given    worst before        worst after         cells")
    for fluid in ("R134a", "R113", "NH3", "OS-10", "Water"):
        for prop in PROPERTIES:
            rows = [r for r in ACCEPTED_ROWS[fluid] if reference_value(fluid, prop, r) is not None]
            if not rows:
                continue

            def worst(tables):
                devs = [(float(tables[prop][fluid][r]) / reference_value(fluid, prop, r) - 1.0, r) for r in rows]
                d, r = max(devs, key=lambda x: abs(x[0]))
                return "%+7.2f %% at %4d C" % (100.0 * d, TEMPS_C[r])

            given = float(FIXED_ANCHOR[fluid][PROPERTIES.index(prop)]) / reference_value(fluid, prop, ANCHOR) - 1
            print("  %-7s %-19s %+7.2f %%    %s   %s   %d" % (fluid, prop, 100.0 * given, worst(before),
                                                             worst(after), len(rows)))


def report():
    print("Pressure exponents: " + ", ".join(
        "%s s = %.5f" % (f, pressure_exponent(f, float(FIXED_ANCHOR[f][9]))) for f in ("NH3", "FC-87")))
    print("  (NH3's pressure column now follows the reference shape unbent; s is that of the")
    print("   correlation-shaped curve the tables held before.)")
    reference_deviations()
    print("C7F16 acentric factor from Antoine at Tr 0.7: %.4f" % C7F16_OMEGA)
    print("C8F18 acentric factor through Tb: %.4f" % C8F18_OMEGA)
    print("\nAnchor row against the published model at 30 C (table / model):")
    for fluid in FLUIDS:
        if fluid == "Water":
            continue
        m = MODELS[fluid]
        p = float(FIXED_ANCHOR[fluid][9]) * 1e5 / m.psat(T_ANCHOR)
        print("  %-6s p_sat %.3f" % (fluid, p))
    print("\nLatent heat shape h(T)/h(30 C): Clausius-Clapeyron vs Watson (n = 0.38)")
    for fluid in FLUIDS:
        m = MODELS.get(fluid)
        if not m or not getattr(m, "clausius_clapeyron", False):
            continue
        cells = []
        for row in range(ROWS):
            T = TEMPS_K[row]
            if T >= m.Tc - 0.5 or (fluid, row) in PLACEHOLDER_ROWS:
                continue
            cc = clausius_clapeyron(m, T) / clausius_clapeyron(m, T_ANCHOR)
            wa = watson_latent_heat(T, m.Tc) / watson_latent_heat(T_ANCHOR, m.Tc)
            if row % 4 == 0 or row == ROWS - 1:
                cells.append("%d C %.3f/%.3f" % (TEMPS_C[row], cc, wa))
        print("  %-6s %s" % (fluid, ", ".join(cells)))
    print("\nC7F16 vapour pressure, Antoine vs Lee-Kesler (same Tc, pc, omega), bar:")
    for tc in (-40, 0, 30, 60, 100, 130):
        T = tc + 273.15
        print("  %4d C  %.4g  %.4g" % (tc, antoine_c7f16(T) / 1e5,
                                        lee_kesler_pressure(T, 476.0, 1.63e6, C7F16_OMEGA) / 1e5))


def write_fluid_files(folder):
    os.makedirs(folder, exist_ok=True)
    for name, text in fluid_files().items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--output", help="write the table source to this file")
    group.add_argument("--check", help="compare this file with the generated text")
    group.add_argument("--fluids-dir", help="write the shipped fluid files into this folder")
    group.add_argument("--check-fluids", metavar="DIR", help="compare the fluid files in DIR with the generated ones")
    group.add_argument("--report", action="store_true", help="print the cross-checks")
    args = parser.parse_args()

    if args.report:
        report()
        return 0
    if args.check_fluids:
        problems = check_fluid_files(args.check_fluids)
        if problems:
            print("\n".join(problems))
            print("\nThe fluid files in %s differ from the output of %s; run the generator."
                  % (args.check_fluids, sys.argv[0]))
            return 1
        print("%s matches the generator" % args.check_fluids)
        return 0
    if args.fluids_dir:
        write_fluid_files(args.fluids_dir)
        return 0
    text = render()
    if args.check:
        with open(args.check, encoding="utf-8", newline="") as f:
            current = f.read()
        if current != text:
            import difflib
            diff = difflib.unified_diff(current.splitlines(True), text.splitlines(True),
                                        args.check, "generated", n=1)
            sys.stdout.writelines(list(diff)[:60])
            print("\n%s differs from the output of %s; run the generator." % (args.check, sys.argv[0]))
            return 1
        print("%s matches the generator" % args.check)
        return 0
    if args.output:
        with open(args.output, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        return 0
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "FluidPropertyValues.cpp"),
              "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    write_fluid_files(FLUIDS_DIR)
    return 0


if __name__ == "__main__":
    sys.exit(main())
