# The framework's recommended warning flags, applied to the project's own targets only.
function(corvel_set_warnings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU")
        # The framework's headers trip these under g++ 12; they say nothing about our code.
        target_compile_options(${target} PRIVATE -Wno-redundant-decls)
    endif()
endfunction()

# Tests and benchmarks use the same flags, minus those that the test macros cannot meet.
function(corvel_set_test_warnings target)
    corvel_set_warnings(${target})
    target_compile_options(${target} PRIVATE -Wno-shadow -Wno-sign-conversion -Wno-conversion
        -Wno-float-equal -Wno-missing-declarations -Wno-zero-as-null-pointer-constant)
endfunction()
