# The reliability tests that start the real game: crash injection (a preloaded library kills
# it at a chosen fsync or rename of a save) and the sanitizer soak. Their own program, so the
# main test program does not wait for the game executable.
add_library(hookfall_kill_at_call MODULE tests/reliability/KillAtCall.cpp)
# Loaded into a sanitized game before its runtime: it must not carry a sanitizer itself.
set_property(TARGET hookfall_kill_at_call PROPERTY COMPILE_OPTIONS -O2)
set_property(TARGET hookfall_kill_at_call PROPERTY LINK_OPTIONS "")
target_link_libraries(hookfall_kill_at_call PRIVATE ${CMAKE_DL_LIBS})

file(GLOB RELIABILITY_TEST_SOURCES CONFIGURE_DEPENDS tests/reliability/*Test.cpp)
add_executable(hookfall_reliability_tests ${RELIABILITY_TEST_SOURCES})
target_compile_options(hookfall_reliability_tests PRIVATE ${HOOKFALL_WARNINGS})
target_compile_definitions(hookfall_reliability_tests PRIVATE
  HOOKFALL_EXECUTABLE="$<TARGET_FILE:hookfall>" HOOKFALL_KILL_LIBRARY="$<TARGET_FILE:hookfall_kill_at_call>")
target_link_libraries(hookfall_reliability_tests PRIVATE hookfall_host GTest::gtest GTest::gmock GTest::gtest_main)
add_dependencies(hookfall_reliability_tests hookfall hookfall_kill_at_call)
gtest_discover_tests(hookfall_reliability_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
  PROPERTIES LABELS reliability TIMEOUT 600 ENVIRONMENT "${HOOKFALL_TEST_ENV}")
