"""The known fluids: the nine built-in ones, then the fluids of fluid files
(docs/fluid-files.md), numbered from 10 in the order they were loaded: the
five shipped with the program and the user's folder at import, then each
file that load_fluid() loads."""

import os
import warnings
from typing import NamedTuple

from . import _core


class Fluid(NamedTuple):
    """A known fluid: one of the nine built-in fluids or the fluid of a fluid file.

    The tuple holds what it always held, so that ``number, name, display =
    fluid`` still works; where its data come from are properties."""

    number: int  #: its FluidIndex, as spray-eval's --fluid takes it: 1..9 built-in, then loaded fluids
    name: str  #: short name without padding, e.g. "R134a"
    display_name: str  #: the fluid list's entry, e.g. "R134a (MW=102)"

    @property
    def origin(self) -> str:
        """Where its data come from: "built-in", "shipped" (a file shipped with
        the program), "user folder" (read at import) or "file" (load_fluid())."""
        return _facts(self)[0]

    @property
    def path(self) -> str | None:
        """The file it was read from, as it was named (a shipped fluid's file
        name alone); None for a built-in fluid."""
        return _facts(self)[1]

    @property
    def sources(self) -> tuple[str, ...]:
        """The data's sources, one entry per source line of the file; for a
        built-in fluid, where its table's values come from and how its 30 C
        row compares with its model fluid (FC-72's and FC-87's ratios to the
        pure fluids' equations of state among them), the lines every fluid
        list and spray-eval's help show."""
        return _facts(self)[2]

    def __reduce__(self) -> tuple[object, tuple[object, ...]]:
        # A built-in fluid is its number, the same in every process. A loaded
        # fluid's number depends on what a process loaded, so it goes by its
        # names, with its file's bytes where load_fluid() read them, as a
        # pickled Result does: a spawned worker then knows it.
        if self.number <= _core.BUILT_IN_FLUID_COUNT:
            return Fluid, (self.number, self.name, self.display_name)
        text, path = file_text(self.number) or (None, None)
        return _rebuild_fluid, (self.name, self.display_name, text, path)


def _rebuild_fluid(name: str, display_name: str, text: bytes | None, path: str | None) -> Fluid:
    number = fluid_number(name, display_name, text, path)  # may add the fluid: before fluids()
    return fluids()[number - 1]


def _facts(fluid: Fluid) -> tuple[str, str | None, tuple[str, ...]]:
    """The origin, path and sources of the known fluid `fluid` names."""
    known = _core.fluids()
    if 1 <= fluid.number <= len(known) and tuple(known[fluid.number - 1][:3]) == tuple(fluid):
        _, _, _, origin, path, sources = known[fluid.number - 1]
        return origin, path, tuple(sources)
    raise LookupError(f"{fluid.name!r} ({fluid.display_name}) is not fluid {fluid.number} here; "
                      "spraycool.fluids() lists the fluids known in this process")


class FluidFileWarning(UserWarning):
    """A fluid file's trend that contradicts physics (the file loads all the
    same), or a file of the user's folder refused at import (the others
    load). The message is the core's, naming the file and its line."""


class FluidFileError(ValueError):
    """A fluid file that is refused whole: nothing of it is loaded. The
    message is ``PATH:LINE:COLUMN: problem`` (``PATH: problem`` for a file
    that cannot be read or is too large); ``path``, ``line`` and ``column``
    (from 1; both 0 for the file as a whole) and ``problem`` are its parts."""

    def __init__(self, message: str, path: str, line: int, column: int, problem: str) -> None:
        super().__init__(message)
        self.path = path
        self.line = line
        self.column = column
        self.problem = problem

    def __reduce__(self) -> tuple[type, tuple[str, str, int, int, str]]:
        return type(self), (str(self), self.path, self.line, self.column, self.problem)


# The bytes and path of each file that load_fluid() added, by FluidIndex: a
# pickled result of its fluid carries them, so that another process (a
# worker of a pool) can know the same fluid. The shipped fluids and the
# user's folder are known in every process by its import.
_file_texts: dict[int, tuple[bytes, str]] = {}


def fluids() -> list[Fluid]:
    """Every known fluid in number order: the nine built-in fluids (1..9), the
    five shipped with the program (10..14), then the fluids of the user's
    folder and of the files loaded by load_fluid(), in the order loaded.
    Each with its number, short name, display name, origin, path and sources."""
    return [Fluid(number, name, display) for number, name, display, *_ in _core.fluids()]


def _warn(messages: list[str], stacklevel: int) -> None:
    for message in messages:
        warnings.warn(FluidFileWarning(message), stacklevel=stacklevel + 1)


def load_standard_fluids() -> None:
    """What every front-end knows at its start: the shipped fluids, then every
    ``*.csv`` of the user's folder ($XDG_DATA_HOME/spraycool/fluids, by
    default ~/.local/share/spraycool/fluids). Its messages become
    FluidFileWarning, once per process: a refused file is left out, the
    others load."""
    for refused, text in _core.load_standard_fluids():
        # Attributed to the line that imports the package (the import
        # machinery's frames are skipped).
        _warn([text + " (not loaded)" if refused else text], stacklevel=3)


def load_fluid(path: str | os.PathLike[str]) -> Fluid:
    """Loads a fluid file (docs/fluid-files.md) and returns its fluid, which
    every function then takes by its short name (any case) or its number.

    The first load of a file adds its fluid after those known, numbered next
    (fluids() lists them), and issues the file's warnings (trends that
    contradict physics; the fluid loads all the same) as FluidFileWarning.
    Loading the same data again, from the same file or another (a notebook
    cell run again), returns the fluid already known, without warnings. A
    fluid stays known, unchanged, until the process ends: a file edited
    since it was loaded is refused while it keeps its short name (taken by
    the data loaded first); give it another short name, or start Python
    (the kernel) again.

    Raises FluidFileError (a ValueError) for a refused file, nothing of it
    loaded: its message is ``PATH:LINE:COLUMN: problem`` with the parts as
    attributes; TypeError for anything but a path (str or os.PathLike).
    """
    try:
        name = os.fspath(path)
    except TypeError:
        name = None
    if not isinstance(name, str):
        raise TypeError(f"load_fluid takes a path (str or os.PathLike), not {type(path).__name__}")
    try:
        (number, new, messages), text = _core.add_fluid_file(name)
    except _core._FluidFileRefusal as refusal:
        raise FluidFileError(*refusal.args) from None
    if new:
        _file_texts[number] = (text, name)
        _warn(messages, stacklevel=2)
    return fluids()[number - 1]


def fluid_number(name: str, display_name: str, text: bytes | None, path: str | None) -> int:
    """The number of a loaded fluid named in another process: its file's data
    added here (or found, when known already) where they were given, else
    the fluid known here by its names."""
    if text is not None and path is not None:
        try:
            number, new, messages = _core.add_fluid_text(text, path)
        except _core._FluidFileRefusal as refusal:
            raise FluidFileError(*refusal.args) from None
        if new:
            _file_texts[number] = (text, path)
            _warn(messages, stacklevel=2)
        return number
    for fluid in fluids():
        if (fluid.name, fluid.display_name) == (name, display_name):
            return fluid.number
    raise ValueError(f"no fluid {name!r} ({display_name}) is known in this process; "
                     "load its fluid file here first")


def file_text(number: int) -> tuple[bytes, str] | None:
    """The bytes and path of the file that load_fluid() read fluid `number` from."""
    return _file_texts.get(number)
