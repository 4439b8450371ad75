"""The installed module: cmake --install into a fresh prefix, then a fresh
interpreter that sees only that prefix imports and runs it."""
import os
import subprocess
import sys
from pathlib import Path

BUILD = Path(os.environ["SPRAY_BUILD_DIR"])
PYTHON_DIR = f"lib/python{sys.version_info.major}.{sys.version_info.minor}/dist-packages"


def test_cmake_install_puts_an_importable_module_under_the_prefix(tmp_path):
    prefix = tmp_path / "usr"
    install = subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(prefix)], capture_output=True, text=True)
    assert install.returncode == 0, install.stdout + install.stderr
    package = prefix / PYTHON_DIR / "spraycool"
    assert sorted(p.name for p in package.iterdir() if not p.name.endswith(".so")) == [
        "__init__.py", "_columns.py", "_core.pyi", "_display.py", "_export.py", "_fluids.py", "_many.py", "_progress.py", "_study.py", "_types.py",
        "_version.py", "py.typed"]
    assert len(list(package.glob("_core.cpython-*.so"))) == 1

    # A clean environment: no PYTHONPATH to the build folder, run elsewhere.
    env = {"PATH": os.environ["PATH"], "PYTHONPATH": str(prefix / PYTHON_DIR), "LC_ALL": "C"}
    # A sanitizer build's module needs the sanitizer's runtime preloaded, as the other tests have it.
    for name in ("LD_PRELOAD", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    program = (
        "import spraycool; print(spraycool.__file__); r = spraycool.evaluate();"
        "print(r.status, round(r.chf_W_per_cm2, 2)); print(len(spraycool.sweep(fluid='all')['status']));"
        "import importlib.metadata as m; print(m.version('spraycool') == spraycool.__version__ != '')"
    )
    out = subprocess.run([sys.executable, "-c", program], env=env, cwd=tmp_path, capture_output=True, text=True,
                         check=True).stdout.splitlines()
    assert out == [str(package / "__init__.py"), "Okay 47.46", "9", "True"]


def test_the_install_folder_is_one_debians_python_searches_under_its_prefixes():
    # /usr in the Debian package, /usr/local for a plain cmake --install.
    program = "import site, sys; print('\\n'.join(site.getsitepackages(['/usr', '/usr/local'])))"
    searched = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True,
                              check=True).stdout.splitlines()
    assert "/usr/" + PYTHON_DIR in searched
    assert "/usr/local/" + PYTHON_DIR in searched
