# Warnings, hardening and the dependency rules of the tree.

# Hardens the native programs as Debian hardens its packages: fortified string and memory
# calls where the compiler optimises (glibc needs it for the checks), stack protection,
# and a relocation table made read-only once every symbol is bound at start.
function(kalvinty_harden)
    if(CMAKE_CROSSCOMPILING OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    add_compile_options(
        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
        -fstack-protector-strong)
    # Protections that only some processors have.
    include(CheckCXXCompilerFlag)
    foreach(_flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "KALVINTY_HAS${_flag}" _var)
        check_cxx_compiler_flag(${_flag} ${_var})
        if(${_var})
            add_compile_options(${_flag})
        endif()
    endforeach()
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endfunction()

function(kalvinty_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KALVINTY_WERROR}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor
            $<$<BOOL:${KALVINTY_WERROR}>:-Werror>)
    endif()
endfunction()

# Every C++ standard library header; anything else included by a standard-only library is
# an error at configure time.
set(_kalvinty_std_headers
    algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono cinttypes
    climits clocale cmath compare complex concepts condition_variable cstddef cstdint cstdio cstdlib cstring ctime
    cwchar cwctype deque exception filesystem format fstream functional initializer_list iomanip
    ios iosfwd iostream istream iterator limits list locale map memory mutex new numbers numeric
    optional ostream queue random ranges ratio regex set source_location span sstream stack
    stdexcept streambuf string string_view system_error thread tuple type_traits typeinfo
    unordered_map unordered_set utility variant vector version)

# The operating system's headers that a standard-only library's native helper may include:
# files, folders and descriptors on POSIX and on Win32, nothing more.
set(_kalvinty_system_headers
    dirent.h fcntl.h io.h stdlib.h sys/stat.h sys/types.h unistd.h windows.h)

# kalvinty_restrict_includes(target dir... [USES library...] [FILES header...]
#                            [HEADERS header...] [HEADER_PATTERN regex [PATTERN_SOURCES source...]]
#                            [NATIVE source...])
# The target's include wall. Fails the configuration when a C++ source or header of target
# includes anything but standard headers, the library headers named after HEADERS or matched
# by the HEADER_PATTERN (a toolkit's, such as Qt's <QWidget>), headers in the given
# directories of the tree (a directory's own files: its subdirectories count as directories
# of their own), in the directories of the libraries it USES, or the single headers of the
# tree named after FILES. Each library it USES must be in its links (checked once every link
# is declared). Given PATTERN_SOURCES, only those sources and their headers may include what
# the HEADER_PATTERN matches. The NATIVE sources may include the system headers above as
# well. Sources generated into the build tree or lying outside the tree, and sources of
# other languages (a resource script), are not read.
function(kalvinty_restrict_includes target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER_PATTERN"
                          "HEADERS;NATIVE;USES;FILES;PATTERN_SOURCES")
    get_target_property(_dir ${target} SOURCE_DIR)
    set(_dirs ${arg_UNPARSED_ARGUMENTS})
    foreach(_library IN LISTS arg_USES)
        _kalvinty_source_dirs(${_library} _used)
        list(APPEND _dirs ${_used})
    endforeach()
    list(REMOVE_DUPLICATES _dirs)
    list(JOIN _dirs "|" _allowed)
    _kalvinty_absolute_paths(${_dir} _native ${arg_NATIVE})
    _kalvinty_absolute_paths(${_dir} _patterned_sources ${arg_PATTERN_SOURCES})
    set(_patterned)
    foreach(_source IN LISTS _patterned_sources)
        string(REGEX REPLACE "\\.cpp$" ".h" _header ${_source})
        list(APPEND _patterned ${_source} ${_header})
    endforeach()
    _kalvinty_tree_sources(${target} _sources)
    set(_files)
    foreach(_source IN LISTS _sources)
        if(NOT _source MATCHES "\\.(cpp|h)$")
            continue()
        endif()
        list(APPEND _files ${_source})
        # A source's own header is part of what it may include.
        string(REGEX REPLACE "\\.cpp$" ".h" _header ${_source})
        if(NOT _header STREQUAL _source AND EXISTS ${_header})
            list(APPEND _files ${_header})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES _files)
    foreach(_file IN LISTS _files)
        set(_headers ${_kalvinty_std_headers} ${arg_HEADERS})
        if(_file IN_LIST _native)
            list(APPEND _headers ${_kalvinty_system_headers})
        endif()
        set(_pattern "${arg_HEADER_PATTERN}")
        if(arg_PATTERN_SOURCES AND NOT _file IN_LIST _patterned)
            set(_pattern "")
        endif()
        file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include")
        foreach(_line IN LISTS _includes)
            if(_line MATCHES "<([^>]+)>")
                set(_name ${CMAKE_MATCH_1})
                if(NOT _name IN_LIST _headers AND
                   NOT (_pattern AND _name MATCHES "${_pattern}"))
                    message(FATAL_ERROR "${_file}: <${_name}> is not a standard header; "
                                        "${target} may include only the standard library, "
                                        "${_dirs} ${arg_HEADERS} ${_pattern}")
                endif()
            elseif(_line MATCHES "\"([^\"]+)\"")
                set(_name ${CMAKE_MATCH_1})
                if(NOT _name MATCHES "^(${_allowed})/[^/]+$" AND NOT _name IN_LIST arg_FILES)
                    message(FATAL_ERROR "${_file}: \"${_name}\" lies outside ${_dirs} "
                                        "${arg_FILES}; ${target} may not depend on it")
                endif()
            endif()
        endforeach()
    endforeach()
    set_property(TARGET ${target} PROPERTY KALVINTY_WALL ON)
    if(arg_USES)
        cmake_language(EVAL CODE "
            cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL
                           _kalvinty_check_uses ${target} \"${arg_USES}\")")
    endif()
