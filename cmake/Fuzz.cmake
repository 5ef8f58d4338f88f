# libFuzzer targets for the readers of outside input, built with clang:
#   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DHOOKFALL_FUZZ=ON
#   cmake --build build/fuzz --target hookfall_fuzzers
# They link the engine and only the game and host sources they read, so this build stays
# small. Every object of the build carries the fuzzer's coverage and the sanitizers.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "HOOKFALL_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
endif()

add_library(hookfall_fuzz_readers STATIC
  fuzz/FuzzSupport.cpp
  game/state/SaveData.cpp game/state/SaveLimits.cpp game/state/SaveLoad.cpp game/state/ProgressFile.cpp
  game/run/Run.cpp
  app/host/CommandLine.cpp app/host/RecordingFormat.cpp app/host/PrintableLine.cpp)
target_compile_options(hookfall_fuzz_readers PRIVATE ${HOOKFALL_WARNINGS})
target_link_libraries(hookfall_fuzz_readers PUBLIC hookfall_engine CLI11::CLI11)

add_custom_target(hookfall_fuzzers)
foreach(name SaveFile Preferences AdSettings Recording CommandLine LinkText ProgressFile Run)
  add_executable(fuzz_${name} fuzz/Fuzz${name}.cpp)
  target_compile_options(fuzz_${name} PRIVATE ${HOOKFALL_WARNINGS})
  target_link_libraries(fuzz_${name} PRIVATE hookfall_fuzz_readers)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(hookfall_fuzzers fuzz_${name})
endforeach()
