"""spraycool.Study: a study file (docs/studies.md) read, written and run.

The file's text is read and written by the core (report/Study.h), as every
front-end reads it; this class holds its members and runs them. A share
link holds the study's JSON compressed as raw deflate (zlib with
wbits=-15) and written in base64url without padding, after "#study=", as
the page's CompressionStream("deflate-raw") and the native programs' zlib
write it.
"""

from __future__ import annotations

import base64
import json
import os
import zlib
from typing import Any

from . import _core

_INPUTS = ("fluid", "temperature_C", "diameter_um", "pressure_drop_bar", "distance_mm")
_LINK_MARK = "#study="


def _deflated(text: str) -> bytes:
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return compressor.compress(text.encode("utf-8")) + compressor.flush()


class Study:
    """A study: ``inputs`` (a dict of the five inputs' texts, keyed as
    evaluate()'s keywords; an input left out keeps its start value),
    ``search`` (the design search: None, or a dict of design()'s requirement keywords as texts,
    ``pareto_only`` and ``field``, a dict of the inputs searched), and
    ``fluid_files`` (a list of (file name, text) pairs the study needs).
    ``program`` and ``saved`` say who wrote it and when (UTC)."""

    def __init__(self, inputs: dict[str, Any] | None = None, search: dict[str, Any] | None = None,
                 fluid_files: list[tuple[str, str]] | None = None, *, program: str = "", saved: str = "") -> None:
        self.inputs = {k: str(v) for k, v in (inputs or {}).items()}
        # As the core writes it: pareto_only and field always there.
        self.search = None if search is None else {"pareto_only": False, "field": {}, **search}
        self.fluid_files = [(str(n), str(t)) for n, t in (fluid_files or [])]
        self.program = program
        self.saved = saved

    # Reading.
    @classmethod
    def from_json(cls, text: str) -> Study:
        """The study a study file's text holds. Its fluid files are loaded
        and its texts checked as the core checks them; a broken study
        raises ValueError naming where ("/inputs/temperature_C: ...")."""
        data = json.loads(_core.study_text(text, open=True))
        return cls(data["inputs"], data.get("design"), [(f["name"], f["text"]) for f in data["fluid_files"]],
                   program=data["program"], saved=data["saved"])

    @classmethod
    def load(cls, path: str | os.PathLike[str]) -> Study:
        with open(path, encoding="utf-8") as f:
            return cls.from_json(f.read())

    @classmethod
    def from_link(cls, link: str) -> Study:
        """The study of a share link: a whole address or its fragment
        ("...#study=..." or "study=...")."""
        at = link.find(_LINK_MARK)
        if at >= 0:
            payload = link[at + len(_LINK_MARK):]
        elif link.startswith(_LINK_MARK[1:]):
            payload = link[len(_LINK_MARK) - 1:]
        else:
            raise ValueError("the link holds no study (no '#study=')")
        try:
            data = base64.urlsafe_b64decode(payload + "=" * (-len(payload) % 4))
            text = zlib.decompress(data, -15).decode("utf-8")
        except (ValueError, zlib.error) as error:
            raise ValueError(f"the link's study cannot be read: {error}") from None
        return cls.from_json(text)

    # Writing.
    def to_json(self) -> str:
        """The study file's text, as the core writes it (the time it is
        written, and this program, stamped)."""
        data: dict[str, Any] = {"format": "spraycool-study", "version": 1, "program": _core.study_program(),
                                "saved": _core.utc_time_text(), "inputs": self.inputs,
                                "fluid_files": [{"name": n, "text": t} for n, t in self.fluid_files]}
        if self.search is not None:
            data["design"] = self.search
        return _core.study_text(json.dumps(data))

    def save(self, path: str | os.PathLike[str]) -> None:
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(self.to_json())

    def to_link(self, address: str = "") -> str:
        """A share link: `address` (the page's, e.g. a file:// or https://
        address of spraycool.html) followed by "#study=" and the study."""
        payload = base64.urlsafe_b64encode(_deflated(self.to_json())).decode("ascii").rstrip("=")
        return address.split("#", 1)[0] + _LINK_MARK + payload

    # Running.
    def evaluate(self) -> Any:
        """evaluate() of the study's inputs (each a single value)."""
        from . import evaluate

        return evaluate(**self.inputs)

    def design(self, **options: Any) -> Any:
        """design() of the study's requirement and field; ValueError when it
        holds none. `options` (as_frame, progress) pass through."""
        from . import design

        if self.search is None:
            raise ValueError("the study holds no design search")
        d = dict(self.search)
        field = d.pop("field", {}) or {}
        pareto = d.pop("pareto_only", False)
        heat_flux = d.pop("heat_flux_W_per_cm2")
        return design(heat_flux, pareto_only=pareto, **d, **field, **options)

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Study) and (self.inputs, self.search, self.fluid_files) == (
            other.inputs, other.search, other.fluid_files)

    def __repr__(self) -> str:
        return f"Study(inputs={self.inputs!r}, search={self.search!r}, fluid_files=[{len(self.fluid_files)} files])"
