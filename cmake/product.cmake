# first_steps_product(TARGET): what every program that users run gets, the four and the checker
# alike: the flags chosen for this build, a place side by side in build/<preset>/bin, and no
# compiler names and versions, which it does not need at run time.
function(first_steps_product target)
    target_compile_options(${target} PRIVATE ${FIRST_STEPS_WARNINGS} ${FIRST_STEPS_COMPILE_OPTIONS})
    target_compile_definitions(${target} PRIVATE ${FIRST_STEPS_COMPILE_DEFINITIONS})
    target_link_options(${target} PRIVATE ${FIRST_STEPS_LINK_OPTIONS})
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin
        POSITION_INDEPENDENT_CODE "${FIRST_STEPS_PIE}")
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_OBJCOPY AND NOT FIRST_STEPS_SANITIZE)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>)
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
