# Helpers a directory uses to declare its sources and its test executable.
#
#   kv_add_directory_sources(<target>)
#       adds every *.cpp of the calling directory to <target>.
#   kv_add_subsystem(<name> [DEPENDS <libs...>])
#       makes the calling directory's *.cpp the static library kv_<name>,
#       linking kvplatform and the given libraries (the subsystems below it
#       and the outside libraries it calls), and adds it to kvmain.
#   kv_add_outside_library(<name> LINKS <libs...> [MODULE <module>])
#       makes the calling directory's *.cpp the static, position-independent
#       library <name> of outside/, linking the given libraries; MODULE
#       embeds that module's resource scripts (its dialogs and texts) in it.
#   kv_add_directory_tests(<name> [OWN_PCH] [COST <n>] LIBS <libs...> [RC_MODULES <module>...])
#       builds tests/*.cpp of the calling directory into one GoogleTest
#       executable <name>, registered with CTest; resource scripts of the
#       given modules are linked into it (kv_link_module_resources). The test executables share one
#       precompiled header of GoogleTest and the platform's window, drawing
#       and framework headers (KV_PCH_TEST_HEADERS); OWN_PCH gives the executable its own
#       (needed when it is compiled with other code-generation flags). COST
#       (seconds, roughly) makes ctest start a long-running program first.
#   kv_link_module_resources(<target> <module>)
#       links the module's resource scripts, embedded once for the whole
#       build, into <target>.
#   kv_embed_resources(<target> MODULE <name> FILES <rc files...>)
#       embeds resource scripts into <target> under a module namespace; the
#       generated source defines kv_rc_register_<target>_<name>() (a static
#       library's user may call it, so the linker keeps the scripts). The
#       pictures the scripts name (BITMAP, ICON, CURSOR) are looked up under
#       resources/images/ and embedded with them.

function(kv_add_directory_sources target)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(${target} PRIVATE ${_src})
endfunction()

