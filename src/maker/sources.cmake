# Sources of the maker subsystem, part of lm_app.
target_sources(lm_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/destination_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grid_fill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grid_shape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/make_puzzle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/maker_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/placement_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_preparation.cpp
)
# Page composition, the output channels and page engine, the web form, the answer pages.
target_sources(lm_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/answer_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grading_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_channels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_composition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_form.cpp
)

# The maker's benchmark (build/lettermaze-bench): puzzles made headless to a text file.
add_executable(lettermaze-bench ${CMAKE_CURRENT_LIST_DIR}/bench/maker_bench.cpp)
target_link_libraries(lettermaze-bench PRIVATE lm_app benchmark::benchmark)
