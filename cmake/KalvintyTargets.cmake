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
    climits clocale cmath compare complex concepts cstddef cstdint cstdio cstdlib cstring ctime
    cwchar cwctype deque exception filesystem format fstream functional initializer_list iomanip
    ios iosfwd iostream istream iterator limits list locale map memory mutex new numbers numeric
    optional ostream queue random ranges ratio regex set source_location span sstream stack
    stdexcept streambuf string string_view system_error thread tuple type_traits typeinfo
    unordered_map unordered_set utility variant vector version)

# The operating system's headers that a standard-only library's native helper may include:
# files, folders and descriptors on POSIX and on Win32, nothing more.
set(_kalvinty_system_headers
    dirent.h fcntl.h io.h stdlib.h sys/stat.h sys/types.h unistd.h windows.h)

# kalvinty_restrict_includes(target dir... [HEADERS header...] [HEADER_PATTERN regex]
#                            [NATIVE source...])
# Fails the configuration when a source or header of target includes anything but standard
# headers, the library headers named after HEADERS or matched by the HEADER_PATTERN (a
# toolkit's, such as Qt's <QWidget>) and headers in the given directories of the tree (a
# directory's own files: its subdirectories count as directories of their own). The NATIVE
# sources may include the system headers above as well.
function(kalvinty_restrict_includes target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER_PATTERN" "HEADERS;NATIVE")
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_dir ${target} SOURCE_DIR)
    set(_dirs ${arg_UNPARSED_ARGUMENTS})
    list(JOIN _dirs "|" _allowed)
    set(_native)
    foreach(_source IN LISTS arg_NATIVE)
        if(NOT IS_ABSOLUTE ${_source})
            set(_source ${_dir}/${_source})
        endif()
        list(APPEND _native ${_source})
    endforeach()
    set(_files)
    foreach(_source IN LISTS _sources)
        if(_source MATCHES "^\\$<")
            continue()
        endif()
        if(NOT IS_ABSOLUTE ${_source})
            set(_source ${_dir}/${_source})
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
        file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include")
        foreach(_line IN LISTS _includes)
            if(_line MATCHES "<([^>]+)>")
                set(_name ${CMAKE_MATCH_1})
                if(NOT _name IN_LIST _headers AND
                   NOT (arg_HEADER_PATTERN AND _name MATCHES "${arg_HEADER_PATTERN}"))
                    message(FATAL_ERROR "${_file}: <${_name}> is not a standard header; "
                                        "${target} may include only the standard library, "
                                        "${_dirs} ${arg_HEADERS} ${arg_HEADER_PATTERN}")
                endif()
            elseif(_line MATCHES "\"([^\"]+)\"")
                set(_name ${CMAKE_MATCH_1})
                if(NOT _name MATCHES "^(${_allowed})/[^/]+$")
                    message(FATAL_ERROR "${_file}: \"${_name}\" lies outside ${_dirs}; "
                                        "${target} may not depend on it")
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()

# kalvinty_standard_only(target [NATIVE source...] [USES library...])
# Declares that target uses the C++ standard library alone: it includes only standard
# headers, its own and those of the standard-only libraries it USES, and links nothing but
# them. The NATIVE sources, one small helper where the standard library cannot go, may also
# call the operating system through its file headers.
function(kalvinty_standard_only target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "NATIVE;USES")
    get_target_property(_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH _own ${PROJECT_SOURCE_DIR} ${_dir})
    set(_dirs ${_own})
    foreach(_library IN LISTS arg_USES)
        get_target_property(_used_dir ${_library} SOURCE_DIR)
        file(RELATIVE_PATH _used ${PROJECT_SOURCE_DIR} ${_used_dir})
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
