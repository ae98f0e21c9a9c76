# Helpers for the framework sources the build compiles from changed copies.
# Each change fails the configure step when its pattern is missing, so a
# changed framework shows at once.

# Replaces `match` by `replacement` in the variable `text_var`, or stops.
function(torvin_patch text_var match replacement what file)
    string(REPLACE "${match}" "${replacement}" _patched "${${text_var}}")
    if(_patched STREQUAL "${${text_var}}")
        message(FATAL_ERROR "Could not ${what} in ${file}; the patch of the framework needs updating")
    endif()
    set(${text_var} "${_patched}" PARENT_SCOPE)
endfunction()

# Writes `text` to `dir`/`name`, touching the file only when it changes, so an
# unchanged copy is not rebuilt at each configure.
function(torvin_write_copy dir name text)
    file(MAKE_DIRECTORY "${dir}")
    file(WRITE "${dir}/${name}.new" "${text}")
    configure_file("${dir}/${name}.new" "${dir}/${name}" COPYONLY)
endfunction()

# The one source of `target`'s interface sources whose path ends in `suffix`.
function(torvin_interface_source out_var target suffix)
    get_target_property(_sources ${target} INTERFACE_SOURCES)
    set(_found "")
    foreach(_source IN LISTS _sources)
        string(LENGTH "${_source}" _length)
        string(LENGTH "${suffix}" _suffix_length)
        if(_length GREATER_EQUAL _suffix_length)
            math(EXPR _start "${_length} - ${_suffix_length}")
            string(SUBSTRING "${_source}" ${_start} -1 _tail)
            if(_tail STREQUAL suffix)
                list(APPEND _found "${_source}")
            endif()
        endif()
    endforeach()
    list(LENGTH _found _count)
    if(NOT _count EQUAL 1)
        message(FATAL_ERROR "Could not find ${suffix} among the sources of ${target}; the patch of the framework needs updating")
    endif()
    set(${out_var} "${_found}" PARENT_SCOPE)
endfunction()

# Makes `target` compile `replacement` in place of its interface source `original`.
function(torvin_swap_source target original replacement)
    get_target_property(_sources ${target} INTERFACE_SOURCES)
    set(_new_sources "")
    foreach(_source IN LISTS _sources)
        if(_source STREQUAL original)
            set(_source "${replacement}")
        endif()
        list(APPEND _new_sources "${_source}")
    endforeach()
    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${_new_sources}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
endfunction()

# The folder of the framework module `name` (juce_events, ...), from its unity source.
function(torvin_module_dir out_var name)
    get_target_property(_module juce::${name} ALIASED_TARGET)
    torvin_interface_source(_unity ${_module} "/${name}.cpp")
    get_filename_component(_dir "${_unity}" DIRECTORY)
    set(${out_var} "${_dir}" PARENT_SCOPE)
endfunction()

# Compiles the framework module `name` from a copy of its unity file in
# `out_dir` that includes, in place of each source listed after it (a path
# inside the module), the patched copy of that file already written to
# `out_dir`, and the module's other files through the module path.
function(torvin_build_module_with_copies name out_dir)
    get_target_property(_module juce::${name} ALIASED_TARGET)
    torvin_interface_source(_unity ${_module} "/${name}.cpp")
    get_filename_component(_dir "${_unity}" DIRECTORY)
    file(READ "${_unity}" _text)
    set(_originals "")
    foreach(_source IN LISTS ARGN)
        get_filename_component(_file "${_source}" NAME)
        torvin_patch(_text "#include \"${_source}\"" "#include \"${_file}\""
                     "point the unity file at the patched ${_file}" "${_unity}")
        list(APPEND _originals "${_dir}/${_source}")
    endforeach()
    string(REGEX REPLACE "#include \"(([a-z_]+)/|${name}\\.h)" "#include \"${name}/\\1" _text "${_text}")
    # Includes of another module keep their own path.
    string(REGEX REPLACE "#include \"${name}/(juce_[a-z_]+)/" "#include \"\\1/" _text "${_text}")
    torvin_write_copy("${out_dir}" "${name}.cpp" "${_text}")
    torvin_swap_source(${_module} "${_unity}" "${out_dir}/${name}.cpp")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_originals})
endfunction()
