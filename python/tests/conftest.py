"""Every test process of the module sees an empty user folder of fluid files:
XDG_DATA_HOME points at a fresh empty folder before the package is imported
(here, ahead of the test files), so that no test reads the user's own
~/.local/share/spraycool/fluids. Programs the tests start (spray-eval, a
fresh interpreter, a Jupyter kernel) inherit it, and so know the same
fluids: the nine built-in and the five shipped."""
import os
import shutil
import tempfile

_data_home = tempfile.mkdtemp(prefix="spraycool-test-data-")
os.environ["XDG_DATA_HOME"] = _data_home


def pytest_unconfigure(config):
    shutil.rmtree(_data_home, ignore_errors=True)
