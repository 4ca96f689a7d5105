# tavri_sources(<files>...): files under forms/ go to tavri_forms, the rest to tavri_core.
# In a core-only build the form files are skipped.
function(tavri_sources)
  foreach(f IN LISTS ARGN)
    get_filename_component(abs "${f}" ABSOLUTE)
    if(abs MATCHES "/forms/" OR abs MATCHES "/src/ui/")
      if(NOT TAVRI_CORE_ONLY)
        target_sources(tavri_forms PRIVATE "${abs}")
      endif()
    else()
      target_sources(tavri_core PRIVATE "${abs}")
    endif()
  endforeach()
endfunction()
