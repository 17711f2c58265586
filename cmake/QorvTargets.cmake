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
