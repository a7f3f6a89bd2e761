# Sources of the files subsystem, part of lm_app.
target_sources(lm_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/disk_error_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_chooser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_file_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/old_file_import.cpp
  ${CMAKE_CURRENT_LIST_DIR}/puzzle_chooser.cpp
)
