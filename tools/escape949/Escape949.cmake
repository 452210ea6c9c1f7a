# The fuzz build compiles the game with clang, which takes no -fexec-charset=CP949: it compiles
# copies of the sources whose narrow literals carry their code-page-949 bytes as escapes. Each
# copied source is checked once (and again when it or a header changes): gcc must build the
# original with the charset and the copy without it to the same object.

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/escape949)
find_program(TARVAS3_GXX NAMES g++ REQUIRED DOC "gcc, which checks the escaped copies")
set(TARVAS3_ESCAPED_DIR ${CMAKE_BINARY_DIR}/escaped)
set_property(GLOBAL PROPERTY TARVAS3_ESCAPED_HEADERS "")

# Sets out_var to the escaped copies of the given sources (absolute paths inside the project),
# at the same relative paths under ${TARVAS3_ESCAPED_DIR}; the copies are generated in the
# calling directory, for targets made there.
function(tarvas3_escaped_copies out_var)
  set(copies)
  # Headers first: a check compiles against the escaped headers, so it waits for all of them.
  set(headers ${ARGN})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(sources ${ARGN})
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  foreach(header ${headers})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
    set_property(GLOBAL APPEND PROPERTY TARVAS3_ESCAPED_HEADERS ${TARVAS3_ESCAPED_DIR}/${relative})
  endforeach()
  get_property(header_copies GLOBAL PROPERTY TARVAS3_ESCAPED_HEADERS)
  foreach(source ${headers} ${sources})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    set(copy ${TARVAS3_ESCAPED_DIR}/${relative})
    get_filename_component(folder ${copy} DIRECTORY)
    add_custom_command(
      OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:tarvas3-escape949> ${source} ${copy}
      DEPENDS ${source} tarvas3-escape949
      COMMENT "Escaping the literals of ${relative}"
      VERBATIM)
    list(APPEND copies ${copy})
    if(source MATCHES "\\.cpp$")
      set(stamp ${copy}.checked)
      add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${PROJECT_SOURCE_DIR}/tools/escape949/check-object.sh ${TARVAS3_GXX} ${PROJECT_SOURCE_DIR}
                ${TARVAS3_ESCAPED_DIR} ${relative} ${stamp}
        DEPENDS ${copy} ${header_copies} ${PROJECT_SOURCE_DIR}/tools/escape949/check-object.sh
        DEPFILE ${stamp}.d
        COMMENT "Checking the escaped copy of ${relative}"
        VERBATIM)
      list(APPEND copies ${stamp})
    endif()
  endforeach()
  set(${out_var} ${copies} PARENT_SCOPE)
endfunction()
