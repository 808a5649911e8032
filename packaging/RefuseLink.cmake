include(${PROJECT_SOURCE_DIR}/cmake/LinkedTargets.cmake)

# halvane_refuse_link(LIBRARY TARGET...): the configuration fails when a TARGET
# links LIBRARY, directly or through any library it links (a $<LINK_ONLY:...>
# link included), so that a library cannot slip into a program by a link line
# elsewhere.
function(halvane_refuse_link library)
    foreach(program ${ARGN})
        halvane_linked_targets(${program} linked)
        if(library IN_LIST linked)
            message(FATAL_ERROR "${program} links ${library}, which it must not ship")
        endif()
    endforeach()
endfunction()
