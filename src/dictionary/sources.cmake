# Sources of the dictionary subsystem, part of lm_app.
target_sources(lm_app PRIVATE)
