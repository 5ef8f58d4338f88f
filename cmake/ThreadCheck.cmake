# ThreadSanitizer run of the code that crosses threads: the ad provider's worker, the
# main-thread dispatcher that brings its callbacks back, and the ad behaviours they drive.
#   cmake -S . -B build/tsan -DHOOKFALL_TSAN=ON -DHOOKFALL_TESTS=OFF -DHOOKFALL_BENCH=OFF
#   cmake --build build/tsan --target hookfall_tsan_tests && ctest --test-dir build/tsan -L tsan
# Only the engine and the game sources these tests reach are built.
find_package(GTest REQUIRED)
enable_testing()
include(GoogleTest)

add_library(hookfall_tsan_game STATIC
  game/frontend/AdManager.cpp
  game/state/Energy.cpp game/state/SaveData.cpp game/state/SaveLimits.cpp game/state/SaveLoad.cpp)
target_compile_options(hookfall_tsan_game PRIVATE ${HOOKFALL_WARNINGS})
target_link_libraries(hookfall_tsan_game PUBLIC hookfall_engine)

add_executable(hookfall_tsan_tests
  tests/services/AdEventTest.cpp
  tests/services/AdServiceTest.cpp
  tests/services/AdSettingsTest.cpp
  tests/services/MainThreadDispatcherTest.cpp
  tests/services/TestAdProviderTest.cpp
  tests/frontend/AdManagerTest.cpp)
target_compile_options(hookfall_tsan_tests PRIVATE ${HOOKFALL_WARNINGS})
target_link_libraries(hookfall_tsan_tests PRIVATE hookfall_tsan_game GTest::gtest GTest::gmock GTest::gtest_main)
gtest_discover_tests(hookfall_tsan_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_PREFIX "tsan."
  PROPERTIES LABELS tsan TIMEOUT 300)
