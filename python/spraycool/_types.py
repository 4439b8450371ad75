"""The types the functions' inputs and results are annotated with."""

from collections.abc import Iterable
from typing import TYPE_CHECKING, Any, Union

import numpy as np
import numpy.typing as npt

from ._fluids import Fluid

#: One number: a whole number, or a float that holds one (30.0).
Number = Union[int, float, np.integer, np.floating]
#: A numeric input of sweep() and design(): one number, a sequence or 1-D
#: numpy array of them, or spray-eval's text ("400", "1,3,5", "200:2000:50").
Values = Union[Number, str, Iterable[Number], npt.NDArray[Any]]
#: One fluid: its number (fluids() lists the known ones), its short name, or
#: the Fluid itself (as load_fluid() returns it).
FluidValue = Union[int, str, np.integer, Fluid]
#: A fluid input of sweep() and design(): one fluid, a sequence or array of
#: them, a comma list, "all" (the nine built-in fluids) or "known" (every
#: known fluid).
Fluids = Union[FluidValue, Iterable[FluidValue], npt.NDArray[Any]]
#: Paired inputs of evaluate_many(): one value for every row, or a sequence
#: or 1-D array of one per row.
Paired = Union[Number, Iterable[Number], npt.NDArray[Any]]
PairedFluids = Union[FluidValue, Iterable[FluidValue], npt.NDArray[Any]]
#: The columns of rows: numpy arrays by name.
Columns = dict[str, npt.NDArray[Any]]

if TYPE_CHECKING:
    from pandas import DataFrame
else:

    class DataFrame:
        """Stands for pandas.DataFrame in signatures: pandas is imported only
        when a frame is asked for."""

    DataFrame.__module__ = "pandas"
