"""The pack generator's library: the content language (lang), the engine's contract with every
episode pack (contract) and the runner that writes or checks every generated file (build).

An episode's tables are a script beside it (tools/ep<N>_pack.py) that fills a `PACK` and names
its `OUTPUT` and `HEADER` (more files from the same tables in `FILES`); build.GENERATED lists
them, build.DRAWN the drawing and sound scripts."""
from .lang import Pack, Picture, picture, place, rng  # noqa: F401