endfunction()

# Sets out to the paths, those that are relative taken from dir, absolute and normalised.
function(_kalvinty_absolute_paths dir out)
    set(_paths)
    foreach(_path IN LISTS ARGN)
        if(NOT IS_ABSOLUTE ${_path})
            set(_path ${dir}/${_path})
        endif()
        cmake_path(NORMAL_PATH _path)
        list(APPEND _paths ${_path})
    endforeach()
    set(${out} ${_paths} PARENT_SCOPE)
endfunction()

# Sets out to the sources of target that the tree holds, absolute and normalised: the one
# walk over a target's sources that the walls read. Generator expressions, sources generated
# into the build tree and files outside the tree are left out.
function(_kalvinty_tree_sources target out)
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_source_dir ${target} SOURCE_DIR)
    list(FILTER _sources EXCLUDE REGEX "^\\$<")
    _kalvinty_absolute_paths(${_source_dir} _sources ${_sources})
    set(_in_tree)
    foreach(_source IN LISTS _sources)
        string(FIND "${_source}" "${PROJECT_BINARY_DIR}/" _generated)
        string(FIND "${_source}" "${PROJECT_SOURCE_DIR}/" _tree)
        if(_tree EQUAL 0 AND NOT _generated EQUAL 0)
            list(APPEND _in_tree ${_source})
        endif()
    endforeach()
    set(${out} ${_in_tree} PARENT_SCOPE)
endfunction()

# Sets out to the folders of the tree, relative to its top, that hold the sources of library
# (those generated into the build tree aside): the folders whose headers are the library's.
function(_kalvinty_source_dirs library out)
    _kalvinty_tree_sources(${library} _sources)
    set(_dirs)
    foreach(_source IN LISTS _sources)
        cmake_path(GET _source PARENT_PATH _parent)
        file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_parent})
        list(APPEND _dirs ${_relative})
    endforeach()
    list(REMOVE_DUPLICATES _dirs)
    set(${out} ${_dirs} PARENT_SCOPE)
endfunction()

