# Puts the installer's kit together (cmake -P), from the built deliverables and the kit's sources:
#
#   KIT_DIR/setup.ini, readme.txt, pverdo.cab, setup.exe (when built)
#   KIT_DIR/Pocket/            the platform folder of the handheld (Pocket PC, ARM):
#     install.ini / .reg       the main files: the programs and libraries MAIN_FILES names, the
#                              data files of BIN_DIR and OUTSIDE_MAIN_FILES (libraries of the
#                              install folder that are not the suite's)
#     RUNTIME_FILES            the runtime libraries the installation copies into \Windows (no
#                              list names them)
#     install<XY>.ini / .reg   each direction whose data the build made (BIN_DIR/data/<XY>), its
#                              files in the subfolder <XY>; the extra dictionaries' files empty
#     installHelp.ini / .reg   the help page
#
# Variables: BIN_DIR, KIT_DIR, SOURCE_DIR (this folder), DIRECTION_REGISTRY_DIR (the directions'
# registry files), MAIN_REGISTRY (the modules' lines of the main files' registry file, a list
# separated by "|"), RUNTIME_FILES (full paths, separated by "|"), OUTSIDE_MAIN_FILES (full paths,
# separated by "|"), MAIN_FILES (a file naming the main programs and libraries, one a line), PAIR (the letters "setup.ini" names), SETUP_EXE (optional), CODES_FILE (where
# the direction codes of the kit are written, separated by blanks), REGISTRY_DIGEST (a digest of
# the kit's registry files and the codes, the file written only when the digest changes), STAMP
# and DEPFILE (optional: STAMP touched when the kit is done, and DEPFILE the rule naming every
# file and folder the kit was made from, so that the build makes it again only when one changes).
# Built files are hard links where the file system allows, so the kit costs no copies of the data;
# the kit's own sources are copied.

set(platform ${KIT_DIR}/Pocket)
file(REMOVE_RECURSE ${platform})
file(MAKE_DIRECTORY ${platform})

# What the kit is made from, for DEPFILE.
function(kit_read)
    set_property(GLOBAL APPEND PROPERTY kit_inputs ${ARGN})
endfunction()
function(kit_file source destination)
    file(CREATE_LINK ${source} ${destination} COPY_ON_ERROR)
    kit_read(${source})
endfunction()
function(kit_copy source destination)
    file(COPY_FILE ${source} ${destination} ONLY_IF_DIFFERENT)
    kit_read(${source})
endfunction()
kit_read(${CMAKE_CURRENT_LIST_FILE} ${BIN_DIR} ${BIN_DIR}/data)

# A list or registry file: the given lines, each ended by CR LF.
function(kit_lines path)
    set(text "")
    foreach(line IN LISTS ARGN)
        string(APPEND text "${line}\r\n")
    endforeach()
    file(WRITE ${path} "${text}")
endfunction()

