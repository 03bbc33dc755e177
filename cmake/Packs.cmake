# Signed content packs. The build makes a development key pair in the build tree (never in the
# source tree), and qm_add_pack(MODULE SRC_DIR) packs and signs content/<MODULE>/ into
# ${QM_PACK_DIR}/<MODULE>.qpk whenever its sources change. Release packs are signed with a key
# kept outside the repository, by running qpack by hand.
set(QM_PACK_DIR ${CMAKE_BINARY_DIR}/packs CACHE INTERNAL "Where the build writes signed packs")
set(QM_PACK_KEY_DIR ${CMAKE_BINARY_DIR}/keys)
set(QM_PACK_SECRET_KEY ${QM_PACK_KEY_DIR}/dev-signing.key CACHE INTERNAL "Development signing key")
set(QM_PACK_PUBLIC_KEY ${QM_PACK_KEY_DIR}/dev-signing.pub CACHE INTERNAL "Its public key")
set(QM_LANGUAGES_FILE ${PROJECT_SOURCE_DIR}/content/languages.json)
# The language catalogues (content/locale/<language key>.po): each pack takes its texts in the
# other languages from them (tools/i18n.py translations, then qpack build --translations).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
file(GLOB QM_CATALOGUES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/locale/*.po)
# Each catalogue passes gettext's own check (msgfmt --check) before any pack takes its texts.
if(QM_CATALOGUES)
  find_program(QM_MSGFMT msgfmt)
  if(NOT QM_MSGFMT)
    message(FATAL_ERROR "msgfmt (Debian gettext; tools/setup.sh) checks the language catalogues")
  endif()
  set(QM_CATALOGUES_CHECKED ${CMAKE_BINARY_DIR}/locale/catalogues.checked)
  set(check_cmds)
  foreach(po ${QM_CATALOGUES})
    list(APPEND check_cmds COMMAND ${QM_MSGFMT} --check -o /dev/null ${po})
  endforeach()
  add_custom_command(
    OUTPUT ${QM_CATALOGUES_CHECKED}
    ${check_cmds}
    # Ninja makes an output's folder itself; the Makefile generators do not.
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale
    COMMAND ${CMAKE_COMMAND} -E touch ${QM_CATALOGUES_CHECKED}
    DEPENDS ${QM_CATALOGUES}
    COMMENT "Checking the language catalogues (msgfmt --check)"
    VERBATIM)
  add_custom_target(qm_catalogues DEPENDS ${QM_CATALOGUES_CHECKED})
endif()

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

# Pictures: every SVG art/<Class>/<name>.svg of a module folder is rendered by rsvg-convert, in
# the build tree, into assets/images/<Class>/<name>.png at its own (design) size and
# <name>@2x.png at twice it, each made smaller by pngquant where that does not change its look
# (cmake/RenderPicture.cmake); qpack then checks each picture a class names against its box. One
# command per SVG: Ninja renders them in parallel, and again only when their SVG changes. Images
# whose SVG is gone are removed before packing. Sets <out_args>/<out_deps> for qpack.
find_program(QM_RSVG_CONVERT rsvg-convert)
find_program(QM_PNGQUANT pngquant)
set(QM_PACK_BUDGET 16777216 CACHE STRING "The largest pack the build accepts, in bytes")
function(qm_pack_pictures module src out_args out_deps)
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS ${src}/art/*.svg)
  set(${out_args} "" PARENT_SCOPE)
  set(${out_deps} "" PARENT_SCOPE)
  if(NOT svgs)
    return()
  endif()
  if(NOT QM_RSVG_CONVERT OR NOT QM_PNGQUANT)
    message(FATAL_ERROR "rsvg-convert and pngquant (Debian librsvg2-bin, pngquant; tools/setup.sh) "
                        "render ${module}'s art")
  endif()
  set(pics ${CMAKE_BINARY_DIR}/pictures/${module})
  set(pngs)
  foreach(svg ${svgs})
    file(RELATIVE_PATH rel ${src}/art ${svg})
    string(REGEX REPLACE "\\.svg$" "" stem ${rel})
    set(png1 ${pics}/assets/images/${stem}.png)
    set(png2 ${pics}/assets/images/${stem}@2x.png)
    get_filename_component(dir ${png1} DIRECTORY)
    add_custom_command(
      OUTPUT ${png1} ${png2}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${CMAKE_COMMAND} -DSVG=${svg} -DPNG=${png1} -DPNG2X=${png2} -DRSVG=${QM_RSVG_CONVERT}
              -DPNGQUANT=${QM_PNGQUANT} -P ${PROJECT_SOURCE_DIR}/cmake/RenderPicture.cmake
      DEPENDS ${svg} ${PROJECT_SOURCE_DIR}/cmake/RenderPicture.cmake
      COMMENT "Rendering ${module} art/${rel}"
      VERBATIM)
    list(APPEND pngs ${png1} ${png2})
  endforeach()
  string(REPLACE ";" "\n" listed "${pngs}")
  file(CONFIGURE OUTPUT ${pics}/pictures.list CONTENT "${listed}\n")
  add_custom_command(
    OUTPUT ${pics}/pictures.stamp
    COMMAND ${CMAKE_COMMAND} -DDIR=${pics}/assets/images -DLIST=${pics}/pictures.list
            -P ${PROJECT_SOURCE_DIR}/cmake/PrunePictures.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${pics}/pictures.stamp
    DEPENDS ${pngs} ${pics}/pictures.list ${PROJECT_SOURCE_DIR}/cmake/PrunePictures.cmake
    COMMENT "Pictures of ${module}"
    VERBATIM)
  set(${out_args} --assets-from ${pics} PARENT_SCOPE)
  set(${out_deps} ${pics}/pictures.stamp PARENT_SCOPE)
endfunction()

# qm_add_pack(MODULE SRC_DIR): ${QM_PACK_DIR}/<MODULE>.qpk from the module folder SRC_DIR. A
# sounds.json table in the folder is made into WAV files by gensound first, in the build tree,
# and packed as if they were in the folder's assets/; its art/ is rendered as above.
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
  qm_pack_pictures(${module} ${src} pic_args pic_deps)
  set(tr_args)
  set(tr_deps)
  if(QM_CATALOGUES)
    set(tr ${CMAKE_BINARY_DIR}/locale/${module}.json)
    add_custom_command(
      OUTPUT ${tr}
      COMMAND Python3::Interpreter tools/i18n.py translations --module ${module} --out ${tr}
      DEPENDS ${QM_CATALOGUES} ${QM_CATALOGUES_CHECKED} ${PROJECT_SOURCE_DIR}/tools/i18n.py
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      COMMENT "Texts of ${module} in the other languages"
      VERBATIM)
    set(tr_args --translations ${tr})
    set(tr_deps ${tr})
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND qpack build --src ${rel_src} --out ${out} --key ${QM_PACK_SECRET_KEY} ${lang_args}
            ${gen_args} ${pic_args} ${tr_args} --budget ${QM_PACK_BUDGET}
    DEPENDS ${sources} ${lang_deps} ${gen_deps} ${pic_deps} ${tr_deps} ${QM_PACK_SECRET_KEY} qpack
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Packing and signing ${module}"
    VERBATIM)
  add_custom_target(qm_pack_${module} DEPENDS ${out})
  add_dependencies(qm_pack_${module} qm_pack_keys)
  if(QM_CATALOGUES)
    add_dependencies(qm_pack_${module} qm_catalogues)
  endif()
  add_dependencies(qm_packs qm_pack_${module})
endfunction()
