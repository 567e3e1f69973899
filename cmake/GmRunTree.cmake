# The run tree: content/ staged beside both programs, each program in its own working folder
# (run/Bin/Client/Client, run/Bin/Server/Server), so every relative path the programs use resolves.
# Generated media (textures, sounds) are written into the run tree by the tools under tools/:
# a tool's CMakeLists.txt adds its generating target with gm_generated_content(target).
set(GM_RUN_DIR ${CMAKE_BINARY_DIR}/run CACHE INTERNAL "staged run tree")
add_custom_target(gm_run_tree ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${GM_RUN_DIR}
  COMMENT "Staging content into the run tree")
add_custom_target(gm_content ALL)
add_dependencies(gm_content gm_run_tree)

# gm_generated_content(target): target writes files into ${GM_RUN_DIR}; it runs after the copy.
function(gm_generated_content target)
  add_dependencies(${target} gm_run_tree)
  add_dependencies(gm_content ${target})
endfunction()

function(gm_stage_programs)
  foreach(program Client Server)
    if(TARGET ${program})
      set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GM_RUN_DIR}/Bin/${program})
      add_dependencies(${program} gm_content)
    endif()
  endforeach()
endfunction()
