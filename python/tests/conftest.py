"""The tests run against the digitext that Python imports: the installed
wheel, or the CMake build's package on PYTHONPATH. The package's source
folder alone has no compiled routines: say so instead of failing on import."""

import digitext

try:
    from digitext import _digitext  # noqa: F401
except ImportError as e:  # pragma: no cover - a set-up fault, not a test result
    raise ImportError(
        f"digitext was imported from {digitext.__file__}, which has no compiled "
        "routines: install the wheel or put the CMake build's python/ folder on "
        "PYTHONPATH"
    ) from e
