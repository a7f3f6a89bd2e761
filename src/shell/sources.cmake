# Sources of the shell subsystem, part of lm_app.
target_sources(lm_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/error_hook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_file_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quit_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/welcome_screen.cpp
)
# The word-list editor and what leads to it.
target_sources(lm_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/editor_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_puzzle_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pending_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/swap_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_list_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_list_screen.cpp
)
