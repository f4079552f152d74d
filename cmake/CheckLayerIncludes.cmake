# Include check: every #include "folder/..." of a layer's files must name a folder that the layer
# links. A file belongs to the layer whose folder is the longest prefix of its path.
# cmake -DLAYER_MAP=file -DSOURCE_DIR=dir -P CheckLayerIncludes.cmake

cmake_minimum_required(VERSION 3.22)
include(${LAYER_MAP})

# The layer that owns a path relative to SOURCE_DIR, or "" when none does.
function(owning_layer path out)
    set(best "")
    set(best_length 0)
    foreach(layer IN LISTS CORVEL_LAYERS)
        set(folder ${CORVEL_LAYER_FOLDER_${layer}})
        string(LENGTH "${folder}/" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(head STREQUAL "${folder}/" AND length GREATER best_length)
            set(best ${layer})
            set(best_length ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(failures 0)
foreach(layer IN LISTS CORVEL_LAYERS)
    set(folder ${CORVEL_LAYER_FOLDER_${layer}})
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        owning_layer(${file} file_layer)
        if(NOT file_layer STREQUAL layer)
            continue() # a sub-folder that is a layer of its own
        endif()
        file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
            owning_layer(${included} included_layer)
            if(included_layer STREQUAL "")
                continue() # generated headers and paths relative to a tool's own folder
            endif()
            set(included_folder ${CORVEL_LAYER_FOLDER_${included_layer}})
            if(NOT included_folder IN_LIST CORVEL_LAYER_ALLOWED_${layer})
                message("${file} includes \"${included}\": ${layer} does not link ${included_layer}")
                math(EXPR failures "${failures} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} include(s) run against the layer order")
endif()
message("Every include follows the layer order")
