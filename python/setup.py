"""Builds the extension digitext._digitext with the project's own CMake
build, so that the wheel holds the library compiled in (statically) and
follows the project's source lists and flags as they are."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def project_version() -> str:
    """The version in the project's CMakeLists.txt, the one source of it."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(\s*digitext\s+VERSION\s+([0-9.]+)", text)
    if found is None:
        raise RuntimeError("no project version in " + str(ROOT / "CMakeLists.txt"))
    return found.group(1)


class CMakeExtension(Extension):
    def __init__(self, name: str) -> None:
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DDIGITEXT_PYTHON=ON",
            "-DDIGITEXT_BUILD_TESTS=OFF",
            "-DDIGITEXT_BUILD_EXAMPLES=OFF",
            "-DDIGITEXT_INSTALL=OFF",
            "-DBUILD_SHARED_LIBS=OFF",
            "-DPython3_EXECUTABLE=" + sys.executable,
        ]
        try:
            import pybind11

            configure.append("-Dpybind11_DIR=" + pybind11.get_cmake_dir())
        except (ImportError, AttributeError):
            pass  # CMake finds pybind11 itself
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(os.cpu_count() or 1, 6)))
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "_digitext", "-j", jobs],
                       check=True)
        built = next((build / "python" / "digitext").glob("_digitext*"), None)
        if built is None:
            raise RuntimeError("the CMake build left no extension in " + str(build))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    ext_modules=[CMakeExtension("digitext._digitext")],
    cmdclass={"build_ext": CMakeBuild},
)