function(kv_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  add_library(kv_${name} STATIC)
  target_include_directories(kv_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(kv_${name} PUBLIC kvplatform ${ARG_DEPENDS})
  kv_add_directory_sources(kv_${name})
  kv_use_pch(kv_${name} kvlibpch)
  target_link_libraries(kvmain INTERFACE kv_${name})
endfunction()

function(kv_add_outside_library name)
  cmake_parse_arguments(ARG "" "MODULE" "LINKS" ${ARGN})
  add_library(${name} STATIC)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  kv_add_directory_sources(${name})
  if(ARG_MODULE)
    kv_module_rc_files(_rc ${ARG_MODULE})
    kv_embed_resources(${name} MODULE ${ARG_MODULE} FILES ${_rc})
  endif()
endfunction()

# The embedding tool runs on the build machine (cmake/KvEmbedRc.cpp).
set(KV_RC_EMBED_SOURCE ${CMAKE_CURRENT_LIST_DIR}/KvEmbedRc.cpp)

function(kv_embed_resources target)
  cmake_parse_arguments(ARG "" "MODULE" "FILES" ${ARGN})
  if(NOT TARGET kv_rc_embed)
    add_executable(kv_rc_embed ${KV_RC_EMBED_SOURCE})
    # The same reader as the platform's, so a script that embeds also reads.
    target_link_libraries(kv_rc_embed PRIVATE kvrcparse)
    set_target_properties(kv_rc_embed PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  endif()
  string(MAKE_C_IDENTIFIER "${target}_${ARG_MODULE}" _id)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/kv_rc_${_id}.cpp)
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ids/*.h)
  # Any picture may be named by the scripts; a changed one embeds again.
  file(GLOB_RECURSE _images CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/images/*)
  add_custom_command(
    OUTPUT ${_out}
    COMMAND kv_rc_embed ${_out} ${ARG_MODULE} ${_id}
            -I${CMAKE_SOURCE_DIR}/resources -I${CMAKE_SOURCE_DIR}/resources/ids
            --images=${CMAKE_SOURCE_DIR}/resources/images --depfile=${_out}.d ${ARG_FILES}
    # The scripts a script includes (another module's, resources/common/) are
    # named by the tool's depfile, so a change to one embeds again.
    DEPFILE ${_out}.d
    DEPENDS kv_rc_embed ${ARG_FILES} ${_headers} ${_images}
    COMMENT "Embedding resource scripts of ${ARG_MODULE}"
    VERBATIM)
  # A custom target carries the rule, so that a target of another directory
  # (kvplatform takes its scripts from platform/core) can use the output.
  add_custom_target(kv_rc_gen_${_id} DEPENDS ${_out})
  add_dependencies(${target} kv_rc_gen_${_id})
  target_sources(${target} PRIVATE ${_out})
  # Generated data only: nothing to share with a batch, and every script's
  # arrays have the same names.
  set_source_files_properties(${_out} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The resource scripts of a module embedded once for the whole build: the
# object library kv_rc_obj_<module>, whose object every program that links it
# carries (its static object registers the scripts at start). Twenty test
# programs take the main program's scripts; each used to embed and compile
# its own 1.5 MB copy.
function(kv_link_module_resources target module)
  if(NOT TARGET kv_rc_obj_${module})
    kv_module_rc_files(_files ${module})
    if(NOT _files)
      return()
    endif()
    add_library(kv_rc_obj_${module} OBJECT)
    set_target_properties(kv_rc_obj_${module} PROPERTIES UNITY_BUILD OFF)
    # The object is data and one registration call: line tables of it help no
    # report, and leaving them out keeps every program that carries it smaller.
    target_compile_options(kv_rc_obj_${module} PRIVATE -g0)
    kv_embed_resources(kv_rc_obj_${module} MODULE ${module} FILES ${_files})
  endif()
  target_link_libraries(${target} PRIVATE kv_rc_obj_${module})
endfunction()

# The resource scripts of a module: resources/<lang>/<module>*.rc for every language.
function(kv_module_rc_files out module)
  file(GLOB _files CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/resources/*/${module}.rc
       ${CMAKE_SOURCE_DIR}/resources/*/${module}_*.rc)
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

function(kv_add_directory_tests name)
  if(NOT KV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "OWN_PCH" "COST;SHARDS" "LIBS;RC_MODULES" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  if(KV_TEST_UNITY_BATCH_SIZE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${KV_TEST_UNITY_BATCH_SIZE})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock kvtestmain)
  target_compile_options(${name} PRIVATE ${KV_TEST_COMPILE_OPTIONS})
  if(ARG_OWN_PCH)
    target_precompile_headers(${name} PRIVATE ${KV_PCH_TEST_HEADERS})
    if(KV_CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -fpch-preprocess)
    endif()
  else()
    kv_use_pch(${name} kvtestpch)
  endif()
  foreach(m ${ARG_RC_MODULES})
    kv_link_module_resources(${name} ${m})
  endforeach()
  kv_register_test_program(${name} SHARDS ${ARG_SHARDS} COST ${ARG_COST})
endfunction()

# Registers a test executable with CTest, where its users meet it:
#   kv_register_test_program(<name> [SHARDS <n>] [COST <seconds>])
# A program named in KV_DISPLAY_TESTS runs on an X server of its own
# (scripts/with-xvfb), every other one on the headless platform; each runs
# once. A long program runs as several shards (GoogleTest's own sharding),
# which ctest spreads over the cores.
#
# In a sanitizer build the whole suite runs with the allocator's quarantine
# off, so a freed block's address comes back at the next allocation of its
# size, as with the optimised build's allocator: an identity taken from a
# freed object's address fails there as it does for users. The programs of
# KV_QUARANTINE_TESTS ("<program>" or "<program>=<filter>") run again with
# the quarantine on (tests named <name>_quarantine...), where the address
# checker also catches reads of freed memory.
function(kv_register_test_program name)
  cmake_parse_arguments(ARG "" "COST;SHARDS" "" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  set(_display OFF)
  if(name IN_LIST KV_DISPLAY_TESTS)
    set(_display ON)
  endif()
  set(_env_common "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(_display)
    set(_launch ${CMAKE_SOURCE_DIR}/scripts/with-xvfb)
    set(_where xvfb)
  else()
    set(_launch)
    set(_where offscreen)
    set(_env_common "QT_QPA_PLATFORM=offscreen;${_env_common}")
  endif()
  set(_legs full)
  set(_filter "")
  if(KV_SANITIZE)
    foreach(_q ${KV_QUARANTINE_TESTS})
      string(REPLACE "=" ";" _parts "${_q}")
      list(GET _parts 0 _qname)
      if(_qname STREQUAL name)
        list(APPEND _legs quarantine)
        list(LENGTH _parts _np)
        if(_np GREATER 1)
          list(GET _parts 1 _filter)
        endif()
      endif()
    endforeach()
  endif()
  math(EXPR _last "${ARG_SHARDS} - 1")
  foreach(_leg ${_legs})
    if(_leg STREQUAL full)
      set(_base ${name})
      # Freed blocks come back at once here, so a report's use of the block's
      # allocation stack is short-lived; eight frames still name the caller,
      # and recording the default thirty for every allocation cost a tenth of
      # the leg's processor time.
      set(_asan "ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0:malloc_context_size=8")
      set(_args)
      set(_labels ${_where})
    else()
      set(_base ${name}_quarantine)
      set(_asan "ASAN_OPTIONS=quarantine_size_mb=256")
      set(_args)
      if(_filter)
        set(_args --gtest_filter=${_filter})
      endif()
      set(_labels ${_where} quarantine)
    endif()
    foreach(_i RANGE ${_last})
      if(ARG_SHARDS EQUAL 1)
        set(_test ${_base})
        set(_shard_env "")
      else()
        set(_test ${_base}_s${_i})
        set(_shard_env "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_i};")
      endif()
      add_test(NAME ${_test}
               COMMAND ${_launch} $<TARGET_FILE:${name}> ${_args}
                       --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${_test}.xml
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${_test} PROPERTIES ENVIRONMENT "${_shard_env}${_asan};${_env_common}"
                                               LABELS "${_labels}")
      # A fresh build has no timings of earlier runs: long programs say so, so
      # ctest starts them first instead of leaving one running alone at the end.
      if(ARG_COST)
        set_tests_properties(${_test} PROPERTIES COST ${ARG_COST})
      endif()
    endforeach()
  endforeach()
endfunction()
