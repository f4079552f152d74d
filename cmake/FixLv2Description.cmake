# Corrects the framework's generated LV2 description (dsp.ttl) after each build:
# - numeric bounds and defaults of float parameters become decimal literals (lv2lint reads a bare
#   "100" as an integer and refuses it for an atom:Float range);
# - scale points of stepped parameters carry the values a host sends (the parameter's own range,
#   as the wrapper reads them), not the 0..1 normalised ones;
# - an empty maker e-mail leaves no "foaf:mbox <>" behind;
# - the plug-in's description names its version, and the tail length the instrument reports at its
#   default settings (which the VST3 passes to its host) is stated, since LV2 has no call for it.
# Usage: cmake -DTTL=path/to/dsp.ttl -DVERSION=x.y.z -DTAIL_TOOL=corvel-tail-length -DHOME_FOLDER=dir
#        -P FixLv2Description.cmake

if(NOT EXISTS "${TTL}")
    message(FATAL_ERROR "LV2 description not found: ${TTL}")
endif()

# The tool builds an instrument: with a home of its own, so the build never reads the user's files.
file(MAKE_DIRECTORY "${HOME_FOLDER}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "HOME=${HOME_FOLDER}" "XDG_CONFIG_HOME=${HOME_FOLDER}/.config"
        "XDG_DATA_HOME=${HOME_FOLDER}/.local/share" "HALVERN_CORVEL_SAMPLES=" "${TAIL_TOOL}"
    OUTPUT_VARIABLE tail_seconds OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE tail_result)
if(NOT tail_result EQUAL 0 OR NOT tail_seconds MATCHES "^[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "The tail length could not be read from ${TAIL_TOOL}: ${tail_result} '${tail_seconds}'")
endif()

file(READ "${TTL}" text)

# Semicolons are list separators in CMake: protect them while the text is split into blocks.
string(REPLACE ";" "<SEMI>" text "${text}")
string(REPLACE "\n\n" ";" blocks "${text}")

function(as_decimal number out)
    if(number MATCHES "^-?[0-9]+$")
        set(number "${number}.0")
    endif()
    set(${out} "${number}" PARENT_SCOPE)
endfunction()

set(fixed "")
foreach(block IN LISTS blocks)
    if(block MATCHES "a lv2:Parameter")
        foreach(key IN ITEMS default minimum maximum)
            if(block MATCHES "lv2:${key} (-?[0-9.e+-]+)")
                set(value "${CMAKE_MATCH_1}")
                set(${key} "${value}")
                as_decimal("${value}" decimal)
                string(REPLACE "lv2:${key} ${value}" "lv2:${key} ${decimal}" block "${block}")
            endif()
        endforeach()

        string(REGEX MATCHALL "rdf:value [-0-9.e+]+" points "${block}")
        list(LENGTH points count)
        if(count GREATER 1 AND minimum MATCHES "^-?[0-9]+$" AND maximum MATCHES "^-?[0-9]+$")
            math(EXPR span "${maximum} - ${minimum}")
            math(EXPR last "${count} - 1")
            set(rest "${block}")
            set(block "")
            foreach(index RANGE ${last})
                string(FIND "${rest}" "rdf:value " at)
                string(SUBSTRING "${rest}" 0 ${at} head)
                string(SUBSTRING "${rest}" ${at} -1 rest)
                string(REGEX REPLACE "^rdf:value [-0-9.e+]+" "" rest "${rest}")
                math(EXPR value "${minimum} + ${index} * ${span} / ${last}")
                string(APPEND block "${head}rdf:value ${value}.0")
            endforeach()
            string(APPEND block "${rest}")
        endif()
    endif()
    if(block MATCHES "\tdoap:name \"([^\"]*)\" <SEMI>")
        set(name "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "\n\t<https://halvern.audio/ns/lv2#tailSeconds> [0-9.]+ <SEMI>" "" block "${block}")
        string(REGEX REPLACE "\tdoap:description \"[^\"]*\" <SEMI>"
            "\tdoap:description \"${name} ${VERSION}, a sampled six-string guitar\" <SEMI>\n\t<https://halvern.audio/ns/lv2#tailSeconds> ${tail_seconds} <SEMI>"
            block "${block}")
    endif()
    string(REGEX REPLACE "\n[\t ]*foaf:mbox <> <SEMI>" "" block "${block}")
    list(APPEND fixed "${block}")
endforeach()

string(REPLACE ";" "\n\n" text "${fixed}")
string(REPLACE "<SEMI>" ";" text "${text}")
file(WRITE "${TTL}" "${text}")
