# Types of the compiled part of spraycool, for editors and type checkers. The
# documented functions are those of the spraycool package.
import os
from collections.abc import Callable
from typing import Any

import numpy as np
import numpy.typing as npt

COLUMNS: list[str]
DESIGN_COLUMNS: list[str]
RESULT_COLUMNS: list[str]
REQUIREMENT_RANGES: dict[str, tuple[float, float]]
STATUSES: list[str]
FLUID_COLUMN: str
STATUS_COLUMN: str
FAULT_COLUMN: str
CURVE_POINTS_COLUMN: str
DESIGN_ROW_BYTES: int
BUILT_IN_FLUID_COUNT: int

class ModelFaultError(ArithmeticError):
    """A floating-point fault of the model run; the message is the fault's text."""

class _FluidFileRefusal(ValueError):
    """A refused fluid file; args: message, path, line, column, problem."""

class Result:
    """One evaluated combination: inputs, status, results, boiling curve, report."""

    @property
    def fluid(self) -> str: ...
    @property
    def temperature_C(self) -> int: ...
    @property
    def diameter_um(self) -> int: ...
    @property
    def pressure_drop_bar(self) -> int: ...
    @property
    def distance_mm(self) -> int: ...
    @property
    def status(self) -> str: ...
    @property
    def status_text(self) -> str: ...
    @property
    def exit_velocity_m_per_s(self) -> float: ...
    @property
    def exit_weber(self) -> float: ...
    @property
    def exit_reynolds(self) -> float: ...
    @property
    def mass_flow_g_per_s(self) -> float: ...
    @property
    def volume_flow_mL_per_s(self) -> float: ...
    @property
    def sauter_diameter_um(self) -> float: ...
    @property
    def target_mass_flux_kg_per_m2_s(self) -> float: ...
    @property
    def target_volume_flux_mm_per_s(self) -> float: ...
    @property
    def chf_W_per_cm2(self) -> float: ...
    @property
    def reference_flux_W_per_cm2(self) -> float: ...
    @property
    def curve_points(self) -> int: ...
    @property
    def curve_superheat_C(self) -> npt.NDArray[np.float64]: ...
    @property
    def curve_flux_W_per_cm2(self) -> npt.NDArray[np.float64]: ...
    def report(self, form: str = "memo") -> str: ...
    def to_dict(self) -> dict[str, Any]: ...
    def _repr_html_(self) -> str: ...

def fluids() -> list[tuple[int, str, str, str, str | None, tuple[str, ...]]]: ...
def load_standard_fluids() -> list[tuple[bool, str]]: ...
def add_fluid_file(path: str | os.PathLike[str]) -> tuple[tuple[int, bool, list[str]], bytes]: ...
def add_fluid_text(text: bytes, path: str | os.PathLike[str]) -> tuple[int, bool, list[str]]: ...
def chosen_fluids(fluid: str) -> list[int]: ...
def properties(fluid: str, temperature: str) -> dict[str, Any]: ...
def evaluate(fluid: str, temperature: str, diameter: str, pressure_drop: str, distance: str) -> Result: ...
def _evaluate_combination(
    fluid_index: int, temperature: int, diameter: int, pressure_drop: int, distance: int
) -> Result: ...
def sweep(
    fluid: str,
    temperature: str,
    diameter: str,
    pressure_drop: str,
    distance: str,
    threads: int = 0,
    huge_pages: bool = True,
    codes: bool = False,
    progress: Callable[[int], object] | None = None,
) -> dict[str, npt.NDArray[Any]]: ...
def combination_count(
    fluid: str | None, temperature: str | None, diameter: str | None, pressure_drop: str | None, distance: str | None
) -> int | None: ...

def design(
    heat_flux: str,
    max_superheat: str | None,
    max_wall_temperature: str | None,
    safety_factor: str,
    rank_by: str,
    top: str,
    pareto_only: bool,
    fluid: str | None,
    temperature: str | None,
    diameter: str | None,
    pressure_drop: str | None,
    distance: str | None,
    threads: int = 0,
    progress: Callable[[int], object] | None = None,
) -> dict[str, Any]: ...
