# Signed content packs. The build makes a development key pair in the build tree (never in the
# source tree), and qm_add_pack(MODULE SRC_DIR) packs and signs content/<MODULE>/ into
# ${QM_PACK_DIR}/<MODULE>.qpk whenever its sources change. Release packs are signed with a key
# kept outside the repository, by running qpack by hand.
set(QM_PACK_DIR ${CMAKE_BINARY_DIR}/packs CACHE INTERNAL "Where the build writes signed packs")
set(QM_PACK_KEY_DIR ${CMAKE_BINARY_DIR}/keys)
set(QM_PACK_SECRET_KEY ${QM_PACK_KEY_DIR}/dev-signing.key CACHE INTERNAL "Development signing key")
set(QM_PACK_PUBLIC_KEY ${QM_PACK_KEY_DIR}/dev-signing.pub CACHE INTERNAL "Its public key")
set(QM_LANGUAGES_FILE ${PROJECT_SOURCE_DIR}/content/languages.json)

# Runs only while the key files are missing (qpack is an order-only dependency here, so
# rebuilding the tool never replaces the key).
add_custom_command(
  OUTPUT ${QM_PACK_SECRET_KEY} ${QM_PACK_PUBLIC_KEY}
  COMMAND qpack keygen --force --secret ${QM_PACK_SECRET_KEY} --public ${QM_PACK_PUBLIC_KEY}
  COMMENT "Generating the development pack signing key"
  VERBATIM)
add_custom_command(
  OUTPUT ${QM_PACK_DIR}/signing.pub
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_PACK_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${QM_PACK_PUBLIC_KEY} ${QM_PACK_DIR}/signing.pub
  DEPENDS ${QM_PACK_PUBLIC_KEY}
  VERBATIM)
add_custom_target(qm_pack_keys DEPENDS ${QM_PACK_SECRET_KEY} ${QM_PACK_PUBLIC_KEY}
                                       ${QM_PACK_DIR}/signing.pub)
add_custom_target(qm_packs ALL)
add_dependencies(qm_packs qm_pack_keys)

# qm_add_pack(MODULE SRC_DIR): ${QM_PACK_DIR}/<MODULE>.qpk from the module folder SRC_DIR. A
# sounds.json table in the folder is made into WAV files by gensound first, in the build tree,
# and packed as if they were in the folder's assets/.
function(qm_add_pack module src_dir)
  get_filename_component(src ${src_dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*)
  # Relative to the source root, so error messages and the pack name content/<Module>/... files.
  file(RELATIVE_PATH rel_src ${PROJECT_SOURCE_DIR} ${src})
  set(out ${QM_PACK_DIR}/${module}.qpk)
  set(lang_args)
  set(lang_deps)
  if(EXISTS ${QM_LANGUAGES_FILE})
    set(lang_args --languages ${QM_LANGUAGES_FILE})
    set(lang_deps ${QM_LANGUAGES_FILE})
  endif()
  set(gen_args)
  set(gen_deps)
  if(EXISTS ${src}/sounds.json)
    set(gen ${CMAKE_BINARY_DIR}/generated/${module})
    add_custom_command(
      OUTPUT ${gen}/sounds.stamp
      COMMAND gensound --table ${rel_src}/sounds.json --out ${gen}
      COMMAND ${CMAKE_COMMAND} -E touch ${gen}/sounds.stamp
      DEPENDS ${src}/sounds.json gensound
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      COMMENT "Making the sounds of ${module}"
      VERBATIM)
    set(gen_args --assets-from ${gen})
    set(gen_deps ${gen}/sounds.stamp)
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND qpack build --src ${rel_src} --out ${out} --key ${QM_PACK_SECRET_KEY} ${lang_args}
            ${gen_args}
    DEPENDS ${sources} ${lang_deps} ${gen_deps} ${QM_PACK_SECRET_KEY} qpack
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Packing and signing ${module}"
    VERBATIM)
  add_custom_target(qm_pack_${module} DEPENDS ${out})
  add_dependencies(qm_pack_${module} qm_pack_keys)
  add_dependencies(qm_packs qm_pack_${module})
endfunction()
