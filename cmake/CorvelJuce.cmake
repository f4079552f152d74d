# The framework's modules are compiled exactly once, into corvel_juce. Consumers see the module
# headers and definitions but not the module sources, so the plug-in, the tests and the tools all
# share one copy of the framework (and of its singletons).

set(CORVEL_JUCE_MODULES
    juce_core
    juce_events
    juce_data_structures
    juce_graphics
    juce_gui_basics
    juce_gui_extra
    juce_audio_basics
    juce_audio_devices
    juce_audio_formats
    juce_audio_processors
    juce_audio_utils
    juce_dsp)

add_library(corvel_juce STATIC)

set(_corvel_juce_links)
foreach(module IN LISTS CORVEL_JUCE_MODULES)
    list(APPEND _corvel_juce_links juce::${module})
endforeach()

target_link_libraries(corvel_juce PRIVATE ${_corvel_juce_links} juce::juce_recommended_config_flags)

target_compile_definitions(corvel_juce PUBLIC
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    $<IF:$<CONFIG:DEBUG>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>)

foreach(module IN LISTS CORVEL_JUCE_MODULES)
    target_include_directories(corvel_juce SYSTEM PUBLIC
        $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(corvel_juce PUBLIC
        $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

target_compile_features(corvel_juce PUBLIC cxx_std_17)
target_link_libraries(corvel_juce PUBLIC juce::juce_recommended_config_flags)
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    # Debian builds the framework against the system image codecs.
    target_link_libraries(corvel_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
