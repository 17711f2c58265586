# Helpers that turn the folder layout into targets, so adding a module or a test file needs no CMake edit.

# The ctest labels: one per source folder.
set(QORV_FOLDERS platform class shell data strategy tactics command nations shipyard battleui flow game tools)

# qorv_glob(<var> <dir> <pattern>...): the sorted list of matching files under dir, re-globbed on build.
function(qorv_glob out dir)
    set(files)
    foreach(pattern IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/${pattern}")
        list(APPEND files ${found})
    endforeach()
    list(SORT files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Precompiled headers: the standard headers most sources include, and for the tests GoogleTest's,
# parsed once per target instead of once per source.
set(QORV_STD_HEADERS <algorithm> <array> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
    <memory> <optional> <span> <string> <string_view> <utility> <vector>)

# qorv_precompile(<target> <header>...): the target's sources see the headers precompiled.
function(qorv_precompile target)
    if(QORV_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# qorv_precompile_like(<target> <other>): the target reuses the other's precompiled headers (same
# compiler options but for its own definitions).
function(qorv_precompile_like target other)
    if(QORV_PCH)
        target_precompile_headers(${target} REUSE_FROM ${other})
    endif()
endfunction()
