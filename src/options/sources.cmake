# Sources of the options subsystem, part of lm_app.
target_sources(lm_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/grid_map_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instructions_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/option_number_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/option_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_setup_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_puzzle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_list_printing.cpp
)
