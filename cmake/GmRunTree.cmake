# The run tree: content/ staged beside both programs, each program in its own working folder
# (run/Bin/Client/Client, run/Bin/Server/Server), so every relative path the programs use resolves.
set(GM_RUN_DIR ${CMAKE_BINARY_DIR}/run CACHE INTERNAL "staged run tree")
add_custom_target(gm_run_tree ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${GM_RUN_DIR}
  COMMENT "Staging content into the run tree")
foreach(program Client Server)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GM_RUN_DIR}/Bin/${program})
    add_dependencies(${program} gm_run_tree)
  endif()
endforeach()
