"""The pack generator's library: the content language (lang), the engine's contract with every
episode pack (contract) and the runner that writes or checks every generated file (build).

An episode's tables are a script beside it (tools/ep<N>_pack.py) that fills a `PACK` and names
its `OUTPUT` and `HEADER`; build.GENERATED lists them."""
from .lang import Pack, Picture, picture, place, rng  # noqa: F401
