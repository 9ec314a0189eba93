# vyr_embed_resources(<target> DESCRIPTION <file.json> [FILES <files...>] FUNCTION <name>)
# Builds a module's resource description (and the files it refers to, such as registry scripts)
# into <target>: a generated source defines `const win32::ResourceModule& <name>()`, the module's
# resources. Changing a file reconfigures.
function(vyr_embed_resources target)
  cmake_parse_arguments(ARG "" "DESCRIPTION;FUNCTION" "FILES" ${ARGN})
  set(delimiter "vyr_resource")
  file(READ ${ARG_DESCRIPTION} description)
  set(entries "")
  set(depends ${ARG_DESCRIPTION})
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(name ${file} NAME)
    get_filename_component(path ${file} ABSOLUTE)
    file(READ ${path} content)
    string(APPEND entries "        {\"${name}\", R\"${delimiter}(${content})${delimiter}\"},\n")
    list(APPEND depends ${path})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${depends})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  file(CONFIGURE OUTPUT ${generated} CONTENT [=[
// Generated from the module's resource description; edit the description instead.
#include "win32/ResourceModule.h"

const win32::ResourceModule& @ARG_FUNCTION@() {
    static const win32::ResourceModule module(R"@delimiter@(@description@)@delimiter@", {
@entries@    });
    return module;
}
]=] @ONLY)
  target_sources(${target} PRIVATE ${generated})
  target_link_libraries(${target} PRIVATE platform_win32)
endfunction()