# Fails unless target links each library it uses, itself or in its interface.
function(_kalvinty_check_uses target uses)
    get_target_property(_libs ${target} LINK_LIBRARIES)
    get_target_property(_ilibs ${target} INTERFACE_LINK_LIBRARIES)
    set(_linked)
    foreach(_lib IN LISTS _libs _ilibs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
        list(APPEND _linked ${_lib})
    endforeach()
    foreach(_use IN LISTS uses)
        if(NOT _use IN_LIST _linked)
            message(FATAL_ERROR "${target} includes the headers of ${_use} but does not link it")
        endif()
    endforeach()
endfunction()

# kalvinty_standard_only(target [NATIVE source...] [USES library...])
# Declares that target uses the C++ standard library alone: it includes only standard
# headers, its own and those of the standard-only libraries it USES, and links nothing but
# them. The NATIVE sources, one small helper where the standard library cannot go, may also
# call the operating system through its file headers.
function(kalvinty_standard_only target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "NATIVE;USES")
    _kalvinty_source_dirs(${target} _dirs)
    foreach(_library IN LISTS arg_USES)
        _kalvinty_source_dirs(${_library} _used)
        list(APPEND _dirs ${_used})
    endforeach()
    kalvinty_restrict_includes(${target} ${_dirs} NATIVE ${arg_NATIVE})
    set_property(TARGET ${target} PROPERTY KALVINTY_STANDARD_ONLY ON)
    cmake_language(EVAL CODE "
        cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL
                       _kalvinty_check_links ${target} \"${arg_USES}\")")
endfunction()

function(_kalvinty_check_links target uses)
    get_target_property(_libs ${target} LINK_LIBRARIES)
    get_target_property(_ilibs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(_lib IN LISTS _libs _ilibs)
        if(NOT _lib OR _lib MATCHES "NOTFOUND$")
            continue()
        endif()
        # A library used in the link of another comes out as $<LINK_ONLY:...> in the
        # interface of a static library.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
        if(NOT _lib IN_LIST uses)
            message(FATAL_ERROR "${target} may use the C++ standard library only, "
                                "but links ${_lib}")
        endif()
        get_target_property(_standard ${_lib} KALVINTY_STANDARD_ONLY)
        if(NOT _standard)
            message(FATAL_ERROR "${target} uses ${_lib}, which is not standard C++ only")
        endif()
    endforeach()
endfunction()

# kalvinty_testing_library(target)
# Marks a library of what tests reach the platform through (its seams, stand-ins for the
# system's dialogs), which no program may link.
function(kalvinty_testing_library target)
    set_property(TARGET ${target} PROPERTY KALVINTY_TESTING ON)
endfunction()

# kalvinty_links_no_testing(program)
# Fails the configuration when the program links a testing library, directly or through
# the libraries it links.
function(kalvinty_links_no_testing program)
    cmake_language(EVAL CODE "
        cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL
                       _kalvinty_check_no_testing ${program} ${program})")
endfunction()

function(_kalvinty_check_no_testing program target)
    get_property(_seen GLOBAL PROPERTY _KALVINTY_SEEN_${program})
    if(target IN_LIST _seen)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY _KALVINTY_SEEN_${program} ${target})
    get_target_property(_testing ${target} KALVINTY_TESTING)
    if(_testing)
        message(FATAL_ERROR "${program} links the testing library ${target}")
    endif()
    get_target_property(_libs ${target} LINK_LIBRARIES)
    get_target_property(_ilibs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(_lib IN LISTS _libs _ilibs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
        if(_lib AND TARGET ${_lib})
            _kalvinty_check_no_testing(${program} ${_lib})
        endif()
    endforeach()
endfunction()

# kalvinty_require_walls()
# Fails the configuration, once the whole tree is configured, on any library or program of
# the product that has no include wall (kalvinty_restrict_includes or kalvinty_standard_only).
# The product is what is built from the tree's sources outside its tests, benchmarks, fuzz
# targets and tools (folders named tests, bench or fuzz at any depth, and tools/ at the top):
# a target that has no such source, a test program or a benchmark, may include what it tests.
function(kalvinty_require_walls)
    cmake_language(EVAL CODE "
        cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL
                       _kalvinty_check_walls \"${PROJECT_SOURCE_DIR}\")")
endfunction()

function(_kalvinty_check_walls dir)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
        get_target_property(_type ${_target} TYPE)
        if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(_wall ${_target} KALVINTY_WALL)
        if(_wall)
            continue()
        endif()
        _kalvinty_tree_sources(${_target} _sources)
        foreach(_source IN LISTS _sources)
            file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_source})
            if(NOT _relative MATCHES "(^|/)(tests|bench|fuzz)/" AND NOT _relative MATCHES "^tools/")
                message(FATAL_ERROR "${_target} (${_relative}) has no include wall: give it one "
                                    "with kalvinty_restrict_includes or kalvinty_standard_only")
            endif()
        endforeach()
    endforeach()
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_subdir IN LISTS _subdirs)
        _kalvinty_check_walls(${_subdir})
    endforeach()
endfunction()
