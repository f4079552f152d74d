# Each source folder builds as one static library, a layer that may use only the layers below it.
# corvel_add_layer records what a layer's folder may include (its own folder and, transitively,
# the folders of the layers it links); corvel_write_layer_map hands that map to the include check,
# which fails the test run when a file includes a header of a layer it does not link.

set_property(GLOBAL PROPERTY CORVEL_LAYERS "")
set_property(GLOBAL PROPERTY CORVEL_LIBRARY_LAYERS "")

function(_corvel_record_layer name folder)
    set(allowed ${folder})
    foreach(dep IN LISTS ARGN)
        get_property(dep_allowed GLOBAL PROPERTY CORVEL_LAYER_ALLOWED_${dep})
        list(APPEND allowed ${dep_allowed})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set_property(GLOBAL PROPERTY CORVEL_LAYER_ALLOWED_${name} "${allowed}")
    set_property(GLOBAL PROPERTY CORVEL_LAYER_FOLDER_${name} "${folder}")
    set_property(GLOBAL APPEND PROPERTY CORVEL_LAYERS ${name})
endfunction()

# corvel_add_layer(TARGET FOLDER folder [USES target...] [LINKS other-target...])
# USES names lower layers; LINKS names targets outside the layer map (the framework, resources).
function(corvel_add_layer target)
    cmake_parse_arguments(LAYER "" "FOLDER" "USES;LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${LAYER_FOLDER}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${LAYER_FOLDER}/*.h)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${LAYER_USES} ${LAYER_LINKS})
    corvel_set_warnings(${target})
    _corvel_record_layer(${target} ${LAYER_FOLDER} ${LAYER_USES})
    set_property(GLOBAL APPEND PROPERTY CORVEL_LIBRARY_LAYERS ${target})
endfunction()

# A folder of top-level programs (the plug-in shell, the tools) that builds its own targets.
function(corvel_add_layer_folder name)
    cmake_parse_arguments(LAYER "" "FOLDER" "USES" ${ARGN})
    _corvel_record_layer(${name} ${LAYER_FOLDER} ${LAYER_USES})
endfunction()

# Writes the map that cmake/CheckLayerIncludes.cmake reads.
function(corvel_write_layer_map file)
    get_property(layers GLOBAL PROPERTY CORVEL_LAYERS)
    set(text "set(CORVEL_LAYERS \"${layers}\")\n")
    foreach(layer IN LISTS layers)
        get_property(folder GLOBAL PROPERTY CORVEL_LAYER_FOLDER_${layer})
        get_property(allowed GLOBAL PROPERTY CORVEL_LAYER_ALLOWED_${layer})
        string(APPEND text "set(CORVEL_LAYER_FOLDER_${layer} \"${folder}\")\n")
        string(APPEND text "set(CORVEL_LAYER_ALLOWED_${layer} \"${allowed}\")\n")
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()
