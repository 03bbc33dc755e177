# Every dependency is a Debian package installed by tools/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(CLI11 REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# SHA-256 of packs (OpenSSL's uses the processor's SHA instructions) and their zip CRC-32.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
# A pack's content read at every load without building a tree of values.
find_package(simdjson REQUIRED)
find_package(Threads REQUIRED)
# The game's sounds are Ogg Vorbis, decoded with libvorbisfile and mixed on SDL's own audio.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
if(QM_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # Test servers on loopback.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(QM_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Helper: qm_component(NAME SOURCES... DEPS ...) makes static library qm_<NAME>.
function(qm_component name)
  cmake_parse_arguments(C "" "" "SOURCES;DEPS" ${ARGN})
  add_library(qm_${name} STATIC ${C_SOURCES})
  target_include_directories(qm_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(qm_${name} PUBLIC ${C_DEPS} PRIVATE qm_warnings)
endfunction()

# Helper: qm_test(NAME SOURCES... DEPS ...) makes a GoogleTest executable registered with CTest.
function(qm_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main qm_warnings)
  # Folders as compile definitions: gtest_discover_tests flattens a list of environment variables,
  # so only the first would arrive.
  target_compile_definitions(${name} PRIVATE QM_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             QM_TEST_BUILD_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