# The main files.
file(STRINGS ${MAIN_FILES} main)
kit_read(${MAIN_FILES})
file(GLOB data RELATIVE ${BIN_DIR} ${BIN_DIR}/*.dat)
list(APPEND main ${data})
foreach(name IN LISTS main)
    kit_file(${BIN_DIR}/${name} ${platform}/${name})
endforeach()
string(REPLACE "|" ";" outside_main "${OUTSIDE_MAIN_FILES}")
foreach(path IN LISTS outside_main)
    get_filename_component(name ${path} NAME)
    kit_file(${path} ${platform}/${name})
    list(APPEND main ${name})
endforeach()
list(SORT main)
string(REPLACE "|" ";" runtime "${RUNTIME_FILES}")
foreach(path IN LISTS runtime)
    get_filename_component(name ${path} NAME)
    kit_file(${path} ${platform}/${name})
endforeach()
kit_lines(${platform}/install.ini ${main})
string(REPLACE "|" ";" pieces "${MAIN_REGISTRY}")
kit_read(${SOURCE_DIR}/install.reg ${pieces})
foreach(piece IN LISTS pieces)
    file(READ ${piece} text HEX)
    if(NOT text MATCHES "0d0a$")
        message(FATAL_ERROR "${piece}: every line of a kit registry file ends with CR LF")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${SOURCE_DIR}/install.reg ${pieces}
                OUTPUT_FILE ${platform}/install.reg RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not write the main files' registry file")
endif()

# The directions.
file(GLOB codes RELATIVE ${BIN_DIR}/data ${BIN_DIR}/data/*)
set(directions "")
foreach(code IN LISTS codes)
    if(NOT IS_DIRECTORY ${BIN_DIR}/data/${code})
        continue()
    endif()
    if(NOT EXISTS ${DIRECTION_REGISTRY_DIR}/install${code}.reg)
        message(FATAL_ERROR "no registry file for the direction ${code}")
    endif()
    list(APPEND directions ${code})
    kit_read(${BIN_DIR}/data/${code})
    file(MAKE_DIRECTORY ${platform}/${code})
    file(GLOB files RELATIVE ${BIN_DIR}/data/${code} ${BIN_DIR}/data/${code}/*)
    list(SORT files)
    set(lines "")
    foreach(name IN LISTS files)
        kit_file(${BIN_DIR}/data/${code}/${name} ${platform}/${code}/${name})
        list(APPEND lines "${code}\\${name}")
    endforeach()
    kit_lines(${platform}/install${code}.ini ${lines})
    kit_copy(${DIRECTION_REGISTRY_DIR}/install${code}.reg ${platform}/install${code}.reg)
    # No extra dictionaries are made: their files are there and name nothing.
    kit_lines(${platform}/install${code}extra.ini)
    kit_lines(${platform}/install${code}extra.reg)
endforeach()

# The help.
kit_copy(${SOURCE_DIR}/pverdo.htm ${platform}/pverdo.htm)
kit_lines(${platform}/installHelp.ini pverdo.htm)
kit_copy(${SOURCE_DIR}/installHelp.reg ${platform}/installHelp.reg)

# Beside the program.
string(SUBSTRING "${PAIR}" 0 1 x)
string(SUBSTRING "${PAIR}" 1 1 y)
kit_lines(${KIT_DIR}/setup.ini "[Info]" "PrefixX=${x}" "PrefixY=${y}" "ExtraDicts=0")
foreach(name readme.txt pverdo.cab)
    kit_copy(${SOURCE_DIR}/${name} ${KIT_DIR}/${name})
endforeach()
if(SETUP_EXE AND EXISTS ${SETUP_EXE})
    file(REMOVE ${KIT_DIR}/setup.exe)
    kit_file(${SETUP_EXE} ${KIT_DIR}/setup.exe)
endif()

string(REPLACE ";" " " directions "${directions}")
file(WRITE ${CODES_FILE} "${directions}")

# The digest of what kitreg reads, rewritten only when it differs, so that the file's time says
# when the device's registry data must be made again.
if(REGISTRY_DIGEST)
    file(GLOB registry_files ${platform}/*.reg)
    list(SORT registry_files)
    set(digest_input "${directions}\n")
    foreach(path IN LISTS registry_files)
        file(SHA256 ${path} one)
        get_filename_component(name ${path} NAME)
        string(APPEND digest_input "${name} ${one}\n")
    endforeach()
    string(SHA256 digest "${digest_input}")
    set(previous "")
    if(EXISTS ${REGISTRY_DIGEST})
        file(READ ${REGISTRY_DIGEST} previous)
    endif()
    if(NOT previous STREQUAL digest)
        file(WRITE ${REGISTRY_DIGEST} "${digest}")
    endif()
endif()

# The kit's own files are named too: one deleted makes the kit again.
if(STAMP AND DEPFILE)
    get_property(inputs GLOBAL PROPERTY kit_inputs)
    list(APPEND inputs ${KIT_DIR}/setup.ini ${platform}/install.ini ${platform}/install.reg)
    list(REMOVE_DUPLICATES inputs)
    set(rule "${STAMP}:")
    foreach(path IN LISTS inputs)
        string(REPLACE "$" "$$" path "${path}")
        string(REPLACE "#" "\\#" path "${path}")
        string(REPLACE " " "\\ " path "${path}")
        string(APPEND rule " \\\n  ${path}")
    endforeach()
    file(WRITE ${DEPFILE} "${rule}\n")
    file(TOUCH ${STAMP})
endif()
