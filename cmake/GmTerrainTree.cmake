# gm_terrain_tree(NAME SCRIPT script [FOLDER folder] [MEDIA path] [DEPENDS target-or-file...])
# Writes the triangle-tree file a level's terrain script names ("TerrainBVH") from the height map it names
# ("TerrainHeightMap"), as part of the content. The script and both names are read as the programs read them:
# from FOLDER (default: the client's working folder of the run tree) with the media path MEDIA (default
# "../../media/"). DEPENDS names what makes the height map (its generator's target) and the script's source,
# so the tree is written again whenever either changes. One call per level:
#   gm_terrain_tree(level_l1_tree SCRIPT ../../Media/Levels/L1/Terrain.lua
#                   DEPENDS gm_level_heightmaps ${CMAKE_SOURCE_DIR}/content/Media/Levels/L1/Terrain.lua)
function(gm_terrain_tree name)
  cmake_parse_arguments(ARG "" "SCRIPT;FOLDER;MEDIA" "DEPENDS" ${ARGN})
  if(NOT ARG_SCRIPT)
    message(FATAL_ERROR "gm_terrain_tree(${name}): SCRIPT is required")
  endif()
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${GM_RUN_DIR}/Bin/Client)
  endif()
  if(NOT DEFINED ARG_MEDIA)
    set(ARG_MEDIA "../../media/")
  endif()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.written)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_FOLDER}
    COMMAND gm_terrain_tree_builder --media "${ARG_MEDIA}" ${ARG_FOLDER} ${ARG_SCRIPT}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS gm_terrain_tree_builder ${ARG_DEPENDS}
    COMMENT "Writing the terrain tree of ${ARG_SCRIPT}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${stamp})
  gm_generated_content(${name})
endfunction()
