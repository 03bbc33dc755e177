# Project-wide warning flags; applied per target through qm_warnings.
add_library(qm_warnings INTERFACE)
target_compile_options(qm_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
