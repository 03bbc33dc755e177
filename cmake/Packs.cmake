# Signed pack build rules (qm_add_pack). Filled in with the pack tool.
