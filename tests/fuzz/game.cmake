# Readers of the game model: mission data, saved games, the hall of fame.
# Seeds: the compiled missions and the save and hall of fame missionc writes
# for each of them (data/game.cmake).
set(tharn_game_seeds ${CMAKE_BINARY_DIR}/staging/fuzz-seeds)
tharn_add_fuzzer(NAME mission SOURCES mission_fuzzer.cpp DEPS tharn_game
                 SEEDS ${CMAKE_BINARY_DIR}/staging/missions)
# The save target plays a round on every game it takes, over the built packs.
# Beside the seeds of missionc (whose mission is not in the packs) it is
# seeded with games of our missions that computer players played a few
# rounds into: recruits pending, castle works, treasuries, reports. The
# target reads a body behind the version word, as the other seeds are.
set(tharn_played_seeds ${CMAKE_CURRENT_BINARY_DIR}/seeds/played-saves)
set(tharn_played_seed_files "")
foreach(mission 0 1 2)
  foreach(rounds 1 5)
    set(seed ${tharn_played_seeds}/mission${mission}-round${rounds}.sav)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/seeds/played-files/mission${mission}-round${rounds}.sav)
    add_custom_command(
      OUTPUT ${seed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${tharn_played_seeds} ${CMAKE_CURRENT_BINARY_DIR}/seeds/played-files
      COMMAND ${CMAKE_COMMAND} -E env THARNMOOR_DATA=${THARN_DATA_DIR}/ $<TARGET_FILE:sim> --mission ${mission}
              --difficulty 2 --seed 7 --rounds ${rounds} --save ${file}
      COMMAND sh -c "tail -c +3 '${file}' > '${seed}'"
      DEPENDS sim
      VERBATIM)
    list(APPEND tharn_played_seed_files ${seed})
  endforeach()
endforeach()
add_custom_target(fuzz_save_seeds DEPENDS ${tharn_played_seed_files})
if(TARGET packs)
  add_dependencies(fuzz_save_seeds packs missions)
endif()
add_dependencies(fuzz_all fuzz_save_seeds)
tharn_add_fuzzer(NAME save SOURCES save_fuzzer.cpp DEPS tharn_sim tharn_players tharn_battle tharn_game
                 SEEDS ${tharn_game_seeds}/save ${tharn_played_seeds})
target_compile_definitions(fuzz_save PRIVATE THARN_FUZZ_DATA_DIR="${THARN_DATA_DIR}/")
tharn_add_fuzzer(NAME hall_of_fame SOURCES hall_of_fame_fuzzer.cpp DEPS tharn_game SEEDS ${tharn_game_seeds}/hof)
if(TARGET missions)
  add_dependencies(fuzz_all missions)
endif()
